#pragma once
// Holds one instance of each logic component, created on first request on the manager's own
// scene object "_LogicMgr":
//   LogicMgr::GetInstance()->GetLogic<LogicTips>()->AddTips("...");
// Once the application has begun to quit no new manager is made and GetInstance answers
// null, so late callers during shutdown do nothing.

#include <map>
#include <string>
#include <type_traits>

#include "engine/Node.h"
#include "framework/LogicBase.h"

class LogicMgr : public engine::ComponentOf<LogicMgr> {
  SNACK_COMPONENT(LogicMgr)
 public:
  static LogicMgr* GetInstance();
  static bool IsDestroying() { return isDestroying; }

  template <typename T>
  T* GetLogic() {
    static_assert(std::is_base_of_v<LogicBase, T>, "a logic class derives from LogicBase");
    const std::string key = T::kTypeName;
    if (auto it = dictionary.find(key); it != dictionary.end())
      if (auto* held = dynamic_cast<T*>(it->second.Get()); held && !held->destroyed()) return held;
    T* created = node()->AddComponent<T>();
    dictionary[key] = created;
    return created;
  }

  void Awake() override;
  void OnDestroy() override;
  bool WantsUpdate() const override { return false; }

 private:
  static inline engine::Handle<LogicMgr> mInstance;
  static inline bool isDestroying = false;
  std::map<std::string, engine::Handle<LogicBase>> dictionary;
};
