#pragma once
// The entry component of the start scene. When created it records the app version under the
// preference "version" and registers the screens; when the scene starts it turns on the
// analytics' automatic tracking, opens the loading panel and ends the boosts whose whole
// remaining time passed while the game was closed, then starts the network watch. GoMain is the host's way back in: it
// opens the main panel once the first-run permission request has finished.
//
// It also stands for the application towards the screens: opening a page or a mail link in
// the system's handler goes through OpenURL.

#include <functional>
#include <string>
#include <string_view>

#include "framework/SingletonMono.h"

class Main : public Common::SingletonMono<Main> {
  SNACK_COMPONENT(Main)
 public:
  static constexpr std::string_view kVersionKey = "version";

  void Awake() override;
  void Start() override;
  bool WantsUpdate() const override { return false; }

  // Resets the revenue-double and automatic-service boosts when the time since "QuitTime"
  // is at least their remaining seconds; time spent closed is not taken off a boost that
  // outlasts it.
  void UpdateAsAndRdTime();
  void GoMain();

  // Called by the host when its permission flow has finished; opens the main panel through
  // the entry component of the running scene (none: logged, nothing opens).
  static void OnPermissionFlowDone();

  // Hands a page or mail address to the system. The desktop default starts "xdg-open" with
  // the address as its one argument (no shell); tests install a recorder.
  static void OpenURL(std::string_view url);
  static void SetUrlOpener(std::function<void(std::string_view)> opener) { urlOpener() = std::move(opener); }

 private:
  static std::function<void(std::string_view)>& urlOpener() {
    static std::function<void(std::string_view)> opener;
    return opener;
  }
};
