#pragma once
// Every panel and dialog class of the screens, registered by name with ViewRegistry so the
// panel and dialog managers can create them. The entry component calls it once when the
// start scene is created; calling it again registers the same classes again.

class ScreensRegistry {
 public:
  static void RegisterAll();
};
