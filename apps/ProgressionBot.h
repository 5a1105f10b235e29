#pragma once
// What every headless player does for progression: it follows the novice guide as a person
// would — the welcome's button, then a tap at the centre of the mask's hole, found through
// the renderer's own hit test (so a tap outside the hole would be swallowed by the mask),
// then the farewell's button. While the guide's mask is up the street takes no other taps.

#include <cstdint>

#include "engine/Engine.h"

class ProgressionBot {
 public:
  static constexpr double kInterval = 0.5;

  explicit ProgressionBot(engine::Engine& engine) : mEngine(engine) {}

  // Once per fixed step.
  void Tick();
  // The guide's mask covers the street: taps elsewhere would not reach it.
  static bool GuideCoversStreet();

  int64_t guideTaps() const { return mGuideTaps; }

 private:
  bool TapDialogButton(const char* dialog, const char* button);
  bool TapInsideHole();
  void Click(engine::Node& node);

  engine::Engine& mEngine;
  double mNext = 0;
  int64_t mGuideTaps = 0;
};
