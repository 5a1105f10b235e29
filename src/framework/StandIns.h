#pragma once
// The one list of stand-ins: every seam whose real feature is not in this build, with the
// feature it stands for and what it does instead. Nothing that merely keeps the game going
// may pass for the feature: it is listed here, printed at start-up (with the log on), and a
// dialog whose class is missing shows the player a tip instead of doing nothing.
//
// Entries come from two places, so that installing the real thing removes them without
// anyone having to remember:
//   - A default object holds a StandIn for as long as it lives. A hook slot's default keeps
//     one as a member (see StandInDefault); replacing the default with the real thing
//     destroys it, and its entry goes with it.
//   - Every dialog name with a skin but without a registered class (ViewRegistry) is listed
//     when the list is read; registering the dialog's class removes it.

#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "framework/DialogName.h"

struct StandInEntry {
  std::string key;        // the seam: a hook slot, a start-up step, a host call, a dialog name
  std::string feature;    // the feature that is not built, in a word or two
  std::string behaviour;  // what the stand-in does meanwhile
};

class StandIns {
 public:
  // Shown to the player when a dialog of a feature that is not built is asked for.
  static constexpr const char* kUnavailableTip = "该功能即将开放，敬请期待";
  // Key prefix of the entries listed for dialogs without a class.
  static constexpr std::string_view kDialogPrefix = "dialog ";

  // Entries are counted per key: two live marks of one key are one entry until both are gone.
  static void Add(const StandInEntry& entry);
  static void Remove(std::string_view key);

  static bool Has(std::string_view key);
  // Every stand-in of this build, sorted by key: the live marks and the dialogs without a class.
  static std::vector<StandInEntry> List();
  // One line per entry: "key (feature): behaviour".
  static std::vector<std::string> Lines();
  // Writes the list to the game log (a no-op while the log is off).
  static void LogAll();

  // The feature a dialog belongs to, and what the game does while its class is missing.
  static StandInEntry DialogEntry(DialogName name);

  // A dialog was asked for whose class is not registered: logs an error, shows the tip and
  // tells the reporter (the game sends an analytics event from it).
  static void DialogUnavailable(DialogName name);
  using Reporter = std::function<void(const StandInEntry& entry)>;
  static void SetReporter(Reporter reporter) { reporter_() = std::move(reporter); }

 private:
  static Reporter& reporter_() {
    static Reporter reporter;
    return reporter;
  }
};

// One live mark of a stand-in entry: listed from construction to destruction. A copy is a
// second mark of the same entry (components are copied when a template is instantiated).
class StandIn {
 public:
  StandIn(std::string key, std::string feature, std::string behaviour)
      : entry_{std::move(key), std::move(feature), std::move(behaviour)} {
    StandIns::Add(entry_);
  }
  StandIn(const StandIn& other) : entry_(other.entry_) { StandIns::Add(entry_); }
  StandIn& operator=(const StandIn&) = delete;
  ~StandIn() { StandIns::Remove(entry_.key); }

  const StandInEntry& entry() const { return entry_; }

 private:
  StandInEntry entry_;
};

// A hook slot's default that is listed as a stand-in while it is installed:
//   std::make_shared<StandInDefault<IMainTasks>>("IMainTasks", "tasks", "no tasks; no guide-task widget")
template <typename Interface>
class StandInDefault : public Interface {
 public:
  StandInDefault(std::string key, std::string feature, std::string behaviour)
      : mark_(std::move(key), std::move(feature), std::move(behaviour)) {}

 private:
  StandIn mark_;
};
