/*
 * Joins finished browser operations to the C++ handlers waiting for them. Begin() stores a handler
 * under a new id, and Poll() takes queued records until snack_ops_next() returns 0. That call also
 * parks the record in Module.snackCurrent, which the other snack_ops_ functions read, so they are
 * valid only after it has returned an id.
 */
#include "web/WebOps.h"

#include <emscripten.h>

#include <map>

// The JavaScript side: finished operations wait in Module.snackDone until Poll() takes them.
EM_JS(int, snack_ops_next, (), {
  const done = Module.snackDone;
  if (!done || done.length == 0) return 0;
  Module.snackCurrent = done.shift();
  return Module.snackCurrent.id;
});
EM_JS(int, snack_ops_status, (), { return Module.snackCurrent.status | 0; });
EM_JS(int, snack_ops_timed_out, (), { return Module.snackCurrent.timedOut ? 1 : 0; });
EM_JS(int, snack_ops_length, (), {
  const bytes = Module.snackCurrent.bytes;
  return bytes ? bytes.length : 0;
});
EM_JS(void, snack_ops_copy, (unsigned char* to), {
  if (Module.snackCurrent.bytes) HEAPU8.set(Module.snackCurrent.bytes, to);
});
EM_JS(int, snack_ops_error_size, (), { return lengthBytesUTF8(String(Module.snackCurrent.error || "")) + 1; });
EM_JS(void, snack_ops_error, (char* to, int size), { stringToUTF8(String(Module.snackCurrent.error || ""), to, size); });

namespace web {

namespace {

// A function-local static is built at its first use, so it works whatever the order of static
// initialisation.
std::map<int, WebOps::Handler>& handlers() {
  static std::map<int, WebOps::Handler> map;
  return map;
}
int& nextId() {
  static int id = 0;
  return id;
}

}  // namespace

int WebOps::Begin(Handler handler) {
  int id = ++nextId();
  if (id <= 0) id = nextId() = 1;  // ids stay positive: 0 means "none finished"
  handlers()[id] = std::move(handler);
  return id;
}

void WebOps::Forget(int id) { handlers().erase(id); }

size_t WebOps::Poll() {
  size_t handled = 0;
  while (int id = snack_ops_next()) {
    auto found = handlers().find(id);
    // A forgotten id has no handler any more: its record is already off the queue, is dropped here
    // and is not counted.
    if (found == handlers().end()) continue;
    // The handler is moved out and its entry erased before it runs, so it may itself call Begin()
    // or Forget() without disturbing an iterator held here, and Pending() no longer counts it.
    Handler handler = std::move(found->second);
    handlers().erase(found);
    OpResult result;
    result.status = snack_ops_status();
    result.timedOut = snack_ops_timed_out() != 0;
    result.bytes.resize(static_cast<size_t>(snack_ops_length()));
    if (!result.bytes.empty()) snack_ops_copy(reinterpret_cast<unsigned char*>(result.bytes.data()));
    if (result.status == 0) {
      // The size includes the closing zero, so an empty error gives 1; the resize below cuts the
      // text at that zero.
      std::string error(static_cast<size_t>(snack_ops_error_size()), '\0');
      snack_ops_error(error.data(), static_cast<int>(error.size()));
      error.resize(error.find('\0'));
      result.error = std::move(error);
    }
    handler(std::move(result));
    ++handled;
  }
  return handled;
}

size_t WebOps::Pending() { return handlers().size(); }

}  // namespace web
