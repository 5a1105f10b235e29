// The storage contract, run against every backend.

#include <gtest/gtest.h>

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <optional>
#include <future>
#include <thread>
#include <vector>

#include "ScratchStore.h"

namespace server::test {
namespace {

// Drives a Storage object through its public calls and checks both the returned results and what
// can be read back afterwards from accounts, ledger, records and lists. The parameterised cases
// run once per backend, on a scratch database made in SetUp and let go in TearDown, so their
// counts and ids start from an empty store. Time and day are arguments of the store's calls, which
// lets a case sit exactly on a boundary without waiting. Race cases open a second store object on
// the same database and compare totals after joining their threads; queued saves are awaited
// through their callbacks before anything is read.
constexpr int64_t kNow = 1'700'000'000;
// The whole days of 86,400 seconds in kNow: 1,700,000,000 / 86,400 is 19,675.9, rounded down.
// Requests carry the day separately from the time, so a test can move one and leave the other.
constexpr int64_t kDay = 19'675;

// The parameter is the backend name handed to ScratchStore. The fixture owns both the scratch
// database and one store opened on it; a test may close and reopen store_ at will, since the data
// belongs to scratch_.
class StorageTest : public ::testing::TestWithParam<std::string> {
protected:
    // GTEST_SKIP returns from here, and a skip in SetUp also keeps the test body from running, so
    // no body meets a null store_. TearDown still runs in that case.
    void SetUp() override {
        scratch_ = std::make_unique<ScratchStore>(GetParam());
        if (scratch_->skip_reason()) GTEST_SKIP() << *scratch_->skip_reason();
        store_ = scratch_->Open();
    }
    // The store goes first because it was opened on the database scratch_ stands for. Resetting an
    // empty pointer does nothing, which covers skipped tests and those that closed store_
    // themselves.
    void TearDown() override {
        store_.reset();
        scratch_.reset();
    }

    // The application id is fixed at 7 and ends up on the account. Withdraw sets no application,
    // yet the withdrawal test expects 7 on the stored withdrawal. Version and country default to
    // empty, which a repeated login treats as "keep what is stored".
    static DeviceLogin Device(const std::string& device_id, const std::string& app_version = "",
                              const std::string& country = "") {
        DeviceLogin login;
        login.app_id = 7;
        login.device_id = device_id;
        login.app_version = app_version;
        login.country = country;
        return login;
    }
    // Logging in twice with one device id gives the same account, so a test that needs several
    // accounts must pass a different name for each.
    int64_t NewAccount(const std::string& device = "device-1") {
        return store_->LoginByDevice(Device(device), kNow).account.id;
    }
    // Without a cap the claim is not limited; a cap of 0 refuses even the first one. The time
    // stays kNow whatever day is passed, so a claim for another day differs from its neighbours in
    // the day field alone.
    ClaimResult Claim(int64_t user, const std::string& key, int64_t reward_id, int64_t units,
                      std::optional<int64_t> cap = std::nullopt, int64_t day = kDay) {
        ClaimRequest request;
        request.user_id = user;
        request.idempotency_key = key;
        request.reward_id = reward_id;
        request.type = "rv";
        request.units = units;
        request.day = day;
        request.max_per_day = cap;
        request.now = kNow;
        return store_->ClaimReward(request);
    }
    // Builds the request without sending it, so a test can change caps, type or debit first.
    // Requests made here share tier t1 and kDay, so two of them on one account compete for the
    // same tier and the same daily slots.
    static WithdrawalRequest Withdraw(int64_t user, const std::string& key, int64_t units) {
        WithdrawalRequest request;
        request.user_id = user;
        request.idempotency_key = key;
        request.wd_type = 1;
        request.units = units;
        request.tier_key = "t1";
        request.day = kDay;
        request.now = kNow;
        return request;
    }

