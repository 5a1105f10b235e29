// Where the standalone server puts a database its settings name by a relative path.
#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>

#include <gtest/gtest.h>

#include "app/ServerConfig.h"
#include "app/StateFolder.h"

namespace {

using server::StateFolder;

// Checks how a configured database address is turned into its final place, and which folder the
// server picks from the environment. PlaceDatabase rewrites only relative SQLite paths, and the
// folder comes from XDG_STATE_HOME or, failing that, HOME. The tests touch the real file system
// and the process environment, so each one puts back what it changed.
TEST(StateFolder, RelativeSqlitePathsGoToTheStateFolderAndNothingElseMoves) {
  const auto folder = std::filesystem::temp_directory_path() / ("snack-state-" + std::to_string(getpid())) / "snackstreet";
  struct Case {
    std::string url;
    std::string placed;
  };
  const Case cases[] = {
      {"sqlite:snackstreet-server.db", "sqlite:" + (folder / "snackstreet-server.db").string()},
      {"sqlite:sub/x.db", "sqlite:" + (folder / "sub/x.db").string()},
      {"sqlite:/var/lib/snackstreet/server.db", "sqlite:/var/lib/snackstreet/server.db"},
      {"postgresql://db.internal/snack", "postgresql://db.internal/snack"},
  };
  for (const Case& c : cases) EXPECT_EQ(StateFolder::PlaceDatabase(c.url, folder), c.placed) << c.url;
  // The folder holds the player data of every account: only its owner may look in.
  struct stat info {};
  // Nothing in this test creates the folder, so its existence shows that PlaceDatabase made it.
  ASSERT_EQ(stat(folder.c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0700u);
  EXPECT_THROW(StateFolder::PlaceDatabase("sqlite:x.db", {}), server::ConfigError);
  std::filesystem::remove_all(folder.parent_path());
}

TEST(StateFolder, FollowsXdgStateHomeAndOtherwiseHome) {
  const char* savedState = std::getenv("XDG_STATE_HOME");
  // Copied into a string because the setenv calls below can invalidate the pointer getenv
  // returned.
  const std::string keep = savedState ? savedState : "";
  setenv("XDG_STATE_HOME", "/srv/state", 1);
  EXPECT_EQ(StateFolder::Path(), std::filesystem::path("/srv/state/snackstreet"));
  setenv("XDG_STATE_HOME", "relative/is/ignored", 1);
  ASSERT_NE(std::getenv("HOME"), nullptr);
  EXPECT_EQ(StateFolder::Path(), std::filesystem::path(std::getenv("HOME")) / ".local/state/snackstreet");
  if (savedState) {
    setenv("XDG_STATE_HOME", keep.c_str(), 1);
  } else {
    unsetenv("XDG_STATE_HOME");
  }
}

}  // namespace
