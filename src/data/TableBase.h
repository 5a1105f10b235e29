#pragma once
// Base of every configuration-table row. Rows are plain values owned by their table
// manager; the text form (the row as JSON) is what log lines print.

#include <nlohmann/json.hpp>

#include <cstdint>
#include <string>

class TableBase {
 public:
  virtual ~TableBase() = default;

  // Kept for the row layout the tables were designed with; every row type declares its own
  // signed Id, which hides this one and is the id used everywhere.
  uint32_t Id = 0;

  virtual nlohmann::ordered_json ToJson() const = 0;

  // The row written out as JSON, for log lines.
  std::string ToString() const {
    return ToJson().dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
  }

 protected:
  TableBase() = default;
  TableBase(const TableBase&) = default;
  TableBase& operator=(const TableBase&) = default;

  template <typename Row>
  static nlohmann::ordered_json FieldsToJson(const Row& row) {
    nlohmann::ordered_json out = nlohmann::ordered_json::object();
    for (const auto& field : Row::Fields()) field.Write(row, out);
    return out;
  }
};
