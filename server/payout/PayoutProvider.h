#pragma once
// A payment service that transfers money to a player's WeChat account. Every transfer carries
// the merchant's bill number, which the service accepts once: a second transfer of the same
// bill never pays again. After a transfer whose outcome is unknown (a time-out, a lost answer)
// the bill's state must be queried before anything else is tried.

#include <cstdint>
#include <string>

namespace server {

struct PayoutOrder {
  std::string bill_no;   // the merchant's bill number, unique per withdrawal
  std::string openid;    // the WeChat account paid
  std::int64_t units = 0;  // 1/10000 yuan
  std::string description;
};

// What the provider says about a bill.
enum class BillState {
  Paid,        // the money reached the player
  Processing,  // accepted, not final yet: query again later
  Failed,      // refused for good (the reason says why); no money left
  NotFound,    // the provider never received this bill
  Unknown,     // no answer (time-out, provider unreachable): nothing is known
};

struct PayoutAnswer {
  BillState state = BillState::Unknown;
  std::string reason;  // for Failed and Unknown
};

class PayoutProvider {
 public:
  virtual ~PayoutProvider() = default;
  virtual PayoutAnswer Transfer(const PayoutOrder& order) = 0;
  virtual PayoutAnswer Query(const std::string& billNo) = 0;
  // Named in what the operator tool prints.
  virtual std::string Name() const = 0;
};

const char* ToString(BillState state);

}  // namespace server
