#pragma once
// AdornmentTable: one row per ornament type and level. Loaded from "Tables/AdornmentTable".

#include <span>
#include <string>
#include <string_view>

#include "data/TableBase.h"
#include "data/TableField.h"

enum class AdornmentType : int {
  Adornment1 = 1,
  Adornment2 = 2,
  Adornment3 = 3,
  Adornment4 = 4,
  Adornment5 = 5
};

class AdornmentTable : public TableBase {
 public:
  static constexpr std::string_view TableName = "AdornmentTable";
  static constexpr int MAX_ADORNMENT_NUM = 5;
  static constexpr int MAX_ADORNMENT_LEVEL = 10;

  int Id = 0;
  std::string Name;
  std::string Desc;
  int Type = 0;
  int Level = 0;
  int Revenue = 0;  // contribution to the reception desk's income coefficient
  int Price = 0;  // gold
  int Reward = 0;  // red envelope granted on purchase, 1/10000 yuan
  int Rid = 0;  // server reward id of that envelope
  std::string Report;

  static std::span<const TableField<AdornmentTable>> Fields();
  nlohmann::ordered_json ToJson() const override { return FieldsToJson(*this); }
};
