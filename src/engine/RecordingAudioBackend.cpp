/*
 * Simulates playback by arithmetic on the engine's clock: Play stores a start time and clip length
 * for the channel, and IsPlaying compares them with the current time, so no sound has to be
 * advanced or ended. Play, Stop and SetVolume log their call first, even for a channel that never
 * played.
 */
#include "engine/RecordingAudioBackend.h"

#include "engine/AudioWavHeader.h"
#include "engine/Engine.h"

namespace engine {

double RecordingAudioBackend::Now() {
  Engine* engine = Engine::TryCurrent();
  return engine ? engine->time() : 0.0;
}

void RecordingAudioBackend::Record(Call call) {
  // Counted before the limit applies, so a limit of 0 keeps counts but no log.
  ++counts_[call.kind];
  if (maxCalls_ == 0) return;
  if (calls_.size() >= maxCalls_) calls_.pop_front();
  calls_.push_back(std::move(call));
}

size_t RecordingAudioBackend::CallCount(CallKind kind) const {
  auto it = counts_.find(kind);
  return it == counts_.end() ? 0 : it->second;
}

const RecordingAudioBackend::ChannelState* RecordingAudioBackend::Channel(AudioChannel channel) const {
  auto it = channels_.find(channel);
  return it == channels_.end() ? nullptr : &it->second;
}

std::optional<double> RecordingAudioBackend::LoadClip(const std::filesystem::path& file) {
  // SetClipLength fills the same map, so a length set there wins and the file is not opened.
  if (auto it = lengths_.find(file); it != lengths_.end()) return it->second;
  // Not kept when unreadable: a file that appears later is read then.
  auto header = AudioWavHeader::ReadFile(file);
  if (!header) return std::nullopt;
  return lengths_[file] = header->Seconds();
}

void RecordingAudioBackend::Play(AudioChannel channel, const std::filesystem::path& file, bool loop, float volume,
                                 double delay) {
  const double now = Now();
  Record({CallKind::Play, channel, file, loop, volume, delay, now});
  // Replaces the whole state, so an earlier Stop no longer counts; a negative delay starts the
  // sound now.
  channels_[channel] = ChannelState{file, loop, volume, now + std::max(delay, 0.0), LoadClip(file), false};
}

void RecordingAudioBackend::Stop(AudioChannel channel) {
  Record({CallKind::Stop, channel, {}, false, 0, 0, Now()});
  if (auto it = channels_.find(channel); it != channels_.end()) it->second.stopped = true;
}

void RecordingAudioBackend::SetVolume(AudioChannel channel, float volume) {
  Record({CallKind::SetVolume, channel, {}, false, volume, 0, Now()});
  if (auto it = channels_.find(channel); it != channels_.end()) it->second.volume = volume;
}

bool RecordingAudioBackend::IsPlaying(AudioChannel channel) const {
  auto it = channels_.find(channel);
  if (it == channels_.end()) return false;
  const ChannelState& s = it->second;
  if (s.stopped || !s.length || *s.length <= 0) return false;
  const double now = Now();
  // Played at 10 with delay 0.5 and length 2, a sound counts as playing until 12.5, its delay
  // included.
  return now < s.startsAt || s.loop || now < s.startsAt + *s.length;
}

}  // namespace engine
