#pragma once
// Lookups into the staff table: rows grouped by staff type 1..5, loaded on first use.

#include <vector>

#include "data/StaffTable.h"
#include "data/TypeGroupedRows.h"
#include "framework/Singleton.h"

class StaffTableMgr : public Common::Singleton<StaffTableMgr> {
 public:
  StaffTableMgr() = default;

  // Every row in file order.
  const std::vector<StaffTable>& GetList() { return mRows.All(); }
  // The rows of one staff type; nothing for a type outside 1..5.
  const std::vector<const StaffTable*>* GetSList(int type) { return mRows.Group(type); }
  // First row of that type and level, or nothing.
  const StaffTable* FindByTypeAndLevel(int type, int level) { return mRows.Find(type, level); }

 private:
  TypeGroupedRows<StaffTable> mRows;
};