    std::unique_ptr<ScratchStore> scratch_;
    std::unique_ptr<Storage> store_;
};

// A login is an insert or an update keyed by device id: the second call keeps the id and
// created_at, moves login_at, and overwrites just the texts that are not empty.
TEST_P(StorageTest, DeviceLoginCreatesOneGuestAccountAndRefreshesLoginTime) {
    auto first = store_->LoginByDevice(Device("d1", "103", "cn"), kNow);
    EXPECT_TRUE(first.created);
    EXPECT_EQ(first.account.device_id, "d1");
    EXPECT_EQ(first.account.created_at, kNow);
    EXPECT_EQ(first.account.money_units, 0);

    auto again = store_->LoginByDevice(Device("d1", "104"), kNow + 60);
    EXPECT_FALSE(again.created);
    EXPECT_EQ(again.account.id, first.account.id);
    EXPECT_EQ(again.account.login_at, kNow + 60);
    EXPECT_EQ(again.account.created_at, kNow);
    EXPECT_EQ(again.account.app_version, "104");
    EXPECT_EQ(again.account.country, "cn"); // empty texts keep the stored value

    // Look-ups by device and by id must agree on the whole account. An unknown device or id gives
    // an empty result, while an empty device id throws: accepted, it would put clients that send
    // none on one shared account.
    EXPECT_NE(store_->LoginByDevice(Device("d2"), kNow).account.id, first.account.id);
    EXPECT_EQ(store_->FindAccountByDevice("d1"), store_->GetAccount(first.account.id));
    EXPECT_FALSE(store_->FindAccountByDevice("nobody"));
    EXPECT_FALSE(store_->GetAccount(first.account.id + 1000));
    EXPECT_THROW(store_->LoginByDevice(Device(""), kNow), StorageError);
}

// Eight threads race to insert the same device. The losers must get the winner's account instead
// of a duplicate-key error, and exactly one result may say it was created.
TEST_P(StorageTest, ConcurrentFirstLoginsOfOneDeviceShareOneAccount) {
    std::vector<std::thread> threads;
    // Sized before the threads start, so each writes its own element, nothing reallocates and no
    // lock is needed. The results are read after the joins.
    std::vector<LoginResult> results(8);
    for (size_t i = 0; i < results.size(); ++i) {
        threads.emplace_back([&, i] { results[i] = store_->LoginByDevice(Device("same"), kNow); });
    }
    for (auto& thread : threads) thread.join();
    int created = 0;
    for (const auto& result : results) {
        created += result.created;
        EXPECT_EQ(result.account.id, results.front().account.id);
    }
    EXPECT_EQ(created, 1);
}

// Fields left unset in the update must survive, and a later bind must keep what the update wrote:
// did is still "fingerprint" after BindOpenId. Both calls return the account as stored after the
// change, or an empty result when the id is unknown.
TEST_P(StorageTest, UpdateAndBindChangeOnlyTheGivenFields) {
    const int64_t user = NewAccount();
    AccountUpdate update;
    update.did = "fingerprint";
    update.device_type = 2;
    auto updated = store_->UpdateAccount(user, update, kNow + 5);
    ASSERT_TRUE(updated);
    EXPECT_EQ(updated->did, "fingerprint");
    EXPECT_EQ(updated->device_type, 2);
    EXPECT_EQ(updated->update_at, kNow + 5);
    EXPECT_EQ(updated->device_id, "device-1");

    auto bound = store_->BindOpenId(user, "open-1", "union-1", "小明", "https://a/b.png", kNow + 9);
    ASSERT_TRUE(bound);
    EXPECT_EQ(bound->openid, "open-1");
    EXPECT_EQ(bound->unionid, "union-1");
    EXPECT_EQ(bound->name, "小明");
    EXPECT_EQ(bound->avatar_url, "https://a/b.png");
    EXPECT_EQ(bound->did, "fingerprint");
    EXPECT_EQ(store_->GetAccount(user), bound);

    EXPECT_FALSE(store_->UpdateAccount(user + 1000, update, kNow));
    EXPECT_FALSE(store_->BindOpenId(user + 1000, "o", "u", "n", "a", kNow));
}

TEST_P(StorageTest, SessionsExpireAndCanBeDropped) {
    const int64_t user = NewAccount();
    const std::string hash = SessionTokenHash("token-a");
    store_->CreateSession(user, hash, kNow + 100);
    store_->CreateSession(user, SessionTokenHash("token-b"), kNow + 10);

    struct Case {
        int64_t now;
        bool found;
    };
    // The expiry second itself no longer counts as live: a session ending at kNow + 100 is found
    // at kNow + 99 and gone at kNow + 100.
    for (const Case& c : {Case{kNow, true}, Case{kNow + 99, true}, Case{kNow + 100, false}, Case{kNow + 500, false}}) {
        EXPECT_EQ(store_->FindSession(hash, c.now).has_value(), c.found) << "at " << c.now - kNow;
    }
    EXPECT_EQ(store_->FindSession(hash, kNow), user);
    EXPECT_FALSE(store_->FindSession(SessionTokenHash("other"), kNow));

    // At kNow + 50 the session of token-b, which ended at kNow + 10, is removed, and the one
    // ending at kNow + 100 stays, hence a count of 1.
    EXPECT_EQ(store_->DeleteExpiredSessions(kNow + 50), 1);
    EXPECT_TRUE(store_->FindSession(hash, kNow));
    store_->DeleteSessionsOf(user);
    EXPECT_FALSE(store_->FindSession(hash, kNow));
}

// A record is identified by account and key together: a second save replaces the value, and an
// equal key of another account is untouched.
TEST_P(StorageTest, RecordsUpsertPerAccountAndKey) {
    const int64_t a = NewAccount("a");
    const int64_t b = NewAccount("b");
    store_->SaveUserData(a, "user_info", R"({"Gold":1})", kNow);
    store_->SaveUserData(a, "user_info", R"({"Gold":500})", kNow + 1);
    store_->SaveUserDataEntries(a, {{"other", "{}"}, {"third", "[1]"}}, kNow);
    store_->SaveUserData(b, "user_info", R"({"Gold":2})", kNow);

    // Entries come back in the order the keys were asked for, and a missing key is left out
    // without a placeholder. A caller must therefore match by key, not by position: three keys
    // asked here give two entries.
    EXPECT_EQ(store_->GetUserData(a, {"third", "missing", "user_info"}),
              (std::vector<UserDataEntry>{{"third", "[1]"}, {"user_info", R"({"Gold":500})"}}));
    EXPECT_EQ(store_->GetUserData(b, {"user_info", "other"}),
              (std::vector<UserDataEntry>{{"user_info", R"({"Gold":2})"}}));
    EXPECT_TRUE(store_->GetUserData(a, {}).empty());
}

// A cache entry is one row per account and table, so saving table0 twice replaces its value and
// its write time, and the hour is stored as given.
TEST_P(StorageTest, CacheKeepsValueHourAndWriteTimeAndResetClearsOnlyRecords) {
    const int64_t user = NewAccount();
    EXPECT_FALSE(store_->GetCache(user, "table0"));
    store_->SaveCache(user, "table0", 0, R"({"TodayCollectCount":20})", kNow);
    store_->SaveCache(user, "table0", 0, R"({"TodayCollectCount":19})", kNow + 30);
    store_->SaveCache(user, "table9", 21, "{}", kNow);
    EXPECT_EQ(store_->GetCache(user, "table0"), (CacheEntry{R"({"TodayCollectCount":19})", 0, kNow + 30}));
    EXPECT_EQ(store_->GetCache(user, "table9"), (CacheEntry{"{}", 21, kNow}));

    store_->SaveUserData(user, "user_info", "{}", kNow);
    ASSERT_EQ(Claim(user, "k1", 1, 300).status, ClaimStatus::granted);
    // Three rows go: the table0 and table9 entries and the user_info record. The money is no
    // record, so the balance of 300 and its ledger row outlive the reset.
    EXPECT_EQ(store_->ResetUser(user), 3);
    EXPECT_FALSE(store_->GetCache(user, "table0"));
    EXPECT_TRUE(store_->GetUserData(user, {"user_info"}).empty());
    EXPECT_EQ(store_->GetAccount(user)->money_units, 300);
    EXPECT_EQ(store_->Ledger(user).size(), 1u);
}

// The cap counts grants per account, reward id and day. With a cap of 2 the third claim of id 11
// is refused, while another id or the next day starts from zero.
TEST_P(StorageTest, ClaimsStopAtTheDailyCapOfTheirRewardId) {
    const int64_t user = NewAccount();
    std::vector<ClaimStatus> statuses;
    for (int i = 0; i < 3; ++i) statuses.push_back(Claim(user, "a" + std::to_string(i), 11, 3000, 2).status);
    EXPECT_EQ(statuses, (std::vector{ClaimStatus::granted, ClaimStatus::granted, ClaimStatus::daily_limit}));

    EXPECT_EQ(Claim(user, "other-id", 12, 100, 2).status, ClaimStatus::granted);
    EXPECT_EQ(Claim(user, "next-day", 11, 3000, 2, kDay + 1).status, ClaimStatus::granted);
    // Two grants of id 11 already stand on kDay, so this passes because no cap is given, not
    // because there is room. It also brings the account's daily figures back from kDay + 1 to
    // kDay.
    EXPECT_EQ(Claim(user, "uncapped", 11, 1, std::nullopt).status, ClaimStatus::granted);
    auto zero_cap = Claim(user, "zero", 13, 5, 0);
    EXPECT_EQ(zero_cap.status, ClaimStatus::daily_limit);
    EXPECT_EQ(zero_cap.granted_units, 0);

    auto account = *store_->GetAccount(user);
    // Five grants add up to 12,101 less the refused 3,000, which is 9,101. The refused claims
    // touch neither the balance nor the ledger, so the ledger below has five rows.
    EXPECT_EQ(account.money_units, 3000 + 3000 + 100 + 3000 + 1);
    EXPECT_EQ(account.total_money_units, account.money_units);
    EXPECT_EQ(account.daily_day, kDay); // the uncapped claim came last, on kDay
    // The daily figures describe a single day and start over when a claim arrives for a different
    // one. The sequence of days was kDay, kDay + 1, kDay, so only the last claim of 1 unit is left
    // in them, not the earlier ones of kDay.
    EXPECT_EQ(account.daily_count, 1);
    EXPECT_EQ(account.daily_amount_units, 1);

    auto ledger = store_->Ledger(user);
    ASSERT_EQ(ledger.size(), 5u);
    EXPECT_EQ(ledger[0].kind, "reward");
    EXPECT_EQ(ledger[0].reference, "11");
    EXPECT_EQ(ledger[0].detail, "rv");
    EXPECT_EQ(ledger.back().balance_after_units, account.money_units);
}

// The first answer to an idempotency key is stored, refusals included, and given back for later
// requests with that key. This is what lets a client repeat a claim after a lost reply without
// being paid twice.
TEST_P(StorageTest, ClaimReplayReturnsTheFirstAnswerWithoutSecondEffect) {
    const int64_t user = NewAccount();
    const int64_t other = NewAccount("other");
    auto first = Claim(user, "same-key", 1, 700, 1);
    auto refused = Claim(user, "refused-key", 1, 700, 1);
    ASSERT_EQ(first.status, ClaimStatus::granted);
    ASSERT_EQ(refused.status, ClaimStatus::daily_limit);

    // The repeat asks for 9,999 units but is answered with the 700 granted first: the stored
    // answer decides, not the new request.
    auto replay = Claim(user, "same-key", 1, 9999, 1);
    EXPECT_EQ(replay.status, ClaimStatus::replayed);
    EXPECT_EQ(replay.first_status, ClaimStatus::granted);
    EXPECT_EQ(replay.granted_units, 700);
    EXPECT_EQ(replay.balance_units, 700);
    // A cap of 5 would leave room now, but the key was already answered with a refusal. A client
    // that wants another try needs a new key.
    auto refused_replay = Claim(user, "refused-key", 1, 700, 5);
    EXPECT_EQ(refused_replay.status, ClaimStatus::replayed);
    EXPECT_EQ(refused_replay.first_status, ClaimStatus::daily_limit);

    EXPECT_EQ(store_->GetAccount(user)->money_units, 700);
    EXPECT_EQ(store_->Ledger(user).size(), 1u);
    // Keys belong to their account.
    EXPECT_EQ(Claim(other, "same-key", 1, 50, 1).status, ClaimStatus::granted);
}

// Two kinds of refusal are kept apart. An unknown account is an ordinary outcome reported as a
// status; an empty key, a negative claim or a withdrawal of zero units is a malformed request and
// throws.
TEST_P(StorageTest, MoneyRequestsOnUnknownAccountsAndWithoutKeysAreRefused) {
    EXPECT_EQ(Claim(424242, "k", 1, 10).status, ClaimStatus::no_account);
    EXPECT_EQ(store_->CreateWithdrawal(Withdraw(424242, "k", 10)).status, WithdrawalStatus::no_account);
    const int64_t user = NewAccount();
    EXPECT_THROW(Claim(user, "", 1, 10), StorageError);
    EXPECT_THROW(Claim(user, "neg", 1, -10), StorageError);
    EXPECT_THROW(store_->CreateWithdrawal(Withdraw(user, "", 10)), StorageError);
    EXPECT_THROW(store_->CreateWithdrawal(Withdraw(user, "zero", 0)), StorageError);
}

// A withdrawal takes the units from the balance when it is created, not when it is paid, so money
// waiting for a decision cannot be spent again. Repeating the key returns the same withdrawal and
// leaves balance, list and ledger as they were.
TEST_P(StorageTest, WithdrawalDebitsTheBalanceAndReplaysUnchanged) {
    const int64_t user = NewAccount();
    Claim(user, "c", 1, 5000);
    auto created = store_->CreateWithdrawal(Withdraw(user, "w1", 3000));
    ASSERT_EQ(created.status, WithdrawalStatus::created);
    ASSERT_TRUE(created.withdrawal);
    EXPECT_EQ(created.balance_units, 2000);
    EXPECT_EQ(created.withdrawal->status, WithdrawalState::pending);
    EXPECT_EQ(created.withdrawal->units, 3000);
    EXPECT_EQ(created.withdrawal->debited_units, 3000);
    EXPECT_EQ(created.withdrawal->app_id, 7);
    EXPECT_EQ(store_->GetAccount(user)->money_units, 2000);

    auto replay = store_->CreateWithdrawal(Withdraw(user, "w1", 3000));
    EXPECT_EQ(replay.status, WithdrawalStatus::replayed);
    EXPECT_EQ(replay.first_status, WithdrawalStatus::created);
    EXPECT_EQ(replay.withdrawal, created.withdrawal);
    EXPECT_EQ(replay.balance_units, 2000);
    EXPECT_EQ(store_->GetAccount(user)->money_units, 2000);
    EXPECT_EQ(store_->ListWithdrawals(user).size(), 1u);

    auto ledger = store_->Ledger(user);
    // One row for the claim and one for the debit. The debit is negative, so the rows sum to the
    // balance, 5,000 - 3,000 = 2,000, and its reference is the withdrawal's id.
    ASSERT_EQ(ledger.size(), 2u);
    EXPECT_EQ(ledger[1].kind, "withdrawal");
    EXPECT_EQ(ledger[1].units, -3000);
    EXPECT_EQ(ledger[1].reference, std::to_string(created.withdrawal->id));

    // A payout outside the balance (the check-in streak) records a withdrawal only.
    auto streak = Withdraw(user, "w2", 8000);
    // With the debit off, the balance is not consulted either: 8,000 units pass on an account
    // holding 2,000, which stays at 2,000.
    streak.debit_balance = false;
    streak.wd_type = 5;
    auto payout = store_->CreateWithdrawal(streak);
    ASSERT_EQ(payout.status, WithdrawalStatus::created);
    EXPECT_EQ(payout.withdrawal->debited_units, 0);
    EXPECT_EQ(store_->GetAccount(user)->money_units, 2000);
    EXPECT_EQ(store_->ListWithdrawals(user).front().id, payout.withdrawal->id); // newest first
}

// A refused withdrawal must leave no trace in the balance and return no withdrawal, but it does
// return the current balance and is remembered under its key.
TEST_P(StorageTest, WithdrawalRefusalsLeaveTheBalanceAlone) {
    struct Case {
        const char* name;
        int64_t balance;
        int64_t units;
        std::optional<int64_t> max_per_day;
        bool once_per_tier;
        WithdrawalStatus expected;
    };
    // The balance column is what remains after an earlier withdrawal of 1,000 units. For "one unit
    // short", 3,999 are claimed, 1,000 leave, and 3,000 are asked of the remaining 2,999. In the
    // last row the cap of 2 still has one slot free, so the used tier alone causes the refusal.
    const Case cases[] = {
        {"balance equal to amount", 3000, 3000, std::nullopt, false, WithdrawalStatus::created},
        {"balance one unit short", 2999, 3000, std::nullopt, false, WithdrawalStatus::insufficient_balance},
        {"daily cap reached by the earlier one", 9000, 3000, 1, false, WithdrawalStatus::daily_limit},
        {"tier already used", 9000, 3000, std::nullopt, true, WithdrawalStatus::tier_used},
        {"used tier under a cap with room", 9000, 3000, 2, true, WithdrawalStatus::tier_used},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The case name doubles as the device id, which gives each case its own account and keeps
        // its balance, tiers and daily slots apart from the others.
        const int64_t user = NewAccount(c.name);
        // Every account first withdraws 1000 once on tier t1 the same day.
        Claim(user, "c", 1, c.balance + 1000);
        ASSERT_EQ(store_->CreateWithdrawal(Withdraw(user, "earlier", 1000)).status, WithdrawalStatus::created);
        auto request = Withdraw(user, "now", c.units);
        request.max_per_day = c.max_per_day;
        request.once_per_tier = c.once_per_tier;
        auto result = store_->CreateWithdrawal(request);
        EXPECT_EQ(result.status, c.expected);
        const int64_t expected_balance = c.expected == WithdrawalStatus::created ? c.balance - c.units : c.balance;
        EXPECT_EQ(result.balance_units, expected_balance);
        EXPECT_EQ(store_->GetAccount(user)->money_units, expected_balance);
        EXPECT_EQ(result.withdrawal.has_value(), c.expected == WithdrawalStatus::created);
        // A refusal replays as a refusal even once it would now pass.
        request.max_per_day = std::nullopt;
        request.once_per_tier = false;
        // The key is the same as before, so this reads the stored answer through first_status. The
        // limits were lifted just above to show that they are not evaluated again.
        EXPECT_EQ(store_->CreateWithdrawal(request).first_status, c.expected);
    }
}

// The path is pending, approved, in payout, paid, with a way back from payout to approved and a
// rejection out of pending. A step from any wrong state is answered with not_pending, whichever
// state the step needed, and changes nothing.
TEST_P(StorageTest, WithdrawalsMoveOnlyAlongTheirStatesAndRejectionRefunds) {
    const int64_t user = NewAccount();
    Claim(user, "c", 1, 10000);
    auto paid_id = store_->CreateWithdrawal(Withdraw(user, "w1", 3000)).withdrawal->id;
    auto rejected_id = store_->CreateWithdrawal(Withdraw(user, "w2", 4000)).withdrawal->id;
    // Both withdrawals are debited already: 10,000 - 3,000 - 4,000 = 3,000.
    ASSERT_EQ(store_->GetAccount(user)->money_units, 3000);

    EXPECT_EQ(store_->PayWithdrawal(paid_id, kNow + 5).status, TransitionStatus::not_pending);  // not approved yet
    EXPECT_EQ(store_->BeginPayout(paid_id, kNow + 5).status, TransitionStatus::not_pending);
    ASSERT_EQ(store_->ApproveWithdrawal(paid_id, kNow + 6).status, TransitionStatus::changed);
    // Starting the payout claims the withdrawal: a second start is refused, so two workers cannot
    // both send the money, and a rejection is refused, since a refund could come on top of a
    // payment already sent.
    ASSERT_EQ(store_->BeginPayout(paid_id, kNow + 7).status, TransitionStatus::changed);
    EXPECT_EQ(store_->BeginPayout(paid_id, kNow + 7).status, TransitionStatus::not_pending);  // one payout at a time
    EXPECT_EQ(store_->RejectWithdrawal(paid_id, kNow + 8).status, TransitionStatus::not_pending);  // may be on its way
    // A payout that ended without payment goes back to approved, not to pending, so it can be
    // started again without another approval.
    ASSERT_EQ(store_->EndPayoutUnpaid(paid_id, kNow + 8).withdrawal->status, WithdrawalState::approved);
    ASSERT_EQ(store_->BeginPayout(paid_id, kNow + 9).status, TransitionStatus::changed);

    auto paid = store_->PayWithdrawal(paid_id, kNow + 10);
    EXPECT_EQ(paid.status, TransitionStatus::changed);
    EXPECT_EQ(paid.withdrawal->status, WithdrawalState::paid);
    EXPECT_EQ(paid.withdrawal->updated_at, kNow + 10);

    // Rejecting gives the debited units back in the same step: 3,000 + 4,000 = 7,000, recorded as
    // a refund row so that the ledger still adds up to the balance.
    auto rejected = store_->RejectWithdrawal(rejected_id, kNow + 20);
    EXPECT_EQ(rejected.status, TransitionStatus::changed);
    EXPECT_EQ(rejected.withdrawal->status, WithdrawalState::rejected);
    EXPECT_EQ(store_->GetAccount(user)->money_units, 7000);
    auto ledger = store_->Ledger(user);
    EXPECT_EQ(ledger.back().kind, "refund");
    EXPECT_EQ(ledger.back().units, 4000);
    EXPECT_EQ(ledger.back().balance_after_units, 7000);

    struct Case {
        const char* name;
        bool pay;
        int64_t id;
        TransitionStatus expected;
    };
    // Both end states are tried with both steps, then an id that does not exist, which must be
    // told apart as not_found. Rejecting the rejected one again is the case that would refund
    // twice; the balance and the ledger size are checked after the loop.
    for (const Case& c : {Case{"pay paid", true, paid_id, TransitionStatus::not_pending},
                          Case{"reject paid", false, paid_id, TransitionStatus::not_pending},
                          Case{"pay rejected", true, rejected_id, TransitionStatus::not_pending},
                          Case{"reject rejected", false, rejected_id, TransitionStatus::not_pending},
                          Case{"pay unknown", true, rejected_id + 100, TransitionStatus::not_found},
                          Case{"reject unknown", false, rejected_id + 100, TransitionStatus::not_found}}) {
        auto result = c.pay ? store_->PayWithdrawal(c.id, kNow + 30) : store_->RejectWithdrawal(c.id, kNow + 30);
        EXPECT_EQ(result.status, c.expected) << c.name;
    }
    EXPECT_EQ(store_->GetAccount(user)->money_units, 7000); // no second refund
    EXPECT_EQ(store_->Ledger(user).size(), ledger.size());

    auto listed = [&](std::optional<WithdrawalState> state) {
        std::vector<int64_t> ids;
        for (const auto& w : store_->ListAllWithdrawals(state)) ids.push_back(w.id);
        return ids;
    };
    EXPECT_EQ(listed(WithdrawalState::paid), std::vector<int64_t>{paid_id});
    EXPECT_EQ(listed(WithdrawalState::rejected), std::vector<int64_t>{rejected_id});
    EXPECT_TRUE(listed(WithdrawalState::pending).empty());
    // Without a state filter the list runs from oldest to newest, the reverse of ListWithdrawals
    // for one account, which puts the newest first.
    EXPECT_EQ(listed(std::nullopt), (std::vector<int64_t>{paid_id, rejected_id}));
    EXPECT_EQ(store_->GetWithdrawal(paid_id), paid.withdrawal);
    EXPECT_FALSE(store_->GetWithdrawal(rejected_id + 100));
}

// Tier and daily limits count withdrawals that were not rejected. The cap of 1 and the tier would
// both block the second request if the rejected one still counted.
TEST_P(StorageTest, RejectedWithdrawalFreesItsTierAndDailySlot) {
    const int64_t user = NewAccount();
    Claim(user, "c", 1, 10000);
    auto request = Withdraw(user, "w1", 1000);
    request.once_per_tier = true;
    request.max_per_day = 1;
    auto first = store_->CreateWithdrawal(request);
    ASSERT_EQ(first.status, WithdrawalStatus::created);
    store_->RejectWithdrawal(first.withdrawal->id, kNow);
    // A new key is needed, because the old one would just replay the first answer and never reach
    // the limits.
    request.idempotency_key = "w2";
    EXPECT_EQ(store_->CreateWithdrawal(request).status, WithdrawalStatus::created);
}

// The cap check, the idempotency check and the payment have to hold as one step, also between
// store objects. A count read before another claim commits would let an eleventh grant through.
TEST_P(StorageTest, ConcurrentClaimsNeverPassTheCap) {
    const int64_t user = NewAccount();
    // A second store on the same database stands for a second server process.
    auto second = scratch_->Open();
    constexpr int kThreads = 8;
    constexpr int kPerThread = 6;
    std::atomic<int> granted{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([&, t] {
            Storage& store = t % 2 ? *second : *store_;
            for (int i = 0; i < kPerThread; ++i) {
                // Every thread also replays the key of a neighbour to race the idempotency check.
                for (int owner : {t, (t + 1) % kThreads}) {
                    // The 8 threads have 6 keys each, 48 keys in all, and each key is sent by two
                    // threads, so 96 requests compete for 10 grants of 100 units.
                    ClaimRequest claim;
                    claim.user_id = user;
                    claim.idempotency_key = "k" + std::to_string(owner) + "-" + std::to_string(i);
                    claim.reward_id = 5;
                    claim.units = 100;
                    claim.day = kDay;
                    claim.max_per_day = 10;
                    // The second request with a granted key is answered as replayed and is not
                    // counted, so the counter equals the number of payments made.
                    if (store.ClaimReward(claim).status == ClaimStatus::granted) ++granted;
                }
            }
        });
    }
    for (auto& thread : threads) thread.join();
    EXPECT_EQ(granted.load(), 10);
    EXPECT_EQ(store_->GetAccount(user)->money_units, 1000);
    EXPECT_EQ(store_->Ledger(user).size(), 10u);
}

// Eight withdrawals of 3,000 compete for 10,000 units under different keys and without caps, so
// the balance alone limits them: three fit and 1,000 remain.
TEST_P(StorageTest, ConcurrentWithdrawalsNeverOverdraw) {
    const int64_t user = NewAccount();
    Claim(user, "c", 1, 10000);
    auto second = scratch_->Open();
    std::atomic<int> created{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < 8; ++t) {
        threads.emplace_back([&, t] {
            Storage& store = t % 2 ? *second : *store_;
            if (store.CreateWithdrawal(Withdraw(user, "w" + std::to_string(t), 3000)).status ==
                WithdrawalStatus::created) {
                ++created;
            }
        });
    }
    for (auto& thread : threads) thread.join();
    EXPECT_EQ(created.load(), 3);
    EXPECT_EQ(store_->GetAccount(user)->money_units, 1000);
}

TEST_P(StorageTest, CheckInStreakCountsConsecutiveDays) {
    struct Case {
        const char* name;
        std::vector<int64_t> days;
        int64_t expected_days;
    };
    // The streak grows when the day is exactly one after the last, stays on the same or an earlier
    // day, and restarts at 1 after a gap. In the last row day 102 follows 100 and restarts at 1,
    // then 103 and 104 bring it to 3.
    const Case cases[] = {
        {"first check-in", {100}, 1},
        {"next day", {100, 101}, 2},
        {"same day twice", {100, 101, 101}, 2},
        {"missed a day", {100, 101, 103}, 1},
        {"clock went back", {100, 101, 99}, 2},
        {"restart then grow", {100, 102, 103, 104}, 3},
    };
    for (const Case& c : cases) {
        const int64_t user = NewAccount(c.name);
        CheckIn last;
        for (int64_t day : c.days) last = store_->RecordCheckIn(user, day, kNow + day);
        EXPECT_EQ(last.days, c.expected_days) << c.name;
        // Reading must give the same streak as the last write returned. In the "clock went back"
        // case this asks for day 99 while the last check-in is day 101, and the streak of 2 still
        // shows.
        EXPECT_EQ(store_->GetCheckIn(user, c.days.back()).days, c.expected_days) << c.name;
    }

    const int64_t user = NewAccount("reader");
    EXPECT_EQ(store_->GetCheckIn(user, 50).days, 0);
    store_->RecordCheckIn(user, 50, kNow);
    store_->RecordCheckIn(user, 51, kNow);
    EXPECT_EQ(store_->GetCheckIn(user, 52).days, 2); // yesterday's streak still stands today
    // With the last check-in on day 51, day 52 has been missed by day 53, so the streak reads 0.
    // It is worked out on reading: last_day keeps 51.
    EXPECT_EQ(store_->GetCheckIn(user, 53).days, 0);
    EXPECT_EQ(store_->GetCheckIn(user, 53).last_day, 51);
}

TEST_P(StorageTest, ConfigPayloadsAreUnsetUntilWritten) {
    EXPECT_FALSE(store_->GetConfigPayload("config"));
    store_->SetConfigPayload("config", R"({"paidui_number":10})");
    store_->SetConfigPayload("config", R"({"paidui_number":12})");
    store_->SetConfigPayload("withdraw", R"({"withdrawDailyMax":3})");
    EXPECT_EQ(store_->GetConfigPayload("config"), R"({"paidui_number":12})");
    EXPECT_EQ(store_->GetConfigPayload("withdraw"), R"({"withdrawDailyMax":3})");
}

// A hit is allowed while the count for its bucket and window, this hit included, is within the
// limit: with 3, the fourth is refused. Another window or another bucket has a counter of its own.
TEST_P(StorageTest, RateLimitCountsPerBucketAndWindow) {
    std::vector<bool> hits;
    for (int i = 0; i < 4; ++i) hits.push_back(store_->RateLimitHit("login:d1", 600, 3));
    EXPECT_EQ(hits, (std::vector<bool>{true, true, true, false}));
    EXPECT_TRUE(store_->RateLimitHit("login:d1", 660, 3));
    EXPECT_TRUE(store_->RateLimitHit("login:d2", 600, 3));
    EXPECT_FALSE(store_->RateLimitHit("login:d3", 600, 0));
    // Two counters are older than window 660: those of d1 and d2 at 600. The hit on d3 with limit
    // 0 was refused without leaving a counter, and the d1 counter of window 660 itself is kept.
    EXPECT_EQ(store_->DeleteRateLimitsBefore(660), 2);
    EXPECT_TRUE(store_->RateLimitHit("login:d1", 600, 3)); // its counter went with the old window

    std::atomic<int> allowed{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < 8; ++t) {
        threads.emplace_back([&] {
            // Eight threads make 40 hits against a limit of 12. Adding the returned bool counts
            // the allowed ones, so a lost update in the store's counter would show as more than
            // 12.
            for (int i = 0; i < 5; ++i) allowed += store_->RateLimitHit("claim:u1", 0, 12);
        });
    }
    for (auto& thread : threads) thread.join();
    EXPECT_EQ(allowed.load(), 12);
}

// Two store objects on one file or database stand for two servers sharing the store.
TEST_P(StorageTest, ARequestIdIsUsedOncePerSessionByEveryStoreObject) {
    const int64_t user = NewAccount();
    auto other = scratch_->Open();
    const RequestIdUse read{"session-a", "r-1", kNow};
    store_->RememberRequestId(read);
    EXPECT_THROW(other->RememberRequestId(read), RequestIdUsed);
    other->RememberRequestId({"session-b", "r-1", kNow});  // ids are per session

    const RequestIdUse save{"session-a", "s-1", kNow};
    store_->SaveUserDataEntriesOnce(save, user, {{"user_info", R"({"Gold":1})"}}, kNow);
    // A later save without an id moves the record on to 2, so if the refused repeat below did
    // write its old value, the final read would show 1.
    store_->SaveUserData(user, "user_info", R"({"Gold":2})", kNow + 1);
    EXPECT_THROW(other->SaveUserDataEntriesOnce(save, user, {{"user_info", R"({"Gold":1})"}}, kNow + 2),
                 RequestIdUsed);
    const RequestIdUse saveTwo{"session-a", "s-2", kNow};
    other->SaveUserDataEntriesOnce(saveTwo, user, {{"other", "{}"}, {"third", "[1]"}}, kNow);
    // One key of this repeat exists and the other would be overwritten; neither may change. The id
    // check and the writes stand or fall together, so "other" must still read {} at the end.
    EXPECT_THROW(store_->SaveUserDataEntriesOnce(saveTwo, user, {{"other", "[]"}, {"user_info", "{}"}}, kNow),
                 RequestIdUsed);
    // An id used by a read is used for a save too; the asynchronous forms fail alike.
    std::promise<std::exception_ptr> saveFailed;
    other->SaveUserDataEntriesOnceAsync(read, user, {{"user_info", "{}"}}, kNow,
                                        [&saveFailed](std::exception_ptr error) { saveFailed.set_value(error); });
    std::promise<std::exception_ptr> rememberFailed;
    other->RememberRequestIdAsync(save, [&rememberFailed](std::exception_ptr error) { rememberFailed.set_value(error); });
    // Waiting on both futures keeps the promises, which the callbacks hold by reference, alive
    // until the answers are in. The two cases cross over: a read's id tried for a save, and a
    // save's id tried for a read.
    for (std::exception_ptr failed : {saveFailed.get_future().get(), rememberFailed.get_future().get()}) {
        ASSERT_TRUE(failed);
        EXPECT_THROW(std::rethrow_exception(failed), RequestIdUsed);
    }
    EXPECT_EQ(store_->GetUserData(user, {"user_info", "other", "third"}),
              (std::vector<UserDataEntry>{{"user_info", R"({"Gold":2})"}, {"other", "{}"}, {"third", "[1]"}}));

    // Ids are forgotten by their request's time.
    store_->RememberRequestId({"session-a", "late", kNow + 100});
    // Four ids are older than kNow + 1: r-1 of both sessions, s-1 and s-2. The refused attempts
    // added none, and "late" stays until its own time has passed, so r-1 can be used again below
    // while "late" cannot.
    EXPECT_EQ(store_->DeleteRequestIdsBefore(kNow + 1), 4);
    other->RememberRequestId(read);
    EXPECT_THROW(other->RememberRequestId({"session-a", "late", kNow + 100}), RequestIdUsed);
}

// Eight threads try the same 10 ids, 80 attempts in all, through two store objects. Each id must
// let one save through and refuse the other seven, giving 10 and 70.
TEST_P(StorageTest, ConcurrentSavesWithOneRequestIdSaveOnce) {
    const int64_t user = NewAccount();
    auto other = scratch_->Open();
    std::atomic<int> saved{0};
    std::atomic<int> refused{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < 8; ++t) {
        threads.emplace_back([&, t] {
            Storage& store = t % 2 ? *other : *store_;
            for (int i = 0; i < 10; ++i) {
                const RequestIdUse id{"session", "save-" + std::to_string(i), kNow};
                try {
                    store.SaveUserDataEntriesOnce(id, user, {{"k" + std::to_string(i), std::to_string(t)}}, kNow);
                    ++saved;
                } catch (const RequestIdUsed&) {
                    // Just this exception is expected. Another one would leave the thread function
                    // and end the test program, so it cannot pass as a refusal.
                    ++refused;
                }
            }
        });
    }
    for (auto& thread : threads) thread.join();
    EXPECT_EQ(saved.load(), 10);
    EXPECT_EQ(refused.load(), 70);
}

TEST_P(StorageTest, DataSurvivesReopening) {
    const int64_t user = NewAccount();
    store_->SaveUserData(user, "user_info", R"({"Gold":9})", kNow);
    Claim(user, "c", 1, 1234);
    // The first store object must be gone before the reopening, so the values below can come from
    // the database alone and not from anything it held in memory.
    store_.reset();
    store_ = scratch_->Open();
    EXPECT_EQ(store_->GetUserData(user, {"user_info"}).at(0).value, R"({"Gold":9})");
    EXPECT_EQ(store_->GetAccount(user)->money_units, 1234);
}

// Writes arriving together must not share a failure: the four odd threads fail 20 times each, 80
// in all, and the records of the even threads must still be there.
TEST_P(StorageTest, AFailingWriteFailsAloneAmongConcurrentWrites) {
    const int64_t user = NewAccount();
    constexpr int kThreads = 8;
    std::atomic<int> failures{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([&, t] {
            for (int i = 0; i < 20; ++i) {
                const std::string key = "k" + std::to_string(t) + "-" + std::to_string(i);
                try {
                    // Odd threads write for an account that does not exist.
                    store_->SaveUserData(t % 2 ? user + 1000 : user, key, "{}", kNow);
                } catch (const StorageError&) {
                    ++failures;
                }
            }
        });
    }
    for (auto& thread : threads) thread.join();
    EXPECT_EQ(failures.load(), kThreads / 2 * 20);
    for (int t = 0; t < kThreads; t += 2) {
        for (int i = 0; i < 20; ++i) {
            const std::string key = "k" + std::to_string(t) + "-" + std::to_string(i);
            EXPECT_EQ(store_->GetUserData(user, {key}).size(), 1u) << key;
        }
    }
}

// Saves queued without waiting, as the server queues them: many at once, some of an account
// that does not exist, some signed with a request id the session used already, many of one
// record. Each answered save is stored, each failing one fails alone and stores nothing, and a
// record keeps the value queued last.
TEST_P(StorageTest, QueuedSavesLandOrFailAloneAndKeepTheirOrder) {
    const int64_t user = NewAccount();
    constexpr int kThreads = 4;
    constexpr int kSaves = 30;
    auto idOf = [](int t, int i) { return RequestIdUse{"token-hash", "r" + std::to_string(t) + "-" + std::to_string(i), kNow}; };
    // Every third signed save replays an id the session used before.
    for (int t = 0; t < kThreads; ++t) {
        // Uses up the ids for i = 0, 3, ... 27, which is 10 per thread, before any save is queued,
        // so which signed saves fail does not depend on timing.
        for (int i = 0; i < kSaves; i += 3) store_->RememberRequestId(idOf(t, i));
    }
    std::mutex mutex;
    std::condition_variable answered;
    int pending = 0;
    int failures = 0;
    int replays = 0;
    // The callback given to each queued save. Rethrowing is the way to learn the type inside an
    // exception_ptr; other errors count as plain failures and are swallowed, so none escapes into
    // the thread that runs the callback. Notifying under the lock keeps the waiting test from
    // going on, and destroying the condition variable, before the call is finished.
    auto counted = [&](std::exception_ptr error) {
        std::lock_guard lock(mutex);
        if (error) {
            ++failures;
            try {
                std::rethrow_exception(error);
            } catch (const RequestIdUsed&) {
                ++replays;
            } catch (...) {
            }
        }
        if (--pending == 0) answered.notify_all();
    };
    auto save = [&](int64_t owner, const std::string& key, const std::string& value,
                    std::optional<RequestIdUse> id = std::nullopt) {
        {
            std::lock_guard lock(mutex);
            // Counted before the save is queued, because its answer may arrive before the queuing
            // call returns. The lock is released first, since the callback takes the same mutex.
            ++pending;
        }
        if (id) return store_->SaveUserDataEntriesOnceAsync(*id, owner, {UserDataEntry{key, value}}, kNow, counted);
        store_->SaveUserDataEntriesAsync(owner, {UserDataEntry{key, value}}, kNow, counted);
    };
    // Text that needs quoting in SQL and arrays, and characters of more than one byte.
    const std::string quoted = R"({"v":"a,\"{b}\" NULL \\ 小吃街"})";
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([&, t] {
            for (int i = 0; i < kSaves; ++i) {
                const std::string suffix = std::to_string(t) + "-" + std::to_string(i);
                // Odd saves are of an account that does not exist.
                save(i % 2 ? user + 1000 : user, "k" + suffix, quoted);
                save(user, "signed" + suffix, quoted, idOf(t, i));
                // Each thread rewrites a record of its own, with values in order.
                save(user, "mine" + std::to_string(t), "{\"n\":" + std::to_string(i) + "}");
            }
        });
    }
    for (auto& thread : threads) thread.join();
    {
        std::unique_lock lock(mutex);
        // The count can touch zero while threads are still queuing, so the wait begins after the
        // joins, when it can no longer rise.
        answered.wait(lock, [&] { return pending == 0; });
    }
    // 4 threads with 10 used ids each make 40 replays. The odd, unsigned saves add 4 times 15
    // failures for the unknown account, so 100 fail in all.
    EXPECT_EQ(replays, kThreads * (kSaves / 3));
    EXPECT_EQ(failures, kThreads * (kSaves / 2) + replays);
    for (int t = 0; t < kThreads; ++t) {
        // Thirty saves of this record were queued by one thread, with n from 0 to 29. Reading 29
        // shows that they were neither reordered nor overtaken when the store wrote them in
        // groups.
        EXPECT_EQ(store_->GetUserData(user, {"mine" + std::to_string(t)}).at(0).value,
                  "{\"n\":" + std::to_string(kSaves - 1) + "}");
        for (int i = 0; i < kSaves; ++i) {
            const std::string suffix = std::to_string(t) + "-" + std::to_string(i);
            EXPECT_EQ(store_->GetUserData(user, {"k" + suffix}).size(), i % 2 ? 0u : 1u) << suffix;
            auto signedSave = store_->GetUserData(user, {"signed" + suffix});
            // The signed save is missing exactly where i is a multiple of 3, the ids used up
            // beforehand. ASSERT stops here on a mismatch, before the value is looked at.
            ASSERT_EQ(signedSave.size(), i % 3 ? 1u : 0u) << suffix;
            if (!signedSave.empty()) {
                EXPECT_EQ(signedSave.at(0).value, quoted);
            }
        }
    }
}

