/*
 * Maps component type names to factories that build them. The table is created with the engine's
 * own components on first use, and game libraries add theirs through Register. Each public call
 * takes the table's mutex, while the factories themselves run outside it.
 */
#include "engine/ComponentRegistry.h"

#include <map>
#include <mutex>

#include "engine/AudioSource.h"
#include "engine/MaskHole.h"
#include "engine/NavAgent.h"
#include "engine/RecyclingListView.h"
#include "engine/RectMask.h"
#include "engine/SkeletonAnimation.h"
#include "engine/StateMachine.h"
#include "engine/TapArea.h"
#include "engine/UiComponents.h"

namespace engine {
namespace {

struct Registry {
  std::mutex mutex;
  // The transparent std::less<> lets find take a string_view without building a std::string.
  std::map<std::string, ComponentRegistry::Factory, std::less<>> factories;
};

template <typename T>
void Add(std::map<std::string, ComponentRegistry::Factory, std::less<>>& map) {
  map.emplace(T::kTypeName, [] { return std::make_unique<T>(); });
}

Registry& Instance() {
  // The engine's own components are there from the first use, whatever the static
  // initialisation order of the game's files.
  static Registry* registry = [] {
    // Never deleted, so the registry stays usable while other static objects are being destroyed
    // at exit.
    auto* r = new Registry;
    Add<Image>(r->factories);
    Add<SpriteRenderer>(r->factories);
    Add<Text>(r->factories);
    Add<Canvas>(r->factories);
    Add<GraphicRaycaster>(r->factories);
    Add<CanvasGroup>(r->factories);
    Add<MaskHole>(r->factories);
    Add<Button>(r->factories);
    Add<Toggle>(r->factories);
    Add<Slider>(r->factories);
    Add<NavAgent>(r->factories);
    Add<StateMachine>(r->factories);
    Add<SkeletonAnimation>(r->factories);
    Add<TapArea>(r->factories);
    Add<AudioSource>(r->factories);
    Add<RectMask>(r->factories);
    Add<RecyclingListView>(r->factories);
    return r;
  }();
  return *registry;
}

}  // namespace

void ComponentRegistry::Register(std::string name, Factory factory) {
  auto& r = Instance();
  std::lock_guard lock(r.mutex);
  // Registering a name again replaces its factory, including one of the engine's own.
  r.factories[std::move(name)] = std::move(factory);
}

std::unique_ptr<Component> ComponentRegistry::Create(std::string_view name) {
  auto& r = Instance();
  Factory factory;
  {
    std::lock_guard lock(r.mutex);
    auto it = r.factories.find(name);
    if (it == r.factories.end()) return nullptr;
    // Copied out so the factory runs unlocked: std::mutex is not recursive, and a constructor that
    // used the registry would otherwise deadlock.
    factory = it->second;
  }
  return factory();
}

bool ComponentRegistry::Has(std::string_view name) {
  auto& r = Instance();
  std::lock_guard lock(r.mutex);
  return r.factories.find(name) != r.factories.end();
}

std::vector<std::string> ComponentRegistry::Names() {
  auto& r = Instance();
  std::lock_guard lock(r.mutex);
  std::vector<std::string> names;
  // The map is ordered, so the names come out sorted.
  for (auto& [name, _] : r.factories) names.push_back(name);
  return names;
}

}  // namespace engine
