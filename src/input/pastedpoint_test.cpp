/*
 * Drives the three readers of pasted points through tables of texts, each paired with the point or
 * the refusal it must give. The two tables for ReadWgs84Text stand at file level, while the other
 * readers get their texts inside the tests. A test first checks whether the optional point is
 * there and only then reads its coordinates; a refusal is judged by its message, whole or in part.
 * ReadWgs84Text takes no separators, so its tables hold under one rule for commas, whereas the
 * other two readers are handed the separators with each call.
 */
#include "input/pastedpoint.h"

#include <cmath>
#include <string>
#include <string_view>

#include <gtest/gtest.h>

namespace kladomer {
namespace {

const RegionalSeparators Czech{",", "\u00A0"};
const RegionalSeparators English{".", ","};

// The expected values are signed degrees with the latitude first, whatever the order or letters of
// the text: "33.45J 70.6667Z" gives -33.45 and -70.6667, and "14.4214E 50.0875N" still lists
// 50.0875 first.
struct Accepted {
    const char* text;
    double latitude, longitude;
};

// Praha: 50.0875° N = 50°5.25′ = 50°5′15″; 14.4214° E = 14°25.284′ = 14°25′17.04″.
constexpr Accepted AcceptedTexts[] = {
    // signed decimal degrees
    {"50.0875 14.4214", 50.0875, 14.4214},
    {"50.0875, 14.4214", 50.0875, 14.4214},
    {"50.0875,14.4214", 50.0875, 14.4214},
    {"50.0875; 14.4214", 50.0875, 14.4214},
    {"  50.0875\t14.4214  ", 50.0875, 14.4214},
    {"-33.45 -70.6667", -33.45, -70.6667},
    {"+50.0875 +14.4214", 50.0875, 14.4214},
    {"−33.45, −70.6667", -33.45, -70.6667},   // U+2212 minus
    {"50 14", 50, 14},
    // decimal commas where a comma cannot separate
    {"50,0875 14,4214", 50.0875, 14.4214},
    {"50,0875, 14,4214", 50.0875, 14.4214},
    {"50,0875; 14,4214", 50.0875, 14.4214},
    {"50,14", 50, 14},
    {"50,0875,14,4214", 50.0875, 14.4214},
    {"50.0875,14,4214", 50.0875, 14.4214},
    // hemisphere letters after and before, English and Czech
    {"50.0875N, 14.4214E", 50.0875, 14.4214},
    {"50.0875N 14.4214E", 50.0875, 14.4214},
    {"50.0875 N, 14.4214 E", 50.0875, 14.4214},
    {"N 50.0875 E 14.4214", 50.0875, 14.4214},
    {"N50.0875, E14.4214", 50.0875, 14.4214},
    {"N 50.0875 14.4214 E", 50.0875, 14.4214},
    {"50.0875N E14.4214", 50.0875, 14.4214},
    {"n50.0875 e14.4214", 50.0875, 14.4214},
    {"50.0875S 14.4214V", 50.0875, 14.4214},
    {"50.0875 S, 14.4214 Z", 50.0875, -14.4214},
    {"S 50.0875 V 14.4214", 50.0875, 14.4214},
    {"33.45J 70.6667Z", -33.45, -70.6667},
    {"33.45J 70.6667W", -33.45, -70.6667},
    {"50.0875N 14.4214V", 50.0875, 14.4214},
    // swapped order, the letters say which is which
    {"14.4214E 50.0875N", 50.0875, 14.4214},
    {"E 14.4214, N 50.0875", 50.0875, 14.4214},
    {"14.4214V 50.0875S", 50.0875, 14.4214},
    {"14°25'17.04\"E 50°5'15\"N", 50.0875, 14.4214},
    // degrees and decimal minutes
    {"N 50°5.250', E 14°25.284'", 50.0875, 14.4214},
    {"N 50° 05.250 E 014° 25.284", 50.0875, 14.4214},
    {"50°5.25′ 14°25.284′", 50.0875, 14.4214},
    {"50 5.25 14 25.284", 50.0875, 14.4214},
    // degrees, minutes, seconds with the usual signs
    {"50°5'15.000\"N 14°25'17.040\"E", 50.0875, 14.4214},
    {"50°5′15.000″N 14°25′17.040″E", 50.0875, 14.4214},
    {"50° 5′ 15″ N, 14° 25′ 17,04″ E", 50.0875, 14.4214},
    {"50° 5' 15'' N 14° 25' 17.04'' E", 50.0875, 14.4214},
    {"N 50°5'15\" E 14°25'17.04\"", 50.0875, 14.4214},
    {"50°5'15\" 14°25'17.04\"", 50.0875, 14.4214},
    {"50º5’15” 14º25’17.04”", 50.0875, 14.4214},
    {"49°0'0\"S 70°0'0\"Z", 49, -70},
    // the report's own line
    {"50,0875000° s. š., 14,4214000° v. d.", 50.0875, 14.4214},
    {"33.45° j. š., 70.6667° z. d.", -33.45, -70.6667},
    {"50.0875 s.š. 14.4214 v.d.", 50.0875, 14.4214},
    // the ends of the ranges
    {"90 180", 90, 180},
    {"-90, -180", -90, -180},
};

// A refused row ends the whole test, because ASSERT_TRUE returns from it, and the rows after it
// stay unchecked; a wrong coordinate only marks the test as failed and the loop goes on.
TEST(ReadWgs84Text, AcceptedTexts)
{
    for (const Accepted& row : AcceptedTexts) {
        SCOPED_TRACE(row.text);
        const PastedReading reading = ReadWgs84Text(row.text);
        ASSERT_TRUE(reading.point) << reading.error;
        EXPECT_EQ(reading.point->system, PastedPoint::System::Wgs84);
        // Sums of minutes and seconds round: 14 + 25/60 + 17.04/3600 need not be the very double
        // written as 14.4214. Doubles near 180 lie about 3e-14 apart, so 1e-12 allows for several
        // roundings and is still far below the last digit of the texts in the table.
        EXPECT_NEAR(reading.point->wgs84.latitude, row.latitude, 1e-12);
        EXPECT_NEAR(reading.point->wgs84.longitude, row.longitude, 1e-12);
        EXPECT_EQ(reading.error, "");
    }
}

// The reason is written without the opening of the message and its final full stop, both of which
// the test adds.
struct Refused {
    const char* text;
    const char* reason; // the message after the quoted text
    /// The reason quotes the part at fault, and the message then quotes
    /// nothing else of the text.
    bool quotesPart = false;
};

// Rows side by side mark where one reason gives way to another. Three numbers with fractions are
// one too many, but the whole numbers of "50 14 3" could be 50°14' and 3° or 50° and 14°3', so the
// reason is that the split cannot be decided. In the same way "50,1 14" may start with 50.1 or
// with 50 and 1, while 50.0875.1 is no number at all.
constexpr Refused RefusedTexts[] = {
    {"", "čekám dvě souřadnice, zeměpisnou šířku a délku"},
    {"50.0875", "čekám dvě souřadnice, zeměpisnou šířku a délku"},
    {"50.0875 14.4214 3", "čekám dvě souřadnice, zeměpisnou šířku a délku"},
    {"50 14 3", "nelze rozhodnout, která čísla patří k šířce a která k délce"},
    {"50 5 14 25", "nelze rozhodnout, která čísla patří k šířce a která k délce"},
    {"50.0875, 14.4214, 3", "čekám dvě souřadnice, zeměpisnou šířku a délku"},
    {"50,1 14", "čárka může být desetinná i oddělovat souřadnice"},
    {"50,5,14", "čárka může být desetinná i oddělovat souřadnice"},
    {"50.0875.1 14", "číslo „50.0875.…“ nemá tvar desetinného čísla", true},
    {"91 14", "zeměpisná šířka je větší než 90°"},
    {"91°0'0\"N 14°E", "zeměpisná šířka je větší než 90°"},
    {"14E 91N", "zeměpisná šířka je větší než 90°"},
    {"50 181", "zeměpisná délka je větší než 180°"},
    {"50.0875N 14.4214", "chybí označení polokoule u jedné ze souřadnic"},
    {"50.0875 N 14.4214", "chybí označení polokoule u jedné ze souřadnic"},
    {"50.0875N 14.4214N", "obě souřadnice jsou označeny jako šířka"},
    {"50.0875E 14.4214W", "obě souřadnice jsou označeny jako délka"},
    {"N50.0875N 14.4214E", "u jedné souřadnice stojí dvě označení polokoule"},
    {"-50.0875N 14.4214E", "znaménko a označení polokoule nelze kombinovat"},
    {"50.0875S 14.4214E", "„S“ u délky označené E nebo W může znamenat jih (anglicky) i sever "
                          "(česky); pište N, J nebo znaménko"},
    {"33.45S, 70.6667W", "„S“ u délky označené E nebo W může znamenat jih (anglicky) i sever "
                         "(česky); pište N, J nebo znaménko"},
    {"50°65' 14°", "minuty a vteřiny musí být menší než 60"},
    {"50°5'60\" 14°", "minuty a vteřiny musí být menší než 60"},
    {"50.5°5' 14°", "před minutami a vteřinami musí stát celé stupně a minuty"},
    {"50'5° 14°", "značky stupňů, minut a vteřin nejsou v pořadí ° ′ ″"},
    {"°50 14", "značka stupňů, minut nebo vteřin nestojí za číslem"},
    {"Praha", "nerozumím znaku „P“", true},
    {"50.0875 14.4214 m", "nerozumím znaku „m“", true},
    {"50.0875 × 14.4214", "nerozumím znaku „×“", true},
    {"50.0875 NE 14.4214", "nerozumím znaku „N“", true},
};

TEST(ReadWgs84Text, RefusedTextsAreQuoted)
{
    for (const Refused& row : RefusedTexts) {
        SCOPED_TRACE(row.text);
        const PastedReading reading = ReadWgs84Text(row.text);
        EXPECT_FALSE(reading.point);
        // Whole messages are compared, closing full stop included. "Praha" yields only „P“ inside
        // the reason, whereas "91 14" yields „91 14“ after the opening words and then the reason
        // about the range.
        if (row.quotesPart)
            EXPECT_EQ(reading.error, std::string("Souřadnice WGS 84 nelze přečíst: ") + row.reason + ".");
        else
            EXPECT_EQ(reading.error,
                      std::string("Souřadnice WGS 84 „") + row.text + "“ nelze přečíst: " + row.reason + ".");
    }
}

// A pasted text may hold anything the clipboard had: the message shows its
// control characters and broken UTF-8 visibly and cuts a long text short.
TEST(ReadPastedText, RefusedTextIsQuotedVisiblyAndShort)
{
    const RegionalSeparators czech{",", "\xC2\xA0"};
    // The length is given because the text holds a zero byte, at which a plain literal would end:
    // 5, 0, zero, N, escape, blank, 1, 4, E make 9 bytes.
    const PastedReading control = ReadPastedText(std::string("50\0" "N\x1b 14E", 9), czech);
    EXPECT_FALSE(control.point);
    // Searches for the character; as a string literal "\0" would count as empty and be found at
    // position 0.
    EXPECT_EQ(control.error.find('\0'), std::string::npos) << control.error;
    EXPECT_EQ(control.error.find('\x1b'), std::string::npos) << control.error;
    // The zero byte stands before the N and the escape, so it is the one named, written out as the
    // four characters \x00.
    EXPECT_EQ(control.error, "Souřadnice WGS 84 nelze přečíst: nerozumím znaku „\\x00“.");
    const PastedReading escape = ReadEpsg5514Text("-743000\x1b", czech);
    EXPECT_EQ(escape.error, "Souřadnice EPSG:5514 „-743000\\x1B“ nelze přečíst: čekám dvě čísla, E a N.");

    // The literal is split because a hexadecimal escape takes every hex digit that follows, and
    // the 1043000 would join \xff. That byte occurs nowhere in valid UTF-8.
    const PastedReading broken = ReadEpsg5514Text("-743000 \xff" "1043000", czech);
    EXPECT_EQ(broken.error, "Souřadnice EPSG:5514 nelze přečíst: „\uFFFD1043000“ není číslo.");

    const PastedReading longText = ReadEpsg5514Text(std::string(100000, 'x'), czech);
    EXPECT_LT(longText.error.size(), 1000u);
    // A cut after more than 200 characters would match as well, since find accepts a longer run
    // before the ellipsis; the size limit above bounds it from the other side.
    EXPECT_NE(longText.error.find(std::string(200, 'x') + "\u2026“"), std::string::npos);
}

// Both numbers of a pair are read with the same decimal mark, the locale's or else the other one.
// Under Czech the comma of "-742798,75, -1043010,48" is the decimal mark and cannot separate, so
// the row is refused; "-742798,75 -1043010.48" mixes the marks and fails with either.
TEST(ReadEpsg5514Text, PairsInTheLocaleFormat)
{
    struct Row {
        const char* text;
        const RegionalSeparators* separators;
        bool ok;
        double easting, northing;
    };
    const Row rows[] = {
        {"-742798.75 -1043010.48", &English, true, -742798.75, -1043010.48},
        {"-742798.75, -1043010.48", &English, true, -742798.75, -1043010.48},
        {"-742798.75 , -1043010.48", &English, true, -742798.75, -1043010.48},
        {"-742798,75 -1043010,48", &Czech, true, -742798.75, -1043010.48},
        {"-742798,75; -1043010,48", &Czech, true, -742798.75, -1043010.48},
        {"\t-742798 -1043010 ", &Czech, true, -742798, -1043010},
        {"-742798,75, -1043010,48", &Czech, false, 0, 0},
        // Either decimal mark: a GIS prints a full stop whatever the locale.
        {"-742798.75 -1043010.48", &Czech, true, -742798.75, -1043010.48},
        {"-742798,75 -1043010,48", &English, true, -742798.75, -1043010.48},
        {"-742798,75 -1043010.48", &English, false, 0, 0},
        {"-742798.75", &English, false, 0, 0},
        {"-742798.75 -1043010.48 0", &English, false, 0, 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.text);
        const PastedReading reading = ReadEpsg5514Text(row.text, *row.separators);
        ASSERT_EQ(reading.point.has_value(), row.ok) << reading.error;
        if (row.ok) {
            EXPECT_EQ(reading.point->system, PastedPoint::System::Epsg5514);
            // Equality is exact, because the text and the literal of the row name the same decimal
            // number and no arithmetic on it is expected.
            EXPECT_EQ(reading.point->epsg5514.easting, row.easting);
            EXPECT_EQ(reading.point->epsg5514.northing, row.northing);
        } else {
            // The whole text, or the word at fault alone.
            EXPECT_TRUE(reading.error.starts_with(std::string("Souřadnice EPSG:5514 „") + row.text + "“")
                        || reading.error.starts_with("Souřadnice EPSG:5514 nelze přečíst: „"))
                << reading.error;
        }
    }
}

TEST(ReadPastedText, DegreesAreWgs84AndKilometresEpsg5514)
{
    const PastedReading wgs84 = ReadPastedText("50,0875 14,4214", Czech);
    ASSERT_TRUE(wgs84.point);
    EXPECT_EQ(wgs84.point->system, PastedPoint::System::Wgs84);

    // Read as degrees these values are far beyond 180, so the text goes on to the plane system,
    // where E and N lie in the window of the territory.
    const PastedReading plane = ReadPastedText("-742798,75 -1043010,48", Czech);
    ASSERT_TRUE(plane.point) << plane.error;
    EXPECT_EQ(plane.point->system, PastedPoint::System::Epsg5514);
    EXPECT_EQ(plane.point->epsg5514.easting, -742798.75);

    const PastedReading neither = ReadPastedText("Praha", Czech);
    EXPECT_FALSE(neither.point);
    EXPECT_EQ(neither.error, "Souřadnice WGS 84 nelze přečíst: nerozumím znaku „P“.");
}

// The forms people paste, read alike under Czech and C settings: which
// system, and the point; a refusal names why.
TEST(ReadPastedText, FormsPeoplePasteInBothLocales)
{
    const RegionalSeparators C{".", ""};
    // Inside this test Refused names the enumerator and hides the struct of that name above, so
    // row.kind == Refused compares two kinds.
    enum Kind { Wgs84, Epsg5514, Refused };
    struct Row {
        const char* text;
        Kind kind;
        double a, b;           // latitude, longitude or E, N
        const char* reason;    // a piece of the refusal
    };
    // The three rows outside the window break different bounds: the positive pair has the wrong
    // signs, N = -1500000 lies below -1400000, and E = -5000 lies above -10000. Among the links, x
    // is the longitude and y the latitude, so "x=14.4214&y=50.0875" comes out swapped; "#map=17/…"
    // has the zoom first; %2C stands for a comma; and what follows the second number of
    // "geo:-33.45,-70.6667,520;u=35" does not touch the point.
    const Row rows[] = {
        // Decimal commas with a blank between: one comma in each number.
        {"50,1 14,5", Wgs84, 50.1, 14.5, nullptr},
        {"-33,45 -70,6667", Wgs84, -33.45, -70.6667, nullptr},
        {"50,1 14", Refused, 0, 0, "čárka může být desetinná i oddělovat souřadnice"},
        // EPSG:5514 as GIS programs print it, and with decimal commas.
        {"-742798.75 -1043010.48", Epsg5514, -742798.75, -1043010.48, nullptr},
        {"-742798,75 -1043010,48", Epsg5514, -742798.75, -1043010.48, nullptr},
        {"-742798.75, -1043010.48", Epsg5514, -742798.75, -1043010.48, nullptr},
        // Only within the window of the territory, never any two numbers.
        {"742798.75 1043010.48", Refused, 0, 0, "ani souřadnice EPSG:5514 na území"},
        {"-742798.75 -1500000", Refused, 0, 0, "ani souřadnice EPSG:5514 na území"},
        {"-5000 -1043010", Refused, 0, 0, "ani souřadnice EPSG:5514 na území"},
        // Links.
        {"geo:50.0875,14.4214", Wgs84, 50.0875, 14.4214, nullptr},
        {"geo:-33.45,-70.6667,520;u=35", Wgs84, -33.45, -70.6667, nullptr},
        {"GEO:50.0875,14.4214?z=15", Wgs84, 50.0875, 14.4214, nullptr},
        {"https://www.openstreetmap.org/?mlat=50.0875000&mlon=14.4214000#map=15/50.0875000/14.4214000",
         Wgs84, 50.0875, 14.4214, nullptr},
        {"https://www.openstreetmap.org/#map=17/50.08750/14.42140", Wgs84, 50.0875, 14.4214, nullptr},
        {"https://www.google.com/maps/@50.0875,14.4214,15z", Wgs84, 50.0875, 14.4214, nullptr},
        {"https://mapy.cz/zakladni?x=14.4214&y=50.0875&z=15", Wgs84, 50.0875, 14.4214, nullptr},
        {"https://maps.google.com/?q=50.0875%2C14.4214", Wgs84, 50.0875, 14.4214, nullptr},
        {"https://example.com/place/Praha", Refused, 0, 0, "odkazům tohoto druhu nerozumím"},
        {"geo:Praha", Refused, 0, 0, "odkaz geo: nemá tvar geo:šířka,délka"},
        // Decorated pairs.
        {"(50.0875, 14.4214)", Wgs84, 50.0875, 14.4214, nullptr},
        {"[50.0875, 14.4214]", Wgs84, 50.0875, 14.4214, nullptr},
        {"Lat: 50.0875 Lon: 14.4214", Wgs84, 50.0875, 14.4214, nullptr},
        {"latitude=50.0875, longitude=14.4214", Wgs84, 50.0875, 14.4214, nullptr},
        {"Lat: 50.0875N Lng: 14.4214E", Wgs84, 50.0875, 14.4214, nullptr},
        {"Praha", Refused, 0, 0, "nerozumím znaku „P“"},
    };
    // Each row runs under both settings and must come out the same, so each accepted plane pair
    // meets a foreign decimal mark in one of the runs: "-742798.75 -1043010.48" under Czech,
    // "-742798,75 -1043010,48" under C.
    for (const RegionalSeparators* separators : {&Czech, &C}) {
        for (const Row& row : rows) {
            SCOPED_TRACE(std::string(row.text) + " with " + separators->decimal);
            const PastedReading reading = ReadPastedText(row.text, *separators);
            if (row.kind == Refused) {
                EXPECT_FALSE(reading.point);
                EXPECT_NE(reading.error.find(row.reason), std::string::npos) << reading.error;
                // The text is quoted, or the part of it at fault is.
                if (std::string_view(row.reason).find("znaku") == std::string_view::npos) {
                    EXPECT_NE(reading.error.find(row.text), std::string::npos) << reading.error;
                }
                continue;
            }
            ASSERT_TRUE(reading.point) << reading.error;
            if (row.kind == Wgs84) {
                ASSERT_EQ(reading.point->system, PastedPoint::System::Wgs84);
                // Allows four units in the last place, tighter than 1e-12, since these rows hold
                // plain decimal degrees and there are no minutes or seconds to add.
                EXPECT_DOUBLE_EQ(reading.point->wgs84.latitude, row.a);
                EXPECT_DOUBLE_EQ(reading.point->wgs84.longitude, row.b);
            } else {
                ASSERT_EQ(reading.point->system, PastedPoint::System::Epsg5514);
                EXPECT_EQ(reading.point->epsg5514.easting, row.a);
                EXPECT_EQ(reading.point->epsg5514.northing, row.b);
            }
        }
    }
}

} // namespace
} // namespace kladomer
