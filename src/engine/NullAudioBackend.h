#pragma once
// The backend when there is no sound: knows no clips, plays nothing, so nothing is ever
// playing.

#include "engine/AudioBackend.h"

namespace engine {

class NullAudioBackend final : public AudioBackend {
 public:
  std::optional<double> LoadClip(const std::filesystem::path&) override { return std::nullopt; }
  void Play(AudioChannel, const std::filesystem::path&, bool, float, double) override {}
  void Stop(AudioChannel) override {}
  void SetVolume(AudioChannel, float) override {}
  bool IsPlaying(AudioChannel) const override { return false; }
};

}  // namespace engine
