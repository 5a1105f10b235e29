/*
 * Loads the customer rows once, sorts pointers to them into groups by type, and draws random rows
 * from those groups. The Find methods reach the data through GetGroup, which triggers the load.
 */
#include "data/CustomerTableMgr.h"

#include "data/RandomPick.h"
#include "data/TableMgr.h"

void CustomerTableMgr::Load() {
  if (mLoaded) return;
  // Set before loading, so a failed load is not retried and the lists stay empty.
  mLoaded = true;
  if (auto rows = TableMgr::Instance()->LoadTable<CustomerTable>()) mRows = std::move(*rows);
  // The groups point into mRows, so they are filled after the move, and mRows must not change
  // afterwards.
  for (const CustomerTable& row : mRows) {
    // Type 2 goes to mGroups[1]; a row with a type outside the range appears only in GetList.
    if (row.Type >= 1 && row.Type <= kTypeCount) mGroups[row.Type - 1].push_back(&row);
  }
}

const std::vector<CustomerTable>& CustomerTableMgr::GetList() {
  Load();
  return mRows;
}

const std::vector<const CustomerTable*>& CustomerTableMgr::GetGroup(CustomerType type) {
  Load();
  const int index = static_cast<int>(type) - 1;
  return (index >= 0 && index < kTypeCount) ? mGroups[index] : mNone;
}

const CustomerTable* CustomerTableMgr::FindCustomer() {
  return RandomPick(GetGroup(CustomerType::Normal));
}

const CustomerTable* CustomerTableMgr::FindSpecialCustomer() {
  return RandomPick(GetGroup(CustomerType::Special));
}

const CustomerTable* CustomerTableMgr::FindSpecialCustomer(int id) {
  // Rows sharing the id are gathered first, so each variant has an equal chance.
  std::vector<const CustomerTable*> matching;
  for (const CustomerTable* row : GetGroup(CustomerType::Special)) {
    if (row->Id == id) matching.push_back(row);
  }
  return RandomPick(matching);
}

const CustomerTable* CustomerTableMgr::FindNewCustomer() {
  return RandomPick(GetGroup(CustomerType::New));
}

const CustomerTable* CustomerTableMgr::FindFreeNewCustomer() {
  return RandomPick(GetGroup(CustomerType::FreeNew));
}
