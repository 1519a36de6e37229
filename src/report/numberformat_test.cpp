/*
 * Checks the number renderings in two ways: against tables of expected text, and against slower
 * routes to the same result. Each table row is rendered with Czech and C separators, and mask rows
 * are also appended to a line already begun. The later tests compare the integer digit expansion
 * with the library's, scaled rounding with rounding done on a digit string, and FormatWithMask
 * with FormatWithAnyMask. They mix hand-picked edge values with seeded random ones, count the
 * mismatches, print the first ten and then require a count of zero.
 */
#include "report/numberformat.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <utility>

namespace kladomer {
namespace {

// The no-break space takes two bytes in UTF-8, so the grouping rows also check that the thousands
// separator is handled as a string and not as a single char.
const RegionalSeparators Czech{",", "\u00A0"};
const RegionalSeparators CSettings{".", ","};

// One rendering under both regional settings.
struct MaskCase {
    // The pointers refer to string literals, which live for the whole program, so the test
    // framework can copy rows freely.
    const char* mask;
    double value;
    const char* czech;
    const char* c;
};

// Holds no state: it ties the instantiated groups below to the one TEST_P body, so a new row needs
// no new test code.
class FormatWithMaskTable : public testing::TestWithParam<MaskCase> {};

TEST_P(FormatWithMaskTable, RendersUnderBothSeparatorSets)
{
    const MaskCase& row = GetParam();
    // The left side is a std::string, so this compares the text and not the pointer held in the
    // row.
    EXPECT_EQ(FormatWithMask(row.value, row.mask, Czech), row.czech) << row.mask << " " << row.value;
    EXPECT_EQ(FormatWithMask(row.value, row.mask, CSettings), row.c) << row.mask << " " << row.value;
    // The same rendering added to the end of a line that is being built.
    for (const auto& [separators, expected] : {std::pair{Czech, row.czech}, std::pair{CSettings, row.c}}) {
        // The line starts non-empty so that a rendering which overwrites the text, or counts
        // positions from its start instead of from the appended part, shows up.
        std::string line = "\tY = ";
        AppendWithMask(line, row.value, row.mask, separators);
        EXPECT_EQ(line, std::string("\tY = ") + expected) << row.mask << " " << row.value;
    }
}

// The masks of the report with their documented results.
INSTANTIATE_TEST_SUITE_P(ReportMasks, FormatWithMaskTable, testing::Values(
    MaskCase{"000 000.0000", 1043567.891, "1043 567,8910", "1043 567.8910"},
    MaskCase{"000 000.0000", 12345.5, "012 345,5000", "012 345.5000"},
    MaskCase{"000 000.000", 745000, "745 000,000", "745 000.000"},
    MaskCase{"0.0000", 1043567.891, "1043567,8910", "1043567.8910"},
    MaskCase{"0.00000", 12.3456789, "12,34568", "12.34568"},
    MaskCase{"0.00000", 59.999996, "60,00000", "60.00000"},
    MaskCase{"0.00", 1.25, "1,25", "1.25"},
    MaskCase{"0.000", 0.625, "0,625", "0.625"},
    MaskCase{"00", 5, "05", "05"},
    MaskCase{"00", 52.5, "53", "53"},
    MaskCase{"00.0", 7.5, "07,5", "07.5"},
    MaskCase{"00.00", 3.75, "03,75", "03.75"},
    MaskCase{"00.000", 3.75, "03,750", "03.750"},
    MaskCase{"00.0000", 3.75, "03,7500", "03.7500"},
    // Echo of the S-JTSK input: seven-digit X, six-digit Y.
    MaskCase{"000 000.0000", 743000, "743 000,0000", "743 000.0000"},
    MaskCase{"000 000.0000", 1043000, "1043 000,0000", "1043 000.0000"},
    MaskCase{"000 000.0000", 725000, "725 000,0000", "725 000.0000"},
    MaskCase{"000 000.0000", 1040000, "1040 000,0000", "1040 000.0000"},
    MaskCase{"0.00000", 0, "0,00000", "0.00000"}));

// Rounding half away from zero on the 18-digit decimal expansion.
INSTANTIATE_TEST_SUITE_P(Rounding, FormatWithMaskTable, testing::Values(
    MaskCase{"0.00", 0.125, "0,13", "0.13"},                     // exact tie
    MaskCase{"0.00", 2.675, "2,67", "2.67"},                     // 2.67499999999999982
    MaskCase{"0.00", 1.005, "1,00", "1.00"},                     // 1.00499999999999989
    MaskCase{"0.00000", 59.999995, "59,99999", "59.99999"},      // 59.9999949999999984
    MaskCase{"0.00000", 59.999995000000006, "60,00000", "60.00000"},
    MaskCase{"00", 0.5, "01", "01"},
    MaskCase{"00", 0.49999999999999994, "00", "00"},
    MaskCase{"0.00", 9.9999, "10,00", "10.00"},                  // carry into a new integer digit
    MaskCase{"000 000.0000", 999999.99999, "1000 000,0000", "1000 000.0000"},
    MaskCase{"0.00", 1e-10, "0,00", "0.00"},
    MaskCase{"0", 1e20, "100000000000000000000", "100000000000000000000"},
    MaskCase{"0.0", 0.05, "0,1", "0.1"}));                       // 0.05000000000000000277

// Grouping, quoted literals, optional digits and signs.
INSTANTIATE_TEST_SUITE_P(MaskCharacters, FormatWithMaskTable, testing::Values(
    MaskCase{"#,###' KB'", 8123456, "8\u00A0123\u00A0456 KB", "8,123,456 KB"},
    MaskCase{"#,###' KB'", 1000, "1\u00A0000 KB", "1,000 KB"},
    MaskCase{"#,###' KB'", 999, "999 KB", "999 KB"},
    MaskCase{"#,###' KB'", 0, " KB", " KB"},
    MaskCase{"#,##0.00", 1234567.5, "1\u00A0234\u00A0567,50", "1,234,567.50"},
    MaskCase{"0,000", 5, "0\u00A0005", "0,005"},
    MaskCase{"0.00\" m\"", 2.25, "2,25 m", "2.25 m"},
    MaskCase{"'Y = '0.0", 2.25, "Y = 2,3", "Y = 2.3"},
    MaskCase{"'0.#'0", 7, "0.#7", "0.#7"},                       // placeholders inside quotes are text
    MaskCase{"0.##", 1.5, "1,5", "1.5"},
    MaskCase{"0.##", 1, "1", "1"},
    MaskCase{"#.00", 0.5, ",50", ".50"},
    MaskCase{"00° 00", 1234, "12° 34", "12° 34"},                // literal between the digits
    MaskCase{"0.00", -1.5, "-1,50", "-1.50"},
    MaskCase{"000 000.0000", -12345.5, "-012 345,5000", "-012 345.5000"},
    MaskCase{"0.00", -0.0, "0,00", "0.00"},
    MaskCase{"0.00", -0.001, "0,00", "0.00"}));                  // rounds to zero: no sign

// A value that is no number is named, whatever the mask.
INSTANTIATE_TEST_SUITE_P(NotFinite, FormatWithMaskTable, testing::Values(
    MaskCase{"000 000.0000", NAN, "NAN", "NAN"},
    MaskCase{"0.00000", INFINITY, "INF", "INF"},
    MaskCase{"#,###' KB'", -INFINITY, "-INF", "-INF"}));

// Has no mask: the choice between fixed and scientific notation depends on the value alone.
struct GeneralCase {
    double value;
    const char* czech;
    const char* c;
};

class FormatGeneralTable : public testing::TestWithParam<GeneralCase> {};

TEST_P(FormatGeneralTable, RendersUnderBothSeparatorSets)
{
    const GeneralCase& row = GetParam();
    EXPECT_EQ(FormatGeneral(row.value, Czech), row.czech) << row.value;
    EXPECT_EQ(FormatGeneral(row.value, CSettings), row.c) << row.value;
}

// The choice of notation has to follow the rounding to 15 digits: 0.00009999999999999999 becomes
// 0.0001 and so belongs to the fixed range. Trailing zeros are dropped, and a negative zero loses
// its sign.
INSTANTIATE_TEST_SUITE_P(Fixed, FormatGeneralTable, testing::Values(
    GeneralCase{49, "49", "49"},
    GeneralCase{0, "0", "0"},
    GeneralCase{-0.0, "0", "0"},
    GeneralCase{60, "60", "60"},
    GeneralCase{1234567, "1234567", "1234567"},                  // never grouped
    GeneralCase{111111111, "111111111", "111111111"},
    GeneralCase{123456789012345, "123456789012345", "123456789012345"},
    GeneralCase{3.14159265358979323846, "3,14159265358979", "3.14159265358979"},
    GeneralCase{17.6665931666667, "17,6665931666667", "17.6665931666667"},
    GeneralCase{0.1, "0,1", "0.1"},
    GeneralCase{0.3, "0,3", "0.3"},                              // 0.299999999999999989
    GeneralCase{2.0 / 3.0, "0,666666666666667", "0.666666666666667"},
    GeneralCase{0.0001, "0,0001", "0.0001"},
    GeneralCase{0.00012345, "0,00012345", "0.00012345"},
    GeneralCase{0.00009999999999999999, "0,0001", "0.0001"},     // rounds up to the fixed range
    GeneralCase{-12.5, "-12,5", "-12.5"},
    GeneralCase{0.125, "0,125", "0.125"}));

// The upper limit is 15 integer digits: 123456789012345 stays fixed above, while 1e15 has 16 and
// turns scientific. 1234567890123456 also loses its last digit to the rounding, giving
// 1,23456789012346E15.
INSTANTIATE_TEST_SUITE_P(Scientific, FormatGeneralTable, testing::Values(
    GeneralCase{0.00001, "1E-5", "1E-5"},
    GeneralCase{1.5e-7, "1,5E-7", "1.5E-7"},
    GeneralCase{-1.5e-7, "-1,5E-7", "-1.5E-7"},
    GeneralCase{2.5e20, "2,5E20", "2.5E20"},
    GeneralCase{1234567890123456, "1,23456789012346E15", "1.23456789012346E15"},
    GeneralCase{1e15, "1E15", "1E15"},
    GeneralCase{999999999999999.9, "1E15", "1E15"},              // rounds up out of the fixed range
    GeneralCase{1e-300, "1E-300", "1E-300"},
    GeneralCase{1.7976931348623157e308, "1,79769313486232E308", "1.79769313486232E308"}));

TEST(FormatGeneral, WholeDoublesUpToFifteenDigitsHaveNoDecimalSeparator)
{
    // Runs through 1, 10, 73, 514 and so on. Whole numbers below 1e15 are exact in a double, so
    // the values carry no fraction and have at most 15 digits.
    for (double v = 1; v < 1e15; v = v * 7 + 3) {
        const std::string text = FormatGeneral(std::trunc(v), Czech);
        EXPECT_EQ(text.find(','), std::string::npos) << text;
        EXPECT_EQ(text.find('E'), std::string::npos) << text;
    }
}

} // namespace
} // namespace kladomer

