/*
 * Pins down the conversion between a coordinate's high byte and its offset value, in both
 * directions: chosen bytes with their round trip, the limits at which writing throws Overflow, and
 * the span of values that reading can give.
 */
#include <gtest/gtest.h>

#include "ilda/codec.h"
#include "ilda/errors.h"

namespace orbivane {
namespace {

struct ReadBack {
    uint8_t highByte;
    uint8_t offsetValue;
    uint8_t writtenBack;
};

// GoogleTest calls this to describe a row; without the cast to int the byte would print as a
// character.
void PrintTo(const ReadBack& row, std::ostream* out)
{
    *out << "high byte " << int(row.highByte);
}

class ConvertValueTable : public ::testing::TestWithParam<ReadBack> { };

// Only 0 and -1 do not come back as they were read: 0 becomes -2, -1 becomes 1.
TEST_P(ConvertValueTable, ReadsAndWritesBack)
{
    const ReadBack row = GetParam();
    EXPECT_EQ(ConvertValue(row.highByte), row.offsetValue);
    EXPECT_EQ(ConvertValueSave(row.offsetValue), row.writtenBack);
}

// The rows sit at the ends and around zero, where two bytes share a value: 0x00 and 0xFE both read
// as 127, which is written as 0xFE.
INSTANTIATE_TEST_SUITE_P(TellingValues, ConvertValueTable,
    ::testing::Values(ReadBack {0x80, 1, 0x80}, ReadBack {0x81, 2, 0x81},
        ReadBack {0xFE, 127, 0xFE}, ReadBack {0xFF, 128, 0x01}, ReadBack {0x00, 127, 0xFE},
        ReadBack {0x01, 128, 0x01}, ReadBack {0x02, 129, 0x02}, ReadBack {0x7F, 254, 0x7F}),
    [](const ::testing::TestParamInfo<ReadBack>& row) {
        return "high_byte_" + std::to_string(row.param.highByte);
    });

// Values up to 127 are written as value + 127 and those from 128 as value - 127, so -127 gives 0
// and 382 gives 255, and one step further leaves the byte.
TEST(ConvertValueSave, OutsideTheOffsetRangeUntilTheByteOverflows)
{
    EXPECT_EQ(ConvertValueSave(0), 0x7F);
    EXPECT_EQ(ConvertValueSave(255), 0x80);
    EXPECT_EQ(ConvertValueSave(-127), 0x00);
    EXPECT_EQ(ConvertValueSave(382), 0xFF);
    EXPECT_THROW(ConvertValueSave(-128), Overflow);
    EXPECT_THROW(ConvertValueSave(383), Overflow);
}

TEST(ConvertValue, EveryByteGivesAnOffsetValue)
{
    for (int byte = 0; byte < 256; ++byte) {
        // Names the byte in a failure message, which the loop would otherwise hide.
        SCOPED_TRACE(byte);
        const int value = ConvertValue(static_cast<uint8_t>(byte));
        EXPECT_GE(value, 1);
        EXPECT_LE(value, 254);
    }
}

}  // namespace
}  // namespace orbivane