TEST_P(StorageTest, RefusesAStoreWrittenByANewerVersion) {
    // The store is closed before its version is changed behind its back, so the check is made by
    // the new opening. The message has to name the version found, which tells an operator why the
    // server will not start.
    store_.reset();
    scratch_->ExecuteRaw("UPDATE schema_version SET version = 99");
    try {
        scratch_->Open();
        FAIL() << "a newer schema was accepted";
    } catch (const StorageError& e) {
        EXPECT_NE(std::string(e.what()).find("schema version 99"), std::string::npos) << e.what();
    }
}

TEST_P(StorageTest, AStoreOfTheFirstVersionOpensAndMigrates) {
    // Take the store back to version 1, with two accounts bound to one WeChat identity (which
    // version 1 allowed), a pending session and a stored money answer.
    const int64_t first = NewAccount("device-a");
    const int64_t second = NewAccount("device-b");
    ASSERT_EQ(Claim(first, "key-1", 201, 30).status, ClaimStatus::granted);
    store_.reset();
    // The unique index has to go first, or the last statement could not give both accounts the
    // same openid. The version is set back as well, since it is what tells the next opening to
    // migrate.
    for (const char* sql : {"DROP INDEX accounts_openid", "DROP TABLE request_ids",
                            "ALTER TABLE accounts DROP COLUMN device_secret_hash",
                            "ALTER TABLE sessions DROP COLUMN app_id", "ALTER TABLE sessions DROP COLUMN sign_key",
                            "ALTER TABLE money_requests DROP COLUMN fingerprint",
                            "ALTER TABLE money_requests DROP COLUMN answer", "UPDATE schema_version SET version = 1",
                            "UPDATE accounts SET openid = 'o-shared', unionid = 'u-shared'"}) {
        scratch_->ExecuteRaw(sql);
    }
    // Inserted after the columns were dropped, so the row has just the three fields of the old
    // layout, and the migration must supply the application id and signing key.
    scratch_->ExecuteRaw("INSERT INTO sessions (token_hash, user_id, expires_at) VALUES ('old-hash', " +
                         std::to_string(first) + ", " + std::to_string(kNow + 100) + ")");

    store_ = scratch_->Open();
    // The identity stays with the earliest account; the later one is unbound again.
    EXPECT_EQ(store_->FindAccountByOpenId("o-shared")->id, first);
    EXPECT_EQ(store_->GetAccount(second)->openid, "");
    EXPECT_EQ(store_->GetAccount(second)->unionid, "");
    // Accounts wait for their secret; old sessions have no signing key.
    EXPECT_EQ(store_->GetAccount(first)->device_secret_hash, "");
    // A secret can be claimed once: the first hash is stored because none was there, and the
    // second is refused instead of replacing it.
    EXPECT_TRUE(store_->ClaimDeviceSecret(first, "hash-1"));
    EXPECT_FALSE(store_->ClaimDeviceSecret(first, "hash-2"));
    EXPECT_EQ(store_->FindLiveSession("old-hash", kNow), (SessionRecord{first, 0, ""}));
    // An old key still replays its first answer, whatever the request.
    ClaimRequest replay;
    replay.user_id = first;
    replay.idempotency_key = "key-1";
    replay.reward_id = 201;
    replay.units = 30;
    replay.day = kDay;
    replay.fingerprint = "anything";
    replay.now = kNow;
    EXPECT_EQ(store_->ClaimReward(replay).status, ClaimStatus::replayed);
    // And the identity cannot be bound twice from now on.
    EXPECT_EQ(store_->BindOpenId(second, "o-shared", "", "", "", kNow)->openid, "");
    store_.reset();
    // The version is current by now, so this opening must not repeat the steps that unbind
    // accounts or alter tables.
    store_ = scratch_->Open();  // opening again changes nothing
    EXPECT_EQ(store_->FindAccountByOpenId("o-shared")->id, first);
}

