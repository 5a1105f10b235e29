#pragma once
// The player state as the server API sees it (IPlayerSession): every call goes to the
// current DataManager and WdNetData, so the bridge outlives any reset of the singletons.

#include "net/client/IPlayerSession.h"

class PlayerSessionBridge final : public IPlayerSession {
 public:
  wire::CommLoginResponse UserInfo() override;
  void SetUserInfo(const wire::CommLoginResponse& info) override;
  void SaveConfig(const std::string& json) override;
  void SetWithdrawConfig(const wire::WdConfig& config) override;
  std::string Organic() override;
};
