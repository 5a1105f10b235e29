/*
 * Pairs the four error-text keys with their row members, so loading and JSON output share one
 * list.
 */
#include "data/ErrorCodeTable.h"

std::span<const TableField<ErrorCodeTable>> ErrorCodeTable::Fields() {
  static const TableField<ErrorCodeTable> kFields[] = {
      {"Id", &ErrorCodeTable::Id},
      {"Code", &ErrorCodeTable::Code},
      {"Message", &ErrorCodeTable::Message},
      {"Content", &ErrorCodeTable::Content},
  };
  return kFields;
}
