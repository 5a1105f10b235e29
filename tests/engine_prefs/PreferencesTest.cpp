/*
 * Exercises the key-value store mostly by writing through one Preferences object and reading
 * through another on the same file, so the values compared have been through the disk. Setters and
 * deletes return whether the change was saved, while getters answer the given default when a key
 * is absent or holds another kind. The fixture gives each test a folder of its own and collects
 * log lines above debug level, which lets a test demand silence or exactly one warning. Log sink,
 * user data folder and shared store belong to the whole process, so each test must hand them back.
 */
#include <gmock/gmock.h>
#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <limits>
#include <string>
#include <vector>

#include "engine/Log.h"
#include "engine/Preferences.h"

using ::testing::HasSubstr;

namespace {

class PreferencesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Process id and test name keep parallel runs apart. The name of a parameterised test contains
    // a slash, so the path can be nested, and create_directories makes the levels in between.
    mFolder = std::filesystem::temp_directory_path() /
              ("snack_prefs_" + std::to_string(::getpid()) + "_" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // A run that was killed may have left a folder under the same process id.
    std::filesystem::remove_all(mFolder);
    std::filesystem::create_directories(mFolder);
    // The sink captures this fixture, so it must be taken out before the fixture dies. The text
    // arrives as a view and is copied into a string to outlast the call.
    engine::Log::SetSink([this](engine::LogLevel level, std::string_view text) {
      if (level != engine::LogLevel::Debug) mWarnings.emplace_back(text);
    });
  }
  void TearDown() override {
    engine::Log::SetSink({});
    engine::Preferences::SetUserDataFolder({});
    // Comes after the folder is cleared, so that the next use of the shared store does not open in
    // this test's folder, which is deleted last.
    engine::Preferences::ResetShared();
    std::filesystem::remove_all(mFolder);
  }

  std::filesystem::path File() const { return mFolder / "preferences.json"; }

  // The stream is a temporary and closes at the end of the statement, so the text is on disk
  // before a store opens the file.
  void WriteRaw(const std::string& text) { std::ofstream(File(), std::ios::binary) << text; }

  // Directory order is unspecified; the callers expect a single entry and need no sorting.
  std::vector<std::filesystem::path> FolderEntries() const {
    std::vector<std::filesystem::path> names;
    for (const auto& entry : std::filesystem::directory_iterator(mFolder)) {
      names.push_back(entry.path().filename());
    }
    return names;
  }

  std::filesystem::path mFolder;
  std::vector<std::string> mWarnings;
};

TEST_F(PreferencesTest, ValuesSurviveReopening) {
  {
    engine::Preferences store(File());
    EXPECT_TRUE(store.SetInt("count", -7));
    EXPECT_TRUE(store.SetFloat("money", 0.3f));
    // Non-ASCII text, quotes and a newline: the last two must be escaped in JSON to come back
    // unchanged.
    EXPECT_TRUE(store.SetString("name", "小吃街 \"quoted\"\n"));
    EXPECT_TRUE(store.SetString("empty", ""));
  }
  engine::Preferences store(File());
  EXPECT_EQ(store.GetInt("count"), -7);
  EXPECT_EQ(store.GetFloat("money"), 0.3f);
  EXPECT_EQ(store.GetString("name"), "小吃街 \"quoted\"\n");
  EXPECT_TRUE(store.HasKey("empty"));
  EXPECT_EQ(store.GetString("empty", "default"), "");
  EXPECT_TRUE(mWarnings.empty());
}

// Kinds are not converted into each other: the text "12" is no integer, and the integer 12 read as
// a float gives the default 1.5.
TEST_F(PreferencesTest, MissingKeyOrOtherKindAnswersTheDefault) {
  engine::Preferences store(File());
  store.SetString("text", "12");
  store.SetInt("number", 12);
  EXPECT_EQ(store.GetInt("absent", 5), 5);
  EXPECT_EQ(store.GetInt("text", 5), 5);
  EXPECT_EQ(store.GetFloat("number", 1.5f), 1.5f);
  EXPECT_EQ(store.GetString("number", "d"), "d");
  EXPECT_FALSE(store.HasKey("absent"));
}

