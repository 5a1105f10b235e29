#include "base/FloatText.h"
#include "base/JsonParse.h"

#include <cmath>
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


// Checks a text against the grammar JsonParse accepts (nlohmann's strict parser plus the depth
// limit) without building anything: record checks run on every save, and the tree of a 2 KiB
// record costs more than the check itself.
class JsonValidator {
 public:
  explicit JsonValidator(std::string_view text)
      : at_(reinterpret_cast<const unsigned char*>(text.data())), end_(at_ + text.size()) {}

  bool IsObject() {
    SkipSpace();
    if (at_ == end_ || *at_ != '{') return false;
    if (!Value()) return false;
    SkipSpace();
    return at_ == end_;
  }

 private:
  void SkipSpace() {
    while (at_ != end_ && (*at_ == ' ' || *at_ == '\t' || *at_ == '\n' || *at_ == '\r')) ++at_;
  }

  bool Take(unsigned char c) {
    if (at_ == end_ || *at_ != c) return false;
    ++at_;
    return true;
  }

  bool Value() {
    SkipSpace();
    if (at_ == end_) return false;
    switch (*at_) {
      case '{': return Container('}', true);
      case '[': return Container(']', false);
      case '"': return String();
      case 't': return Word("true");
      case 'f': return Word("false");
      case 'n': return Word("null");
      default: return Number();
    }
  }

  bool Container(unsigned char close, bool object) {
    if (++depth_ > kJsonMaxDepth) return false;
    ++at_;
    SkipSpace();
    if (Take(close)) return --depth_, true;
    for (;;) {
      if (object) {
        SkipSpace();
        if (at_ == end_ || *at_ != '"' || !String()) return false;
        SkipSpace();
        if (!Take(':')) return false;
      }
      if (!Value()) return false;
      SkipSpace();
      if (Take(close)) return --depth_, true;
      if (!Take(',')) return false;
    }
  }

  bool Word(std::string_view word) {
    if (static_cast<std::size_t>(end_ - at_) < word.size() ||
        std::string_view(reinterpret_cast<const char*>(at_), word.size()) != word) {
      return false;
    }
    at_ += word.size();
    return true;
  }

  static bool Between(unsigned char c, unsigned char low, unsigned char high) { return c >= low && c <= high; }

  // One continuation byte in [low, high].
  bool Tail(unsigned char low = 0x80, unsigned char high = 0xBF) {
    if (at_ == end_ || !Between(*at_, low, high)) return false;
    ++at_;
    return true;
  }

  bool Hex4(unsigned& value) {
    if (end_ - at_ < 4) return false;
    value = 0;
    for (int i = 0; i < 4; ++i, ++at_) {
      const unsigned char c = *at_;
      unsigned digit = 0;
      if (Between(c, '0', '9')) digit = c - '0';
      else if (Between(c, 'a', 'f')) digit = c - 'a' + 10;
      else if (Between(c, 'A', 'F')) digit = c - 'A' + 10;
      else return false;
      value = value * 16 + digit;
    }
    return true;
  }

  bool Escape() {
    if (at_ == end_) return false;
    const unsigned char c = *at_++;
    switch (c) {
      case '"': case '\\': case '/': case 'b': case 'f': case 'n': case 'r': case 't': return true;
      case 'u': {
        unsigned unit = 0;
        if (!Hex4(unit)) return false;
        if (Between(static_cast<unsigned char>(unit >> 8), 0xDC, 0xDF)) return false;  // a lone low surrogate
        if (!Between(static_cast<unsigned char>(unit >> 8), 0xD8, 0xDB)) return true;
        unsigned low = 0;  // a high surrogate needs its low half next
        return Take('\\') && Take('u') && Hex4(low) && low >= 0xDC00 && low <= 0xDFFF;
      }
      default: return false;
    }
  }

