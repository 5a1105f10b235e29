#pragma once
// Reading UI component fields from template JSON: keys are optional, wrong types keep the
// current value.

#include <string>

#include <nlohmann/json.hpp>

#include "base/Color.h"
#include "base/Vec3.h"

namespace engine::uijson {

bool ReadFloat(const nlohmann::json& j, const char* key, float& out);
bool ReadInt(const nlohmann::json& j, const char* key, int& out);
bool ReadBool(const nlohmann::json& j, const char* key, bool& out);
bool ReadString(const nlohmann::json& j, const char* key, std::string& out);
bool ReadVec2(const nlohmann::json& j, const char* key, base::Vec2& out);
bool ReadVec3(const nlohmann::json& j, const char* key, base::Vec3& out);
// "#RRGGBB", "#RRGGBBAA" or [r, g, b, a] in 0..1.
bool ReadColor(const nlohmann::json& j, const char* key, base::Color& out);
bool ParseHexColor(const std::string& text, base::Color& out);

}  // namespace engine::uijson
