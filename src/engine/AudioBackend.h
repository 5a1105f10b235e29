#pragma once
// Where sound goes: the SDL_mixer backend in the window, a recording backend in tests and
// headless runs, a silent one when nothing is installed.
//
// Sounds play on channels. A channel is a number an AudioSource takes once (NewChannel) and
// keeps for its life; the backend maps it to whatever mixing voice it has. Playing on a
// channel replaces what the channel played or was waiting to play. Clips are named by file;
// a backend decodes each file once and keeps it for the run.
//
// Main thread only. Install() swaps the backend every AudioSource uses; the installed one
// is owned here and lives until it is replaced.

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>

namespace engine {

using AudioChannel = uint64_t;

class AudioBackend {
 public:
  virtual ~AudioBackend() = default;

  // Length in seconds of the clip in `file`, decoded on first use; nothing when the file
  // cannot be read as a sound.
  virtual std::optional<double> LoadClip(const std::filesystem::path& file) = 0;
  // Starts the clip `delay` seconds from now (0: at once) at `volume` (0..1).
  virtual void Play(AudioChannel channel, const std::filesystem::path& file, bool loop, float volume,
                    double delay) = 0;
  // Ends the channel's sound, or the start it is waiting for. Unknown channels are ignored.
  virtual void Stop(AudioChannel channel) = 0;
  virtual void SetVolume(AudioChannel channel, float volume) = 0;
  // True from Play, the wait of a delay included, until the sound ends or is stopped. A clip
  // that cannot be read never plays.
  virtual bool IsPlaying(AudioChannel channel) const = 0;

  // The installed backend; a silent one when none was installed.
  static AudioBackend& Current();
  // Installs `backend` (null: the silent one) and returns it.
  static AudioBackend* Install(std::unique_ptr<AudioBackend> backend);
  // A channel number never handed out before in this process.
  static AudioChannel NewChannel();
};

}  // namespace engine
