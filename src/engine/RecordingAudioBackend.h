#pragma once
// The backend of tests and headless runs: plays nothing, records every call, and keeps each
// channel's sound "playing" for as long as its clip lasts on the engine's game clock, so
// pools, fades and end-of-sound checks behave as they do with a real mixer.
//
// Clip lengths come from the WAV headers of the files (AudioWavHeader), or from
// SetClipLength for made-up clips; a file with neither never plays. Looping sounds play
// until stopped. The call log keeps the newest `maxCalls` calls (long headless runs);
// the per-kind counts cover every call.

#include <cstddef>
#include <deque>
#include <filesystem>
#include <limits>
#include <map>
#include <optional>
#include <unordered_map>

#include "engine/AudioBackend.h"

namespace engine {

class RecordingAudioBackend final : public AudioBackend {
 public:
  enum class CallKind { Play, Stop, SetVolume };
  struct Call {
    CallKind kind;
    AudioChannel channel;
    std::filesystem::path file;  // Play only
    bool loop = false;
    float volume = 0;
    double delay = 0;
    double time = 0;  // game time of the call
  };
  // The last sound played on a channel.
  struct ChannelState {
    std::filesystem::path file;
    bool loop = false;
    float volume = 0;
    double startsAt = 0;            // game time the sound starts (after its delay)
    std::optional<double> length;   // nothing: the clip could not be read
    bool stopped = false;
  };

  explicit RecordingAudioBackend(size_t maxCalls = std::numeric_limits<size_t>::max()) : maxCalls_(maxCalls) {}

  void SetClipLength(const std::filesystem::path& file, double seconds) { lengths_[file] = seconds; }

  const std::deque<Call>& Calls() const { return calls_; }
  size_t CallCount(CallKind kind) const;
  void ClearCalls() { calls_.clear(); }
  // Nothing for a channel that never played.
  const ChannelState* Channel(AudioChannel channel) const;

  std::optional<double> LoadClip(const std::filesystem::path& file) override;
  void Play(AudioChannel channel, const std::filesystem::path& file, bool loop, float volume, double delay) override;
  void Stop(AudioChannel channel) override;
  void SetVolume(AudioChannel channel, float volume) override;
  bool IsPlaying(AudioChannel channel) const override;

 private:
  static double Now();
  void Record(Call call);

  size_t maxCalls_;
  std::deque<Call> calls_;
  std::map<CallKind, size_t> counts_;
  std::unordered_map<AudioChannel, ChannelState> channels_;
  std::map<std::filesystem::path, double> lengths_;
};

}  // namespace engine
