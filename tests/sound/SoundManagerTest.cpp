// SoundManager, BgmCtrl and SoundCtrl on the virtual clock with the recording backend.

#include <gtest/gtest.h>

#include <set>

#include "engine/AudioWavHeader.h"
#include "framework/SoundManager.h"
#include "sound/SoundFixture.h"

namespace soundtest {
namespace {

using Kind = engine::RecordingAudioBackend::CallKind;
constexpr double kStep = engine::Engine::kFixedStep;

// Checks the manager from two sides: the state it exposes (music source, pooled players, clip
// caches) and the calls that reach the recording backend. A request goes in through Sound(),
// RunFor moves fades, delays and recycle checks forward, and the channel state shows what would be
// heard. Time stands still between RunFor calls, so sounds requested in a row begin at the same
// moment. Many waits add kStep, because timed work lands on a fixed step and may finish one step
// after its nominal time.
class SoundManagerTest : public SoundTest {
 protected:
  SoundManager* Sound() { return SoundManager::Instance(); }
  engine::AudioSource* Music() { return Sound()->music.Get(); }
  const engine::RecordingAudioBackend::ChannelState* MusicChannel() { return audio->Channel(Music()->channel()); }
  // Gives an empty string while the backend has no state for the music channel, so a comparison
  // fails cleanly instead of dereferencing null.
  std::string MusicFile() {
    auto* state = MusicChannel();
    return state ? state->file.filename().string() : "";
  }
  size_t PlaysOn(engine::AudioChannel channel) {
    size_t n = 0;
    // Adds each comparison as 0 or 1, so restarts on the same channel are counted too.
    for (auto& c : audio->Calls()) n += c.kind == Kind::Play && c.channel == channel;
    return n;
  }
  static double Length(const std::string& path) {
    // Neither lookup is checked, so the path must name a clip that exists under the current asset
    // root.
    return engine::AudioWavHeader::ReadFile(engine::AudioClip::Find(path)->file)->Seconds();
  }
  // Music fully faded in on "Audio/bgbgm".
  void StartStreetMusic() {
    Sound()->PlayMuisc("Audio/bgbgm", 0);
    // Even the first track waits out a fade-out before it starts, so both fades have to pass. The
    // extra 0.1 s absorbs step rounding.
    game->RunFor(BgmCtrl::kFadeOutSeconds + BgmCtrl::kFadeInSeconds + 0.1);
  }
};

TEST_F(SoundManagerTest, SetUpBuildsMusicAndTenParkedPlayersWithoutRecordingItself) {
  // Adds the component by hand before anything calls Instance(), which would otherwise make the
  // manager itself and hide what the creation hook does.
  engine::Node* holder = game->scene().CreateRoot("Audio");
  SoundManager* created = holder->AddComponent<SoundManager>();
  EXPECT_FALSE(SoundManager::HasInstance()) << "the creation hook records nothing";
  EXPECT_EQ(SoundManager::Instance(), created) << "found by the scene search";
  // No node of this name means Instance() adopted the existing component instead of building a
  // second manager.
  EXPECT_EQ(game->scene().FindNode("SoundManager"), nullptr);

  engine::Node* music = game->scene().FindNode("Music");
  ASSERT_NE(music, nullptr);
  auto* source = music->GetComponent<engine::AudioSource>();
  ASSERT_EQ(created->music.Get(), source);
  EXPECT_FALSE(source->playOnAwake);
  EXPECT_TRUE(source->loop);
  EXPECT_FLOAT_EQ(source->volume(), 0.8f);
  EXPECT_EQ(created->bgmCtrl.Get(), music->GetComponent<BgmCtrl>());

  engine::Node* pool = game->scene().FindNode("SoundsPool");
  ASSERT_NE(pool, nullptr);
  // The inactive "Sounds" node at index 0 plus ten players, which is why player i sits at child i
  // + 1.
  ASSERT_EQ(pool->ChildCount(), 11u);
  EXPECT_EQ(pool->Child(0)->name(), "Sounds");
  EXPECT_FALSE(pool->Child(0)->activeSelf());
  for (int i = 0; i < SoundManager::kPlayerCount; ++i) {
    engine::Node* player = pool->Child(static_cast<size_t>(i) + 1);
    EXPECT_EQ(player->name(), "Sounds@Pool" + std::to_string(i));
    EXPECT_FALSE(player->activeSelf());
    auto* ctrl = player->GetComponent<SoundCtrl>();
    ASSERT_NE(ctrl, nullptr);
    EXPECT_EQ(ctrl->soundManage.Get(), created->soundPool.Get());
    EXPECT_EQ(ctrl->audioSource.Get(), player->GetComponent<engine::AudioSource>());
  }
  EXPECT_FALSE(created->soundPool->supplement);
  EXPECT_EQ(audio->CallCount(Kind::Play), 0u);
}

TEST_F(SoundManagerTest, FirstTrackStartsAfterTheFadeOutAndFadesInToSevenTenths) {
  Sound()->PlayMuisc("Audio/bgbgm", 0);
  // True from the request on, although nothing reaches the backend until the fade-out has ended.
  EXPECT_TRUE(Sound()->IsMusicPlaying());
  game->RunFor(0.1);
  EXPECT_EQ(audio->CallCount(Kind::Play), 0u);
  // Brings the total to the 0.2 s fade-out plus one step, the earliest point at which the start is
  // certain to have happened.
  game->RunFor(0.1 + kStep);
  ASSERT_EQ(MusicFile(), "bgbgm.wav");
  EXPECT_TRUE(MusicChannel()->loop);
  EXPECT_TRUE(Music()->isPlaying());
  game->RunFor(2.0);
  // The fade-in ends at 0.7, not at the 0.8 the source was built with.
  EXPECT_FLOAT_EQ(Music()->volume(), 0.7f);
  EXPECT_TRUE(Music()->isPlaying()) << "the loop outlasts nothing but a stop";
}

TEST_F(SoundManagerTest, MusicDelayCountsFromTheStartOfTheFadeIn) {
  Sound()->PlayMuisc("Audio/bgbgm", 0.5f);
  game->RunFor(0.2 + kStep);
  ASSERT_EQ(MusicFile(), "bgbgm.wav");
  // 0.2 s of fade-out plus the 0.5 s delay gives 0.7 s. A delay counted from the request would
  // give 0.5 s, far outside the two-step tolerance.
  EXPECT_NEAR(MusicChannel()->startsAt, BgmCtrl::kFadeOutSeconds + 0.5, 2 * kStep);
  EXPECT_TRUE(Music()->isPlaying()) << "waiting for its delay";
}

TEST_F(SoundManagerTest, SameTrackAgainChangesNothing) {
  StartStreetMusic();
  const size_t plays = audio->CallCount(Kind::Play);
  // Volume calls are counted as well, since a restarted fade would show up there even without a
  // new Play.
  const size_t volumes = audio->CallCount(Kind::SetVolume);
  Sound()->PlayMuisc("Audio/bgbgm", 0);
  game->RunFor(1);
  EXPECT_EQ(audio->CallCount(Kind::Play), plays);
  EXPECT_EQ(audio->CallCount(Kind::SetVolume), volumes);
  EXPECT_FLOAT_EQ(Music()->volume(), 0.7f);
}

TEST_F(SoundManagerTest, SwitchingTracksFadesOutInPointTwoAndInOverTwoSeconds) {
  StartStreetMusic();
  Sound()->PlayMuisc("Audio/promotion", 0);
  game->RunFor(0.1);
  EXPECT_EQ(MusicFile(), "bgbgm.wav") << "the old track fades out first";
  EXPECT_GT(Music()->volume(), 0.0f);
  EXPECT_LT(Music()->volume(), 0.7f);
  game->RunFor(0.1 + kStep);
  EXPECT_EQ(MusicFile(), "promotion.wav");
  EXPECT_TRUE(Music()->isPlaying());
  // The switch falls within the last step or so, so the new track must be due about now, with no
  // delay of its own.
  EXPECT_NEAR(MusicChannel()->startsAt, game->time() - kStep, 2 * kStep);
  EXPECT_LT(Music()->volume(), 0.1f);
  game->RunFor(1.0);
  const float midway = Music()->volume();
  EXPECT_GT(midway, 0.1f);
  EXPECT_LT(midway, 0.7f);
  game->RunFor(1.0);
  EXPECT_FLOAT_EQ(Music()->volume(), 0.7f);
  // One Play for each track: both use the same source, and the fades do not restart either of
  // them.
  EXPECT_EQ(PlaysOn(Music()->channel()), 2u);
}

TEST_F(SoundManagerTest, StopRightAfterANewTrackLeavesTheNewTrackPlaying) {
  StartStreetMusic();
  Sound()->PlayMuisc("Audio/promotion", 0);
  // Stopping clears the clip and silences the source, but the fade-out begun by PlayMuisc keeps
  // running and starts the new track when it ends. IsMusicPlaying() stays false from the stop on,
  // so it can disagree with the source's own isPlaying().
  Sound()->StopMuisc();
  EXPECT_FALSE(Sound()->IsMusicPlaying());
  EXPECT_FALSE(Music()->isPlaying()) << "stopped at once";
  EXPECT_EQ(Music()->clip, nullptr);
  game->RunFor(0.2 + kStep);
  EXPECT_EQ(MusicFile(), "promotion.wav");
  EXPECT_TRUE(Music()->isPlaying());
  EXPECT_FALSE(Sound()->IsMusicPlaying());
}

TEST_F(SoundManagerTest, MusicVolumeIsScaledAndAppliedAtOnce) {
  StartStreetMusic();
  Sound()->SetChangeMusicVolume(0.5f);
  EXPECT_FLOAT_EQ(Sound()->ChangeMusicVolume(), 0.5f);
  // 0.7 times the setting of 0.5 gives 0.35, checked on the source and again on the backend's
  // channel.
  EXPECT_FLOAT_EQ(Music()->volume(), 0.35f);
  EXPECT_FLOAT_EQ(MusicChannel()->volume, 0.35f);
  Sound()->PlayMuisc("Audio/promotion", 0);
  // Longer than the 0.2 s fade-out and the 2 s fade-in together, so the volume has settled.
  game->RunFor(2.5);
  EXPECT_FLOAT_EQ(Music()->volume(), 0.35f) << "later fade-ins aim at the new volume";
}

TEST_F(SoundManagerTest, EffectPlaysOnAPooledPlayerAtTheScaledVolume) {
  Sound()->SetChangeSoundVolume(0.5f);
  SoundCtrl* player = Sound()->PlaySounds("Audio/click", false, 0.8f);
  ASSERT_NE(player, nullptr);
  EXPECT_EQ(player->node()->name(), "Sounds@Pool0");
  EXPECT_TRUE(player->node()->activeSelf());
  auto* state = audio->Channel(player->audioSource->channel());
  ASSERT_NE(state, nullptr);
  EXPECT_EQ(state->file.filename(), "click.wav");
  EXPECT_FALSE(state->loop);
  // The requested 0.8 times the sound setting of 0.5.
  EXPECT_FLOAT_EQ(state->volume, 0.4f);
  // Effects and music keep separate clip caches, so an effect must not appear in the music one.
  EXPECT_EQ(Sound()->soundsClipHash.count("Audio/click"), 1u);
  EXPECT_EQ(Sound()->bgmClipHash.count("Audio/click"), 0u);
}

TEST_F(SoundManagerTest, EleventhSoundTakesOverTheFirstPlayerWhileItPlays) {
  std::set<SoundCtrl*> players;
  SoundCtrl* first = nullptr;
  // No time passes inside the loop, so no player can return to the pool and ten requests must
  // yield ten different ones.
  for (int i = 0; i < 10; ++i) {
    SoundCtrl* p = Sound()->PlaySounds("Audio/reward");
    ASSERT_NE(p, nullptr);
    if (!first) first = p;
    players.insert(p);
  }
  EXPECT_EQ(players.size(), 10u);
  // Moves the clock on, so that the restart below gets a later start time than the first sound
  // had.
  game->RunFor(0.1);
  ASSERT_TRUE(first->audioSource->isPlaying());
  const auto channel = first->audioSource->channel();
  const double before = audio->Channel(channel)->startsAt;

  SoundCtrl* eleventh = Sound()->PlaySounds("Audio/reward");
  EXPECT_EQ(eleventh, first);
  EXPECT_EQ(first->node()->name(), "Sounds@Pool0");
  EXPECT_EQ(PlaysOn(channel), 2u);
  EXPECT_GT(audio->Channel(channel)->startsAt, before) << "the first sound is cut and starts again";
}

TEST_F(SoundManagerTest, PlayerReturnsToThePoolWithinAPointOneCheckOfItsEnd) {
  const double length = Length("Audio/clickpromotion");
  SoundCtrl* player = Sound()->PlaySounds("Audio/clickpromotion");
  ASSERT_NE(player, nullptr);
  // Fixed before running, because RunFor moves in whole steps. The second wait is then computed
  // from the time really reached.
  const double end = game->time() + length;
  game->RunFor(length - 2 * kStep);
  EXPECT_TRUE(player->node()->activeSelf());
  // The check runs every 0.1 s; the steps of the game clock add at most one step.
  game->RunFor(end - game->time() + SoundCtrl::kRecycleCheckSeconds + kStep);
  EXPECT_FALSE(player->node()->activeSelf());
  EXPECT_EQ(player->audioSource->clip, nullptr);
  EXPECT_EQ(Sound()->PlaySounds("Audio/click"), player) << "free again";
}

TEST_F(SoundManagerTest, DurationsLoopsAndDelays) {
  SoundCtrl* looped = Sound()->PlaySounds("Audio/click", true);
  // A duration of 0.5 s ends this sound although it loops.
  SoundCtrl* timed = Sound()->PlaySounds("Audio/reward", true, 1, 0.5f);
  SoundCtrl* delayed = Sound()->DelayPlaySounds("Audio/reward", false, 1, -1, 0.4f);  // ends at 0.82 s
  ASSERT_TRUE(looped && timed && delayed);
  game->RunFor(0.3);
  EXPECT_TRUE(delayed->node()->activeSelf()) << "not recycled while waiting for its delay";
  // Now at 0.6 s: the timed sound stopped at 0.5 s, while the delayed one began at 0.4 s and has
  // not yet reached its end.
  game->RunFor(0.3);
  EXPECT_FALSE(timed->audioSource->isPlaying());
  EXPECT_TRUE(delayed->audioSource->isPlaying());
  // At 1.1 s both ends lie more than one recycle check back, so both players must be parked again.
  game->RunFor(0.5);
  EXPECT_FALSE(delayed->node()->activeSelf());
  EXPECT_FALSE(timed->node()->activeSelf());
  EXPECT_TRUE(looped->audioSource->isPlaying());
  EXPECT_TRUE(looped->node()->activeSelf());
  looped->Stop();
  // A stopped loop is parked by the next recycle check, not by Stop itself; 0.2 s covers that
  // check.
  game->RunFor(0.2);
  EXPECT_FALSE(looped->node()->activeSelf());
}

TEST_F(SoundManagerTest, AReusedPlayerIsNotCutByTheStopTimedForItsLastSound) {
  // The stop is timed for 2 s, long after the click itself has ended.
  SoundCtrl* player = Sound()->PlaySounds("Audio/click", false, 1, 2.0f);
  game->RunFor(0.5);  // the click ended and the player went back to the pool
  ASSERT_FALSE(player->node()->activeSelf());
  ASSERT_EQ(Sound()->PlaySounds("Audio/reward", true), player);
  // Runs to 2.5 s, past the old stop at 2 s. The new sound loops, so only that stale stop could
  // have silenced it.
  game->RunFor(2.0);
  EXPECT_TRUE(player->audioSource->isPlaying());
}

TEST_F(SoundManagerTest, SwitchesOffPlayNothing) {
  engine::Preferences::Shared().SetInt("SoundState", 0);
  engine::Preferences::Shared().SetInt("MusicState", 2);  // only 1 means on
  EXPECT_EQ(Sound()->PlaySounds("Audio/click"), nullptr);
  Sound()->PlayMuisc("Audio/bgbgm", 0);
  game->RunFor(1);
  EXPECT_FALSE(Sound()->IsMusicPlaying());
  EXPECT_EQ(audio->CallCount(Kind::Play), 0u);
  // Empty caches show that the switches are tested before a clip is loaded.
  EXPECT_TRUE(Sound()->soundsClipHash.empty());
  EXPECT_TRUE(Sound()->bgmClipHash.empty());
}

TEST_F(SoundManagerTest, EnableSwitchesAreStored) {
  StartStreetMusic();
  Sound()->SetMusicEnabled(false);
  Sound()->SetSoundEnabled(false);
  // The default of -1 tells a stored 0 apart from a key that was never written.
  EXPECT_EQ(engine::Preferences::Shared().GetInt("MusicState", -1), 0);
  EXPECT_EQ(engine::Preferences::Shared().GetInt("SoundState", -1), 0);
  EXPECT_FALSE(Sound()->IsMusicPlaying());
  EXPECT_FALSE(Music()->isPlaying());
  EXPECT_EQ(Sound()->PlaySounds("Audio/click"), nullptr);

  Sound()->SetMusicEnabled(true);
  EXPECT_EQ(engine::Preferences::Shared().GetInt("MusicState", -1), 1);
  // Turning music on again asks for its own track and does not resume the one that was playing.
  EXPECT_FALSE(Sound()->IsMusicPlaying()) << "\"Sound/BGM\" is not among the game's clips";
}

TEST_F(SoundManagerTest, MissingClipPlaysNothingIsNotCachedAndIsTriedAgain) {
  // Called for its side effect: it moves the asset root to the private folder, where "Audio/late"
  // does not exist yet.
  WriteClip("Audio/other", 0.2);
  EXPECT_EQ(Sound()->PlaySounds("Audio/late"), nullptr);
  Sound()->PlayMuisc("Audio/late", 0);
  EXPECT_FALSE(Sound()->IsMusicPlaying());
  EXPECT_TRUE(Sound()->soundsClipHash.empty());
  EXPECT_TRUE(Sound()->bgmClipHash.empty());
  engine::Node* pool = game->scene().FindNode("SoundsPool");
  // Starts at 1 to skip the "Sounds" node. A failed load must not leave a player active.
  for (size_t i = 1; i < pool->ChildCount(); ++i) EXPECT_FALSE(pool->Child(i)->activeSelf());

  WriteClip("Audio/late", 0.2);
  // The same path now succeeds, which it could not if the earlier failure had been remembered.
  SoundCtrl* player = Sound()->PlaySounds("Audio/late");
  ASSERT_NE(player, nullptr);
  EXPECT_TRUE(player->audioSource->isPlaying());
  EXPECT_EQ(Sound()->soundsClipHash.count("Audio/late"), 1u);
}

}  // namespace
}  // namespace soundtest
