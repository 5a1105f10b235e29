// Arrays sent in PostgreSQL's binary form read back, on a real server, as the values put in:
// the ends of the 64-bit range, empty and multi-byte text, text with array syntax, and NULLs.

#include <cstdint>
#include <limits>

#include <gtest/gtest.h>

#include "ScratchStore.h"
#include "storage/PgBinaryArray.h"
#include "storage/PgConnection.h"

namespace server::test {
namespace {

TEST(PgBinaryArrayTest, ThePostgresqlServerReadsBackWhatWasPutIn) {
    ScratchStore scratch("postgresql");
    if (scratch.skip_reason()) GTEST_SKIP() << *scratch.skip_reason();
    PgConnection connection(scratch.url());

    PgBinaryArray numbers = PgBinaryArray::OfInt8();
    for (int64_t n : {int64_t{0}, int64_t{-1}, int64_t{1} << 40, std::numeric_limits<int64_t>::min(),
                      std::numeric_limits<int64_t>::max()}) {
        numbers.Add(n);
    }
    PgBinaryArray texts = PgBinaryArray::OfText();
    texts.Reserve(5, 64);
    texts.Add("");
    texts.Add(R"(a,"{b}" \ NULL)");
    texts.AddNull();
    texts.Add("小吃街");
    PgBinaryArray nulls = PgBinaryArray::OfInt8();
    nulls.AddNull();
    nulls.Add(7);
    EXPECT_EQ(texts.size(), 4u);

    const auto rows = connection.QueryBinary(
        "SELECT $1::bigint[]::text, array_length($2::text[], 1), ($2::text[])[1], ($2::text[])[2], "
        "($2::text[])[3] IS NULL, ($2::text[])[4], $3::bigint[]::text",
        {std::move(numbers).Take(), std::move(texts).Take(), std::move(nulls).Take()});
    ASSERT_EQ(rows.size(), 1u);
    const SqlRow& row = rows.front();
    EXPECT_EQ(row.Text(0), "{0,-1,1099511627776,-9223372036854775808,9223372036854775807}");
    EXPECT_EQ(row.Int(1), 4);
    EXPECT_EQ(row.Text(2), "");
    EXPECT_EQ(row.Text(3), R"(a,"{b}" \ NULL)");
    EXPECT_EQ(row.Text(4), "t");
    EXPECT_EQ(row.Text(5), "小吃街");
    EXPECT_EQ(row.Text(6), "{NULL,7}");
}

} // namespace
} // namespace server::test
