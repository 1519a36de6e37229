/*
 * Checks the text writers against references that reach the same answer by another route:
 * hand-written pairs, std::to_chars, two numbers appended separately, and a thread with nothing
 * kept yet. The random values come from generators with fixed seeds, so a failing value comes up
 * again on the next run. The last test depends on state that lives as long as its thread, so the
 * order in which it writes the sheets is part of what it checks.
 */
#include "export/sheetexport.h"

#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <functional>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "export/jsonwriter.h"

namespace kladomer::sheetexport {
namespace {

TEST(TsvText, QuotedOnlyWhenItHoldsASeparatorOrAQuote)
{
    // A lone quote becomes four characters: the opening quote, the quote doubled, and the closing
    // one. An empty field stays empty rather than becoming a pair of quotes.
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
    // At seven places 0.00000006 rounds up to one unit of the last place, 179.99999999 carries
    // through every digit to 180, and -0.00000001 rounds to zero and must lose its sign.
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
        // The longest finite double has 309 digits before the point, so a sign, a point and nine
        // decimals still fit.
        char buffer[400];
        const auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, decimals);
        std::string text(buffer, result.ptr);
        // Zeros are stripped only behind a decimal point; with 0 decimals the text "10" would
        // otherwise become "1".
        if (text.find('.') != std::string::npos) {
            while (text.back() == '0')
                text.pop_back();
            if (text.back() == '.')
                text.pop_back();
        }
        return text == "-0" ? std::string("0") : text;
    };
    std::mt19937_64 random(7);
    // 0.5, 1.5 and 2.5 are exact in binary and so true ties at 0 decimals, while 0.00000005 is not
    // exact and falls to one side of its tie.
    std::vector<double> values = {0.0, -0.0, 0.5, -0.5, 1.5, 2.5, 0.00000005, -0.00000005, 0.12345675, 1e-300,
                                  123456789.123, 8.1e12, -9e15, 1e22, 14.99999995, -745000.00005};
    // Each round adds a value and a neighbour of a tie: 1.25 gives 12500000.5 / 1e7 = 1.25000005,
    // moved by one representable step up or down.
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
            // ASSERT stops at the first difference, where EXPECT could print a line for each of
            // over a million comparisons.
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
        // Without a precision, std::to_chars gives the fewest digits that read back to the same
        // double; in fixed form 1e-300 takes 302 characters.
        char buffer[400];
        const auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed);
        return std::string(buffer, result.ptr);
    };
    // Negative zero keeps its sign here, unlike in AppendFixed. The values around 2^53 =
    // 9007199254740992 mark where doubles stop holding every whole number; the literal ending in
    // 993 is itself stored as 992.
    std::vector<double> values = {0.0, -0.0, 700000, -1043000.5, 49.333333333333336, 9007199254740991.0,
                                  9007199254740992.0, -9007199254740993.0, 1e22, 0.1, 1e-300, 0.00000001};
    std::mt19937_64 random(11);
    for (int i = 0; i < 50000; ++i) {
        values.push_back(std::uniform_real_distribution<double>(-1e6, 1e6)(random));
        values.push_back(std::floor(std::uniform_real_distribution<double>(-1e16, 1e16)(random)));
        // Steps of 1/384 from 48 to about 53.2 give only some 2000 different values in 50000
        // draws, so many repeat within a single pass.
        values.push_back(48 + std::floor(std::uniform_real_distribution<double>(0, 2000)(random)) / 384);
    }
    for (int pass = 0; pass < 2; ++pass) {
        for (const double value : values) {
            // The leading "x" shows that the number is appended and that text already there
            // survives.
            std::string out = "x";
            AppendShortest(out, value);
            ASSERT_EQ(out, "x" + exact(value)) << value << " pass " << pass;
        }
    }
}

