#pragma once
// Lookups into the reception-desk table, loaded on first use.

#include <vector>

#include "data/LazyTable.h"
#include "data/ReceptionTable.h"
#include "framework/Singleton.h"

class ReceptionTableMgr : public Common::Singleton<ReceptionTableMgr> {
 public:
  ReceptionTableMgr() = default;

  const std::vector<ReceptionTable>& GetList() { return mTable.Rows(); }
  // First row with that level, or nothing.
  const ReceptionTable* FindByLevel(int level) {
    return mTable.FindFirst([level](const ReceptionTable& row) { return row.Level == level; });
  }

 private:
  LazyTable<ReceptionTable> mTable;
};
