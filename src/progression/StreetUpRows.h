#pragma once
// How the street level list assigns its two counters to its rows. The record keeps only how
// many level rewards were taken and how many are due, not which: rows take them in level
// order (taken first, then due), and a row whose customer count is reached is due whatever
// the counters say.

#include <cstdint>
#include <vector>

enum class BtnType { yellow = 0, green = 1, gary = 2 };

struct StreetUpRow {
  int32_t level = 0;
  BtnType type = BtnType::yellow;
  int32_t count = 0;     // customers the level needs
  int32_t progress = 0;  // min(customers served, count)
  int32_t reward = 0;    // yuan
  int32_t rid = 0;       // the server's reward id
  bool visible = true;   // levels above 16 are not shown
};

class StreetUpRows {
 public:
  static constexpr int kRows = 16;       // levels 2..17
  static constexpr int kFirstLevel = 2;
  static constexpr int kLastVisible = 16;

  static std::vector<StreetUpRow> Build(int32_t taken, int32_t due, int32_t customers);
};
