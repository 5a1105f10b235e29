// snackstreet-admin's commands, run through its command line against a scratch store.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "ScratchStore.h"
#include "admin/AdminCli.h"
#include "admin/AdminCommands.h"
#include "payout/DevPayoutProvider.h"

namespace server::test {
namespace {

// Fixed clock value for the calls that take a time, which keeps the tests independent of the real
// date.
constexpr int64_t kNow = 1'700'000'000;

struct Outcome {
    int code;
    std::string out;
    std::string err;
};

// Googletest builds a new fixture for each test, so every test starts from an empty store and its
// first withdrawal gets id 1, which the literal "withdrawal 1" in the expected output relies on.
class AdminTest : public ::testing::Test {
protected:
    // Opening the store here creates the database file before a command runs; the command line
    // refuses a SQLite file that does not exist.
    void SetUp() override { store_ = scratch_.Open(); }

    // Runs one command the way the shell would, with the program name and --db put in front of the
    // given words. The command reaches the store through its URL while store_ stays open, so
    // checks made through store_ see what the command really committed.
    Outcome Admin(std::vector<std::string> args) {
        args.insert(args.begin(), {"snackstreet-admin", "--db", scratch_.url()});
        std::ostringstream out;
        std::ostringstream err;
        int code = RunAdmin(args, out, err);
        return {code, out.str(), err.str()};
    }

    // Creates an account that can withdraw: the login makes it, the binding gives it the openid a
    // payout is sent to ("o-d2" for device "d2"), and one reward claim fills the balance. Amounts
    // are in units, 10000 to the yuan.
    int64_t FundedAccount(const std::string& device, int64_t units) {
        DeviceLogin login;
        login.device_id = device;
        const int64_t user = store_->LoginByDevice(login, kNow).account.id;
        store_->BindOpenId(user, "o-" + device, "", "", "", kNow);
        ClaimRequest claim;
        claim.user_id = user;
        claim.idempotency_key = "fund";
        claim.units = units;
        claim.now = kNow;
        store_->ClaimReward(claim);
        return user;
    }

    // Returns the id of the new withdrawal. If the store hands back none, for instance because the
    // balance is too low, value() throws and the test ends there instead of going on with a
    // meaningless id.
    int64_t Withdraw(int64_t user, const std::string& key, int64_t units) {
        WithdrawalRequest request;
        request.user_id = user;
        request.idempotency_key = key;
        request.units = units;
        request.now = kNow;
        return store_->CreateWithdrawal(request).withdrawal.value().id;
    }

    // The stream is a temporary, destroyed at the end of its statement, so the content is flushed
    // and the file closed before a command reads it.
    std::string WriteFile(const std::string& name, const std::string& content) {
        auto path = scratch_.folder() / (name + ".json");
        std::ofstream(path) << content;
        return path.string();
    }

