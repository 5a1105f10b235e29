/*
 * Presents a special customer's offer and pays it out after a rewarded video. The row's reward
 * type selects an entry of kLooks, which supplies the pictures, texts, ad location and event; a
 * type with no entry shows an empty reward and starts no video. OnInit reads the arguments, finds
 * the widgets and shows the kind, then WatchVideo requests the ad and its callback OnRewardGranted
 * books the use, pays, sends the customer off and closes. The ad and tween callbacks may outlive
 * the dialog, so they hold a handle and test it before touching anything.
 */
#include "screens/DialogSpecialCustomer.h"

#include <fmt/format.h>

#include "ads/AdManager.h"
#include "analytics/DotManager.h"
#include "data/records/DataManager.h"
#include "engine/Engine.h"
#include "framework/ComponentEx.h"
#include "framework/LogUtils.h"
#include "framework/LogicMgr.h"
#include "framework/LogicTips.h"
#include "framework/MsgNameDefine.h"
#include "framework/MsgReward.h"
#include "framework/ResourceMgr.h"
#include "host/AndroidManager.h"
#include "screens/ScreenSpace.h"
#include "street/AIMgr.h"

namespace {

// What differs between the three kinds.
struct KindLook {
  CustomerRewardType kind;
  const char* title;
  const char* portrait;
  const char* button;
  const char* placeholder;
  // A fmt pattern whose {0} takes the amount, so "+{0}" with 25 reads "+25".
  const char* rewardFormat;
  const char* callEvent;
  RewardLocation location;
  // The words on the title ribbon and on the button (the pictures carry none).
  const char* name;
  const char* buttonText;
};

// LookOf searches by kind, so the order of entries is free. A further kind also needs its case in
// UsedToday and OnRewardGranted and its placeholder in ShowKind.
constexpr KindLook kLooks[] = {
    {CustomerRewardType::Red, "Sprites/SpecialCustomer/ic_zh_z_dwh", "Sprites/SpecialCustomer/ic_zh_dwh",
     "Sprites/SpecialCustomer/ic_button_start", "Sprites/Store/ic_store_redpick", "+{0}", "call_sGuset_wanghong",
     RewardLocation::Vip_Customer_Star, "网红主播", "领取红包"},
    {CustomerRewardType::Gold, "Sprites/SpecialCustomer/ic_zh_z_dww", "Sprites/SpecialCustomer/ic_zh_dww",
     "Sprites/SpecialCustomer/ic_button_fatery", "Sprites/SpecialCustomer/img_special_gold", "+{0}",
     "call_sGuset_weiwang", RewardLocation::Vip_Customer_Fatty, "大胃王", "领取金币"},
    {CustomerRewardType::Customer, "Sprites/SpecialCustomer/ic_zh_z_ddy", "Sprites/SpecialCustomer/ic_zh_ddy",
     "Sprites/SpecialCustomer/ic_button_guide", "Sprites/SpecialCustomer/ic_zh_tx_1", "顾客+{0}",
     "call_sGuset_daoyou", RewardLocation::Vip_Customer_TourGuide, "导游", "招揽顾客"},
};

// The pointer leads into a static table and stays valid after the dialog is gone. A null result
// means there is no offer to show or pay, and the callers test for it.
const KindLook* LookOf(int32_t rewardType) {
  for (const KindLook& look : kLooks)
    if (static_cast<int32_t>(look.kind) == rewardType) return &look;
  return nullptr;
}

void Track(std::string_view event) { DotManager::Instance()->sendEvent(event, DottingType::Tga); }

// Sprite and path are set together so that they keep describing the same picture. A missing image
// or path changes nothing.
void SetPicture(engine::Image* image, const char* path) {
  if (!image || !path) return;
  image->sprite = ResourceMgr::GetInstance()->Load<engine::Sprite>(path);
  image->spritePath = path;
}

void SetShown(engine::Image* image, bool shown) {
  if (image && image->node()) image->node()->SetActive(shown);
}

// These counters rise with each use, so Remaining subtracts them from kDailyLimit: 3 used of 10
// leaves 7.
int32_t UsedToday(CustomerRewardType kind) {
  auto* data = DataManager::Instance();
  switch (kind) {
    case CustomerRewardType::Red: return data->StarCount();
    case CustomerRewardType::Gold: return data->FattyCount();
    case CustomerRewardType::Customer: return data->TourGuideCount();
    default: return 0;
  }
}

}  // namespace

void DialogSpecialCustomer::OnInitFront() {
  DialogBase::OnInitFront();
  SetGameDefaults(DialogName::DialogSpecialCustomer);
}

void DialogSpecialCustomer::OnInitSkinFront() { SetMainSkinPath(DialogSkinPath(DialogName::DialogSpecialCustomer)); }

void DialogSpecialCustomer::OnDestroy() {
  // Stops the count-up before the base teardown, so no further step is aimed at the reward text.
  mCountUp.Kill();
  DialogBase::OnDestroy();
}

