#pragma once
// The music fader on the "Music" node: switches tracks by fading the music source out in
// 0.2 s, then starting the new clip and fading it in over 2 s to `volume`.
//
// A Stop does not cancel a switch under way: the clip of an earlier Play still starts when
// its fade-out ends.

#include "engine/AudioSource.h"
#include "engine/Node.h"

class BgmCtrl : public engine::ComponentOf<BgmCtrl> {
  SNACK_COMPONENT(BgmCtrl)
 public:
  static constexpr double kFadeOutSeconds = 0.2;
  static constexpr double kFadeInSeconds = 2.0;
  // Music plays at this share of the player's music volume.
  static constexpr float kVolumeScale = 0.7f;

  engine::Handle<engine::AudioSource> audioSource;
  // Target music volume of the fade-in.
  float volume = kVolumeScale;

  void Awake() override;
  bool WantsUpdate() const override { return false; }

  // Switches to `clip`, which starts `delay` seconds after its fade-in begins; nothing when
  // it is the current clip.
  void Play(engine::AudioClipPtr clip, float delay);
  // Stops the music at once and clears the clip.
  void Stop();
  // volume := v x 0.7, applied at once.
  void ChangeVolume(float v);

 private:
  void StartClip(engine::AudioClipPtr clip, float delay);
};
