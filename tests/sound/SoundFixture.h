#pragma once
// A fresh game per test for sound: a virtual clock, the recording audio backend, an empty
// preference store in a private folder, every singleton reset, and helpers to write WAV
// files of a given length into a private resource folder.

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include <unistd.h>

#include "engine/Assets.h"
#include "engine/AudioBackend.h"
#include "engine/Engine.h"
#include "engine/Preferences.h"
#include "engine/RecordingAudioBackend.h"
#include "framework/Singleton.h"

namespace soundtest {

// A RIFF/WAVE file of `seconds` of 16-bit mono silence at `rate`.
inline std::string WavBytes(double seconds, uint32_t rate = 22050) {
  auto le = [](std::string& s, uint32_t v, int bytes) {
    for (int i = 0; i < bytes; ++i) s.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
  };
  const auto data = static_cast<uint32_t>(seconds * rate) * 2;
  std::string s = "RIFF";
  le(s, 36 + data, 4);
  s += "WAVEfmt ";
  le(s, 16, 4);
  le(s, 1, 2);         // PCM
  le(s, 1, 2);         // mono
  le(s, rate, 4);
  le(s, rate * 2, 4);  // bytes per second
  le(s, 2, 2);         // block align
  le(s, 16, 2);        // bits per sample
  s += "data";
  le(s, data, 4);
  s.append(data, '\0');
  return s;
}

class SoundTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Common::SingletonRegistry::ResetAll();
    folder = std::filesystem::temp_directory_path() /
             ("snack-sound-" + std::to_string(::getpid()) + "-" +
              ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder / "prefs");
    engine::Preferences::SetUserDataFolder(folder / "prefs");
    engine::Preferences::ResetShared();
    audio = static_cast<engine::RecordingAudioBackend*>(
        engine::AudioBackend::Install(std::make_unique<engine::RecordingAudioBackend>()));
    game = std::make_unique<engine::Engine>(engine::Clock::Virtual(base::DateTime(2026, 12, 23, 9, 0, 0)));
    game->MakeCurrent();
  }
  void TearDown() override {
    game.reset();
    Common::SingletonRegistry::ResetAll();
    engine::AudioBackend::Install(nullptr);
    engine::Preferences::ResetShared();
    engine::Preferences::SetUserDataFolder({});
    engine::Assets::SetRoot({});
    std::filesystem::remove_all(folder);
  }

  // Switches to a private resource folder (the shipped clips are then out of sight).
  std::filesystem::path WriteClip(const std::string& resourcePath, double seconds) {
    engine::Assets::SetRoot(folder / "assets");
    auto file = folder / "assets" / (resourcePath + ".wav");
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << WavBytes(seconds);
    return file;
  }

  std::filesystem::path folder;
  engine::RecordingAudioBackend* audio = nullptr;
  std::unique_ptr<engine::Engine> game;
};

}  // namespace soundtest