void DialogSpecialCustomer::OnInit(const MsgArgs& args) {
  DialogBase::OnInit(args);
  const CustomerTable* row = nullptr;
  // Count and types are checked before any argument is read, and the three are accepted only
  // together. Otherwise the dialog still opens, with RewardType and Rid at 0.
  if (args.size() >= 3 && args[0].Is<const CustomerTable*>() && args[1].Is<int32_t>() &&
      args[2].Is<engine::Handle<Customer>>()) {
    row = args[0].As<const CustomerTable*>();
    revenue = args[1].As<int32_t>();
    customer = args[2].As<engine::Handle<Customer>>();
  } else {
    LogUtils::LogWarn("DialogSpecialCustomer", "opened without its customer row, offer and customer");
  }
  // The needed fields are copied out here, so the row pointer is not kept beyond this call.
  RewardType = row ? row->RewardType : 0;
  Rid = row ? row->Rid : 0;
  // Cleared on each opening; otherwise a dialog that had already paid would refuse the next offer.
  mRewarded = false;
  // The lookup has to come first, because ShowKind writes through the pointers it fills and skips
  // those that are null.
  FindNodes();
  ShowKind();
}

void DialogSpecialCustomer::FindNodes() {
  engine::Node* root = node();
  Text_Count = ComponentEx::SeachTrs<engine::Text>(root, "Text_Count");
  Img_Text = ComponentEx::SeachTrs<engine::Image>(root, "Img_Text");
  Img_Placeholder = ComponentEx::SeachTrs<engine::Image>(root, "Img_Placeholder");
  Img_Button = ComponentEx::SeachTrs<engine::Image>(root, "Img_Button");
  Img_RedPlaceholder = ComponentEx::SeachTrs<engine::Image>(root, "Img_RedPlaceholder");
  Text_Reward = ComponentEx::SeachTrs<engine::Text>(root, "Text_Reward");
  Img_GoldPlaceholder = ComponentEx::SeachTrs<engine::Image>(root, "Img_GoldPlaceholder");
  Img_CustomerPlaceholder = ComponentEx::SeachTrs<engine::Image>(root, "Img_CustomerPlaceholder");
  Text_Title = ComponentEx::SeachTrs<engine::Text>(root, "Text_Title");
  Text_Button = ComponentEx::SeachTrs<engine::Text>(root, "Text_Button");
}

int32_t DialogSpecialCustomer::Remaining() const {
  const KindLook* look = LookOf(RewardType);
  return look ? kDailyLimit - UsedToday(look->kind) : 0;
}

std::string DialogSpecialCustomer::RewardText(int32_t amount) const {
  const KindLook* look = LookOf(RewardType);
  // The pattern is picked at run time, so fmt::runtime is needed to get past fmt's compile-time
  // format check. An amount of 15 for the guide gives "顾客+15".
  return look ? fmt::format(fmt::runtime(look->rewardFormat), amount) : std::string();
}

RewardLocation DialogSpecialCustomer::Location() const {
  const KindLook* look = LookOf(RewardType);
  return look ? look->location : RewardLocation::None;
}

void DialogSpecialCustomer::ShowKind() {
  const KindLook* look = LookOf(RewardType);
  // RedAndGold has no entry in kLooks and stands here for none of the three, so an unknown type
  // hides all three placeholders.
  const auto kind = look ? look->kind : CustomerRewardType::RedAndGold;
  SetShown(Img_RedPlaceholder, kind == CustomerRewardType::Red);
  SetShown(Img_GoldPlaceholder, kind == CustomerRewardType::Gold);
  SetShown(Img_CustomerPlaceholder, kind == CustomerRewardType::Customer);
  // Set ahead of the early return, so a type without an entry shows 0 uses left rather than the
  // skin's own text.
  if (Text_Count) Text_Count->SetText(fmt::format(fmt::runtime(kCountFormat), Remaining()));
  if (!look) {
    if (Text_Reward) Text_Reward->SetText("");
    return;
  }
  SetPicture(Img_Text, look->title);
  SetPicture(Img_Placeholder, look->portrait);
  SetPicture(Img_Button, look->button);
  if (Text_Title) Text_Title->SetText(look->name);
  if (Text_Button) Text_Button->SetText(look->buttonText);
  engine::Image* placeholder = kind == CustomerRewardType::Red    ? Img_RedPlaceholder
                               : kind == CustomerRewardType::Gold ? Img_GoldPlaceholder
                                                                  : Img_CustomerPlaceholder;
  SetPicture(placeholder, look->placeholder);
  // Only the guide's placeholder takes the size of its loaded picture; the other two keep the size
  // laid out in the skin.
  if (kind == CustomerRewardType::Customer && placeholder) placeholder->SetNativeSize();
  CountUp();
}

