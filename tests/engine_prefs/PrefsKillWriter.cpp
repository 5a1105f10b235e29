// Test helper: writes to a preference store in a loop until it is killed.
// Usage: prefs_kill_writer <store file>
// Sets a large "padding" text once, then sets "counter" to 0, 1, 2, ... and prints each
// value on its own line after the write has returned, so the reader knows which values are
// on disk.

#include <cstdio>
#include <string>

#include "engine/Preferences.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s <store file>\n", argv[0]);
    return 2;
  }
  engine::Preferences store(argv[1]);
  if (!store.HasKey("padding")) store.SetString("padding", std::string(16 * 1024, 'p'));
  for (int32_t i = store.GetInt("counter", -1) + 1;; ++i) {
    if (!store.SetInt("counter", i)) return 1;
    std::printf("%d\n", i);
    std::fflush(stdout);
  }
}
