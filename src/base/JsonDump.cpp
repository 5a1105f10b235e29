#include "base/JsonDump.h"

#include "base/JsonNumber.h"

namespace base {
namespace {

using Json = nlohmann::ordered_json;

void Write(const Json& value, std::string& out) {
  switch (value.type()) {
    case Json::value_t::object: {
      out += '{';
      bool first = true;
      for (auto it = value.begin(); it != value.end(); ++it) {
        if (!first) out += ',';
        first = false;
        out += Json(it.key()).dump();
        out += ':';
        Write(it.value(), out);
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
        Write(element, out);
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
  out += value.dump();
}

}  // namespace

std::string JsonDump(const nlohmann::ordered_json& value) {
  std::string out;
  Write(value, out);
  return out;
}

}  // namespace base
