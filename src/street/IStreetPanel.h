#pragma once
// The screens, sound, analytics and record saving the street calls into. Defaults do
// nothing (a save reports back at once), so the street runs headless and in tests alone.

#include <functional>
#include <string>
#include <vector>

#include "framework/MsgArgs.h"

class IStreetPanel {
 public:
  virtual ~IStreetPanel() = default;
  // The main panel's customer-count hint (a normal customer left).
  virtual void GuideSolicitCustomer() {}
  // The main panel stores its boost timers (the app is pausing).
  virtual void SaveBoostTimes() {}
  // Opens the dialog of that name with its arguments.
  virtual void OpenDialog(const std::string& /*name*/, const MsgArgs& /*args*/) {}
  virtual void PlaySound(const std::string& /*path*/) {}
  // Product-analytics event.
  virtual void Track(const std::string& /*event*/) {}
  // Saves every user record; `done` runs once when the save reports back.
  virtual void SaveAllRecords(std::function<void()> done) { done(); }
};
