#pragma once
// One failing hook must not end the game: every delivery of the frame (input, main-thread
// callbacks, per-frame hooks, timers, tweens, bus messages) runs through Guarded, which logs
// what threw and where, and lets the frame go on.

#include <concepts>
#include <exception>
#include <string>
#include <string_view>
#include <type_traits>

#include "engine/Log.h"

namespace engine {

// `where` is a text, or a callable giving it: the frame walk runs thousands of hooks a frame,
// so their names ("Update of Shop on 1") are put together only for a hook that threw.
template <class Where, class F>
bool Guarded(Where&& where, F&& action) {
  auto text = [&]() -> std::string {
    if constexpr (std::is_invocable_v<Where&>) return std::string(where());
    else return std::string(std::string_view(where));
  };
  try {
    action();
    return true;
  } catch (const std::exception& error) {
    Log::Error(text() + " threw: " + error.what());
  } catch (...) {
    Log::Error(text() + " threw an exception that is not a std::exception");
  }
  return false;
}

}  // namespace engine
