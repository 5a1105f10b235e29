#pragma once
// The tables of the store, written once for both backends.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "SqlTransaction.h"

namespace server {

// Raised whenever a table or column changes; a store written by a newer version is refused.
// Every version after 1 is one additive migration (MigrationStatements), so a store of any
// earlier version opens and is brought up to date.
inline constexpr int64_t kSchemaVersion = 2;

// CREATE ... IF NOT EXISTS statements of version 1; `id_column` is the backend's spelling of
// an auto-numbered 64-bit primary key.
std::vector<std::string> SchemaStatements(std::string_view id_column);

// The statements that take a store of version `to` - 1 to version `to`.
std::vector<std::string> MigrationStatements(int64_t to);

// Creates missing tables, runs the migrations the store lacks and records the schema
// version, inside `tx`.
void CreateSchema(SqlTransaction& tx, std::string_view id_column);

} // namespace server
