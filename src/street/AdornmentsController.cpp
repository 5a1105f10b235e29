/*
 * Shows each street ornament whose saved level is at least 1, once at start and again on every
 * MSG_UPDATE_SCENEADORNMENTS. Nothing here hides a child, so repeating the pass is harmless.
 */
#include "street/AdornmentsController.h"

#include "framework/MsgNameDefine.h"

#include <string>

#include "framework/LogUtils.h"
#include "street/StreetHooks.h"

void AdornmentsController::Awake() {
  Common::SingletonMono<AdornmentsController>::Awake();
  RegisterMsg(MsgNameDefine::MSG_UPDATE_SCENEADORNMENTS, [this](const MsgArgs&) { InitAdornments(); });
}

void AdornmentsController::Start() { InitAdornments(); }

void AdornmentsController::OnDestroy() { CancelLogicMsg(MsgNameDefine::MSG_UPDATE_SCENEADORNMENTS); }

void AdornmentsController::InitAdornments() {
  const auto levels = StreetHooks::Instance()->State().AdornmentList();
  const auto& children = node()->children();
  for (size_t i = 0; i < children.size(); ++i) {
    engine::Node& child = *children[i];
    // Names count from 1 and must match the child's place: child 0 must be named "1" and reads
    // levels[0].
    if (child.name() != std::to_string(i + 1) || child.activeSelf()) continue;
    if (i < levels.size() && levels[i] >= 1) child.SetActive(true);
  }
  LogUtils::Log("更新主界面装饰物显示");
}
