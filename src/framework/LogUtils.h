#pragma once
// The game's log. Callers pass a tag, a message and often a colour hint, e.g.
//   LogUtils::Log("Tips", "login Over", "magenta");
// The shipped configuration switches it off (every entry point then returns at once);
// debug runs and tests switch it on with SetEnabled(true).

#include <fmt/format.h>

#include <atomic>
#include <concepts>
#include <string>
#include <string_view>
#include <typeinfo>

#include "engine/Log.h"

class LogUtils {
 public:
  enum class LogType { Debug = 0, Warning = 1, Error = 2 };
  enum class LogColor { Default = 0, Green = 1, Blue = 2, Yellow = 3, Red = 4 };

  static bool Enabled() { return enabled_.load(std::memory_order_relaxed); }
  static void SetEnabled(bool on) { enabled_.store(on, std::memory_order_relaxed); }

  template <typename... Args>
  static void Log(const Args&... args) { Emit(LogType::Debug, LogColor::Default, args...); }
  template <typename... Args>
  static void Log(LogColor color, const Args&... args) { Emit(LogType::Debug, color, args...); }
  template <typename... Args>
  static void Log(LogType type, const Args&... args) { Emit(type, LogColor::Default, args...); }
  template <typename... Args>
  static void Log(LogType type, LogColor color, const Args&... args) { Emit(type, color, args...); }
  template <typename... Args>
  static void LogWarn(const Args&... args) { Emit(LogType::Warning, LogColor::Default, args...); }
  template <typename... Args>
  static void LogError(const Args&... args) { Emit(LogType::Error, LogColor::Red, args...); }

  // The formatter: wraps the text in the colour's tag and writes it to the platform log
  // at the level the type selects. Writes whether or not the log is enabled.
  static void Write(std::string_view text, LogType type, LogColor color);
  static std::string ColorTag(LogColor color);

  // Text form of one logged value: texts as they are, numbers in decimal, values with a
  // ToString() member through it, anything else by its type name.
  template <typename T>
  static std::string ToText(const T& value) {
    if constexpr (std::is_convertible_v<const T&, std::string_view>) {
      return std::string(std::string_view(value));
    } else if constexpr (std::is_same_v<T, bool>) {
      return value ? "True" : "False";
    } else if constexpr (requires { { value.ToString() } -> std::convertible_to<std::string>; }) {
      return value.ToString();
    } else if constexpr (fmt::is_formattable<T>::value) {
      return fmt::format("{}", value);
    } else {
      return typeid(T).name();
    }
  }

 private:
  template <typename... Args>
  static void Emit(LogType type, LogColor color, const Args&... args) {
    if (!Enabled()) return;
    std::string text;
    ((text.empty() ? void() : void(text.append(" ")), text.append(ToText(args))), ...);
    Write(text, type, color);
  }

  static inline std::atomic<bool> enabled_{false};
};

// Second logging facade kept for call sites that use it; it never writes anything.
class DebugEX {
 public:
  template <typename... Args>
  static void Log(const Args&...) {}
  template <typename... Args>
  static void LogError(const Args&...) {}
};
