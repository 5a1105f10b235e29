#pragma once
// The product-analytics service as the game uses it: events with properties, events kept
// only at their first occurrence on the device, super properties attached to every later
// event, user properties (set, set once, add), the account id and automatic start and end
// events. The desktop build records to files (DesktopProductAnalytics); tests use MemorySink.

#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

class IProductAnalytics {
 public:
  using Properties = nlohmann::ordered_json;

  virtual ~IProductAnalytics() = default;

  virtual void Track(std::string_view event, const Properties& properties) = 0;
  // Kept once per device: a later call with the same name records nothing.
  virtual void TrackFirst(std::string_view event, const Properties& properties) = 0;
  // Replaces the super properties: every later event carries them, in their order, before its own.
  virtual void SetSuperProperties(const Properties& properties) = 0;
  virtual void UserSet(const Properties& properties) = 0;
  virtual void UserSetOnce(const Properties& properties) = 0;
  virtual void UserAdd(const Properties& amounts) = 0;
  virtual void Login(std::string_view accountId) = 0;
  // App start and end events from now on.
  virtual void EnableAutoTrack() = 0;

  // The service's own id of this install, and of this device.
  virtual std::string DistinctId() = 0;
  virtual std::string DeviceId() = 0;
};
