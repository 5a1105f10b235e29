#pragma once
// The client world of ClientFixture (private user data folder, virtual clock, memory
// analytics) with a scripted context for the activation rule, and helpers to read the
// stored attribution events and the JSON-lines files of the desktop services.

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "analytics/AttributionStarter.h"
#include "analytics/DotManager.h"
#include "analytics/IAnalyticsContext.h"
#include "engine/Preferences.h"
#include "netclient/ClientFixture.h"

namespace analyticstest {

// The activation numbers as a test sets them.
class ScriptedContext final : public IAnalyticsContext {
 public:
  std::optional<int32_t> LoginDays() override { return loginDays; }
  int32_t ActivationLevel() override { return activationLevel; }
  int32_t AfMinute() override { return afMinute; }
  std::optional<int64_t> RegisteredAt() override { return registeredAt; }
  int64_t ServerNowSeconds() override { return now; }
  AttributionSetup Attribution() override { return setup; }
  std::string OnConversionData(const AFModel& model) override {
    ++conversions;
    return model.af_status.empty() ? "Organic" : model.af_status;
  }

  std::optional<int32_t> loginDays = 0;
  int32_t activationLevel = 100;
  int32_t afMinute = 30;
  std::optional<int64_t> registeredAt = 1'766'455'200;
  int64_t now = 1'766'455'200 + 60;
  AttributionSetup setup;
  int conversions = 0;
};

class AnalyticsTest : public clienttest::ClientFixture {
 protected:
  void SetUp() override {
    ClientFixture::SetUp();
    InstallContext();
  }
  // A new process on the same folder: fresh singletons and memory services, the context again.
  void Restart() {
    StopWorld();
    StartWorld();
    InstallContext();
  }
  void InstallContext() {
    context = std::make_shared<ScriptedContext>();
    DotManager::Instance()->SetContext(context);
  }

  static std::string StoredText() { return engine::Preferences::Shared().GetString(DotManager::kAfEventHisKey); }
  std::vector<std::string> Names(const char* sdk, const char* call = "track") const {
    std::vector<std::string> names;
    for (const auto& line : analytics->Calls(sdk, call)) names.push_back(line.value("name", ""));
    return names;
  }

  static std::vector<nlohmann::ordered_json> ReadLines(const std::filesystem::path& file) {
    std::vector<nlohmann::ordered_json> lines;
    std::ifstream in(file);
    for (std::string line; std::getline(in, line);) lines.push_back(nlohmann::ordered_json::parse(line));
    return lines;
  }

  std::shared_ptr<ScriptedContext> context;
};

}  // namespace analyticstest
