#pragma once
// Appends one JSON object a line to a file: the desktop services' record of what they would
// have sent. A line that cannot be written is dropped with a warning: analytics never stops
// the game.

#include <filesystem>
#include <fstream>

#include <nlohmann/json.hpp>

class JsonLinesSink {
 public:
  explicit JsonLinesSink(std::filesystem::path file);
  void Record(const nlohmann::ordered_json& line);
  const std::filesystem::path& File() const { return mFile; }

 private:
  std::filesystem::path mFile;
  std::ofstream mOut;
};
