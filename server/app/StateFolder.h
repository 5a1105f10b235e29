#pragma once
// Where the server keeps its data when the settings name no absolute place: the XDG state
// folder ($XDG_STATE_HOME/snackstreet, or ~/.local/state/snackstreet), never the folder it was
// started from.

#include <filesystem>
#include <string>

namespace server {

class StateFolder {
 public:
  // The folder (not created); empty when neither XDG_STATE_HOME nor HOME is set.
  static std::filesystem::path Path();
  // A "sqlite:PATH" URL with a relative PATH placed in `folder` (created, owner-only); any
  // other URL as it is.
  static std::string PlaceDatabase(const std::string& url, const std::filesystem::path& folder);
};

}  // namespace server
