#pragma once
// Where the analytics facade writes what it would hand to the analytics services: one JSON
// object per call, {"sdk": "tga"|"af", "call": ..., "name"/"key": ..., "properties"/"value": ...}.

#include <nlohmann/json.hpp>

class IAnalyticsSink {
 public:
  virtual ~IAnalyticsSink() = default;
  virtual void Record(const nlohmann::ordered_json& line) = 0;
};
