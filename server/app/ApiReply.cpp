#include "app/ApiReply.h"

#include <algorithm>
#include <charconv>

#include "base/JsonDump.h"

namespace server {

namespace {
// Room for the envelope of most answers (a save's is under 100 bytes); a longer one grows.
constexpr std::size_t kUsualReplyBytes = 256;
}  // namespace

std::string ReplyText(const wire::BaseModel& model) {
  std::string out;
  out.reserve(kUsualReplyBytes);
  out += "{\"code\":";
  char digits[16];
  const auto written = std::to_chars(digits, digits + sizeof digits, model.code);
  out.append(digits, written.ptr);
  out += ",\"message\":";
  // A message is a short identifier that needs no escape; anything else is written as the
  // JSON writer writes it.
  const bool plain = std::all_of(model.message.begin(), model.message.end(), [](char c) {
    return c >= 0x20 && c < 0x7f && c != '"' && c != '\\';
  });
  if (plain) {
    out += '"';
    out += model.message;
    out += '"';
  } else {
    base::JsonDumpTo(wire::Json(model.message), out);
  }
  out += ",\"data\":";
  base::JsonDumpTo(model.data, out);
  out += '}';
  return out;
}

}  // namespace server
