// Text forms of DateTime: the default form, custom patterns and parsing.

#include <algorithm>
#include <array>
#include <ostream>
#include <stdexcept>

#include <fmt/format.h>

#include "base/DateTime.h"

namespace base {
namespace {

bool IsTokenLetter(char c) {
  return c == 'y' || c == 'M' || c == 'd' || c == 'H' || c == 'h' || c == 'm' || c == 's' || c == 'f' || c == 't';
}

// Longest run each token letter allows; years take any width.
bool IsValidRun(char letter, int count) {
  // The cap of 7 for f matches the tick, which is the seventh decimal of a second; a longer run
  // would make the index 7 - count into kPow10 negative.
  switch (letter) {
    case 'y': return true;
    case 'f': return count <= 7;
    default: return count <= 2;
  }
}

// Walks a pattern, calling onToken(letter, count) for each token run and onLiteral(text) for
// literal text. Returns false for an unknown token or an unterminated quote.
template <typename OnToken, typename OnLiteral>
bool WalkPattern(std::string_view pattern, OnToken&& onToken, OnLiteral&& onLiteral) {
  size_t i = 0;
  while (i < pattern.size()) {
    const char c = pattern[i];
    if (IsTokenLetter(c)) {
      // The whole run of equal letters is one token, so "MMM" counts as 3 and is rejected instead
      // of being read as MM and then M. An empty quoted literal splits a run: d''d is two tokens.
      size_t end = i;
      while (end < pattern.size() && pattern[end] == c) ++end;
      const int count = static_cast<int>(end - i);
      // The length is checked first, so the callbacks see only counts they can handle. A false
      // from a callback ends the walk at once, and the rest of the pattern is then not examined.
      if (!IsValidRun(c, count) || !onToken(c, count)) return false;
      i = end;
    } else if (c == '\'' || c == '"') {
      // Only the same quote character closes the text; the other kind and backslashes inside it
      // are plain characters.
      const size_t close = pattern.find(c, i + 1);
      if (close == std::string_view::npos) return false;
      if (!onLiteral(pattern.substr(i + 1, close - i - 1))) return false;
      i = close + 1;
    } else if (c == '\\') {
      if (i + 1 >= pattern.size()) return false;
      if (!onLiteral(pattern.substr(i + 1, 1))) return false;
      i += 2;
    } else {
      if (!onLiteral(pattern.substr(i, 1))) return false;
      ++i;
    }
  }
  return true;
}

constexpr std::array<int64_t, 8> kPow10 = {1, 10, 100, 1000, 10'000, 100'000, 1'000'000, 10'000'000};

// The text being parsed and the fields found so far.
struct ParseState {
  std::string_view text;
  size_t pos = 0;
  // Fields the pattern does not mention keep these values: "HH:mm" alone gives a time on
  // 0001-01-01, and a bare date gives midnight.
  int year = 1, month = 1, day = 1, hour = 0, minute = 0, second = 0;
  int64_t fractionTicks = 0;
  int hour12 = -1;    // set by h / hh
  int meridiem = -1;  // 0 = AM, 1 = PM, set by t / tt

  bool ReadNumber(int minDigits, int maxDigits, int& out) {
    maxDigits = std::min(maxDigits, 9);  // keeps the value inside int
    int value = 0;
    int digits = 0;
    // Digits are taken greedily and never given back: for "Md" on "12" the month takes both digits
    // and the day then fails.
    while (digits < maxDigits && pos < text.size() && text[pos] >= '0' && text[pos] <= '9') {
      value = value * 10 + (text[pos] - '0');
      ++pos;
      ++digits;
    }
    // A failed read may leave pos advanced. That does no harm because the walk stops here and the
    // state is not used again.
    if (digits < minDigits) return false;
    out = value;
    return true;
  }

  bool ReadMeridiem(int count) {
    const std::string_view rest = text.substr(pos);
    if (rest.empty()) return false;
    const char first = static_cast<char>(rest[0] & ~0x20);  // upper-case ASCII letters
    if (first != 'A' && first != 'P') return false;
    if (count == 2) {
      if (rest.size() < 2 || (rest[1] & ~0x20) != 'M') return false;
      ++pos;
    }
    ++pos;
    meridiem = first == 'P' ? 1 : 0;
    return true;
  }

  bool ReadToken(char letter, int count) {
    const int minDigits = count == 1 ? 1 : count;
    switch (letter) {
      case 'y': {
        if (count <= 2) {
          int twoDigit = 0;
          if (!ReadNumber(minDigits, 2, twoDigit)) return false;
          // 49 becomes 2049 and 50 becomes 1950.
          year = twoDigit < 50 ? 2000 + twoDigit : 1900 + twoDigit;  // two-digit year window
          return true;
        }
        // yyy takes three or four digits, yyyy exactly four. The fixed four let TryParse tell a
        // leading year from a leading month.
        return ReadNumber(count, std::max(count, 4), year);
      }
      case 'M': return ReadNumber(minDigits, 2, month);
      case 'd': return ReadNumber(minDigits, 2, day);
      case 'H': return ReadNumber(minDigits, 2, hour);
      case 'h': return ReadNumber(minDigits, 2, hour12);
      case 'm': return ReadNumber(minDigits, 2, minute);
      case 's': return ReadNumber(minDigits, 2, second);
      case 'f': {
        int digits = 0;
        if (!ReadNumber(count, count, digits)) return false;
        // Scales the digits to ticks: "123" under fff is 123 * 10^4 = 1,230,000 ticks, which is
        // 123 ms.
        fractionTicks = digits * kPow10[7 - count];
        return true;
      }
      case 't': return ReadMeridiem(count);
      default: return false;
    }
  }

