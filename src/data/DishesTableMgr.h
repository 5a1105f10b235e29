#pragma once
// Lookups into the dish table: level-1 and level-2 rows, loaded on first use. The number
// of dishes is the number of level-1 rows.

#include <vector>

#include "data/DishesTable.h"
#include "framework/Singleton.h"

class DishesTableMgr : public Common::Singleton<DishesTableMgr> {
 public:
  DishesTableMgr() = default;

  const std::vector<DishesTable>& GetList();
  const std::vector<const DishesTable*>& GetLevel1List();
  const std::vector<const DishesTable*>& GetLevel2List();
  int GetDishedCount();
  // Level 1 or 2: the first row of that level with the dish number; any other level: nothing.
  const DishesTable* FindByTypeAndLevel(int type, int level);

 private:
  void Load();

  bool mLoaded = false;
  std::vector<DishesTable> mRows;
  std::vector<const DishesTable*> mLevel1;
  std::vector<const DishesTable*> mLevel2;
};
