#pragma once
// StaffTable: one row per staff type and level; staff member n works at stall n. Loaded from
// "Tables/StaffTable".

#include <span>
#include <string>
#include <string_view>

#include "data/TableBase.h"
#include "data/TableField.h"

enum class StaffType : int { Staff1 = 1, Staff2 = 2, Staff3 = 3, Staff4 = 4, Staff5 = 5 };

class StaffTable : public TableBase {
 public:
  static constexpr std::string_view TableName = "StaffTable";
  static constexpr int MAX_STAFF_NUM = 5;
  static constexpr int MAX_STAFF_LEVEL = 10;

  int Id = 0;
  int Type = 0;
  int Level = 0;
  double Buff = 0.0;  // cooking-speed gain shown as Buff x 100 per cent (display only)
  int Price = 0;  // gold
  int Reward = 0;  // red envelope granted on purchase, 1/10000 yuan
  int Rid = 0;  // server reward id of that envelope
  std::string Name;
  std::string Desc;
  std::string Report;

  static std::span<const TableField<StaffTable>> Fields();
  nlohmann::ordered_json ToJson() const override { return FieldsToJson(*this); }
};
