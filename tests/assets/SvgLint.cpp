/*
 * Scans markup once from left to right, jumping from one '<' to the next, and gathers a line for
 * each thing that would spoil the picture. Comments, CDATA and processing instructions are stepped
 * over whole; every other tag is cut out, named and checked against a stack of open elements.
 * Unclosed constructs and a mismatched closing tag end the scan at once, since nothing after them
 * can be read reliably, while other problems are collected and the scan goes on.
 */
#include "SvgLint.h"

#include <algorithm>
#include <array>

#include "engine/Sprite.h"

namespace {

constexpr std::array<std::string_view, 8> kUndrawable = {"text",    "clipPath", "mask",  "filter",
                                                         "pattern", "use",      "image", "foreignObject"};

bool IsNameChar(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '_' ||
         c == ':' || c == '.';
}

// The end of a tag that starts at `at` ('<'), skipping '>' inside quoted values; npos when open.
size_t TagEnd(std::string_view s, size_t at) {
  // Holds the quote character that opened the value, so the other kind of quote inside it does not
  // end it.
  char quote = 0;
  for (size_t i = at + 1; i < s.size(); ++i) {
    if (quote) {
      if (s[i] == quote) quote = 0;
    } else if (s[i] == '"' || s[i] == '\'') {
      quote = s[i];
    } else if (s[i] == '>') {
      return i;
    }
  }
  return std::string_view::npos;
}

// Skips a construct that opens with `open` at `at` and ends with `close`; false when unclosed.
bool Skip(std::string_view s, size_t& at, std::string_view open, std::string_view close) {
  // The search starts behind the opener so that its own characters cannot serve as the end: in
  // "<!-->" the dashes belong to the opener.
  const size_t end = s.find(close, at + open.size());
  if (end == std::string_view::npos) return false;
  at = end + close.size();
  return true;
}

}  // namespace

std::vector<std::string> SvgLint::Problems(std::string_view svg) {
  std::vector<std::string> problems;
  std::vector<std::string> open;
  bool sawRoot = false;
  size_t at = 0;
  while ((at = svg.find('<', at)) != std::string_view::npos) {
    const std::string_view rest = svg.substr(at);
    struct Special {
      std::string_view open, close;
    };
    bool skipped = false;
    // Tested before TagEnd, because these constructs may contain '<', '>' or lone quotes that
    // would mislead it.
    for (const Special& sp : {Special{"<!--", "-->"}, Special{"<![CDATA[", "]]>"}, Special{"<?", "?>"}}) {
      if (rest.starts_with(sp.open)) {
        if (!Skip(svg, at, sp.open, sp.close)) return {"unclosed " + std::string(sp.open)};
        skipped = true;
        break;
      }
    }
    if (skipped) continue;
    const size_t end = TagEnd(svg, at);
    if (end == std::string_view::npos) return {"unclosed tag at byte " + std::to_string(at)};
    std::string_view tag = svg.substr(at + 1, end - at - 1);
    at = end + 1;
    if (tag.starts_with('!')) continue;  // <!DOCTYPE ...>
    const bool closing = tag.starts_with('/');
    if (closing) tag.remove_prefix(1);
    // For <rect/> the tag text is "rect/", so the slash is still its last character.
    const bool selfClosing = !closing && tag.ends_with('/');
    size_t nameLength = 0;
    while (nameLength < tag.size() && IsNameChar(tag[nameLength])) ++nameLength;
    const std::string name(tag.substr(0, nameLength));
    if (name.empty()) {
      problems.push_back("a tag without a name at byte " + std::to_string(end));
      continue;
    }
    if (closing) {
      // With svg, g and rect open, </g> meets rect on top and is reported as "</g> closes <rect>".
      if (open.empty() || open.back() != name) {
        problems.push_back("</" + name + "> closes " + (open.empty() ? std::string("nothing") : "<" + open.back() + ">"));
        return problems;
      }
      open.pop_back();
      continue;
    }
    if (std::find(kUndrawable.begin(), kUndrawable.end(), name) != kUndrawable.end())
      problems.push_back("<" + name + "> is not drawn by the rasteriser");
    if (!sawRoot) {
      sawRoot = true;
      if (name != "svg") problems.push_back("the root element is <" + name + ">, not <svg>");
      if (!engine::Sprite::ReadSvgSize(svg)) problems.push_back("no positive width and height on <svg>");
    } else if (open.empty()) {
      problems.push_back("<" + name + "> after the root element");
    }
    if (!selfClosing) open.push_back(name);
  }
  if (!sawRoot) problems.push_back("no root element");
  // Runs from the top of the stack, so the innermost open element is reported first.
  for (auto it = open.rbegin(); it != open.rend(); ++it) problems.push_back("<" + *it + "> is never closed");
  return problems;
}
