/*
 * Splits marked-up text into runs of one style in a single left-to-right scan. Parse keeps the
 * open tags in opening order; at each '<' ReadTag either updates that list or reports no tag, and
 * StyleOf works out the next run's style from what is open. Text that is no tag is copied byte by
 * byte into the current run, and Strip joins the runs without their styles.
 */
#include "render/RichText.h"

#include <charconv>

namespace render {
namespace {

enum class Tag { Color, Size, Bold, Italic };

// The colour names texts use besides "#RRGGBB", with the values the markup's names have.
struct NamedColor {
  std::string_view name;
  uint8_t r, g, b;
};
constexpr NamedColor kNamedColors[] = {
    {"black", 0x00, 0x00, 0x00},  {"blue", 0x00, 0x00, 0xFF},    {"brown", 0xA5, 0x2A, 0x2A},
    {"cyan", 0x00, 0xFF, 0xFF},   {"green", 0x00, 0x80, 0x00},   {"grey", 0x80, 0x80, 0x80},
    {"lime", 0x00, 0xFF, 0x00},   {"magenta", 0xFF, 0x00, 0xFF}, {"orange", 0xFF, 0xA5, 0x00},
    {"purple", 0x80, 0x00, 0x80}, {"red", 0xFF, 0x00, 0x00},     {"white", 0xFF, 0xFF, 0xFF},
    {"yellow", 0xFF, 0xFF, 0x00},
};

// Names match exactly, case included; otherwise the value is '#' with six or eight hex digits, and
// six leave alpha at 255. The size test comes before v[0], so an empty value is not indexed.
std::optional<base::Color> ParseColor(std::string_view v) {
  for (const NamedColor& named : kNamedColors)
    if (v == named.name) return base::Color::FromBytes(named.r, named.g, named.b, 255);
  if ((v.size() != 7 && v.size() != 9) || v[0] != '#') return std::nullopt;
  uint8_t bytes[4] = {0, 0, 0, 255};
  for (size_t i = 0; i + 1 < v.size(); i += 2) {
    unsigned value = 0;
    auto [p, ec] = std::from_chars(v.data() + 1 + i, v.data() + 3 + i, value, 16);
    // from_chars reports success after one good digit, so the end pointer must be checked too:
    // "1G" gives 1 with p one short.
    if (ec != std::errc() || p != v.data() + 3 + i) return std::nullopt;
    bytes[i / 2] = static_cast<uint8_t>(value);
  }
  return base::Color::FromBytes(bytes[0], bytes[1], bytes[2], bytes[3]);
}

std::optional<int> ParseSize(std::string_view v) {
  int n = 0;
  auto [p, ec] = std::from_chars(v.data(), v.data() + v.size(), n);
  // The whole value has to be a number from 1 to 500; "12px" stops at the p and is refused.
  if (ec != std::errc() || p != v.data() + v.size() || n <= 0 || n > 500) return std::nullopt;
  return n;
}

// A tag's value as written, or inside single or double quotes ("<color='red'>").
std::string_view Unquoted(std::string_view v) {
  if (v.size() >= 2 && (v.front() == '\'' || v.front() == '"') && v.back() == v.front()) return v.substr(1, v.size() - 2);
  return v;
}

struct Open {
  Tag tag;
  std::optional<base::Color> color;
  std::optional<int> size;
};

// The style of the innermost open tag of each kind.
TextRun StyleOf(const std::vector<Open>& open) {
  TextRun style;
  // Tags are visited in opening order, so a later colour or size overwrites an earlier one.
  for (const Open& o : open) {
    if (o.tag == Tag::Color) style.color = o.color;
    if (o.tag == Tag::Size) style.size = o.size;
    if (o.tag == Tag::Bold) style.bold = true;
    if (o.tag == Tag::Italic) style.italic = true;
  }
  return style;
}

// Reads a tag at `text[0] == '<'`: true with its length when it is one this markup knows
// (and, for a closing tag, one that is open).
bool ReadTag(std::string_view text, std::vector<Open>& open, size_t& length) {
  const size_t end = text.find('>');
  if (end == std::string_view::npos) return false;
  std::string_view body = text.substr(1, end - 1);
  length = end + 1;
  if (!body.empty() && body[0] == '/') {
    body.remove_prefix(1);
    Tag tag;
    if (body == "color") tag = Tag::Color;
    else if (body == "size") tag = Tag::Size;
    else if (body == "b") tag = Tag::Bold;
    else if (body == "i") tag = Tag::Italic;
    else return false;
    for (auto it = open.rbegin(); it != open.rend(); ++it)
      if (it->tag == tag) {
        // The search runs from the back, so the innermost tag of this kind closes and tags opened
        // after it stay open. erase needs a forward iterator, and next(it).base() is the one for
        // the element at it.
        open.erase(std::next(it).base());
        return true;
      }
    return false;
  }
  if (body == "b") return open.push_back({Tag::Bold, {}, {}}), true;
  if (body == "i") return open.push_back({Tag::Italic, {}, {}}), true;
  if (body.starts_with("color=")) {
    auto c = ParseColor(Unquoted(body.substr(6)));
    if (!c) return false;
    open.push_back({Tag::Color, c, {}});
    return true;
  }
  if (body.starts_with("size=")) {
    auto s = ParseSize(Unquoted(body.substr(5)));
    if (!s) return false;
    open.push_back({Tag::Size, {}, s});
    return true;
  }
  return false;
}

}  // namespace

std::vector<TextRun> RichText::Parse(std::string_view text) {
  std::vector<TextRun> runs;
  std::vector<Open> open;
  TextRun current;
  auto flush = [&] {
    if (!current.text.empty()) runs.push_back(current);
    current = StyleOf(open);
  };
  size_t i = 0;
  while (i < text.size()) {
    if (text[i] == '<') {
      std::vector<Open> next = open;
      size_t length = 0;
      if (ReadTag(text.substr(i), next, length)) {
        // The finished run is stored before current takes the new style; an empty one is dropped,
        // so adjacent tags add no run between them.
        if (!current.text.empty()) runs.push_back(current);
        open = std::move(next);
        current = StyleOf(open);
        i += length;
        continue;
      }
    }
    // A '<' that starts no tag is copied alone and the scan resumes right after it, so a real tag
    // further on is still found.
    current.text.push_back(text[i]);
    ++i;
  }
  flush();
  return runs;
}

std::string RichText::Strip(std::string_view text) {
  std::string out;
  for (auto& run : Parse(text)) out += run.text;
  return out;
}

}  // namespace render
