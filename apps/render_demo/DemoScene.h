#pragma once
// The demo's scene: a street (background, stalls, walking customers, a tappable stall) under
// a main-panel-like UI (counters with colour tags, a progress bar, a switch, buttons) and a
// dialog that the "Btn_Dialog" button opens above it.

#include "engine/Engine.h"

class DemoScene {
 public:
  // Builds the scene into the engine's (empty) scene.
  static void Build(engine::Engine& engine);
};
