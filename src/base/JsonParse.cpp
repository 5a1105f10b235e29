#include "base/JsonParse.h"

#include <vector>

#include "base/JsonNumber.h"

namespace base {
namespace {

using Json = nlohmann::ordered_json;

// Builds the tree from nlohmann's SAX events, carrying number text for non-integers.
class JsonTreeBuilder {
 public:
  explicit JsonTreeBuilder(JsonError& error) : error_(error) {}

  bool null() { return Add(Json(nullptr)); }
  bool boolean(bool value) { return Add(Json(value)); }
  bool number_integer(Json::number_integer_t value) { return Add(Json(value)); }
  bool number_unsigned(Json::number_unsigned_t value) { return Add(Json(value)); }
  bool number_float(Json::number_float_t /*value*/, const Json::string_t& text) {
    return Add(Json::binary(std::vector<std::uint8_t>(text.begin(), text.end()), kJsonNumberTextSubtype));
  }
  bool string(Json::string_t& value) { return Add(Json(std::move(value))); }
  bool binary(Json::binary_t& value) { return Add(Json(std::move(value))); }

  bool start_object(std::size_t /*elements*/) { return Open(Json::object()); }
  bool key(Json::string_t& name) {
    pendingSlot_ = &(*stack_.back())[name];
    return true;
  }
  bool end_object() {
    stack_.pop_back();
    return true;
  }
  bool start_array(std::size_t /*elements*/) { return Open(Json::array()); }
  bool end_array() {
    stack_.pop_back();
    return true;
  }

  bool parse_error(std::size_t position, const std::string& /*lastToken*/, const nlohmann::detail::exception& ex) {
    error_.message = ex.what();
    error_.position = position;
    return false;
  }

  bool tooDeep() const { return tooDeep_; }
  Json& root() { return root_; }

 private:
  // Places a value where the next one belongs and returns its address.
  Json* Place(Json&& value) {
    if (stack_.empty()) {
      root_ = std::move(value);
      return &root_;
    }
    Json& parent = *stack_.back();
    if (parent.is_array()) {
      parent.push_back(std::move(value));
      return &parent.back();
    }
    *pendingSlot_ = std::move(value);
    return pendingSlot_;
  }

  bool Add(Json&& value) {
    Place(std::move(value));
    return true;
  }

  bool Open(Json&& container) {
    if (static_cast<int>(stack_.size()) >= kJsonMaxDepth) {
      tooDeep_ = true;
      return false;
    }
    // Pointers into a parent stay valid: a parent gains no members while a child is open.
    stack_.push_back(Place(std::move(container)));
    return true;
  }

  JsonError& error_;
  Json root_;
  std::vector<Json*> stack_;
  Json* pendingSlot_ = nullptr;
  bool tooDeep_ = false;
};

// Position (counted from 1, as the parser counts) of the bracket that opens level
// kJsonMaxDepth + 1; strings are skipped so brackets inside them do not count. Only called once
// the parser has seen that level.
std::size_t DeepNestingPosition(std::string_view text) {
  int depth = 0;
  bool inString = false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (inString) {
      if (c == '\\') ++i;
      else if (c == '"') inString = false;
    } else if (c == '"') {
      inString = true;
    } else if (c == '[' || c == '{') {
      if (++depth > kJsonMaxDepth) return i + 1;
    } else if (c == ']' || c == '}') {
      --depth;
    }
  }
  return text.size();
}

}  // namespace

std::optional<nlohmann::ordered_json> JsonParse(std::string_view text, JsonError& error) {
  error = JsonError{};
  JsonTreeBuilder builder(error);
  bool ok = false;
  try {
    ok = Json::sax_parse(text.begin(), text.end(), &builder, nlohmann::detail::input_format_t::json, true, false);
  } catch (const std::exception& ex) {  // syntax errors arrive through parse_error; this is resource failure
    error.message = ex.what();
    return std::nullopt;
  }
  if (ok) return std::move(builder.root());
  if (builder.tooDeep()) {
    error.message = "nesting deeper than " + std::to_string(kJsonMaxDepth) + " levels";
    error.position = DeepNestingPosition(text);
  }
  return std::nullopt;
}

std::optional<nlohmann::ordered_json> JsonParse(std::string_view text) {
  JsonError ignored;
  return JsonParse(text, ignored);
}

bool JsonIsObject(std::string_view text) {
  const auto first = text.find_first_not_of(" \t\n\r");
  if (first == std::string_view::npos || text[first] != '{') return false;
  bool ok = false;
  try {
    ok = Json::accept(text.begin(), text.end(), false);
  } catch (const std::exception&) {  // resource failure, as in JsonParse
    return false;
  }
  // The acceptor has no depth limit of its own; JsonParse refuses deeper texts.
  return ok && DeepNestingPosition(text) == text.size();
}

}  // namespace base
