// The special customers' offers in a real session: what each kind shows, what a granted
// video pays (the influencer's cash granted by the real server), and what closing does.
#include <fmt/format.h>

#include <algorithm>
#include <set>

#include "SessionFixture.h"
#include "data/CustomerTableMgr.h"
#include "framework/MsgDispatcher.h"
#include "screens/DialogSpecialCustomer.h"
#include "street/CustomerSpecial.h"

namespace specialtest {
namespace {

// Brings one chosen kind of special customer onto the street, taps it and follows the offer dialog
// to its end, either the video button or closing. Arrive forces the kind and waits for the
// customer to be ready, Open taps it, and ClickIn presses the dialog's buttons. Results are read
// from the shared DataManager counters and balances, the crowd manager and the tracked events.
// Daily counters are set before the arrival, since they decide how many uses are left and which
// kinds may still come.
class SpecialDialogTest : public SessionTest {
 protected:
  // The next special customer is of this kind, and stands at its spot.
  CustomerSpecial* Arrive(CustomerId id, const CustomerTable* row = nullptr) {
    // Clears what is queued, makes the wanted id the sole candidate, and drops the running special
    // timer and the flag for a special already present. Otherwise AddCustomer could choose another
    // kind or be held back.
    AIMgr& crowd = *AIMgr::Instance();
    crowd.WaitSpecialList.clear();
    crowd.mWaitSpecialCustomers.assign({static_cast<int32_t>(id)});
    crowd.mSpecialDisposable.Dispose();
    crowd.IsSpecial = false;
    auto* c = dynamic_cast<CustomerSpecial*>(crowd.AddCustomer(CustomerType::Special, nullptr));
    if (!c) return nullptr;
    if (row) c->SetCustomerTable(row);
    // The customer may be destroyed while the game steps. The handle then turns null, which ends
    // the wait and makes Arrive return null instead of a dangling pointer.
    engine::Handle<CustomerSpecial> held(c);
    PumpUntil([&] { return !held || held->IsShowTips; }, 60);
    return held.Get();
  }
  DialogSpecialCustomer* Offer() {
    return dynamic_cast<DialogSpecialCustomer*>(DialogMgr::Instance()->Find(DialogName::DialogSpecialCustomer));
  }
  DialogSpecialCustomer* Open(CustomerSpecial* c) {
    c->ClickSpecial();
    // Lets the dialog run for 0.6 s before it is used. The result is null when the tap opened no
    // offer.
    Play(0.6);
    return Offer();
  }
  int NormalsOnStreet() { return AIMgr::Instance()->GetScreenCustomerNum(); }
};

TEST_F(SpecialDialogTest, EachKindShowsItsLookOfferAndUsesLeft) {
  ReachMainPanel();
  auto* data = DataManager::Instance();
  // Each kind has ten uses a day: 9 used leaves 1, 3 used leaves 7, and the untouched tour guide
  // keeps 10, as the remaining column expects.
  data->SetStarCount(9);
  data->SetFattyCount(3);
  struct Case {
    CustomerId id;
    const char* title;
    const char* placeholder;
    const char* format;
    int remaining;
  };
  const Case cases[] = {
      {CustomerId::Start, "Sprites/SpecialCustomer/ic_zh_z_dwh", "Img_RedPlaceholder", "+{0}", 1},
      {CustomerId::Fatty, "Sprites/SpecialCustomer/ic_zh_z_dww", "Img_GoldPlaceholder", "+{0}", 7},
      {CustomerId::TourGuide, "Sprites/SpecialCustomer/ic_zh_z_ddy", "Img_CustomerPlaceholder", "顾客+{0}", 10},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.id));
    CustomerSpecial* customer = Arrive(c.id);
    ASSERT_NE(customer, nullptr);
    // Tapped directly, because Open would play 0.6 s and miss the reward text at 0.
    customer->ClickSpecial();
    DialogSpecialCustomer* dialog = Offer();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->Img_Text->spritePath, c.title);
    // Exactly one of the three placeholders may be active for each kind.
    for (const char* name : {"Img_RedPlaceholder", "Img_GoldPlaceholder", "Img_CustomerPlaceholder"})
      EXPECT_EQ(Under(dialog->node(), name)->activeSelf(), std::string(name) == c.placeholder) << name;
    EXPECT_EQ(TextOf(dialog->Text_Count->node()), fmt::format("今日剩余 <color=red>{0}</color> 次", c.remaining));
    // The reward counts up from 0 to the offer in one second.
    EXPECT_EQ(TextOf(dialog->Text_Reward->node()), fmt::format(fmt::runtime(c.format), 0));
    Play(0.5);
    const std::string halfway = TextOf(dialog->Text_Reward->node());
    // Differs from both ends, so the number really counts up instead of jumping to the offer.
    EXPECT_NE(halfway, fmt::format(fmt::runtime(c.format), 0));
    EXPECT_NE(halfway, fmt::format(fmt::runtime(c.format), customer->revenue));
    // 1.1 s in total, just past the one-second count.
    Play(0.6);
    EXPECT_EQ(TextOf(dialog->Text_Reward->node()), fmt::format(fmt::runtime(c.format), customer->revenue));
    ClickIn(DialogName::DialogSpecialCustomer, "Btn_Close");
    Play(1);
    EXPECT_EQ(customer->CurCustomerState(), CustomerState::Exit);
    // The old dialog has to be gone before the next kind arrives, or Offer() could return it
    // again.
    ASSERT_TRUE(PumpUntil([&] { return Offer() == nullptr; }, 10));
  }
}

