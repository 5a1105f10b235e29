#pragma once
// The page's audio backend on WebAudio. Browsers let a page make sound only after the player
// has touched it: the audio context starts suspended and is resumed on the first tap (or key
// press). Until then a looping sound (the music) waits and starts with the tap, and a one-shot
// sound is dropped rather than all of them sounding at once when the page is touched. Clips
// are read from the resource folder once per file and decoded by the page; a sound asked for
// before its clip is decoded starts when it is. A delayed start waits on the engine's timers,
// so it follows the game clock as the window's does. Main thread only.

#include <cstdint>
#include <map>
#include <string>
#include <unordered_map>

#include "engine/AudioBackend.h"
#include "engine/Disposable.h"

namespace web {

class WebAudioBackend final : public engine::AudioBackend {
 public:
  // Makes the page's audio context and listens for the tap that may start it.
  WebAudioBackend();
  ~WebAudioBackend() override;
  WebAudioBackend(const WebAudioBackend&) = delete;
  WebAudioBackend& operator=(const WebAudioBackend&) = delete;

  std::optional<double> LoadClip(const std::filesystem::path& file) override;
  void Play(engine::AudioChannel channel, const std::filesystem::path& file, bool loop, float volume,
            double delay) override;
  void Stop(engine::AudioChannel channel) override;
  void SetVolume(engine::AudioChannel channel, float volume) override;
  bool IsPlaying(engine::AudioChannel channel) const override;

  // For the page's checks: the context's state ("suspended", "running", or "none" without
  // WebAudio), the sounds started and the sounds dropped before the first tap.
  static std::string Describe();

 private:
  struct Voice {
    std::string file;
    bool loop = false;
    float volume = 1.0f;
    bool waiting = false;  // a delayed start is due
    engine::Disposable pendingStart;
  };

  void StartNow(engine::AudioChannel channel, const Voice& voice);

  // Lengths of the clips read so far, by file.
  std::map<std::string, double> clips_;
  std::unordered_map<engine::AudioChannel, Voice> voices_;
};

}  // namespace web
