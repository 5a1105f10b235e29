/*
 * Turns a table name into a resource path, parses its text as JSON and logs what went wrong, so
 * the loading templates only see a document or nothing.
 */
#include "data/TableMgr.h"

#include <algorithm>

#include "engine/Assets.h"
#include "framework/LogUtils.h"

namespace {

// Bytes outside A to Z pass unchanged, so non-ASCII characters in keys must match exactly.
char AsciiLower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

}  // namespace

std::string TableMgr::ResourcePath(std::string_view tableName) {
  return "Tables/" + std::string(tableName);
}

bool TableMgr::KeyEquals(std::string_view a, std::string_view b) {
  // Sizes are compared first because std::equal would otherwise read past a shorter b.
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return AsciiLower(x) == AsciiLower(y);
         });
}

std::optional<nlohmann::ordered_json> TableMgr::LoadDocument(const std::string& path) {
  const auto text = engine::Assets::LoadText(path);
  if (!text) {
    LogUtils::LogError("TableMgr", "查无此表：  " + path);
    return std::nullopt;
  }
  // parse_error derives from exception, so its handler must come first to report the byte
  // position.
  try {
    return nlohmann::ordered_json::parse(*text);
  } catch (const nlohmann::ordered_json::parse_error& error) {
    // The parser's message names the line and column where it stopped.
    LogUtils::LogError("TableMgr", "表格式错误：  " + path + " (byte " +
                                       std::to_string(error.byte) + "): " + error.what());
    return std::nullopt;
  } catch (const nlohmann::ordered_json::exception& error) {
    LogUtils::LogError("TableMgr", "表格式错误：  " + path + ": " + error.what());
    return std::nullopt;
  }
}

void TableMgr::ReportShape(const std::string& path, const std::string& problem) {
  LogUtils::LogError("TableMgr", "表格式错误：  " + path + ": " + problem);
}
