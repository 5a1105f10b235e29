// A player whose server restarts mid-session (its sessions lost) and whose saves then fail
// for a minute keeps all progress: the saves of those minutes are sent again until they land,
// through a new login, and the server ends each session holding exactly the game's record.

#include <gtest/gtest.h>

#include "HeadlessGameFixture.h"

namespace {

class ServerFaultsTest : public HeadlessGameFixture {
 protected:
  ServerFaultsTest() : HeadlessGameFixture("snack-faults") {}
};

TEST_F(ServerFaultsTest, ARestartThatLostTheSessionsAndAMinuteOfFailingSavesLoseNoProgress) {
  game.seed = 11;
  HeadlessOptions session;
  session.minutes = 6;
  session.faults.restartAtMinute = 1.5;
  session.faults.savesFailAtMinute = 3;
  HeadlessCalendar calendar;
  calendar.days = 2;
  calendar.start = base::DateTime(2027, 1, 4, 10, 0, 0);
  const auto days = RunHeadlessDays(game, session, calendar);

  ASSERT_EQ(days.size(), 2u);
  for (const auto& day : days) {
    const HeadlessSummary& s = day.summary;
    ASSERT_TRUE(s.reachedMainPanel) << "day " << day.day;
    const ServerFaultFacts& faults = s.faults;
    EXPECT_GE(faults.sessionsLost, 1) << "day " << day.day;
    EXPECT_GE(faults.loginsAfterRestart, 1) << "day " << day.day;
    EXPECT_GT(faults.requestsRefusedAway, 0) << "day " << day.day;
    // A minute of failures: the saves of both records failed again and again, then landed.
    EXPECT_GE(faults.savesFailed, 8) << "day " << day.day;
    EXPECT_GE(faults.savesLandedAfterFailure, 2) << "day " << day.day;
    EXPECT_FALSE(faults.unsavedAtEnd) << "day " << day.day;
    EXPECT_TRUE(faults.serverRecordEqualsGame) << "day " << day.day;
    EXPECT_EQ(faults.serverGold, s.goldEnd) << "day " << day.day;
    EXPECT_GT(s.goldEnd, s.goldStart) << "day " << day.day;
  }
  // The next session starts from all of it.
  EXPECT_EQ(days[1].summary.goldStart, days[0].summary.goldEnd);
  EXPECT_NE(FormatSummary(days[0].summary).find("server record equals the game's: yes\n"), std::string::npos);
}

TEST_F(ServerFaultsTest, ARunWithoutFaultsSaysNothingOfThem) {
  HeadlessOptions session;
  session.minutes = 0.5;
  HeadlessCalendar calendar;
  calendar.start = base::DateTime(2027, 1, 4, 10, 0, 0);
  const auto days = RunHeadlessDays(game, session, calendar);
  ASSERT_EQ(days.size(), 1u);
  EXPECT_FALSE(days[0].summary.faults.planned);
  EXPECT_EQ(FormatSummary(days[0].summary).find("record saves failed"), std::string::npos);
}

}  // namespace
