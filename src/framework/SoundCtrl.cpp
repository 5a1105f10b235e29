/*
 * Plays one sound at a time and frees the player by polling its source. Both play methods go
 * through Begin, which may arm a timed stop; Stop only silences the source, and the next recycle
 * check then clears the clip and parks the node.
 */
#include "framework/SoundCtrl.h"

#include <algorithm>

#include "engine/Engine.h"
#include "framework/PoolManager.h"

SoundCtrl::SoundCtrl(const SoundCtrl& other)
    : engine::ComponentOf<SoundCtrl>(other), soundManage(other.soundManage) {}

void SoundCtrl::Awake() { audioSource = node()->GetComponent<engine::AudioSource>(); }

void SoundCtrl::Start() {
  // The timer holds a handle, not a bare pointer, so a tick after this component is gone does
  // nothing.
  engine::Handle<SoundCtrl> self(this);
  recycleCheck_ = engine::Engine::Current().timers().Interval(kRecycleCheckSeconds, [self](int64_t) {
    if (SoundCtrl* ctrl = self.Get()) ctrl->CheckRecycle();
  });
}

void SoundCtrl::OnDestroy() {
  recycleCheck_.Dispose();
  pendingStop_.Dispose();
}

void SoundCtrl::CheckRecycle() {
  engine::AudioSource* source = audioSource.Get();
  if (source && source->isPlaying()) return;
  if (source) source->clip = nullptr;
  if (PoolManager* pool = soundManage.Get()) {
    // The pool finds the node by name and deactivates it, which marks it free for the next
    // request.
    pool->recyTargetObject(node());
  } else {
    node()->SetActive(false);
  }
}

void SoundCtrl::Play(engine::AudioClipPtr clip, float duration, bool isLoop, float volume) {
  Begin(std::move(clip), duration, isLoop, volume, 0.0f);
}

void SoundCtrl::PlayDelayed(engine::AudioClipPtr clip, float duration, bool isLoop, float volume, float delay) {
  Begin(std::move(clip), duration, isLoop, volume, delay);
}

void SoundCtrl::Begin(engine::AudioClipPtr clip, float duration, bool isLoop, float volume, float delay) {
  // A stop timed for the sound this player played before must not cut the new one.
  pendingStop_.Dispose();
  // Reactivates a player that an earlier recycle check parked.
  node()->SetActive(true);
  SetEnabled(true);
  engine::AudioSource* source = audioSource.Get();
  if (!source) return;
  source->SetEnabled(true);
  source->clip = std::move(clip);
  source->loop = isLoop;
  source->SetVolume(volume);
  source->PlayDelayed(delay);
  if (duration != kWholeClip) {
    engine::Handle<SoundCtrl> self(this);
    // The timer starts now, so the delay is added: delay 0.5 and duration 2 stop at 2.5 s. A
    // negative delay counts as 0.
    pendingStop_ = engine::Engine::Current().timers().Timer(std::max(delay, 0.0f) + duration, [self] {
      if (SoundCtrl* ctrl = self.Get()) ctrl->Stop();
    });
  }
}

void SoundCtrl::Stop() {
  // Cancelled here as well, so an early stop leaves no timer behind to hit a later sound.
  pendingStop_.Dispose();
  if (engine::AudioSource* source = audioSource.Get()) source->Stop();
}
