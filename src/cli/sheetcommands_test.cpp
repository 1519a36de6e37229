// `kladomer-cli sheet` and `area` through the front end: the lines the
// compute command writes, in every format; bad designations and areas.

#include "cli/cli.h"
#include "cli/sheetpieces.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

namespace kladomer::cli {
namespace {

struct Result {
    int status;
    std::string out, err;
};

// Runs the whole front end in this process, with string streams in place of the standard ones. The
// default separators are a decimal comma and a no-break space, which is why cases below type
// 743210,5.
Result Invoke(std::vector<std::string> args, std::string input = {}, RegionalSeparators separators = {",", "\u00A0"})
{
    std::istringstream in(input);
    std::ostringstream out, err;
    const int status = Run(args, in, out, err, Environment{separators, false});
    return {status, out.str(), err.str()};
}

// Splits at line ends. std::getline gives no extra empty line after a final newline, so the size
// of the result is the number of lines written and can be compared with exact counts.
std::vector<std::string> Lines(const std::string& text)
{
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

// The report line of `scaleLabel` that the compute command writes for a point.
std::string ForwardLine(std::vector<std::string> args, std::string_view scaleLabel)
{
    // Takes the first line that begins with the label. The labels passed in begin with a tab,
    // which keeps a series heading from matching; with no match the result is empty and the
    // caller's assertion stops the test.
    for (const std::string& line : Lines(Invoke(std::move(args)).out))
        if (line.starts_with(scaleLabel))
            return line;
    return {};
}

// Checks the lookup by name against the lookup by point: the line for a designation must equal,
// character for character, the one the compute command writes for a point inside that sheet.
TEST(SheetCommand, WritesTheLinesOfTheComputeCommand)
{
    struct Case {
        std::vector<std::string> sheet;
        std::vector<std::string> point;
        const char* label;
    };
    // Each point lies in its sheet. Praha 7-1/41 spans y 743125 to 743750 and x 1043000 to
    // 1043500, which holds 743210,5 and 1043210,75. Each point run asks for one series, so that a
    // label such as 1:1 000 cannot be found in another series first.
    const Case cases[] = {
        {{"sheet", "Praha", "7-1/41"}, {"--zmvm", "sjtsk", "743210,5", "1043210,75"}, "\t1:1 000\t"},
        {{"sheet", "743.4375-1043.2500"}, {"--orbeta", "sjtsk", "743210,5", "1043210,75"}, "\tML 1:500\t"},
        {{"sheet", "DCCL-ML"}, {"--orbeta", "sjtsk", "743210,5", "1043210,75"}, "\tZTL 1:100 000\t"},
        {{"sheet", "1425"}, {"--nomenklatura", "sjtsk", "743210,5", "1043210,75"}, "\t\tNomenklatura\t"},
        {{"sheet", "m-33-65-d-d-2"}, {"--gauss", "geo", "50", "4", "10", "S", "14", "26", "20", "V"}, "\t1:10 000\t"},
    };
    for (const Case& c : cases) {
        const Result r = Invoke(c.sheet);
        ASSERT_EQ(r.status, ExitOk) << r.err;
        const std::vector<std::string> lines = Lines(r.out);
        ASSERT_GE(lines.size(), 2u);
        const std::string forward = ForwardLine(c.point, c.label);
        ASSERT_FALSE(forward.empty());
        EXPECT_EQ(lines[1], forward) << c.sheet.back();
    }

    // The whole family of Praha 7-1/41: the sheet, eight neighbours, its
    // 1:2 000 sheet and four 1:500 sheets, in every format.
    const Result report = Invoke({"sheet", "Praha", "7-1/41"});
    // Neighbours come row by row from the north-west. In S-JTSK y grows westward and x southward,
    // so the north-west neighbour 7-1/14 has the larger y, from 743750, and the smaller x, up to
    // 1043000. The last digit picks a quarter in the order NW, NE, SW, SE: 41 is the north-west
    // quarter of sheet 4.
    EXPECT_EQ(Lines(report.out),
              (std::vector<std::string>{
                  "Základní mapa velkých měřítek, katastrální mapa, SMO—5 a SMH—5",
                  "\t1:1 000\t\tPraha 7-1/41\t\ty: 743 125,000 — 743 750,000    x: 1043 000,000 — 1043 500,000",
                  "Sousední listy:",
                  "\t1:1 000\t\tPraha 7-1/14\t\ty: 743 750,000 — 744 375,000    x: 1042 500,000 — 1043 000,000",
                  "\t1:1 000\t\tPraha 7-1/23\t\ty: 743 125,000 — 743 750,000    x: 1042 500,000 — 1043 000,000",
                  "\t1:1 000\t\tPraha 7-1/24\t\ty: 742 500,000 — 743 125,000    x: 1042 500,000 — 1043 000,000",
                  "\t1:1 000\t\tPraha 7-1/32\t\ty: 743 750,000 — 744 375,000    x: 1043 000,000 — 1043 500,000",
                  "\t1:1 000\t\tPraha 7-1/42\t\ty: 742 500,000 — 743 125,000    x: 1043 000,000 — 1043 500,000",
                  "\t1:1 000\t\tPraha 7-1/34\t\ty: 743 750,000 — 744 375,000    x: 1043 500,000 — 1044 000,000",
                  "\t1:1 000\t\tPraha 7-1/43\t\ty: 743 125,000 — 743 750,000    x: 1043 500,000 — 1044 000,000",
                  "\t1:1 000\t\tPraha 7-1/44\t\ty: 742 500,000 — 743 125,000    x: 1043 500,000 — 1044 000,000",
                  "Leží v listu:",
                  "\t1:2 000\t\tPraha 7-1/4\t\ty: 742 500,000 — 743 750,000    x: 1043 000,000 — 1044 000,000",
                  "Dělí se na listy:",
                  "\t1:500\t\tPraha 7-1/411\t\ty: 743 437,500 — 743 750,000    x: 1043 000,000 — 1043 250,000",
                  "\t1:500\t\tPraha 7-1/412\t\ty: 743 125,000 — 743 437,500    x: 1043 000,000 — 1043 250,000",
                  "\t1:500\t\tPraha 7-1/413\t\ty: 743 437,500 — 743 750,000    x: 1043 250,000 — 1043 500,000",
                  "\t1:500\t\tPraha 7-1/414\t\ty: 743 125,000 — 743 437,500    x: 1043 250,000 — 1043 500,000",
              }));
    const std::vector<std::string> tsv = Lines(Invoke({"--format=tsv", "sheet", "Praha", "7-1/41"}).out);
    // One header row, then 14 records: the sheet itself, eight neighbours, one parent and four
    // children. The report's headings between the groups have no row here; the role column takes
    // their place.
    ASSERT_EQ(tsv.size(), 1u + 14u);
    // The four empty fields before 743125 are the Bessel bounds and the four after 1043500 the
    // S-42 bounds, in the same order as the keys of the JSON record below. The closing tab leaves
    // the direction empty, as the named sheet has none.
    EXPECT_EQ(tsv[1], "1\tsheet Praha 7-1/41\tlargescale\t1000\tPraha 7-1/41\t\t\t\t\t743125\t743750\t1043000\t1043500\t\t\t\t"
                      "\tsheet\t");
    // Each record says what it is to the sheet named, a neighbour also
    // where it lies: the columns role and direction, after the frame.
    const std::vector<std::string> roles = {
        "Praha 7-1/41 sheet ",      "Praha 7-1/14 neighbour NW", "Praha 7-1/23 neighbour N",
        "Praha 7-1/24 neighbour NE", "Praha 7-1/32 neighbour W",  "Praha 7-1/42 neighbour E",
        "Praha 7-1/34 neighbour SW", "Praha 7-1/43 neighbour S",  "Praha 7-1/44 neighbour SE",
        "Praha 7-1/4 parent ",      "Praha 7-1/411 child ",      "Praha 7-1/412 child ",
        "Praha 7-1/413 child ",     "Praha 7-1/414 child "};
    // Record i is on row i + 1, after the header.
    for (std::size_t i = 0; i < roles.size(); ++i) {
        std::vector<std::string> fields;
        std::size_t start = 0;
        // Split by hand because std::getline would lose an empty last field: a row ending in
        // "sheet" and a tab would give 18 fields instead of 19. The push after the loop adds what
        // follows the last tab, even when that is nothing.
        for (std::size_t tab; (tab = tsv[i + 1].find('\t', start)) != std::string::npos; start = tab + 1)
            fields.push_back(tsv[i + 1].substr(start, tab - start));
        fields.push_back(tsv[i + 1].substr(start));
        ASSERT_EQ(fields.size(), 19u) << tsv[i + 1];
        // Fields 4, 17 and 18 are the designation, role and direction. Where the direction is
        // empty the joined text ends in a space, as the expected texts do.
        EXPECT_EQ(fields[4] + " " + fields[17] + " " + fields[18], roles[i]);
    }
    // Across the 180° meridian: the neighbours west of M-1 are those of
    // column 60.
    std::vector<std::string> wrapped;
    // std::getline is enough here, since a neighbour's direction is not empty and its row keeps
    // all 19 fields. Rows that end in an empty direction come out shorter, and the size test skips
    // them before field 17 is read.
    for (const std::string& line : Lines(Invoke({"--format=tsv", "sheet", "M-1"}).out)) {
        std::vector<std::string> fields;
        std::istringstream in(line);
        for (std::string field; std::getline(in, field, '\t');)
            fields.push_back(field);
        if (fields.size() >= 19 && fields[17] == "neighbour" && wrapped.size() < 8)
            wrapped.push_back(fields[4] + " " + fields[18]);
    }
    // Column 60 less column 1 is 59, which NeighbourDirections turns into one step west. Without
    // that, M-60 would be reported as lying to the east.
    EXPECT_EQ(wrapped, (std::vector<std::string>{"N-60 NW", "N-1 N", "N-2 NE", "M-60 W", "M-2 E", "L-60 SW", "L-1 S",
                                                 "L-2 SE"}));
    const std::vector<std::string> json = Lines(Invoke({"--format=json", "sheet", "Praha", "7-1/41"}).out);
    // JSON Lines has no header, so index 0 is the named sheet, 1 to 8 are the neighbours, 9 is the
    // parent and 10 to 13 are the children.
    ASSERT_EQ(json.size(), 14u);
    // Bounds the series does not have are written as null, where TSV leaves the field empty. The
    // keys stay in place, so each record has the same shape.
    EXPECT_EQ(json[0], "{\"line\":1,\"input\":\"sheet Praha 7-1/41\",\"series\":\"largescale\",\"scale\":1000,"
                       "\"sheet\":\"Praha 7-1/41\",\"besselLatS\":null,\"besselLatN\":null,"
                       "\"besselLonW\":null,\"besselLonE\":null,\"sjtskYMin\":743125,\"sjtskYMax\":743750,"
                       "\"sjtskXMin\":1043000,\"sjtskXMax\":1043500,\"s42LatS\":null,\"s42LatN\":null,"
                       "\"s42LonW\":null,\"s42LonE\":null,\"role\":\"sheet\",\"direction\":null}");
    EXPECT_NE(json[1].find(",\"role\":\"neighbour\",\"direction\":\"NW\"}"), std::string::npos) << json[1];
    EXPECT_NE(json[9].find(",\"role\":\"parent\",\"direction\":null}"), std::string::npos) << json[9];
    const std::string geojson = Invoke({"--format=geojson", "sheet", "Praha", "7-1/41"}).out;
    // The opening and closing of the collection are checked apart from the features: output that
    // stopped before the last piece would lack the closing brackets.
    EXPECT_TRUE(geojson.starts_with("{\"type\":\"FeatureCollection\",\"features\":[\n{\"type\":\"Feature\""));
    EXPECT_TRUE(geojson.ends_with("\n]}\n"));
    std::size_t features = 0;
    // Stepping on by one after each hit keeps find from returning the same feature for ever.
    for (std::size_t at = 0; (at = geojson.find("\"kind\":\"sheet\"", at)) != std::string::npos; ++at)
        ++features;
    EXPECT_EQ(features, 14u);
    // The request names a sheet and gives no point, so the collection must hold no point feature.
    EXPECT_EQ(geojson.find("\"kind\":\"point\""), std::string::npos);
}

// A designation that cannot be read must fail with its reason and no output; inside a batch the
// failure must stay with its own line.
TEST(SheetCommand, BadTextsFailWithAMessageAndTheBatchGoesOn)
{
    // Each text goes in as one argument, spaces included. In Praha 7-1/51 the digit 5 stands where
    // the sheets of the family above have quarters 1 to 4.
    const char* bad[] = {"Prha 7-1/41", "Praha 7-1/51", "W-33", "Z-1-A", "M-33-65-(300)", "9999", "foo"};
    for (const char* text : bad) {
        const Result r = Invoke({"sheet", text});
        EXPECT_EQ(r.status, ExitConversionFailed) << text;
        EXPECT_TRUE(r.out.empty()) << text;
        // The quoted text and the fixed wording are compared here; what follows the colon depends
        // on the kind of mistake. The batch below checks one such reason in full.
        EXPECT_TRUE(r.err.starts_with(std::string("'") + text + "' neoznačuje žádný list: ")) << r.err;
    }
    // The first line fails and the second is good. The run as a whole ends with the failure
    // status, yet sheet 1425 is still written.
    const Result batch = Invoke({"--batch", "--jobs=1"}, "sheet Prha 7-1/41\nsheet 1425\n");
    EXPECT_EQ(batch.status, ExitConversionFailed);
    EXPECT_EQ(batch.err, "řádek 1: 'Prha 7-1/41' neoznačuje žádný list: žádný blok SMO-5 se nejmenuje 'Prha'\n");
    EXPECT_TRUE(batch.out.starts_with("Nomenklatura evidenčních jednotek (triangulačních listů)\n\t\tNomenklatura\t1425\n"))
        << batch.out;
}

// Reduces TSV output to a set of "series scale designation" and skips the header. Order,
// duplicates, line numbers and the typed input drop out, so runs that ask for the same area in
// different ways can be compared.
std::set<std::string> Designations(const std::string& tsv)
{
    std::set<std::string> out;
    for (const std::string& line : Lines(tsv)) {
        std::vector<std::string> fields;
        std::istringstream in(line);
        for (std::string f; std::getline(in, f, '\t');)
            fields.push_back(f);
        if (fields.size() > 4 && fields[0] != "line")
            out.insert(fields[2] + " " + fields[3] + " " + fields[4]);
    }
    return out;
}

// An area line of a batch writes what the command writes, in its turn
// between the lines around it, also when its sheets fill several pieces of
// output and the batch runs on several threads.
TEST(AreaCommand, AreaLinesOfABatchWriteTheCommandsOutputInTheirTurn)
{
    const std::vector<std::string> point = {"sjtsk", "743000", "1043000"};
    // A 1:500 sheet measures 312.5 m by 250 m, so this area of 40 km by 10 km spans 128 columns
    // and 40 rows, up to 5120 sheets. That is enough to exceed the 4200 lines required below.
    const std::vector<std::string> area = {"--scale=500", "area", "sjtsk", "700000", "1000000", "740000", "1010000"};
    for (const std::string format : {"--format=report", "--format=json"}) {
        std::vector<std::string> alone = {"--zmvm", format};
        alone.insert(alone.end(), area.begin(), area.end());
        const Result whole = Invoke(alone);
        ASSERT_EQ(whole.status, ExitOk) << whole.err;
        ASSERT_GT(Lines(whole.out).size(), 4200u) << format;
        std::vector<std::string> single = {"--zmvm", format};
        single.insert(single.end(), point.begin(), point.end());
        const std::string pointOut = Invoke(single).out;
        // The third line gives two numbers where an area needs four. It must fail without output
        // while the lines on both sides of it are written.
        const std::string input = "sjtsk 743000 1043000\n--scale=500 area sjtsk 700000 1000000 740000 1010000\n"
                                  "area sjtsk 1 2\nsjtsk 743000 1043000\n";
        for (const std::string jobs : {"--jobs=1", "--jobs=4"}) {
            // The expected text is the same for one and for four jobs: running on several threads
            // must not change the order or content of the output.
            const Result batch = Invoke({"--zmvm", format, "--batch", jobs}, input);
            EXPECT_EQ(batch.status, ExitConversionFailed) << format << jobs;
            // JSON Lines name the line of each record.
            const auto onLine = [&](std::string text, int line) {
                // Runs made alone number their records 1, so the number is replaced by the batch
                // line's; the searched text is 9 characters long. Report output holds no such text
                // and passes through unchanged.
                for (std::size_t at = 0; (at = text.find("\"line\":1,", at)) != std::string::npos; ++at)
                    text.replace(at, 9, "\"line\":" + std::to_string(line) + ",");
                return text;
            };
            EXPECT_EQ(batch.out, onLine(pointOut, 1) + onLine(whole.out, 2) + onLine(pointOut, 4)) << format << jobs;
            EXPECT_EQ(batch.err, "řádek 3: area čeká sjtsk|epsg5514|wgs84 a čtyři čísla, nebo --polygon=SOUBOR\n")
                << format << jobs;
        }
    }
}

// The first rectangle gives the reference result r. The same ground is then asked for in EPSG:5514
// and through polygon files, and must give the same sheets; after that come refused areas and
// output to a GIS file.
TEST(AreaCommand, RectanglesPolygonsAndTheBound)
{
    // Four 1:1 000 sheets of Praha 7-1 and their ML twins.
    const Result r = Invoke({"--zmvm", "--orbeta", "--scale=1000", "--format=tsv", "area", "sjtsk", "742500",
                             "1043000", "743750", "1044000"});
    ASSERT_EQ(r.status, ExitOk) << r.err;
    // The rectangle is 1250 m by 1000 m and a 1:1 000 sheet 625 m by 500 m, so two by two sheets
    // fit exactly. Sheets that merely touch its edge are not listed. The second series is named by
    // the larger y and x of each sheet in kilometres.
    EXPECT_EQ(Designations(r.out),
              (std::set<std::string>{"largescale 1000 Praha 7-1/41", "largescale 1000 Praha 7-1/42",
                                     "largescale 1000 Praha 7-1/43", "largescale 1000 Praha 7-1/44",
                                     "sjtsk 1000 743.750-1043.500", "sjtsk 1000 743.125-1043.500",
                                     "sjtsk 1000 743.750-1044.000", "sjtsk 1000 743.125-1044.000"}));
    // EPSG:5514 is the same plane with both signs turned.
    const Result e = Invoke({"--zmvm", "--orbeta", "--format=tsv", "area", "--scale=1000", "epsg5514", "-743750",
                             "-1044000", "-742500", "-1043000"});
    // Turning the signs also swaps the corners: y 743750 becomes -743750, now the smaller value,
    // and so comes first. The sets are compared because the typed input in each row differs.
    EXPECT_EQ(Designations(e.out), Designations(r.out));

    // The same rectangle from files: GeoJSON in EPSG:5514, WKT with an SRID.
    const std::filesystem::path dir = std::filesystem::temp_directory_path() / ("kladomer_area_test_" + std::to_string(getpid()));
    // The process number in the name keeps test processes running at the same time out of each
    // other's files.
    std::filesystem::create_directories(dir);
    {
        // Each stream is a temporary that closes at the end of its statement, so the file is
        // complete before the program reads it.
        std::ofstream(dir / "area.geojson")
            << R"({"type":"Feature","crs":{"type":"name","properties":{"name":"urn:ogc:def:crs:EPSG::5514"}},)"
               R"("geometry":{"type":"Polygon","coordinates":[[[-742500,-1043000],[-743750,-1043000],)"
               R"([-743750,-1044000],[-742500,-1044000],[-742500,-1043000]]]}})";
        std::ofstream(dir / "area.wkt") << "SRID=5514;POLYGON ((-742500 -1043000, -743750 -1043000, "
                                           "-743750 -1044000, -742500 -1044000, -742500 -1043000))\n";
        // WKT without an SRID does not say which system it is in. The file is refused below, then
        // accepted once --polygon-crs is given. Its shape is a triangle, half of the rectangle.
        std::ofstream(dir / "nocrs.wkt")
            << "POLYGON ((-742500 -1043000, -743750 -1043000, -743750 -1044000, -742500 -1043000))\n";
        // Valid GeoJSON, but a line encloses no area.
        std::ofstream(dir / "line.geojson") << R"({"type":"LineString","coordinates":[[14,50],[15,50]]})";
        // GeoJSON without a crs member is in WGS 84, longitude first. This polygon is therefore
        // understood, and refused for where it lies rather than for a missing system.
        std::ofstream(dir / "chile.geojson")
            << R"({"type":"Polygon","coordinates":[[[-70.7,-33.5],[-70.6,-33.5],[-70.6,-33.4],[-70.7,-33.5]]]})";
    }
    for (const char* file : {"area.geojson", "area.wkt"}) {
        const Result f = Invoke({"--zmvm", "--orbeta", "--scale=1000", "--format=tsv", "area",
                                 "--polygon=" + (dir / file).string()});
        ASSERT_EQ(f.status, ExitOk) << f.err;
        EXPECT_EQ(Designations(f.out), Designations(r.out)) << file;
    }
    struct Bad {
        // The text is a fragment to be found in the message, as some messages also quote a path
        // that changes from run to run.
        std::vector<std::string> args;
        const char* says;
    };
    // The first case asks for the four sheets found above with a bound of three, so the message
    // gives the exact count. The second gives y in descending order, the fourth names no series,
    // and the fifth asks for a scale its only series does not have.
    const Bad bad[] = {
        {{"--zmvm", "--max-sheets=3", "--scale=1000", "area", "sjtsk", "742500", "1043000", "743750", "1044000"},
         "oblast by dala 4 listů, víc než dovolených 3 (volba --max-sheets)"},
        {{"--zmvm", "area", "sjtsk", "743750", "1043000", "742500", "1044000"}, "menší než druhou"},
        {{"--zmvm", "area", "sjtsk", "7x", "1043000", "742500", "1044000"}, "'7x' is not a valid floating point value"},
        {{"area", "sjtsk", "742500", "1043000", "743750", "1044000"}, "area čeká řadu"},
        {{"--nomenklatura", "--scale=1000", "area", "sjtsk", "742500", "1043000", "743750", "1044000"},
         "žádná zvolená řada nemá zadané měřítko"},
        {{"--zmvm", "area", "--polygon=" + (dir / "nocrs.wkt").string()}, "uveďte --polygon-crs"},
        {{"--zmvm", "area", "--polygon=" + (dir / "line.geojson").string()}, "Polygon nebo MultiPolygon"},
        {{"--zmvm", "area", "--polygon=" + (dir / "missing.wkt").string()}, "missing.wkt' neexistuje"},
        {{"--zmvm", "area", "--polygon=" + dir.string()}, "není obyčejný soubor"},
        // Beyond the bound: the sheets are counted before any is written, and
        // an area whose bounds hold far more cells than the bound allows is
        // refused on that figure alone.
        {{"--orbeta", "--zmvm", "area", "sjtsk", "-1e12", "-1e12", "1e12", "1e12"}, "listů, víc než dovolených 2000000"},
        {{"--gauss", "--scale=500", "area", "wgs84", "47", "5", "55", "25"}, "listů, víc než dovolených 2000000"},
        {{"--gauss", "--scale=500", "--max-sheets=1000", "area", "wgs84", "47", "5", "55", "25"}, "oblast by dala až"},
        // Far from the territory the plane folds over: refused, never an
        // empty or wrong list of sheets.
        {{"--gauss", "--scale=1000000", "area", "wgs84", "-80", "-170", "80", "170"}, "mimo okolí Česka"},
        {{"--gauss", "--scale=1000000", "area", "wgs84", "-33.5", "-70.7", "-33.4", "-70.6"}, "mimo okolí Česka"},
        {{"--zmvm", "area", "--polygon=" + (dir / "chile.geojson").string()}, "mimo okolí Česka"},
    };
    for (const Bad& b : bad) {
        const Result f = Invoke(b.args);
        EXPECT_EQ(f.status, ExitConversionFailed) << b.says;
        // Holds for the areas refused for their size too: no sheet may be written before the
        // refusal.
        EXPECT_TRUE(f.out.empty()) << b.says;
        EXPECT_NE(f.err.find(b.says), std::string::npos) << f.err;
    }
    // --crs is the system of an --output file; the polygon file's is
    // --polygon-crs, and the message says so to whoever mixes them up.
    const Result mixed = Invoke({"--zmvm", "--crs=epsg5514", "area", "--polygon=" + (dir / "nocrs.wkt").string()});
    // Mixing up the two options is a mistake in the command line, so it has the usage status,
    // unlike the refused areas above.
    EXPECT_EQ(mixed.status, ExitUsage);
    EXPECT_NE(mixed.err.find("systém souboru --polygon udává --polygon-crs"), std::string::npos) << mixed.err;
    // The README's example as written: options after the mode word, the
    // GIS file among them; and a rectangle in EPSG:5514 with -o after it.
    const std::filesystem::path gpkg = dir / "sheets.gpkg";
    const Result readme = Invoke({"--zmvm", "--scale=500", "area", "--polygon=" + (dir / "area.geojson").string(),
                                  "-o", gpkg.string()});
    EXPECT_EQ(readme.status, ExitOk) << readme.err;
    // With -o the sheets go to the file and standard output must stay empty.
    EXPECT_EQ(readme.out, "");
    EXPECT_GT(std::filesystem::file_size(gpkg), 0u);
    // Removed so that the existence check after the next run can be met only by a file that run
    // wrote.
    std::filesystem::remove(gpkg);
    // The coordinates begin with a dash yet must be read as values, while --scale and -o after
    // them must still be read as options.
    const Result after = Invoke({"--zmvm", "area", "epsg5514", "-743750", "-1044000", "-742500", "-1043000",
                                 "--scale=1000", "-o", gpkg.string()});
    EXPECT_EQ(after.status, ExitOk) << after.err;
    EXPECT_TRUE(std::filesystem::exists(gpkg));
    // The same file that was refused for lack of a system, now with the system given on the
    // command line.
    const Result given = Invoke({"--zmvm", "--format=tsv", "area", "--polygon-crs=epsg5514",
                                 "--polygon=" + (dir / "nocrs.wkt").string()});
    EXPECT_EQ(given.status, ExitOk) << given.err;
    EXPECT_FALSE(Designations(given.out).empty());
    std::filesystem::remove_all(dir);
}

// An area that meets no sheet of the chosen series and scales is an empty
// answer, not a fault: told on standard error, exit 0, in a single run of
// every format and in a batch line; an area that meets sheets tells nothing.
TEST(AreaCommand, AnAreaOfNoSheetIsToldAndIsNoFailure)
{
    // Built from the program's own constant, so a change of wording needs no change here.
    const std::string told = std::string(NoSheetInAreaMessage) + "\n";
    struct Case {
        std::vector<std::string> args;
        std::string err;
    };
    // The rectangle covers y 1 to 3 and x 2 to 4, in metres, near the origin of the plane. The
    // EPSG:5514 case is y 2 to 4 and x 1 to 3, just as far from the sheets.
    const std::vector<Case> cases = {
        // far south-west of the plane's sheets
        {{"--zmvm", "area", "sjtsk", "1", "2", "3", "4"}, told},
        {{"--zmvm", "--format=tsv", "area", "sjtsk", "1", "2", "3", "4"}, told},
        {{"--zmvm", "--format=json", "area", "sjtsk", "1", "2", "3", "4"}, told},
        {{"--zmvm", "--format=geojson", "area", "sjtsk", "1", "2", "3", "4"}, told},
        {{"--orbeta", "--nomenklatura", "--format=tsv", "area", "epsg5514", "-4", "-3", "-2", "-1"}, told},
        // a scale the chosen series do not have there
        {{"--orbeta", "--scale=1000", "area", "sjtsk", "1", "2", "3", "4"}, told},
        // the same series over the heart of Prague
        {{"--zmvm", "--format=tsv", "area", "sjtsk", "742500", "1043000", "743750", "1044000"}, ""},
    };
    for (const Case& c : cases) {
        const Result r = Invoke(c.args);
        // Every case ends in the name of the system and four numbers, so the fifth argument from
        // the end is that name. A new case needs at least five arguments for this index.
        const std::string shown = c.args[c.args.size() - 5];
        EXPECT_EQ(r.status, ExitOk) << shown;
        EXPECT_EQ(r.err, c.err) << shown;
        // Sheets must be found exactly when no message is expected. A header alone counts as
        // empty; the case that does meet sheets asks for TSV, the format Designations reads.
        EXPECT_EQ(Designations(r.out).empty(), !c.err.empty()) << shown;
    }

    for (const std::string jobs : {"--jobs=1", "--jobs=4"}) {
        // The empty area stands between two points, so its notice must carry number 2 and must not
        // turn the status of the batch into a failure.
        const Result batch = Invoke({"--zmvm", "--format=tsv", "--batch", jobs},
                                    "sjtsk 743000 1043000\narea sjtsk 1 2 3 4\nsjtsk 743000 1043000\n");
        EXPECT_EQ(batch.status, ExitOk) << jobs;
        EXPECT_EQ(batch.err, "řádek 2: " + told) << jobs;
        // The two point lines are the same, so their rows fall together in the set and equal those
        // of a single run.
        EXPECT_EQ(Designations(batch.out), Designations(Invoke({"--zmvm", "--format=tsv", "sjtsk", "743000", "1043000"}).out))
            << jobs;
    }
}

TEST(AreaCommand, Wgs84AreaHoldsTheSheetsOfItsPoints)
{
    // The 1:500 sheets of a point in the middle of a small WGS 84 area are
    // among the area's: both go through the same pinned transformation.
    const Result area = Invoke({"--zmvm", "--orbeta", "--gauss", "--scale=500", "--format=tsv", "area", "wgs84",
                                "50.084", "14.420", "50.086", "14.423"});
    ASSERT_EQ(area.status, ExitOk) << area.err;
    // The point is the middle of the area: 50.085 is halfway from 50.084 to 50.086, and 14.4215
    // halfway from 14.420 to 14.423. It is given without --scale, which belongs to area alone, so
    // sheets of other scales come back too.
    const Result point = Invoke({"--zmvm", "--orbeta", "--gauss", "--format=tsv", "wgs84", "50.085", "14.4215"});
    ASSERT_EQ(point.status, ExitOk) << point.err;
    const std::set<std::string> sheets = Designations(area.out);
    int found = 0;
    // The spaces around 500 match the whole scale field; without them 5000 would match as well.
    for (const std::string& s : Designations(point.out))
        if (s.find(" 500 ") != std::string::npos) {
            EXPECT_TRUE(sheets.count(s)) << s;
            ++found;
        }
    // Three series are asked for and three 1:500 sheets are expected. Without this count the loop
    // would pass even if the point gave no such sheet.
    EXPECT_EQ(found, 3);
    // The area must reach beyond the sheets of its middle point.
    EXPECT_GT(sheets.size(), 3u);
}

} // namespace
} // namespace kladomer::cli
