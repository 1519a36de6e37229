/*
 * Feeds small GeoJSON and WKT texts to ReadAreaText, and real paths to ReadAreaFile, then checks
 * either the polygon in the S-JTSK plane or the Czech error. Two helpers build the GeoJSON, and
 * two of the tests run tables of cases through one loop. Refusals are matched by a fragment of the
 * message, so wording outside the fragment may change freely. A refused table case must also leave
 * no polygons behind, so a caller never sees a partial area.
 */
#include "cli/areafile.h"

#include <cmath>
#include <filesystem>
#include <fstream>

#include <gtest/gtest.h>
#include <unistd.h>

namespace kladomer::cli {
namespace {

// A square in EPSG:5514 inside the sheet Praha 7-1/24 (Y 742 500 to
// 743 125, X 1 042 500 to 1 043 000).
constexpr const char* SquareRing = "[[-742600,-1042600],[-743000,-1042600],[-743000,-1042900],[-742600,-1042900],"
                                   "[-742600,-1042600]]";

// Both arguments are raw JSON pasted in unquoted: `crs` is a whole value such as an object, and
// `rings` is one ring or several joined by commas. Nothing is checked or escaped, which lets the
// tests pass malformed numbers such as NaN through to the reader.
std::string Geojson(const std::string& crs, const std::string& rings)
{
    // An empty `crs` leaves the member out altogether instead of writing an empty one, so the
    // reader falls back to the option or to WGS 84.
    return "{\"type\":\"Polygon\"" + (crs.empty() ? std::string() : ",\"crs\":" + crs)
           + ",\"coordinates\":[" + rings + "]}";
}

std::string NamedCrs(const std::string& name) { return "{\"type\":\"name\",\"properties\":{\"name\":\"" + name + "\"}}"; }

TEST(AreaFile, SystemsNamedInEveryCommonFormAndOthersRefusedByName)
{
    struct Case {
        std::string text;
        // The --polygon-crs value, as ReadAreaText takes it; empty when the option is not given.
        std::string option;
        const char* says; // empty: read as the square in EPSG:5514
    };
    // The first nine cases must be read as the square, the others refused. Refusal goes by the
    // code, not by how the numbers look: EPSG:5513 comes with the very square that EPSG:5514
    // accepts. A file and an option that disagree are refused rather than one overruling the
    // other, and WKT with neither SRID nor option is refused, although GeoJSON would default to
    // WGS 84.
    const Case cases[] = {
        {Geojson(NamedCrs("EPSG:5514"), SquareRing), "", ""},
        {Geojson(NamedCrs("urn:ogc:def:crs:EPSG::5514"), SquareRing), "", ""},
        {Geojson(NamedCrs("urn:ogc:def:crs:EPSG:9.8.15:5514"), SquareRing), "", ""},
        {Geojson(NamedCrs("http://www.opengis.net/def/crs/EPSG/0/5514"), SquareRing), "", ""},
        {Geojson("{\"type\":\"EPSG\",\"properties\":{\"code\":5514}}", SquareRing), "", ""},
        {Geojson(NamedCrs("EPSG:5514"), SquareRing), "epsg5514", ""},
        {Geojson("", SquareRing), "epsg5514", ""},
        {"SRID=5514;POLYGON ((-742600 -1042600, -743000 -1042600, -743000 -1042900, -742600 -1042900, "
         "-742600 -1042600))",
         "", ""},
        {"POLYGON Z ((-742600 -1042600 1, -743000 -1042600 1, -743000 -1042900 1, -742600 -1042900 1, "
         "-742600 -1042600 1))",
         "epsg5514", ""},

        {Geojson(NamedCrs("EPSG:3857"), "[[1600000,6450000],[1601000,6450000],[1601000,6451000],[1600000,6450000]]"),
         "", "je v systému EPSG:3857, který --polygon nepřevádí"},
        {Geojson(NamedCrs("urn:ogc:def:crs:EPSG::4818"), "[[14.4,50.07],[14.45,50.07],[14.45,50.1],[14.4,50.07]]"),
         "", "je v systému EPSG:4818"},
        {Geojson(NamedCrs("EPSG:5513"), SquareRing), "", "je v systému EPSG:5513"},
        {Geojson(NamedCrs("EPSG:32633"), "[[450000,5550000],[451000,5550000],[451000,5551000],[450000,5550000]]"), "",
         "je v systému EPSG:32633"},
        {Geojson(NamedCrs("Krovak"), SquareRing), "", "je v systému Krovak"},
        {Geojson("{\"type\":\"link\",\"properties\":{\"href\":\"x.prj\"}}", SquareRing), "",
         "neříká systém jménem ani kódem EPSG"},
        {"SRID=3857;POLYGON ((1600000 6450000, 1601000 6450000, 1601000 6451000, 1600000 6450000))", "",
         "je v systému EPSG:3857"},
        {Geojson(NamedCrs("EPSG:5514"), SquareRing), "wgs84", "ne v tom, který říká --polygon-crs"},
        {"POLYGON ((-742600 -1042600, -743000 -1042600, -743000 -1042900, -742600 -1042600))", "",
         "uveďte --polygon-crs"},
    };
    for (const Case& c : cases) {
        const AreaFileReading r = ReadAreaText(c.text, "f", c.option);
        if (*c.says != '\0') {
            EXPECT_NE(r.error.find(c.says), std::string::npos) << c.text << "\n" << r.error;
            EXPECT_TRUE(r.polygons.empty());
            continue;
        }
        // ASSERT rather than EXPECT, because the lines below index into the polygons and rings and
        // would run past the end of an empty vector.
        ASSERT_EQ(r.error, "") << c.text;
        ASSERT_EQ(r.polygons.size(), 1u);
        ASSERT_EQ(r.polygons[0].rings.size(), 1u);
        const auto& ring = r.polygons[0].rings[0];
        ASSERT_EQ(ring.size(), 4u) << "the closing vertex is not repeated";
        // The plane's y and x are the easting and northing with the sign turned: -742600, -1042600
        // becomes y 742600, x 1042600. The comparison is exact because EPSG:5514 input needs no
        // transformation that could round it. Checking the opposite corner too shows that the
        // vertices keep their order.
        EXPECT_EQ(ring[0].y, 742600);
        EXPECT_EQ(ring[0].x, 1042600);
        EXPECT_EQ(ring[2].y, 743000);
        EXPECT_EQ(ring[2].x, 1042900);
    }
}

TEST(AreaFile, BesselLatitudeAndLongitudeGoThroughTheKrovakProjectionAlone)
{
    // 50° N, 14.5° E on the Bessel ellipsoid (Greenwich as EPSG counts it)
    // is E −738 632.3835, N −1 053 490.7392 in EPSG:5514's own conversion
    // (cs2cs EPSG:4156 EPSG:5514, PROJ 9.1.1).
    const std::string ring = "[[14.5,50],[14.501,50],[14.501,50.001],[14.5,50]]";
    const AreaFileReading r = ReadAreaText(Geojson(NamedCrs("EPSG:4156"), ring), "f", "");
    ASSERT_EQ(r.error, "");
    // The first vertex, longitude 14.5 and latitude 50, is the position whose reference values are
    // given above. Cutting the edges into pieces only adds vertices between the file's own, so
    // index 0 still names it.
    const PlaneVertex v = r.polygons.at(0).rings.at(0).at(0);
    EXPECT_NEAR(v.y, 738632.3835, 0.002);
    EXPECT_NEAR(v.x, 1053490.7392, 0.002);
    // The same numbers read as WGS 84 lie about 100 m away.
    const AreaFileReading w = ReadAreaText(Geojson("", ring), "f", "");
    ASSERT_EQ(w.error, "");
    const PlaneVertex u = w.polygons.at(0).rings.at(0).at(0);
    // Half the expected distance is enough: the limit only has to show that WGS 84 goes through a
    // datum shift and the Bessel positions do not.
    EXPECT_GT(std::hypot(u.y - v.y, u.x - v.x), 50);
}

TEST(AreaFile, PolygonsNotDrawnAsValidAndNumbersThatAreNotNumbersAreRefusedWithTheirPlace)
{
    const std::string crs = NamedCrs("EPSG:5514");
    struct Case {
        std::string text;
        const char* says;
    };
    // Places in messages count from 1. In the nan case "SRID=5514;POLYGON ((" takes 20 characters
    // and the two vertices with their separators 36, so the bad number starts at column 57. The
    // bow-tie's edges 1-2 and 3-4 meet at Y 742 800, X 1 042 750.
    const Case cases[] = {
        // The shell alone gives Praha 7-1/24; a hole wholly outside it must
        // not take that sheet away silently.
        {Geojson(crs, std::string(SquareRing)
                          + ",[[-744000,-1042600],[-744100,-1042600],[-744100,-1042700],[-744000,-1042600]]"),
         "f: Díra 1 neleží uvnitř vnější hranice"},
        // A bow-tie crossing inside Praha 7-1/24, whose lobes would cancel.
        {Geojson(crs, "[[-741900,-1041600],[-743700,-1043900],[-741900,-1043900],[-743700,-1041600],"
                      "[-741900,-1041600]]"),
         "f: Vnější hranice protíná sama sebe: hrana od vrcholu 3 k vrcholu 4 a hrana od vrcholu 1 k vrcholu 2"},
        {Geojson(crs, "[[-742600,-1042600],[-743000,-1042600],[-743000,-1042900],[-742600,-1042900]]"),
         "Vnější hranice není uzavřená"},
        {"{\"type\":\"MultiPolygon\",\"crs\":" + crs + ",\"coordinates\":[[" + SquareRing + "],[[[-742600,-1042600],"
             "[-743000,-1042600],[-742600,-1042600]]]]}",
         "f: polygon 2: Vnější hranice má jen 3 vrcholy"},
        {"SRID=5514;POLYGON ((-742600 -1042600, -743000 -1042600, nan nan, -742600 -1042900, -742600 -1042600))",
         "NaN a nekonečno nejsou souřadnice) (řádek 1, sloupec 57)"},
        {"SRID=5514;POLYGON ((-742600 -1042600, -743000 -1042600, -inf 5, -742600 -1042900, -742600 -1042600))",
         "NaN a nekonečno nejsou souřadnice"},
        {"SRID=5514;POLYGON ((-742600 -1042600, -743000 -1042600, 1e999 5, -742600 -1042900, -742600 -1042600))",
         "číslo mimo rozsah"},
        {Geojson(crs, "[[-742600,-1042600],[-743000,-nan],[-743000,-1042900],[-742600,-1042600]]"),
         "není platný GeoJSON: číslo není zapsáno, jak je JSON píše (NaN a nekonečno nejsou čísla) (řádek 1, sloupec"},
        {Geojson(crs, "[[-742600,-1042600],[-743000,-inf],[-743000,-1042900],[-742600,-1042600]]"), "NaN a nekonečno"},
        {Geojson(crs, "[[-742600,-1042600],[NaN,1],[-743000,-1042900],[-742600,-1042600]]"), "není platný GeoJSON"},
        {Geojson(crs, "[[-742600,-1042600],[-743000,1e400],[-743000,-1042900],[-742600,-1042600]]"),
         "číslo mimo rozsah"},
        {Geojson(crs, "[[-742600,-1042600],[-743000],[-743000,-1042900],[-742600,-1042600]]"),
         "poloha má méně než dvě čísla"},
        {"{\"type\":\"Polygon\",\"coordinates\":[[14.4,50.07],[14.45,50.07],[14.45,50.1],[14.4,50.07]]}",
         "Polygon se špatnými souřadnicemi"},
        {"{\"type\":\"Polygon\",\"coordinates\":[[[14.4,50.07],[14.45,50.07],[14.45,50.1],[14.4,50.07]],[[1,2]],[]]}",
         "prázdné pole souřadnic"},
        {"{\"type\":\"Polygon\",\"coordinates\":[[[14.4,95],[14.45,50.07],[14.45,50.1],[14.4,95]]]}",
         "f: vnější hranice, vrchol 1: poloha WGS 84 mimo rozsah"},
    };
    for (const Case& c : cases) {
        const AreaFileReading r = ReadAreaText(c.text, "f", "");
        EXPECT_NE(r.error.find(c.says), std::string::npos) << c.text << "\n" << r.error;
        // Holds for the MultiPolygon too: its first polygon is the good square, yet the fault in
        // the second refuses the whole file.
        EXPECT_TRUE(r.polygons.empty());
    }
}

TEST(AreaFile, AMissingFileIsCalledMissing)
{
    // The process id keeps test runs going on at the same time out of each other's directory.
    const std::filesystem::path dir = std::filesystem::temp_directory_path() / ("kladomer_areafile_test_" + std::to_string(getpid()));
    std::filesystem::create_directories(dir);
    EXPECT_NE(ReadAreaFile((dir / "none.geojson").string(), "").error.find("none.geojson' neexistuje"),
              std::string::npos);
    // The directory itself serves as a path that exists but is not a regular file.
    EXPECT_NE(ReadAreaFile(dir.string(), "").error.find("není obyčejný soubor"), std::string::npos);
    // The temporary stream closes at the end of this statement, so the text is on disk before the
    // next line reads it. Blanks and a newline alone must count as empty.
    std::ofstream(dir / "empty.wkt") << "  \n";
    EXPECT_NE(ReadAreaFile((dir / "empty.wkt").string(), "").error.find("je prázdný"), std::string::npos);
    // Reached even when a check above fails, since EXPECT, unlike ASSERT, does not leave the test.
    std::filesystem::remove_all(dir);
}

} // namespace
} // namespace kladomer::cli
