#pragma once
// The floating tips any screen can show with one call:
//   LogicMgr::GetInstance()->GetLogic<LogicTips>()->AddTips("再收集3颗红心开启热卖");
// Each call makes its own tip on the Tips layer; tips shown in quick succession overlap.
// The tip "金币不足，观看视频获取大量金币" also opens the investment dialog.

#include <string>
#include <vector>

#include "engine/Object.h"
#include "engine/Sprite.h"
#include "framework/LogicBase.h"
#include "framework/TipsView.h"

class LogicTips : public LogicBase {
  SNACK_COMPONENT(LogicTips)
 public:
  static constexpr const char* kTipsPath = "Prefab/Tips";
  static constexpr const char* kNoGoldTip = "金币不足，观看视频获取大量金币";
  // Where a tip appears and where its rise starts.
  static constexpr float kTipY = 350;

  std::unique_ptr<engine::Component> Clone() const override { return std::make_unique<LogicTips>(*this); }

  void AddTips(const std::string& content, const engine::SpritePtr& sprite = nullptr);
  TipsView* LastTips() const { return lastTips_.Get(); }

  void Awake() override;
  void OnDestroy() override;

 private:
  std::vector<std::string> mTipsQueue;
  engine::Handle<TipsView> lastTips_;
};
