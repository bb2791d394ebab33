/*
 * Covers the text layer below the dispatcher: splitting a message at line feeds, reading its
 * fields by index, and converting a field to a number. The tables concentrate on irregular input,
 * because callers get an empty field or a partial value there rather than an error.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "protocol/explode.h"
#include "protocol/message.h"
#include "protocol/number.h"

namespace zk {
namespace {

using namespace std::string_literals;

struct ExplodeCase {
    const char* name;
    std::string text;
    std::vector<std::string> fields;
};

TEST(Explode, splitsAtLineFeedsAsTheDispatcherExpects) {
    // A separator ends a field instead of starting one, so "a\nb\n" has two fields and "\n" has
    // one empty field. The s suffix on two rows keeps the embedded zero byte, which would
    // otherwise cut the literal short before explode() saw it.
    const std::vector<ExplodeCase> cases{
        {"empty input gives no field", "", {}},
        {"single field", "*M11", {"*M11"}},
        {"framed message", "*M11\n#*#*", {"*M11", "#*#*"}},
        {"adjacent separators give an empty field", "a\n\nb", {"a", "", "b"}},
        {"final separator gives no empty last field", "a\nb\n", {"a", "b"}},
        {"lone separator is one empty field", "\n", {""}},
        {"leading separator gives an empty first field", "\na", {"", "a"}},
        {"two final separators keep one empty field", "a\n\n", {"a", ""}},
        {"scanning stops at a zero byte", "*M08\n1\0\n2\n#*#*"s, {"*M08", "1"}},
        {"zero byte first gives nothing", "\0*M11\n"s, {}},
        {"carriage return stays inside a field", "a\r\nb", {"a\r", "b"}},
    };
    for (const auto& c : cases) {
        const auto got = explode(c.text, '\n');
        EXPECT_EQ(std::vector<std::string>(got.begin(), got.end()), c.fields) << c.name;
    }
}

TEST(MessageFields, missingFieldReadsAsEmptyAndOffsetsReferToTheWholeText) {
    const std::string text = "*ON1\nV1.2\n#*#*";
    const Message m(text);
    EXPECT_EQ(m.tag(), "*ON1");
    EXPECT_EQ(m.field(1), "V1.2");
    EXPECT_EQ(m.field(2), "#*#*");
    // The text has fields 0 to 2, so 3 is the first index past the end and must read as empty.
    EXPECT_EQ(m.field(3), "");
    EXPECT_EQ(m.field(1000), "");
    EXPECT_EQ(m.raw().size(), text.size());
    EXPECT_EQ(Message("").tag(), "");
}

struct NumberCase {
    std::string field;
    int value;
    // Separate from the value, which stays usable when this is false: "12abc" gives 12 and
    // invalid.
    bool valid;
};

TEST(NumberConversion, readsDecimalAndHexadecimalAndReportsValidity) {
    // Leading blanks are skipped, but a leading tab or a trailing blank makes the field invalid. A
    // sign comes before the hexadecimal prefix, so "-$10" is -16. The lowest int is written as
    // -2147483647 - 1 because 2147483648 does not fit an int literal.
    const std::vector<NumberCase> cases{
        {"0", 0, true},
        {"42", 42, true},
        {"  42", 42, true},
        {"+7", 7, true},
        {"-13", -13, true},
        {"$1F", 31, true},
        {"x1f", 31, true},
        {"X10", 16, true},
        {"0x10", 16, true},
        {"0X10", 16, true},
        {"-$10", -16, true},
        {"007", 7, true},
        {"2147483647", 2147483647, true},
        {"-2147483648", -2147483647 - 1, true},
        // Invalid: the digits before the first unexpected character, 0 when none.
        {"", 0, false},
        {"   ", 0, false},
        {"+", 0, false},
        {"-", 0, false},
        {"$", 0, false},
        {"0x", 0, false},
        {"12abc", 12, false},
        {"3 ", 3, false},
        {"1.5", 1, false},
        {"abc", 0, false},
        {"#*#*", 0, false},
        {"\t5", 0, false},
        {"- 5", 0, false},
        {"$1G", 1, false},
        // Out of range: saturated and invalid.
        {"2147483648", 2147483647, false},
        {"99999999999999999999999", 2147483647, false},
        {"-2147483649", -2147483647 - 1, false},
        {"$FFFFFFFFFF", 2147483647, false},
    };
    for (const auto& c : cases) {
        const Number n = toNumber(c.field);
        EXPECT_EQ(n.value, c.value) << '"' << c.field << '"';
        EXPECT_EQ(n.valid, c.valid) << '"' << c.field << '"';
    }
}

}  // namespace
}  // namespace zk
