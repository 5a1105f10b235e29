#pragma once
// Base of the "logic" components that LogicMgr holds one of each (the floating tips).
// Creation and destruction hooks do nothing here; a logic class adds its own.

#include "engine/Node.h"

class LogicBase : public engine::Component {
 public:
  void Awake() override {}
  void OnDestroy() override {}
  bool WantsUpdate() const override { return false; }
};