TEST_F(PreferencesTest, OverwritingChangesTheKind) {
  engine::Preferences store(File());
  store.SetInt("key", 1);
  store.SetString("key", "one");
  // The first store is still open here, so the value must have been written by the setter and not
  // on destruction.
  engine::Preferences reopened(File());
  EXPECT_EQ(reopened.GetString("key"), "one");
  EXPECT_EQ(reopened.GetInt("key", -1), -1);
}

TEST_F(PreferencesTest, FloatsAndIntegerLimitsReadBackExactly) {
  const float floats[] = {0.1f,
                          -0.0f,
                          std::numeric_limits<float>::denorm_min(),
                          std::numeric_limits<float>::max(),
                          std::numeric_limits<float>::infinity(),
                          -std::numeric_limits<float>::infinity()};
  {
    engine::Preferences store(File());
    for (size_t i = 0; i < std::size(floats); ++i)
      store.SetFloat("f" + std::to_string(i), floats[i]);
    // NaN is unequal to itself, so it stays out of the compared list and is checked with isnan.
    store.SetFloat("nan", std::numeric_limits<float>::quiet_NaN());
    store.SetInt("min", std::numeric_limits<int32_t>::min());
    store.SetInt("max", std::numeric_limits<int32_t>::max());
  }
  engine::Preferences store(File());
  for (size_t i = 0; i < std::size(floats); ++i) {
    // The default 42 is not in the list, so a lost key cannot pass for a value read back.
    const float read = store.GetFloat("f" + std::to_string(i), 42.0f);
    EXPECT_EQ(read, floats[i]) << i;
    // -0.0f compares equal to 0.0f; only the sign bit shows that the sign was kept.
    EXPECT_EQ(std::signbit(read), std::signbit(floats[i])) << i;
  }
  EXPECT_TRUE(std::isnan(store.GetFloat("nan")));
  EXPECT_EQ(store.GetInt("min"), std::numeric_limits<int32_t>::min());
  EXPECT_EQ(store.GetInt("max"), std::numeric_limits<int32_t>::max());
  EXPECT_TRUE(mWarnings.empty());
}

TEST_F(PreferencesTest, DeletesArePersisted) {
  {
    engine::Preferences store(File());
    store.SetInt("a", 1);
    store.SetInt("b", 2);
    store.SetInt("c", 3);
    EXPECT_TRUE(store.DeleteKey("a"));
    // Deleting a key that was never set also succeeds: the result does not tell whether the key
    // existed.
    EXPECT_TRUE(store.DeleteKey("never-set"));
  }
  {
    engine::Preferences store(File());
    EXPECT_FALSE(store.HasKey("a"));
    EXPECT_EQ(store.GetInt("b"), 2);
    EXPECT_TRUE(store.DeleteAll());
  }
  engine::Preferences store(File());
  EXPECT_FALSE(store.HasKey("b"));
  EXPECT_FALSE(store.HasKey("c"));
}

struct BrokenStoreCase {
  // Becomes the suffix of the test's name, so it must be unique and made of letters, digits or
  // underscores.
  const char* label;
  const char* text;
};

class PreferencesBrokenStoreTest : public PreferencesTest,
                                   public ::testing::WithParamInterface<BrokenStoreCase> {};

TEST_P(PreferencesBrokenStoreTest, IsMovedAsideWithAWarningAndTheStoreStartsEmpty) {
  WriteRaw(GetParam().text);
  engine::Preferences store(File());
  EXPECT_FALSE(store.HasKey("a"));
  EXPECT_EQ(store.GetInt("a", 9), 9);
  // One warning, no more: the failed lookups above add none. ASSERT guards the index on the next
  // line.
  ASSERT_EQ(mWarnings.size(), 1u);
  EXPECT_THAT(mWarnings[0], HasSubstr("moved it to"));

  // The unreadable file is kept for inspection, and the store works again.
  const auto entries = FolderEntries();
  // A single entry shows that the file was moved, not copied, and that opening alone writes no new
  // one.
  ASSERT_EQ(entries.size(), 1u);
  EXPECT_THAT(entries[0].string(), HasSubstr("preferences.json.broken-"));
  EXPECT_TRUE(store.SetInt("a", 1));
  EXPECT_EQ(engine::Preferences(File()).GetInt("a"), 1);
}

