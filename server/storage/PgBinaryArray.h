#pragma once
// A one-dimensional bigint[] or text[] parameter in PostgreSQL's binary format, for statements
// that take many rows as arrays. The server then copies each element as it is, where the text
// form of an array makes it read every character of every element to find quotes and commas:
// for a batch of 2 KiB records that parsing was a noticeable share of the database's CPU.

#include <libpq-fe.h>

#include <cstdint>
#include <string>
#include <string_view>

namespace server {

// A parameter sent in binary format: its type and its bytes.
struct PgBinaryParam {
    Oid type = 0;
    std::string bytes;
};

class PgBinaryArray {
public:
    static PgBinaryArray OfInt8();
    static PgBinaryArray OfText();

    // Room for what is coming (elements and their bytes), so the array grows once.
    void Reserve(size_t elements, size_t bytes);
    void Add(int64_t value);
    void Add(std::string_view text);
    void AddNull();
    size_t size() const { return count_; }

    // The parameter; the array is used up.
    PgBinaryParam Take() &&;

private:
    PgBinaryArray(Oid array_type, Oid element_type);
    void Length(int32_t length);

    Oid array_type_;
    std::string bytes_;
    size_t count_ = 0;
    bool has_null_ = false;
};

} // namespace server
