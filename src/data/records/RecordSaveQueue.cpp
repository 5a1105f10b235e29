#include "data/records/RecordSaveQueue.h"

#include <utility>

RecordSaveQueue::RecordSaveQueue(Sender sender) : mState(std::make_shared<State>()) {
  mState->sender = std::move(sender);
}

void RecordSaveQueue::Send(std::string text, std::function<void()> onAnswered) {
  if (mState->inFlight) {
    mState->waiting = std::move(text);
    if (onAnswered) mState->waitingCallbacks.push_back(std::move(onAnswered));
    return;
  }
  std::vector<std::function<void()>> callbacks;
  if (onAnswered) callbacks.push_back(std::move(onAnswered));
  Start(mState, std::move(text), std::move(callbacks));
}

void RecordSaveQueue::Start(const std::shared_ptr<State>& state, std::string text,
                            std::vector<std::function<void()>> callbacks) {
  state->inFlight = true;
  std::weak_ptr<State> weak = state;
  state->sender(text, [weak, callbacks = std::move(callbacks)]() {
    for (const auto& callback : callbacks) callback();
    auto alive = weak.lock();
    if (!alive) return;  // the records were replaced (a new game); nothing more to send
    if (!alive->waiting) {
      alive->inFlight = false;
      return;
    }
    std::string next = std::move(*alive->waiting);
    alive->waiting.reset();
    Start(alive, std::move(next), std::exchange(alive->waitingCallbacks, {}));
  });
}
