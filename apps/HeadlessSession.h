#pragma once
// A game session without a window: the real start-up, main panel and street on a virtual
// clock, with a scripted player, ended by a summary of what happened.

#include <cstdint>
#include <functional>
#include <string>

#include "AnalyticsFacts.h"
#include "HeadlessBot.h"
#include "EconomyFacts.h"
#include "AdFacts.h"
#include "ProgressionFacts.h"
#include "ServerFaults.h"
#include "SpecialFacts.h"

struct HeadlessOptions {
  double minutes = 5;
  double speed = 0;  // game seconds per real second; 0: as fast as the machine goes
  HeadlessBot::Kind bot = HeadlessBot::Kind::Active;
  std::string screenshot;  // a PNG of the last frame; empty: none
  // Called after every step (tests play what no bot can yet).
  std::function<void(engine::Engine&)> afterStep;
  ServerFaults::Plan faults;  // the server's restart and failing saves the run plays through
};

struct HeadlessSummary {
  double gameMinutes = 0;
  bool reachedMainPanel = false;
  int64_t customersServed = 0;
  int64_t goldStart = 0, goldEnd = 0;
  std::string cashStart = "0", cashEnd = "0";
  int32_t streetLevel = 0;
  int64_t stallsCleaned = 0;
  int64_t requestsSent = 0, requestsFailed = 0;
  int64_t taps = 0;
  ProgressionFacts progression;
  EconomyFacts economy;
  AnalyticsFacts analytics;
  CashOutFacts cashout;
  SpecialFacts special;
  AdFacts ads;
  ServerFaultFacts faults;
};

class GameWorld;

HeadlessSummary RunHeadless(GameWorld& world, const HeadlessOptions& options);
std::string FormatSummary(const HeadlessSummary& summary);
