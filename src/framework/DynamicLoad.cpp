/*
 * Runs the stored bindings in order against a view's root; without one, members stay untouched.
 */
#include "framework/DynamicLoad.h"

#include "framework/LogUtils.h"

bool DynamicLoad::Apply(engine::Node* viewRoot, const std::string& viewName) const {
  if (!viewRoot) {
    LogUtils::LogError("查找物体失败", viewName);
    return false;
  }
  for (auto& e : entries_) e.bind(viewRoot, e.goName);
  return true;
}
