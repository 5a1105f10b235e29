/*
 * Works out the state and progress of each street level row in a single pass, using up the two
 * counters as it goes.
 */
#include "progression/StreetUpRows.h"

#include <algorithm>

#include "data/StreetTableMgr.h"

std::vector<StreetUpRow> StreetUpRows::Build(int32_t taken, int32_t due, int32_t customers) {
  std::vector<StreetUpRow> rows;
  for (int k = 0; k < kRows; ++k) {
    StreetUpRow row;
    row.level = k + kFirstLevel;
    // With taken = 2 and due = 1, levels 2 and 3 become gary, level 4 green and the rest yellow.
    if (taken > 0) {
      row.type = BtnType::gary;
      --taken;
    } else if (due <= 0) {
      row.type = BtnType::yellow;
    } else {
      row.type = BtnType::green;
      --due;
    }
    if (row.level > kLastVisible) {
      row.visible = false;
      rows.push_back(row);
      continue;
    }
    if (const StreetTable* table = StreetTableMgr::Instance()->FindByLevel(row.level)) {
      row.count = table->Count;
      row.reward = table->Reward;
      row.rid = table->Rid;
    }
    row.progress = std::min(customers, row.count);
    // A level without a table entry keeps count 0 and is not promoted here.
    if (row.type != BtnType::gary && row.count > 0 && row.progress >= row.count) row.type = BtnType::green;
    rows.push_back(row);
  }
  return rows;
}
