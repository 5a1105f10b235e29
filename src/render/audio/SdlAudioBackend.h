#pragma once
// The window's audio backend on SDL_mixer. Each engine channel borrows a mixer channel while
// it plays (16 to start, up to 64); clips are decoded once per file into mixer chunks and
// kept until the backend closes. A delayed start waits on the engine's timers, so it follows
// the game clock like everything else. Main thread only; nothing is called back from the
// audio thread.

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/AudioBackend.h"
#include "engine/Disposable.h"

struct Mix_Chunk;

class SdlAudioBackend final : public engine::AudioBackend {
 public:
  static constexpr int kFirstMixChannels = 16;
  static constexpr int kMaxMixChannels = 64;

  // Opens the audio device; null, with SDL's reason in `error`, when there is none.
  static std::unique_ptr<SdlAudioBackend> Open(std::string* error = nullptr);
  SdlAudioBackend(const SdlAudioBackend&) = delete;
  SdlAudioBackend& operator=(const SdlAudioBackend&) = delete;
  ~SdlAudioBackend() override;

  std::optional<double> LoadClip(const std::filesystem::path& file) override;
  void Play(engine::AudioChannel channel, const std::filesystem::path& file, bool loop, float volume,
            double delay) override;
  void Stop(engine::AudioChannel channel) override;
  void SetVolume(engine::AudioChannel channel, float volume) override;
  bool IsPlaying(engine::AudioChannel channel) const override;

 private:
  struct Voice {
    Mix_Chunk* chunk = nullptr;
    bool loop = false;
    float volume = 1.0f;
    int mixChannel = -1;
    bool waiting = false;  // a delayed start is due
    engine::Disposable pendingStart;
  };

  SdlAudioBackend() = default;
  Mix_Chunk* Chunk(const std::filesystem::path& file);
  bool Owns(engine::AudioChannel channel, const Voice& voice) const;
  int FreeMixChannel();
  void StartNow(engine::AudioChannel channel, Voice& voice);

  std::unordered_map<std::string, Mix_Chunk*> chunks_;
  std::unordered_map<engine::AudioChannel, Voice> voices_;
  // Mixer channel -> engine channel holding it (0: none).
  std::vector<engine::AudioChannel> owners_;
};
