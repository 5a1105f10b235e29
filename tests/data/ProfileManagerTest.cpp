/*
 * Checks how the player profile is kept in the preference store: defaults, key names, encodings,
 * clamping and deletion. Tests write through the profile manager and read back either through it
 * or straight from the store under the raw key. Relaunch resets the shared store and the
 * singletons in between, so what is read afterwards must have reached the disk. Each test works in
 * its own temporary folder.
 */
#include <gmock/gmock.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <limits>
#include <string>

#include "data/KeyName.h"
#include "data/ProfileManager.h"
#include "engine/Preferences.h"
#include "framework/Singleton.h"

namespace {

// A fresh, empty preference store in a temporary user data folder for every test.
class ProfileManagerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id and the test name keep test runs that happen at the same time out of each
    // other's folder.
    mFolder = std::filesystem::temp_directory_path() /
              ("snack_profile_" + std::to_string(::getpid()) + "_" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // Clears what an aborted earlier run with the same id may have left behind.
    std::filesystem::remove_all(mFolder);
    // The folder is set before the shared store is reset, so that the store opened next uses it.
    engine::Preferences::SetUserDataFolder(mFolder);
    engine::Preferences::ResetShared();
    Common::SingletonRegistry::ResetAll();
  }
  void TearDown() override {
    Common::SingletonRegistry::ResetAll();
    engine::Preferences::ResetShared();
    engine::Preferences::SetUserDataFolder({});
    // The folder is deleted last, after the shared store has been reset and pointed away from it.
    std::filesystem::remove_all(mFolder);
  }
  // Reopens the store from disk, as a new launch would.
  void Relaunch() {
    engine::Preferences::ResetShared();
    Common::SingletonRegistry::ResetAll();
  }
  // Looks the instance up on every call, because Relaunch resets the singletons and a pointer
  // taken before it must not be used afterwards.
  ProfileManager* Profile() { return ProfileManager::Instance(); }
  engine::Preferences& Store() { return engine::Preferences::Shared(); }

  std::filesystem::path mFolder;
};

TEST_F(ProfileManagerTest, FreshInstallReadsTheDefaults) {
  auto* p = Profile();
  EXPECT_TRUE(p->SoundState());
  EXPECT_TRUE(p->MusicState());
  EXPECT_TRUE(p->IsSetting());
  EXPECT_TRUE(p->ServerRelease());
  EXPECT_FALSE(p->IsPrivateGuide());
  EXPECT_FALSE(p->IsRewardDouble());
  // The count starts at 2 rather than 0, which the update test below builds on.
  EXPECT_EQ(p->SolicitCustomerNum(), 2);
  EXPECT_EQ(p->AutomaticServiceTime(), 0);
  EXPECT_EQ(p->RevenueDoubleTime(), 0);
  EXPECT_EQ(p->WdCount(), 0);
  EXPECT_EQ(p->TotalMoney(), 0.0f);
  // A quit time that was never saved is nullopt, which differs from a saved empty string.
  EXPECT_EQ(p->QuitTime(), std::nullopt);
}

// Each value written here differs from its default, so a write that got lost would show up as the
// default.
TEST_F(ProfileManagerTest, NamedPropertiesUseTheirKeysAndEncodings) {
  auto* p = Profile();
  p->SetSoundState(false);
  p->SetMusicState(false);
  p->SetIsSetting(false);
  p->SetServerRelease(false);
  p->SetIsPrivateGuide(true);
  p->SetIsRewardDouble(true);
  p->SetSolicitCustomerNum(9);
  // Five billion does not fit in 32 bits, which shows that this time is kept as a 64-bit value.
  p->SetAutomaticServiceTime(5000000000);
  p->SetRevenueDoubleTime(600);
  p->SetWdCount(3);
  p->SetTotalMoney(1.5f);
  p->SetQuitTime("2026/12/23 08:30:00");
  Relaunch();
  auto& s = Store();
  // The fallback of -1 tells a missing key from a stored 0. Flags are stored as the integers 0 and
  // 1.
  EXPECT_EQ(s.GetInt("SoundState", -1), 0);
  EXPECT_EQ(s.GetInt("MusicState", -1), 0);
  EXPECT_EQ(s.GetInt("IsSetting", -1), 0);
  EXPECT_EQ(s.GetInt("ServerRelease", -1), 0);
  EXPECT_EQ(s.GetInt("IsPrivateGuide", -1), 1);
  EXPECT_EQ(s.GetInt("IsRewardDouble", -1), 1);
  EXPECT_EQ(s.GetInt("SolicitCustomerNum", -1), 9);
  // The two times are stored as decimal text, under keys that begin with a lower-case letter.
  EXPECT_EQ(s.GetString("automaticServiceTime"), "5000000000");
  EXPECT_EQ(s.GetString("revenueDoubleTime"), "600");
  EXPECT_EQ(s.GetInt("WdCount", -1), 3);
  EXPECT_EQ(s.GetFloat("TotalMoney", -1.0f), 1.5f);
  EXPECT_EQ(s.GetString(std::string(KeyName::QUITTIME)), "2026/12/23 08:30:00");
  EXPECT_EQ(Profile()->AutomaticServiceTime(), 5000000000);
  EXPECT_EQ(Profile()->QuitTime(), "2026/12/23 08:30:00");
}

