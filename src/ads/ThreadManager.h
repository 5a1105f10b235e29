#pragma once
// Moves callbacks that arrive on other threads (the ad network calls back on its own thread)
// onto the game's main thread. runOnMainThread runs the action at once when called on the
// main thread and otherwise queues it; every frame at most one queued action runs, so a
// burst drains one per frame in arrival order.
//
// The queue outlives the component on purpose: a network thread may still post while the
// scene is torn down, and a post must never touch a destroyed component. A new component
// (a new game) starts with a new, empty queue.

#include <functional>
#include <memory>
#include <thread>

#include "engine/MainThreadQueue.h"
#include "framework/SingletonMono.h"

class ThreadManager : public Common::SingletonMono<ThreadManager> {
  SNACK_COMPONENT(ThreadManager)
 public:
  void Awake() override;
  void Update(float deltaTime) override;

  // Thread-safe; does not need the component to exist on the calling thread.
  static void runOnMainThread(std::function<void()> action);
  static size_t Pending();
  static std::thread::id MainThreadId();

 private:
  struct Shared;
  static std::shared_ptr<Shared> Current();
  static void Install(std::shared_ptr<Shared> shared);
  static std::shared_ptr<Shared>& Slot();

  std::shared_ptr<Shared> mShared;
};
