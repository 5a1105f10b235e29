#pragma once
// The street levels 2 to 16 with their cash rewards: progress towards each level's customer
// count, rewards taken (grey), due (green, breathing) and not yet reached (yellow, with the
// shortfall). A due row's button takes its reward; a yellow row's shows the shortfall tip
// for a second. The list is rebuilt at every opening from working copies of the counters.

#include <vector>

#include "engine/Disposable.h"
#include "engine/Text.h"
#include "framework/DialogBase.h"
#include "framework/MsgRoles.h"
#include "progression/StreetUpRows.h"

class DialogStreetUpLevel : public DialogBase, public IMsgReceiver, public IMsgSender {
  SNACK_VIEW(DialogStreetUpLevel)
 public:
  static constexpr const char* kRowTemplate = "Prefabs/StreetUpItem";
  static constexpr float kRowHeight = 130;

  engine::Handle<engine::Node> mUpContent, mFlyTip;
  engine::Handle<engine::Text> mFlyTipText;
  int32_t CanRewardCount = 0, StreetUpRewardCount = 0;
  std::vector<StreetUpRow> rows;
  std::vector<engine::Handle<engine::Node>> children;

  void OnInit(const MsgArgs& args) override;
  void OnDestroy() override;

  void setData();
  void GetButtonDown(size_t index);
  void ShowFlyTip(const MsgArgs& args);
  bool FlyTipShown() const;

 protected:
  void OnInitFront() override;
  void OnInitSkinFront() override;

 private:
  void FillRow(size_t index);
  engine::Disposable mHideTip;
};
