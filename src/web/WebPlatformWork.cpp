// The browser's side of the platform work: the operations of WebOps. Waiting returns to the
// event loop through Asyncify, which only the builds that run a blocking loop are linked with;
// elsewhere emscripten_sleep stops the program with Emscripten's message saying so.

#include <emscripten.h>

#include "engine/PlatformWork.h"
#include "web/WebOps.h"

namespace engine::PlatformWork {

size_t Pending() { return web::WebOps::Pending(); }

void Wait() {
  emscripten_sleep(0);
  web::WebOps::Poll();
}

}  // namespace engine::PlatformWork
