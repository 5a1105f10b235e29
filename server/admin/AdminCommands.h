#pragma once
// What the operator tool does, one function per command. Each writes its answer to `out`,
// problems to `err`, and returns the process exit code (0 done, 1 refused or not found).

#include <cstdint>
#include <optional>
#include <ostream>
#include <string>

#include "payout/PayoutProvider.h"
#include "storage/Storage.h"

namespace server {

class AdminCommands {
public:
    // `payout` pays approved withdrawals; none: paying is refused.
    AdminCommands(Storage& store, std::ostream& out, std::ostream& err, PayoutProvider* payout = nullptr)
        : store_(store), out_(out), err_(err), payout_(payout) {}

    int ListWithdrawals(std::optional<WithdrawalState> state);
    // pending -> approved.
    int ApproveWithdrawal(int64_t id, int64_t now);
    // Pays an approved withdrawal through the payout provider under its bill number, or
    // settles a paying one by querying its bill first (see docs/withdrawals.md).
    int PayWithdrawal(int64_t id, int64_t now);
    int RejectWithdrawal(int64_t id, int64_t now);
    // key: "config" or "withdraw".
    int GetConfig(const std::string& key);
    // Stores the file's text as it is (decimal amounts keep their digits) once it proves to
    // be one JSON object.
    int SetConfig(const std::string& key, const std::string& file);
    int ShowAccount(int64_t id);
    int ShowAccountOfDevice(const std::string& device_id);
    int ResetAccount(int64_t id);

private:
    int Refused(const TransitionResult& result, int64_t id, const char* what);
    // After the provider's answer for a paying withdrawal: paid, back to approved, or left paying.
    int Settle(const Withdrawal& w, const std::string& bill, const PayoutAnswer& answer, int64_t now);
    void PrintAccount(const Account& account);

    Storage& store_;
    std::ostream& out_;
    std::ostream& err_;
    PayoutProvider* payout_;
};

// The merchant's bill number of a withdrawal: fixed by its id, so it can only ever be used once.
std::string BillNumber(int64_t withdrawal_id);

// Money units (1/10000 yuan) as a yuan amount with four decimals: 12345 -> "1.2345".
std::string FormatYuan(int64_t units);

} // namespace server