// The store's own URL parameters never reach libpq (which refuses names it does not know), and
// queued saves land with one writer as with many, each batch counted.
TEST_P(StorageTest, PostgresqlUrlSetsThePoolAndTheSaveWriters) {
    if (GetParam() != "postgresql") GTEST_SKIP() << "PostgreSQL URL parameters";
    const int64_t user = NewAccount();
    store_.reset();
    for (const char* extra : {"&save_writers=1", "&pool_size=2&save_writers=8"}) {
        // The additions start with an ampersand, so they rely on the scratch URL having a query
        // part already.
        store_ = OpenStorage(scratch_->url() + extra);
        std::mutex mutex;
        std::condition_variable answered;
        int pending = 20;
        int failures = 0;
        for (int i = 0; i < 20; ++i) {
            store_->SaveUserDataEntriesAsync(user, {UserDataEntry{"k" + std::to_string(i), extra}}, kNow,
                                             [&](std::exception_ptr error) {
                                                 std::lock_guard lock(mutex);
                                                 failures += error ? 1 : 0;
                                                 if (--pending == 0) answered.notify_all();
                                             });
        }
        {
            std::unique_lock lock(mutex);
            answered.wait(lock, [&] { return pending == 0; });
        }
        EXPECT_EQ(failures, 0) << extra;
        // The value is the URL addition of this round, so the second round cannot pass on records
        // left by the first.
        EXPECT_EQ(store_->GetUserData(user, {"k19"}).at(0).value, extra);
        // The batches and the writers' time on them are counted for the metrics.
        EXPECT_EQ(store_->stats().group_units.load(), 20u) << extra;
        EXPECT_GT(store_->stats().save_batch_micros.load(), 0u) << extra;
        store_.reset();
    }
}

