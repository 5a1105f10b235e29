#pragma once
// Lookups into the ornament table: rows grouped by ornament type 1..5, loaded on first use.

#include <vector>

#include "data/AdornmentTable.h"
#include "data/TypeGroupedRows.h"
#include "framework/Singleton.h"

class AdornmentTableMgr : public Common::Singleton<AdornmentTableMgr> {
 public:
  AdornmentTableMgr() = default;

  // Every row in file order.
  const std::vector<AdornmentTable>& GetList() { return mRows.All(); }
  // The rows of one ornament type; nothing for a type outside 1..5.
  const std::vector<const AdornmentTable*>* GetAList(int type) { return mRows.Group(type); }
  // First row of that type and level, or nothing.
  const AdornmentTable* FindByTypeAndLevel(int type, int level) { return mRows.Find(type, level); }

 private:
  TypeGroupedRows<AdornmentTable> mRows;
};
