#pragma once
// Component classes by name, so templates can say {"type": "Image", ...}. The engine's own
// components are registered from the start; each game library registers its template
// components with one explicit call at start-up (FrameworkComponents::Register, ...). A
// registrar object in a .cpp file would not do: the linker drops object files of a static
// library that nothing refers to, and their registration with them.

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Component.h"

namespace engine {

class ComponentRegistry {
 public:
  using Factory = std::function<std::unique_ptr<Component>()>;

  static void Register(std::string name, Factory factory);
  // A new component of that class, or null for an unknown name.
  static std::unique_ptr<Component> Create(std::string_view name);
  static bool Has(std::string_view name);
  static std::vector<std::string> Names();
};

}  // namespace engine
