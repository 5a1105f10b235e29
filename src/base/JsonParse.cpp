#include "base/FloatText.h"
#include "base/JsonParse.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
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


// For a number out of the double range: whether it is out at the large end. A value of at
// least 1 can only overflow, a smaller one only underflow; the decimal exponent of the first
// significant digit tells which.
bool TooLarge(std::string_view number) {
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

// Bytes a JSON string holds as they are: printable ASCII other than the quote and the backslash.
constexpr bool IsPlainStringByte(unsigned char c) { return c >= 0x20 && c < 0x80 && c != '"' && c != '\\'; }

struct PlainStringBytes {
  bool plain[256] = {};
  constexpr PlainStringBytes() {
    for (int c = 0; c < 256; ++c) plain[c] = IsPlainStringByte(static_cast<unsigned char>(c));
  }
};
constexpr PlainStringBytes kPlainStringBytes;

// Past the plain string bytes from `at` on: eight at a time while a word holds none that stops
// a run (a control character, the quote, the backslash or a byte of 0x80 or more), then one by
// one. The word tests are the usual "has a byte below n" and "has a zero byte" ones, exact for
// bytes below 0x80, and any byte at or above it stops the word anyway.
const unsigned char* SkipPlainStringBytes(const unsigned char* at, const unsigned char* end) {
  constexpr std::uint64_t kOnes = 0x0101010101010101ULL;
  constexpr std::uint64_t kHighs = 0x8080808080808080ULL;
  auto hasZero = [](std::uint64_t x) { return (x - kOnes) & ~x & kHighs; };
  while (end - at >= 8) {
    std::uint64_t word = 0;
    std::memcpy(&word, at, 8);
    const std::uint64_t stops = (word & kHighs) | ((word - kOnes * 0x20) & ~word & kHighs) |
                                hasZero(word ^ (kOnes * '"')) | hasZero(word ^ (kOnes * '\\'));
    if (stops) break;
    at += 8;
  }
  while (at != end && kPlainStringBytes.plain[*at]) ++at;
  return at;
}

// Past one UTF-8 sequence that starts at `at` (a byte of 0x80 or more), valid as RFC 3629 has
// it; nullptr when it is not.
const unsigned char* Utf8SequenceEnd(const unsigned char* at, const unsigned char* end) {
  auto tail = [&](unsigned char low = 0x80, unsigned char high = 0xBF) {
    if (at == end || *at < low || *at > high) return false;
    ++at;
    return true;
  };
  const unsigned char c = *at++;
  bool ok = false;
  if (c >= 0xC2 && c <= 0xDF) ok = tail();
  else if (c == 0xE0) ok = tail(0xA0) && tail();
  else if ((c >= 0xE1 && c <= 0xEC) || c == 0xEE || c == 0xEF) ok = tail() && tail();
  else if (c == 0xED) ok = tail(0x80, 0x9F) && tail();
  else if (c == 0xF0) ok = tail(0x90) && tail() && tail();
  else if (c >= 0xF1 && c <= 0xF3) ok = tail() && tail() && tail();
  else if (c == 0xF4) ok = tail(0x80, 0x8F) && tail() && tail();
  return ok ? at : nullptr;
}

// Builds the tree in one pass over the text, for the texts it fully understands: the strict
// grammar, UTF-8 checked as it goes, strings appended in runs instead of byte by byte. It
// declines (nullopt) anything else, errors included, and JsonParse then runs nlohmann's parser,
// which gives the same tree for every text this one accepts and the error for the rest; so this
// is only a faster road to the same result.
// The fields an object of the wire usually has at most; more grow the object as usual.
constexpr std::size_t kObjectFieldsReserved = 4;

class JsonTreeParser {
 public:
  explicit JsonTreeParser(std::string_view text)
      : at_(reinterpret_cast<const unsigned char*>(text.data())), end_(at_ + text.size()) {}

  std::optional<Json> Parse() {
    Json root;
    SkipSpace();
    if (!Value(root, 0)) return std::nullopt;
    SkipSpace();
    if (at_ != end_) return std::nullopt;
    return root;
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

  bool Word(std::string_view word) {
    if (static_cast<std::size_t>(end_ - at_) < word.size() ||
        std::string_view(reinterpret_cast<const char*>(at_), word.size()) != word) {
      return false;
    }
    at_ += word.size();
    return true;
  }

  bool Value(Json& out, int depth) {
    if (at_ == end_) return false;
    switch (*at_) {
      case '{': return Object(out, depth + 1);
      case '[': return Array(out, depth + 1);
      case '"': {
        std::string text;
        if (!String(text)) return false;
        out = Json(std::move(text));
        return true;
      }
      case 't': out = Json(true); return Word("true");
      case 'f': out = Json(false); return Word("false");
      case 'n': out = Json(nullptr); return Word("null");
      default: return Number(out);
    }
  }

  bool Object(Json& out, int depth) {
    if (depth > kJsonMaxDepth) return false;
    ++at_;
    out = Json::object();
    // Room for the few fields of a message at once, instead of growing through 1, 2 and 4.
    out.get_ref<Json::object_t&>().reserve(kObjectFieldsReserved);
    SkipSpace();
    if (Take('}')) return true;
    for (;;) {
      SkipSpace();
      std::string key;
      if (at_ == end_ || *at_ != '"' || !String(key)) return false;
      SkipSpace();
      if (!Take(':')) return false;
      SkipSpace();
      // A repeated key takes the later value in the first one's place, as the tree builder does.
      if (!Value(out[std::move(key)], depth)) return false;
      SkipSpace();
      if (Take('}')) return true;
      if (!Take(',')) return false;
    }
  }

  bool Array(Json& out, int depth) {
    if (depth > kJsonMaxDepth) return false;
    ++at_;
    out = Json::array();
    auto& items = out.get_ref<Json::array_t&>();
    SkipSpace();
    if (Take(']')) return true;
    for (;;) {
      SkipSpace();
      if (!Value(items.emplace_back(), depth)) return false;
      SkipSpace();
      if (Take(']')) return true;
      if (!Take(',')) return false;
    }
  }

  // The bytes from `from` (inside a string) to its closing quote, or to the end of the text
  // when it has none: the quote that no odd run of backslashes escapes.
  std::size_t RawStringLength(const unsigned char* from) const {
    for (const unsigned char* at = from; at < end_;) {
      const auto* quote = static_cast<const unsigned char*>(std::memchr(at, '"', static_cast<std::size_t>(end_ - at)));
      if (!quote) break;
      std::size_t backslashes = 0;
      for (const unsigned char* back = quote; back > from && back[-1] == '\\'; --back) ++backslashes;
      if (backslashes % 2 == 0) return static_cast<std::size_t>(quote - from);
      at = quote + 1;
    }
    return static_cast<std::size_t>(end_ - from);
  }

  bool String(std::string& out) {
    ++at_;
    const unsigned char* const opening = at_;
    const unsigned char* run = at_;  // bytes taken as they are, not yet appended
    for (;;) {
      at_ = SkipPlainStringBytes(at_, end_);
      if (at_ == end_) return false;
      const unsigned char c = *at_;
      if (c == '"') {
        out.append(reinterpret_cast<const char*>(run), static_cast<std::size_t>(at_ - run));
        ++at_;
        return true;
      }
      if (c == '\\') {
        // Escapes only shorten the text: the first one takes room for all of it at once,
        // where appending run by run would grow a long record's text again and again.
        if (run == opening) out.reserve(out.size() + static_cast<std::size_t>(at_ - run) + RawStringLength(at_));
        out.append(reinterpret_cast<const char*>(run), static_cast<std::size_t>(at_ - run));
        ++at_;
        if (!Escape(out)) return false;
        run = at_;
        continue;
      }
      if (c < 0x80) return false;  // a raw control character
      at_ = Utf8SequenceEnd(at_, end_);
      if (!at_) return false;
    }
  }

  bool Hex4(unsigned& value) {
    if (end_ - at_ < 4) return false;
    value = 0;
    for (int i = 0; i < 4; ++i, ++at_) {
      const unsigned char c = *at_;
      unsigned digit = 0;
      if (c >= '0' && c <= '9') digit = c - '0';
      else if (c >= 'a' && c <= 'f') digit = c - 'a' + 10;
      else if (c >= 'A' && c <= 'F') digit = c - 'A' + 10;
      else return false;
      value = value * 16 + digit;
    }
    return true;
  }

  static void AppendUtf8(std::string& out, unsigned code) {
    if (code < 0x80) {
      out += static_cast<char>(code);
    } else if (code < 0x800) {
      out += static_cast<char>(0xC0 | (code >> 6));
      out += static_cast<char>(0x80 | (code & 0x3F));
    } else if (code < 0x10000) {
      out += static_cast<char>(0xE0 | (code >> 12));
      out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (code & 0x3F));
    } else {
      out += static_cast<char>(0xF0 | (code >> 18));
      out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
      out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (code & 0x3F));
    }
  }

  bool Escape(std::string& out) {
    if (at_ == end_) return false;
    switch (*at_++) {
      case '"': out += '"'; return true;
      case '\\': out += '\\'; return true;
      case '/': out += '/'; return true;
      case 'b': out += '\b'; return true;
      case 'f': out += '\f'; return true;
      case 'n': out += '\n'; return true;
      case 'r': out += '\r'; return true;
      case 't': out += '\t'; return true;
      case 'u': {
        unsigned unit = 0;
        if (!Hex4(unit)) return false;
        if (unit >= 0xDC00 && unit <= 0xDFFF) return false;  // a lone low surrogate
        if (unit >= 0xD800 && unit <= 0xDBFF) {               // a high one needs its low half next
          unsigned low = 0;
          if (!Take('\\') || !Take('u') || !Hex4(low) || low < 0xDC00 || low > 0xDFFF) return false;
          unit = 0x10000 + ((unit - 0xD800) << 10) + (low - 0xDC00);
        }
        AppendUtf8(out, unit);
        return true;
      }
      default: return false;
    }
  }

  std::size_t Digits() {
    const unsigned char* start = at_;
    while (at_ != end_ && *at_ >= '0' && *at_ <= '9') ++at_;
    return static_cast<std::size_t>(at_ - start);
  }

  // Integers as nlohmann reads them: unsigned when not negative, signed when negative, and past
  // 64 bits like the numbers with a fraction or exponent: their text, refused out of the double
  // range at the large end.
  bool Number(Json& out) {
    const unsigned char* start = at_;
    const bool negative = Take('-');
    if (at_ == end_) return false;
    if (*at_ == '0') {
      ++at_;
    } else if (*at_ < '1' || *at_ > '9' || Digits() == 0) {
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
    const char* first = reinterpret_cast<const char*>(start);
    const char* last = reinterpret_cast<const char*>(at_);
    if (integer) {
      if (negative) {
        Json::number_integer_t value = 0;
        if (auto [end, ec] = std::from_chars(first, last, value); ec == std::errc() && end == last) {
          out = Json(value);
          return true;
        }
      } else {
        Json::number_unsigned_t value = 0;
        if (auto [end, ec] = std::from_chars(first, last, value); ec == std::errc() && end == last) {
          out = Json(value);
          return true;
        }
      }
    }
    const std::string_view text(first, static_cast<std::size_t>(last - first));
    double value = 0;
    size_t consumed = 0;
    const FloatParse parsed = ParseFloatPrefix(text, value, consumed);
    const bool inRange = parsed == FloatParse::kOk ? std::isfinite(value)
                                                   : parsed == FloatParse::kOutOfRange && !TooLarge(text);
    if (!inRange || consumed != text.size()) return false;
    out = Json::binary(std::vector<std::uint8_t>(text.begin(), text.end()), kJsonNumberTextSubtype);
    return true;
  }

  const unsigned char* at_;
  const unsigned char* end_;
};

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
      at_ = SkipPlainStringBytes(at_, end_);
      if (at_ == end_) return false;
      const unsigned char c = *at_;
      if (c == '"') return ++at_, true;
      if (c == '\\') {
        ++at_;
        if (!Escape()) return false;
      } else if (c < 0x80) {
        return false;
      } else if (!(at_ = Utf8SequenceEnd(at_, end_))) {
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

  const unsigned char* at_;
  const unsigned char* end_;
  int depth_ = 0;
};
}  // namespace

std::optional<nlohmann::ordered_json> JsonParse(std::string_view text, JsonError& error) {
  error = JsonError{};
  try {
    if (auto tree = JsonTreeParser(text).Parse()) return tree;
  } catch (const std::exception&) {
    // Out of memory: nlohmann's parser below meets the same and reports it.
  }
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
