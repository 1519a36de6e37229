/*
 * Checks how the input panel's text fields become the point of the Czech and the world map,
 * including what is left of a point when a field cannot be converted. Two builders make a panel in
 * one input mode, and each test runs a table of such panels through one reader. A row states both
 * expected coordinates and the expected message, so values kept after a failure are checked as
 * strictly as good ones. The S-JTSK and geographic tables for Prague describe the same place,
 * which ties the two input modes and the two maps together.
 */
#include "overview/mappoint.h"

#include <gtest/gtest.h>

namespace kladomer {
namespace {

// The decimal sign is a comma here, so the rows with a decimal point, "743.000" and "17.2", must
// fail instead of being read as numbers.
const RegionalSeparators Czech{",", "\u00a0"};

InputPanel Sjtsk(std::string y, std::string x)
{
    InputPanel panel;
    panel.mode = InputMode::Sjtsk;
    panel.yText = std::move(y);
    panel.xText = std::move(x);
    return panel;
}

// Hemispheres and the prime meridian keep the panel's defaults, which the tables count as north,
// east and Greenwich; rows that need others set the flags afterwards.
InputPanel Geographic(std::string latD, std::string latM, std::string latS, std::string lonD,
                      std::string lonM, std::string lonS)
{
    InputPanel panel;
    panel.mode = InputMode::Geographic;
    panel.latDeg = std::move(latD);
    panel.latMin = std::move(latM);
    panel.latSec = std::move(latS);
    panel.lonDeg = std::move(lonD);
    panel.lonMin = std::move(lonM);
    panel.lonSec = std::move(lonS);
    return panel;
}

// The message quotes the text as typed, so an empty field gives two quotes with nothing between
// them.
std::string NotANumber(const std::string& text) { return "'" + text + "' is not a valid floating point value"; }

// The fields left in the S-JTSK panel are ignored in geographic mode and the
// other way round.
TEST(ReadCzechMapPoint, SjtskFields)
{
    struct Case {
        // Names the row in a failure message; the EXPECT checks do not stop the loop, so several
        // rows can fail in one run.
        const char* what;
        InputPanel panel;
        double y, x;
        std::optional<std::string> error;
    };
    InputPanel geographicLeftOver = Sjtsk("", "");
    // This text would fail to convert if it were read, so a result without a message proves that
    // S-JTSK mode leaves it alone.
    geographicLeftOver.latDeg = "x";
    const Case cases[] = {
        {"both empty: no point, no message", geographicLeftOver, 0, 0, std::nullopt},
        {"both given", Sjtsk("743000", "1043000"), 743000, 1043000, std::nullopt},
        {"regional decimal comma", Sjtsk(" 743000,25 ", "1043000,5"), 743000.25, 1043000.5, std::nullopt},
        {"X empty: Y kept, X stays 0", Sjtsk("600000", ""), 600000, 0, NotANumber("")},
        {"Y empty: X not read", Sjtsk("", "1043000"), 0, 0, NotANumber("")},
        {"Y malformed", Sjtsk("743.000", "1043000"), 0, 0, NotANumber("743.000")},
        {"X malformed", Sjtsk("743000", "abc"), 743000, 0, NotANumber("abc")},
        // No range check: far outside the territory is taken as it is.
        {"huge values", Sjtsk("1E12", "-5"), 1e12, -5, std::nullopt},
    };
    for (const Case& c : cases) {
        const CzechMapPoint point = ReadCzechMapPoint(c.panel, Czech);
        // Exact comparison works because the numbers pass through without arithmetic, and
        // fractions such as 0.25 and 0.5 are exact in binary.
        EXPECT_EQ(point.y, c.y) << c.what;
        EXPECT_EQ(point.x, c.x) << c.what;
        // An empty optional equals only another empty one, so an unexpected message fails the row
        // just as a missing one does.
        EXPECT_EQ(point.conversionError, c.error) << c.what;
    }
}

TEST(ReadCzechMapPoint, GeographicFields)
{
    struct Case {
        const char* what;
        InputPanel panel;
        // Metres; a tolerance of 0 demands the exact value, which suits the rows that must stay at
        // 0.
        double y, x, tolerance;
        std::optional<std::string> error;
    };
    // Y 743000, X 1043000 lies at 50°5′17.26562″ N, 14°25′11.13642″ E of
    // Greenwich, 32°5′10.87182″ E of Ferro; the seconds are rounded to
    // 1e-5″, about a third of a millimetre.
    InputPanel prague = Geographic("50", "5", "17,26562", "14", "25", "11,13642");
    // The same place as above: 32°5′10.87182″ less 14°25′11.13642″ is 17°39′59.7354″, the
    // 17.6665931666667° between the two meridians.
    InputPanel pragueFerro = Geographic("50", "5", "17,26562", "32", "5", "10,87182");
    pragueFerro.ferro = true;
    InputPanel oneEmpty = Geographic("50", "5", "17", "14", "", "11");
    // A complete S-JTSK point stands beside the empty minutes field, so falling back to it would
    // give 743000 and 1043000 instead of 0 and 0.
    oneEmpty.yText = "743000";
    oneEmpty.xText = "1043000";
    const Case cases[] = {
        {"Greenwich longitude", prague, 743000, 1043000, 0.01, std::nullopt},
        {"Ferro longitude", pragueFerro, 743000, 1043000, 0.01, std::nullopt},
        {"one field empty: no point, no message", oneEmpty, 0, 0, 0, std::nullopt},
        {"latitude field malformed", Geographic("50", "5", "17.2", "14", "25", "11"), 0, 0, 0,
         NotANumber("17.2")},
        {"longitude field malformed", Geographic("50", "5", "17", "14", "x", "11"), 0, 0, 0,
         NotANumber("x")},
    };
    for (const Case& c : cases) {
        const CzechMapPoint point = ReadCzechMapPoint(c.panel, Czech);
        EXPECT_NEAR(point.y, c.y, c.tolerance) << c.what;
        EXPECT_NEAR(point.x, c.x, c.tolerance) << c.what;
        EXPECT_EQ(point.conversionError, c.error) << c.what;
    }
}

TEST(ReadWorldMapPoint, SjtskFields)
{
    struct Case {
        const char* what;
        InputPanel panel;
        double latitude, longitude;
        std::optional<std::string> error;
    };
    const Case cases[] = {
        {"both empty: no point", Sjtsk("", ""), 100, 200, std::nullopt},
        // Prague: φ 50.088129339754, λ 14.419760116517 east of Greenwich.
        {"Prague", Sjtsk("743000", "1043000"), 50.088129339754, 14.419760116517, std::nullopt},
        // The projection runs only after both numbers are read.
        {"X empty: still no point", Sjtsk("743000", ""), 100, 200, NotANumber("")},
        {"Y malformed", Sjtsk("7a", "1043000"), 100, 200, NotANumber("7a")},
    };
    for (const Case& c : cases) {
        const WorldMapPoint point = ReadWorldMapPoint(c.panel, Czech);
        // A billionth of a degree is about a tenth of a millimetre on the ground.
        EXPECT_NEAR(point.latitude, c.latitude, 1e-9) << c.what;
        EXPECT_NEAR(point.longitude, c.longitude, 1e-9) << c.what;
        EXPECT_EQ(point.conversionError, c.error) << c.what;
    }
}

TEST(ReadWorldMapPoint, GeographicFields)
{
    struct Case {
        const char* what;
        InputPanel panel;
        double latitude, longitude;
        std::optional<std::string> error;
    };
    // The panel is taken by value, so the shared panels below stay unchanged and can serve several
    // rows.
    auto with = [](InputPanel panel, bool south, bool west, bool ferro) {
        panel.south = south;
        panel.west = west;
        panel.ferro = ferro;
        return panel;
    };
    const InputPanel zero = Geographic("0", "0", "0", "0", "0", "0");
    const InputPanel pole = Geographic("90", "0", "0", "180", "0", "0");
    // West, the longitude is −200, and adding 360 gives 160. East, it stays 200, the same number
    // as the no-point longitude, so only the latitude of 10.5 shows that a point was read.
    const InputPanel far = Geographic("10", "30", "0", "200", "0", "0");
    // The order of steps shows in the western Ferro row: the sign comes first, giving −170, then
    // the shift to −187.67, and only then the 360, giving about 172.33. In the last row the kept
    // latitude is −50.5, so its sign is applied before the longitude fails.
    const Case cases[] = {
        {"0 N 0 E nudged", zero, 0.00000001, 0.00000001, std::nullopt},
        {"0 S 0 W nudged, then negated", with(zero, true, true, false), -0.00000001, -0.00000001,
         std::nullopt},
        {"90 N 180 E", pole, 90, 180, std::nullopt},
        // −180 is not below −180: it stays.
        {"90 S 180 W", with(pole, true, true, false), -90, -180, std::nullopt},
        {"200 W comes round to 160 E", with(far, false, true, false), 10.5, 160, std::nullopt},
        {"200 E stays 200", far, 10.5, 200, std::nullopt},
        // 17°40′ east of Ferro is 0.0000735° east of Greenwich.
        {"Ferro longitude near Greenwich", with(Geographic("51", "28", "40", "17", "40", "0"), false, false, true),
         51 + 28.0 / 60 + 40.0 / 3600, 17 + 40.0 / 60 - 17.6665931666667, std::nullopt},
        {"Ferro longitude, western", with(Geographic("1", "0", "0", "170", "0", "0"), false, true, true),
         1, -187.6665931666667 + 360, std::nullopt},
        {"one field empty: no point, no message", Geographic("50", "", "0", "14", "0", "0"), 100, 200,
         std::nullopt},
        {"latitude malformed: no point", Geographic("5O", "0", "0", "14", "0", "0"), 100, 200,
         NotANumber("5O")},
        {"longitude malformed: latitude kept", with(Geographic("50", "30", "0", "14", "0", "1e"), true, false, false),
         -50.5, 200, NotANumber("1e")},
    };
    for (const Case& c : cases) {
        const WorldMapPoint point = ReadWorldMapPoint(c.panel, Czech);
        // Much finer than the 0.00000001 nudge, so a lost nudge or a wrong sign on it fails, while
        // rounding in the sum of degrees, minutes and seconds passes.
        EXPECT_NEAR(point.latitude, c.latitude, 1e-12) << c.what;
        EXPECT_NEAR(point.longitude, c.longitude, 1e-12) << c.what;
        EXPECT_EQ(point.conversionError, c.error) << c.what;
    }
}

} // namespace
} // namespace kladomer
