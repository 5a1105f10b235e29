#pragma once
// Where the clock asks for the server's time. The server API installs itself here; its
// answer is the server's date-time, or the device's local now when the request failed.

#include <functional>

#include "base/DateTime.h"

class IServerTimeSource {
 public:
  virtual ~IServerTimeSource() = default;
  virtual void GetServerDate(std::function<void(base::DateTime)> callback) = 0;
};
