#pragma once
// The one door to analytics. Every call is recorded to a sink as the analytics services
// would receive it: events (product analytics "tga", attribution "af"), first-occurrence
// events, user properties and the account id. The desktop sink is a JSON-lines file in the
// user data folder; tests install a MemorySink.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "analytics/DottingType.h"
#include "analytics/IAnalyticsSink.h"
#include "framework/Singleton.h"

class DotManager : public Common::Singleton<DotManager> {
 public:
  // An event's properties: a JSON object in the order given, or null for none.
  using Properties = nlohmann::ordered_json;

  DotManager() = default;

  void sendEvent(std::string_view name, DottingType type = DottingType::Tga, const Properties& properties = nullptr);
  void sendFirstEvent(std::string_view name, DottingType type = DottingType::Tga,
                      const Properties& properties = nullptr);

  void userSet(std::string_view key, const nlohmann::ordered_json& value);
  void UserSetOnce(std::string_view key, const nlohmann::ordered_json& value);
  void UserSetOnce(const Properties& values);
  void UserAdd(std::string_view key, const nlohmann::ordered_json& amount = 1);
  void UserAdd(const Properties& amounts);
  // The server's account id (decimal text) as the account of both services.
  void Login(std::string_view userId);

  // Replaces the sink (tests); none restores the file in the user data folder.
  void SetSink(std::shared_ptr<IAnalyticsSink> sink) { mSink = std::move(sink); }

 private:
  IAnalyticsSink& Sink();
  void Write(std::string_view sdk, std::string_view call, std::string_view nameKey, std::string_view name,
             std::string_view valueKey, const nlohmann::ordered_json& value);

  std::shared_ptr<IAnalyticsSink> mSink;
};
