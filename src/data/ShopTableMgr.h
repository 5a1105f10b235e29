#pragma once
// Lookups into the stall table: rows grouped by stall type 1..5, loaded on first use.

#include <vector>

#include "data/ShopTable.h"
#include "data/TypeGroupedRows.h"
#include "framework/Singleton.h"

class ShopTableMgr : public Common::Singleton<ShopTableMgr> {
 public:
  ShopTableMgr() = default;

  // Every row in file order.
  const std::vector<ShopTable>& GetList() { return mRows.All(); }
  // The rows of one stall type; nothing for a type outside 1..5.
  const std::vector<const ShopTable*>* GetSList(int type) { return mRows.Group(type); }
  // First row of that type and level, or nothing.
  const ShopTable* FindByTypeAndLevel(int type, int level) { return mRows.Find(type, level); }

 private:
  TypeGroupedRows<ShopTable> mRows;
};
