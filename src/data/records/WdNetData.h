#pragma once
// The withdrawal configuration received at start-up ("withdraw" payload), for the run.

#include "framework/Singleton.h"
#include "net/wire/WdConfig.h"

class WdNetData : public Common::Singleton<WdNetData> {
 public:
  WdNetData() = default;
  static WdNetData* MInstance() { return Instance(); }

  wire::WdConfig mWdConfig{};
};