  bool ReadLiteral(std::string_view literal) {
    // substr clips at the end of the text, so text that ends too early simply compares unequal.
    if (text.substr(pos, literal.size()) != literal) return false;
    pos += literal.size();
    return true;
  }

  std::optional<DateTime> Result() const {
    int h = hour;
    if (hour12 >= 0) {
      if (hour12 < 1 || hour12 > 12) return std::nullopt;
      // 12 wraps to 0 before the PM offset is added: 12 AM gives 0, 12 PM gives 12 and 1 PM gives
      // 13. Without a meridiem the hour counts as AM. An h field wins over an H field.
      h = hour12 % 12 + (meridiem == 1 ? 12 : 0);
    } else if (meridiem == 1 && h < 12) {
      h += 12;
    }
    // Impossible dates such as 30 February must yield nullopt, so they are caught before the
    // throwing constructor runs. The fraction is below one second, so adding it cannot pass the
    // last valid tick.
    if (!DateTime::IsValid(year, month, day, h, minute, second)) return std::nullopt;
    return DateTime(year, month, day, h, minute, second).AddTicks(fractionTicks);
  }
};

std::string_view Trim(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
  return text;
}

}  // namespace

std::string DateTime::ToString() const { return Format("yyyy/M/d H:mm:ss"); }

std::string DateTime::Format(std::string_view pattern) const {
  const Civil civil = ToCivil();
  std::string out;
  // Pads with zeros but never cuts, so a year of 2021 under yyy still prints all four digits.
  const auto number = [&out](int value, int width) { fmt::format_to(std::back_inserter(out), "{:0{}}", value, width); };
  const bool ok = WalkPattern(
      pattern,
      [&](char letter, int count) {
        const int width = count == 1 ? 1 : 2;
        switch (letter) {
          case 'y':
            if (count <= 2) number(civil.year % 100, width);
            else number(civil.year, count);
            break;
          case 'M': number(civil.month, width); break;
          case 'd': number(civil.day, width); break;
          case 'H': number(Hour(), width); break;
          case 'h': number(Hour() % 12 == 0 ? 12 : Hour() % 12, width); break;
          case 'm': number(Minute(), width); break;
          case 's': number(Second(), width); break;
          // Lower digits are cut, not rounded: .9999999 under fff prints 999. Rounding up could
          // require a carry into seconds already written.
          case 'f': number(static_cast<int>(ticks_ % TimeSpan::TicksPerSecond / kPow10[7 - count]), count); break;
          case 't': out += std::string_view(Hour() < 12 ? "AM" : "PM").substr(0, count); break;
        }
        return true;
      },
      [&out](std::string_view literal) {
        out += literal;
        return true;
      });
  // Both callbacks above always return true, so a false result can only mean a malformed pattern.
  if (!ok) throw std::invalid_argument("DateTime: bad format pattern \"" + std::string(pattern) + "\"");
  return out;
}

std::optional<DateTime> DateTime::TryParseExact(std::string_view text, std::string_view pattern) {
  ParseState state;
  state.text = text;
  const bool matched = WalkPattern(
      pattern, [&state](char letter, int count) { return state.ReadToken(letter, count); },
      [&state](std::string_view literal) { return state.ReadLiteral(literal); });
  // A mismatch and a bad pattern both end as nullopt. Leftover text fails too, which keeps
  // "yyyy/M/d" from accepting a date followed by a time.
  if (!matched || state.pos != text.size()) return std::nullopt;
  return state.Result();
}

std::optional<DateTime> DateTime::TryParse(std::string_view text) {
  // The separators, the four-digit year and the full-length match let at most one of these fit a
  // given text, so their order does not affect the result.
  static constexpr std::string_view kPatterns[] = {
      "yyyy/M/d H:m:s",     "M/d/yyyy H:m:s",     "yyyy-M-d H:m:s",     "yyyy-M-d'T'H:m:s",
      "yyyy/M/d H:m:s.fff", "M/d/yyyy H:m:s.fff", "yyyy-M-d H:m:s.fff", "yyyy-M-d'T'H:m:s.fff",
      "yyyy/M/d",           "yyyy-M-d",           "M/d/yyyy",
  };
  const std::string_view trimmed = Trim(text);
  for (const std::string_view pattern : kPatterns) {
    // Each attempt starts with a new ParseState, so fields read by a failed pattern cannot leak
    // into the next one.
    if (auto parsed = TryParseExact(trimmed, pattern)) return parsed;
  }
  return std::nullopt;
}

std::ostream& operator<<(std::ostream& out, const DateTime& value) {
  return out << value.Format("yyyy-MM-dd HH:mm:ss.fffffff");
}

}  // namespace base
