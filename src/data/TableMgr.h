#pragma once
// Loads configuration tables. Each table is the text resource "Tables/<row type name>", a
// JSON array with one object per row. Keys match the row's columns without regard to case,
// unknown keys are ignored, missing keys keep the column's default and rows keep file order.
// A missing, malformed or wrongly typed table is reported in the log and yields nothing.

#include <nlohmann/json.hpp>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "framework/Singleton.h"

class TableMgr : public Common::Singleton<TableMgr> {
 public:
  TableMgr() = default;

  template <typename T>
  std::optional<std::vector<T>> LoadTable() {
    const std::string path = ResourcePath(T::TableName);
    auto document = LoadDocument(path);
    if (!document) return std::nullopt;
    if (!document->is_array()) {
      ReportShape(path, "the table is not a JSON array");
      return std::nullopt;
    }
    std::vector<T> rows;
    rows.reserve(document->size());
    for (size_t index = 0; index < document->size(); ++index) {
      T row;
      if (!ReadRow(row, (*document)[index], path, index)) return std::nullopt;
      rows.push_back(std::move(row));
    }
    return rows;
  }

  template <typename T>
  std::optional<T> LoadJson() {
    const std::string path = ResourcePath(T::TableName);
    auto document = LoadDocument(path);
    if (!document) return std::nullopt;
    T row;
    if (!ReadRow(row, *document, path, 0)) return std::nullopt;
    return row;
  }

  static std::string ResourcePath(std::string_view tableName);

  // ASCII case-insensitive equality, the rule by which file keys meet column names.
  static bool KeyEquals(std::string_view a, std::string_view b);

 private:
  // The parsed resource, or nothing after logging why (missing file, parse error with the
  // line and column where the parser stopped).
  static std::optional<nlohmann::ordered_json> LoadDocument(const std::string& path);
  static void ReportShape(const std::string& path, const std::string& problem);

  template <typename T>
  static bool ReadRow(T& row, const nlohmann::ordered_json& object, const std::string& path,
                      size_t index) {
    if (!object.is_object()) {
      ReportShape(path, "row " + std::to_string(index) + " is not a JSON object");
      return false;
    }
    for (const auto& [key, value] : object.items()) {
      for (const auto& field : T::Fields()) {
        if (!KeyEquals(key, field.Name())) continue;
        if (!field.Read(row, value)) {
          ReportShape(path, "row " + std::to_string(index) + " key \"" + key +
                                "\" has a value of the wrong kind: " + value.dump());
          return false;
        }
        break;
      }
    }
    return true;
  }
};
