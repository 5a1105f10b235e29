#pragma once
// MessageTable: speech-bubble texts. Loaded from "Tables/MessageTable".

#include <span>
#include <string>
#include <string_view>

#include "data/TableBase.h"
#include "data/TableField.h"

// Who says a speech-bubble text.
enum class MsgType : int { Customer = 1, Staff = 2, Dirty = 3 };

class MessageTable : public TableBase {
 public:
  static constexpr std::string_view TableName = "MessageTable";

  int Id = 0;
  int Type = 0;  // MsgType: who says it
  std::string Message;

  static std::span<const TableField<MessageTable>> Fields();
  nlohmann::ordered_json ToJson() const override { return FieldsToJson(*this); }
};
