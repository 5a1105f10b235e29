#pragma once
// A special customer: walks to "Special3", stands there with a bubble that shows its offer,
// and opens the offer dialog when tapped (on itself or on its bubble). The customer row's
// RewardType selects the offer: the influencer a red envelope (RewardMin..RewardMax units of
// 1/10000 yuan), the big eater gold (RevenueMin..RevenueMax), the tour guide a batch of
// customers (CustomerMin..CustomerMax); upper bounds exclusive. It leaves when the dialog
// says so; its exit schedules the next special customer two seconds later.

#include <cstdint>

#include "engine/Image.h"
#include "engine/TapArea.h"
#include "engine/Text.h"
#include "street/Customer.h"

class CustomerSpecial : public Customer {
 public:
  static constexpr const char* kTypeName = "CustomerSpecial";
  std::string TypeName() const override { return kTypeName; }
  std::unique_ptr<engine::Component> Clone() const override { return std::make_unique<CustomerSpecial>(*this); }

  static constexpr const char* kTipPath = "Prefabs/Path/SpecialTip";
  static constexpr const char* kDialogName = "DialogSpecialCustomer";
  static constexpr const char* kRedIcon = "Sprites/Store/ic_store_redpick";
  static constexpr const char* kCustomerIcon = "Sprites/SpecialCustomer/ic_zh_tx_1";
  static constexpr const char* kGoldIcon = "Sprites/SpecialCustomer/img_special_gold";
  static constexpr float kPulseBig = 0.014f;
  static constexpr float kPulseSmall = 0.012f;

  engine::Handle<engine::TapArea> mRewardClick;
  bool isClick = false;
  engine::Handle<engine::Node> Tips;
  engine::Handle<engine::Text> Number;
  engine::Handle<engine::Image> Icon;
  int32_t revenue = 0;
  bool IsShowTips = false;

  CustomerSpecial() = default;
  CustomerSpecial(const CustomerSpecial& other) : Customer(other) {}

  void Awake() override;
  void OnDestroy() override;

  // Draws the offer as the walk to the spot starts.
  void OnWaitShop() override;
  // Shows the bubble once the customer stands at its spot.
  void WaitShopUpdate() override;
  // Until the walk to its spot ends its hooks do nothing, and once the bubble shows they do
  // nothing again: the customer is left alone between changes like the normal ones.
  bool HooksRepeatQuietly() const override { return true; }
  void OnExit() override;
  // Opens the offer dialog, once until "REFRESH_SPECIAL" or the dialog lets it go.
  void ClickSpecial() override;

  CustomerRewardType Kind() const;

 private:
  void AttachTip();
  void ShowTip();
};
