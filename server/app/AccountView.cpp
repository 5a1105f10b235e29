/*
 * Copies a stored account into the wire answer, converting money units to decimals and narrowing
 * ids and counters to 32 bits. It reads no storage and changes nothing; login code adds the
 * signing key and device secret to the returned view afterwards.
 */
#include "app/AccountView.h"

#include "app/MoneyUnits.h"

namespace server {

namespace {
// Wraps the value even when it is empty, so the field is present with an empty string instead of
// being absent.
std::optional<std::string> Text(const std::string& value) { return value; }
}  // namespace

wire::CommLoginResponse AccountView::Of(const Account& account, std::int64_t today, bool created,
                                        const std::optional<std::string>& sessionToken) {
  wire::CommLoginResponse view;
  view.ID = static_cast<std::int32_t>(account.id);
  view.created_at = account.created_at;
  view.update_at = account.update_at;
  view.login_at = account.login_at;
  view.name = Text(account.name);
  view.avatar_url = Text(account.avatar_url);
  view.invite_code = Text(account.invite_code);
  view.device_id = Text(account.device_id);
  view.thirdparty_token = std::nullopt;  // never handed out
  view.openid = Text(account.openid);
  view.country = Text(account.country);
  view.adid = Text(account.adid);
  view.app_id = static_cast<std::int32_t>(account.app_id);
  view.app_version = Text(account.app_version);
  view.coin = static_cast<std::int32_t>(account.coin);
  view.money = MoneyUnits::ToDecimal(account.money_units);
  view.rv_count = static_cast<std::int32_t>(account.rv_count);
  view.is_register = created ? 1 : 0;
  view.is_black = static_cast<std::int32_t>(account.is_black);
  view.device_tag = Text(account.device_tag);
  view.total_money = MoneyUnits::ToDecimal(account.total_money_units);
  // The daily figures belong to the day stored in daily_day. If that is 20 with a count of 7 and
  // today is 21, the view shows 0 for both count and amount, while the stored account stays as it
  // is.
  const bool sameDay = account.daily_day == today;
  view.daily_count = sameDay ? static_cast<std::int32_t>(account.daily_count) : 0;
  view.daily_amount = MoneyUnits::ToDecimal(sameDay ? account.daily_amount_units : 0);
  view.ip = Text(account.ip);
  view.city = Text(account.city);
  view.did = Text(account.did);
  view.device_type = static_cast<std::int32_t>(account.device_type);
  view.black_time = account.black_time;
  view.black_type = static_cast<std::int32_t>(account.black_type);
  view.rv_revenue = MoneyUnits::ToDecimal(0);
  view.unionid = Text(account.unionid);
  view.af_status = Text(account.af_status);
  // Passed through unchanged: without a token the field stays absent.
  view.session_token = sessionToken;
  return view;
}

}  // namespace server