TEST_F(ProfileManagerTest, NegativeCountsAndTimesStoreZero) {
  // Each entry writes -5 and reads the value back; the name only labels a failure.
  const std::pair<const char*, std::function<int64_t()>> cases[] = {
      {"SolicitCustomerNum",
       [this] {
         Profile()->SetSolicitCustomerNum(-5);
         return Profile()->SolicitCustomerNum();
       }},
      {"AutomaticServiceTime",
       [this] {
         Profile()->SetAutomaticServiceTime(-5);
         return Profile()->AutomaticServiceTime();
       }},
      {"RevenueDoubleTime",
       [this] {
         Profile()->SetRevenueDoubleTime(-5);
         return Profile()->RevenueDoubleTime();
       }},
  };
  for (const auto& [name, writeThenRead] : cases) EXPECT_EQ(writeThenRead(), 0) << name;
  // The stored text itself is 0, so the clamp happens on writing and not merely on reading.
  EXPECT_EQ(Store().GetString("automaticServiceTime"), "0");
}

TEST_F(ProfileManagerTest, BooleanIsTrueOnlyForAStoredOne) {
  const std::pair<int32_t, bool> cases[] = {{1, true}, {0, false}, {2, false}, {-1, false}};
  for (const auto& [stored, expected] : cases) {
    Profile()->SaveInt("SoundState", stored);
    EXPECT_EQ(Profile()->SoundState(), expected) << stored;
    // The default passed in is true, yet 2 and -1 still read as false: the default stands in for a
    // missing value, not for an odd one.
    EXPECT_EQ(Profile()->GetBoolean("SoundState", true), expected) << stored;
  }
}

TEST_F(ProfileManagerTest, LongsAreDecimalTextAndMissingOrForeignTextGivesTheDefault) {
  auto* p = Profile();
  EXPECT_EQ(p->GetLong("absent", 7), 7);
  // Both ends of the 64-bit range must survive the trip through text unchanged.
  for (int64_t value :
       {std::numeric_limits<int64_t>::min(), int64_t{-42}, std::numeric_limits<int64_t>::max()}) {
    p->SaveLong("long", value);
    EXPECT_EQ(p->GetLong("long", 7), value);
    EXPECT_EQ(p->GetString("long"), std::to_string(value));
  }
  // The whole text has to be a number in range. A trailing letter, a leading space, an empty
  // string or a value beyond 64 bits gives the caller's default, here 7.
  for (const char* foreign : {"", "12abc", "abc", "99999999999999999999", " 5"}) {
    p->SaveString("long", foreign);
    EXPECT_EQ(p->GetLong("long", 7), 7) << '"' << foreign << '"';
  }
}

TEST_F(ProfileManagerTest, UpdateSolicitCustomerNumAddsAndClamps) {
  auto* p = Profile();
  // From the default of 2, adding 3 gives 5, and taking away 10 would give -5 and is held at 0.
  p->UpdateSolicitCustomerNum(3);
  EXPECT_EQ(p->SolicitCustomerNum(), 5);
  p->UpdateSolicitCustomerNum(-10);
  EXPECT_EQ(p->SolicitCustomerNum(), 0);
  p->SetSolicitCustomerNum(std::numeric_limits<int32_t>::max());
  // The sum would overflow 32 bits; it stays at the maximum instead of wrapping to a negative
  // count.
  p->UpdateSolicitCustomerNum(std::numeric_limits<int32_t>::max());
  EXPECT_EQ(p->SolicitCustomerNum(), std::numeric_limits<int32_t>::max());
}

TEST_F(ProfileManagerTest, ResetsAndDeleteAllRestoreDefaults) {
  auto* p = Profile();
  p->SetAutomaticServiceTime(600);
  p->SetRevenueDoubleTime(300);
  p->ResetAutomaticServiceTime();
  p->ResetRevenueDoubleTime();
  EXPECT_EQ(p->AutomaticServiceTime(), 0);
  EXPECT_EQ(p->RevenueDoubleTime(), 0);

  p->SetSoundState(false);
  p->SetMusicState(false);
  p->SetQuitTime("");
  // An empty quit time counts as saved, so after DeleteAll the nullopt below proves that the key
  // itself is gone.
  EXPECT_EQ(p->QuitTime(), "");
  p->DeleteAll();
  // Reads after a reopened store, so the deletion must have reached the disk as well.
  Relaunch();
  EXPECT_TRUE(Profile()->SoundState());
  EXPECT_TRUE(Profile()->MusicState());
  EXPECT_EQ(Profile()->QuitTime(), std::nullopt);
}

TEST_F(ProfileManagerTest, HasKeyDeleteKeyAndDeleteUserAll) {
  auto* p = Profile();
  p->SaveInt(ProfileManager::SAVA_TIME_REWARD, 1000);
  // DeleteUserAll leaves this key in place; DeleteKey is what removes it. The literal below also
  // pins the text behind the constant.
  p->DeleteUserAll();
  EXPECT_TRUE(p->HasKey("sava_time_reward"));
  p->DeleteKey("sava_time_reward");
  EXPECT_FALSE(p->HasKey("sava_time_reward"));
}

}  // namespace
