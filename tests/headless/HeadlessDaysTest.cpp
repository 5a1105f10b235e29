// Headless play over several days against the embedded server: the game is closed between
// sessions and the server follows the game's clock, so the daily record is renewed at the
// midnight both sides see.

#include <gtest/gtest.h>

#include <filesystem>
#include <random>

#include "HeadlessDays.h"
#include "ads/AdManager.h"
#include "base/Decimal.h"
#include "engine/AudioBackend.h"
#include "engine/RecordingAudioBackend.h"
#include "framework/PanelMgr.h"
#include "screens/MainPanelHooks.h"
#include "HeadlessGameFixture.h"

namespace {

class HeadlessDaysTest : public HeadlessGameFixture {
 protected:
  HeadlessDaysTest() : HeadlessGameFixture("snack-days") {}
  void SetUp() override {
    HeadlessGameFixture::SetUp();
    game.seed = 5;
  }

};

// Sessions from 23:58 to 00:02: the first half counts into one day, the second into the next.
TEST_F(HeadlessDaysTest, SessionsAcrossMidnightRenewTheDailyRecordOnBothSides) {
  HeadlessOptions session;
  session.minutes = 4;
  HeadlessCalendar calendar;
  calendar.days = 2;
  calendar.start = base::DateTime(2027, 1, 4, 23, 58, 0);
  const auto days = RunHeadlessDays(game, session, calendar);

  ASSERT_EQ(days.size(), 2u);
  for (const auto& d : days) ASSERT_TRUE(d.summary.reachedMainPanel) << "day " << d.day;
  const ProgressionFacts& first = days[0].summary.progression;
  const ProgressionFacts& second = days[1].summary.progression;
  // Day 1: the customers of the minutes before midnight are gone from today's count.
  EXPECT_EQ(first.todayCustomersStart, 0);
  EXPECT_LT(first.todayCustomersEnd, days[0].summary.customersServed);
  // Day 2 starts at 23:58 of the day the record was last written (00:02): the server still
  // serves it, then both sides renew it at midnight again.
  EXPECT_EQ(second.todayCustomersStart, first.todayCustomersEnd);
  EXPECT_LT(second.todayCustomersEnd, second.todayCustomersStart + days[1].summary.customersServed);
  // Progress outlives the closed game.
  EXPECT_EQ(days[1].summary.goldStart, days[0].summary.goldEnd);
  // The same amount (a sum of claims may end in a zero the login's copy does not write).
  EXPECT_EQ(base::Decimal::Parse(days[1].summary.cashStart), base::Decimal::Parse(days[0].summary.cashEnd));
  EXPECT_EQ(days[1].startedAt, base::DateTime(2027, 1, 5, 23, 58, 0));
}

TEST_F(HeadlessDaysTest, TheSameSeedPlaysTheSameDaysAndTheServerRenewsTheDayWhileClosed) {
  HeadlessOptions session;
  session.minutes = 2;
  HeadlessCalendar calendar;
  calendar.days = 2;
  calendar.start = base::DateTime(2027, 3, 1, 10, 0, 0);
  const auto once = RunHeadlessDays(game, session, calendar);
  ASSERT_EQ(once.size(), 2u);
  // The closed game slept through midnight; the server saw it pass and renewed the record.
  EXPECT_GT(once[0].summary.progression.todayCustomersEnd, 0);
  EXPECT_EQ(once[1].summary.progression.todayCustomersStart, 0);
  std::filesystem::remove_all(folder);
  const auto again = RunHeadlessDays(game, session, calendar);
  ASSERT_EQ(once.size(), again.size());
  for (size_t i = 0; i < once.size(); ++i) EXPECT_EQ(FormatDay(once[i]), FormatDay(again[i]));
}

// Seven days of play with five automatic-service uses each day: the server counts one
// check-in a day and the streak runs 1..7 across the midnights in between.
TEST_F(HeadlessDaysTest, ASevenDayStreakSurvivesTheDailyResets) {
  HeadlessOptions session;
  session.minutes = 1.5;
  bool usedToday = false;
  session.afterStep = [&usedToday](engine::Engine&) {
    PanelBase* shown = PanelMgr::Instance()->current();
    if (usedToday || !shown || shown->type() != PanelName::PanelMain) return;
    usedToday = true;
    // What the automatic-service dialog reports after each granted boost.
    for (int use = 0; use < 5; ++use) MainPanelHooks::Instance()->Progression().CheckEveryDayTask();
  };
  HeadlessCalendar calendar;
  calendar.days = 7;
  calendar.start = base::DateTime(2027, 3, 1, 23, 0, 0);
  const auto days = RunHeadlessDays(game, session, calendar, [&usedToday](const HeadlessDay&) { usedToday = false; });
  ASSERT_EQ(days.size(), 7u);
  for (const auto& d : days) {
    EXPECT_EQ(d.summary.progression.checkInsReported, 1) << "day " << d.day;
    EXPECT_EQ(d.summary.progression.signInDays, d.day) << "day " << d.day;
  }
  const std::string totals = FormatTotals(days);
  EXPECT_NE(totals.find("total sign-in streak: 7\n"), std::string::npos) << totals;
  EXPECT_NE(totals.find("total sign-in check-ins reported: 7\n"), std::string::npos) << totals;
  EXPECT_NE(totals.find("total guide step reached: 7 on day 1\n"), std::string::npos) << totals;
}

// Five days of check-ins reach the first tier; the player's tap on it binds WeChat (the desktop
// host's development login) and the next pays 0.8 yuan through the server's check-in
// withdrawal, once.
TEST_F(HeadlessDaysTest, TheFiveDayTierIsPaidOnceToTheBoundWeChat) {
  HeadlessOptions session;
  session.minutes = 1.5;
  bool usedToday = false;
  session.afterStep = [&usedToday](engine::Engine&) {
    PanelBase* shown = PanelMgr::Instance()->current();
    if (usedToday || !shown || shown->type() != PanelName::PanelMain) return;
    usedToday = true;
    for (int use = 0; use < 5; ++use) MainPanelHooks::Instance()->Progression().CheckEveryDayTask();
  };
  HeadlessCalendar calendar;
  calendar.days = 6;
  calendar.start = base::DateTime(2027, 3, 1, 20, 0, 0);
  const auto days = RunHeadlessDays(game, session, calendar, [&usedToday](const HeadlessDay&) { usedToday = false; });
  ASSERT_EQ(days.size(), 6u);
  for (int d = 0; d < 4; ++d) EXPECT_EQ(days[static_cast<size_t>(d)].summary.progression.signTiersPaid, 0) << d + 1;
  // The streak reaches 5 on day 5; the tier is paid that day and not again on day 6.
  EXPECT_EQ(days[4].summary.progression.signInDays, 5);
  EXPECT_EQ(days[4].summary.progression.signTiersPaid + days[5].summary.progression.signTiersPaid, 1);
  EXPECT_EQ(days[5].summary.progression.signLastTier, 5);
}

// The active player with its videos granted: it binds WeChat at its first withdrawal, takes the
// first tier at once and the street-level tier as soon as the street reaches its level (the
// tier's row has to be chosen in the dialog), uses the automatic service five times for the
// day's check-in and is paid every hot-sale pot it ends.
TEST_F(HeadlessDaysTest, TheActivePlayerWithdrawsEachTierItReachesChecksInAndTakesItsPots) {
  HeadlessOptions session;
  session.minutes = 5;
  session.afterStep = [](engine::Engine&) { AdManager::Instance()->isShowAd = false; };
  HeadlessCalendar calendar;
  calendar.days = 1;
  calendar.start = base::DateTime(2027, 1, 4, 20, 0, 0);
  const auto days = RunHeadlessDays(game, session, calendar);
  ASSERT_EQ(days.size(), 1u);
  const HeadlessSummary& day = days[0].summary;
  ASSERT_GE(day.streetLevel, 3) << "the second tier asks for street level 3";
  EXPECT_TRUE(day.cashout.bound);
  EXPECT_EQ(day.cashout.amounts, (std::vector<std::string>{"0.30", "1"}));
  EXPECT_EQ(day.cashout.refused, 0);
  EXPECT_EQ(day.progression.checkInsReported, 1);
  EXPECT_GT(day.special.promotionsFinished, 0);
  EXPECT_EQ(day.special.potsPaid, day.special.promotionsFinished);
}

}  // namespace