// Records go into the database compressed with lz4 where the PostgreSQL server has it: saved
// one at a time and in batches, on a new store and on one whose column still had the default
// compression (a store of an earlier version), and they read back as they were written.
TEST_P(StorageTest, PostgresqlRecordsAreCompressedWithLz4) {
    if (GetParam() != "postgresql") GTEST_SKIP() << "PostgreSQL column compression";
    // The setting lists the methods the server was built with as its allowed values, so this asks
    // for lz4 without having to try it.
    if (scratch_->QueryRaw("SELECT 'lz4' = ANY(enumvals) FROM pg_settings WHERE name = 'default_toast_compression'") != "t") {
        GTEST_SKIP() << "this PostgreSQL server has no lz4";
    }
    const int64_t user = NewAccount();
    // PostgreSQL compresses a value once its row grows past about 2 kB. The 4,000 repeated
    // characters take it over that size; a short record would be stored plain and report no
    // method.
    const std::string compressible = R"({"Gold":1,"Pad":")" + std::string(4000, 'p') + R"("})";
    // Writes one record through the direct path and eight through the queued one, since each path
    // has its own way into the table. It returns after the last answer, because the callbacks
    // refer to its local variables.
    auto saveBoth = [&](const std::string& tag) {
        store_->SaveUserData(user, tag + "-one", compressible + tag, kNow);
        std::mutex mutex;
        std::condition_variable answered;
        int pending = 8;
        for (int i = 0; i < 8; ++i) {
            store_->SaveUserDataEntriesAsync(user, {UserDataEntry{tag + std::to_string(i), compressible + tag}}, kNow,
                                             [&](std::exception_ptr error) {
                                                 EXPECT_FALSE(error);
                                                 std::lock_guard lock(mutex);
                                                 if (--pending == 0) answered.notify_all();
                                             });
        }
        std::unique_lock lock(mutex);
        answered.wait(lock, [&] { return pending == 0; });
    };
    auto methodsOf = [&](const std::string& tag) {
        // Joins the distinct methods of the nine records under a tag. A single word therefore
        // means they agree; one record stored differently would give two names separated by a
        // comma.
        return scratch_->QueryRaw("SELECT string_agg(DISTINCT pg_column_compression(data_value), ',') FROM user_data "
                                  "WHERE data_key LIKE '" + tag + "%'");
    };
    saveBoth("new");
    EXPECT_EQ(methodsOf("new"), "lz4");

    store_.reset();
    scratch_->ExecuteRaw("ALTER TABLE user_data ALTER COLUMN data_value SET COMPRESSION pglz");
    // Changing the column setting affects values stored from then on. The update computes each
    // value anew, which makes the server compress it again, now with pglz, as in an older store.
    scratch_->ExecuteRaw("UPDATE user_data SET data_value = data_value || ''");
    EXPECT_EQ(methodsOf("new"), "pglz");
    // Opening must switch the column back to lz4 without rewriting the rows, which the checks on
    // both tags confirm.
    store_ = scratch_->Open();
    saveBoth("again");
    EXPECT_EQ(methodsOf("again"), "lz4");
    // Values written before keep theirs until they are next saved, and both read the same.
    EXPECT_EQ(methodsOf("new"), "pglz");
    EXPECT_EQ(store_->GetUserData(user, {"new-one"}).at(0).value, compressible + "new");
    EXPECT_EQ(store_->GetUserData(user, {"again3"}).at(0).value, compressible + "again");
}

