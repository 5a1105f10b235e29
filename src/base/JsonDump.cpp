#include "base/JsonDump.h"

#include "base/JsonNumber.h"

namespace base {
namespace {

using Json = nlohmann::ordered_json;
using Serializer = nlohmann::detail::serializer<Json>;

// An ASCII key is escaped here as the serializer escapes it; any other key goes through the
// serializer, which also checks its UTF-8.
void WriteKey(const std::string& key, Serializer& serializer, std::string& out) {
  static constexpr char kHex[] = "0123456789abcdef";
  const std::size_t start = out.size();
  out += '"';
  for (const char ch : key) {
    const auto c = static_cast<unsigned char>(ch);
    if (c >= 0x80) {
      out.resize(start);
      serializer.dump(Json(key), false, false, 0);
      return;
    }
    switch (c) {
      case '"': out += "\\\""; break;
      case '\\': out += "\\\\"; break;
      case '\b': out += "\\b"; break;
      case '\f': out += "\\f"; break;
      case '\n': out += "\\n"; break;
      case '\r': out += "\\r"; break;
      case '\t': out += "\\t"; break;
      default:
        if (c < 0x20) {
          out += "\\u00";
          out += kHex[c >> 4];
          out += kHex[c & 0xF];
        } else {
          out += ch;
        }
    }
  }
  out += '"';
}

// One serializer for the whole text: it writes keys and scalars straight into `out` (what
// Json::dump does, without a temporary value and text for each of them).
void Write(const Json& value, Serializer& serializer, std::string& out) {
  switch (value.type()) {
    case Json::value_t::object: {
      out += '{';
      bool first = true;
      for (auto it = value.begin(); it != value.end(); ++it) {
        if (!first) out += ',';
        first = false;
        WriteKey(it.key(), serializer, out);
        out += ':';
        Write(it.value(), serializer, out);
      }
      out += '}';
      return;
    }
    case Json::value_t::array: {
      out += '[';
      bool first = true;
      for (const Json& element : value) {
        if (!first) out += ',';
        first = false;
        Write(element, serializer, out);
      }
      out += ']';
      return;
    }
    case Json::value_t::binary:
      if (const auto text = JsonNumberText(value)) {
        out += *text;
        return;
      }
      break;
    default: break;
  }
  serializer.dump(value, false, false, 0);
}

}  // namespace

std::string JsonDump(const nlohmann::ordered_json& value) {
  std::string out;
  JsonDumpTo(value, out);
  return out;
}

void JsonDumpTo(const nlohmann::ordered_json& value, std::string& out) {
  Serializer serializer(nlohmann::detail::output_adapter<char>(out), ' ', nlohmann::detail::error_handler_t::strict);
  Write(value, serializer, out);
}

}  // namespace base
