/*
 * Plays engine sounds through SDL_mixer by lending mixer channels to engine channels. A voice
 * remembers the mixer channel it was given, while owners_ records who holds each one now; the two
 * must agree before a voice may touch its mixer channel. Play clears the old voice, finds the
 * chunk and starts it at once or from an engine timer.
 */
#include "render/audio/SdlAudioBackend.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>

#include "engine/Engine.h"
#include "engine/Log.h"

namespace {

// Clamps first, so 0.5 gives 64 of 128 and 1.7 gives 128.
int MixVolume(float volume) {
  return static_cast<int>(std::lround(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME));
}

}  // namespace

std::unique_ptr<SdlAudioBackend> SdlAudioBackend::Open(std::string* error) {
  auto fail = [error](const char* what) -> std::unique_ptr<SdlAudioBackend> {
    if (error) *error = std::string(what) + ": " + SDL_GetError();
    return nullptr;
  };
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return fail("SDL audio");
  if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return fail("Mix_OpenAudio");
  }
  std::unique_ptr<SdlAudioBackend> backend(new SdlAudioBackend());
  // Sized by the count the mixer really granted, as an index into owners_ is a mixer channel
  // number.
  backend->owners_.assign(static_cast<size_t>(Mix_AllocateChannels(kFirstMixChannels)), 0);
  return backend;
}

