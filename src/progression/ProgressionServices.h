#pragma once
// Puts progression into the game: its dialogs registered by name, the street's guide hook,
// the main panel's progression hook and the advert manager's novice check. Called once at
// start-up, after the client's services.

class ProgressionServices {
 public:
  static void Install();
};
