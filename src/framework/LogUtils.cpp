/*
 * Turns one finished log text into a platform log line, coloured by ColorTag and sent to the level
 * that the type selects.
 */
#include "framework/LogUtils.h"

std::string LogUtils::ColorTag(LogColor color) {
  switch (color) {
    case LogColor::Green: return "<color=#00A000>";
    case LogColor::Blue: return "<color=#00BDFF>";
    case LogColor::Yellow: return "<color=#FFFF00>";
    case LogColor::Red: return "<color=#FF0000>";
    case LogColor::Default: break;
  }
  return {};
}

void LogUtils::Write(std::string_view text, LogType type, LogColor color) {
  std::string line;
  const std::string tag = ColorTag(color);
  // An empty tag means no colour, so the closing tag is left out as well.
  if (tag.empty()) {
    line.assign(text);
  } else {
    line = tag + std::string(text) + "</color>";
  }
  switch (type) {
    case LogType::Error: engine::Log::Error(line); break;
    case LogType::Warning: engine::Log::Warning(line); break;
    default: engine::Log::Debug(line); break;
  }
}
