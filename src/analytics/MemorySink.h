#pragma once
// Both analytics services in memory, for tests: every call is one line
//   {"sdk": "tga"|"af", "call": "track"|"track_first"|"user_set"|..., "name"/"key": ..., "properties"/"value": ...}
// A user-property call with several keys is one line per key, in order. Super properties
// are kept (superProperties) and the last set is attached to each product-analytics track
// line as "super"; first-occurrence events are kept once, as the real service keeps them.

#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "analytics/IAttributionSdk.h"
#include "analytics/IProductAnalytics.h"

class MemorySink final : public IProductAnalytics, public IAttributionSdk {
 public:
  // ---- product analytics ----
  void Track(std::string_view event, const Properties& properties) override { Event("tga", "track", event, properties); }
  void TrackFirst(std::string_view event, const Properties& properties) override {
    if (!firstSent.insert(std::string(event)).second) return;
    Event("tga", "track_first", event, properties);
  }
  void SetSuperProperties(const Properties& properties) override { superProperties = properties; }
  void UserSet(const Properties& p) override { Keys("user_set", p); }
  void UserSetOnce(const Properties& p) override { Keys("user_set_once", p); }
  void UserAdd(const Properties& p) override { Keys("user_add", p); }
  void Login(std::string_view accountId) override {
    Properties line = Properties::object();
    line["sdk"] = "tga";
    line["call"] = "login";
    line["name"] = accountId;
    lines.push_back(line);
  }
  void EnableAutoTrack() override { autoTrack = true; }
  std::string DistinctId() override { return distinctId; }
  std::string DeviceId() override { return deviceId; }

  // ---- attribution ----
  void SetCollectDeviceIds(bool, bool, bool) override {}
  void SetDebug(bool) override {}
  void Init(std::string_view, ConversionListener listener) override { conversion = std::move(listener); }
  void Start() override { ++attributionStarts; }
  void LogEvent(std::string_view event, const ModifyDicValueType::TextMap& properties) override {
    Properties props = Properties::object();
    for (const auto& [key, value] : properties) props[key] = value;
    Event("af", "track", event, props);
  }
  void SetCustomerUserId(std::string_view accountId) override {
    Properties line = Properties::object();
    line["sdk"] = "af";
    line["call"] = "login";
    line["name"] = accountId;
    lines.push_back(line);
  }

  // The calls of one kind ("track", "user_set_once", ...) for one sdk ("tga" or "af").
  std::vector<Properties> Calls(std::string_view sdk, std::string_view call) const {
    std::vector<Properties> out;
    for (const auto& line : lines)
      if (line.value("sdk", "") == sdk && line.value("call", "") == call) out.push_back(line);
    return out;
  }

  std::vector<Properties> lines;
  Properties superProperties = Properties::object();
  std::set<std::string, std::less<>> firstSent;
  std::string distinctId = "test-distinct-id";
  std::string deviceId = "test-device-id";
  ConversionListener conversion;
  int attributionStarts = 0;
  bool autoTrack = false;

 private:
  void Event(const char* sdk, const char* call, std::string_view name, const Properties& properties) {
    Properties line = Properties::object();
    line["sdk"] = sdk;
    line["call"] = call;
    line["name"] = name;
    line["properties"] = properties.is_object() ? properties : Properties::object();
    if (std::string_view(sdk) == "tga") line["super"] = superProperties;
    lines.push_back(line);
  }
  void Keys(const char* call, const Properties& values) {
    if (!values.is_object()) return;
    for (const auto& [key, value] : values.items()) {
      Properties line = Properties::object();
      line["sdk"] = "tga";
      line["call"] = call;
      line["key"] = key;
      line["value"] = value;
      lines.push_back(line);
    }
  }
};
