// Special customers on the street: the offer drawn from the row, the bubble at the spot, the
// tap that opens the offer once, and the schedule that brings the next one after each exit.
#include <map>
#include <set>
#include <string>
#include <tuple>

#include "StreetFixture.h"
#include "data/CustomerTableMgr.h"
#include "engine/Button.h"
#include "street/CustomerSpecial.h"

namespace streettest {
namespace {

class SpecialCustomerTest : public StreetTest {
 protected:
  // A special customer of that kind, walking to its spot.
  CustomerSpecial* Walking(CustomerId id) {
    AIMgr& ai = *AIMgr::Instance();
    ai.WaitSpecialList.clear();
    ai.mWaitSpecialCustomers.assign({static_cast<int32_t>(id)});
    auto* c = dynamic_cast<CustomerSpecial*>(ai.AddCustomer(CustomerType::Special, nullptr));
    EXPECT_NE(c, nullptr);
    return c;
  }
  CustomerSpecial* Standing(CustomerId id) {
    CustomerSpecial* c = Walking(id);
    EXPECT_TRUE(RunUntil([&] { return c->IsShowTips; }, 60));
    return c;
  }
  // A copy of a special row with its own ranges.
  static CustomerTable Row(CustomerId id) { return *CustomerTableMgr::Instance()->FindSpecialCustomer(static_cast<int>(id)); }
};

TEST_F(SpecialCustomerTest, TheOfferIsDrawnFromTheKindsRangeUpperBoundExclusive) {
  BuildStreet();
  struct Case {
    CustomerRewardType kind;
    int min, max;
  };
  const Case cases[] = {
      {CustomerRewardType::Customer, 5, 9},
      {CustomerRewardType::Red, 100, 103},
      {CustomerRewardType::Gold, 2000, 2002},
      {CustomerRewardType::Gold, 300, 300},  // equal bounds: that value
  };
  for (const Case& c : cases) {
    // The other two ranges give negative numbers: a draw from the wrong one shows.
    CustomerTable row = Row(CustomerId::TourGuide);
    row.RewardType = static_cast<int>(c.kind);
    row.RewardMin = row.RevenueMin = row.CustomerMin = -50;
    row.RewardMax = row.RevenueMax = row.CustomerMax = -40;
    auto [lo, hi] = c.kind == CustomerRewardType::Customer ? std::tie(row.CustomerMin, row.CustomerMax)
                       : c.kind == CustomerRewardType::Red    ? std::tie(row.RewardMin, row.RewardMax)
                                                              : std::tie(row.RevenueMin, row.RevenueMax);
    lo = c.min;
    hi = c.max;
    CustomerSpecial* customer = Walking(CustomerId::TourGuide);
    customer->SetCustomerTable(&row);
    std::set<int> seen;
    for (int i = 0; i < 400; ++i) {
      customer->OnWaitShop();
      seen.insert(customer->revenue);
    }
    EXPECT_EQ(*seen.begin(), c.min) << c.min;
    EXPECT_EQ(*seen.rbegin(), c.max > c.min ? c.max - 1 : c.min) << c.max;
    if (c.min == 5) {
      EXPECT_EQ(seen, (std::set<int>{5, 6, 7, 8}));
    }
    engine->scene().DestroyImmediate(customer->node());
  }
  // A row of another kind offers nothing.
  CustomerTable other = Row(CustomerId::Fatty);
  other.RewardType = static_cast<int>(CustomerRewardType::RedAndGold);
  CustomerSpecial* customer = Walking(CustomerId::Fatty);
  customer->SetCustomerTable(&other);
  customer->OnWaitShop();
  EXPECT_EQ(customer->revenue, 0);
}

TEST_F(SpecialCustomerTest, TheBubbleShowsTheOfferOnceTheCustomerStandsAtItsSpot) {
  BuildStreet();
  struct Case {
    CustomerId id;
    std::string prefix;
    std::string icon;
  };
  const Case cases[] = {
      {CustomerId::Start, "", CustomerSpecial::kRedIcon},
      {CustomerId::Fatty, "", CustomerSpecial::kGoldIcon},
      {CustomerId::TourGuide, "+", CustomerSpecial::kCustomerIcon},
  };
  for (const Case& c : cases) {
    CustomerSpecial* customer = Walking(c.id);
    engine->Step();
    ASSERT_TRUE(customer->Tips);
    EXPECT_FALSE(customer->Tips->activeSelf());
    ASSERT_TRUE(RunUntil([&] { return customer->IsAtLastPoint(); }, 60));
    engine->Step();
    EXPECT_TRUE(customer->Tips->activeSelf());
    EXPECT_EQ(customer->CurrentTar->name(), "Special3");
    EXPECT_EQ(customer->mCurrentState, AIState::LeftBottomStop);
    EXPECT_EQ(customer->Number->text, c.prefix + std::to_string(customer->revenue));
    EXPECT_EQ(customer->Icon->spritePath, c.icon);
    EXPECT_TRUE(customer->Icon->sprite);
    // Its exit hides the bubble.
    customer->ChangeCustomerState(CustomerState::Exit);
    engine->Step();
    EXPECT_FALSE(customer->Tips->activeSelf());
    engine->scene().DestroyImmediate(customer->node());
  }
}

TEST_F(SpecialCustomerTest, ATapOpensTheOfferOnceUntilRefreshSpecial) {
  BuildStreet();
  CustomerSpecial* customer = Standing(CustomerId::TourGuide);
  // Both the customer's tap area and its bubble open the dialog.
  customer->mRewardClick->OnPointerClick(engine::PointerEventData{});
  customer->Tips->GetComponent<engine::Button>()->onClick.Invoke();
  EXPECT_EQ(panel->dialogs, (std::vector<std::string>{"DialogSpecialCustomer"}));
  EXPECT_EQ(panel->Count("click_sGuset_daoyou"), 1);
  MsgDispatcher::SendMsg(nullptr, "REFRESH_SPECIAL", MsgArgs{});
  customer->ClickSpecial();
  EXPECT_EQ(panel->dialogs.size(), 2u);
}

TEST_F(SpecialCustomerTest, TheDialogGetsTheRowTheOfferAndTheCustomer) {
  struct ArgsPanel : RecordingPanel {
    MsgArgs args;
    void OpenDialog(const std::string& name, const MsgArgs& a) override {
      RecordingPanel::OpenDialog(name, a);
      args = a;
    }
  };
  auto recording = std::make_shared<ArgsPanel>();
  StreetHooks::Instance()->SetPanel(recording);
  BuildStreet();
  CustomerSpecial* customer = Standing(CustomerId::Start);
  customer->ClickSpecial();
  ASSERT_EQ(recording->args.size(), 3u);
  EXPECT_EQ(recording->args[0].As<const CustomerTable*>(), customer->mCustomerTable);
  EXPECT_EQ(recording->args[1].As<int32_t>(), customer->revenue);
  EXPECT_EQ(recording->args[2].As<engine::Handle<Customer>>().Get(), customer);
  EXPECT_EQ(recording->Count("click_sGuset_wanghong"), 1);
}

// What the offer dialog does with each special customer: let it go.
TEST_F(SpecialCustomerTest, TheCycleGoesOnAfterEveryExitForAGameHour) {
  state->isGuide = true;
  StartStreet();
  std::map<int, int> arrived;
  // By name: a new customer may be made where a gone one was, so its address proves nothing.
  std::set<std::string> counted;
  for (double t = 0; t < 3600; t += 0.5) {
    engine->RunFor(0.5);
    for (auto& handle : AIMgr::Instance()->mSpecialCustomers) {
      auto* special = dynamic_cast<CustomerSpecial*>(handle.Get());
      if (!special || !special->IsShowTips || counted.count(special->Name())) continue;
      counted.insert(special->Name());
      ++arrived[special->mCustomerTable->Id];
      special->ChangeCustomerState(CustomerState::Exit);
    }
  }
  // The first comes after 15 s; each next one 2 s after the last one set out to leave, plus
  // its walk to the spot: far more than a few in an hour, every kind in turn.
  int total = 0;
  for (auto& [id, n] : arrived) total += n;
  EXPECT_GT(total, 100);
  EXPECT_EQ(arrived.size(), 3u);
  for (auto& [id, n] : arrived) EXPECT_GE(n, total / 3 - 1) << id;
}

}  // namespace
}  // namespace streettest
