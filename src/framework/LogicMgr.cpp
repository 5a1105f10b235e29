/*
 * Creates the manager on demand and tracks its end through two statics, the instance handle and
 * the quit mark.
 */
#include "framework/LogicMgr.h"

#include "engine/Engine.h"
#include "framework/Singleton.h"

LogicMgr* LogicMgr::GetInstance() {
  if (LogicMgr* live = mInstance.Get(); live && !live->destroyed()) return live;
  // Tested only after the live instance, so an existing manager is still returned during shutdown.
  if (isDestroying || engine::Engine::Current().quitRequested()) return nullptr;
  auto* created = engine::Engine::Current().scene().CreateRoot("_LogicMgr")->AddComponent<LogicMgr>();
  mInstance = created;
  return created;
}

void LogicMgr::Awake() {
  mInstance = this;
  dictionary.clear();
  // A fresh game in the same process (tests, a restart) starts without the quit mark.
  Common::SingletonRegistry::Register([] {
    isDestroying = false;
    mInstance.Reset();
  });
  // The listener can outlive this manager, so it holds a handle instead of a raw pointer.
  const engine::Handle<LogicMgr> self(this);
  engine::Engine::Current().onApplicationQuit.AddListener([self] {
    if (self.Get()) isDestroying = true;
  });
}

void LogicMgr::OnDestroy() {
  dictionary.clear();
  if (mInstance.Get() == this) mInstance.Reset();
}
