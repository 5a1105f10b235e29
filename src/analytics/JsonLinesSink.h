#pragma once
// Appends each analytics call as one line of JSON to a file (the desktop stand-in for the
// analytics services). A line that cannot be written is dropped with a warning: analytics
// never stops the game.

#include <filesystem>
#include <fstream>

#include "analytics/IAnalyticsSink.h"

class JsonLinesSink final : public IAnalyticsSink {
 public:
  static constexpr const char* kFileName = "analytics.jsonl";

  explicit JsonLinesSink(std::filesystem::path file);
  void Record(const nlohmann::ordered_json& line) override;
  const std::filesystem::path& File() const { return mFile; }

 private:
  std::filesystem::path mFile;
  std::ofstream mOut;
};