// The lambda puts the backend name into the test name instead of an index, so one backend can be
// picked by a filter. GoogleTest accepts letters, digits and underscores there, which a new
// backend name must respect.
INSTANTIATE_TEST_SUITE_P(Backends, StorageTest, ::testing::Values("sqlite", "postgresql"),
                         [](const ::testing::TestParamInfo<std::string>& backend) { return backend.param; });

// Bad URLs must all end in StorageError, whether the scheme is unknown or in capitals, the path is
// empty, in memory or cannot be opened, or a parameter is zero, too large or not entirely a number
// ("4x"). The connect_timeout bounds the wait where nothing is expected to answer.
TEST(OpenStorageTest, RefusesUrlsItCannotServe) {
    for (const char* url : {"", "mysql://localhost/db", "sqlite:", "sqlite::memory:", "SQLITE:x.db",
                            "postgresql://127.0.0.1:1/none?connect_timeout=2", "postgresql://h/db?pool_size=0",
                            "postgresql://h/db?pool_size=many", "postgresql://h/db?save_writers=0",
                            "postgresql://h/db?pool_size=4&save_writers=65", "postgresql://h/db?save_writers=4x",
                            "sqlite:/nonexistent-folder/x/store.db"}) {
        EXPECT_THROW(OpenStorage(url), StorageError) << url;
    }
}

// Sessions are stored and looked up by this text, so a change of algorithm or letter case would
// leave the sessions already in a store unfound.
TEST(SessionTokenHashTest, IsLowerCaseHexSha256) {
    // FIPS 180-2 test vector.
    EXPECT_EQ(SessionTokenHash("abc"), "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
}

} // namespace
} // namespace server::test
