#pragma once
// A sound known by its file. The clip itself holds no samples: the audio backend decodes
// the file on first use and keeps it for the run, so clips are cheap to copy and compare.

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

namespace engine {

struct AudioClip {
  std::string resourcePath;
  std::filesystem::path file;

  // Finds <path>.wav or <path>.ogg under the resource root; nothing when there is none.
  static std::shared_ptr<const AudioClip> Find(std::string_view resourcePath);
};

using AudioClipPtr = std::shared_ptr<const AudioClip>;

}  // namespace engine
