/*
 * Plays a run of sessions, each in a fresh GameWorld on a virtual clock, and turns the results
 * into text. RunHeadlessDays collects one HeadlessDay per session, FormatDay prints one of them
 * and FormatTotals combines them all. PinDeviceZoneToEmbeddedServer changes the time zone of the
 * whole process, so it belongs before any local time is read for the run, including the default
 * start.
 */
#include "HeadlessDays.h"

#include <fmt/format.h>

#include <cstdlib>
#include <ctime>
#include <sstream>

#include "app/ServerConfig.h"
#include "engine/Clock.h"
#include "net/client/ClientSettings.h"

std::vector<HeadlessDay> RunHeadlessDays(const GameOptions& game, const HeadlessOptions& session,
                                         const HeadlessCalendar& calendar,
                                         const std::function<void(const HeadlessDay&)>& onDay) {
  std::vector<HeadlessDay> result;
  // Read once, so that without a given start the days still lie whole days apart, however long
  // each session takes to run.
  const base::DateTime first = calendar.start.value_or(base::DateTime::Now());
  for (int d = 1; d <= calendar.days; ++d) {
    HeadlessDay day;
    day.day = d;
    day.startedAt = first.AddDays(d - 1);
    GameOptions options = game;
    options.seed = game.seed + static_cast<uint64_t>(d - 1);
    {
      // The world going away is the game being closed: RunHeadless made the pause save.
      GameWorld world(options, engine::Clock::Virtual(day.startedAt));
      // The world lives only inside this block. Its destructor resets the shared managers and
      // stops the embedded server, which has to be over before the next day's world sets them up
      // again.
      day.summary = RunHeadless(world, session);
    }
    result.push_back(day);
    if (onDay) onDay(result.back());
    // The failed day is already in the result and reported, so the caller can see why the run is
    // shorter than asked.
    if (!day.summary.reachedMainPanel) break;  // a day that never started leaves nothing to play on
  }
  return result;
}

// Splits the session's summary into lines and puts the day in front of each, so a line "taps: 40"
// of day 2 becomes "day 2 taps: 40".
std::string FormatDay(const HeadlessDay& day) {
  std::string out = fmt::format("day {} started at: {}\n", day.day, day.startedAt.Format("yyyy-MM-dd HH:mm"));
  std::istringstream lines(FormatSummary(day.summary));
  for (std::string line; std::getline(lines, line);) out += fmt::format("day {} {}\n", day.day, line);
  return out;
}

// Counts of things done are added up over the days. Balances and levels carry over from day to
// day, so they are taken from the first day's start and the last day's end instead; adding them
// would count the same gold again.
std::string FormatTotals(const std::vector<HeadlessDay>& days) {
  HeadlessSummary total;
  for (const auto& d : days) {
    const HeadlessSummary& s = d.summary;
    total.gameMinutes += s.gameMinutes;
    total.customersServed += s.customersServed;
    total.stallsCleaned += s.stallsCleaned;
    total.taps += s.taps;
    total.requestsSent += s.requestsSent;
    total.requestsFailed += s.requestsFailed;
  }
  std::string out;
  out += fmt::format("total days played: {}\n", days.size());
  out += fmt::format("total game minutes: {:.1f}\n", total.gameMinutes);
  out += fmt::format("total customers served: {}\n", total.customersServed);
  if (!days.empty()) {
    // The difference spans the whole run, including changes between sessions: a first start of 100
    // and a last end of 900 print "100 -> 900 (+800)". With no days there is no first or last to
    // read, hence the check above.
    const HeadlessSummary& a = days.front().summary;
    const HeadlessSummary& b = days.back().summary;
    out += fmt::format("total gold: {} -> {} ({:+})\n", a.goldStart, b.goldEnd, b.goldEnd - a.goldStart);
    out += fmt::format("total cash (yuan): {} -> {}\n", a.cashStart, b.cashEnd);
    out += fmt::format("total street level: {}\n", b.streetLevel);
  }
  out += fmt::format("total stalls cleaned: {}\n", total.stallsCleaned);
  // Progression over the whole run.
  int64_t daily = 0, achievements = 0, guideTasks = 0, granted = 0, refused = 0, levelRewards = 0, checkIns = 0, tiers = 0;
  int guideDay = 0, guideStep = 0;
  for (const auto& d : days) {
    const ProgressionFacts& p = d.summary.progression;
    daily += p.dailyClaimed, achievements += p.achievementsClaimed, guideTasks += p.guideTasksClaimed;
    granted += p.rewardsGranted, refused += p.rewardsRefused, levelRewards += p.levelRewardsTaken;
    checkIns += p.checkInsReported, tiers += p.signTiersPaid;
    // The strict comparison keeps the earliest day on which the highest step was reached: steps 3,
    // 5 and 5 give step 5 on day 2. If no day got past step 0, guideDay stays 0 and the plain line
    // is printed.
    if (p.guideStepReached > guideStep) guideStep = p.guideStepReached, guideDay = d.day;
  }
  if (guideDay > 0) out += fmt::format("total guide step reached: {} on day {}\n", guideStep, guideDay);
  else out += "total guide step reached: 0\n";
  out += fmt::format("total tasks claimed daily: {}\n", daily);
  out += fmt::format("total tasks claimed achievement: {}\n", achievements);
  out += fmt::format("total tasks claimed guide: {}\n", guideTasks);
  if (!days.empty()) out += fmt::format("total sign-in streak: {}\n", days.back().summary.progression.signInDays);
  out += fmt::format("total sign-in check-ins reported: {}\n", checkIns);
  out += fmt::format("total sign-in tiers paid: {}\n", tiers);
  out += fmt::format("total level rewards taken: {}\n", levelRewards);
  out += fmt::format("total server rewards granted: {}\n", granted);
  out += fmt::format("total server rewards refused: {}\n", refused);
  out += fmt::format("total bot taps: {}\n", total.taps);
  out += fmt::format("total requests sent: {}, failed: {}\n", total.requestsSent, total.requestsFailed);
  return out;
}

std::string PosixZoneOfOffset(int utcOffsetMinutes) {
  // POSIX counts the other way: a zone east of Greenwich has a negative offset after its name.
  const char sign = utcOffsetMinutes >= 0 ? '+' : '-';
  // The sign is taken off before splitting, since division and remainder of a negative number
  // would both give negative parts. An offset of -210 splits into 3 hours and 30 minutes and gives
  // "<-0330>+03:30"; 0 gives "<+0000>-00:00".
  const int magnitude = utcOffsetMinutes >= 0 ? utcOffsetMinutes : -utcOffsetMinutes;
  const int hours = magnitude / 60, minutes = magnitude % 60;
  return fmt::format("<{}{:02}{:02}>{}{:02}:{:02}", sign, hours, minutes, sign == '+' ? '-' : '+', hours, minutes);
}

std::string PinDeviceZoneToEmbeddedServer(const GameOptions& game) {
  if (!game.serverUrl.empty()) return {};
  // The offset comes from the server configuration that the client settings point to, so the zone
  // follows that file rather than the machine's own setting.
  const ClientSettings settings = ClientSettings::Load(ClientSettings::DefaultPath());
  const server::ServerConfig config = server::ServerConfig::Load(settings.embeddedServerConfig.string());
  std::string zone = PosixZoneOfOffset(config.utc_offset_minutes);
  // The last argument replaces a TZ already set in the environment, and tzset makes the C library
  // read the new value.
  setenv("TZ", zone.c_str(), 1);
  tzset();
  return zone;
}
