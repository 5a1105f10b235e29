#pragma once
// The desktop install-attribution service: every event is one JSON line in
// "attribution.jsonl" of the user data folder,
//   {"type": "event", "event": ..., "time": "yyyy-MM-dd HH:mm:ss.fff", "distinct_id": ...,
//    "customer_user_id": ... (once set), "properties": {texts...}}
// with a line of type "start" when it starts. Like the real service it answers the start
// with the install's attribution: after `conversionDelaySeconds` of game time the listener
// gets `conversionData` (organic unless configured otherwise), with "is_first_launch" true
// only at the first start of the install.

#include <filesystem>
#include <string>

#include "analytics/IAttributionSdk.h"
#include "analytics/JsonLinesSink.h"
#include "engine/Disposable.h"
#include "engine/Preferences.h"

class DesktopAttribution final : public IAttributionSdk {
 public:
  static constexpr const char* kEventsFile = "attribution.jsonl";
  static constexpr const char* kStateFile = "attribution_state.json";

  struct Options {
    double conversionDelaySeconds = 3;
    // The conversion data delivered after the start, a JSON object.
    std::string conversionData = R"({"af_status":"Organic","af_message":"organic install","is_first_launch":true})";
  };

  DesktopAttribution(const std::filesystem::path& folder, Options options);
  ~DesktopAttribution() override { mConversion.Dispose(); }

  void SetCollectDeviceIds(bool imei, bool androidId, bool oaid) override;
  void SetDebug(bool on) override { mDebug = on; }
  void Init(std::string_view devKey, ConversionListener listener) override;
  void Start() override;
  void LogEvent(std::string_view event, const ModifyDicValueType::TextMap& properties) override;
  void SetCustomerUserId(std::string_view accountId) override { mCustomerUserId = std::string(accountId); }

  bool Started() const { return mStarted; }
  const std::filesystem::path& EventsFile() const { return mEvents.File(); }

 private:
  void Write(const char* type, std::string_view event, const nlohmann::ordered_json& properties);
  void DeliverConversion();

  Options mOptions;
  JsonLinesSink mEvents;
  engine::Preferences mState;
  std::string mDistinctId;
  std::string mCustomerUserId;
  std::string mDevKey;
  ConversionListener mListener;
  nlohmann::ordered_json mCollect = nlohmann::ordered_json::object();
  engine::Disposable mConversion;
  bool mDebug = false;
  bool mInit = false;
  bool mStarted = false;
};
