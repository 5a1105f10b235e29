#pragma once
// Component classes by name, so templates can say {"type": "Image", ...}. The engine's UI
// components are registered from the start; game components register themselves with
// SNACK_REGISTER_COMPONENT(Class) in their .cpp file.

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

template <typename T>
struct ComponentRegistrar {
  explicit ComponentRegistrar(const char* name) {
    ComponentRegistry::Register(name, [] { return std::make_unique<T>(); });
  }
};

#define SNACK_REGISTER_COMPONENT(Class) \
  static const ::engine::ComponentRegistrar<Class> snackRegistrar##Class(Class::kTypeName)

}  // namespace engine
