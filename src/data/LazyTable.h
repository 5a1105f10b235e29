#pragma once
// The full row list of one table, loaded on first use and kept for the process. A table
// that cannot be loaded stays empty (the failure is logged once, by TableMgr).

#include <vector>

#include "data/TableMgr.h"

template <typename Row>
class LazyTable {
 public:
  const std::vector<Row>& Rows() {
    if (!mLoaded) {
      mLoaded = true;
      if (auto rows = TableMgr::Instance()->LoadTable<Row>()) mRows = std::move(*rows);
    }
    return mRows;
  }

  // First row, in file order, that satisfies the predicate.
  template <typename Predicate>
  const Row* FindFirst(Predicate predicate) {
    for (const Row& row : Rows()) {
      if (predicate(row)) return &row;
    }
    return nullptr;
  }

 private:
  bool mLoaded = false;
  std::vector<Row> mRows;
};
