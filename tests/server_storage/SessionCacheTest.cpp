// Sessions answered from memory: what a process may cache, and when it must ask the store again.

#include <algorithm>
#include <future>

#include <gtest/gtest.h>

#include "ScratchStore.h"
#include "storage/SessionCache.h"

namespace server::test {
namespace {

constexpr int64_t kNow = 1'700'000'000;
constexpr int64_t kTtl = 5;

TEST(SessionCache, AnEntryLastsUntilItsTrustOrItsSessionEnds) {
    struct Case {
        const char* what;
        int64_t expires_at;
        int64_t asked_at;
        bool found;
    };
    const Case cases[] = {
        {"fresh", kNow + 3600, kNow + kTtl - 1, true},
        {"trusted no longer", kNow + 3600, kNow + kTtl, false},
        {"session expired first", kNow + 2, kNow + 2, false},
        {"just before the session expires", kNow + 2, kNow + 1, true},
    };
    for (const Case& c : cases) {
        SessionCache cache(100, kTtl);
        cache.Remember("hash", 42, c.expires_at, kNow);
        auto found = cache.Find("hash", c.asked_at);
        EXPECT_EQ(found.has_value(), c.found) << c.what;
        if (c.found) {
            EXPECT_EQ(*found, 42) << c.what;
        }
    }
}

TEST(SessionCache, ForgettingAUserDropsEverySessionOfIt) {
    SessionCache cache(100, kTtl);
    cache.Remember("a1", 1, kNow + 3600, kNow);
    cache.Remember("a2", 1, kNow + 3600, kNow);
    cache.Remember("b", 2, kNow + 3600, kNow);
    cache.ForgetUser(1);
    EXPECT_FALSE(cache.Find("a1", kNow));
    EXPECT_FALSE(cache.Find("a2", kNow));
    EXPECT_EQ(cache.Find("b", kNow), 2);
}

TEST(SessionCache, StaysWithinItsBoundDroppingTheOldest) {
    SessionCache cache(64, kTtl);
    for (int i = 0; i < 1000; ++i) cache.Remember("token-" + std::to_string(i), i, kNow + 3600, kNow);
    EXPECT_LE(cache.Size(), 64u);
    EXPECT_EQ(cache.Find("token-999", kNow), 999);  // the newest stays
    EXPECT_FALSE(cache.Find("token-0", kNow));
}

// A session in use is confirmed in its last trusted second and stays; one nobody used within
// the cache time runs out; one the store no longer holds is dropped; an entry read again
// meanwhile keeps the newer read.
TEST(SessionCache, EntriesInUseAreConfirmedBeforeTheirTrustRunsOut) {
    SessionCache cache(100, kTtl);
    const int64_t expires = kNow + 3600;
    for (const char* token : {"busy", "idle", "gone", "reread"}) cache.Remember(token, 1, expires, kNow);
    EXPECT_TRUE(cache.TakeDue(kNow + kTtl - 2).empty()) << "not yet in the last second of trust";
    auto due = cache.TakeDue(kNow + kTtl - 1);
    std::sort(due.begin(), due.end());
    EXPECT_EQ(due, (std::vector<std::string>{"busy", "gone", "idle", "reread"})) << "each was read within the cache time";

    cache.Remember("reread", 2, expires, kNow + kTtl);  // read again by a lookup meanwhile
    const std::vector<SessionCache::Found> held{{"busy", SessionRecord{1, 7, "k"}, expires},
                                                {"idle", SessionRecord{1, 0, {}}, expires},
                                                {"reread", SessionRecord{1, 0, {}}, expires}};
    const int64_t confirmed = kNow + kTtl - 1;
    cache.Confirm(due, held, confirmed);
    EXPECT_FALSE(cache.Find("gone", kNow + 1)) << "no longer in the store";
    EXPECT_EQ(cache.Find("reread", kNow + kTtl), 2) << "the newer read stays";
    EXPECT_EQ(cache.FindRecord("busy", confirmed + 1), (SessionRecord{1, 7, "k"})) << "trusted from the confirmation";

    // "busy" was used a second after its confirmation, "idle" not since its first read.
    EXPECT_EQ(cache.TakeDue(confirmed + kTtl - 1), (std::vector<std::string>{"busy"}));
    EXPECT_TRUE(cache.Find("idle", confirmed + kTtl - 1)) << "still within its trust";
    EXPECT_FALSE(cache.Find("idle", confirmed + kTtl)) << "and then run out";
    EXPECT_FALSE(cache.Find("busy", confirmed + kTtl)) << "unconfirmed, it runs out too";
}

TEST(SessionCache, OneRefreshASecondAndNeverTwoAtOnce) {
    SessionCache cache(100, kTtl);
    EXPECT_TRUE(cache.BeginRefresh(kNow));
    EXPECT_FALSE(cache.BeginRefresh(kNow + 1)) << "one is under way";
    cache.EndRefresh();
    EXPECT_FALSE(cache.BeginRefresh(kNow)) << "this second's ran";
    EXPECT_TRUE(cache.BeginRefresh(kNow + 1));
    cache.EndRefresh();
    SessionCache oneSecond(100, 1);
    EXPECT_FALSE(oneSecond.BeginRefresh(kNow)) << "a one-second trust has no last second to confirm in";
}

class SharedStoreSessions : public ::testing::TestWithParam<std::string> {
protected:
    void SetUp() override {
        scratch_ = std::make_unique<ScratchStore>(GetParam());
        if (scratch_->skip_reason()) GTEST_SKIP() << *scratch_->skip_reason();
        // Two store objects on one database stand for two server processes.
        first_ = scratch_->Open();
        second_ = scratch_->Open();
        first_->EnableSessionCache(1000, kTtl);
        second_->EnableSessionCache(1000, kTtl);
        DeviceLogin login;
        login.app_id = 7;
        login.device_id = "d-cache";
        user_ = first_->LoginByDevice(login, kNow).account.id;
        first_->CreateSession(user_, SessionTokenHash("token"), kNow + 3600);
    }
    void TearDown() override {
        first_.reset();
        second_.reset();
        scratch_.reset();
    }