TEST_F(SpecialDialogTest, TheTourGuideBringsItsOfferOneCustomerEvery500ms) {
  ReachMainPanel();
  // A copy, so the narrowed range does not leak into the shared customer table.
  CustomerTable row = *CustomerTableMgr::Instance()->FindSpecialCustomer(static_cast<int>(CustomerId::TourGuide));
  row.CustomerMin = 5;
  row.CustomerMax = 9;
  CustomerSpecial* guide = Arrive(CustomerId::TourGuide, &row);
  ASSERT_NE(guide, nullptr);
  EXPECT_GE(guide->revenue, 5);
  // The upper bound is exclusive: a range of 5 to 9 yields offers from 5 to 8.
  EXPECT_LE(guide->revenue, 8);
  const int offer = guide->revenue;
  ASSERT_NE(Open(guide), nullptr);
  AIMgr& crowd = *AIMgr::Instance();
  // Stops the automatic spawner, so that the arrivals counted below come from the batch.
  crowd.StopAuto();
  const int before = crowd.mNameCount;
  ClickIn(DialogName::DialogSpecialCustomer, "Btn_AddSpecial");
  // The whole offer is put into the cache at once and then drained one customer at a time.
  EXPECT_EQ(crowd.CustomerCache, offer);
  EXPECT_EQ(DataManager::Instance()->TourGuideCount(), 1);
  EXPECT_EQ(DataManager::Instance()->TaskCustomerTourGuideCount(), 1);
  EXPECT_EQ(guide->CurCustomerState(), CustomerState::Exit);
  EXPECT_EQ(Tracked("call_sGuset_daoyou"), 1);
  EXPECT_NE(std::find(toasts.begin(), toasts.end(), fmt::format("观看完整视频，可一次性招揽{0}名客人", offer)), toasts.end());
  // Only the batch arrives here: the next special customer is not let in.
  crowd.mSpecialDisposable.Dispose();
  // One new customer per half second until the batch is there; looked at between ticks.
  std::vector<int> arrivals;
  // Shifts the samples between the half-second ticks: they fall at 0.75 s, 1.25 s and so on, when
  // one, two and more customers have arrived. Sampling on the tick itself would depend on
  // rounding.
  Play(0.25);
  // Two ticks more than the batch needs, to show that the arrivals stop at the offer.
  for (int tick = 1; tick <= offer + 2; ++tick) {
    Play(0.5);
    arrivals.push_back(offer - crowd.CustomerCache);
  }
  for (int tick = 1; tick <= offer; ++tick) EXPECT_EQ(arrivals[static_cast<size_t>(tick - 1)], tick) << tick;
  EXPECT_EQ(arrivals.back(), offer);
  // A lower bound, since this counter is not tied to the batch alone.
  EXPECT_GE(crowd.mNameCount - before, offer);
}

