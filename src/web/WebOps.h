#pragma once
// The browser's asynchronous work for the game (fetch, WebCrypto): each operation gets an id,
// its JavaScript side queues the result under that id, and Poll() hands the results to their
// handlers on the main thread, between frames (the page's loop polls before each frame, a
// blocking run while it waits). Nothing calls into the game from JavaScript, so a result can
// never arrive in the middle of a frame or of a paused (Asyncify) run.

#include <cstddef>
#include <functional>
#include <string>

namespace web {

struct OpResult {
  int status = 0;         // HTTP status, or 1 for a finished crypto operation; 0: it failed
  bool timedOut = false;  // fetch ended by its time-out
  std::string bytes;      // answer body or crypto output
  std::string error;      // why it failed
};

class WebOps {
 public:
  using Handler = std::function<void(OpResult)>;

  // A new operation; the JavaScript side reports under the returned id.
  static int Begin(Handler handler);
  // The operation's result, when it comes, goes nowhere (its owner is gone).
  static void Forget(int id);
  // Runs the handlers of finished operations, in the order they finished; returns how many.
  static size_t Poll();
  // Operations begun and not yet handed over.
  static size_t Pending();
};

}  // namespace web
