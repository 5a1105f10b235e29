#include "screens/SystemUrlOpener.h"

#include <spawn.h>
#include <sys/wait.h>

#include <string>
#include <thread>

#include "framework/LogUtils.h"

extern char** environ;

// The address is one argument of xdg-open, never part of a command line, so no character in
// it can run anything.
void OpenUrlWithTheSystem(std::string_view url) {
  std::string address(url);
  char program[] = "xdg-open";
  char* argv[] = {program, address.data(), nullptr};
  pid_t child = 0;
  if (posix_spawnp(&child, program, nullptr, nullptr, argv, environ) != 0) {
    LogUtils::LogWarn("OpenURL", "xdg-open could not be started");
    return;
  }
  // Reaped off the main thread: a handler may stay until the page is closed.
  std::thread([child] {
    int status = 0;
    waitpid(child, &status, 0);
  }).detach();
}
