#pragma once
// Headless play over several days of a virtual calendar: one session a day, the game closed
// between sessions (the quit-time save, then offline income at the next start), the embedded
// server on the same clock as the game, so midnight and the 03:00 renewal happen on both
// sides at the same instant. Each day is started at the start date-time plus whole days.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "GameWorld.h"
#include "HeadlessSession.h"
#include "base/DateTime.h"

struct HeadlessCalendar {
  int days = 1;
  // Local date-time of the first session; none: now.
  std::optional<base::DateTime> start;
};

struct HeadlessDay {
  int day = 0;  // from 1
  base::DateTime startedAt;
  HeadlessSummary summary;
};

// Runs the sessions; `onDay` sees each day's result as soon as it ends (progress on long
// runs). The seed of day d is the given seed + d - 1, so the same seed gives the same run.
std::vector<HeadlessDay> RunHeadlessDays(const GameOptions& game, const HeadlessOptions& session,
                                         const HeadlessCalendar& calendar,
                                         const std::function<void(const HeadlessDay&)>& onDay = {});

// The facts of one day ("day N name: value" lines) and of the whole run ("total ..." lines).
std::string FormatDay(const HeadlessDay& day);
std::string FormatTotals(const std::vector<HeadlessDay>& days);

// The POSIX TZ text of a fixed UTC offset ("<+0800>-08:00" for +480 minutes).
std::string PosixZoneOfOffset(int utcOffsetMinutes);
// Headless runs on the embedded server live in the server's zone, as the game's players do:
// without it the device's midnight and the server day would fall at different instants.
// Returns the zone set, or empty when a server URL is given (its zone is not known here).
std::string PinDeviceZoneToEmbeddedServer(const GameOptions& game);
