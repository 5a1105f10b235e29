#pragma once
// Lookups into the error-text table: the text shown to the player for a server message.

#include <string_view>
#include <vector>

#include "data/ErrorCodeTable.h"
#include "data/LazyTable.h"
#include "framework/Singleton.h"

class ErrorTableMgr : public Common::Singleton<ErrorTableMgr> {
 public:
  ErrorTableMgr() = default;

  // The loaded list (loading it on first use).
  const std::vector<ErrorCodeTable>& ReadTable() { return mTable.Rows(); }
  // First row whose Message equals msg exactly (case-sensitive), or nothing.
  const ErrorCodeTable* FindByMsg(std::string_view msg) {
    return mTable.FindFirst([msg](const ErrorCodeTable& row) { return row.Message == msg; });
  }

 private:
  LazyTable<ErrorCodeTable> mTable;
};
