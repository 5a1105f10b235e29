/*
 * Forwards a component's sound settings to whichever backend is installed at the moment of each
 * call. Clip, loop and volume are handed over on Play, and the source's channel number ties later
 * calls to that sound.
 */
#include "engine/AudioSource.h"

#include <algorithm>
#include <cmath>

#include "engine/UiJson.h"

namespace engine {

AudioSource::AudioSource(const AudioSource& other)
    : ComponentOf<AudioSource>(other),
      clip(other.clip),
      loop(other.loop),
      playOnAwake(other.playOnAwake),
      volume_(other.volume_),
      channel_(AudioBackend::NewChannel()) {}

void AudioSource::SetVolume(float volume) {
  // NaN is tested first because std::clamp would pass it through.
  volume_ = std::isnan(volume) ? 0.0f : std::clamp(volume, 0.0f, 1.0f);
  AudioBackend::Current().SetVolume(channel_, volume_);
}

void AudioSource::PlayDelayed(double delay) {
  if (!clip) return;
  AudioBackend::Current().Play(channel_, clip->file, loop, volume_, std::isnan(delay) ? 0.0 : std::max(delay, 0.0));
}

void AudioSource::Stop() { AudioBackend::Current().Stop(channel_); }

bool AudioSource::isPlaying() const { return AudioBackend::Current().IsPlaying(channel_); }

void AudioSource::Start() {
  if (playOnAwake && clip) Play();
}

void AudioSource::OnDestroy() { Stop(); }

void AudioSource::LoadFromJson(const nlohmann::json& fields) {
  std::string path;
  if (uijson::ReadString(fields, "clip", path)) clip = path.empty() ? nullptr : AudioClip::Find(path);
  uijson::ReadBool(fields, "loop", loop);
  uijson::ReadBool(fields, "playOnAwake", playOnAwake);
  float v = volume_;
  // Sets only the field; the backend gets this volume with the next Play.
  if (uijson::ReadFloat(fields, "volume", v)) volume_ = std::isnan(v) ? 0.0f : std::clamp(v, 0.0f, 1.0f);
}

}  // namespace engine
