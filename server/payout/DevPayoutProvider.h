#pragma once
// The development payout provider: a stand-in that behaves like a payment service, keeping
// its bills in a SQLite file of its own (its side of the books, apart from the game's store).
// A bill number is accepted once: the same order again answers the bill's state without
// paying twice, another order under a used bill number is refused. Faults can be injected to
// play a payment service that times out after it paid, or before it received the bill.

#include <memory>
#include <string>

#include "payout/PayoutProvider.h"

namespace server {

class SqliteConnection;

class DevPayoutProvider final : public PayoutProvider {
 public:
  enum class Fault {
    None,
    TimeOutAfterPaying,   // the bill is paid, the answer never arrives
    TimeOutBeforeSending  // the bill never reaches the provider
  };

  // Creates the bill file on first use.
  explicit DevPayoutProvider(const std::string& path);
  ~DevPayoutProvider() override;

  PayoutAnswer Transfer(const PayoutOrder& order) override;
  PayoutAnswer Query(const std::string& billNo) override;
  std::string Name() const override { return "development payout stand-in (" + path_ + ")"; }

  // The next `count` transfers meet this fault.
  void InjectFault(Fault fault, int count = 1) {
    fault_ = fault;
    faults_left_ = count;
  }
  // Bills paid so far (tests check nothing is paid twice).
  std::int64_t PaidBills();
  std::int64_t PaidUnits(const std::string& openid);

 private:
  std::string path_;
  std::unique_ptr<SqliteConnection> db_;
  Fault fault_ = Fault::None;
  int faults_left_ = 0;
};

}  // namespace server
