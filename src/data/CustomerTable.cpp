/*
 * Pairs the column names of the customer table with the members of a row, so that a new column
 * needs both a member and an entry here.
 */
#include "data/CustomerTable.h"

std::span<const TableField<CustomerTable>> CustomerTable::Fields() {
  // Built on the first call and kept for the program's life, which keeps the returned span valid.
  static const TableField<CustomerTable> kFields[] = {
      {"Id", &CustomerTable::Id},
      {"Type", &CustomerTable::Type},
      {"Count", &CustomerTable::Count},
      {"Path", &CustomerTable::Path},
      {"RewardMin", &CustomerTable::RewardMin},
      {"RewardMax", &CustomerTable::RewardMax},
      {"RevenueMin", &CustomerTable::RevenueMin},
      {"RevenueMax", &CustomerTable::RevenueMax},
      {"CustomerMin", &CustomerTable::CustomerMin},
      {"CustomerMax", &CustomerTable::CustomerMax},
      {"Rid", &CustomerTable::Rid},
      {"RidType", &CustomerTable::RidType},
      {"RewardType", &CustomerTable::RewardType},
  };
  return kFields;
}
