#pragma once
// Compact JSON writer that writes carried number text (see JsonNumber.h) back verbatim.

#include <string>

#include <nlohmann/json.hpp>

namespace base {

// Everything other than carried numbers is written as nlohmann's dump() writes it: no spaces,
// strings escaped, non-ASCII kept as UTF-8. A string holding invalid UTF-8 throws
// nlohmann::json::type_error, as dump() does; parsed input never holds one.
std::string JsonDump(const nlohmann::ordered_json& value);
// The same text appended to `out`, for a writer that frames the value in text of its own.
void JsonDumpTo(const nlohmann::ordered_json& value, std::string& out);

}  // namespace base
