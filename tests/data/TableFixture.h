/*
 * Points the asset loader at a private temporary folder, so a test can write its own JSON tables
 * and see what the managers make of them. A table has to be written before its manager is first
 * used, because a loaded table is kept.
 */
#pragma once
// Test fixture for table code: a fresh temporary assets root, fresh managers, the game log
// switched on and captured, and a seeded game random source.

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/Assets.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "framework/LogUtils.h"
#include "framework/Singleton.h"

class TableFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    // Remembered so that TearDown can give later tests their old root back.
    mPreviousRoot = engine::Assets::Root();
    mRoot = std::filesystem::temp_directory_path() /
            ("snack_tables_" + std::to_string(::getpid()) + "_" +
             ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::remove_all(mRoot);
    std::filesystem::create_directories(mRoot / "Tables");
    engine::Assets::SetRoot(mRoot);
    Common::SingletonRegistry::ResetAll();
    // The fixed seed makes the random picks repeat from run to run.
    engine::Random::Game().Seed(20261223);
    LogUtils::SetEnabled(true);
    engine::Log::SetSink([this](engine::LogLevel level, std::string_view text) {
      if (level != engine::LogLevel::Debug) mProblems.emplace_back(text);
    });
  }

  void TearDown() override {
    // The sink captures this fixture and must not outlive it.
    engine::Log::SetSink({});
    LogUtils::SetEnabled(false);
    Common::SingletonRegistry::ResetAll();
    engine::Assets::SetRoot(mPreviousRoot);
    std::filesystem::remove_all(mRoot);
  }

  void WriteTable(const std::string& name, const std::string& text) {
    // The unnamed stream is closed at the end of the statement, so the file is complete when a
    // manager reads it.
    std::ofstream(mRoot / "Tables" / (name + ".json"), std::ios::binary) << text;
  }

  void RemoveTable(const std::string& name) {
    std::filesystem::remove(mRoot / "Tables" / (name + ".json"));
  }

  // Warning and error lines written since SetUp.
  std::vector<std::string> mProblems;

 private:
  std::filesystem::path mRoot;
  std::filesystem::path mPreviousRoot;
};
