#pragma once
// ShopTable: one row per stall type and level. Loaded from "Tables/ShopTable".

#include <span>
#include <string>
#include <string_view>

#include "data/TableBase.h"
#include "data/TableField.h"

enum class ShopType : int { Shop1 = 1, Shop2 = 2, Shop3 = 3, Shop4 = 4, Shop5 = 5 };

class ShopTable : public TableBase {
 public:
  static constexpr std::string_view TableName = "ShopTable";
  static constexpr int MAX_SHOP_NUM = 5;
  static constexpr int MAX_SHOP_LEVEL = 10;

  int Id = 0;
  int Type = 0;
  int Level = 0;
  int Revenue = 0;  // contribution to the reception desk's income coefficient
  int Price = 0;  // gold to buy or reach this level
  int Reward = 0;  // red envelope granted on purchase, 1/10000 yuan
  int Rid = 0;  // server reward id of that envelope
  std::string Name;
  std::string Desc;
  std::string Report;  // analytics property "Report"

  static std::span<const TableField<ShopTable>> Fields();
  nlohmann::ordered_json ToJson() const override { return FieldsToJson(*this); }
};
