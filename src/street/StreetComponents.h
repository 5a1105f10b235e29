#pragma once
// Registers the street's template-loadable components by name. Call once before loading
// the street's templates.

class StreetComponents {
 public:
  static void Register();
};
