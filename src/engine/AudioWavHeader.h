#pragma once
// The format and length of a RIFF/WAVE file, read from its chunk headers without decoding
// samples. Used where a clip's length is needed but no mixer is (tests, headless runs).
// Every size in the file is checked against what is really there: a data chunk that claims
// more bytes than the file holds counts only the bytes present.

#include <cstdint>
#include <filesystem>
#include <istream>
#include <optional>

namespace engine {

struct AudioWavHeader {
  uint16_t format = 0;  // 1 PCM, 3 float, 0xFFFE extensible
  uint16_t channels = 0;
  uint32_t sampleRate = 0;
  uint16_t bitsPerSample = 0;
  uint64_t dataBytes = 0;

  double Seconds() const;

  // Nothing when the stream is not a WAVE file with a usable "fmt " and a "data" chunk.
  static std::optional<AudioWavHeader> Read(std::istream& in);
  static std::optional<AudioWavHeader> ReadFile(const std::filesystem::path& file);
};

}  // namespace engine
