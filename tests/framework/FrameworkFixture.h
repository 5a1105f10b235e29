#pragma once
// A fresh game world per test: a new engine on a virtual clock, an empty message bus,
// every singleton reset, the game log on and captured.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "engine/Assets.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "framework/LogUtils.h"
#include "framework/MsgDispatcher.h"
#include "framework/Singleton.h"

namespace frameworktest {

class FrameworkTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Common::SingletonRegistry::ResetAll();
    MsgDispatcher::Reset();
    engine = std::make_unique<engine::Engine>(engine::Clock::Virtual(base::DateTime(2026, 12, 23, 9, 0, 0)));
    engine->MakeCurrent();
    LogUtils::SetEnabled(true);
    engine::Log::SetSink([this](engine::LogLevel, std::string_view text) { log.emplace_back(text); });
  }
  void TearDown() override {
    engine.reset();
    Common::SingletonRegistry::ResetAll();
    MsgDispatcher::Reset();
    LogUtils::SetEnabled(false);
    engine::Log::SetSink(nullptr);
    engine::Assets::SetRoot({});
    if (!assetRoot.empty()) std::filesystem::remove_all(assetRoot);
  }

  int CountLog(std::string_view fragment) const {
    int n = 0;
    for (auto& l : log) n += l.find(fragment) != std::string::npos;
    return n;
  }

  // A private resource folder for the test, with the given files.
  void WriteAsset(const std::string& relative, const std::string& content) {
    if (assetRoot.empty()) {
      assetRoot = std::filesystem::temp_directory_path() /
                  ("snack-fw-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
                   ::testing::UnitTest::GetInstance()->current_test_info()->name());
      std::filesystem::create_directories(assetRoot);
      engine::Assets::SetRoot(assetRoot);
    }
    auto file = assetRoot / relative;
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file) << content;
  }

  std::unique_ptr<engine::Engine> engine;
  std::vector<std::string> log;
  std::filesystem::path assetRoot;
};

}  // namespace frameworktest
