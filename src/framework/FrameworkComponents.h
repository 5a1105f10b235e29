#pragma once
// Makes the framework's template-loadable components known to the component registry, so
// templates can name them ({"type": "TweenAlpha", ...}). Start-up calls it once before the
// first template is loaded; calling it again is harmless.

class FrameworkComponents {
 public:
  static void Register();
};
