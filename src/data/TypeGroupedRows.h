#pragma once
// The rows of a table whose rows are grouped by item type 1..5 (stalls, staff, ornaments).
// Loaded on first use; every key 1..5 has a group, possibly empty. Rows of any other type
// stay in the full list only.

#include <map>
#include <vector>

#include "data/TableMgr.h"

template <typename Row>
class TypeGroupedRows {
 public:
  static constexpr int kTypeCount = 5;

  const std::vector<Row>& All() {
    Load();
    return mRows;
  }

  // The group of the type, or nothing for a type outside 1..5.
  const std::vector<const Row*>* Group(int type) {
    Load();
    const auto it = mGroups.find(type);
    return it == mGroups.end() ? nullptr : &it->second;
  }

  // First row of the type's group with that level, in file order.
  const Row* Find(int type, int level) {
    const auto* group = Group(type);
    if (!group) return nullptr;
    for (const Row* row : *group) {
      if (row->Level == level) return row;
    }
    return nullptr;
  }

 private:
  void Load() {
    if (mLoaded) return;
    mLoaded = true;
    if (auto rows = TableMgr::Instance()->LoadTable<Row>()) mRows = std::move(*rows);
    std::vector<const Row*> byType[kTypeCount];
    for (const Row& row : mRows) {
      if (row.Type >= 1 && row.Type <= kTypeCount) byType[row.Type - 1].push_back(&row);
    }
    mGroups.clear();
    for (int type = 1; type <= kTypeCount; ++type) mGroups[type] = std::move(byType[type - 1]);
  }

  bool mLoaded = false;
  std::vector<Row> mRows;
  std::map<int, std::vector<const Row*>> mGroups;
};
