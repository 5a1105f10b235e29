/*
 * Plays a payment service on top of one SQLite table of bills. Transfer looks the bill number up
 * before inserting, so a repeated order reads the stored row instead of adding a second one. Query
 * and the two totals read the same table, so they show what was recorded even when Transfer
 * answered Unknown.
 */
#include "payout/DevPayoutProvider.h"

#include <ctime>

#include "storage/SqliteConnection.h"

namespace server {

const char* ToString(BillState state) {
  switch (state) {
    case BillState::Paid: return "paid";
    case BillState::Processing: return "processing";
    case BillState::Failed: return "failed";
    case BillState::NotFound: return "not found";
    case BillState::Unknown: return "unknown";
  }
  return "unknown";
}

DevPayoutProvider::DevPayoutProvider(const std::string& path)
    : path_(path), db_(std::make_unique<SqliteConnection>(path, false)) {
  db_->ExecScript(
      "CREATE TABLE IF NOT EXISTS bills (bill_no TEXT PRIMARY KEY, openid TEXT NOT NULL, units BIGINT NOT NULL, "
      "state TEXT NOT NULL, created_at BIGINT NOT NULL)");
}

// Defined here because unique_ptr needs the complete SqliteConnection type to delete it, and the
// header only declares it.
DevPayoutProvider::~DevPayoutProvider() = default;

PayoutAnswer DevPayoutProvider::Transfer(const PayoutOrder& order) {
  Fault fault = Fault::None;
  // A fault is used up by the call itself, even if the order then proves invalid or its bill
  // already exists.
  if (faults_left_ > 0) {
    --faults_left_;
    fault = fault_;
  }
  // Returns before the table is touched, so a later Query of a new bill answers NotFound.
  if (fault == Fault::TimeOutBeforeSending) return {BillState::Unknown, "timed out"};
  if (order.bill_no.empty() || order.openid.empty() || order.units <= 0) return {BillState::Failed, "invalid order"};

  auto existing = db_->Query("SELECT openid, units, state FROM bills WHERE bill_no = $1", {order.bill_no});
  if (!existing.empty()) {
    // A bill number is used once: the same order learns the bill's state, another is refused.
    if (existing[0].Text(0) != order.openid || existing[0].Int(1) != order.units) {
      return {BillState::Failed, "bill number already used for another order"};
    }
    return existing[0].Text(2) == "paid" ? PayoutAnswer{BillState::Paid, ""} : PayoutAnswer{BillState::Failed, existing[0].Text(2)};
  }
  db_->Execute("INSERT INTO bills (bill_no, openid, units, state, created_at) VALUES ($1, $2, $3, 'paid', $4)",
               {order.bill_no, order.openid, order.units, static_cast<int64_t>(std::time(nullptr))});
  // The row is already stored, so Query answers Paid although this caller hears Unknown; sending
  // the same order again does not pay twice.
  if (fault == Fault::TimeOutAfterPaying) return {BillState::Unknown, "timed out"};
  return {BillState::Paid, ""};
}

PayoutAnswer DevPayoutProvider::Query(const std::string& billNo) {
  auto rows = db_->Query("SELECT state FROM bills WHERE bill_no = $1", {billNo});
  if (rows.empty()) return {BillState::NotFound, ""};
  return rows[0].Text(0) == "paid" ? PayoutAnswer{BillState::Paid, ""} : PayoutAnswer{BillState::Failed, rows[0].Text(0)};
}

std::int64_t DevPayoutProvider::PaidBills() {
  return db_->Query("SELECT COUNT(*) FROM bills WHERE state = 'paid'", {}).at(0).Int(0);
}

std::int64_t DevPayoutProvider::PaidUnits(const std::string& openid) {
  // SUM over no rows is NULL in SQL; COALESCE turns it into 0 for an account without paid bills.
  auto rows = db_->Query("SELECT COALESCE(SUM(units), 0) FROM bills WHERE state = 'paid' AND openid = $1", {openid});
  return rows.at(0).Int(0);
}

}  // namespace server
