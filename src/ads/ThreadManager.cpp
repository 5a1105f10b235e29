/*
 * Keeps one queue and the main thread's id in a shared block that any thread can reach through a
 * mutex-guarded static slot. Awake fills and publishes the block, Update drains it, and the static
 * calls work on their own reference to it.
 */
#include "ads/ThreadManager.h"

#include <mutex>

struct ThreadManager::Shared {
  engine::MainThreadQueue mMainQueue;
  std::thread::id mainThreadId;
};

namespace {
std::mutex& SharedMutex() {
  static std::mutex mutex;
  return mutex;
}
}  // namespace

std::shared_ptr<ThreadManager::Shared>& ThreadManager::Slot() {
  static std::shared_ptr<Shared> slot;
  return slot;
}

// Returns a copy of the pointer, so the block stays alive for the caller even if Install replaces
// it right afterwards.
std::shared_ptr<ThreadManager::Shared> ThreadManager::Current() {
  std::lock_guard lock(SharedMutex());
  return Slot();
}

void ThreadManager::Install(std::shared_ptr<Shared> shared) {
  std::lock_guard lock(SharedMutex());
  Slot() = std::move(shared);
}

void ThreadManager::Awake() {
  SingletonMono<ThreadManager>::Awake();
  mShared = std::make_shared<Shared>();
  // Set before Install publishes the block, so no other thread can read an unset id.
  mShared->mainThreadId = std::this_thread::get_id();
  Install(mShared);
}

void ThreadManager::Update(float) {
  if (!mShared) return;
  mShared->mMainQueue.Drain(1);
}

void ThreadManager::runOnMainThread(std::function<void()> action) {
  if (!action) return;
  auto shared = Current();
  if (!shared) return;  // no game running: nothing could receive the action
  // An action run here overtakes those still waiting in the queue.
  if (std::this_thread::get_id() == shared->mainThreadId) {
    action();
    return;
  }
  shared->mMainQueue.Post(std::move(action));
}

size_t ThreadManager::Pending() {
  auto shared = Current();
  return shared ? shared->mMainQueue.Pending() : 0;
}

std::thread::id ThreadManager::MainThreadId() {
  auto shared = Current();
  return shared ? shared->mainThreadId : std::thread::id{};
}
