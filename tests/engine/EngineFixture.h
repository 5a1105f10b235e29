#pragma once
// A fresh engine on a virtual clock for each test.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/Log.h"

namespace enginetest {

class EngineTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine = std::make_unique<engine::Engine>(engine::Clock::Virtual(base::DateTime(2026, 12, 23, 9, 0, 0)));
    engine->MakeCurrent();
    engine::Log::SetSink([this](engine::LogLevel level, std::string_view text) {
      logLines.emplace_back(std::string(level == engine::LogLevel::Error ? "E " : level == engine::LogLevel::Warning ? "W " : "D ") +
                            std::string(text));
    });
  }
  void TearDown() override {
    engine.reset();
    engine::Log::SetSink(nullptr);
  }
  bool Logged(std::string_view fragment) const {
    for (auto& l : logLines)
      if (l.find(fragment) != std::string::npos) return true;
    return false;
  }

  std::unique_ptr<engine::Engine> engine;
  std::vector<std::string> logLines;
  // Outlives the scene, so components may write to it from OnDestroy.
  std::vector<std::string> journal;
};

}  // namespace enginetest
