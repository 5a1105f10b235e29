#pragma once
// Whole headless sessions on a data folder of their own, with recorded sound: the setting-up
// that every test here playing sessions shares. A test suite names its folder and may set more
// of `game` after SetUp.

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <system_error>
#include <utility>

#include "HeadlessDays.h"
#include "engine/AudioBackend.h"
#include "engine/RecordingAudioBackend.h"
#include "support/ScratchFolder.h"

class HeadlessGameFixture : public ::testing::Test {
 protected:
  explicit HeadlessGameFixture(std::string folderStem) : folderStem_(std::move(folderStem)) {}

  void SetUp() override {
    engine::AudioBackend::Install(std::make_unique<engine::RecordingAudioBackend>(100));
    folder = snacktest::ScratchFolder(folderStem_);
    std::filesystem::remove_all(folder);
    game.dataDir = folder;
  }
  void TearDown() override {
    engine::AudioBackend::Install(nullptr);
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
  }

  std::filesystem::path folder;
  GameOptions game;

 private:
  std::string folderStem_;
};
