#pragma once
// Lazily created single instances of the game's managers.
//
//   class DataManager : public Common::Singleton<DataManager> { ... };
//   DataManager::Instance()->Gold();
//
// Every instance created through Instance() is recorded in SingletonRegistry, so a test
// fixture (or a restart of the game inside one process) can destroy them all with
// SingletonRegistry::ResetAll() and start from fresh managers.

#include <functional>
#include <memory>
#include <vector>

namespace Common {

class SingletonRegistry {
 public:
  // Remembers how to destroy one instance; ResetAll runs these newest first.
  static void Register(std::function<void()> reset);
  static void ResetAll();

 private:
  static std::vector<std::function<void()>>& Resets();
};

template <typename T>
class Singleton {
 public:
  static T* Instance() {
    if (!mInstance) {
      mInstance = std::make_unique<T>();
      SingletonRegistry::Register([] { mInstance.reset(); });
    }
    return mInstance.get();
  }
  static bool HasInstance() { return mInstance != nullptr; }

  Singleton(const Singleton&) = delete;
  Singleton& operator=(const Singleton&) = delete;

 protected:
  Singleton() = default;
  ~Singleton() = default;

 private:
  static inline std::unique_ptr<T> mInstance;
};

}  // namespace Common
