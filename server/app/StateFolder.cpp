/*
 * Chooses the server's state folder from the environment and rewrites relative SQLite URLs to
 * point into it. PlaceDatabase touches the disk only for such a URL.
 */
#include "app/StateFolder.h"

#include <cstdlib>
#include <system_error>

#include "app/ServerConfig.h"

namespace server {

std::filesystem::path StateFolder::Path() {
  // Only an absolute XDG_STATE_HOME counts, as the XDG base directory rules have it.
  if (const char* state = std::getenv("XDG_STATE_HOME"); state && *state == '/') {
    return std::filesystem::path(state) / "snackstreet";
  }
  if (const char* home = std::getenv("HOME"); home && *home) {
    return std::filesystem::path(home) / ".local" / "state" / "snackstreet";
  }
  return {};
}

std::string StateFolder::PlaceDatabase(const std::string& url, const std::filesystem::path& folder) {
  constexpr std::string_view kScheme = "sqlite:";
  if (!url.starts_with(kScheme)) return url;
  std::filesystem::path file(url.substr(kScheme.size()));
  // "sqlite:" alone and "sqlite:/data/a.db" come back untouched, whereas "sqlite:a.db" with folder
  // /s becomes "sqlite:/s/a.db".
  if (file.empty() || file.is_absolute()) return url;
  if (folder.empty()) throw ConfigError("no state folder (neither XDG_STATE_HOME nor HOME is set) for " + url);
  std::error_code error;
  std::filesystem::create_directories(folder, error);
  if (error) throw ConfigError("cannot create " + folder.string() + ": " + error.message());
  // `replace` sets the mode to exactly 0700, also on a folder that existed before with wider
  // access.
  std::filesystem::permissions(folder, std::filesystem::perms::owner_all, std::filesystem::perm_options::replace, error);
  return std::string(kScheme) + (folder / file).string();
}

}  // namespace server
