#pragma once
// What the operator tool does, one function per command. Each writes its answer to `out`,
// problems to `err`, and returns the process exit code (0 done, 1 refused or not found).

#include <cstdint>
#include <optional>
#include <ostream>
#include <string>

#include "storage/Storage.h"

namespace server {

class AdminCommands {
public:
    AdminCommands(Storage& store, std::ostream& out, std::ostream& err) : store_(store), out_(out), err_(err) {}

    int ListWithdrawals(std::optional<WithdrawalState> state);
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
    int Transition(int64_t id, bool pay, int64_t now);
    void PrintAccount(const Account& account);

    Storage& store_;
    std::ostream& out_;
    std::ostream& err_;
};

// Money units (1/10000 yuan) as a yuan amount with four decimals: 12345 -> "1.2345".
std::string FormatYuan(int64_t units);

} // namespace server