#include <random>

#include "report/decimalexpansion.h"

namespace kladomer {
namespace {

// The exact integer expansion must give the library's digits for every
// double, including ties at the 18th digit (1 + 2^-18 ends in a 5 at the
// 19th) and values next to powers of ten.
TEST(DecimalExpansion, FastPathAgreesWithTheLibrary)
{
    // Only the first `count` digits are compared. The counts are checked first, so both views have
    // the same length by the time the digits are looked at.
    auto same = [](double v) {
        const detail::DecimalDigits fast = detail::ExpandMagnitude(v);
        const detail::DecimalDigits slow = detail::ExpandMagnitudeByLibrary(v);
        return fast.count == slow.count && fast.exponent == slow.exponent
               && std::string_view(fast.digits, fast.count) == std::string_view(slow.digits, slow.count);
    };
    // 1e17 is the smallest whole number with 18 digits and 1e18 already has 19, so these and the
    // value just below 1e18 lie around the limit of the expansion.
    std::vector<double> values = {0.0, -0.0, 1.0, 2.675, 0.125, 59.999995, 59.999996, 1 + 0x1p-18,
                                  1043567.891, 743210.5, 0.0001, 0.00001, 1e17, 1e18, 9.999999999999999e17,
                                  1e-5, 9.99999999999999e-6, 2.5e20, 1234567890123456.0, 17.6665931666667};
    // The decimal exponent changes at a power of ten, so the doubles directly below and above it
    // show an exponent that is off by one.
    for (int p = -30; p <= 30; ++p) {
        const double power = std::pow(10.0, p);
        values.push_back(power);
        values.push_back(std::nextafter(power, 0.0));
        values.push_back(std::nextafter(power, 1e300));
    }
    // 1 + 2^-n has n + 1 significant digits, the last a 5: n = 17 just fits into 18 digits and n =
    // 18 is the tie. From n = 53 on the sum rounds to 1.0.
    for (int n = 1; n <= 60; ++n)
        values.push_back(1.0 + std::ldexp(1.0, -n)); // short dyadic expansions, ties among them
    // The fixed seed makes the engine repeat its sequence, so a failure can be reproduced.
    std::mt19937_64 random(20261220);
    // Drawing the exponent separately spreads the values evenly over the decades from 1e-12 to
    // just below 1e19; one uniform range would give almost only large numbers.
    std::uniform_real_distribution<double> exponent(-12.0, 19.0);
    std::uniform_real_distribution<double> mantissa(1.0, 10.0);
    for (int i = 0; i < 200000; ++i)
        values.push_back(mantissa(random) * std::pow(10.0, std::floor(exponent(random))));
    // Whole millimetres up to 1500 km, which still fit a 32-bit long. Dividing by 1000 gives the
    // double nearest to the decimal, for instance 743210500 gives 743210.5.
    std::uniform_int_distribution<long> metres(0, 1500000000L);
    for (int i = 0; i < 100000; ++i)
        values.push_back(static_cast<double>(metres(random)) / 1000.0); // coordinates to the millimetre
    int failures = 0;
    for (double v : values)
        if (!same(v) && ++failures <= 10)
            ADD_FAILURE() << std::hexfloat << v;
    EXPECT_EQ(failures, 0);
}

} // namespace
} // namespace kladomer

