#include "export/sheetexport.h"

#include <gtest/gtest.h>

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

} // namespace
} // namespace kladomer::sheetexport
