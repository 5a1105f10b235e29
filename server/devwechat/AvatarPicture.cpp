/*
 * Draws a round avatar and encodes it as a PNG entirely in memory. Png builds the raw scanlines,
 * Stored wraps them in a zlib stream, and Chunk frames each part with its length and checksum. The
 * two checksums differ: zlib needs Adler-32 over the raw bytes, PNG needs CRC-32 for each chunk.
 */
#include "devwechat/AvatarPicture.h"

#include <algorithm>
#include <array>
#include <string_view>

namespace devwechat {

namespace {

std::uint32_t Crc32(std::string_view bytes) {
  // Built once, on the first call; the initialisation of a function-local static is thread-safe.
  static const std::array<std::uint32_t, 256> table = [] {
    std::array<std::uint32_t, 256> t{};
    for (std::uint32_t n = 0; n < 256; ++n) {
      std::uint32_t c = n;
      for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
      t[n] = c;
    }
    return t;
  }();
  std::uint32_t crc = 0xFFFFFFFFu;
  for (unsigned char b : bytes) crc = table[(crc ^ b) & 0xFF] ^ (crc >> 8);
  return crc ^ 0xFFFFFFFFu;
}

std::uint32_t Adler32(std::string_view bytes) {
  std::uint32_t a = 1, b = 0;
  for (unsigned char byte : bytes) {
    // 65521 is the largest prime below 65536, so both sums fit the 16 bits they get in the result.
    a = (a + byte) % 65521;
    b = (b + a) % 65521;
  }
  return (b << 16) | a;
}

void Put32(std::string& out, std::uint32_t value) {
  for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<char>((value >> shift) & 0xFF));
}

void Chunk(std::string& png, std::string_view type, std::string_view data) {
  // The length counts the data alone, while the CRC below covers the type as well.
  Put32(png, static_cast<std::uint32_t>(data.size()));
  std::string typed(type);
  typed.append(data);
  png.append(typed);
  Put32(png, Crc32(typed));
}

// zlib stream of stored (uncompressed) deflate blocks.
std::string Stored(std::string_view raw) {
  std::string out = "\x78\x01";
  constexpr std::size_t kBlock = 65535;
  std::size_t offset = 0;
  // The body runs at least once, so empty input still gets the final block a deflate stream needs.
  // At the default size the raw data is 96 * (96 * 4 + 1) = 36960 bytes, which fits one block.
  do {
    const std::size_t length = std::min(kBlock, raw.size() - offset);
    const bool last = offset + length == raw.size();
    out.push_back(last ? '\x01' : '\x00');
    out.push_back(static_cast<char>(length & 0xFF));
    out.push_back(static_cast<char>(length >> 8));
    // A stored block repeats its length as a one's complement, low byte first like the length
    // itself.
    out.push_back(static_cast<char>(~length & 0xFF));
    out.push_back(static_cast<char>((~length >> 8) & 0xFF));
    out.append(raw.substr(offset, length));
    offset += length;
  } while (offset < raw.size());
  Put32(out, Adler32(raw));
  return out;
}

int Hex(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return 0;
}

}  // namespace

std::string AvatarPicture::Png(const std::string& color, int size) {
  unsigned char rgb[3] = {0x80, 0x80, 0x80};
  if (color.size() == 7) {
    // In "#FF8000" the green digits are at 3 and 4: 8 * 16 + 0 = 128. A colour that isn't 7
    // characters long leaves the grey.
    for (int i = 0; i < 3; ++i) rgb[i] = static_cast<unsigned char>(Hex(color[1 + 2 * i]) * 16 + Hex(color[2 + 2 * i]));
  }
  std::string raw;
  raw.reserve(static_cast<std::size_t>(size) * (size * 4 + 1));
  // Pixel centres run from 0 to size - 1, so for 96 the middle is 47.5 and the radius 47.
  const double centre = (size - 1) / 2.0;
  const double radius = size / 2.0 - 1;
  for (int y = 0; y < size; ++y) {
    raw.push_back('\0');  // filter: none
    for (int x = 0; x < size; ++x) {
      const double dx = x - centre, dy = y - centre;
      const bool inside = dx * dx + dy * dy <= radius * radius;
      // A lighter band across the middle tells the pictures apart when the colours are close.
      const bool band = inside && dy > -size / 10.0 && dy < size / 10.0;
      for (int c = 0; c < 3; ++c) {
        unsigned char value = inside ? rgb[c] : 0xFF;
        if (band) value = static_cast<unsigned char>((value + 0xFF) / 2);
        raw.push_back(static_cast<char>(value));
      }
      raw.push_back('\xFF');
    }
  }
  std::string png = "\x89PNG\r\n\x1a\n";
  std::string header;
  Put32(header, static_cast<std::uint32_t>(size));
  Put32(header, static_cast<std::uint32_t>(size));
  // The explicit length keeps the zero bytes, at which a plain C string would end.
  header += std::string("\x08\x06\x00\x00\x00", 5);  // 8 bits, RGBA, deflate, no filter, no interlace
  Chunk(png, "IHDR", header);
  Chunk(png, "IDAT", Stored(raw));
  Chunk(png, "IEND", "");
  return png;
}

}  // namespace devwechat
