#pragma once
// A bound statement parameter and one result row, shared by both SQL backends.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace server {

using SqlValue = std::variant<std::nullptr_t, int64_t, std::string>;
// Text the caller keeps alive until the statement has run: bound without a copy, which for a
// saved record spares the writer an allocation and a copy of its whole text.
struct SqlTextRef {
    std::string_view text;
};
using SqlParam = std::variant<std::nullptr_t, int64_t, std::string, SqlTextRef>;
using SqlParams = std::vector<SqlParam>;

class SqlRow {
public:
    explicit SqlRow(std::vector<SqlValue> cells) : cells_(std::move(cells)) {}

    // The cell as an integer; text cells (PostgreSQL answers in text) are parsed, NULL is 0.
    int64_t Int(size_t column) const;
    // The cell as text; NULL is "".
    std::string Text(size_t column) const;
    bool IsNull(size_t column) const;
    size_t size() const { return cells_.size(); }

private:
    const SqlValue& At(size_t column) const;

    std::vector<SqlValue> cells_;
};

} // namespace server
