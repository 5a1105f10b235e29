/*
 * Builds the list of street rewards, pays out a due one and shows a brief notice for a level still
 * short of customers. OnInit copies the two reward counters, and setData combines them with the
 * customer count into `rows`, giving the row at index i its node at the same index in `children`.
 * The buttons pass that index to GetButtonDown, which moves the counters in DataManager, repaints
 * the row and hides the dialog. The notice travels as a message that the dialog itself receives in
 * ShowFlyTip.
 */
#include "progression/DialogStreetUpLevel.h"

#include "framework/MsgNameDefine.h"

#include <fmt/format.h>

#include "ads/AdManager.h"
#include "analytics/DotManager.h"
#include "data/records/DataManager.h"
#include "engine/Button.h"
#include "engine/Image.h"
#include "engine/Slider.h"
#include "framework/ComponentEx.h"
#include "framework/DialogMgr.h"
#include "framework/MsgReward.h"
#include "framework/ResourceMgr.h"
#include "framework/SoundManager.h"
#include "screens/ScreenSpace.h"

namespace {
constexpr const char* kFlyTipMsg = MsgNameDefine::MSG_STREETUP_FLYTIP;
}  // namespace

void DialogStreetUpLevel::OnInitFront() {
  DialogBase::OnInitFront();
  SetGameDefaults(DialogName::DialogStreetUpLevel);
}

void DialogStreetUpLevel::OnInitSkinFront() { SetMainSkinPath(DialogSkinPath(DialogName::DialogStreetUpLevel)); }

void DialogStreetUpLevel::OnInit(const MsgArgs& args) {
  DialogBase::OnInit(args);
  mUpContent = ComponentEx::SeachTrs(node(), "UpContent");
  mFlyTip = ComponentEx::SeachTrs(node(), "FlyTip");
  mFlyTipText = ComponentEx::SeachTrs<engine::Text>(node(), "FlyTipText");
  if (engine::Node* tip = mFlyTip.Get()) tip->SetActive(false);
  // Cancelled before registering, so a repeated OnInit does not leave two registrations behind.
  CancelLogicMsg(kFlyTipMsg);
  // The callback holds a bare `this`, which is why OnDestroy has to cancel the message.
  RegisterMsg(kFlyTipMsg, MsgCallback([this](const MsgArgs& a) { ShowFlyTip(a); }));
  const int32_t percent = DataManager::Instance()->GetConfig().shengji_inter;
  // The callback is empty because nothing here waits for the ad; the list is built either way.
  if (AdManager::InterstitialChance(percent)) AdManager::Instance()->showInterPicAd([] {}, RewardLocation::Level_Shop);
  auto* data = DataManager::Instance();
  StreetUpRewardCount = data->GetStreetUpRewardCount();
  CanRewardCount = data->GetStreetUpCanGetRewardCount();
  setData();
}

// Ends the message registration and the hide timer before the base class tears the dialog down.
void DialogStreetUpLevel::OnDestroy() {
  CancelLogicMsg(kFlyTipMsg);
  mHideTip.Dispose();
  DialogBase::OnDestroy();
}

void DialogStreetUpLevel::setData() {
  engine::Node* content = mUpContent.Get();
  // The old nodes go first; clearing `children` alone would drop the handles and leave the nodes
  // under the content beside the new ones.
  for (auto& child : children)
    if (engine::Node* n = child.Get()) engine::Engine::Current().scene().DestroyImmediate(n);
  children.clear();
  rows = StreetUpRows::Build(StreetUpRewardCount, CanRewardCount, DataManager::Instance()->CustomerCount());
  if (!content) return;
  for (size_t i = 0; i < rows.size(); ++i) {
    engine::Node* row = ResourceMgr::GetInstance()->CreateObject(kRowTemplate);
    // Leaves before the placement below, which expects a child for each entry in `rows`.
    if (!row) return;
    row->SetParent(content);
    row->SetName("StreetUpItem" + std::to_string(rows[i].level));
    // Stored before FillRow runs, because FillRow finds its node through `children[index]`.
    children.emplace_back(row);
    FillRow(i);
  }
  // Taken rows go to the bottom of the visible ones, keeping level order among themselves.
  std::vector<size_t> order;
  // The first pass collects the visible rows that are not taken, the second the taken ones.
  // `order` holds indices, so `rows` and `children` keep their matching positions.
  for (bool taken : {false, true})
    for (size_t i = 0; i < rows.size(); ++i)
      if (rows[i].visible && (rows[i].type == BtnType::gary) == taken) order.push_back(i);
  // Centres the rows on the anchor. With three visible rows of height 130 the y positions are 130,
  // 0 and -130.
  for (size_t place = 0; place < order.size(); ++place)
    if (engine::Node* n = children[order[place]].Get())
      n->rect().anchoredPosition = {0, (static_cast<float>(order.size()) / 2 - static_cast<float>(place) - 0.5f) * kRowHeight};
}

