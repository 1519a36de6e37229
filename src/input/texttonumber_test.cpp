/*
 * Checks TextToNumber with tables of field texts, and ConversionFailureMessage with a few fixed
 * strings. Each table row holds one field content in two spellings, and a parameterised test
 * converts the first with comma settings and the second with point settings. Accepted rows also
 * carry the number both must give; rejected rows need only an empty result. A new case is a new
 * row, with no change to the test bodies.
 */
#include "input/texttonumber.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

namespace kladomer {
namespace {

// TextToNumber reads only the decimal separator. The second string marks what a user might type
// between groups, which the rejected rows expect to fail.
const RegionalSeparators Czech{",", "\u00A0"};
const RegionalSeparators CSettings{".", ","};

// The same field content as typed under Czech and under C settings.
struct AcceptedCase {
    std::string czech;
    std::string c;
    // Compared without tolerance, so the literal must round to the same double as the text.
    double expected;
};

class TextToNumberAccepts : public testing::TestWithParam<AcceptedCase> {};

TEST_P(TextToNumberAccepts, UnderBothSeparatorSets)
{
    const AcceptedCase& row = GetParam();
    const std::optional<double> czech = TextToNumber(row.czech, Czech);
    const std::optional<double> c = TextToNumber(row.c, CSettings);
    // ASSERT rather than EXPECT: the test has to stop here on an empty result, since the lines
    // below dereference both optionals.
    ASSERT_TRUE(czech.has_value()) << "'" << row.czech << "'";
    ASSERT_TRUE(c.has_value()) << "'" << row.c << "'";
    EXPECT_EQ(*czech, row.expected) << "'" << row.czech << "'";
    EXPECT_EQ(*c, row.expected) << "'" << row.c << "'";
    // -0.0 == 0.0 holds, so EXPECT_EQ alone would miss a lost sign in rows such as "-0".
    EXPECT_EQ(std::signbit(*czech), std::signbit(row.expected)) << "'" << row.czech << "'";
}

// The rows with 400 zeros outgrow the 64-byte stack buffer and go through the string instead. In
// "0,", 400 zeros and "1", magnitude falls to -400; with exponent 0 the sum is not above zero, so
// the out-of-range result reads as zero rather than as a failure.
INSTANTIATE_TEST_SUITE_P(Fields, TextToNumberAccepts, testing::Values(
    AcceptedCase{"743000", "743000", 743000},
    AcceptedCase{"1043000,123", "1043000.123", 1043000.123},
    AcceptedCase{"12,5", "12.5", 12.5},
    AcceptedCase{"  12,5  ", "  12.5  ", 12.5},
    AcceptedCase{"\t49\t", "\t49\t", 49},
    AcceptedCase{"59,999995", "59.999995", 59.999995},
    AcceptedCase{"+7", "+7", 7},
    AcceptedCase{"-49", "-49", -49},
    AcceptedCase{"-0", "-0", -0.0},
    AcceptedCase{"0", "0", 0},
    AcceptedCase{"000012", "000012", 12},
    AcceptedCase{",5", ".5", 0.5},
    AcceptedCase{"5,", "5.", 5},
    AcceptedCase{"1E3", "1E3", 1000},
    AcceptedCase{"1e-3", "1e-3", 0.001},
    AcceptedCase{"2,5E+2", "2.5E+2", 250},
    AcceptedCase{"-17,6665931666667e0", "-17.6665931666667e0", -17.6665931666667},
    AcceptedCase{"1e0000000000000000000001", "1e0000000000000000000001", 10},
    AcceptedCase{"1,7976931348623157e308", "1.7976931348623157e308", std::numeric_limits<double>::max()},
    AcceptedCase{"4,9e-324", "4.9e-324", std::numeric_limits<double>::denorm_min()},
    // Too small to hold is read as zero, keeping the sign.
    AcceptedCase{"1e-400", "1e-400", 0},
    AcceptedCase{"-1e-99999999999999999999", "-1e-99999999999999999999", -0.0},
    AcceptedCase{"0," + std::string(400, '0') + "1", "0." + std::string(400, '0') + "1", 0},
    AcceptedCase{"0e99999", "0e99999", 0},
    AcceptedCase{std::string(400, '0') + "1,5", std::string(400, '0') + "1.5", 1.5}));

// Texts that fail the conversion, as typed under Czech and under C settings.
struct RejectedCase {
    std::string czech;
    std::string c;
};

class TextToNumberRejects : public testing::TestWithParam<RejectedCase> {};

TEST_P(TextToNumberRejects, UnderBothSeparatorSets)
{
    const RejectedCase& row = GetParam();
    EXPECT_FALSE(TextToNumber(row.czech, Czech).has_value()) << "'" << row.czech << "'";
    EXPECT_FALSE(TextToNumber(row.c, CSettings).has_value()) << "'" << row.c << "'";
}

// Overflow is told by magnitude plus exponent: "0,00001e99999" gives -4 + 99999 = 99995, above
// zero, so it fails despite its small mantissa. A no-break space fails even in front, because only
// space and tab are trimmed.
INSTANTIATE_TEST_SUITE_P(Fields, TextToNumberRejects, testing::Values(
    RejectedCase{"", ""},
    RejectedCase{"   ", "   "},
    RejectedCase{"12.5", "12,5"},                                // the other decimal mark
    RejectedCase{"1\u00A0043\u00A0000", "1,043,000"},            // group separators
    RejectedCase{"1\u00A0043\u00A0000,5", "1,043,000.5"},
    RejectedCase{"\u00A012,5", "\u00A012.5"},
    RejectedCase{"1 043 000", "1 043 000"},                      // blanks inside
    RejectedCase{"1,2,3", "1.2.3"},
    RejectedCase{",", "."},
    RejectedCase{"inf", "inf"},
    RejectedCase{"INF", "INF"},
    RejectedCase{"-infinity", "-infinity"},
    RejectedCase{"nan", "nan"},
    RejectedCase{"NaN", "NaN"},
    RejectedCase{"0x1A", "0x1A"},
    RejectedCase{"0x1p3", "0x1p3"},
    RejectedCase{"12a", "12a"},
    RejectedCase{"a12", "a12"},
    RejectedCase{"+", "+"},
    RejectedCase{"-", "-"},
    RejectedCase{"+-1", "+-1"},
    RejectedCase{"--1", "--1"},
    RejectedCase{"- 1", "- 1"},
    RejectedCase{"E5", "E5"},
    RejectedCase{",e5", ".e5"},
    RejectedCase{"1e", "1e"},
    RejectedCase{"1e+", "1e+"},
    RejectedCase{"1e 5", "1e 5"},
    RejectedCase{"1e5,5", "1e5.5"},
    RejectedCase{"1d5", "1d5"},
    RejectedCase{"1e400", "1e400"},                              // too large for a double
    RejectedCase{"-1e400", "-1e400"},
    RejectedCase{"1,7976931348623159e308", "1.7976931348623159e308"},
    RejectedCase{"1e99999999999999999999", "1e99999999999999999999"},
    RejectedCase{std::string(400, '9'), std::string(400, '9')},
    RejectedCase{"0,00001e99999", "0.00001e99999"}));

TEST(ConversionFailureMessage, QuotesTheTextAsTyped)
{
    EXPECT_EQ(ConversionFailureMessage("12.5"), "'12.5' is not a valid floating point value");
    // Blanks stay in the message, although TextToNumber skips them at both ends.
    EXPECT_EQ(ConversionFailureMessage(" 1 043 "), "' 1 043 ' is not a valid floating point value");
    EXPECT_EQ(ConversionFailureMessage(""), "'' is not a valid floating point value");
    EXPECT_EQ(ConversionFailureMessage("Brno"), "'Brno' is not a valid floating point value");
}

} // namespace
} // namespace kladomer
