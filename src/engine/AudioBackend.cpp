/*
 * Holds the process's one audio backend and numbers the channels.
 */
#include "engine/AudioBackend.h"

#include "engine/NullAudioBackend.h"

namespace engine {
namespace {

// Built on first use, so Current() works before any Install.
std::unique_ptr<AudioBackend>& Installed() {
  static std::unique_ptr<AudioBackend> backend = std::make_unique<NullAudioBackend>();
  return backend;
}

}  // namespace

AudioBackend& AudioBackend::Current() { return *Installed(); }

AudioBackend* AudioBackend::Install(std::unique_ptr<AudioBackend> backend) {
  if (!backend) backend = std::make_unique<NullAudioBackend>();
  // Destroys the previous backend; references obtained from Current() earlier then dangle.
  Installed() = std::move(backend);
  return Installed().get();
}

AudioChannel AudioBackend::NewChannel() {
  static AudioChannel next = 0;
  return ++next;
}

}  // namespace engine
