// Rewarded views on both backends: stored once, used once by an advert-gated claim in that
// claim's transaction, and created on open of a database from before they existed.

#include <gtest/gtest.h>

#include <thread>
#include <vector>

#include "ScratchStore.h"

namespace server::test {
namespace {

// Runs the same checks against SQLite and PostgreSQL to pin down how a rewarded view is recorded
// and then spent. A test logs in a device to get an account, records views for it and claims a
// reward that names a view, then reads the balance and the stored views to see that credit and use
// happened together. Times and days are fixed constants, so results do not depend on the real
// clock.
constexpr int64_t kNow = 1766455200;
// Matches kNow: 1766455200 divided by 86400 is 20445, with 7200 seconds left over.
constexpr int64_t kDay = 20445;

class AdImpressionStorage : public ::testing::TestWithParam<std::string> {
protected:
    void SetUp() override {
        scratch_ = std::make_unique<ScratchStore>(GetParam());
        // Skipping returns from SetUp with store_ still null, which is harmless because a skipped
        // test's body does not run.
        if (scratch_->skip_reason()) GTEST_SKIP() << *scratch_->skip_reason();
        store_ = scratch_->Open();
    }

    int64_t NewAccount(const std::string& device) {
        DeviceLogin login;
        login.app_id = 7;
        login.device_id = device;
        return store_->LoginByDevice(login, kNow).account.id;
    }
    static AdImpression View(int64_t user, const std::string& imp, const std::string& view) {
        return AdImpression{imp, user, "Guests", 45000, "7_" + view, view, kNow, 0, ""};
    }
    // One grant is worth 100 units, so a balance of 100 means exactly one payment. The default cap
    // of 10 stays out of the way unless a test lowers it.
    ClaimResult GatedClaim(int64_t user, const std::string& key, const std::string& view, int64_t cap = 10) {
        ClaimRequest request;
        request.user_id = user;
        request.idempotency_key = key;
        request.reward_id = 901;
        request.type = "ad_check";
        request.units = 100;
        request.day = kDay;
        request.max_per_day = cap;
        request.now = kNow;
        request.ad_view_id = view;
        return store_->ClaimReward(request);
    }
    int64_t Balance(int64_t user) { return store_->GetAccount(user)->money_units; }

