#pragma once
// Sends a record's whole text to the server with at most one save of that record in flight.
// A change made while a save is on its way replaces the text waiting to go, and goes as soon
// as the answer arrives: the HTTP worker runs requests on parallel connections and the
// server on several threads, so two saves in flight could be stored in either order and an
// older text could win. Waiting texts are whole records, so only the newest one matters.
//
// A save the server did not store (no network, a refusal) is not lost: the newest text is
// sent again after a growing pause (1 s, 2 s, 4 s ... at most 30 s) until one lands. After
// kReportAfterFailures failures in a row the failure reporter is told (the game opens its
// no-network dialog) and told again once a save lands. Every completion callback runs once
// the server has stored a text at least as new as the one it was given with.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/Disposable.h"

class RecordSaveQueue {
 public:
  // Sends one text; calls `answered` once with whether the server stored it.
  using Sender = std::function<void(const std::string& text, std::function<void(bool stored)> answered)>;
  // Runs `retry` after `seconds` (the game's timers). No scheduler, or an empty subscription
  // handed back (no timer could be set): the retry waits for the next Send.
  using Scheduler = std::function<engine::Disposable(double seconds, std::function<void()> retry)>;
  // Told `true` when saves keep failing, `false` when one lands again.
  using FailureReporter = std::function<void(bool failing)>;

  static constexpr int kReportAfterFailures = 3;
  static constexpr double kFirstPauseSeconds = 1.0;
  static constexpr double kLongestPauseSeconds = 30.0;

  explicit RecordSaveQueue(Sender sender, Scheduler scheduler = nullptr, FailureReporter reporter = nullptr);
  ~RecordSaveQueue();
  RecordSaveQueue(const RecordSaveQueue&) = delete;
  RecordSaveQueue& operator=(const RecordSaveQueue&) = delete;

  void Send(std::string text, std::function<void()> onAnswered = nullptr);
  bool InFlight() const { return mState->inFlight; }
  bool HasWaiting() const { return mState->waiting.has_value(); }
  // A text not stored yet: on its way, waiting, or waiting for its retry.
  bool Unsaved() const { return mState->inFlight || mState->waiting.has_value() || mState->retryPending; }
  int Failures() const { return mState->failures; }

 private:
  struct State {
    Sender sender;
    Scheduler scheduler;
    FailureReporter reporter;
    bool inFlight = false;
    bool retryPending = false;
    int failures = 0;  // in a row
    std::optional<std::string> waiting;
    std::vector<std::function<void()>> waitingCallbacks;
    engine::Disposable retry;
  };
  static void Start(const std::shared_ptr<State>& state, std::string text, std::vector<std::function<void()>> callbacks);
  static void Failed(const std::shared_ptr<State>& state, std::string text, std::vector<std::function<void()>> callbacks);

  std::shared_ptr<State> mState;
};
