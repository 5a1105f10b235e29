#pragma once
// The tables of the store, written once for both backends.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "SqlTransaction.h"

namespace server {

// Raised whenever a table or column changes; a store written by a newer version is refused.
inline constexpr int64_t kSchemaVersion = 1;

// CREATE ... IF NOT EXISTS statements; `id_column` is the backend's spelling of an
// auto-numbered 64-bit primary key.
std::vector<std::string> SchemaStatements(std::string_view id_column);

// Creates missing tables and records or checks the schema version, inside `tx`.
void CreateSchema(SqlTransaction& tx, std::string_view id_column);

} // namespace server