    // Must stay declared before store_: members are destroyed in reverse order, so the connection
    // closes before the folder with the database is removed.
    ScratchStore scratch_{"sqlite"};
    std::unique_ptr<Storage> store_;
};

// Walks two withdrawals through their states, one to paid and one to rejected, and tries the steps
// that do not fit along the way.
TEST_F(AdminTest, ApprovesPaysAndRejectsOnlyInTheirStates) {
    const int64_t user = FundedAccount("d1", 50000);
    const int64_t first = Withdraw(user, "w1", 10000);
    const int64_t second = Withdraw(user, "w2", 5000);

    // Both requests are still pending here: 10000 units print as 1.0000 and 5000 as 0.5000.
    auto pending = Admin({"withdrawals", "list", "--status", "pending"});
    EXPECT_EQ(pending.code, 0);
    EXPECT_NE(pending.out.find("1.0000"), std::string::npos) << pending.out;
    EXPECT_NE(pending.out.find("0.5000"), std::string::npos) << pending.out;

    auto early = Admin({"withdrawals", "pay", std::to_string(first)});
    EXPECT_EQ(early.code, 1);
    EXPECT_NE(early.err.find("is pending; only an approved withdrawal can be paid (approve it first)"),
              std::string::npos)
        << early.err;
    // One call may approve several withdrawals; both ids are needed as approved further down.
    auto approved = Admin({"withdrawals", "approve", std::to_string(first), std::to_string(second)});
    EXPECT_EQ(approved.code, 0) << approved.err;
    EXPECT_NE(approved.out.find("withdrawal 1 approved: 1.0000 yuan"), std::string::npos) << approved.out;
    auto paid = Admin({"withdrawals", "pay", std::to_string(first)});
    EXPECT_EQ(paid.code, 0) << paid.err;
    EXPECT_NE(paid.out.find("withdrawal 1 paid: 1.0000 yuan to account"), std::string::npos) << paid.out;
    EXPECT_NE(paid.out.find(BillNumber(first)), std::string::npos) << paid.out;
    // Read through the fixture's own connection, so the state is known to be stored and not just
    // printed.
    EXPECT_EQ(store_->GetWithdrawal(first)->status, WithdrawalState::paid);
    auto rejected = Admin({"withdrawals", "reject", std::to_string(second)});  // approved may still be rejected
    EXPECT_EQ(rejected.code, 0);
    EXPECT_NE(rejected.out.find("0.5000 yuan refunded"), std::string::npos) << rejected.out;
    // 50000 less the 10000 paid out; the rejected 5000 are back in the balance.
    EXPECT_EQ(store_->GetAccount(user)->money_units, 40000);

    struct Case {
        std::vector<std::string> args;
        std::string message;
    };
    // By now the first withdrawal is paid and the second rejected. Both are final, so each further
    // step must fail with a message that names the current state.
    for (const Case& c : {Case{{"withdrawals", "pay", std::to_string(first)}, "is paid; only an approved"},
                          Case{{"withdrawals", "reject", std::to_string(first)}, "is paid; only a pending or approved"},
                          Case{{"withdrawals", "approve", std::to_string(second)}, "is rejected; only a pending"},
                          Case{{"withdrawals", "pay", std::to_string(second)}, "is rejected; only an approved"},
                          Case{{"withdrawals", "reject", "999"}, "no withdrawal with id 999"}}) {
        auto outcome = Admin(c.args);
        EXPECT_EQ(outcome.code, 1) << c.args[1];
        EXPECT_NE(outcome.err.find(c.message), std::string::npos) << outcome.err;
    }
    // The refused commands moved no money. Had the reject of the paid withdrawal gone through, its
    // 10000 units would have come back and the balance would be 50000.
    EXPECT_EQ(store_->GetAccount(user)->money_units, 40000);
    EXPECT_EQ(Admin({"withdrawals", "list", "--status", "pending"}).out, "no withdrawals with status pending\n");
}

// Calls AdminCommands directly, because the test must hand in a payout provider whose faults it
// controls.
TEST_F(AdminTest, APayoutThatTimesOutIsQueriedAndNeverPaidTwice) {
    const int64_t user = FundedAccount("d2", 90000);
    // The provider keeps its bills in a database of its own inside the scratch folder, so it is
    // removed together with the store.
    DevPayoutProvider payout((scratch_.folder() / "payouts.db").string());
    std::ostringstream out;
    std::ostringstream err;
    AdminCommands admin(*store_, out, err, &payout);
    const std::string openid = store_->GetAccount(user)->openid;

    // The provider pays, then its answer is lost: the query finds the bill paid.
    const int64_t lost = Withdraw(user, "w-lost", 10000);
    ASSERT_EQ(admin.ApproveWithdrawal(lost, kNow), 0);
    // An injected fault hits one transfer and is then used up, which is why the second pay of the
    // unsent bill below succeeds without any reset.
    payout.InjectFault(DevPayoutProvider::Fault::TimeOutAfterPaying);
    // Success despite the lost answer: the command must trust the query, not the timeout, or the
    // operator would be led to pay again.
    EXPECT_EQ(admin.PayWithdrawal(lost, kNow), 0) << err.str();
    EXPECT_EQ(store_->GetWithdrawal(lost)->status, WithdrawalState::paid);
    EXPECT_NE(out.str().find("no answer to the transfer; querying bill " + BillNumber(lost) + ": paid"),
              std::string::npos)
        << out.str();

    // The bill never reached the provider: it stays paying; the next pay queries, finds
    // nothing and sends the same bill number once.
    const int64_t unsent = Withdraw(user, "w-unsent", 20000);
    ASSERT_EQ(admin.ApproveWithdrawal(unsent, kNow), 0);
    payout.InjectFault(DevPayoutProvider::Fault::TimeOutBeforeSending);
    // Nothing was sent, but the command cannot tell that from a lost answer, so it reports failure
    // and leaves the withdrawal open for another try.
    EXPECT_EQ(admin.PayWithdrawal(unsent, kNow), 1);
    EXPECT_EQ(store_->GetWithdrawal(unsent)->status, WithdrawalState::paying);
    EXPECT_EQ(admin.RejectWithdrawal(unsent, kNow), 1);  // its money may be on the way
    EXPECT_EQ(admin.PayWithdrawal(unsent, kNow), 0) << err.str();
    EXPECT_EQ(store_->GetWithdrawal(unsent)->status, WithdrawalState::paid);

    // Paying again, or a stand-in asked twice for one bill, never pays twice.
    EXPECT_EQ(admin.PayWithdrawal(unsent, kNow), 1);
    // Repeating a bill with the same amount reports the earlier payment; the same number with
    // another amount is refused. The totals below prove that neither call added a payment.
    EXPECT_EQ(payout.Transfer({BillNumber(unsent), openid, 20000, ""}).state, BillState::Paid);
    EXPECT_EQ(payout.Transfer({BillNumber(unsent), openid, 99999, ""}).state, BillState::Failed);
    EXPECT_EQ(payout.PaidBills(), 2);
    // 10000 for the lost answer plus 20000 for the resent bill, each counted once.
    EXPECT_EQ(payout.PaidUnits(openid), 30000);
    // 90000 less the 30000 paid: the timeouts caused neither a refund nor a second debit.
    EXPECT_EQ(store_->GetAccount(user)->money_units, 60000);
}

// SQLite can create a missing file on opening, so a mistyped path would otherwise look like an
// empty store. RunAdmin is called directly because Admin() would add the scratch store's own --db.
TEST_F(AdminTest, AMissingSqliteFileIsRefusedInsteadOfCreated) {
    const auto typo = scratch_.folder() / "no-such-store.db";
    std::ostringstream out;
    std::ostringstream err;
    EXPECT_EQ(RunAdmin({"snackstreet-admin", "--db", "sqlite:" + typo.string(), "withdrawals", "list"}, out, err), 1);
    EXPECT_NE(err.str().find("no database file"), std::string::npos) << err.str();
    EXPECT_EQ(out.str(), "");
    EXPECT_FALSE(std::filesystem::exists(typo));
}

TEST_F(AdminTest, ConfigSetAcceptsOnlyJsonObjects) {
    struct Case {
        const char* name;
        std::string content;
        int code;
        std::string message;
    };
    // The valid object comes last, and the checks after the loop refer to it as cases[4], so keep
    // its position when adding cases.
    const Case cases[] = {
        {"array", "[1, 2]", 1, "holds a JSON array"},
        {"text", "\"withdraw\"", 1, "holds a JSON string"},
        {"broken", "{\"withdrawDailyMax\": ", 1, "is not valid JSON"},
        {"empty", "", 1, "is not valid JSON"},
        {"object", "{\"withdrawDailyMax\": 3, \"money_level\": [{\"money\": 0.30}]}", 0, ""},
    };
    for (const Case& c : cases) {
        auto outcome = Admin({"config", "set", "withdraw", WriteFile(c.name, c.content)});
        EXPECT_EQ(outcome.code, c.code) << c.name;
        // The object case has an empty message, which find() matches in any text, so there the
        // exit code decides.
        EXPECT_NE(outcome.err.find(c.message), std::string::npos) << c.name << ": " << outcome.err;
    }
    // Stored as written: the amount keeps its digits.
    EXPECT_EQ(store_->GetConfigPayload("withdraw"), cases[4].content);
    // The output is the stored text plus one newline. Parsing and writing the JSON anew could turn
    // 0.30 into 0.3, and this comparison would catch it.
    EXPECT_EQ(Admin({"config", "get", "withdraw"}).out, cases[4].content + "\n");

    auto missing = Admin({"config", "set", "config", "/nonexistent/payload.json"});
    EXPECT_EQ(missing.code, 1);
    EXPECT_NE(missing.err.find("cannot read"), std::string::npos);
    // Also shows that the failed set just before left nothing behind under this name.
    auto unset = Admin({"config", "get", "config"});
    EXPECT_EQ(unset.code, 1);
    EXPECT_NE(unset.err.find("no 'config' payload"), std::string::npos);
    // The file holds a valid object, so it is the payload name that gets refused.
    EXPECT_NE(Admin({"config", "set", "tables", WriteFile("tables", "{}")}).code, 0);
    EXPECT_FALSE(store_->GetConfigPayload("tables"));
}

TEST_F(AdminTest, ShowsAndResetsAccounts) {
    const int64_t user = FundedAccount("device-7", 12345);
    // One record and one cache entry, which together make the "2 records and caches removed"
    // expected from the reset.
    store_->SaveUserData(user, "user_info", "{}", kNow);
    store_->SaveCache(user, "table0", 0, "{}", kNow);

    auto by_id = Admin({"account", "show", std::to_string(user)});
    EXPECT_EQ(by_id.code, 0);
    EXPECT_NE(by_id.out.find("device-7"), std::string::npos);
    EXPECT_NE(by_id.out.find("1.2345 yuan (12345 units)"), std::string::npos) << by_id.out;
    // Looking the account up by device must print exactly the same text as looking it up by id.
    EXPECT_EQ(Admin({"account", "show", "--device", "device-7"}).out, by_id.out);

    auto reset = Admin({"account", "reset", std::to_string(user)});
    EXPECT_EQ(reset.code, 0);
    EXPECT_NE(reset.out.find("2 records and caches removed"), std::string::npos) << reset.out;
    EXPECT_TRUE(store_->GetUserData(user, {"user_info"}).empty());
    // A reset clears saved game data but keeps the money.
    EXPECT_EQ(store_->GetAccount(user)->money_units, 12345);

    for (const auto& args : std::vector<std::vector<std::string>>{
             {"account", "show", "999"}, {"account", "show", "--device", "nobody"}, {"account", "reset", "999"}}) {
        auto outcome = Admin(args);
        EXPECT_EQ(outcome.code, 1) << args.back();
        EXPECT_NE(outcome.err.find("no account"), std::string::npos) << outcome.err;
    }
}

TEST_F(AdminTest, UsageErrorsExitNonZeroWithAMessage) {
    // Each entry holds one mistake: an unknown status, a missing id, an id that is not a number,
    // an account that is not named, an unknown command.
    for (const auto& args : std::vector<std::vector<std::string>>{{"withdrawals", "list", "--status", "lost"},
                                                                  {"withdrawals", "pay"},
                                                                  {"withdrawals", "pay", "seven"},
                                                                  {"account", "show"},
                                                                  {"bogus"}}) {
        auto outcome = Admin(args);
        // Any non-zero code will do here, since these cases do not fix which one a usage error
        // returns.
        EXPECT_NE(outcome.code, 0) << args.back();
        EXPECT_FALSE(outcome.err.empty()) << args.back();
    }
    std::ostringstream out;
    std::ostringstream err;
    EXPECT_EQ(RunAdmin({"snackstreet-admin", "--db", "mysql://db", "withdrawals", "list"}, out, err), 1);
    EXPECT_NE(err.str().find("unsupported storage URL"), std::string::npos);
}

TEST(FormatYuanTest, WritesFourDecimals) {
    struct Case {
        int64_t units;
        const char* text;
    };
    // The last two are the hard ones. For -5 the whole part is 0, so the sign has to be written
    // separately; INT64_MIN has no positive counterpart in int64_t, so simply negating it would
    // overflow.
    for (const Case& c : {Case{0, "0.0000"}, Case{3000, "0.3000"}, Case{12345, "1.2345"}, Case{-5, "-0.0005"},
                          Case{INT64_MIN, "-922337203685477.5808"}}) {
        EXPECT_EQ(FormatYuan(c.units), c.text);
    }
}

} // namespace
} // namespace server::test
