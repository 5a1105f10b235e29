/*
 * Answers the analytics facade from the game's singletons. Account-related values depend on
 * HasLoginAnswer, which takes a non-zero user ID as the sign that the login has been answered;
 * until then they are left out or returned as nullopt. Times go through one local epoch in both
 * directions: FromUnixSeconds adds to it and ServerNowSeconds subtracts it. The attribution
 * settings are read once, at construction, and copied out on request.
 */
#include "analytics/game/GameAnalyticsContext.h"

#include <algorithm>
#include <exception>
#include <limits>

#include <fmt/format.h>

#include "base/JsonNumber.h"
#include "data/ProfileManager.h"
#include "data/records/DataManager.h"
#include "framework/LogUtils.h"
#include "host/AndroidManager.h"
#include "net/client/ClientSettings.h"
#include "net/client/Config.h"
#include "net/clock/TimeManager.h"
#include "net/clock/TimeUtils.h"

namespace {

// Load throws for a missing file as well as for a faulty one, so both cases end here with a logged
// error and default settings instead of an exception leaving the constructor.
AnalyticsSettings SettingsInUse() {
  try {
    return AnalyticsSettings::Load(ClientSettings::DefaultPath());
  } catch (const std::exception& e) {
    LogUtils::LogError("Analytics", std::string("analytics settings unreadable, defaults kept: ") + e.what());
    return {};
  }
}

std::string Text(base::DateTime t) {
  return fmt::format("{:04}-{:02}-{:02} {:02}:{:02}:{:02}.{:03}", t.Year(), t.Month(), t.Day(), t.Hour(), t.Minute(),
                     t.Second(), t.Millisecond());
}

// Red-envelope units (1/10000 yuan) of an amount in yuan; an amount beyond 64 bits reports 0.
int64_t RedPackUnits(const base::Decimal& yuan) {
  try {
    // For example, 0.3 yuan gives 3000 units.
    return (yuan * base::Decimal(10000)).ToInt64();
  } catch (const std::exception&) {
    return 0;
  }
}

}  // namespace

GameAnalyticsContext::GameAnalyticsContext() : mSettings(SettingsInUse()) {}

base::DateTime GameAnalyticsContext::FromUnixSeconds(int64_t unixSeconds) {
  // Two days inside the calendar's ends, so no time zone offset can step outside it.
  constexpr int64_t kDay = 86400;
  // Whole seconds from the Unix epoch to the calendar's last tick, less two days.
  constexpr int64_t kMaxSeconds =
      (base::DateTime::MaxTicks - base::DateTime::UnixEpochTicks) / base::TimeSpan::TicksPerSecond - 2 * kDay;
  // The epoch lies 62135596800 seconds after the calendar's start, so the lower bound is
  // -62135424000, the start of 0001-01-03.
  constexpr int64_t kMinSeconds = -(base::DateTime::UnixEpochTicks / base::TimeSpan::TicksPerSecond) + 2 * kDay;
  // Clamping must come before the multiplication: the largest clamped value times ticks per second
  // is about 2.5e18 and fits 64 bits, while an arbitrary input could overflow.
  const int64_t clamped = std::clamp(unixSeconds, kMinSeconds, kMaxSeconds);
  return TimeUtils::LocalEpoch().AddTicks(clamped * base::TimeSpan::TicksPerSecond);
}

std::string GameAnalyticsContext::DateTimeText(int64_t unixSeconds) { return Text(FromUnixSeconds(unixSeconds)); }

bool GameAnalyticsContext::HasLoginAnswer() { return DataManager::Instance()->UserInfo().ID != 0; }

// The JSON object keeps insertion order, so the order of these statements is the order of the
// properties in the output. Moving a line changes that order.
void GameAnalyticsContext::AppendSuperProperties(Properties& p) {
  AppendAppAndOs(p);
  auto* data = DataManager::Instance();
  // Before the login answer the whole group is left out, so no zero dates or balances are reported
  // for a player who is not yet known.
  if (HasLoginAnswer()) {
    const wire::CommLoginResponse& login = data->UserInfo();
    p["regtime"] = DateTimeText(login.created_at);
    p["logintime"] = DateTimeText(login.update_at);
    p["dollar_number"] = base::JsonDecimal(login.money);
    p["Shumeng_DeviceType"] = login.device_type;
    p["event_red_envelope_total"] = RedPackUnits(login.total_money);
    p["event_red_envelope_profit"] = RedPackUnits(login.money);
    // The records are loaded after the login.
    p["daily_rv"] = data->TodayRvCount();
    p["history_rv"] = data->RvCount();
    p["CurrentLevel_number"] = data->StreetLevel();
    p["pass_level_count"] = data->GetStreetUpRewardCount();
  }
  p["latest_logintime"] = Text(data->GetLastTime());
  p["channel"] = AndroidManager::Instance()->getChannel();
  const std::optional<AFModel>& af = AfGet::afModel();
  // Attribution entries are added only when the conversion data has arrived and holds that field,
  // which keeps a missing field distinct from an empty one.
  if (af && af->Has("media_source")) p["media_source"] = af->media_source;
  p["current_balance"] = base::JsonDecimal(data->PeekCurMoney());
  p["total_logindays"] = data->GetLoginDyas();
  if (af && af->Has("af_status")) p["af_status"] = af->af_status;
  if (const std::string did = AndroidManager::Instance()->getUdd(); !did.empty()) p["Shumeng_DID"] = did;
  auto* profile = ProfileManager::Instance();
  p["event_withdraw_count"] = profile->WdCount();
  const double total = profile->TotalMoney();
  p["event_withdraw_cash"] = total;
  p["Total_withdraw"] = total;
  p["Total_pay"] = total;
}

std::optional<int32_t> GameAnalyticsContext::LoginDays() {
  // Returning nullopt lets the caller tell "not logged in" from day 0.
  if (!HasLoginAnswer()) return std::nullopt;
  return DataManager::Instance()->GetLoginDyas();
}

int32_t GameAnalyticsContext::ActivationLevel() { return DataManager::Instance()->GetConfig().activation_level; }
int32_t GameAnalyticsContext::AfMinute() { return DataManager::Instance()->GetConfig().af_minute; }

std::optional<int64_t> GameAnalyticsContext::RegisteredAt() {
  if (!HasLoginAnswer()) return std::nullopt;
  return DataManager::Instance()->UserInfo().created_at;
}

int64_t GameAnalyticsContext::ServerNowSeconds() {
  // Division drops the fraction of a second, giving whole seconds on the same scale as the value
  // FromUnixSeconds accepts.
  return (TimeManager::Instance()->ServerTime() - TimeUtils::LocalEpoch()).Ticks() / base::TimeSpan::TicksPerSecond;
}

IAnalyticsContext::AttributionSetup GameAnalyticsContext::Attribution() {
  // Works on a copy, so the stored settings stay unchanged. The application id comes from Config
  // because the settings file parser does not fill it.
  AttributionSetup setup = mSettings.attribution;
  setup.appID = Config::Instance()->APPLICATION_ID();
  return setup;
}

std::string GameAnalyticsContext::OnConversionData(const AFModel& model) {
  auto* data = DataManager::Instance();
  data->SetOrganic(model.af_status);
  data->SetCallBackCount(data->CallBackCount() - 1);
  // Read back after SetOrganic, so the caller gets the status the game holds rather than the raw
  // model value.
  return data->Organic();
}
