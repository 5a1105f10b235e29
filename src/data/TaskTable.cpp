/*
 * Pairs each column name of the task table with its member; the array is static, so the returned
 * span stays valid.
 */
#include "data/TaskTable.h"

std::span<const TableField<TaskTable>> TaskTable::Fields() {
  static const TableField<TaskTable> kFields[] = {
      {"Id", &TaskTable::Id},
      {"Type", &TaskTable::Type},
      {"Target", &TaskTable::Target},
      {"TargetValue", &TaskTable::TargetValue},
      {"Desc", &TaskTable::Desc},
      {"Reward", &TaskTable::Reward},
  };
  return kFields;
}
