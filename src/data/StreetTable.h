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
  int Count = 0;  // lifetime customers served to reach this level
  int Reward = 0;  // level-up red envelope in whole yuan
  int Time = 0;  // not read by the game
  int Rid = 0;  // server reward id of the level-up envelope

  static std::span<const TableField<StreetTable>> Fields();
  nlohmann::ordered_json ToJson() const override { return FieldsToJson(*this); }
};