TEST(FixedDecimals, PositionIsBothNumbersInBrackets)
{
    std::mt19937_64 random(5);
    // At seven places 1e13 is 1e20 units, more than a 64-bit integer holds; 179.99999995 lies at
    // the half step between 179.9999999 and 180.
    std::vector<std::pair<double, double>> positions = {{14.4214, 50.0}, {-0.00000001, 0.00000006},
                                                        {1e13, -1e13}, {179.99999995, -89.99999995}};
    for (int i = 0; i < 20000; ++i) {
        const double x = std::uniform_real_distribution<double>(-180, 180)(random);
        const double y = std::uniform_real_distribution<double>(-90, 90)(random);
        positions.push_back({x, y});
        positions.push_back({(std::floor(x * 1e7) + 0.5) / 1e7, (std::floor(y * 1e7) + 0.5) / 1e7});
    }
    for (const auto& [x, y] : positions) {
        // The reference is built with AppendFixed, which the tests above compare with
        // std::to_chars.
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
// The features of a sheet this thread wrote on an earlier run come from the
// text kept for it: a sheet met again is written as before, and a sheet that
// differs from a kept one in any member, however little, is written as a
// thread that never met the other would write it.
TEST(GeoJsonFeatures, SheetMetAgainOrChangedIsWrittenAsFromAFreshThread)
{
    SheetRecord imw;
    imw.series = SheetSeries::Imw;
    imw.scale = 1000000;
    imw.designation = "M-33";
    imw.geographicFrame = GeographicFrame{48, 52, 12, 18};
    SheetRecord ztl;
    ztl.series = SheetSeries::Sjtsk;
    ztl.scale = 100000;
    ztl.designation = "ZTL 12-43";
    ztl.planeFrame = PlaneFrame{650000, 700000, 1050000, 1100000};
    // The only base with a south edge of 0, hence the only one that the change of the zero's sign
    // can touch.
    SheetRecord equator = imw;
    equator.designation = "NA-31";
    equator.geographicFrame = GeographicFrame{0, 4, 0, 6};
    SheetRecord nomenclature;
    nomenclature.series = SheetSeries::Nomenclature;
    nomenclature.designation = "12-43";

    using Change = std::function<void(SheetRecord&)>;
    const std::vector<std::pair<const char*, Change>> changes = {
        {"designation", [](SheetRecord& s) { s.designation += "-a"; }},
        {"scale", [](SheetRecord& s) { s.scale = s.scale == 0 ? 50000 : s.scale / 2; }},
        {"series", [](SheetRecord& s) { s.series = SheetSeries::LargeScale; }},
        {"role", [](SheetRecord& s) { s.role = "neighbour"; }},
        {"direction", [](SheetRecord& s) { s.role = "neighbour", s.direction = "NE"; }},
        {"datum", [](SheetRecord& s) { s.pulkovo = true; }},
        {"frame by an ulp", [](SheetRecord& s) {
             // 18 becomes 18.000000000000004, a difference that rounding to seven places would
             // hide.
             if (s.geographicFrame)
                 s.geographicFrame->east = std::nextafter(s.geographicFrame->east, 90.0);
             if (s.planeFrame)
                 s.planeFrame->xMin = std::nextafter(s.planeFrame->xMin, 0.0);
         }},
        {"frame of the other kind", [](SheetRecord& s) {
             // SheetRing looks at the plane frame first, so a plane frame added to a geographic
             // sheet changes its ring, while a geographic one added to a plane sheet does not.
             if (s.planeFrame)
                 s.geographicFrame = GeographicFrame{49, 50, 14, 15};
             else
                 s.planeFrame = PlaneFrame{650000, 700000, 1050000, 1100000};
         }},
        {"zero of the other sign", [](SheetRecord& s) {
             // 0.0 == -0.0 holds, so a comparison by value would take the two frames for the same;
             // only their bits differ.
             if (s.geographicFrame && s.geographicFrame->south == 0)
                 s.geographicFrame->south = -0.0;
         }},
    };
    // Runs on the calling thread and so uses whatever that thread has kept.
    const auto features = [](const SheetRecord& sheet) {
        PointResult result;
        result.input = "sjtsk 743000 1043000";
        result.sheets = {sheet};
        std::string out;
        AppendGeoJsonSheetFeatures(result, out);
        return out;
    };
    const auto fromFreshThread = [&](const SheetRecord& sheet) {
        std::string out;
        // The join comes before the return because the thread writes to the local string by
        // reference.
        std::thread([&] { out = features(sheet); }).join();
        return out;
    };
    for (const auto& [name, change] : changes) {
        // A change that is no change for a kind of sheet (the datum of a
        // plane frame) is left out for it, but every change is one for some.
        bool changesSome = false;
        for (const SheetRecord& base : {imw, equator, ztl, nomenclature}) {
            SheetRecord changed = base;
            change(changed);
            SCOPED_TRACE(base.designation + ", changed in its " + name);
            // Both expected texts are made on threads of their own, so making them leaves nothing
            // kept on this one.
            const std::string baseText = fromFreshThread(base), changedText = fromFreshThread(changed);
            if (baseText == changedText)
                continue;
            changesSome = true;
            // The order matters: the base is written first so that it can be kept, the changed
            // sheet must then not get the base's text, and the base written again must not get the
            // changed one's.
            EXPECT_EQ(features(base), baseText);
            EXPECT_EQ(features(changed), changedText);
            EXPECT_EQ(features(base), baseText);
        }
        EXPECT_TRUE(changesSome) << name;
    }
}

} // namespace kladomer::sheetexport
