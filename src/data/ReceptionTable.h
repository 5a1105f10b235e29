#pragma once
// ReceptionTable: one row per reception-desk level. Loaded from "Tables/ReceptionTable".

#include <span>
#include <string>
#include <string_view>

#include "data/TableBase.h"
#include "data/TableField.h"

class ReceptionTable : public TableBase {
 public:
  static constexpr std::string_view TableName = "ReceptionTable";
  static constexpr int MAX_RECEPTION_LEVEL = 10;

  int Id = 0;
  int Level = 0;
  int Limit = 0;  // cap of the desk's accumulated income
  int Price = 0;  // gold
  int Reward = 0;  // red envelope granted on purchase, 1/10000 yuan
  int Rid = 0;

  static std::span<const TableField<ReceptionTable>> Fields();
  nlohmann::ordered_json ToJson() const override { return FieldsToJson(*this); }
};