    std::unique_ptr<ScratchStore> scratch_;
    std::unique_ptr<Storage> first_, second_;
    int64_t user_ = 0;
};

TEST_P(SharedStoreSessions, ALogoutThroughThisStoreEndsTheSessionAtOnce) {
    ASSERT_EQ(first_->FindSession(SessionTokenHash("token"), kNow), user_);
    first_->DeleteSessionsOf(user_);
    EXPECT_FALSE(first_->FindSession(SessionTokenHash("token"), kNow));
}

TEST_P(SharedStoreSessions, ALogoutThroughAnotherProcessReachesThisOneWithinTheCacheTime) {
    ASSERT_EQ(first_->FindSession(SessionTokenHash("token"), kNow), user_);  // now cached
    second_->DeleteSessionsOf(user_);
    EXPECT_FALSE(second_->FindSession(SessionTokenHash("token"), kNow));
    // The first process may still trust its entry for the cache time, no longer.
    EXPECT_FALSE(first_->FindSession(SessionTokenHash("token"), kNow + kTtl));
}

// A session in steady use is confirmed in the background and never leaves the cache, while a
// logout through another process still reaches this one within the cache time.
TEST_P(SharedStoreSessions, ASessionInUseStaysCachedAndALogoutElsewhereStillReachesIt) {
    // One save writer, so work queued after the refresh runs after it.
    first_ = OpenStorage(GetParam() == "postgresql" ? scratch_->url() + "&save_writers=1" : scratch_->url());
    first_->EnableSessionCache(1000, kTtl);
    const std::string token = SessionTokenHash("token");
    auto afterQueuedWork = [&] {
        std::promise<void> done;
        first_->SaveUserDataEntriesAsync(user_, {UserDataEntry{"barrier", "{}"}}, kNow,
                                         [&](std::exception_ptr) { done.set_value(); });
        done.get_future().wait();
    };
    ASSERT_EQ(first_->FindSession(token, kNow), user_);
    int64_t now = kNow;
    for (; now < kNow + 3 * kTtl; ++now) {
        ASSERT_TRUE(first_->CachedSession(token, now)) << "left the cache at " << now - kNow;
        afterQueuedWork();
    }
    second_->DeleteSessionsOf(user_);
    const int64_t logout = now;
    for (; now < logout + kTtl; ++now) {
        if (!first_->CachedSession(token, now)) break;
        afterQueuedWork();
    }
    EXPECT_LT(now, logout + kTtl) << "trusted longer than the cache time after the logout";
    EXPECT_FALSE(first_->FindSession(token, now));
}

TEST_P(SharedStoreSessions, ACachedSessionKeepsItsApplicationAndSigningKey) {
    const SessionRecord signing{user_, 7, "key-of-the-session"};
    first_->CreateSession(SessionTokenHash("signed"), signing, kNow + 3600);
    // An account-only look-up first must not leave a poorer entry for the full one.
    ASSERT_EQ(first_->FindSession(SessionTokenHash("signed"), kNow), user_);
    EXPECT_EQ(first_->FindLiveSession(SessionTokenHash("signed"), kNow), signing);
    EXPECT_EQ(first_->FindLiveSession(SessionTokenHash("signed"), kNow + 1), signing);  // from the cache
    first_->DeleteSessionsOf(user_);
    EXPECT_FALSE(first_->FindLiveSession(SessionTokenHash("signed"), kNow + 1));
}

TEST_P(SharedStoreSessions, LiveSessionsAreCountedInTheStore) {
    first_->CreateSession(user_, SessionTokenHash("second"), kNow + 10);
    EXPECT_EQ(second_->CountLiveSessions(kNow), 2);
    EXPECT_EQ(second_->CountLiveSessions(kNow + 10), 1);
    EXPECT_EQ(second_->DeleteExpiredSessions(kNow + 10), 1);
}

INSTANTIATE_TEST_SUITE_P(Backends, SharedStoreSessions, ::testing::Values("sqlite", "postgresql"),
                         [](const ::testing::TestParamInfo<std::string>& backend) { return backend.param; });

} // namespace
} // namespace server::test
