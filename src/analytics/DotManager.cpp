/*
 * Routes each event to the attribution service, the product analytics or both, depending on its
 * DottingType. Product events refresh the super properties first. Attribution events go out
 * directly once AttributionStarter has set isInit; until then they are appended to a stored list,
 * which SendHisEvent replays. The advert methods build on sendEvent, and a valuable enough
 * rewarded impression within the time window triggers the activation. Services and context are
 * created on first use, so replacements should be installed before that.
 */
#include "analytics/DotManager.h"

#include <cmath>
#include <exception>

#include "analytics/AttributionStarter.h"
#include "analytics/DesktopAttribution.h"
#include "analytics/DesktopProductAnalytics.h"
#include "analytics/MemorySink.h"
#include "base/JsonNumber.h"
#include "engine/Log.h"
#include "engine/Preferences.h"
#include "framework/LogUtils.h"
#include "host/DesktopDeviceIds.h"

namespace {
// Events sent without properties carry null; the product analytics then gets an empty object.
DotManager::Properties ObjectOrEmpty(const DotManager::Properties& properties) {
  return properties.is_object() ? properties : DotManager::Properties::object();
}
}  // namespace

// ---- services ----

IProductAnalytics& DotManager::Product() {
  if (!mProduct) {
    const auto folder = engine::Preferences::UserDataFolder();
    mProduct = std::make_shared<DesktopProductAnalytics>(folder, DesktopDeviceIds::LoadOrCreate(folder).deviceId);
  }
  return *mProduct;
}

IAttributionSdk& DotManager::Attribution() {
  // The desktop options are read from the context once, here, so a context installed later does
  // not change them for this service.
  if (!mAttribution)
    mAttribution = std::make_shared<DesktopAttribution>(engine::Preferences::UserDataFolder(), Context().Attribution().desktop);
  return *mAttribution;
}

// A null argument clears its slot, and the next use creates the desktop service again.
void DotManager::SetServices(std::shared_ptr<IProductAnalytics> product, std::shared_ptr<IAttributionSdk> attribution) {
  mProduct = std::move(product);
  mAttribution = std::move(attribution);
}

void DotManager::SetSink(std::shared_ptr<MemorySink> sink) { SetServices(sink, sink); }

IAnalyticsContext& DotManager::Context() {
  if (!mContext) mContext = std::make_shared<IAnalyticsContext>();
  return *mContext;
}

// Asking for the path goes through Product(), so it creates the service if there is none yet.
std::filesystem::path DotManager::ProductFile() {
  auto* desktop = dynamic_cast<DesktopProductAnalytics*>(&Product());
  return desktop ? desktop->EventsFile() : std::filesystem::path();
}

std::filesystem::path DotManager::AttributionFile() {
  auto* desktop = dynamic_cast<DesktopAttribution*>(&Attribution());
  return desktop ? desktop->EventsFile() : std::filesystem::path();
}

bool DotManager::AttributionStarted() {
  return AttributionStarter::HasInstance() && AttributionStarter::Instance()->isInit;
}

// ---- events ----

void DotManager::sendEvent(std::string_view name, DottingType type, const Properties& properties) {
  switch (type) {
    case DottingType::None:
      AfSend(name, properties);
      TgaSend(name, properties, false);
      break;
    case DottingType::Af: AfSend(name, properties); break;
    case DottingType::Tga: TgaSend(name, properties, false); break;
    default: LogUtils::LogWarn("DotManager", "event of no known kind not sent:", name); break;
  }
}

void DotManager::sendFirstEvent(std::string_view name, DottingType type, const Properties& properties) {
  // First-occurrence events exist only in the product analytics: None sends just that half, and Af
  // sends nothing.
  if (type != DottingType::None && type != DottingType::Tga) return;
  TgaSend(name, properties, true);
}

void DotManager::AfSend(std::string_view name, const Properties& properties) {
  if (AttributionStarted()) {
    Attribution().LogEvent(name, ModifyDicValueType::GetKeysObjToStr(properties));
    return;
  }
  StoreAfEvent(name, properties);
}

void DotManager::TgaSend(std::string_view name, const Properties& properties, bool first) {
  try {
    // Rebuilt for each event, so a change in the context shows in the very next one.
    setSuperProperties();
    if (first) {
      Product().TrackFirst(name, ObjectOrEmpty(properties));
    } else {
      Product().Track(name, ObjectOrEmpty(properties));
    }
  } catch (const std::exception& e) {
    // Logged here because the event's name is known, then rethrown to the caller. With
    // DottingType::None the attribution half has already been sent or stored by this point.
    engine::Log::Error(std::string("analytics: ") + std::string(name) + ": " + e.what());
    throw;
  }
}

// ---- stored attribution events ----

std::vector<ModifyDicValueType::AfEventModel> DotManager::GETModels() {
  auto& prefs = engine::Preferences::Shared();
  const std::string text = prefs.GetString(kAfEventHisKey);
  if (auto models = ModifyDicValueType::Parse(text)) return *models;
  // Kept aside, not overwritten: the next stored event starts a fresh list.
  LogUtils::LogError("DotManager", "stored attribution events unreadable; kept under", kAfEventHisUnreadableKey);
  // The copy is written before the original key is deleted, so the text always stays under one of
  // the two keys. A later unreadable list replaces an earlier copy.
  prefs.SetString(kAfEventHisUnreadableKey, text);
  prefs.DeleteKey(kAfEventHisKey);
  return {};
}

// Reads the whole list, adds one entry at the end and writes it back, which keeps the order of
// sending. Values are turned into text now, not at the replay.
void DotManager::StoreAfEvent(std::string_view name, const Properties& properties) {
  auto models = GETModels();
  ModifyDicValueType::AfEventModel model{std::string(name), {}};
  for (auto& [key, value] : ModifyDicValueType::GetKeysObjToStr(properties)) model.list.push_back({key, value});
  models.push_back(std::move(model));
  engine::Preferences::Shared().SetString(kAfEventHisKey, ModifyDicValueType::Serialise(models));
}

