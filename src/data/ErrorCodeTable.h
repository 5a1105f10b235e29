#pragma once
// ErrorCodeTable: user-facing texts for the server's error messages, looked up by Message. Loaded
// from "Tables/ErrorCodeTable".

#include <span>
#include <string>
#include <string_view>

#include "data/TableBase.h"
#include "data/TableField.h"

class ErrorCodeTable : public TableBase {
 public:
  static constexpr std::string_view TableName = "ErrorCodeTable";

  int Id = 0;
  int Code = 0;  // server error code (informational)
  std::string Message;  // the server's message text, the lookup key
  std::string Content;  // the text shown to the player

  static std::span<const TableField<ErrorCodeTable>> Fields();
  nlohmann::ordered_json ToJson() const override { return FieldsToJson(*this); }
};