TEST_F(SpecialDialogTest, TheInfluencersCashIsGrantedByTheServerAndHerLastVisitOfTheDayIsTheTenth) {
  ReachMainPanel();
  auto* data = DataManager::Instance();
  // One visit short of the daily ten, so this one uses up her last.
  data->SetStarCount(9);
  const base::Decimal cashBefore = data->CurMoney();
  CustomerSpecial* star = Arrive(CustomerId::Start);
  ASSERT_NE(star, nullptr);
  const int offer = star->revenue;
  DialogSpecialCustomer* dialog = Open(star);
  ASSERT_NE(dialog, nullptr);
  EXPECT_EQ(dialog->Remaining(), 1);
  ClickIn(DialogName::DialogSpecialCustomer, "Btn_AddSpecial");
  // The visit is counted at the tap on the video button, whether or not the cash is granted later.
  EXPECT_EQ(data->StarCount(), 10);
  EXPECT_EQ(data->TaskCustomerStarCount(), 1);
  // The cash is claimed from the server, which grants the influencer's reward only for a
  // rewarded view the ad network reported: a video granted without one pays nothing.
  Play(5);
  EXPECT_EQ(data->CurMoney(), cashBefore) << offer;

  // From now on the crowd manager leaves her out of every cycle.
  AIMgr& crowd = *AIMgr::Instance();
  // With the candidates gone, AddCustomer has to build a new cycle from the kinds that still have
  // uses left.
  crowd.mWaitSpecialCustomers.clear();
  std::set<int> kinds;
  // Six arrivals for two remaining kinds, enough for both to appear and for hers to show up if she
  // were still included.
  for (int i = 0; i < 6; ++i) {
    Customer* next = crowd.AddCustomer(CustomerType::Special, nullptr);
    ASSERT_NE(next, nullptr);
    kinds.insert(next->mCustomerTable->Id);
    // Removed at once, so the next pass does not start with this customer on the street.
    engine->scene().DestroyImmediate(next->node());
  }
  EXPECT_EQ(kinds, (std::set<int>{2001, 2003}));
}

TEST_F(SpecialDialogTest, ClosingWithTwoKindsUsedUpKeepsTheTourGuideStandingAndTappable) {
  ReachMainPanel();
  auto* data = DataManager::Instance();
  // With both other kinds at their ten uses, the tour guide is the one kind left, and closing its
  // offer keeps it waiting instead of sending it to Exit.
  data->SetStarCount(10);
  data->SetFattyCount(10);
  CustomerSpecial* guide = Arrive(CustomerId::TourGuide);
  ASSERT_NE(guide, nullptr);
  ASSERT_NE(Open(guide), nullptr);
  ClickIn(DialogName::DialogSpecialCustomer, "Btn_Close");
  ASSERT_TRUE(PumpUntil([&] { return Offer() == nullptr; }, 10));
  EXPECT_EQ(guide->CurCustomerState(), CustomerState::WaitShop);
  // The click mark has to be cleared, or the customer would ignore the second tap.
  EXPECT_FALSE(guide->isClick);
  EXPECT_NE(Open(guide), nullptr) << "tapped again, the offer opens again";
  // Opening and closing the offer uses up no visit; taking the video does.
  EXPECT_EQ(data->TourGuideCount(), 0);
}

TEST_F(SpecialDialogTest, TheBigEatersGoldGoesToTheBalanceAndASecondTapDoesNothing) {
  ReachMainPanel();
  auto* data = DataManager::Instance();
  const int64_t goldBefore = data->Gold();
  CustomerSpecial* fatty = Arrive(CustomerId::Fatty);
  ASSERT_NE(fatty, nullptr);
  const int offer = fatty->revenue;
  ASSERT_NE(Open(fatty), nullptr);
  fatty->ClickSpecial();  // the dialog is open: nothing
  // Still one event after two taps, so the second was dropped before it was tracked.
  EXPECT_EQ(Tracked("click_sGuset_weiwang"), 1);
  ClickIn(DialogName::DialogSpecialCustomer, "Btn_AddSpecial");
  Play(2);  // the coins' flight
  // The full offer arrives, and only once the flight has been played does the test look at the
  // balance.
  EXPECT_EQ(data->Gold(), goldBefore + offer);
  EXPECT_EQ(data->FattyCount(), 1);
  EXPECT_EQ(data->TaskCustomerFatCount(), 1);
}

}  // namespace
}  // namespace specialtest
