#pragma once
// A fresh client world per test: a private user data folder (preferences, device ids,
// analytics), every singleton reset, an empty message bus, a new engine on a virtual clock,
// the game log on and captured, analytics into memory, and the shipped client settings.
// PumpUntil runs engine steps (which drain the main-thread queue) until a condition holds.

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "analytics/DotManager.h"
#include "analytics/MemorySink.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Preferences.h"
#include "framework/LogUtils.h"
#include "framework/MsgDispatcher.h"
#include "framework/Singleton.h"
#include "net/client/ClientSettings.h"
#include "net/client/CommHttpClient.h"
#include "net/client/CommHttpManager.h"
#include "net/client/Config.h"
#include "net/wire/AesCbcUtil.h"

namespace clienttest {

inline std::string SourceFile(const char* relative) { return std::string(SNACK_SOURCE_DIR) + "/" + relative; }

inline std::string UniqueName(const std::string& stem) {
  static std::atomic<int> counter{0};
  std::random_device random;
  return stem + "-" + std::to_string(random()) + "-" + std::to_string(++counter);
}

class ClientFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    folder = std::filesystem::temp_directory_path() / UniqueName("snack-client");
    std::filesystem::create_directories(folder);
    ClientSettings::SetPath(SourceFile("config/client.json"));
    StartWorld();
  }

  void TearDown() override {
    StopWorld();
    CommHttpClient::SetTransportOverride(nullptr);
    CommHttpManager::SetPlayerSession(nullptr);
    Config::SetEmbeddedBaseUrl({});
    ClientSettings::SetPath({});
    engine::Preferences::SetUserDataFolder({});
    engine::Preferences::ResetShared();
    std::filesystem::remove_all(folder);
  }

  // A new game process on the same user data folder (a restart of the client).
  void StartWorld() {
    Common::SingletonRegistry::ResetAll();
    MsgDispatcher::Reset();
    engine::Preferences::SetUserDataFolder(folder);
    engine::Preferences::ResetShared();
    engine = std::make_unique<engine::Engine>(engine::Clock::Virtual(base::DateTime(2026, 12, 23, 9, 0, 0)));
    engine->MakeCurrent();
    LogUtils::SetEnabled(true);
    engine::Log::SetSink([this](engine::LogLevel, std::string_view text) {
      std::lock_guard lock(logMutex);
      log.emplace_back(text);
    });
    analytics = std::make_shared<MemorySink>();
    DotManager::Instance()->SetSink(analytics);
  }

  void StopWorld() {
    engine.reset();
    Common::SingletonRegistry::ResetAll();
    MsgDispatcher::Reset();
    LogUtils::SetEnabled(false);
    engine::Log::SetSink(nullptr);
  }

  // Runs engine steps until `done` holds or `seconds` of wall time have passed.
  bool PumpUntil(const std::function<bool()>& done, double seconds = 30) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (!done()) {
      if (std::chrono::steady_clock::now() > deadline) return false;
      engine->Step();
      std::this_thread::yield();
    }
    return true;
  }

  // Writes a copy of the shipped client settings with some values changed and selects it.
  void UseSettings(const std::function<void(nlohmann::json&)>& change) {
    std::ifstream in(SourceFile("config/client.json"));
    nlohmann::json json = nlohmann::json::parse(in);
    change(json);
    const auto file = folder / "client.json";
    std::ofstream(file) << json.dump(2);
    // The settings of the services started beside the client are found next to its own.
    for (const auto& entry : std::filesystem::directory_iterator(SourceFile("config")))
      if (entry.path().extension() == ".json" && entry.path().filename() != "client.json")
        std::filesystem::copy_file(entry.path(), folder / entry.path().filename(),
                                   std::filesystem::copy_options::overwrite_existing);
    ClientSettings::SetPath(file);
    Config::Instance()->Reload();
  }

  wire::AesCbcUtil Cipher() const {
    auto* config = Config::Instance();
    return wire::AesCbcUtil(config->appKey(), config->iv());
  }
  // The enciphered envelope of an answer.
  std::string Envelope(const std::string& json) const { return Cipher().Encrypt(json); }
  std::string Plain(const std::string& body) const { return Cipher().Decipher(body).value_or("<undecipherable>"); }

  int CountLog(std::string_view fragment) {
    std::lock_guard lock(logMutex);
    int n = 0;
    for (auto& line : log) n += line.find(fragment) != std::string::npos;
    return n;
  }

  std::filesystem::path folder;
  std::unique_ptr<engine::Engine> engine;
  std::shared_ptr<MemorySink> analytics;
  std::mutex logMutex;
  std::vector<std::string> log;
};

}  // namespace clienttest
