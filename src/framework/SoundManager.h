#pragma once
// The game's sound: one music track at a time on the "Music" node, cross-faded by BgmCtrl,
// and short effects on a pool of ten SoundCtrl players under "SoundsPool". Clips are loaded
// by resource path and kept per path for the run; a path that cannot be loaded is tried
// again on the next request.
//
// The preference switches "MusicState" and "SoundState" (1 = on, on by default) gate music
// and effects. The player's own music switch ("IsSetting") is applied by the screens that
// start and stop the street's music.
//
// The creation hook only sets the sound system up and does not record the instance;
// Instance() reaches it through the scene search.

#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>

#include "engine/AudioClip.h"
#include "engine/AudioSource.h"
#include "framework/BgmCtrl.h"
#include "framework/PoolManager.h"
#include "framework/SingletonMono.h"
#include "framework/SoundCtrl.h"

class SoundManager : public Common::SingletonMono<SoundManager> {
  SNACK_COMPONENT(SoundManager)
 public:
  static constexpr int kPlayerCount = 10;
  static constexpr std::string_view kMusicState = "MusicState";
  static constexpr std::string_view kSoundState = "SoundState";

  engine::Handle<engine::AudioSource> music;
  std::unordered_map<std::string, engine::AudioClipPtr> soundsClipHash;
  std::unordered_map<std::string, engine::AudioClipPtr> bgmClipHash;
  engine::Handle<BgmCtrl> bgmCtrl;
  engine::Handle<PoolManager> soundPool;
  float musicVolume = 1.0f;
  // Multiplies every effect's volume.
  float soundVolume = 1.0f;
  // A track was started and not stopped since.
  bool isMusicPlaying = false;

  void Awake() override;
  bool WantsUpdate() const override { return false; }

  // Plays the track at resource path `name`, starting `delay` seconds after its fade-in begins.
  void PlayMuisc(const std::string& name, float delay = 0.0f);
  void StopMuisc();
  bool IsMusicPlaying() const { return isMusicPlaying; }

  // The effect player used, or null (effects off, clip missing). A `duration` of -1 plays
  // until the clip ends.
  SoundCtrl* PlaySounds(const std::string& name, bool isLoop = false, float volume = 1.0f,
                        float duration = SoundCtrl::kWholeClip);
  SoundCtrl* DelayPlaySounds(const std::string& name, bool isLoop, float volume, float duration, float delay);

  float ChangeMusicVolume() const { return musicVolume; }
  // Sets musicVolume and the music to value x 0.7.
  void SetChangeMusicVolume(float value);
  float ChangeSoundVolume() const { return soundVolume; }
  void SetChangeSoundVolume(float value) { soundVolume = value; }

  // Store the switches; the music one also starts "Sound/BGM" or stops the music.
  void SetMusicEnabled(bool on);
  void SetSoundEnabled(bool on);

 private:
  void SetUpMusic();
  void SetUpSoundPool();
  SoundCtrl* StartSound(const std::string& name, bool isLoop, float volume, float duration, float delay);
  static engine::AudioClipPtr Clip(std::unordered_map<std::string, engine::AudioClipPtr>& cache,
                                   const std::string& name);
  static bool SwitchOn(std::string_view key);
  static void StoreSwitch(std::string_view key, bool on);
};
