#pragma once
// One pooled effect player: an audio source that plays one effect and then returns itself
// to its pool. From the moment the player first runs, a check every 0.1 s sends it back
// (clip cleared, node deactivated by the pool) whenever its source is not playing, so a
// player is free again at most 0.1 s after its sound ends.

#include "engine/AudioSource.h"
#include "engine/Disposable.h"
#include "engine/Node.h"

class PoolManager;

class SoundCtrl : public engine::ComponentOf<SoundCtrl> {
  SNACK_COMPONENT(SoundCtrl)
 public:
  static constexpr double kRecycleCheckSeconds = 0.1;
  // `duration` of a sound that plays until its clip ends.
  static constexpr float kWholeClip = -1.0f;

  engine::Handle<engine::AudioSource> audioSource;
  // The pool this player belongs to.
  engine::Handle<PoolManager> soundManage;

  SoundCtrl() = default;
  // A pool copy: the same pool, its own source and no timers of the original.
  SoundCtrl(const SoundCtrl& other);
  SoundCtrl& operator=(const SoundCtrl&) = delete;

  void Awake() override;
  void Start() override;
  void OnDestroy() override;
  bool WantsUpdate() const override { return false; }

  // Plays `clip` at once; with a `duration` other than -1 the player stops that many seconds
  // after the sound starts.
  void Play(engine::AudioClipPtr clip, float duration, bool isLoop, float volume);
  // The same, the sound starting after `delay` seconds.
  void PlayDelayed(engine::AudioClipPtr clip, float duration, bool isLoop, float volume, float delay);
  // Cancels the pending stop and stops the source.
  void Stop();

 private:
  void Begin(engine::AudioClipPtr clip, float duration, bool isLoop, float volume, float delay);
  void CheckRecycle();

  engine::Disposable recycleCheck_;
  // The timed stop of the current sound.
  engine::Disposable pendingStop_;
};
