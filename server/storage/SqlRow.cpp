/*
 * Reads cells of a result row by position, converting between integer and text so that callers
 * need not know which form the backend delivered.
 */
#include "SqlRow.h"

#include <charconv>

#include "StorageTypes.h"

namespace server {

const SqlValue& SqlRow::At(size_t column) const {
    if (column >= cells_.size()) throw StorageError("result column out of range");
    return cells_[column];
}

int64_t SqlRow::Int(size_t column) const {
    const SqlValue& cell = At(column);
    if (const auto* number = std::get_if<int64_t>(&cell)) return *number;
    if (const auto* text = std::get_if<std::string>(&cell)) {
        int64_t value = 0;
        auto [end, error] = std::from_chars(text->data(), text->data() + text->size(), value);
        // The whole text must be a number: "12a" stops before the end and an out-of-range value
        // sets the error, and both throw. An empty text throws as well.
        if (error != std::errc() || end != text->data() + text->size()) {
            throw StorageError("result column is not an integer");
        }
        return value;
    }
    return 0;
}

std::string SqlRow::Text(size_t column) const {
    const SqlValue& cell = At(column);
    if (const auto* text = std::get_if<std::string>(&cell)) return *text;
    if (const auto* number = std::get_if<int64_t>(&cell)) return std::to_string(*number);
    return {};
}

bool SqlRow::IsNull(size_t column) const { return std::holds_alternative<std::nullptr_t>(At(column)); }

} // namespace server
