#pragma once
// The litter of the five stalls: child "n/n" of this node is stall n's litter.

#include <string>

#include "framework/SingletonMono.h"

class LeseControl : public Common::SingletonMono<LeseControl> {
  SNACK_COMPONENT(LeseControl)
 public:
  bool WantsUpdate() const override { return false; }
  void leseControl(const std::string& shopName, bool show);
};
