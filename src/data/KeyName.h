#pragma once
// Preference keys shared between components that do not otherwise know each other.

#include <string_view>

class KeyName {
 public:
  // When the game last went to the background: written by the reception desk, read at
  // start-up to expire boosts and by the desk for offline income.
  static constexpr std::string_view QUITTIME = "QuitTime";
};
