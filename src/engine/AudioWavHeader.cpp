/*
 * Walks the chunks of a WAVE stream to find its sample format and the size of its sound data. Read
 * takes the format from "fmt ", stops at "data" without reading the samples, and rejects headers
 * that Seconds could not turn into a length. Numbers are assembled byte by byte as little-endian,
 * whatever the host's byte order.
 */
#include "engine/AudioWavHeader.h"

#include <array>
#include <cstring>
#include <fstream>

namespace engine {
namespace {

uint32_t Le32(const unsigned char* p) {
  // The casts come before the shifts because a byte promoted to int could overflow when shifted by
  // 24.
  return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 | static_cast<uint32_t>(p[2]) << 16 |
         static_cast<uint32_t>(p[3]) << 24;
}
uint16_t Le16(const unsigned char* p) { return static_cast<uint16_t>(p[0] | p[1] << 8); }

bool ReadBytes(std::istream& in, unsigned char* out, std::streamsize n) {
  in.read(reinterpret_cast<char*>(out), n);
  return in.gcount() == n;
}

// Bytes left in the stream from the current position.
uint64_t Remaining(std::istream& in) {
  const auto here = in.tellg();
  if (here < 0) return 0;
  in.seekg(0, std::ios::end);
  const auto end = in.tellg();
  in.seekg(here);
  return end > here ? static_cast<uint64_t>(end - here) : 0;
}

}  // namespace

double AudioWavHeader::Seconds() const {
  // For 44100 Hz, 2 channels and 16 bits this is 176400, so 352800 data bytes last 2 seconds. The
  // 64-bit start keeps the product from wrapping.
  const uint64_t bytesPerSecond = uint64_t{sampleRate} * channels * (bitsPerSample / 8);
  return bytesPerSecond == 0 ? 0.0 : static_cast<double>(dataBytes) / static_cast<double>(bytesPerSecond);
}

std::optional<AudioWavHeader> AudioWavHeader::Read(std::istream& in) {
  std::array<unsigned char, 12> riff{};
  if (!ReadBytes(in, riff.data(), 12)) return std::nullopt;
  if (std::memcmp(riff.data(), "RIFF", 4) != 0 || std::memcmp(riff.data() + 8, "WAVE", 4) != 0) return std::nullopt;

  AudioWavHeader header;
  bool haveFormat = false;
  bool haveData = false;
  std::array<unsigned char, 8> chunk{};
  while (ReadBytes(in, chunk.data(), 8)) {
    const uint32_t size = Le32(chunk.data() + 4);
    // Measured after the 8-byte chunk header, so it counts what can follow as this chunk's body.
    const uint64_t left = Remaining(in);
    if (std::memcmp(chunk.data(), "fmt ", 4) == 0) {
      std::array<unsigned char, 16> body{};
      if (size < body.size() || !ReadBytes(in, body.data(), body.size())) return std::nullopt;
      header.format = Le16(body.data());
      header.channels = Le16(body.data() + 2);
      header.sampleRate = Le32(body.data() + 4);
      header.bitsPerSample = Le16(body.data() + 14);
      haveFormat = true;
      // Skips any format extension plus the pad byte: a size of 18 leaves 2 bytes to pass.
      in.seekg(static_cast<std::streamoff>(size - body.size() + (size & 1u)), std::ios::cur);
      continue;
    }
    if (std::memcmp(chunk.data(), "data", 4) == 0) {
      if (!haveFormat) return std::nullopt;
      header.dataBytes = std::min<uint64_t>(size, left);
      haveData = true;
      break;
    }
    // Other chunks ("LIST", "fact", ...) are skipped; chunks are padded to even sizes.
    const uint64_t skip = uint64_t{size} + (size & 1u);
    // A size of 5 skips 6 bytes; one that runs past the end makes the file unusable.
    if (skip > left) return std::nullopt;
    in.seekg(static_cast<std::streamoff>(skip), std::ios::cur);
  }
  if (!haveData || header.channels == 0 || header.sampleRate == 0 || header.bitsPerSample == 0 ||
      header.bitsPerSample % 8 != 0) {
    return std::nullopt;
  }
  return header;
}

std::optional<AudioWavHeader> AudioWavHeader::ReadFile(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) return std::nullopt;
  return Read(in);
}

}  // namespace engine
