/*
 * Looks up one key of a JSON object and converts its value. Each Read function fetches the value
 * through Field, checks its JSON type and size, and writes `out` only once every check has passed.
 * A false result therefore means that `out` is untouched, which lets callers pass a field that
 * already holds its default.
 */
#include "engine/UiJson.h"

#include <cctype>

namespace engine::uijson {
namespace {
// Gives null both for a missing key and for a `j` that is no object, so callers need one test. The
// pointer refers into `j` and is good only as long as `j` is unchanged. A JSON null is found, then
// refused by the callers' type checks.
const nlohmann::json* Field(const nlohmann::json& j, const char* key) {
  if (!j.is_object()) return nullptr;
  auto it = j.find(key);
  return it == j.end() ? nullptr : &*it;
}
}  // namespace

bool ReadFloat(const nlohmann::json& j, const char* key, float& out) {
  auto* f = Field(j, key);
  // Integers count as numbers too, so 1 and 1.0 are both accepted.
  if (!f || !f->is_number()) return false;
  out = f->get<float>();
  return true;
}

bool ReadInt(const nlohmann::json& j, const char* key, int& out) {
  auto* f = Field(j, key);
  // A number written with a fraction part, even 3.0, is refused rather than truncated.
  if (!f || !f->is_number_integer()) return false;
  out = f->get<int>();
  return true;
}

bool ReadBool(const nlohmann::json& j, const char* key, bool& out) {
  auto* f = Field(j, key);
  if (!f || !f->is_boolean()) return false;
  out = f->get<bool>();
  return true;
}

bool ReadString(const nlohmann::json& j, const char* key, std::string& out) {
  auto* f = Field(j, key);
  if (!f || !f->is_string()) return false;
  out = f->get<std::string>();
  return true;
}

bool ReadVec2(const nlohmann::json& j, const char* key, base::Vec2& out) {
  auto* f = Field(j, key);
  // The size is tested before the elements are indexed, since indexing a const array past its end
  // is undefined.
  if (!f || !f->is_array() || f->size() != 2 || !(*f)[0].is_number() || !(*f)[1].is_number()) return false;
  out = {(*f)[0].get<float>(), (*f)[1].get<float>()};
  return true;
}

bool ReadVec3(const nlohmann::json& j, const char* key, base::Vec3& out) {
  auto* f = Field(j, key);
  if (!f || !f->is_array() || f->size() < 2 || f->size() > 3) return false;
  for (auto& v : *f)
    if (!v.is_number()) return false;
  // The third number is optional: [1, 2] gives {1, 2, 0}.
  out = {(*f)[0].get<float>(), (*f)[1].get<float>(), f->size() == 3 ? (*f)[2].get<float>() : 0.0f};
  return true;
}

bool ParseHexColor(const std::string& text, base::Color& out) {
  if (text.size() != 7 && text.size() != 9) return false;
  if (text[0] != '#') return false;
  // Checking each digit first keeps std::stoi from throwing or from stopping early at a bad second
  // digit. The cast is needed because isxdigit is undefined for negative char values.
  for (size_t i = 1; i < text.size(); ++i)
    if (!std::isxdigit(static_cast<unsigned char>(text[i]))) return false;
  // Converts the two digits at `at`: "#FF8000" gives 255, 128 and 0, and alpha 255 as there is no
  // fourth pair.
  auto byte = [&](size_t at) { return static_cast<uint8_t>(std::stoi(text.substr(at, 2), nullptr, 16)); };
  out = base::Color::FromBytes(byte(1), byte(3), byte(5), text.size() == 9 ? byte(7) : 255);
  return true;
}

bool ReadColor(const nlohmann::json& j, const char* key, base::Color& out) {
  auto* f = Field(j, key);
  if (!f) return false;
  if (f->is_string()) return ParseHexColor(f->get<std::string>(), out);
  if (f->is_array() && (f->size() == 3 || f->size() == 4)) {
    for (auto& v : *f)
      if (!v.is_number()) return false;
    // The numbers are taken as they are, without clamping; with three of them alpha is 1.
    out = {(*f)[0].get<float>(), (*f)[1].get<float>(), (*f)[2].get<float>(),
           f->size() == 4 ? (*f)[3].get<float>() : 1.0f};
    return true;
  }
  return false;
}

}  // namespace engine::uijson
