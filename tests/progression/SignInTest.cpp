// The check-in streak over the records: the fifth automatic-service use of a day reports one
// check-in, the sixth does not, and the tiers come round again once all six are paid.

#include <gtest/gtest.h>

#include "framework/MsgDispatcher.h"
#include "progression/SignInContral.h"
#include "records/RecordsFixture.h"

namespace {

// Acts as message receiver itself and keeps the texts sent to the main panel, one entry per
// message.
class SignInTest : public clienttest::RecordsFixture, public IMsgReceiver {
 protected:
  void SetUp() override {
    RecordsFixture::SetUp();
    MsgDispatcher::RegisterMsg(this, "UPDATEMAINSING",
                               MsgCallback([this](const MsgArgs& a) { shown.push_back(a[0].As<std::string>()); }));
  }
  std::vector<std::string> shown;
};

TEST_F(SignInTest, TheFifthUseOfTheDayReportsOneCheckInAndTheSixthDoesNot) {
  auto* sign = SignInContral::Instance();
  sign->InitTimeSign();
  for (int use = 1; use <= 4; ++use) sign->CheckEveryDayTask();
  // Four uses stay below the threshold, so nothing may have been reported yet.
  EXPECT_EQ(SavesOf("en/set/useractivity"), 0u);
  sign->CheckEveryDayTask();
  EXPECT_EQ(SavesOf("en/set/useractivity"), 1u);
  sign->CheckEveryDayTask();
  EXPECT_EQ(SavesOf("en/set/useractivity"), 1u);
  // The use counter runs on to 6 although the shown text stops at 5, as the last two entries of
  // shown confirm.
  EXPECT_EQ(DataManager::Instance()->TodayAutoMatic(), 6);
  ASSERT_EQ(shown.size(), 6u);
  EXPECT_EQ(shown[4], "5");
  EXPECT_EQ(shown[5], "5");
  EXPECT_EQ(sign->checkInsReported, 1);
}

TEST_F(SignInTest, TiersArePaidInOrderAndComeRoundAgainAfterTheLast) {
  auto* sign = SignInContral::Instance();
  // The tiers are put in directly, so the order can be tested without a server answer.
  sign->signIns = SignInContral::Tiers();
  const struct {
    int32_t paid;
    int32_t next;
  } cases[] = {{0, 5}, {5, 15}, {15, 30}, {30, 90}, {90, 180}, {180, 365}, {365, 5}};
  // The next tier is the first one above the paid day: 15 leads to 30. Nothing lies above 365, so
  // the search starts over at 5.
  for (const auto& c : cases) {
    sign->CompleteDay = c.paid;
    EXPECT_EQ(sign->GetNowSignDay(), c.next) << c.paid;
  }
  // Recording a payment must change both the stored gear and CompleteDay; the latter was left at
  // 365 by the loop.
  sign->ModifyWithdrawType(15);
  EXPECT_EQ(DataManager::Instance()->SignWithdrawGear(), 15);
  EXPECT_EQ(sign->CompleteDay, 15);
}

}  // namespace
