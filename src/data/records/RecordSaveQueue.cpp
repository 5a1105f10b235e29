/*
 * Moves one record's texts through sending, waiting and retrying. Send either starts a save or
 * parks the text, and the sender's answer then leads to the next parked text or to Failed, which
 * parks the newest text again and sets a timer. All of this works on one shared State: `inFlight`
 * and `retryPending` decide whether a new text may start, and callbacks move along with the text
 * that replaces theirs.
 */
#include "data/records/RecordSaveQueue.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/Log.h"

RecordSaveQueue::RecordSaveQueue(Sender sender, Scheduler scheduler, FailureReporter reporter)
    : mState(std::make_shared<State>()) {
  mState->sender = std::move(sender);
  mState->scheduler = std::move(scheduler);
  mState->reporter = std::move(reporter);
}

// Stops a timer still running; a late answer finds its weak pointer expired and does nothing.
RecordSaveQueue::~RecordSaveQueue() { mState->retry.Dispose(); }

void RecordSaveQueue::Send(std::string text, std::function<void()> onAnswered) {
  if (mState->inFlight || mState->retryPending) {
    // The newer text replaces the one waiting (or waiting for its retry) and goes next.
    mState->waiting = std::move(text);
    if (onAnswered) mState->waitingCallbacks.push_back(std::move(onAnswered));
    return;
  }
  // Callbacks can be left here when a save failed and no timer could be set. They join this newer
  // text, while the older one is dropped below.
  std::vector<std::function<void()>> callbacks = std::exchange(mState->waitingCallbacks, {});
  if (onAnswered) callbacks.push_back(std::move(onAnswered));
  mState->waiting.reset();
  Start(mState, std::move(text), std::move(callbacks));
}

void RecordSaveQueue::Start(const std::shared_ptr<State>& state, std::string text,
                            std::vector<std::function<void()>> callbacks) {
  state->inFlight = true;
  std::weak_ptr<State> weak = state;
  // The handler keeps its own copy of the text so that a failed save can be sent again.
  state->sender(text, [weak, text, callbacks = std::move(callbacks)](bool stored) mutable {
    auto alive = weak.lock();
    if (!alive) return;  // the records were replaced (a new game); nothing more to send
    alive->inFlight = false;
    if (!stored) return Failed(alive, std::move(text), std::move(callbacks));
    // Must come before the count is cleared: after 3 failures the reporter was told `true` and now
    // hears `false`, after 2 it was told nothing.
    if (alive->failures >= kReportAfterFailures && alive->reporter) alive->reporter(false);
    alive->failures = 0;
    for (const auto& callback : callbacks) callback();
    if (!alive->waiting) return;
    std::string next = std::move(*alive->waiting);
    alive->waiting.reset();
    Start(alive, std::move(next), std::exchange(alive->waitingCallbacks, {}));
  });
}

void RecordSaveQueue::Failed(const std::shared_ptr<State>& state, std::string text,
                             std::vector<std::function<void()>> callbacks) {
  ++state->failures;
  engine::Log::Warning("a record save was not stored (" + std::to_string(state->failures) + " in a row); retrying");
  // Equality, so a long run of failures is reported once.
  if (state->failures == kReportAfterFailures && state->reporter) state->reporter(true);
  // Only the newest text matters; the callbacks of both wait for it.
  if (state->waiting) {
    text = std::move(*state->waiting);
    state->waiting.reset();
  }
  for (auto& callback : std::exchange(state->waitingCallbacks, {})) callbacks.push_back(std::move(callback));
  state->waiting = std::move(text);
  state->waitingCallbacks = std::move(callbacks);
  if (!state->scheduler) return;  // the next Send sends it
  // Failures 1, 2 and 5 give 1, 2 and 16 seconds; the 6th would give 32 and is cut to 30. Capping
  // the exponent at 10 keeps the power small however long the run gets.
  const double pause =
      std::min(kLongestPauseSeconds, kFirstPauseSeconds * std::pow(2.0, std::min(state->failures - 1, 10)));
  // Set before the timer is requested, because the retry does nothing when it finds this flag
  // clear.
  state->retryPending = true;
  std::weak_ptr<State> weak = state;
  state->retry = state->scheduler(pause, [weak] {
    auto alive = weak.lock();
    if (!alive || !alive->retryPending) return;
    alive->retryPending = false;
    if (alive->inFlight || !alive->waiting) return;
    std::string next = std::move(*alive->waiting);
    alive->waiting.reset();
    Start(alive, std::move(next), std::exchange(alive->waitingCallbacks, {}));
  });
  // No timer to wait on (no running game loop): the next Send sends the newest text.
  if (!state->retry.IsSet()) state->retryPending = false;
}
