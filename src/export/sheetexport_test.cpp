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
        if (text.find('.') != std::string::npos) {
            while (text.back() == '0')
                text.pop_back();
            if (text.back() == '.')
                text.pop_back();
        }
        return text == "-0" ? std::string("0") : text;
    };
    std::mt19937_64 random(7);
    std::vector<double> values = {0.0, -0.0, 0.5, -0.5, 1.5, 2.5, 0.00000005, -0.00000005, 0.12345675, 1e-300,
                                  123456789.123, 8.1e12, -9e15, 1e22, 14.99999995, -745000.00005};
    for (int i = 0; i < 200000; ++i) {
        const double magnitude = std::pow(10.0, std::uniform_real_distribution<double>(-9, 7)(random));
        const double value = (random() & 1 ? -1 : 1) * magnitude * std::uniform_real_distribution<double>(0, 1)(random);
        values.push_back(value);
        // Next to a tie of seven places.
        values.push_back(std::nextafter((std::floor(value * 1e7) + 0.5) / 1e7, random() & 1 ? 1e300 : -1e300));
    }
    for (const double value : values) {
        for (const int decimals : {0, 3, 7, 9}) {
            std::string out;
            AppendFixed(out, value, decimals);
            ASSERT_EQ(out, exact(value, decimals)) << value << " to " << decimals;
        }
    }
}

TEST(ShortestDecimals, SameTextAsTheExactShortest)
{
    // Whole numbers by their digits, the rest kept per thread by their bits:
    // each value twice (the second from what is kept), and enough of them
    // that kept values are pushed out by others.
    const auto exact = [](double value) {
        char buffer[400];
        const auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed);
        return std::string(buffer, result.ptr);
    };
    std::vector<double> values = {0.0, -0.0, 700000, -1043000.5, 49.333333333333336, 9007199254740991.0,
                                  9007199254740992.0, -9007199254740993.0, 1e22, 0.1, 1e-300, 0.00000001};
    std::mt19937_64 random(11);
    for (int i = 0; i < 50000; ++i) {
        values.push_back(std::uniform_real_distribution<double>(-1e6, 1e6)(random));
        values.push_back(std::floor(std::uniform_real_distribution<double>(-1e16, 1e16)(random)));
        values.push_back(48 + std::floor(std::uniform_real_distribution<double>(0, 2000)(random)) / 384);
    }
    for (int pass = 0; pass < 2; ++pass) {
        for (const double value : values) {
            std::string out = "x";
            AppendShortest(out, value);
            ASSERT_EQ(out, "x" + exact(value)) << value << " pass " << pass;
        }
    }
}

TEST(FixedDecimals, PositionIsBothNumbersInBrackets)
{
    std::mt19937_64 random(5);
    std::vector<std::pair<double, double>> positions = {{14.4214, 50.0}, {-0.00000001, 0.00000006},
                                                        {1e13, -1e13}, {179.99999995, -89.99999995}};
    for (int i = 0; i < 20000; ++i) {
        const double x = std::uniform_real_distribution<double>(-180, 180)(random);
        const double y = std::uniform_real_distribution<double>(-90, 90)(random);
        positions.push_back({x, y});
        positions.push_back({(std::floor(x * 1e7) + 0.5) / 1e7, (std::floor(y * 1e7) + 0.5) / 1e7});
    }
    for (const auto& [x, y] : positions) {
        std::string separate = "[";
        AppendFixed(separate, x, 7);
        separate += ',';
        AppendFixed(separate, y, 7);
        separate += ']';
        std::string together;
        AppendPosition(together, x, y, 7);
        ASSERT_EQ(together, separate) << x << " " << y;
    }
}

} // namespace
} // namespace kladomer::sheetexport
