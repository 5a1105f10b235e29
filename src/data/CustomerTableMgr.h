#pragma once
// Lookups into the customer table: one group per customer type (Normal, Special, New,
// FreeNew), loaded on first use. Picks are uniform over a group with the game's random
// source; an empty group yields nothing.

#include <vector>

#include "data/CustomerTable.h"
#include "framework/Singleton.h"

class CustomerTableMgr : public Common::Singleton<CustomerTableMgr> {
 public:
  CustomerTableMgr() = default;

  const std::vector<CustomerTable>& GetList();
  // The rows of one CustomerType (1..4); empty for any other type.
  const std::vector<const CustomerTable*>& GetGroup(CustomerType type);

  const CustomerTable* FindCustomer();
  const CustomerTable* FindSpecialCustomer();
  // A random Special row among those with this id.
  const CustomerTable* FindSpecialCustomer(int id);
  const CustomerTable* FindNewCustomer();
  const CustomerTable* FindFreeNewCustomer();

 private:
  static constexpr int kTypeCount = 4;
  void Load();

  bool mLoaded = false;
  std::vector<CustomerTable> mRows;
  std::vector<const CustomerTable*> mGroups[kTypeCount];
  std::vector<const CustomerTable*> mNone;
};
