/*
 * Records attribution calls as JSON lines and answers a start with the configured conversion data.
 * Init keeps the key and listener, Start writes its line and sets a timer, and the timer's
 * DeliverConversion writes the data and calls the listener. The distinct id and the launched flag
 * are kept in the state file, so they carry over to later runs.
 */
#include "analytics/DesktopAttribution.h"

#include <random>

#include <fmt/format.h>

#include "engine/Engine.h"
#include "engine/Log.h"

namespace {

constexpr const char* kDistinctIdKey = "distinct_id";
constexpr const char* kLaunchedKey = "launched";

std::string NewDistinctId() {
  std::random_device device;
  // Ten digits hold any 32-bit draw (at most 4294967295), and padding keeps the width fixed: 42
  // becomes 0000000042.
  return fmt::format("{:010}-{:010}", device(), device());
}

std::string Now() {
  const base::DateTime now = engine::Engine::TryCurrent() ? engine::Engine::Current().clock().LocalNow()
                                                          : base::DateTime::Now();
  return fmt::format("{:04}-{:02}-{:02} {:02}:{:02}:{:02}.{:03}", now.Year(), now.Month(), now.Day(), now.Hour(),
                     now.Minute(), now.Second(), now.Millisecond());
}

}  // namespace

DesktopAttribution::DesktopAttribution(const std::filesystem::path& folder, Options options)
    : mOptions(std::move(options)), mEvents(folder / kEventsFile), mState(folder / kStateFile) {
  mDistinctId = mState.GetString(kDistinctIdKey);
  if (mDistinctId.empty()) {
    mDistinctId = NewDistinctId();
    mState.SetString(kDistinctIdKey, mDistinctId);
  }
}

void DesktopAttribution::SetCollectDeviceIds(bool imei, bool androidId, bool oaid) {
  mCollect = {{"imei", imei}, {"android_id", androidId}, {"oaid", oaid}};
}

void DesktopAttribution::Write(const char* type, std::string_view event, const nlohmann::ordered_json& properties) {
  nlohmann::ordered_json line = nlohmann::ordered_json::object();
  line["type"] = type;
  if (!event.empty()) line["event"] = event;
  line["time"] = Now();
  line["distinct_id"] = mDistinctId;
  if (!mCustomerUserId.empty()) line["customer_user_id"] = mCustomerUserId;
  line["properties"] = properties;
  mEvents.Record(line);
}

void DesktopAttribution::Init(std::string_view devKey, ConversionListener listener) {
  mDevKey = std::string(devKey);
  mListener = std::move(listener);
  mInit = true;
}

void DesktopAttribution::Start() {
  if (!mInit) {
    engine::Log::Warning("attribution: started before it was initialised; nothing is sent");
    return;
  }
  // A repeated start would otherwise write a second line and schedule a second delivery.
  if (mStarted) return;
  mStarted = true;
  // The developer key is not written out: the line only says whether one was given.
  Write("start", {}, {{"dev_key_set", !mDevKey.empty()}, {"debug", mDebug}, {"collect", mCollect}});
  // Without a listener or an engine nothing is scheduled, so the launched flag stays as it was for
  // a later run.
  if (!mListener) return;
  engine::Engine* engine = engine::Engine::TryCurrent();
  if (!engine) return;
  // The timer captures a bare this, so the destructor has to dispose mConversion before the object
  // goes.
  mConversion = engine->timers().Timer(mOptions.conversionDelaySeconds, [this] { DeliverConversion(); });
}

void DesktopAttribution::DeliverConversion() {
  nlohmann::ordered_json data = nlohmann::ordered_json::parse(mOptions.conversionData, nullptr, false);
  if (!data.is_object()) {
    engine::Log::Warning("attribution: the configured conversion data is not a JSON object");
    return;
  }
  // Replaces whatever the configured data says: the flag reads 0 up to the first delivery, giving
  // true, and 1 from then on, giving false.
  data["is_first_launch"] = mState.GetInt(kLaunchedKey) == 0;
  mState.SetInt(kLaunchedKey, 1);
  Write("conversion_data", {}, data);
  if (mListener) mListener(data.dump());
}

void DesktopAttribution::LogEvent(std::string_view event, const ModifyDicValueType::TextMap& properties) {
  if (!mStarted) {
    // The facade stores events until the start; one arriving here is a fault of the caller.
    engine::Log::Warning("attribution: event " + std::string(event) + " before the start is dropped");
    return;
  }
  nlohmann::ordered_json props = nlohmann::ordered_json::object();
  for (const auto& [key, value] : properties) props[key] = value;
  Write("event", event, props);
}
