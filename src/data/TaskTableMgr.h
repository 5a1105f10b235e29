#pragma once
// Lookups into the guide-task table, loaded on first use. Tasks form one chain, ids 1..N.

#include <vector>

#include "data/LazyTable.h"
#include "data/TaskTable.h"
#include "framework/Singleton.h"

class TaskTableMgr : public Common::Singleton<TaskTableMgr> {
 public:
  TaskTableMgr() = default;

  const std::vector<TaskTable>& GetList() { return mTable.Rows(); }
  int TableCount() { return static_cast<int>(mTable.Rows().size()); }
  // First row with that id, or nothing.
  const TaskTable* FindById(int id) {
    return mTable.FindFirst([id](const TaskTable& row) { return row.Id == id; });
  }

 private:
  LazyTable<TaskTable> mTable;
};
