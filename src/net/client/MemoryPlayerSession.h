#pragma once
// The player session the server API uses until the player state installs its own: values
// held in memory for the run.

#include "net/client/IPlayerSession.h"

class MemoryPlayerSession final : public IPlayerSession {
 public:
  wire::CommLoginResponse UserInfo() override { return userInfo; }
  void SetUserInfo(const wire::CommLoginResponse& info) override { userInfo = info; }
  void SaveConfig(const std::string& json) override { config = json; }
  void SetWithdrawConfig(const wire::WdConfig& value) override { withdrawConfig = value; }
  std::string Organic() override { return "Organic"; }

  wire::CommLoginResponse userInfo{};
  std::string config;
  wire::WdConfig withdrawConfig{};
};