namespace kladomer {
namespace {

// Rounding a magnitude at 10^-decimals in 64-bit integers must agree with
// rounding the library's 18-digit string by hand.
TEST(DecimalExpansion, ScaledRoundingAgreesWithTheDigitString)
{
    // Returns v times 10^decimals, rounded half up, as plain digits. It expects a magnitude, since
    // no sign is handled.
    auto reference = [](double v, int decimals) -> std::string {
        const detail::DecimalDigits d = detail::ExpandMagnitudeByLibrary(v);
        if (d.count == 0)
            return "0";
        // The number of leading digits that survive; `exponent` is the power of ten of the first
        // digit. 2.675 at 2 decimals has exponent 0, so 3 digits are kept: 267, followed by a 4,
        // which gives 267.
        const int kept = d.exponent + decimals + 1;
        std::string digits;
        bool up = false;
        // The value is below a tenth of the last kept place, so it cannot reach the half.
        if (kept < 0)
            return "0";
        // No digit survives, but the first one may still round up: 0.05 at 1 decimal gives 1.
        // `digits` stays empty and the carry below supplies the 1.
        if (kept == 0) {
            up = d.digits[0] >= '5';
        } else if (kept >= d.count) {
            // There are fewer digits than places, so zeros scale the number up: 125 with exponent
            // −1 at 5 decimals becomes 12500.
            digits.assign(d.digits, static_cast<std::size_t>(d.count));
            digits.append(static_cast<std::size_t>(kept - d.count), '0');
        } else {
            digits.assign(d.digits, static_cast<std::size_t>(kept));
            up = d.digits[kept] >= '5';
        }
        if (up) {
            // Nines turn to zero until a digit can take the carry. If none can, a 1 goes in front:
            // 9.5 at 0 decimals keeps "9", which becomes "10".
            int i = static_cast<int>(digits.size()) - 1;
            for (; i >= 0 && digits[static_cast<std::size_t>(i)] == '9'; --i)
                digits[static_cast<std::size_t>(i)] = '0';
            if (i < 0)
                digits.insert(digits.begin(), '1');
            else
                ++digits[static_cast<std::size_t>(i)];
        }
        // std::to_string writes no leading zeros, so neither may this. An empty string, as for
        // 0.04 at 1 decimal, becomes "0".
        const auto first = digits.find_first_not_of('0');
        return first == std::string::npos ? "0" : digits.substr(first);
    };
    std::mt19937_64 random(7);
    std::uniform_real_distribution<double> exponent(-8.0, 14.0);
    std::uniform_real_distribution<double> mantissa(1.0, 10.0);
    std::vector<double> values = {0.125, 2.675, 52.5, 59.999995, 59.999996, 0.5, 0.05, 0.0049999999,
                                  999999.99995, 1043567.891, 12345.5, 9.5, 0.95};
    for (int i = 0; i < 100000; ++i)
        values.push_back(mantissa(random) * std::pow(10.0, std::floor(exponent(random))));
    // Values a few units in the last place around ties at 0 to 5 decimals.
    for (int i = 0; i < 20000; ++i) {
        const double scale = std::pow(10.0, i % 6);
        // A whole number and a half, divided by the scale, is a tie at that many decimals: 2675.5
        // / 100 = 26.755 at 2 decimals. The remainders by 6 and 7 have no common factor, so every
        // scale meets every magnitude.
        const double tie = (std::floor(mantissa(random) * std::pow(10.0, 1 + i % 7)) + 0.5) / scale;
        double v = tie;
        // Three steps down and seven values upwards give the tie's nearest double with three
        // neighbours on either side.
        for (int step = 0; step < 3; ++step)
            v = std::nextafter(v, 0.0);
        for (int step = 0; step < 7; ++step, v = std::nextafter(v, 1e300))
            values.push_back(v);
    }
    int failures = 0;
    for (double v : values)
        for (int decimals : {0, 1, 2, 3, 4, 5, 7}) {
            std::uint64_t n = 0;
            // A false return means that no rounded integer is delivered, so there is nothing to
            // compare. With 7 decimals the larger values here would exceed 64 bits.
            if (!detail::ScaleAndRound(v, decimals, n))
                continue;
            if (std::to_string(n) != reference(v, decimals) && ++failures <= 10)
                ADD_FAILURE() << std::hexfloat << v << " decimals " << decimals << ": " << n
                              << " vs " << reference(v, decimals);
        }
    EXPECT_EQ(failures, 0);
}

} // namespace
} // namespace kladomer

