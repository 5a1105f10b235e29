#pragma once
// Sends a record's whole text to the server with at most one save of that record in flight.
// A change made while a save is on its way replaces the text waiting to go, and goes as soon
// as the answer arrives: the HTTP worker runs requests on parallel connections and the
// server on several threads, so two saves in flight could be stored in either order and an
// older text could win. Waiting texts are whole records, so only the newest one matters.
// Every completion callback runs once the server has answered a text at least as new as
// the one it was given with.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class RecordSaveQueue {
 public:
  // Sends one text; calls `answered` once when the server has answered (any outcome).
  using Sender = std::function<void(const std::string& text, std::function<void()> answered)>;

  explicit RecordSaveQueue(Sender sender);
  RecordSaveQueue(const RecordSaveQueue&) = delete;
  RecordSaveQueue& operator=(const RecordSaveQueue&) = delete;

  void Send(std::string text, std::function<void()> onAnswered = nullptr);
  bool InFlight() const { return mState->inFlight; }
  bool HasWaiting() const { return mState->waiting.has_value(); }

 private:
  struct State {
    Sender sender;
    bool inFlight = false;
    std::optional<std::string> waiting;
    std::vector<std::function<void()>> waitingCallbacks;
  };
  static void Start(const std::shared_ptr<State>& state, std::string text, std::vector<std::function<void()>> callbacks);

  std::shared_ptr<State> mState;
};
