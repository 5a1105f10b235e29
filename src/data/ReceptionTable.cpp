/*
 * Pairs the desk-level keys with row members; the same list fills a row and orders its JSON text.
 */
#include "data/ReceptionTable.h"

std::span<const TableField<ReceptionTable>> ReceptionTable::Fields() {
  static const TableField<ReceptionTable> kFields[] = {
      {"Id", &ReceptionTable::Id},
      {"Level", &ReceptionTable::Level},
      {"Limit", &ReceptionTable::Limit},
      {"Price", &ReceptionTable::Price},
      {"Reward", &ReceptionTable::Reward},
      {"Rid", &ReceptionTable::Rid},
  };
  return kFields;
}
