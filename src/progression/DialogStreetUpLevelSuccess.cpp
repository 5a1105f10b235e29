/*
 * Congratulates the player on the street level reached and pays its reward on request. The reward
 * button sets mTaken, then GetUpRed looks up the level's table row, sends the reward and moves the
 * counters. It leaves the amount in RedBagVaule, which the cash-out message needs, so that message
 * has to follow the call.
 */
#include "progression/DialogStreetUpLevelSuccess.h"

#include "framework/MsgNameDefine.h"

#include <fmt/format.h>

#include "analytics/DotManager.h"
#include "data/StreetTableMgr.h"
#include "data/records/DataManager.h"
#include "engine/Text.h"
#include "framework/ComponentEx.h"
#include "framework/MsgReward.h"
#include "screens/ScreenSpace.h"

namespace {
void Track(const char* name) { DotManager::Instance()->sendEvent(name, DottingType::Tga); }
}  // namespace

void DialogStreetUpLevelSuccess::OnInitFront() {
  DialogBase::OnInitFront();
  SetGameDefaults(DialogName::DialogStreetUpLevelSuccess);
}

void DialogStreetUpLevelSuccess::OnInitSkinFront() {
  SetMainSkinPath(DialogSkinPath(DialogName::DialogStreetUpLevelSuccess));
}

void DialogStreetUpLevelSuccess::OnInit(const MsgArgs& args) {
  DialogBase::OnInit(args);
  // Cleared at each opening, so a later level rise can pay again.
  mTaken = false;
  Track("level_up_show");
  if (auto* text = ComponentEx::SeachTrs<engine::Text>(node(), "StreetLevel"))
    text->text = fmt::format("恭喜达成<color='red'>{}级街道</color>", DataManager::Instance()->StreetLevel());
}

void DialogStreetUpLevelSuccess::GetUpRed() {
  auto* data = DataManager::Instance();
  const StreetTable* row = StreetTableMgr::Instance()->FindByLevel(data->StreetLevel());
  // Without a table row for the level no reward is sent and no counter moves.
  if (!row) return;
  // Turns the table's reward into red-envelope units: 2 becomes 20000.
  RedBagVaule = row->Reward * 10000;
  SendMsg(MsgNameDefine::REFRESH_REWARD, MsgArgs{MsgReward(ScreenSpace::UiToWorld(node()), base::Decimal(RedBagVaule), row->Rid, 2, true, 400)});
  // Moves one reward from due to taken, in step with the street list.
  data->SetGetStreetUpCanGetRewardCount(data->GetStreetUpCanGetRewardCount() - 1);
  data->SetGetStreetUpRewardCount(data->GetStreetUpRewardCount() + 1);
  DotManager::Properties properties = DotManager::Properties::object();
  properties["streetLv_id"] = data->StreetLevel();
  DotManager::Instance()->sendEvent("streetLv_getReward", DottingType::Tga, properties);
  SendMsg(MsgNameDefine::MSG_REFRESH_STREET, {});
}

void DialogStreetUpLevelSuccess::OnClick(engine::Node* clicked) {
  DialogBase::OnClick(clicked);
  if (!clicked) return;
  if (clicked->name() == "Btn_GetReward") {
    if (mTaken) return;  // one reward per level rise, however often the button is hit
    // Set before the reward is sent, so a click arriving during that work is already refused.
    mTaken = true;
    GetUpRed();
    Track("level_up_click_yes");
    SendMsg(MsgNameDefine::MSG_WITHDRAW_GO, MsgArgs{RedBagVaule});
    Close();
  } else if (clicked->name() == "Btn_Close") {
    Close();
    Track("level_up_click_no");
  }
}
