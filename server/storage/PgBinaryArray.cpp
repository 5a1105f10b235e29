#include "PgBinaryArray.h"

#include <cstring>

namespace server {
namespace {

// Type oids of PostgreSQL's catalogue (pg_type): they never change.
constexpr Oid kInt8Oid = 20;
constexpr Oid kTextOid = 25;
constexpr Oid kInt8ArrayOid = 1016;
constexpr Oid kTextArrayOid = 1009;

// The header: dimensions, the has-null flag, the element type, then per dimension its length
// and lower bound; every number in network byte order.
constexpr size_t kFlagsAt = 4;
constexpr size_t kLengthAt = 12;
constexpr size_t kHeaderBytes = 20;

void PutBigEndian(char* at, uint64_t value, size_t bytes) {
    for (size_t i = 0; i < bytes; ++i) at[i] = static_cast<char>(value >> (8 * (bytes - 1 - i)));
}

void AppendBigEndian(std::string& out, uint64_t value, size_t bytes) {
    char buffer[8];
    PutBigEndian(buffer, value, bytes);
    out.append(buffer, bytes);
}

} // namespace

PgBinaryArray::PgBinaryArray(Oid array_type, Oid element_type) : array_type_(array_type) {
    bytes_.reserve(kHeaderBytes);
    AppendBigEndian(bytes_, 1, 4);  // one dimension
    AppendBigEndian(bytes_, 0, 4);  // no NULL yet
    AppendBigEndian(bytes_, element_type, 4);
    AppendBigEndian(bytes_, 0, 4);  // its length, set by Take
    AppendBigEndian(bytes_, 1, 4);  // counted from 1
}

PgBinaryArray PgBinaryArray::OfInt8() { return PgBinaryArray(kInt8ArrayOid, kInt8Oid); }

PgBinaryArray PgBinaryArray::OfText() { return PgBinaryArray(kTextArrayOid, kTextOid); }

void PgBinaryArray::Reserve(size_t elements, size_t bytes) { bytes_.reserve(bytes_.size() + 4 * elements + bytes); }

void PgBinaryArray::Length(int32_t length) {
    AppendBigEndian(bytes_, static_cast<uint32_t>(length), 4);
    ++count_;
}

void PgBinaryArray::Add(int64_t value) {
    Length(8);
    AppendBigEndian(bytes_, static_cast<uint64_t>(value), 8);
}

void PgBinaryArray::Add(std::string_view text) {
    Length(static_cast<int32_t>(text.size()));
    bytes_.append(text.data(), text.size());
}

void PgBinaryArray::AddNull() {
    Length(-1);
    has_null_ = true;
}

PgBinaryParam PgBinaryArray::Take() && {
    PutBigEndian(bytes_.data() + kFlagsAt, has_null_ ? 1 : 0, 4);
    PutBigEndian(bytes_.data() + kLengthAt, count_, 4);
    return PgBinaryParam{array_type_, std::move(bytes_)};
}

} // namespace server
