#pragma once
// Lookups into the street-level table, loaded on first use.

#include <vector>

#include "data/LazyTable.h"
#include "data/StreetTable.h"
#include "framework/Singleton.h"

class StreetTableMgr : public Common::Singleton<StreetTableMgr> {
 public:
  StreetTableMgr() = default;

  const std::vector<StreetTable>& GetList() { return mTable.Rows(); }
  // First row with that level, or nothing.
  const StreetTable* FindByLevel(int level) {
    return mTable.FindFirst([level](const StreetTable& row) { return row.Level == level; });
  }

 private:
  LazyTable<StreetTable> mTable;
};