    std::unique_ptr<ScratchStore> scratch_;
    // Declared after scratch_ so that it is destroyed first, closing the store before its scratch
    // database goes away.
    std::unique_ptr<Storage> store_;
};

TEST_P(AdImpressionStorage, AnImpressionIsStoredOnceAndOnlyForAKnownAccount) {
    const int64_t user = NewAccount("d1");
    EXPECT_EQ(store_->RecordAdImpression(View(user, "imp-1", "v1")), AdImpressionStatus::stored);
    // The impression id alone decides what a duplicate is: view id and revenue differ here, yet
    // the first record stays as it was.
    AdImpression changed = View(user, "imp-1", "v-other");
    changed.revenue_micros = 1;
    EXPECT_EQ(store_->RecordAdImpression(changed), AdImpressionStatus::duplicate);
    EXPECT_EQ(store_->RecordAdImpression(View(user + 1000, "imp-2", "v2")), AdImpressionStatus::no_account);
    EXPECT_EQ(store_->ListAdImpressions(user), (std::vector<AdImpression>{View(user, "imp-1", "v1")}));
}

TEST_P(AdImpressionStorage, AGatedClaimUsesOneViewOfItsOwnUserWithTheCredit) {
    const int64_t user = NewAccount("d1");
    const int64_t other = NewAccount("d2");
    store_->RecordAdImpression(View(user, "imp-1", "v1"));

    // Somebody else's view is refused as invalid, while an unknown one is only pending because its
    // record may still arrive. Neither refusal uses up v1, which its owner then spends.
    EXPECT_EQ(GatedClaim(other, "k-other", "v1").status, ClaimStatus::ad_invalid);
    EXPECT_EQ(GatedClaim(user, "k-none", "v-unknown").status, ClaimStatus::ad_pending);
    ClaimResult paid = GatedClaim(user, "k1", "v1");
    EXPECT_EQ(paid.status, ClaimStatus::granted);
    EXPECT_EQ(Balance(user), 100);
    auto stored = store_->ListAdImpressions(user);
    ASSERT_EQ(stored.size(), 1u);
    EXPECT_EQ(stored[0].used_at, kNow);
    EXPECT_EQ(stored[0].used_by, "k1");

    // The view is already used at this point, so the repeated key must be answered from the stored
    // claim and not from a new look at the view. A fresh key gets no such answer and is refused.
    EXPECT_EQ(GatedClaim(user, "k1", "v1").status, ClaimStatus::replayed);
    EXPECT_EQ(GatedClaim(user, "k2", "v1").status, ClaimStatus::ad_invalid);
    EXPECT_EQ(Balance(user), 100);
    EXPECT_EQ(Balance(other), 0);
}

TEST_P(AdImpressionStorage, APendingClaimLeavesNoAnswerSoItsRetryCanBePaid) {
    const int64_t user = NewAccount("d1");
    // If this answer were stored under k1, the retry below would replay it instead of being paid.
    EXPECT_EQ(GatedClaim(user, "k1", "v1").status, ClaimStatus::ad_pending);
    store_->RecordAdImpression(View(user, "imp-1", "v1"));
    EXPECT_EQ(GatedClaim(user, "k1", "v1").status, ClaimStatus::granted);
}

TEST_P(AdImpressionStorage, AClaimOverTheDailyCapKeepsItsView) {
    const int64_t user = NewAccount("d1");
    store_->RecordAdImpression(View(user, "imp-1", "v1"));
    store_->RecordAdImpression(View(user, "imp-2", "v2"));
    EXPECT_EQ(GatedClaim(user, "k1", "v1", 1).status, ClaimStatus::granted);
    EXPECT_EQ(GatedClaim(user, "k2", "v2", 1).status, ClaimStatus::daily_limit);
    // Index 1 is imp-2, the second one recorded, and a used_at of 0 means the view can still be
    // spent.
    EXPECT_EQ(store_->ListAdImpressions(user).at(1).used_at, 0);
}

TEST_P(AdImpressionStorage, ConcurrentClaimsOfOneViewPayOnce) {
    const int64_t user = NewAccount("d1");
    store_->RecordAdImpression(View(user, "imp-1", "v1"));
    // Sized before the threads start, so each writes its own element without a lock and nothing is
    // reallocated.
    std::vector<ClaimResult> results(6);
    std::vector<std::thread> threads;
    // Every thread has its own key. With a shared one the losers would be replays, and the test
    // would no longer show that the view itself is spent once.
    for (size_t i = 0; i < results.size(); ++i)
        threads.emplace_back([&, i] { results[i] = GatedClaim(user, "k" + std::to_string(i), "v1"); });
    for (auto& t : threads) t.join();
    int granted = 0;
    for (const auto& r : results) granted += r.status == ClaimStatus::granted;
    EXPECT_EQ(granted, 1);
    EXPECT_EQ(Balance(user), 100);
}

TEST_P(AdImpressionStorage, ADatabaseFromBeforeImpressionsOpensAndGainsThem) {
    const int64_t user = NewAccount("d1");
    // The store is closed before its table is dropped, so the next Open meets the database as an
    // older one and has to create the table while keeping the accounts.
    store_.reset();
    scratch_->ExecuteRaw("DROP TABLE ad_impressions");
    store_ = scratch_->Open();
    EXPECT_EQ(store_->GetAccount(user)->id, user);
    EXPECT_EQ(store_->RecordAdImpression(View(user, "imp-1", "v1")), AdImpressionStatus::stored);
}

// The backend name doubles as the test name suffix, so it may hold only letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(Backends, AdImpressionStorage, ::testing::Values("sqlite", "postgresql"),
                         [](const ::testing::TestParamInfo<std::string>& backend) { return backend.param; });

}  // namespace
}  // namespace server::test