SdlAudioBackend::~SdlAudioBackend() {
  // Pending starts go first because their callbacks use this object. Playback is then halted
  // before the chunks it reads are freed, and the device closes last.
  for (auto& [channel, voice] : voices_) voice.pendingStart.Dispose();
  Mix_HaltChannel(-1);
  for (auto& [file, chunk] : chunks_) Mix_FreeChunk(chunk);
  Mix_CloseAudio();
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

Mix_Chunk* SdlAudioBackend::Chunk(const std::filesystem::path& file) {
  const std::string key = file.string();
  // Chunks are freed only in the destructor, so the pointers kept in voices stay valid however
  // often a file is replayed.
  if (auto it = chunks_.find(key); it != chunks_.end()) return it->second;
  Mix_Chunk* chunk = Mix_LoadWAV(key.c_str());
  if (!chunk) {
    // Not kept: the file may be readable on a later try.
    engine::Log::Warning("audio: cannot load " + key + ": " + Mix_GetError());
    return nullptr;
  }
  chunks_.emplace(key, chunk);
  return chunk;
}

std::optional<double> SdlAudioBackend::LoadClip(const std::filesystem::path& file) {
  Mix_Chunk* chunk = Chunk(file);
  if (!chunk) return std::nullopt;
  int frequency = 0;
  int channels = 0;
  Uint16 format = 0;
  if (Mix_QuerySpec(&frequency, &format, &channels) == 0 || frequency <= 0 || channels <= 0) return std::nullopt;
  // Loading converts a clip to the device's format, so its length follows from the device's byte
  // rate: 44100 Hz, 2 channels and 16 bits make 176400 bytes a second, and 352800 bytes last 2
  // seconds.
  const double bytesPerSecond = static_cast<double>(frequency) * channels * (SDL_AUDIO_BITSIZE(format) / 8);
  return bytesPerSecond > 0 ? chunk->alen / bytesPerSecond : 0.0;
}

// A finished voice keeps its old mixer channel number, which may since have gone to another engine
// channel; comparing the owner catches that.
bool SdlAudioBackend::Owns(engine::AudioChannel channel, const Voice& voice) const {
  return voice.mixChannel >= 0 && static_cast<size_t>(voice.mixChannel) < owners_.size() &&
         owners_[static_cast<size_t>(voice.mixChannel)] == channel;
}

int SdlAudioBackend::FreeMixChannel() {
  for (size_t i = 0; i < owners_.size(); ++i) {
    // A channel whose sound has ended is free even if its owner never called Stop.
    if (owners_[i] == 0 || !Mix_Playing(static_cast<int>(i))) return static_cast<int>(i);
  }
  if (owners_.size() >= static_cast<size_t>(kMaxMixChannels)) return -1;
  const size_t first = owners_.size();
  // Doubles from 16 to 32 to 64 and hands out the first new channel, 16 on the first growth. At
  // the limit, or if the mixer grants no more, the result is -1.
  const int grown = Mix_AllocateChannels(static_cast<int>(std::min<size_t>(first * 2, kMaxMixChannels)));
  owners_.resize(static_cast<size_t>(std::max(grown, 0)), 0);
  return owners_.size() > first ? static_cast<int>(first) : -1;
}

void SdlAudioBackend::StartNow(engine::AudioChannel channel, Voice& voice) {
  const int mix = Owns(channel, voice) ? voice.mixChannel : FreeMixChannel();
  if (mix < 0) {
    engine::Log::Warning("audio: every mixer channel is busy; a sound was dropped");
    voice.mixChannel = -1;
    return;
  }
  owners_[static_cast<size_t>(mix)] = channel;
  voice.mixChannel = mix;
  Mix_Volume(mix, MixVolume(voice.volume));
  // The loop count is the number of repeats: -1 repeats forever, 0 plays once.
  if (Mix_PlayChannel(mix, voice.chunk, voice.loop ? -1 : 0) < 0) {
    engine::Log::Warning(std::string("audio: cannot play: ") + Mix_GetError());
  }
}

void SdlAudioBackend::Play(engine::AudioChannel channel, const std::filesystem::path& file, bool loop, float volume,
                           double delay) {
  // Runs before loading, so a file that fails to load still silences the channel, and the voice
  // below starts from fresh defaults.
  Stop(channel);
  Mix_Chunk* chunk = Chunk(file);
  if (!chunk) return;
  Voice& voice = voices_[channel];
  voice.chunk = chunk;
  voice.loop = loop;
  voice.volume = volume;
  engine::Engine* engine = engine::Engine::TryCurrent();
  // Without a current engine there is no timer to wait on, so a delayed sound starts at once.
  if (delay > 0 && engine) {
    voice.waiting = true;
    voice.pendingStart = engine->timers().Timer(delay, [this, channel] {
      // Looks the voice up again instead of capturing a reference, as Stop may have erased it.
      // StartNow reads the stored volume, so a SetVolume made during the wait applies.
      auto it = voices_.find(channel);
      if (it == voices_.end() || !it->second.waiting) return;
      it->second.waiting = false;
      StartNow(channel, it->second);
    });
    return;
  }
  StartNow(channel, voice);
}

void SdlAudioBackend::Stop(engine::AudioChannel channel) {
  auto it = voices_.find(channel);
  if (it == voices_.end()) return;
  Voice& voice = it->second;
  voice.pendingStart.Dispose();
  // Without this check, stopping a voice that ended long ago could cut off the sound now using its
  // mixer channel.
  if (Owns(channel, voice)) {
    Mix_HaltChannel(voice.mixChannel);
    owners_[static_cast<size_t>(voice.mixChannel)] = 0;
  }
  // A stopped channel holds nothing, so sources that come and go leave no entries behind.
  voices_.erase(it);
}

void SdlAudioBackend::SetVolume(engine::AudioChannel channel, float volume) {
  auto it = voices_.find(channel);
  if (it == voices_.end()) return;
  it->second.volume = volume;
  if (Owns(channel, it->second)) Mix_Volume(it->second.mixChannel, MixVolume(volume));
}

bool SdlAudioBackend::IsPlaying(engine::AudioChannel channel) const {
  auto it = voices_.find(channel);
  if (it == voices_.end()) return false;
  const Voice& voice = it->second;
  // A delayed start counts as playing, though it holds no mixer channel yet.
  if (voice.waiting) return true;
  return Owns(channel, voice) && Mix_Playing(voice.mixChannel) != 0 && Mix_GetChunk(voice.mixChannel) == voice.chunk;
}
