#pragma once
// TaskTable: guide tasks, ids 1..row count in chain order. Loaded from "Tables/TaskTable".

#include <span>
#include <string>
#include <string_view>

#include "data/TableBase.h"
#include "data/TableField.h"

class TaskTable : public TableBase {
 public:
  static constexpr std::string_view TableName = "TaskTable";
  static constexpr int TASK_SHOP_UNLOCK = 1;
  static constexpr int TASK_DISHES_UNLOCK = 2;
  static constexpr int TASK_ADORNMENT_UNLOCK = 3;
  static constexpr int TASK_COLLECT = 4;
  static constexpr int TASK_AUTO = 5;
  static constexpr int TASK_DOUBLE = 6;
  static constexpr int TASK_RECEPTION_UPGRADE = 7;
  static constexpr int TASK_ADORNMENT_UPGRADE = 8;
  static constexpr int TASK_SHOP_UPGRADE = 9;
  static constexpr int TASK_DISHES_UPGRADE = 10;
  static constexpr int TASK_STAFF_UPGRADE = 11;
  static constexpr int TASK_STREET_UPGRADE = 12;
  static constexpr int TASK_CUSTOMER_FAT = 13;
  static constexpr int TASK_CUSTOMER_STAR = 14;

  int Id = 0;
  int Type = 0;  // task kind, one of the TASK_ constants
  int Target = 0;  // item number (stall, dish, ornament or staff) the task refers to
  int TargetValue = 0;  // value the tracked level or counter must reach
  std::string Desc;
  int Reward = 0;  // gold

  static std::span<const TableField<TaskTable>> Fields();
  nlohmann::ordered_json ToJson() const override { return FieldsToJson(*this); }
};
