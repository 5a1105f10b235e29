// Crash-test helper for scripts/crashtest.
//
//   storage_crash_writer write URL FIRST   writes numbered items from FIRST on, with several
//                                          threads, printing "ack N" after each write returned;
//                                          runs until it is killed
//   storage_crash_writer verify URL        reads the "ack N" lines on stdin and checks that the
//                                          store holds every acknowledged item
//
// Even numbers are record saves (key "rec-N"), odd numbers reward claims (reward id N, one
// unit), so both the plain write path and the money path are covered. The verifier also
// checks that the balance equals the sum of the ledger.

#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <iostream>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include <fmt/format.h>

#include "storage/Storage.h"

namespace {

constexpr const char* kDevice = "crash-test-device";
constexpr int kThreads = 4;
constexpr int64_t kNow = 1'700'000'000;

int64_t CrashAccount(server::Storage& store) {
    server::DeviceLogin login;
    login.device_id = kDevice;
    return store.LoginByDevice(login, kNow).account.id;
}

// One write(2) per line: the line is in the pipe before the next write starts, and nothing
// waits in a user-space buffer when the process is killed.
void Acknowledge(int64_t number) {
    static std::mutex output;
    std::lock_guard lock(output);
    const std::string line = fmt::format("ack {}\n", number);
    if (::write(STDOUT_FILENO, line.data(), line.size()) != static_cast<ssize_t>(line.size())) std::_Exit(3);
}

int Write(const std::string& url, int64_t first) {
    auto store = server::OpenStorage(url);
    const int64_t user = CrashAccount(*store);
    std::atomic<int64_t> next{first};
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([&] {
            for (;;) {
                const int64_t number = next++;
                if (number % 2 == 0) {
                    store->SaveUserData(user, fmt::format("rec-{}", number), fmt::format("{{\"n\":{}}}", number), kNow);
                } else {
                    server::ClaimRequest claim;
                    claim.user_id = user;
                    claim.idempotency_key = fmt::format("claim-{}", number);
                    claim.reward_id = number;
                    claim.units = 1;
                    claim.now = kNow;
                    if (store->ClaimReward(claim).status != server::ClaimStatus::granted) std::_Exit(4);
                }
                Acknowledge(number);
            }
        });
    }
    for (auto& thread : threads) thread.join();
    return 0;
}

int Verify(const std::string& url) {
    std::set<int64_t> acknowledged;
    std::string word;
    int64_t number = 0;
    while (std::cin >> word >> number) {
        if (word == "ack") acknowledged.insert(number);
    }
    auto store = server::OpenStorage(url);
    auto account = store->FindAccountByDevice(kDevice);
    std::set<std::string> claimed;
    int64_t ledger_sum = 0;
    if (account) {
        for (const auto& entry : store->Ledger(account->id)) {
            claimed.insert(entry.reference);
            ledger_sum += entry.units;
        }
    }
    int64_t lost = 0;
    for (int64_t n : acknowledged) {
        bool present = false;
        if (account && n % 2 == 0) {
            auto found = store->GetUserData(account->id, {fmt::format("rec-{}", n)});
            present = found.size() == 1 && found[0].value == fmt::format("{{\"n\":{}}}", n);
        } else if (account) {
            present = claimed.count(std::to_string(n)) == 1;
        }
        if (!present) {
            ++lost;
            std::cerr << "lost item " << n << "\n";
        }
    }
    const bool consistent = !account || account->money_units == ledger_sum;
    if (!consistent) {
        std::cerr << fmt::format("balance {} differs from the ledger sum {}\n", account->money_units, ledger_sum);
    }
    std::cout << fmt::format("acknowledged={} lost={}\n", acknowledged.size(), lost);
    return lost == 0 && consistent ? 0 : 1;
}

} // namespace

int main(int argc, char** argv) {
    try {
        const std::vector<std::string> args(argv, argv + argc);
        if (args.size() == 4 && args[1] == "write") return Write(args[2], std::stoll(args[3]));
        if (args.size() == 3 && args[1] == "verify") return Verify(args[2]);
        std::cerr << "usage: storage_crash_writer write URL FIRST | verify URL < acks\n";
        return 2;
    } catch (const std::exception& e) {
        std::cerr << "storage_crash_writer: " << e.what() << "\n";
        return 1;
    }
}
