#include "net/client/LogRedaction.h"

std::string LogRedaction::Redact(std::string_view text) {
  static constexpr std::string_view kKey = "\"session_token\"";
  std::string out;
  out.reserve(text.size());
  std::size_t at = 0;
  while (true) {
    const std::size_t key = text.find(kKey, at);
    if (key == std::string_view::npos) break;
    std::size_t cursor = key + kKey.size();
    while (cursor < text.size() && (text[cursor] == ' ' || text[cursor] == ':')) ++cursor;
    out.append(text.substr(at, cursor - at));
    if (cursor < text.size() && text[cursor] == '"') {
      std::size_t end = cursor + 1;
      while (end < text.size() && text[end] != '"') end += text[end] == '\\' ? 2 : 1;
      out.append("\"***\"");
      at = std::min(end + 1, text.size());
    } else {
      at = cursor;  // null or another value: nothing secret
    }
  }
  out.append(text.substr(at));
  return out;
}
