// The real kladomer-cli under both locales, with random points: an
// EPSG:5514 point gives the report of its negated S-JTSK point, and the
// plane points and WGS 84 echoes in its reports agree with cs2cs.

#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

namespace {

// The EPSG:5239 parameters as a PROJ +towgs84 (position vector convention:
// the rotations change sign) on the EPSG:5514 Křovák, axes turned to Y
// westward, X southward.
constexpr const char* SjtskByHand =
    "+proj=krovak +lat_0=49.5 +lon_0=24.8333333333333 +alpha=30.2881397527778 +k=0.9999 "
    "+x_0=0 +y_0=0 +ellps=bessel "
    "+towgs84=572.213,85.334,461.94,4.9732,1.529,5.2484,3.5378 +units=m +axis=wsu";

std::filesystem::path Scratch(const std::string& name)
{
    return std::filesystem::path(testing::TempDir()) / ("kladomer_cli_process_" + std::to_string(getpid()) + "_" + name);
}

void WriteFile(const std::filesystem::path& path, const std::string& text)
{
    std::ofstream(path, std::ios::binary) << text;
}

std::string ReadFile(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

/// Runs `command` with `input` on standard input; standard output back.
std::string RunCommand(const std::string& command, const std::string& input, int expectedStatus = 0)
{
    const auto in = Scratch("in"), out = Scratch("out");
    WriteFile(in, input);
    const int status = std::system((command + " < '" + in.string() + "' > '" + out.string() + "'").c_str());
    EXPECT_EQ(WEXITSTATUS(status), expectedStatus) << command;
    return ReadFile(out);
}

std::string Cli(const std::string& locale)
{
    return "LC_ALL=" + locale + " LANG=" + locale + " '" KLADOMER_CLI "' --batch";
}

std::vector<std::string> Lines(const std::string& text)
{
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

/// "\tY = 742 798.7464" to 742798.7464.
double PlaneValue(std::string text)
{
    text = text.substr(text.find('=') + 1);
    text.erase(std::remove(text.begin(), text.end(), ' '), text.end());
    return std::stod(text);
}

TEST(CliProcess, Epsg5514IsTheReportOfTheNegatedSjtskPointInBothLocales)
{
    for (const char* locale : {"C", "cs_CZ.UTF-8"}) {
        SCOPED_TRACE(locale);
        const char decimal = std::string(locale) == "C" ? '.' : ',';
        std::mt19937_64 random(5514);
        // Inside the window of the territory; a point outside it is given
        // as its geographic point (the compute tests).
        std::uniform_real_distribution<double> y(10000, 950000), x(900000, 1400000);
        std::uniform_int_distribution<int> decimals(0, 4);
        std::string gis, plane;
        for (int i = 0; i < 1000; ++i) {
            auto text = [&](double value) {
                char buffer[32];
                std::snprintf(buffer, sizeof buffer, "%.*f", decimals(random), value);
                std::string s(buffer);
                std::replace(s.begin(), s.end(), '.', decimal);
                return s;
            };
            const std::string yText = text(y(random)), xText = text(x(random));
            gis += "--all epsg5514 -" + yText + " -" + xText + "\n";
            plane += "--all sjtsk " + yText + " " + xText + "\n";
        }
        const std::vector<std::string> fromGis = Lines(RunCommand(Cli(locale), gis));
        const std::vector<std::string> fromPlane = Lines(RunCommand(Cli(locale), plane));
        std::vector<std::string> withoutLeading;
        int leading = 0;
        for (const std::string& line : fromGis) {
            if (line.starts_with("Souřadnice EPSG:5514: E = -"))
                ++leading;
            else
                withoutLeading.push_back(line);
        }
        EXPECT_EQ(leading, 1000);
        ASSERT_GT(fromPlane.size(), 1000u);
        EXPECT_TRUE(withoutLeading == fromPlane);
    }
}

struct Cs2csPair {
    double a, b;
};

std::vector<Cs2csPair> Cs2cs(const std::string& arguments, const std::string& input)
{
    std::vector<Cs2csPair> pairs;
    for (const std::string& line : Lines(RunCommand("cs2cs -f %.12f " + arguments, input))) {
        std::istringstream fields(line);
        Cs2csPair pair{NAN, NAN};
        fields >> pair.a >> pair.b;
        pairs.push_back(pair);
    }
    return pairs;
}

TEST(CliProcess, PlanePointsOfWgs84ReportsAgreeWithCs2cs)
{
    std::mt19937_64 random(5239);
    std::uniform_real_distribution<double> lat(48.0, 51.6), lon(11.5, 19.5);
    std::string batch, points;
    for (int i = 0; i < 10000; ++i) {
        char line[64];
        std::snprintf(line, sizeof line, "%.7f %.7f", lat(random), lon(random));
        batch += std::string("wgs84 ") + line + "\n";
        points += std::string(line) + "\n";
    }
    const std::vector<Cs2csPair> expected = Cs2cs("EPSG:4326 +to " + std::string(SjtskByHand), points);
    ASSERT_EQ(expected.size(), 10000u);

    // One run per "Souřadnice WGS 84:" line; points beyond the S-JTSK
    // window of the program have no Y, X.
    std::vector<std::vector<std::string>> runs;
    for (const std::string& line : Lines(RunCommand(Cli("C"), batch))) {
        if (line.starts_with("Souřadnice WGS 84: "))
            runs.emplace_back();
        ASSERT_FALSE(runs.empty()) << line;
        runs.back().push_back(line);
    }
    ASSERT_EQ(runs.size(), 10000u);
    double worst = 0;
    int compared = 0;
    for (std::size_t i = 0; i < runs.size(); ++i) {
        const auto y = std::find_if(runs[i].begin(), runs[i].end(), [](auto& l) { return l.starts_with("\tY = "); });
        const auto x = std::find_if(runs[i].begin(), runs[i].end(), [](auto& l) { return l.starts_with("\tX = "); });
        if (y == runs[i].end()) {
            EXPECT_NE(std::find(runs[i].begin(), runs[i].end(), "Bod leží mimo území ČSR"), runs[i].end());
            continue;
        }
        ASSERT_NE(x, runs[i].end());
        worst = std::max({worst, std::fabs(PlaneValue(*y) - expected[i].a),
                          std::fabs(PlaneValue(*x) - expected[i].b)});
        ++compared;
    }
    EXPECT_GT(compared, 9000);
    // The report gives 0.1 mm, cs2cs 1e-12 m.
    EXPECT_LE(worst, 0.00005 + 1e-9);
    std::printf("%d plane points, largest difference from cs2cs %.3g m\n", compared, worst);
}

/// The rows of a tab-separated output, each as its fields.
std::vector<std::vector<std::string>> TsvRows(const std::string& text)
{
    std::vector<std::vector<std::string>> rows;
    for (const std::string& line : Lines(text)) {
        std::vector<std::string> fields(1);
        for (char c : line) {
            if (c == '\t')
                fields.emplace_back();
            else
                fields.back() += c;
        }
        rows.push_back(fields);
    }
    return rows;
}

// The IMW section on Pulkovo 1942(83) against cs2cs with the same operations
// written by hand (EPSG:5239 as +towgs84 on the Křovák, EPSG:15998 as the
// +towgs84 of the Krasovsky ellipsoid): each frame holds the Pulkovo point,
// and a designation differs from the one on the Bessel ellipsoid only where
// the point lies within the datum shift of the Bessel sheet's edge.
TEST(CliProcess, S42SectionOnPulkovoAgreesWithCs2cs)
{
    std::mt19937_64 random(15998);
    std::uniform_real_distribution<double> y(440000, 890000), x(940000, 1220000);
    std::string batch, points;
    for (int i = 0; i < 2000; ++i) {
        char line[64];
        std::snprintf(line, sizeof line, "%.3f %.3f", y(random), x(random));
        batch += std::string("sjtsk ") + line + "\n";
        points += std::string(line) + "\n";
    }
    const std::vector<Cs2csPair> pulkovo =
        Cs2cs(std::string(SjtskByHand) + " +to +proj=longlat +ellps=krass +towgs84=26,-121,-78", points);
    std::string krovak = SjtskByHand;
    krovak.erase(krovak.find(" +towgs84"), krovak.find(" +units") - krovak.find(" +towgs84"));
    const std::vector<Cs2csPair> bessel = Cs2cs(krovak + " +to +proj=longlat +ellps=bessel", points);
    ASSERT_EQ(pulkovo.size(), 2000u);
    ASSERT_EQ(bessel.size(), 2000u);

    const auto s42 = TsvRows(RunCommand(Cli("C") + " --gauss --s42 --format=tsv", batch));
    const auto plain = TsvRows(RunCommand(Cli("C") + " --gauss --format=tsv", batch));
    ASSERT_EQ(s42.size(), 1u + 2000 * 11);
    ASSERT_EQ(plain.size(), s42.size());
    const std::vector<std::string>& header = s42[0];
    auto column = [&](std::string_view name) {
        return static_cast<std::size_t>(std::find(header.begin(), header.end(), name) - header.begin());
    };
    // The frame's columns: on Pulkovo 1942(83) under --s42, on the Bessel
    // ellipsoid without it; the frame of the other datum stays empty.
    const std::size_t designation = column("sheet"), south = column("s42LatS"), north = column("s42LatN"),
                      west = column("s42LonW"), east = column("s42LonE");
    const std::size_t besselSouth = column("besselLatS"), besselNorth = column("besselLatN"),
                      besselWest = column("besselLonW"), besselEast = column("besselLonE");
    ASSERT_EQ(plain[0], header);
    ASSERT_LT(east, header.size());
    int differing = 0;
    for (std::size_t r = 1; r < s42.size(); ++r) {
        const std::size_t point = (r - 1) / 11;
        const double lon = pulkovo[point].a, lat = pulkovo[point].b;
        const double dLat = std::fabs(lat - bessel[point].b), dLon = std::fabs(lon - bessel[point].a);
        SCOPED_TRACE(s42[r][1] + " " + s42[r][designation]);
        for (const std::size_t c : {besselSouth, besselNorth, besselWest, besselEast})
            EXPECT_EQ(s42[r][c], "");
        for (const std::size_t c : {south, north, west, east})
            EXPECT_EQ(plain[r][c], "");
        const double tolerance = 1e-8; // cs2cs against PROJ's own pipeline
        EXPECT_LE(std::stod(s42[r][south]) - tolerance, lat);
        EXPECT_GE(std::stod(s42[r][north]) + tolerance, lat);
        EXPECT_LE(std::stod(s42[r][west]) - tolerance, lon);
        EXPECT_GE(std::stod(s42[r][east]) + tolerance, lon);
        if (s42[r][designation] != plain[r][designation]) {
            ++differing;
            // The Bessel sheet's edge lies within the shift of the point
            // (the program's Greenwich is 0.2646″ from EPSG's).
            const double margin = 1e-4;
            const double bs = std::stod(plain[r][besselSouth]), bn = std::stod(plain[r][besselNorth]);
            const double bw = std::stod(plain[r][besselWest]), be = std::stod(plain[r][besselEast]);
            const double outLat = std::max({0.0, bs - lat, lat - bn});
            const double outLon = std::max({0.0, bw - lon, lon - be});
            EXPECT_LE(outLat, dLat + margin);
            EXPECT_LE(outLon, dLon + margin);
        }
    }
    // A shift of some 60 m moves a large share of the 1:500 to 1:2 000
    // sheets (about 290 m high).
    EXPECT_GT(differing, 500);
    std::printf("%d of %zu S-42 designations differ from those on the Bessel ellipsoid\n", differing,
                s42.size() - 1);
}

TEST(CliProcess, Wgs84EchoOfSjtskPointsAgreesWithCs2cs)
{
    std::mt19937_64 random(4326);
    std::uniform_real_distribution<double> y(400000, 940000), x(930000, 1250000);
    std::string batch, points;
    for (int i = 0; i < 10000; ++i) {
        char line[64];
        std::snprintf(line, sizeof line, "%.4f %.4f", y(random), x(random));
        points += std::string(line) + "\n";
        std::replace(line, line + sizeof line, '.', ','); // typed the Czech way
        batch += std::string("--wgs84 sjtsk ") + line + "\n";
    }
    const std::vector<Cs2csPair> expected = Cs2cs(std::string(SjtskByHand) + " +to EPSG:4326", points);
    ASSERT_EQ(expected.size(), 10000u);

    const std::vector<std::string> lines = Lines(RunCommand(Cli("cs_CZ.UTF-8"), batch));
    std::size_t i = 0;
    double worst = 0;
    for (std::size_t k = 0; k + 1 < lines.size(); ++k) {
        if (lines[k] != "Souřadnice WGS 84 (transformace EPSG:5239, přesnost 1 m)")
            continue;
        ASSERT_LT(i, expected.size());
        // "\t50,0873466° s. š., 14,4185939° v. d."
        std::string text = lines[k + 1];
        std::replace(text.begin(), text.end(), ',', '.');
        double latitude = NAN, longitude = NAN;
        ASSERT_EQ(std::sscanf(text.c_str(), "\t%lf° s. š.. %lf° v. d.", &latitude, &longitude), 2) << text;
        worst = std::max({worst, std::fabs(latitude - expected[i].a), std::fabs(longitude - expected[i].b)});
        ++i;
    }
    EXPECT_EQ(i, 10000u);
    EXPECT_LE(worst, 1e-7);
    std::printf("largest difference of the WGS 84 echo from cs2cs %.3g°\n", worst);
}

// The data formats are the same bytes under every locale: 1 000 random
// points, each typed with its locale's decimal mark, give byte-identical
// TSV, JSON Lines and GeoJSON under Czech settings and under C, apart from
// the input field, which keeps the text as typed; the report keeps the
// locale.
std::string WithoutInput(const std::string& text, bool tsv)
{
    std::string out;
    for (const std::string& line : Lines(text)) {
        std::string kept = line;
        if (tsv) {
            const std::size_t first = kept.find('\t'), second = kept.find('\t', first + 1);
            if (first != std::string::npos && second != std::string::npos)
                kept.erase(first + 1, second - first - 1);
        } else {
            for (std::size_t at = 0; (at = kept.find("\"input\":\"", at)) != std::string::npos;) {
                const std::size_t from = at + 9, to = kept.find('"', from);
                kept.erase(from, to - from);
                at = from;
            }
        }
        out += kept + '\n';
    }
    return out;
}

TEST(CliProcess, DataFormatsAreTheSameBytesUnderEveryLocale)
{
    std::mt19937_64 random(25);
    std::uniform_real_distribution<double> y(12000, 948000), x(902000, 1398000), second(0, 59.999);
    std::uniform_int_distribution<int> kind(0, 2), latMinute(0, 59), lonDegree(12, 18), latDegree(48, 50);
    std::string czech, c;
    const auto both = [&](const std::string& line) {
        std::string comma = line;
        std::replace(comma.begin(), comma.end(), '.', ',');
        czech += comma + '\n';
        c += line + '\n';
    };
    char line[160];
    for (int i = 0; i < 1000; ++i) {
        switch (kind(random)) {
        case 0: std::snprintf(line, sizeof line, "sjtsk %.4f %.4f", y(random), x(random)); break;
        case 1: std::snprintf(line, sizeof line, "epsg5514 -%.3f -%.3f", y(random), x(random)); break;
        default:
            std::snprintf(line, sizeof line, "geo %d %d %.5f S %d %d %.5f V", latDegree(random), latMinute(random),
                          second(random), lonDegree(random), latMinute(random), second(random));
        }
        both(line);
    }
    // The report differs: it keeps the locale.
    const std::string reportCzech = RunCommand(Cli("cs_CZ.UTF-8") + " --all", czech);
    const std::string reportC = RunCommand(Cli("C") + " --all", c);
    EXPECT_NE(reportCzech, reportC);
    EXPECT_NE(reportCzech.find(","), std::string::npos);
    for (const char* format : {"tsv", "json", "geojson"}) {
        const std::string options = std::string(" --all --format=") + format;
        const std::string inCzech = RunCommand(Cli("cs_CZ.UTF-8") + options, czech);
        const std::string inC = RunCommand(Cli("C") + options, c);
        ASSERT_GE(Lines(inC).size(), 1000u) << format;
        const bool tsv = std::string(format) == "tsv";
        EXPECT_TRUE(WithoutInput(inCzech, tsv) == WithoutInput(inC, tsv)) << format;
        // ML designations written with a full stop in both.
        for (const std::string* text : {&inCzech, &inC}) {
            bool commaInDesignation = false;
            for (const std::string& record : Lines(*text))
                if (record.find("sjtsk") != std::string::npos && std::string(format) == "tsv") {
                    const std::size_t sheet = record.find('\t', record.find("\tsjtsk\t") + 7);
                    const std::string designation = record.substr(sheet + 1, record.find('\t', sheet + 1) - sheet - 1);
                    commaInDesignation = commaInDesignation || designation.find(',') != std::string::npos;
                }
            EXPECT_FALSE(commaInDesignation) << format;
        }
    }
}

// The Bessel longitudes count from Greenwich through the program's Ferro,
// 17°39'59.7354" west of Greenwich, where EPSG:4156 puts Ferro at 17°40':
// besselLon lies exactly 0.2646" east of PROJ's EPSG:4156 longitude, while
// besselLonF and the latitude agree with PROJ's EPSG:4818.
TEST(CliProcess, BesselLongitudesDifferFromEpsg4156ByTheFerroOffset)
{
    std::mt19937_64 random(4156);
    std::uniform_real_distribution<double> y(400000, 940000), x(930000, 1250000);
    std::string batch, points;
    for (int i = 0; i < 200; ++i) {
        char line[64];
        const double py = y(random), px = x(random);
        std::snprintf(line, sizeof line, "sjtsk %.3f %.3f", py, px);
        batch += std::string(line) + "\n";
        std::snprintf(line, sizeof line, "%.3f %.3f", -py, -px);
        points += std::string(line) + "\n";
    }
    const std::vector<Cs2csPair> greenwich = Cs2cs("EPSG:5514 +to EPSG:4156", points);
    const std::vector<Cs2csPair> ferro = Cs2cs("EPSG:5514 +to EPSG:4818", points);
    ASSERT_EQ(greenwich.size(), 200u);
    ASSERT_EQ(ferro.size(), 200u);
    const std::vector<std::string> lines = Lines(RunCommand(Cli("C") + " --format=json", batch));
    ASSERT_EQ(lines.size(), 200u);
    const auto member = [](const std::string& line, const std::string& name) {
        const std::size_t at = line.find("\"" + name + "\":");
        return at == std::string::npos ? NAN : std::stod(line.substr(at + name.size() + 3));
    };
    const double offset = 0.2646 / 3600;
    double worst = 0;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        worst = std::max({worst, std::fabs(member(lines[i], "besselLon") - greenwich[i].b - offset),
                          std::fabs(member(lines[i], "besselLonF") - ferro[i].b),
                          std::fabs(member(lines[i], "besselLat") - greenwich[i].a)});
    }
    EXPECT_LT(worst, 1e-8);
    std::printf("largest departure from PROJ with the Ferro offset of 0.2646\": %.3g°\n", worst);
}

} // namespace
