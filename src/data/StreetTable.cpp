/*
 * Pairs street-level keys with row members; a key absent from the file leaves its member at 0.
 */
#include "data/StreetTable.h"

std::span<const TableField<StreetTable>> StreetTable::Fields() {
  static const TableField<StreetTable> kFields[] = {
      {"Id", &StreetTable::Id},
      {"Level", &StreetTable::Level},
      {"Count", &StreetTable::Count},
      {"Reward", &StreetTable::Reward},
      {"Time", &StreetTable::Time},
      {"Rid", &StreetTable::Rid},
  };
  return kFields;
}