// The first three texts are no complete JSON. The others parse but break the store's own format:
// 4294967296 is 2^32, for example, which a careless cast to 32 bits would turn into 0. One bad
// value condemns the whole file.
INSTANTIATE_TEST_SUITE_P(
    Cases, PreferencesBrokenStoreTest,
    ::testing::Values(
        BrokenStoreCase{"Empty", ""},
        BrokenStoreCase{"Truncated", R"({"version": 1, "values": {"a": {"int": 1)"},
        BrokenStoreCase{"Garbage", "\x01\x02not json"},
        BrokenStoreCase{"WrongShape", R"([1, 2, 3])"},
        BrokenStoreCase{"UnknownKind", R"({"version": 1, "values": {"a": {"long": 1}}})"},
        BrokenStoreCase{"IntOutOfRange", R"({"version": 1, "values": {"a": {"int": 4294967296}}})"},
        BrokenStoreCase{"FloatNotANumber", R"({"version": 1, "values": {"a": {"float": "x"}}})"}),
    [](const ::testing::TestParamInfo<BrokenStoreCase>& param) {
      return std::string(param.param.label);
    });

TEST_F(PreferencesTest, LeftoverTemporaryFileIsIgnoredAndRemoved) {
  engine::Preferences(File()).SetInt("kept", 1);
  std::ofstream(File().string() + ".tmp", std::ios::binary) << R"({"version": 1, "val)";
  engine::Preferences store(File());
  EXPECT_EQ(store.GetInt("kept"), 1);
  // The half-written temporary file is gone once the store has been opened, and the finished file
  // beside it stays in use without a warning.
  EXPECT_EQ(FolderEntries(), std::vector<std::filesystem::path>{"preferences.json"});
  EXPECT_TRUE(mWarnings.empty());
}

TEST_F(PreferencesTest, FailedWriteIsReportedAndKeepsTheValueForThisRun) {
  // A regular file where the folder should be: nothing can be created below it.
  std::ofstream(mFolder / "blocker") << "x";
  // A file in place of the folder makes the write fail even for a user whom permission bits would
  // not stop.
  engine::Preferences store(mFolder / "blocker" / "preferences.json");
  EXPECT_FALSE(store.SetInt("a", 1));
  // The value stays in memory although saving failed, so this run goes on with it.
  EXPECT_EQ(store.GetInt("a"), 1);
  ASSERT_EQ(mWarnings.size(), 1u);
  EXPECT_THAT(mWarnings[0], HasSubstr("could not save"));
}

TEST_F(PreferencesTest, UserDataFolderFollowsXdgThenHome) {
  const char* savedXdg = std::getenv("XDG_DATA_HOME");
  // Copied at once, because changing the environment may invalidate the pointer getenv returned.
  const std::string xdg = savedXdg ? savedXdg : "";
  ::setenv("XDG_DATA_HOME", "/data/xdg", 1);
  EXPECT_EQ(engine::Preferences::UserDataFolder(), std::filesystem::path("/data/xdg/snackstreet"));
  ::unsetenv("XDG_DATA_HOME");
  const char* home = std::getenv("HOME");
  if (home != nullptr && *home != '\0') {
    EXPECT_EQ(engine::Preferences::UserDataFolder(),
              std::filesystem::path(home) / ".local/share/snackstreet");
  }
  engine::Preferences::SetUserDataFolder(mFolder);
  // A folder set explicitly goes before the environment and is used as it is, with no application
  // name appended.
  EXPECT_EQ(engine::Preferences::UserDataFolder(), mFolder);
  if (savedXdg) ::setenv("XDG_DATA_HOME", xdg.c_str(), 1);
}

TEST_F(PreferencesTest, SharedStoreLivesInTheUserDataFolder) {
  engine::Preferences::SetUserDataFolder(mFolder / "nested");
  // Drops a shared store that may already be open elsewhere, so the next call opens one in the
  // folder just set. That folder does not exist yet, and saving has to create it.
  engine::Preferences::ResetShared();
  EXPECT_TRUE(engine::Preferences::Shared().SetString("k", "v"));
  EXPECT_EQ(engine::Preferences::Shared().File(), mFolder / "nested" / "preferences.json");
  // Without this reset the read below could be answered from memory and would say nothing about
  // the file.
  engine::Preferences::ResetShared();
  EXPECT_EQ(engine::Preferences::Shared().GetString("k"), "v");
}

}  // namespace
