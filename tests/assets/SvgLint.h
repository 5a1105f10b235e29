#pragma once
// What keeps a shipped SVG from drawing as designed with the game's rasteriser (SDL_image's
// small one): elements it cannot draw (text, clipping, masks, filters, patterns, references,
// embedded pictures or HTML), a size the engine cannot read (the root's width and height),
// and markup whose tags do not balance. A light scan, not a full XML parser: it knows
// comments, processing instructions, declarations, CDATA and quoted attribute values.

#include <string>
#include <string_view>
#include <vector>

class SvgLint {
 public:
  // One line per problem found; empty when the picture is fine.
  static std::vector<std::string> Problems(std::string_view svg);
};
