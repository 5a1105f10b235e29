/*
 * Reads the dish rows on first use and sorts them by level into pointer lists that the count and
 * the lookup work from.
 */
#include "data/DishesTableMgr.h"

#include "data/TableMgr.h"

void DishesTableMgr::Load() {
  if (mLoaded) return;
  // Set before loading, so a failed load leaves the lists empty and is not repeated.
  mLoaded = true;
  if (auto rows = TableMgr::Instance()->LoadTable<DishesTable>()) mRows = std::move(*rows);
  // These pointers stay valid only while mRows is left unchanged.
  for (const DishesTable& row : mRows) {
    if (row.Level == 1) mLevel1.push_back(&row);
    if (row.Level == 2) mLevel2.push_back(&row);
  }
}

const std::vector<DishesTable>& DishesTableMgr::GetList() {
  Load();
  return mRows;
}

const std::vector<const DishesTable*>& DishesTableMgr::GetLevel1List() {
  Load();
  return mLevel1;
}

const std::vector<const DishesTable*>& DishesTableMgr::GetLevel2List() {
  Load();
  return mLevel2;
}

int DishesTableMgr::GetDishedCount() { return static_cast<int>(GetLevel1List().size()); }

const DishesTable* DishesTableMgr::FindByTypeAndLevel(int type, int level) {
  if (level != 1 && level != 2) return nullptr;
  for (const DishesTable* row : level == 1 ? GetLevel1List() : GetLevel2List()) {
    if (row->Type == type) return row;
  }
  return nullptr;
}
