/*
 * Turns a resource path into a sprite by reading only the head of the picture: attributes of the
 * opening svg tag, or the fixed fields at the start of a PNG. Load finds the file, picks the
 * reader by extension and fills in the sprite. The readers work on bytes already in memory and
 * answer nullopt for input they can't use, which Load turns into a null sprite for the size and
 * into a zero border for the slices.
 */
#include "base/FloatText.h"
#include "engine/Sprite.h"

#include <cstdint>

#include "engine/Assets.h"

namespace engine {
namespace {

std::optional<float> SvgAttribute(std::string_view tag, std::string_view name) {
  // Matches ` name="123"` or ` name='123px'` inside the <svg ...> tag.
  size_t at = 0;
  while ((at = tag.find(name, at)) != std::string_view::npos) {
    // Whitespace must come before the name, or "width" would also match the end of "stroke-width".
    const bool boundary = at > 0 && (tag[at - 1] == ' ' || tag[at - 1] == '\n' || tag[at - 1] == '\t' || tag[at - 1] == '\r');
    size_t p = at + name.size();
    // Moved past this hit before the checks below, so that a rejected one is not found again and
    // the loop ends.
    at = p;
    if (!boundary) continue;
    while (p < tag.size() && tag[p] == ' ') ++p;
    if (p >= tag.size() || tag[p] != '=') continue;
    ++p;
    while (p < tag.size() && tag[p] == ' ') ++p;
    if (p >= tag.size() || (tag[p] != '"' && tag[p] != '\'')) continue;
    const char quote = tag[p++];
    size_t end = tag.find(quote, p);
    if (end == std::string_view::npos) return std::nullopt;
    float value = 0;
    size_t consumed = 0;
    if (base::ParseFloatPrefix(tag.substr(p, end - p), value, consumed) != base::FloatParse::kOk) return std::nullopt;
    return value;
  }
  return std::nullopt;
}

}  // namespace

std::optional<std::pair<float, float>> Sprite::ReadSvgSize(std::string_view text) {
  size_t start = text.find("<svg");
  if (start == std::string_view::npos) return std::nullopt;
  size_t end = text.find('>', start);
  if (end == std::string_view::npos) return std::nullopt;
  std::string_view tag = text.substr(start, end - start);
  auto w = SvgAttribute(tag, "width");
  auto h = SvgAttribute(tag, "height");
  // Both sides are needed and must be positive; one missing attribute leaves the picture without a
  // size.
  if (!w || !h || *w <= 0 || *h <= 0) return std::nullopt;
  return std::make_pair(*w, *h);
}

std::optional<SliceBorder> Sprite::ReadSvgBorder(std::string_view text) {
  const size_t start = text.find("<svg");
  if (start == std::string_view::npos) return std::nullopt;
  const size_t end = text.find('>', start);
  if (end == std::string_view::npos) return std::nullopt;
  const std::string_view tag = text.substr(start, end - start);
  constexpr std::string_view kKey = " data-border=\"";
  const size_t at = tag.find(kKey);
  if (at == std::string_view::npos) return std::nullopt;
  const size_t from = at + kKey.size();
  const size_t close = tag.find('"', from);
  if (close == std::string_view::npos) return std::nullopt;
  const std::string_view list = tag.substr(from, close - from);
  float v[4] = {};
  size_t p = 0;
  // "12 8 12 8" gives left 12, bottom 8, right 12, top 8. With three numbers the fourth read
  // fails.
  for (float& value : v) {
    while (p < list.size() && list[p] == ' ') ++p;
    size_t consumed = 0;
    if (base::ParseFloatPrefix(list.substr(p), value, consumed) != base::FloatParse::kOk || consumed == 0 || value < 0)
      return std::nullopt;
    p += consumed;
  }
  while (p < list.size() && list[p] == ' ') ++p;
  // Anything left after the fourth number, such as a fifth one or a unit, rejects the whole list.
  if (p != list.size()) return std::nullopt;
  return SliceBorder{v[0], v[1], v[2], v[3]};
}

std::optional<std::pair<float, float>> Sprite::ReadPngSize(std::string_view bytes) {
  static constexpr unsigned char kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
  // The signature takes 8 bytes, the chunk's length and type 8 more, then width and height 4 each:
  // 24 in all, so the reads below stay inside.
  if (bytes.size() < 24) return std::nullopt;
  for (int i = 0; i < 8; ++i)
    if (static_cast<unsigned char>(bytes[i]) != kSignature[i]) return std::nullopt;
  if (bytes.substr(12, 4) != "IHDR") return std::nullopt;
  auto be32 = [&](size_t at) {
    uint32_t v = 0;
    // Most significant byte first: 00 00 02 D0 becomes 720. Without the cast a byte of 0x80 or
    // more could be sign-extended and spoil the higher bits.
    for (size_t i = 0; i < 4; ++i) v = (v << 8) | static_cast<unsigned char>(bytes[at + i]);
    return v;
  };
  const uint32_t w = be32(16), h = be32(20);
  if (w == 0 || h == 0) return std::nullopt;
  return std::make_pair(static_cast<float>(w), static_cast<float>(h));
}

std::shared_ptr<Sprite> Sprite::Load(std::string_view resourcePath) {
  auto file = Assets::Find(resourcePath, {".svg", ".png"});
  if (!file) return nullptr;
  auto bytes = Assets::ReadFile(*file);
  if (!bytes) return nullptr;
  auto size = file->extension() == ".svg" ? ReadSvgSize(*bytes) : ReadPngSize(*bytes);
  if (!size) return nullptr;
  auto sprite = std::make_shared<Sprite>();
  sprite->resourcePath = std::string(resourcePath);
  sprite->file = *file;
  sprite->width = size->first;
  sprite->height = size->second;
  if (file->extension() == ".svg") sprite->border = ReadSvgBorder(*bytes).value_or(SliceBorder{});
  return sprite;
}

// The path and file stay empty, since no asset is behind it, and the size is taken as given.
std::shared_ptr<Sprite> Sprite::Solid(float width, float height) {
  auto sprite = std::make_shared<Sprite>();
  sprite->width = width;
  sprite->height = height;
  return sprite;
}

}  // namespace engine
