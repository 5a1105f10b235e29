/*
 * Pairs the speech-bubble keys with row members; Type stays a plain int here.
 */
#include "data/MessageTable.h"

std::span<const TableField<MessageTable>> MessageTable::Fields() {
  static const TableField<MessageTable> kFields[] = {
      {"Id", &MessageTable::Id},
      {"Type", &MessageTable::Type},
      {"Message", &MessageTable::Message},
  };
  return kFields;
}
