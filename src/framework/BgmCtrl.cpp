/*
 * Changes tracks by chaining two volume tweens. Play fades the source to silence, and the
 * completion callback calls StartClip, which swaps the clip, begins the fade-in and schedules
 * playback. The callbacks hold handles and test them, because the source or the controller may be
 * gone by the time they run.
 */
#include "framework/BgmCtrl.h"

#include "engine/Engine.h"

namespace {

engine::Tween FadeVolume(engine::AudioSource* source, float to, double seconds) {
  engine::Handle<engine::AudioSource> h(source);
  return engine::Engine::Current()
      .tweens()
      .Float([h] { return h ? h->volume() : 0.0f; }, [h](float v) { if (h) h->SetVolume(v); }, to, seconds)
      .SetTarget(source);
}

}  // namespace

void BgmCtrl::Awake() {
  if (!audioSource) audioSource = node()->GetComponent<engine::AudioSource>();
}

void BgmCtrl::Play(engine::AudioClipPtr clip, float delay) {
  engine::AudioSource* source = audioSource.Get();
  if (!source || clip == source->clip) return;
  engine::Handle<BgmCtrl> self(this);
  FadeVolume(source, 0.0f, kFadeOutSeconds).OnComplete([self, clip = std::move(clip), delay] {
    if (BgmCtrl* ctrl = self.Get()) ctrl->StartClip(clip, delay);
  });
}

void BgmCtrl::StartClip(engine::AudioClipPtr clip, float delay) {
  engine::AudioSource* source = audioSource.Get();
  if (!source) return;
  source->clip = std::move(clip);
  FadeVolume(source, volume, kFadeInSeconds);
  source->PlayDelayed(delay);
}

void BgmCtrl::Stop() {
  engine::AudioSource* source = audioSource.Get();
  if (!source) return;
  source->Stop();
  // With the clip cleared, a later Play of the same track passes the current-clip check and starts
  // it again.
  source->clip = nullptr;
}

void BgmCtrl::ChangeVolume(float v) {
  // Also the target of the next fade-in: v = 0.5 gives 0.35.
  volume = v * kVolumeScale;
  if (engine::AudioSource* source = audioSource.Get()) source->SetVolume(volume);
}
