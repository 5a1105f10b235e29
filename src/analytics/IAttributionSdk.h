#pragma once
// The install-attribution service as the game uses it: started with a developer key, events
// with text properties, the account id, and the install's attribution (conversion data)
// delivered once after the start. The desktop build records to a file (DesktopAttribution).

#include <functional>
#include <string>
#include <string_view>

#include "analytics/ModifyDicValueType.h"

class IAttributionSdk {
 public:
  // The conversion data as JSON text, on the main thread.
  using ConversionListener = std::function<void(const std::string& json)>;

  virtual ~IAttributionSdk() = default;

  // Which device ids the service collects (IMEI, Android id, OAID).
  virtual void SetCollectDeviceIds(bool imei, bool androidId, bool oaid) = 0;
  virtual void SetDebug(bool on) = 0;
  // Prepares the service; `listener` empty: no conversion data is asked for.
  virtual void Init(std::string_view devKey, ConversionListener listener) = 0;
  virtual void Start() = 0;
  virtual void LogEvent(std::string_view event, const ModifyDicValueType::TextMap& properties) = 0;
  virtual void SetCustomerUserId(std::string_view accountId) = 0;
};
