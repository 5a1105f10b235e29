/*
 * Ties each refusal to a number and a text that travel together in an answer's envelope. ApiError
 * holds the numbers, kApiErrors pairs them with their texts, and Code and Message turn an
 * enumerator into the two halves that Refuse puts into a BaseModel. A new refusal needs both an
 * enumerator and a row in the array: the compiler does not link the two, and without the row
 * Message falls back to the internal error's text while Code still gives the new number.
 */
#pragma once
// Every refusal the game server can answer, in one place. The message is a short stable
// identifier: the game looks it up in assets/Tables/ErrorCodeTable.json to show a Chinese
// text, so an identifier never changes once shipped; a test checks that each has a row.

#include <array>
#include <cstdint>
#include <string_view>

namespace server {

// Numbers are grouped by thousands under the headings below, with request signing at 2201 and up
// inside the session group. The values are written out, so inserting an enumerator does not shift
// the others.
enum class ApiError : std::int32_t {
  // Transport and decoding of the request.
  BadRequest = 1001,
  // GameApi sends this with HTTP 404, MethodNotAllowed with 405 and BodyTooLarge with 413. Its
  // refusals over headers, session or signature go out with HTTP 200, so a client has to read the
  // code in the envelope.
  UnknownEndpoint = 1002,
  MethodNotAllowed = 1003,
  BodyTooLarge = 1004,
  // The application header is missing, is not a whole number or names no configured application.
  // The answer then goes out as plain JSON, since no key is known to encipher it with.
  UnknownApp = 1005,
  // The app_id inside the deciphered body or config query differs from the application named in
  // the header.
  AppMismatch = 1006,
  BadIv = 1007,
  BadPackage = 1008,
  NotBase64 = 1009,
  BadCipher = 1010,
  InvalidUtf8 = 1011,
  MalformedJson = 1012,
  // GameApi also uses this for a body that is valid JSON but not an object, such as [1].
  BadField = 1013,
  MissingField = 1014,
  BadQuery = 1015,
  // Accounts and sessions.
  Unauthorized = 2001,
  // Also answered for a session without a signing key or one opened for another application.
  SessionInvalid = 2002,
  SessionMismatch = 2003,
  NoAccount = 2004,
  DeviceMismatch = 2005,
  RateLimited = 2006,
  AlreadyBound = 2007,
  WeChatRefused = 2008,
  WeChatUnavailable = 2009,
  BadPlatform = 2010,
  WeChatTaken = 2011,  // the WeChat account is bound to another game account
  DeviceSecretInvalid = 2101,
  RegistrationLimited = 2102,
  // Request signing of a session's requests.
  SignatureInvalid = 2201,
  // The signature matched but the timestamp lies outside the window around the server's clock, so
  // a client with a wrong clock gets this rather than SignatureInvalid.
  RequestExpired = 2202,
  RequestReplayed = 2203,
  // Records and configuration.
  UnknownKey = 3001,
  UnknownTable = 3002,
  RecordNotObject = 3003,
  RecordTooLarge = 3004,
  TooManyEntries = 3005,
  UnknownConfigKey = 3006,
  // Money.
  BadAmount = 4001,
  // Not only for money: a signed request without an id, or with one over 64 bytes, gets this as
  // well.
  MissingRequestId = 4002,
  NotBound = 4003,
  OpenIdMismatch = 4004,
  UnknownTier = 4005,
  InsufficientBalance = 4006,
  WithdrawDailyLimit = 4007,
  TierUsed = 4008,
  CheckInNotReached = 4009,
  BadWithdrawType = 4010,
  StreetLevelNotReached = 4011,
  ActiveDaysNotReached = 4012,
  WithdrawOrder = 4013,  // an earlier tier is still available
  // Advert-gated rewards.
  AdViewPending = 4101,  // the view's callback has not arrived: retry shortly
  AdViewInvalid = 4102,  // the view is used up or not this player's
  // Reward claims judged by the server, and idempotency keys.
  KeyReused = 4201,
  UnknownReward = 4202,
  AmountNotAllowed = 4203,
  RewardDailyLimit = 4204,
  RewardUsedUp = 4205,
  DailyBudgetReached = 4206,
  // The server itself.
  Internal = 9001,
};

struct ApiErrorInfo {
  ApiError error;
  std::string_view message;
};

// The array's size is deduced from the rows, so there is no count to keep in step.
inline constexpr std::array kApiErrors{
    ApiErrorInfo{ApiError::BadRequest, "bad_request"},
    ApiErrorInfo{ApiError::UnknownEndpoint, "unknown_endpoint"},
    ApiErrorInfo{ApiError::MethodNotAllowed, "method_not_allowed"},
    ApiErrorInfo{ApiError::BodyTooLarge, "body_too_large"},
    ApiErrorInfo{ApiError::UnknownApp, "unknown_app"},
    ApiErrorInfo{ApiError::AppMismatch, "app_mismatch"},
    ApiErrorInfo{ApiError::BadIv, "bad_iv"},
    ApiErrorInfo{ApiError::BadPackage, "bad_package"},
    ApiErrorInfo{ApiError::NotBase64, "not_base64"},
    ApiErrorInfo{ApiError::BadCipher, "bad_cipher"},
    ApiErrorInfo{ApiError::InvalidUtf8, "invalid_utf8"},
    ApiErrorInfo{ApiError::MalformedJson, "malformed_json"},
    ApiErrorInfo{ApiError::BadField, "bad_field"},
    ApiErrorInfo{ApiError::MissingField, "missing_field"},
    ApiErrorInfo{ApiError::BadQuery, "bad_query"},
    ApiErrorInfo{ApiError::Unauthorized, "unauthorized"},
    ApiErrorInfo{ApiError::SessionInvalid, "session_invalid"},
    ApiErrorInfo{ApiError::SessionMismatch, "session_mismatch"},
    ApiErrorInfo{ApiError::NoAccount, "no_account"},
    ApiErrorInfo{ApiError::DeviceMismatch, "device_mismatch"},
    ApiErrorInfo{ApiError::RateLimited, "rate_limited"},
    ApiErrorInfo{ApiError::AlreadyBound, "already_bound"},
    ApiErrorInfo{ApiError::WeChatRefused, "wechat_refused"},
    ApiErrorInfo{ApiError::WeChatUnavailable, "wechat_unavailable"},
    ApiErrorInfo{ApiError::BadPlatform, "bad_platform"},
    ApiErrorInfo{ApiError::WeChatTaken, "wechat_taken"},
    ApiErrorInfo{ApiError::DeviceSecretInvalid, "device_secret_invalid"},
    ApiErrorInfo{ApiError::RegistrationLimited, "registration_limited"},
    ApiErrorInfo{ApiError::SignatureInvalid, "signature_invalid"},
    ApiErrorInfo{ApiError::RequestExpired, "request_expired"},
    ApiErrorInfo{ApiError::RequestReplayed, "request_replayed"},
    ApiErrorInfo{ApiError::UnknownKey, "unknown_key"},
    ApiErrorInfo{ApiError::UnknownTable, "unknown_table"},
    ApiErrorInfo{ApiError::RecordNotObject, "record_not_object"},
    ApiErrorInfo{ApiError::RecordTooLarge, "record_too_large"},
    ApiErrorInfo{ApiError::TooManyEntries, "too_many_entries"},
    ApiErrorInfo{ApiError::UnknownConfigKey, "unknown_config_key"},
    ApiErrorInfo{ApiError::BadAmount, "bad_amount"},
    ApiErrorInfo{ApiError::MissingRequestId, "missing_request_id"},
    ApiErrorInfo{ApiError::NotBound, "not_bound"},
    ApiErrorInfo{ApiError::OpenIdMismatch, "openid_mismatch"},
    ApiErrorInfo{ApiError::UnknownTier, "unknown_tier"},
    ApiErrorInfo{ApiError::InsufficientBalance, "insufficient_balance"},
    ApiErrorInfo{ApiError::WithdrawDailyLimit, "withdraw_daily_limit"},
    ApiErrorInfo{ApiError::TierUsed, "tier_used"},
    ApiErrorInfo{ApiError::CheckInNotReached, "checkin_not_reached"},
    ApiErrorInfo{ApiError::BadWithdrawType, "bad_withdraw_type"},
    ApiErrorInfo{ApiError::StreetLevelNotReached, "street_level_not_reached"},
    ApiErrorInfo{ApiError::ActiveDaysNotReached, "active_days_not_reached"},
    ApiErrorInfo{ApiError::WithdrawOrder, "withdraw_order"},
    ApiErrorInfo{ApiError::AdViewPending, "ad_view_pending"},
    ApiErrorInfo{ApiError::AdViewInvalid, "ad_view_invalid"},
    ApiErrorInfo{ApiError::KeyReused, "key_reused"},
    ApiErrorInfo{ApiError::UnknownReward, "unknown_reward"},
    ApiErrorInfo{ApiError::AmountNotAllowed, "amount_not_allowed"},
    ApiErrorInfo{ApiError::RewardDailyLimit, "reward_daily_limit"},
    ApiErrorInfo{ApiError::RewardUsedUp, "reward_used_up"},
    ApiErrorInfo{ApiError::DailyBudgetReached, "daily_budget_reached"},
    ApiErrorInfo{ApiError::Internal, "internal_error"},
};

constexpr std::int32_t Code(ApiError error) { return static_cast<std::int32_t>(error); }

// Searches the rows from the first on and returns a view of a string literal, which stays valid
// for the whole run.
constexpr std::string_view Message(ApiError error) {
  for (const auto& info : kApiErrors) {
    if (info.error == error) return info.message;
  }
  // Reached for a value without a row, such as a stray number cast to ApiError.
  return "internal_error";
}

}  // namespace server
