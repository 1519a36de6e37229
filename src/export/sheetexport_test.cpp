/*
 * Checks the text helpers under the exports: quoting of tab-separated fields and rounding to fixed
 * decimals. Small tables pin down the expected text, and a large seeded sample then compares
 * AppendFixed with std::to_chars, so that its quick path cannot drift from the exact rounding.
 */
#include "export/sheetexport.h"

#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <random>
#include <vector>

#include "export/jsonwriter.h"

namespace kladomer::sheetexport {
namespace {

TEST(TsvText, QuotedOnlyWhenItHoldsASeparatorOrAQuote)
{
    // An empty field stays empty rather than becoming a pair of quotes, and a lone quote becomes
    // four: two around it and itself doubled.
    const std::pair<std::string, std::string> cases[] = {
        {"sjtsk 743000 1043000", "sjtsk 743000 1043000"},
        {"Praha 7-1/4/5—2", "Praha 7-1/4/5—2"},
        {"", ""},
        {"wgs84 50°5'15\"N", "\"wgs84 50°5'15\"\"N\""},
        {"a\tb", "\"a\tb\""},
        {"a\r\nb", "\"a\r\nb\""},
        {"\"", "\"\"\"\""},
    };
    for (const auto& [text, expected] : cases) {
        std::string out;
        AppendTsvText(out, text);
        EXPECT_EQ(out, expected) << text;
    }
}

TEST(FixedDecimals, RoundedWithoutTrailingZerosOrNegativeZero)
{
    // 0.00000006 is 0.6 units of the seventh place and rounds up to one; 179.99999999 carries into
    // the whole part, and its seven zeros then go.
    const std::pair<double, std::string> cases[] = {
        {14.4214, "14.4214"},   {50.0, "50"},           {-70.66666666666667, "-70.6666667"},
        {-0.00000001, "0"},     {0.00000006, "0.0000001"}, {179.99999999, "180"},
        {-12.3000000, "-12.3"}, {1e-12, "0"},
    };
    for (const auto& [value, expected] : cases) {
        std::string out;
        AppendFixed(out, value, 7);
        EXPECT_EQ(out, expected) << value;
    }
}

TEST(FixedDecimals, SameTextAsTheExactRounding)
{
    // The quick path against std::to_chars for coordinates of every kind:
    // degrees, metres, values next to a tie, large and tiny ones.
    const auto exact = [](double value, int decimals) {
        char buffer[400];
        const auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, decimals);
        std::string text(buffer, result.ptr);
        // Zeros are dropped only after a point: at 0 decimals "50" has none and must not become
        // "5".
        if (text.find('.') != std::string::npos) {
            while (text.back() == '0')
                text.pop_back();
            if (text.back() == '.')
                text.pop_back();
        }
        return text == "-0" ? std::string("0") : text;
    };
    // A fixed seed, so a failing value comes up again on the next run.
    std::mt19937_64 random(7);
    // Exact ties such as 0.5 and 2.5 at 0 decimals, both zeros, and values from 8.1e12 up, which
    // are past the quick path's limit.
    std::vector<double> values = {0.0, -0.0, 0.5, -0.5, 1.5, 2.5, 0.00000005, -0.00000005, 0.12345675, 1e-300,
                                  123456789.123, 8.1e12, -9e15, 1e22, 14.99999995, -745000.00005};
    for (int i = 0; i < 200000; ++i) {
        // Drawing the exponent evenly gives tiny values as large a share as large ones.
        const double magnitude = std::pow(10.0, std::uniform_real_distribution<double>(-9, 7)(random));
        const double value = (random() & 1 ? -1 : 1) * magnitude * std::uniform_real_distribution<double>(0, 1)(random);
        values.push_back(value);
        // Next to a tie of seven places.
        values.push_back(std::nextafter((std::floor(value * 1e7) + 0.5) / 1e7, random() & 1 ? 1e300 : -1e300));
    }
    for (const double value : values) {
        // 0 and 9 are the ends of the range the quick path accepts.
        for (const int decimals : {0, 3, 7, 9}) {
            std::string out;
            AppendFixed(out, value, decimals);
            // ASSERT ends the test at the first mismatch instead of reporting up to 1.6 million.
            ASSERT_EQ(out, exact(value, decimals)) << value << " to " << decimals;
        }
    }
}

} // namespace
} // namespace kladomer::sheetexport
