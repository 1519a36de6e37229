/*
 * Runs the compute command on typed input panels and checks what it leaves in the report: which
 * sections appear, in what order and colour, and what a failed or repeated run does to lines
 * already there. A panel from SjtskPanel or GeoPanel goes in with a series selection; lines come
 * out in a report and messages in a RecordingFeedback. Skeleton reduces a report to its headings
 * and gaps for comparison, while RunsOfLines also notes the index at which a run began. Runs that
 * share a report append to it, so those tests depend on the order of calls. BlockNameAt is checked
 * apart, on bare coordinates.
 */
#include "compute/compute.h"
#include "compute/transformedpoint.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace kladomer {
namespace {

// The comma is the decimal separator, which is why "743.000" serves further down as a text that
// fails to convert.
const RegionalSeparators Czech{",", "\u00A0"};

// Both kinds of message go into one list, so a test can check their order as well as their texts.
struct RecordingFeedback final : ComputeFeedback {
    std::vector<std::string> events;
    void RangeMessage(std::string_view text) override { events.emplace_back(text); }
    void ConversionFailed(std::string_view message) override
    {
        // The command hands over the message without its prefix; the expected texts include it, so
        // it is joined on here.
        events.push_back(std::string(ConversionErrorPrefix) + std::string(message));
    }
};

// The headings are compared byte for byte, dashes included: Imw has an en dash in "S–42", Zmvm has
// em dashes in "SMO—5" and "SMH—5".
constexpr const char* Header = "Klad mapových listů pro:";
constexpr const char* Imw = "Mezinárodní mapa světa, Gaussovo zobrazení a systém S–42";
constexpr const char* Zmvm = "Základní mapa velkých měřítek, katastrální mapa, SMO—5 a SMH—5";
constexpr const char* Orbeta = "Orbeta v S-JTSK";
constexpr const char* Nomenclature = "Nomenklatura evidenčních jednotek (triangulačních listů)";
constexpr const char* Outside = "Bod leží mimo území ČSR";
constexpr const char* SjtskEcho = "Souřadnice v S-JTSK";
constexpr const char* GeoEcho = "Zeměpisné souřadnice";

// The mode stays at the panel's default, which these tests need to be S-JTSK.
InputPanel SjtskPanel(std::string y, std::string x)
{
    InputPanel panel;
    panel.yText = std::move(y);
    panel.xText = std::move(x);
    return panel;
}

// Zero minutes and seconds make the degree text the whole angle; the hemisphere flags keep their
// defaults.
InputPanel GeoPanel(std::string latD, std::string lonD)
{
    InputPanel panel;
    panel.mode = InputMode::Geographic;
    panel.latDeg = std::move(latD);
    panel.latMin = "0";
    panel.latSec = "0";
    panel.lonDeg = std::move(lonD);
    panel.lonMin = "0";
    panel.lonSec = "0";
    return panel;
}

/// The skeleton of a report: every coloured line and every empty line, with
/// the black data lines left out.  Colours are written as a prefix.
std::vector<std::string> Skeleton(const ReportLines& report)
{
    std::vector<std::string> out;
    for (const auto& line : report.lines()) {
        switch (line.colour) {
        // The prefix makes the right text in the wrong colour fail the comparison.
        case ReportColour::Blue: out.push_back("B:" + line.text); break;
        case ReportColour::Green: out.push_back("G:" + line.text); break;
        case ReportColour::Red: out.push_back("R:" + line.text); break;
        case ReportColour::Black:
            if (line.text.empty())
                out.push_back("");
            break;
        }
    }
    return out;
}

// These build expected entries in the form Skeleton writes, so the prefixes in both places must
// change together.
std::string B(const char* t) { return std::string("B:") + t; }
std::string G(const char* t) { return std::string("G:") + t; }
std::string R(const char* t) { return std::string("R:") + t; }

// Each case starts with a fresh report and compares the whole skeleton, so an extra section fails
// just like a missing one. The header depends on the selection, not on what follows it: the
// large-scale series alone, for a geographic point outside, gives a header with no section under
// it, while nomenclature alone gives no header even inside.
TEST(RunComputeCommand, GatesDecideWhichSectionsRun)
{
    const SeriesSelection none{};
    const SeriesSelection all = EverySeries();
    const SeriesSelection onlyNomenclature = SelectionOf({SheetSeries::Nomenclature});
    const SeriesSelection onlyImw = SelectionOf({SheetSeries::Imw});
    const SeriesSelection onlyLargeScale = SelectionOf({SheetSeries::LargeScale});
    const SeriesSelection onlySjtsk = SelectionOf({SheetSeries::Sjtsk});
    const InputPanel inside = SjtskPanel("743000", "1043000");
    // One metre below the 10000 at which InsideSjtskWindow starts Y. An S-JTSK point outside gets
    // the red line alone, with no echo and no sheets.
    const InputPanel outside = SjtskPanel("9999", "1043000");
    // Given as latitude and longitude, a point outside still gets its geographic echo and, if
    // selected, its IMW sheets.
    const InputPanel geoOutside = GeoPanel("45", "9");

    struct Case {
        const char* name;
        InputPanel panel;
        SeriesSelection series;
        std::vector<std::string> skeleton;
    };
    const Case cases[] = {
        {"no box", inside, none, {B(SjtskEcho), B(GeoEcho)}},
        {"all boxes", inside, all,
         {B(SjtskEcho), B(GeoEcho), "", B(Header), G(Imw), G(Zmvm), G(Orbeta), "", G(Nomenclature)}},
        {"only N, no header", inside, onlyNomenclature, {B(SjtskEcho), B(GeoEcho), "", G(Nomenclature)}},
        {"S-JTSK outside", outside, all, {R(Outside)}},
        {"geographic outside, Gauss", geoOutside, onlyImw,
         {R(Outside), B(GeoEcho), "", B(Header), G(Imw)}},
        {"geographic outside, all", geoOutside, all,
         {R(Outside), B(GeoEcho), "", B(Header), G(Imw)}},
        {"geographic outside, ZMVM", geoOutside, onlyLargeScale, {R(Outside), B(GeoEcho), "", B(Header)}},
        {"geographic outside, ZTL", geoOutside, onlySjtsk, {R(Outside), B(GeoEcho), "", B(Header)}},
        {"geographic outside, N", geoOutside, onlyNomenclature, {R(Outside), B(GeoEcho)}},
        {"geographic inside, all", GeoPanel("50", "14"), all,
         {B(SjtskEcho), B(GeoEcho), "", B(Header), G(Imw), G(Zmvm), G(Orbeta), "", G(Nomenclature)}},
    };
    for (const auto& c : cases) {
        ReportLines report;
        RecordingFeedback feedback;
        // A point outside the territory still counts as success: its red line belongs to the
        // report, and the feedback stays empty.
        EXPECT_TRUE(RunComputeCommand(c.panel, c.series, report, feedback, Czech)) << c.name;
        EXPECT_EQ(Skeleton(report), c.skeleton) << c.name;
        EXPECT_TRUE(feedback.events.empty()) << c.name;
    }
}

TEST(RunComputeCommand, SectionsFollowTheEchoInOrderWithDataLines)
{
    ReportLines report;
    RecordingFeedback feedback;
    ASSERT_TRUE(RunComputeCommand(SjtskPanel("743000", "1043000"), {true, true, true, true},
                                  report, feedback, Czech));
    const auto& lines = report.lines();
    // The echo, then an empty line and the header directly after it.
    ASSERT_GT(lines.size(), 9u);
    // The echo of this point takes indexes 0 to 6, so the gap falls on 7 and the header on 8; a
    // longer or shorter echo shifts both.
    EXPECT_EQ(lines[7], (ReportLine{"", ReportColour::Black}));
    EXPECT_EQ(lines[8], (ReportLine{Header, ReportColour::Blue}));
    // Every heading is followed by at least one black data line.
    for (std::size_t i = 0; i < lines.size(); ++i)
        if (lines[i].colour == ReportColour::Green) {
            // Fatal, so that a heading on the last line ends the test before lines[i + 1] reads
            // past the end.
            ASSERT_LT(i + 1, lines.size());
            EXPECT_EQ(lines[i + 1].colour, ReportColour::Black) << lines[i].text;
            EXPECT_FALSE(lines[i + 1].text.empty()) << lines[i].text;
        }
}

TEST(RunComputeCommand, FailedConversionAppendsNothingAndKeepsEarlierLines)
{
    ReportLines report;
    RecordingFeedback feedback;
    ASSERT_TRUE(RunComputeCommand(SjtskPanel("743000", "1043000"), {}, report, feedback, Czech));
    // A copy, because a reference would follow the report and the later comparisons would pass
    // whatever was appended.
    const auto before = report.lines();

    // Two different faults: 95 is a number out of range, "abc" is no number. The range message
    // does not stop the reading, so both messages arrive, latitude first.
    InputPanel bad = GeoPanel("95", "14");
    bad.lonSec = "abc";
    EXPECT_FALSE(RunComputeCommand(bad, {true, true, true, true}, report, feedback, Czech));
    EXPECT_EQ(report.lines(), before);
    EXPECT_EQ(feedback.events,
              (std::vector<std::string>{"Zeměpisná šířka by měla být v intervalu 0° až 90°",
                                        "Špatně zadaná hodnota: 'abc' is not a valid floating point value"}));

    // Otherwise the two earlier messages would still head the list compared next.
    feedback.events.clear();
    EXPECT_FALSE(RunComputeCommand(SjtskPanel("", "1043000"), {}, report, feedback, Czech));
    EXPECT_EQ(feedback.events, std::vector<std::string>{"Špatně zadaná hodnota: '' is not a valid floating point value"});
    EXPECT_EQ(report.lines(), before);
}

TEST(RunComputeCommand, SecondRunAppendsUnderTheFirst)
{
    ReportLines once;
    ReportLines twice;
    RecordingFeedback feedback;
    const SeriesSelection all = EverySeries();
    RunComputeCommand(SjtskPanel("743000", "1043000"), all, once, feedback, Czech);
    RunComputeCommand(SjtskPanel("743000", "1043000"), all, twice, feedback, Czech);
    RunComputeCommand(SjtskPanel("743000", "1043000"), all, twice, feedback, Czech);
    // Holds only if the second run neither clears the report nor adds a separator of its own. With
    // n lines per run, lines i and i + n of the double report both equal line i of the single one,
    // and this fatal check keeps i + n in range.
    ASSERT_EQ(twice.lines().size(), 2 * once.lines().size());
    for (std::size_t i = 0; i < once.lines().size(); ++i) {
        EXPECT_EQ(twice.lines()[i], once.lines()[i]);
        EXPECT_EQ(twice.lines()[i + once.lines().size()], once.lines()[i]);
    }
}

// The name the Czech map writes under its marker: the block of the point,
// none outside the named blocks.
TEST(BlockNameAt, NamesTheBlockOfThePointOrNone)
{
    struct Case {
        double y, x;
        const char* name;
    };
    // An edge belongs to the block on its higher side: Y 725000 is Praha, one centimetre less is
    // Český Brod.
    const Case cases[] = {
        {743210.5, 1043210.75, "Praha"},
        {725000, 1040000, "Praha"}, // on both edges: the higher side
        {724999.99, 1040000, "Český Brod"},
        {0, 0, ""},                 // the map with no point
        {5000, 5000, ""},
        {725000, 1460000, ""},      // south of the blocks
    };
    for (const Case& c : cases)
        EXPECT_EQ(BlockNameAt(c.y, c.x), c.name) << "Y " << c.y << " X " << c.x;
}

/// The lines of the report and the line before which each run said it began.
class RunsOfLines final : public ResultsReport {
public:
    void AppendLine(std::string_view text, ReportColour colour) override { lines.AppendLine(text, colour); }
    void Clear() override { lines.Clear(); }
    // The count of lines held is the index of the next one, so a call made after the run's first
    // line would record a number too high.
    void BeginRun() override { begun.push_back(lines.lines().size()); }
    ReportLines lines;
    std::vector<std::size_t> begun;
};

// Runs of every kind one after another in one report: each begins just
// before the first line it appends, a failed one begins none.
TEST(RunComputeCommand, BeginsEachRunJustBeforeItsFirstLine)
{
    struct Run {
        const char* name;
        InputPanel panel;
        SeriesSelection series;
        std::vector<ReportLine> leading;
        bool wgs84Echo = false;
        bool fails = false;
    };
    const SeriesSelection all = EverySeries();
    const SeriesSelection none{};
    std::vector<Run> runs = {
        {"S-JTSK, all series", SjtskPanel("743000", "1044000"), all, {}},
        {"S-JTSK, no series", SjtskPanel("743000", "1044000"), none, {}},
        {"S-JTSK after a run without series", SjtskPanel("650000", "1100000"), all, {}},
        {"S-JTSK outside", SjtskPanel("5000", "5000"), all, {}},
        {"failed", SjtskPanel("743.000", "1044000"), all, {}, false, true},
        {"S-JTSK outside twice", SjtskPanel("5000", "5000"), all, {}},
        {"geographic outside", GeoPanel("48", "2"), all, {}},
        {"failed with leading lines", GeoPanel("x", "2"), all, {{"Bod 17", ReportColour::Blue}}, false, true},
        {"geographic", GeoPanel("50", "14"), all, {}},
        {"EPSG:5514", SjtskPanel("743000", "1044000"), all,
         PrepareEpsg5514Input("-743000", "-1044000", Czech).leadingLines},
        // A pasted point far from the country: its leading red line and the
        // echo under it are one run.
        {"pasted, approximate", SjtskPanel("743000", "1044000"), all,
         {{std::string(PastedWgs84Prefix) + "48° s. š., 2° v. d.", ReportColour::Blue},
          {std::string(ApproximateLine), ReportColour::Red}}},
        {"WGS 84 echo", SjtskPanel("400000", "1300000"), none, {}, true},
        {"after the WGS 84 echo", SjtskPanel("743000", "1044000"), all, {}},
    };
    RunsOfLines report;
    std::vector<std::size_t> expected;
    RecordingFeedback feedback;
    for (const Run& run : runs) {
        const std::size_t before = report.lines.lines().size();
        // The leading lines are written as part of the run, so its start lies before them and not
        // before the echo.
        ComputeOptions options{run.leading, run.wgs84Echo};
        EXPECT_EQ(RunComputeCommand(run.panel, run.series, report, feedback, Czech, options), !run.fails)
            << run.name;
        // A failed run must withhold even its leading lines, and it adds no start to the expected
        // list.
        if (run.fails) {
            EXPECT_EQ(report.lines.lines().size(), before) << run.name;
            continue;
        }
        ASSERT_GT(report.lines.lines().size(), before) << run.name;
        expected.push_back(before);
    }
    // Thirteen runs, two of them failing, leave eleven starts. Comparing the whole list also
    // catches a start announced twice.
    EXPECT_EQ(report.begun, expected);
}

} // namespace
} // namespace kladomer