// Runs the reward text from 0 to the offer in kCountUpSeconds. The ease is linear and the cast
// drops the fraction, so an offer of 80 reads 40 halfway through. An earlier run is killed first,
// or two tweens would write to the same text.
void DialogSpecialCustomer::CountUp() {
  mCountUp.Kill();
  if (Text_Reward) Text_Reward->SetText(RewardText(0));
  const engine::Handle<DialogSpecialCustomer> self(this);
  mCountUp = engine::Engine::Current()
                 .tweens()
                 .Value(0, static_cast<float>(revenue), kCountUpSeconds,
                        [self](float value) {
                          DialogSpecialCustomer* dialog = self.Get();
                          if (dialog && dialog->Text_Reward)
                            dialog->Text_Reward->SetText(dialog->RewardText(static_cast<int32_t>(value)));
                        })
                 .SetEase(engine::Ease::Linear)
                 .SetTarget(this);
}

void DialogSpecialCustomer::OnClick(engine::Node* clicked) {
  DialogBase::OnClick(clicked);
  if (!clicked) return;
  const std::string& name = clicked->name();
  if (name == "Btn_AddSpecial") {
    WatchVideo(clicked);
  } else if (name == "Btn_Close") {
    auto* data = DataManager::Instance();
    // Each comparison adds 1 when that kind has reached its limit. Counts of 10, 10 and 3 give 2,
    // so the customer is kept and REFRESH_SPECIAL goes out; counts of 10, 4 and 3 give 1, and the
    // customer leaves. The dialog closes in both cases.
    const int usedUp = (data->StarCount() >= kDailyLimit) + (data->FattyCount() >= kDailyLimit) +
                       (data->TourGuideCount() >= kDailyLimit);
    if (usedUp >= 2) SendMsg(MsgNameDefine::REFRESH_SPECIAL, MsgArgs{});
    else LetCustomerGo();
    Close();
  }
}

void DialogSpecialCustomer::WatchVideo(engine::Node* button) {
  const KindLook* look = LookOf(RewardType);
  // Once the offer has been paid, further taps start no new video.
  if (!look || mRewarded) return;
  if (look->kind == CustomerRewardType::Customer)
    AndroidManager::Instance()->HostToast(fmt::format(fmt::runtime(kGuideToast), revenue));
  else
    AndroidManager::Instance()->HostToast(kRewardToast);
  // The button's position is taken now and carried by value, because the reward flight starts from
  // it after the video.
  const base::Vec3 from = ScreenSpace::UiToWorld(button);
  const engine::Handle<DialogSpecialCustomer> self(this);
  AdManager::Instance()->showRewardAd(
      [self, from] {
        if (DialogSpecialCustomer* dialog = self.Get()) dialog->OnRewardGranted(from);
      },
      look->location);
  // Counts the request for a video, whether or not a reward follows. The look is static data, so
  // reading it here does not depend on the dialog still being open.
  Track(look->callEvent);
}

void DialogSpecialCustomer::OnRewardGranted(base::Vec3 from) {
  const KindLook* look = LookOf(RewardType);
  // One grant per offer, however many videos were asked for.
  if (!look || mRewarded) return;
  // Set before any counter or message, so a second callback arriving during the payout finds the
  // offer already taken.
  mRewarded = true;
  auto* data = DataManager::Instance();
  switch (look->kind) {
    case CustomerRewardType::Red:
      data->SetStarCount(data->StarCount() + 1);
      data->SetTaskCustomerStarCount(data->TaskCustomerStarCount() + 1);
      // Only the two counters change here; the amount and Rid travel in the message, and its
      // receiver carries out the cash reward.
      SendMsg(MsgNameDefine::REFRESH_REWARD,
              MsgArgs{MsgReward(from, base::Decimal(revenue), Rid, kRewardType, true, kRewardLayerOrder)});
      break;
    case CustomerRewardType::Gold:
      data->SetFattyCount(data->FattyCount() + 1);
      data->SetTaskCustomerFatCount(data->TaskCustomerFatCount() + 1);
      // The button position goes along with the amount as the starting point of the gold's flight.
      SendMsg(MsgNameDefine::REFRESH_REVENUE, MsgArgs{from, revenue});
      break;
    case CustomerRewardType::Customer: {
      data->SetTourGuideCount(data->TourGuideCount() + 1);
      data->SetTaskCustomerTourGuideCount(data->TaskCustomerTourGuideCount() + 1);
      AIMgr& crowd = *AIMgr::Instance();
      // Added to what is already cached, so customers still waiting from an earlier batch are
      // kept: 5 waiting and an offer of 15 make 20. This comes before SolicitInit, which starts
      // the spawner that works through the cache.
      crowd.CustomerCache += revenue;
      if (auto* logic = LogicMgr::GetInstance())
        logic->GetLogic<LogicTips>()->AddTips(fmt::format("顾客+{0}", revenue),
                                              ResourceMgr::GetInstance()->Load<engine::Sprite>(kTipIcon));
      crowd.SolicitInit();
      crowd.StopAuto();
      break;
    }
    default: break;
  }
  LetCustomerGo();
  Close();
}

// The customer may have left the street while the dialog was open, in which case the handle gives
// null. The state test keeps one that is already leaving from entering Exit a second time.
void DialogSpecialCustomer::LetCustomerGo() {
  if (Customer* c = customer.Get(); c && c->CurCustomerState() != CustomerState::Exit)
    c->ChangeCustomerState(CustomerState::Exit);
}