namespace kladomer {
namespace {

// The report's plain masks take a short way; it must write what the general
// way writes, for every mask of the program and for values around every
// rounding edge, with both kinds of separators.
TEST(FormatWithMask, PlainMasksAgreeWithTheGeneralWay)
{
    // Beside the report's masks come shapes at the edges: no integer placeholder, no decimals
    // after the point, literals between placeholders, and twenty integer digits, more than most
    // values fill.
    const std::string_view masks[] = {"000 000.0000", "000 000.000", "0.0000", "0.00000", "0.00", "0.000",
                                      "0.0000", "00", "00.0", "00.00", "00.000", "00.0000", "0", ".00",
                                      "0.", "x0y0.0z", "00000000000000000000.0"};
    const RegionalSeparators separators[] = {{",", "\u00A0"}, {".", ","}};
    std::mt19937_64 random(42);
    std::uniform_real_distribution<double> exponent(-7.0, 16.0);
    std::uniform_real_distribution<double> mantissa(1.0, 10.0);
    // Includes both zeros, a negative value that rounds to zero in the shorter masks and so tests
    // the sign, and magnitudes too large to scale in 64 bits.
    std::vector<double> values = {0.0, -0.0, 0.5, 52.5, 2.675, 0.125, 59.999995, 59.999996, -1.25, -0.001,
                                  1043567.891, 12345.5, 745000, 999999.99995, 1e19, 1.5e300, 7.5};
    for (int i = 0; i < 20000; ++i) {
        const double v = mantissa(random) * std::pow(10.0, std::floor(exponent(random)));
        // Every seventh value is negative, so signs meet many masks and magnitudes.
        values.push_back(i % 7 == 0 ? -v : v);
        values.push_back(std::round(v * 1000.0) / 1000.0 + 0.0005); // next to a tie at three decimals
    }
    int failures = 0;
    for (const auto& sep : separators)
        for (const auto mask : masks)
            for (const double v : values) {
                const std::string fast = FormatWithMask(v, mask, sep);
                // Called directly, so the comparison holds whichever way FormatWithMask chose for
                // the mask and value.
                const std::string general = detail::FormatWithAnyMask(v, mask, sep);
                if (fast != general && ++failures <= 10)
                    ADD_FAILURE() << std::hexfloat << v << " mask " << mask << ": " << fast << " vs " << general;
            }
    EXPECT_EQ(failures, 0);
}

} // namespace
} // namespace kladomer
