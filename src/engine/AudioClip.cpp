/*
 * Resolves a resource path to a sound file, preferring .wav over .ogg, without opening it.
 */
#include "engine/AudioClip.h"

#include "engine/Assets.h"

namespace engine {

std::shared_ptr<const AudioClip> AudioClip::Find(std::string_view resourcePath) {
  auto file = Assets::Find(resourcePath, {".wav", ".ogg"});
  if (!file) return nullptr;
  return std::make_shared<const AudioClip>(AudioClip{std::string(resourcePath), *file});
}

}  // namespace engine