  // Valid UTF-8 as RFC 3629 has it; no raw control characters.
  bool String() {
    ++at_;
    for (;;) {
      if (at_ == end_) return false;
      const unsigned char c = *at_++;
      if (c == '"') return true;
      if (c == '\\') {
        if (!Escape()) return false;
      } else if (c < 0x20) {
        return false;
      } else if (c < 0x80) {
        continue;
      } else if (Between(c, 0xC2, 0xDF)) {
        if (!Tail()) return false;
      } else if (c == 0xE0) {
        if (!Tail(0xA0) || !Tail()) return false;
      } else if (Between(c, 0xE1, 0xEC) || c == 0xEE || c == 0xEF) {
        if (!Tail() || !Tail()) return false;
      } else if (c == 0xED) {
        if (!Tail(0x80, 0x9F) || !Tail()) return false;
      } else if (c == 0xF0) {
        if (!Tail(0x90) || !Tail() || !Tail()) return false;
      } else if (Between(c, 0xF1, 0xF3)) {
        if (!Tail() || !Tail() || !Tail()) return false;
      } else if (c == 0xF4) {
        if (!Tail(0x80, 0x8F) || !Tail() || !Tail()) return false;
      } else {
        return false;
      }
    }
  }

  std::size_t Digits() {
    const unsigned char* start = at_;
    while (at_ != end_ && Between(*at_, '0', '9')) ++at_;
    return static_cast<std::size_t>(at_ - start);
  }

  // -?(0|[1-9][0-9]*)(.[0-9]+)?([eE][+-]?[0-9]+)? within the double range: a number too large
  // for a double is refused, one too small for it reads as zero.
  bool Number() {
    const unsigned char* start = at_;
    Take('-');
    if (at_ == end_) return false;
    if (*at_ == '0') {
      ++at_;
    } else if (!Between(*at_, '1', '9') || Digits() == 0) {
      return false;
    }
    bool integer = true;
    if (Take('.')) {
      integer = false;
      if (Digits() == 0) return false;
    }
    if (at_ != end_ && (*at_ == 'e' || *at_ == 'E')) {
      ++at_;
      integer = false;
      if (!Take('+')) Take('-');
      if (Digits() == 0) return false;
    }
    const std::size_t length = static_cast<std::size_t>(at_ - start);
    if (integer && length <= 18) return true;  // any such integer fits 64 bits
    const char* first = reinterpret_cast<const char*>(start);
    double value = 0;
    size_t consumed = 0;
    const FloatParse parsed = ParseFloatPrefix(std::string_view(first, length), value, consumed);
    if (parsed == FloatParse::kOk) return std::isfinite(value);
    return parsed == FloatParse::kOutOfRange && !TooLarge(std::string_view(first, length));
  }

  // For a number out of the double range: whether it is out at the large end. A value of at
  // least 1 can only overflow, a smaller one only underflow; the decimal exponent of the first
  // significant digit tells which.
  static bool TooLarge(std::string_view number) {
    const std::size_t e = std::min(number.find_first_of("eE"), number.size());
    std::string_view mantissa = number.substr(0, e);
    if (mantissa.front() == '-') mantissa.remove_prefix(1);
    const std::size_t point = std::min(mantissa.find('.'), mantissa.size());
    const std::string_view whole = mantissa.substr(0, point);
    const std::string_view fraction = point < mantissa.size() ? mantissa.substr(point + 1) : std::string_view();
    long long magnitude = 0;  // the value is below 10^magnitude and at least 10^(magnitude - 1)
    if (const auto lead = whole.find_first_not_of('0'); lead != std::string_view::npos) {
      magnitude = static_cast<long long>(whole.size() - lead);
    } else if (const auto first = fraction.find_first_not_of('0'); first != std::string_view::npos) {
      magnitude = -static_cast<long long>(first);
    } else {
      return false;  // zero
    }
    long long exponent = 0;
    if (e < number.size()) {
      std::size_t k = e + 1;
      const bool negative = number[k] == '-';
      if (number[k] == '+' || number[k] == '-') ++k;
      for (; k < number.size(); ++k) {
        exponent = std::min<long long>(exponent * 10 + (number[k] - '0'), 1'000'000'000'000LL);
      }
      if (negative) exponent = -exponent;
    }
    return magnitude + exponent > 0;
  }

  const unsigned char* at_;
  const unsigned char* end_;
  int depth_ = 0;
};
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
  try {
    return JsonValidator(text).IsObject();
  } catch (const std::exception&) {  // resource failure, as in JsonParse
    return false;
  }
}

}  // namespace base
