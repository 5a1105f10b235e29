#pragma once
// What a headless session tells about the economy: purchases by kind with the game minute of
// the first, the stall levels at the end, stalls dirtied and cleaned, boosts used by kind,
// the desk income collected, gold earned and spent, customers served in every 10-minute
// window with the gold earned in each and the part of it customers paid at the piles, and (for
// a player who never cleans) when no open stall was clean any more.
// Watched once a step while the main panel is up; minutes count from the session's start.

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

class EconomyFacts {
 public:
  static constexpr double kWindowMinutes = 10;

  void Watch(double gameSeconds);
  // Boosts the watch cannot see in the player state (the bot's gold videos).
  int64_t investmentVideos = 0;
  std::string Format() const;

  struct Kind {
    int64_t count = 0;
    double firstMinute = -1;
  };
  // "stalls", "staff", "dishes", "ornaments", "desk".
  std::map<std::string, Kind> purchases;
  std::vector<int32_t> stallLevels;
  int64_t stallsDirtied = 0, stallsCleaned = 0;
  int64_t solicits = 0, autoServices = 0, revenueDoubles = 0;
  int64_t deskIncome = 0;
  int64_t goldStart = 0, goldEnd = 0, goldSpent = 0;
  double secondStallMinute = -1;  // when a second stall was open (the session's start if it began so)
  double noCleanStallMinute = -1;  // every open stall dirty
  std::vector<int64_t> servedPerWindow;
  std::vector<int64_t> goldPerWindow;  // gold earned (the balance's rise plus what was spent)
  std::vector<int64_t> paidPerWindow;  // of it, the gold of the customers' piles collected
  // The gold a pile brought while no revenue double ran, per such pile (0 when none): what a
  // customer pays at the menu's prices.
  std::vector<double> plainPilePerWindow;
  // The desk's income rate at the end of each window, in gold a minute (a tick every 15 s).
  std::vector<int64_t> deskRatePerWindow;
  int64_t solicitTaps = 0;             // uses of the main panel's solicit button

 private:
  void Count(const std::string& kind, double minute, int64_t price);
  bool watching_ = false;
  double startSeconds_ = 0;
  std::vector<int32_t> shops_, staff_, ornaments_, dishes_;
  int32_t desk_ = 0;
  std::array<int, 5> states_{};
  int32_t collect_ = 0, auto_ = 0, double_ = 0, todayRevenue_ = 0;
  // Sums the gold of every pile collected (the street's "MSG_UP_REWARD"); shared by copies.
  class PileGold;
  std::shared_ptr<PileGold> piles_;
  int64_t customersAtWindow_ = 0, earnedAtWindow_ = 0, paidAtWindow_ = 0, plainGoldAtWindow_ = 0, plainPilesAtWindow_ = 0;
  int32_t solicitUses_ = 0;
  double nextWindow_ = 0;
};
