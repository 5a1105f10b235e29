#pragma once
// DishesTable: one row per dish and dish level (dishes have two levels). Loaded from
// "Tables/DishesTable".

#include <span>
#include <string>
#include <string_view>

#include "data/TableBase.h"
#include "data/TableField.h"

class DishesTable : public TableBase {
 public:
  static constexpr std::string_view TableName = "DishesTable";
  static constexpr int MAX_DISHES_LEVEL = 2;

  int Id = 0;
  int Type = 0;  // dish number 1..number of dishes
  std::string Name;
  std::string Desc;
  int Rid = 0;
  int Level = 0;  // 1 or 2
  int Price = 0;  // gold
  int Reward = 0;  // red envelope granted on purchase, 1/10000 yuan
  int Revenue = 0;  // gold a customer pays for this dish
  int Time = 0;  // base cooking time in seconds, shortened by the staff level

  static std::span<const TableField<DishesTable>> Fields();
  nlohmann::ordered_json ToJson() const override { return FieldsToJson(*this); }
};
