/*
 * Pairs staff keys with row members for reading and writing.
 */
#include "data/StaffTable.h"

std::span<const TableField<StaffTable>> StaffTable::Fields() {
  // Buff is the one double column and accepts 1 or 0.5; the int columns reject 0.5.
  static const TableField<StaffTable> kFields[] = {
      {"Id", &StaffTable::Id},
      {"Type", &StaffTable::Type},
      {"Level", &StaffTable::Level},
      {"Buff", &StaffTable::Buff},
      {"Price", &StaffTable::Price},
      {"Reward", &StaffTable::Reward},
      {"Rid", &StaffTable::Rid},
      {"Name", &StaffTable::Name},
      {"Desc", &StaffTable::Desc},
      {"Report", &StaffTable::Report},
  };
  return kFields;
}
