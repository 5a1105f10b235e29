#pragma once
// What the server API needs from the player state: the stored login answer (account id,
// session token, open id), where to keep a new one, and where the configuration payloads
// go. The player state installs its implementation at start-up (CommHttpManager::
// SetPlayerSession); this keeps the API below the records that save through it.

#include <string>

#include "net/wire/CommLoginResponse.h"
#include "net/wire/WdConfig.h"

class IPlayerSession {
 public:
  virtual ~IPlayerSession() = default;
  virtual wire::CommLoginResponse UserInfo() = 0;
  virtual void SetUserInfo(const wire::CommLoginResponse& info) = 0;
  virtual void SaveConfig(const std::string& json) = 0;
  virtual void SetWithdrawConfig(const wire::WdConfig& config) = 0;
  // The install-attribution status ("Organic" until the attribution data arrive).
  virtual std::string Organic() = 0;
};
