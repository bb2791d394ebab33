/*
 * Pins down how measured values become text with a given decimal separator. One form keeps about
 * three digits, the other a fixed number of decimals.
 */
#include "modes/short_number.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

using zk::modes::fixedNumber;
using zk::modes::shortNumber;

TEST(ShortNumber, KeepsThreeSignificantDigitsWithOneDecimal) {
    struct Case {
        double value;
        const char* comma;
    };
    // From 100 upwards the value is rounded to a whole number and gets a zero decimal: 123.4 gives
    // 123,0. 99.96 rounds up into that range, and -0.04 loses its minus sign.
    const Case cases[] = {
        {21.66, "21,7"},  {123.4, "123,0"}, {21.65, "21,7"},    {99.94, "99,9"},   {99.96, "100,0"},
        {999.4, "999,0"}, {0.0, "0,0"},     {-0.04, "0,0"},     {-12.35, "-12,4"}, {5, "5,0"},
        {33.333, "33,3"}, {360, "360,0"},   {1234.4, "1234,0"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(shortNumber(c.value, ","), QString(c.comma)) << c.value;
        EXPECT_EQ(shortNumber(c.value, "."), QString(c.comma).replace(',', '.')) << c.value;
    }
}

TEST(ShortNumber, NonFiniteValuesShowDashes) {
    EXPECT_EQ(shortNumber(std::numeric_limits<double>::infinity(), ","), "---");
    EXPECT_EQ(shortNumber(std::nan(""), ","), "---");
}

TEST(FixedNumber, RoundsHalvesAwayFromZeroAtTheGivenDecimals) {
    EXPECT_EQ(fixedNumber(13.35, 2, ","), "13,35");
    // 0.005 has no exact double, yet it must still count as a half and round up.
    EXPECT_EQ(fixedNumber(0.005, 2, ","), "0,01");
    EXPECT_EQ(fixedNumber(-1.5, 0, ","), "-2");
    EXPECT_EQ(fixedNumber(7, 2, "."), "7.00");
}

}  // namespace
