#pragma once
// Single instances of scene components.
//
//   class TimeManager : public Common::SingletonMono<TimeManager> {
//     SNACK_COMPONENT(TimeManager) ...
//   };
//   TimeManager::Instance();
//
// Instance() returns the recorded component; when there is none (or it was destroyed) it
// looks for a live one in the scene and, failing that, creates a scene object named after
// the class with the component on it. The creation hook (Awake) records the component,
// replacing any earlier one; a class with creation work of its own calls
// SingletonMono<T>::Awake() first.

#include "engine/Engine.h"
#include "engine/Node.h"

namespace Common {

template <typename T>
class SingletonMono : public engine::ComponentOf<T> {
 public:
  static T* Instance() {
    if (T* recorded = mInstance.Get(); recorded && !recorded->destroyed()) return recorded;
    auto& scene = engine::Engine::Current().scene();
    if (T* found = scene.template FindComponentOfType<T>()) {
      mInstance = found;
      return found;
    }
    engine::Node* holder = scene.CreateRoot(T::kTypeName);
    T* created = holder->template AddComponent<T>();
    // A class whose Awake does not record itself is still reachable.
    if (!mInstance.Get()) mInstance = created;
    return mInstance.Get();
  }
  static bool HasInstance() { return mInstance.IsAlive(); }

  void Awake() override { mInstance = static_cast<T*>(this); }

 protected:
  static inline engine::Handle<T> mInstance;
};

}  // namespace Common
