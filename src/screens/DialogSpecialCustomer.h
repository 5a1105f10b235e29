#pragma once
// The offer of a special customer: the influencer's red envelope, the big eater's gold or
// the tour guide's batch of customers, each taken by watching a rewarded video at the kind's
// reward location, at most 10 times a day. Opened by CustomerSpecial::ClickSpecial with the
// customer row, the drawn offer and the customer.
//
// A granted video counts the kind's daily and achievement counters and pays: the red
// envelope is claimed from the server through the main panel's cash flight (the row's reward
// id), the gold flies to the gold counter, the customers arrive one every 500 ms through the
// crowd manager's solicit spawner. The customer then leaves. "Btn_Close" sends it away too,
// unless two kinds are used up for the day: then it stays (it may be the last kind left) and
// can be tapped again.

#include <cstdint>

#include "ads/RewardLocation.h"
#include "data/CustomerTable.h"
#include "engine/Image.h"
#include "engine/Text.h"
#include "engine/Tween.h"
#include "framework/DialogBase.h"
#include "framework/MsgRoles.h"
#include "street/Customer.h"

class DialogSpecialCustomer : public DialogBase, public IMsgSender {
  SNACK_VIEW(DialogSpecialCustomer)
 public:
  static constexpr int32_t kDailyLimit = 10;
  static constexpr double kCountUpSeconds = 1;
  static constexpr int32_t kRewardLayerOrder = 400;
  // The cash reward's type on the server claim.
  static constexpr int32_t kRewardType = 2;
  static constexpr const char* kRewardToast = "观看完整视频可以领取特殊奖励";
  static constexpr const char* kGuideToast = "观看完整视频，可一次性招揽{0}名客人";
  static constexpr const char* kCountFormat = "今日剩余 <color=red>{0}</color> 次";
  static constexpr const char* kTipIcon = "UI/Texture/Main/icon_tips";

  engine::Handle<Customer> customer;
  int32_t revenue = 0;
  int32_t RewardType = 0;
  int32_t Rid = 0;

  engine::Text* Text_Count = nullptr;
  engine::Image* Img_Text = nullptr;
  engine::Image* Img_Placeholder = nullptr;
  engine::Image* Img_Button = nullptr;
  engine::Image* Img_RedPlaceholder = nullptr;
  engine::Text* Text_Reward = nullptr;
  engine::Image* Img_GoldPlaceholder = nullptr;
  engine::Image* Img_CustomerPlaceholder = nullptr;
  // The kind's name on the title and the button's words.
  engine::Text* Text_Title = nullptr;
  engine::Text* Text_Button = nullptr;

  DialogSpecialCustomer() = default;
  DialogSpecialCustomer(const DialogSpecialCustomer& other) : DialogBase(other), IMsgSender(other) {}

  void OnInit(const MsgArgs& args) override;
  void OnClick(engine::Node* node) override;
  void OnDestroy() override;

  // Uses left today for the offered kind (0 for a row of another kind).
  int32_t Remaining() const;
  // The reward text for an amount, in the kind's format.
  std::string RewardText(int32_t amount) const;
  // The video's location for the offered kind.
  RewardLocation Location() const;

 protected:
  void OnInitFront() override;
  void OnInitSkinFront() override;

 private:
  void FindNodes();
  void ShowKind();
  void CountUp();
  void WatchVideo(engine::Node* button);
  void OnRewardGranted(base::Vec3 from);
  void LetCustomerGo();

  bool mRewarded = false;
  engine::Tween mCountUp;
};
