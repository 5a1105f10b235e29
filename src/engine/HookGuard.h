#pragma once
// One failing hook must not end the game: every delivery of the frame (input, main-thread
// callbacks, per-frame hooks, timers, tweens, bus messages) runs through Guarded, which logs
// what threw and where, and lets the frame go on.

#include <exception>
#include <string>
#include <string_view>

#include "engine/Log.h"

namespace engine {

template <class F>
bool Guarded(std::string_view where, F&& action) {
  try {
    action();
    return true;
  } catch (const std::exception& error) {
    Log::Error(std::string(where) + " threw: " + error.what());
  } catch (...) {
    Log::Error(std::string(where) + " threw an exception that is not a std::exception");
  }
  return false;
}

}  // namespace engine
