#pragma once
// The game's text markup: "<color=#RRGGBB>...</color>" (or #RRGGBBAA, or a colour name such
// as "red"; a value may be quoted, "<color='red'>"), "<size=N>...</size>",
// "<b>...</b>" and "<i>...</i>", nested freely. Parsing splits a text into runs of one
// style; the tags themselves are not part of any run. Anything that is not a well-formed
// tag (an unknown name, a bad value, a closing tag with nothing open) stays literal text,
// and a tag left open runs to the end.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/Color.h"

namespace render {

struct TextRun {
  std::string text;  // UTF-8
  std::optional<base::Color> color;
  std::optional<int> size;
  bool bold = false;
  bool italic = false;
};

class RichText {
 public:
  static std::vector<TextRun> Parse(std::string_view text);
  // The text without its tags.
  static std::string Strip(std::string_view text);
};

}  // namespace render
