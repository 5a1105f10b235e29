#pragma once
// Plays one clip at a time through the installed audio backend (engine/AudioBackend.h):
// clip, looping and volume, Play / PlayDelayed / Stop and whether it is playing.
//
// Each source has its own backend channel; a copy (template instance, pool copy) gets a new
// one and does not inherit the original's sound. Playing again replaces the current sound;
// Play without a clip does nothing. Setting `clip` or `loop` takes effect at the next Play,
// the volume at once. With playOnAwake a source that has a clip starts when it first runs
// (its Start hook). Destroying the source stops its sound.

#include <memory>

#include "engine/AudioBackend.h"
#include "engine/AudioClip.h"
#include "engine/Node.h"

namespace engine {

class AudioSource : public ComponentOf<AudioSource> {
  SNACK_COMPONENT(AudioSource)
 public:
  AudioSource() : channel_(AudioBackend::NewChannel()) {}
  AudioSource(const AudioSource& other);
  AudioSource& operator=(const AudioSource&) = delete;

  AudioClipPtr clip;
  bool loop = false;
  bool playOnAwake = true;

  float volume() const { return volume_; }
  // Clamped to 0..1 (a value that is not a number counts as 0).
  void SetVolume(float volume);

  void Play() { PlayDelayed(0); }
  void PlayDelayed(double delay);
  void Stop();
  // True while the sound plays, and during the wait of PlayDelayed.
  bool isPlaying() const;
  AudioChannel channel() const { return channel_; }

  void Start() override;
  void OnDestroy() override;
  bool WantsUpdate() const override { return false; }
  // Template fields: "clip" (resource path), "loop", "volume", "playOnAwake".
  void LoadFromJson(const nlohmann::json& fields) override;

 private:
  float volume_ = 1.0f;
  AudioChannel channel_;
};

}  // namespace engine