void DialogStreetUpLevel::FillRow(size_t index) {
  engine::Node* row = children[index].Get();
  const StreetUpRow& r = rows[index];
  if (!row) return;
  // A hidden row keeps its node so that the indices still match; its first child is switched off
  // instead.
  if (!r.visible) {
    if (row->ChildCount() > 0) row->Child(0)->SetActive(false);
    return;
  }
  auto text = [row](const char* name) { return ComponentEx::SeachTrs<engine::Text>(row, name); };
  if (auto* t = text("StreetLevelText")) t->text = std::to_string(r.level) + "级街道";
  if (auto* icon = ComponentEx::SeachTrs<engine::Image>(row, "LVImage"))
    icon->SetSprite(ResourceMgr::GetInstance()->Load<engine::Sprite>("UI/Texture/Street/LV" + std::to_string(r.level)));
  if (auto* t = text("MoneyText")) t->text = fmt::format("+{}元", r.reward);
  const char* sprite = r.type == BtnType::green ? "UI/Texture/Street/darwing"
                       : r.type == BtnType::gary ? "UI/Texture/Street/gary"
                                                  : "UI/Texture/Street/adding";
  if (auto* button = ComponentEx::SeachTrs<engine::Image>(row, "Btn_GetUpRed"))
    button->SetSprite(ResourceMgr::GetInstance()->Load<engine::Sprite>(sprite));
  auto* tip = text("TipText");
  // A yellow row starts blank here and gets its shortfall text further down.
  if (tip) tip->text = r.type == BtnType::green ? "可领取" : r.type == BtnType::gary ? "已领取" : "";
  if (auto* slider = ComponentEx::SeachTrs<engine::Slider>(row, "Slider")) {
    slider->maxValue = 1;
    // A count of 0 shows a full bar instead of dividing by zero. A progress of 30 out of 50 gives
    // 0.6.
    slider->SetValue(r.count > 0 ? static_cast<float>(r.progress) / static_cast<float>(r.count) : 1);
  }
  // With a count of 50 and a progress of 30 the tip names 20 missing customers; without a
  // shortfall the tip stays blank.
  if (r.type == BtnType::yellow && tip && r.count - r.progress > 0)
    tip->text = fmt::format("还差<color='#FF502E'>{}个客人 </color>即可领取奖励", r.count - r.progress);
  if (auto* t = text("SliderText")) t->text = fmt::format("{}/{}", r.progress, r.count);
  for (const char* name : {"Btn_GetUpRed", "RV"}) {
    engine::Node* b = ComponentEx::SeachTrs(row, name);
    if (!b) continue;
    auto* button = b->GetComponent<engine::Button>();
    if (!button) button = b->AddComponent<engine::Button>();
    const engine::Handle<DialogStreetUpLevel> self(this);
    // The captured index stays right because setData destroys the old nodes whenever it rebuilds
    // `rows`.
    button->onClick.AddListener([self, index] {
      if (DialogStreetUpLevel* dialog = self.Get()) dialog->GetButtonDown(index);
    });
  }
}

void DialogStreetUpLevel::GetButtonDown(size_t index) {
  if (index >= rows.size()) return;
  SoundManager::Instance()->PlaySounds(kClickSound);
  // Sent for a tap on any row, before its state is looked at.
  SendMsg(MsgNameDefine::MSG_AD, {});
  StreetUpRow& r = rows[index];
  if (r.type == BtnType::yellow) {
    SendMsg(kFlyTipMsg, MsgArgs{std::string("客人数量不足，快去招揽客人吧！")});
    return;
  }
  // Rows already taken stop here, having done no more than play the sound and send the message
  // above.
  if (r.type != BtnType::green) return;
  // The row shows its reward in yuan, while the messages carry red-envelope units: 3 yuan become
  // 30000.
  const int32_t amount = r.reward * 10000;
  engine::Node* row = children[index].Get();
  SendMsg(MsgNameDefine::REFRESH_REWARD,
          MsgArgs{MsgReward(row ? ScreenSpace::UiToWorld(row) : base::Vec3(), base::Decimal(amount), r.rid, 2, true, 400)});
  // One reward moves from due to taken. The counters are read afresh, as the dialog's own copies
  // date from OnInit and are not updated here.
  auto* data = DataManager::Instance();
  data->SetGetStreetUpCanGetRewardCount(data->GetStreetUpCanGetRewardCount() - 1);
  data->SetGetStreetUpRewardCount(data->GetStreetUpRewardCount() + 1);
  DotManager::Properties properties = DotManager::Properties::object();
  properties["streetLv_id"] = data->StreetLevel();
  DotManager::Instance()->sendEvent("streetLv_getReward", DottingType::Tga, properties);
  SendMsg(MsgNameDefine::MSG_REFRESH_STREET, {});
  // Set by hand because `rows` is not rebuilt; FillRow then paints the row as taken, and a further
  // tap on it pays nothing.
  r.type = BtnType::gary;
  FillRow(index);
  // The list is closed before the cash-out message goes out with the same amount as the reward.
  DialogMgr::Instance()->HideDialog(DialogName::DialogStreetUpLevel);
  SendMsg(MsgNameDefine::MSG_WITHDRAW_GO, MsgArgs{amount});
}

bool DialogStreetUpLevel::FlyTipShown() const {
  const engine::Node* tip = mFlyTip.Get();
  return tip && tip->activeSelf();
}

void DialogStreetUpLevel::ShowFlyTip(const MsgArgs& args) {
  // A notice already on screen is neither replaced nor prolonged; the new one is dropped.
  if (FlyTipShown() || args.IsNone() || args.size() < 1) return;
  if (engine::Text* text = mFlyTipText.Get()) text->text = args[0].As<std::string>();
  if (engine::Node* tip = mFlyTip.Get()) tip->SetActive(true);
  const engine::Handle<DialogStreetUpLevel> self(this);
  // Kept in mHideTip so that OnDestroy can stop it. The handle covers the case that the dialog is
  // gone when the second is up.
  mHideTip = engine::Engine::Current().timers().Timer(1.0, [self] {
    if (DialogStreetUpLevel* dialog = self.Get())
      if (engine::Node* tip = dialog->mFlyTip.Get()) tip->SetActive(false);
  });
}
