#pragma once
// The game's side of the stand-in list (StandIns): a dialog of a feature not built yet is
// reported as the analytics event "feature_unavailable", and the list is written to the log
// when the game starts, after every hook slot holds what the build installs.

class GameStandIns {
 public:
  static constexpr const char* kUnavailableEvent = "feature_unavailable";

  // Sends the unavailable-dialog event through the analytics facade.
  static void InstallReporter();
  // Makes sure the hook slots exist (their defaults register themselves), then logs the list.
  static void LogAtStart();
};
