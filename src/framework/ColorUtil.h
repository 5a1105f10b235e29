#pragma once
// Colours from and to the HTML text forms used in templates and outline settings.

#include <optional>
#include <string>
#include <string_view>

#include "base/Color.h"

class ColorUtil {
 public:
  // "#RRGGBB", "#RRGGBBAA" (hex digits in either case) or an HTML colour name ("red",
  // "DarkSlateGray"; case does not matter). Anything else writes the log "颜色hax错误："
  // with the text and answers opaque white.
  static base::Color GetColorByHax(std::string_view hax);
  // The same without the log and the fallback.
  static std::optional<base::Color> TryParseHtml(std::string_view hax);

  // Upper-case hex digits: "RRGGBB" and "RRGGBBAA" (alpha last).
  static std::string GetRGBByColor(const base::Color& color);
  static std::string GetRGBAByColor(const base::Color& color);
};
