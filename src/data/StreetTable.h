#pragma once
// StreetTable: one row per street level; Count is cumulative customers served. Loaded from
// "Tables/StreetTable".

#include <span>
#include <string>
#include <string_view>

#include "data/TableBase.h"
#include "data/TableField.h"

class StreetTable : public TableBase {
 public:
  static constexpr std::string_view TableName = "StreetTable";

  int Id = 0;
  int Level = 0;
  int Count = 0;
  int Reward = 0;
  int Time = 0;
  int Rid = 0;

  static std::span<const TableField<StreetTable>> Fields();
  nlohmann::ordered_json ToJson() const override { return FieldsToJson(*this); }
};
