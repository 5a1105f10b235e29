// The SDL_mixer backend on SDL's dummy audio driver: no sound card, real mixer channels.

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

#include "engine/AudioClip.h"
#include "engine/Engine.h"
#include "render/audio/SdlAudioBackend.h"

namespace {

// Feeds clip files found through engine::AudioClip to a real backend under channel numbers the
// test picks, and reads the outcome back through IsPlaying. SetUp opens the backend first and then
// makes a game current, because delayed starts are measured on that game's virtual clock and
// advance only when a test calls RunFor.
class SdlAudioBackendTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Has to come before Open, since SDL reads the driver name from the environment when its audio
    // starts.
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    std::string error;
    backend = SdlAudioBackend::Open(&error);
    ASSERT_TRUE(backend) << error;
    game = std::make_unique<engine::Engine>(engine::Clock::Virtual(base::DateTime(2026, 12, 23, 9, 0, 0)));
    game->MakeCurrent();
  }
  void TearDown() override {
    // The backend goes first, so no pending start outlives the engine whose clock it waits on.
    backend.reset();
    game.reset();
  }
  std::unique_ptr<engine::Engine> game;
  std::unique_ptr<SdlAudioBackend> backend;
};

TEST_F(SdlAudioBackendTest, PlaysStopsAndReportsClipLengths) {
  const auto music = engine::AudioClip::Find("Audio/bgbgm");
  ASSERT_TRUE(music);
  auto length = backend->LoadClip(music->file);
  ASSERT_TRUE(length);
  EXPECT_NEAR(*length, 10.0, 0.01);
  EXPECT_FALSE(backend->LoadClip("/nonexistent/clip.wav"));

  backend->Play(1, music->file, true, 0.5f, 0);
  EXPECT_TRUE(backend->IsPlaying(1));
  backend->SetVolume(1, 0.2f);
  // A file that cannot be loaded leaves the channel silent instead of failing the call.
  backend->Play(2, "/nonexistent/clip.wav", false, 1.0f, 0);
  EXPECT_FALSE(backend->IsPlaying(2));
  backend->Stop(1);
  EXPECT_FALSE(backend->IsPlaying(1));
  backend->Stop(42);  // never played: ignored
}

TEST_F(SdlAudioBackendTest, DelayedStartWaitsOnTheGameClockAndCanBeCancelled) {
  const auto music = engine::AudioClip::Find("Audio/promotion");
  ASSERT_TRUE(music);
  backend->Play(1, music->file, true, 1.0f, 0.5);
  backend->Play(2, music->file, true, 1.0f, 0.5);
  // Cancelled before its 0.5 s are up. Running 0.6 s passes that moment, and the clip loops, so a
  // surviving start would still be audible on channel 2.
  backend->Stop(2);
  EXPECT_TRUE(backend->IsPlaying(1)) << "waiting counts as playing";
  game->RunFor(0.6);
  EXPECT_TRUE(backend->IsPlaying(1));
  EXPECT_FALSE(backend->IsPlaying(2));
}

TEST_F(SdlAudioBackendTest, MoreSoundsThanFirstChannelsGrowTheMixer) {
  const auto clip = engine::AudioClip::Find("Audio/bgbgm");
  ASSERT_TRUE(clip);
  // Four more than the mixer begins with. They loop, so none can end and free a channel for a
  // later one.
  const int sounds = SdlAudioBackend::kFirstMixChannels + 4;
  for (int i = 1; i <= sounds; ++i) backend->Play(static_cast<engine::AudioChannel>(i), clip->file, true, 0.1f, 0);
  for (int i = 1; i <= sounds; ++i) EXPECT_TRUE(backend->IsPlaying(static_cast<engine::AudioChannel>(i))) << i;
}

}  // namespace
