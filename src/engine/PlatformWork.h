#pragma once
// Work the platform does for the game outside the frame loop: in the browser, fetch and
// WebCrypto answer through the page's event loop, which a blocking run (the headless player)
// has to let run. The desktop's HTTP worker is a thread of its own, so there is none here.

#include <cstddef>

namespace engine::PlatformWork {

// Operations begun and not yet handed to the main-thread queue.
size_t Pending();
// Lets the platform progress a little: a short sleep on the desktop; in the browser a return
// to the event loop (needs a build with Asyncify), then what finished goes to its queue.
void Wait();

}  // namespace engine::PlatformWork