// Logs straight to the service without asking AttributionStarted, so the caller must have started
// it first, as Activation does.
void DotManager::SendHisEvent() {
  const auto models = GETModels();
  if (models.empty()) return;
  for (const auto& model : models) {
    ModifyDicValueType::TextMap properties;
    for (const auto& e : model.list) properties.emplace_back(e.key, e.value);
    Attribution().LogEvent(model.key, properties);
  }
  // Deleted only after the last event is handed over: an exception on the way leaves the whole
  // list stored, and the next replay repeats the events already sent.
  engine::Preferences::Shared().DeleteKey(kAfEventHisKey);
}

// ---- super and user properties ----

DotManager::Properties DotManager::SuperProperties() {
  Properties properties = Properties::object();
  properties["distinct_id"] = Product().DistinctId();
  properties["device_id"] = Product().DeviceId();
  Context().AppendSuperProperties(properties);
  return properties;
}

void DotManager::setSuperProperties() { Product().SetSuperProperties(SuperProperties()); }

void DotManager::userSet(std::string_view key, const nlohmann::ordered_json& value) {
  Product().UserSet({{std::string(key), value}});
}

void DotManager::UserSetOnce(std::string_view key, const nlohmann::ordered_json& value) {
  Product().UserSetOnce({{std::string(key), value}});
}

void DotManager::UserSetOnce(const Properties& values) {
  // Skipping an empty set matters because the desktop service would write a "user_setOnce" line
  // even for an empty object.
  if (values.is_object() && !values.empty()) Product().UserSetOnce(values);
}

void DotManager::UserAdd(std::string_view key, const nlohmann::ordered_json& amount) {
  Product().UserAdd({{std::string(key), amount}});
}

void DotManager::UserAdd(const Properties& amounts) {
  if (amounts.is_object() && !amounts.empty()) Product().UserAdd(amounts);
}

void DotManager::Login(std::string_view userId) {
  // Passed on even before the attribution service starts, so that the desktop service's start line
  // and the replayed events carry the id.
  Attribution().SetCustomerUserId(userId);
  Product().Login(userId);
}

void DotManager::autoTrack() { Product().EnableAutoTrack(); }

// ---- adverts ----

std::string DotManager::IlrdEventName() { return std::string(kAdPlatformPrefix) + "_ilrd"; }

// A threshold of 60 gives "snackad_ilrd_over60".
std::string DotManager::ThresholdEventName(int32_t threshold) {
  return std::string(kAdPlatformPrefix) + "_ilrd_over" + std::to_string(threshold);
}

void DotManager::sendILRD(const AdImpression& impression, std::string_view location) {
  Properties p = Properties::object();
  p["adunit_id"] = impression.adunitId;
  p["adunit_name"] = "";
  p["adunit_format"] = impression.adunitFormat;
  p["currency"] = impression.currency;
  // The revenue as a decimal number with the digits the record gave (15 significant).
  const base::Decimal revenue =
      std::isfinite(impression.publisherRevenue) ? base::Decimal::FromDouble(impression.publisherRevenue) : base::Decimal();
  // NaN and infinity are not decimal numbers, so a default Decimal takes their place; both revenue
  // fields carry the same value.
  p["publisher_revenue"] = base::JsonDecimal(revenue);
  p["af_revenue"] = base::JsonDecimal(revenue);
  p["network_name"] = impression.networkFirmId;
  p["network_placement_id"] = impression.networkPlacementId;
  p["adgroup_name"] = "";
  p["adgroup_type"] = "";
  p["adgroup_priority"] = impression.adgroupPriority;
  p["precision"] = impression.precision;
  p["adgroup_id"] = impression.adgroupId;
  p["id"] = impression.id;
  p["segment_id"] = impression.segmentId;
  p["af_currency"] = "CNY";
  p["location"] = location;
  sendEvent(IlrdEventName(), DottingType::None, p);
}

void DotManager::OnRewardedImpression(double publisherRevenue) {
  const double ecpm = publisherRevenue * 1000;
  IAnalyticsContext& context = Context();
  // Each threshold strictly below the eCPM raises its own event: a revenue of 0.125 gives 125 and
  // fires 60, 80 and 100, while exactly 100 fires only 60 and 80.
  if (context.LoginDays() == 0)
    for (int32_t threshold : kEcpmThresholds)
      if (ecpm > threshold) sendEvent(ThresholdEventName(threshold), DottingType::None);
  // An eCPM equal to the level qualifies. The threshold events above do not depend on this check
  // or on the registration time.
  if (ecpm < context.ActivationLevel()) return;
  const std::optional<int64_t> registered = context.RegisteredAt();
  if (!registered) return;
  // Widened before multiplying, so the product is computed in 64 bits. With 30 minutes the window
  // is 1800 seconds: an impression 1800 seconds after registration still counts, one at 1801 does
  // not.
  const int64_t window = static_cast<int64_t>(context.AfMinute()) * 60;
  if (context.ServerNowSeconds() - *registered > window) return;
  // Sent for every qualifying impression, even when the service already runs; only Activation
  // returns early on a repeat.
  sendEvent("af_activity_target_complete", DottingType::Tga);
  AttributionStarter::Instance()->Activation();
}

void DotManager::sendAdLoadFail(std::string_view adType, std::string_view location, std::string_view errorCode) {
  sendEvent("ad_show_butnone", DottingType::Tga,
            {{"ad_location", location}, {"ad_type", adType}, {"error_code", errorCode}});
}
