/*
 * Masks secrets by scanning the text rather than parsing it, one pass per key, each working on the
 * previous pass's result.
 */
#include "net/client/LogRedaction.h"

namespace {

std::string RedactKey(std::string_view text, std::string_view kKey) {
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
      // A backslash skips two characters, so the inner quote of "a\"b" does not end the value. A
      // value cut off before its closing quote is masked to the end of the text.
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

}  // namespace

std::string LogRedaction::Redact(std::string_view text) {
  std::string out(text);
  for (std::string_view key : {"\"session_token\"", "\"sign_key\"", "\"device_secret\""}) out = RedactKey(out, key);
  return out;
}
