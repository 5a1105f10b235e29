#pragma once
// Keeps every analytics call in memory (tests read them back).

#include <string_view>
#include <vector>

#include "analytics/IAnalyticsSink.h"

class MemorySink final : public IAnalyticsSink {
 public:
  void Record(const nlohmann::ordered_json& line) override { lines.push_back(line); }

  // The calls of one kind ("track", "user_set_once", ...) for one sdk ("tga" or "af").
  std::vector<nlohmann::ordered_json> Calls(std::string_view sdk, std::string_view call) const {
    std::vector<nlohmann::ordered_json> out;
    for (const auto& line : lines) {
      if (line.value("sdk", "") == sdk && line.value("call", "") == call) out.push_back(line);
    }
    return out;
  }

  std::vector<nlohmann::ordered_json> lines;
};
