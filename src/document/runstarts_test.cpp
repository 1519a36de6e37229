// Where the compute runs of a report begin: the marks the report view gives
// the lines it appends, and the texts of lines without marks (a report read
// from a file, a line typed).

#include "document/runstarts.h"

#include <algorithm>
#include <string>
#include <vector>

#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

#include <gtest/gtest.h>

#include "compute/compute.h"
#include "compute/transformedpoint.h"

namespace kladomer {
namespace {

enum class Mark { None, OpensRun, Other };

struct MarkedLine {
    const char* text;
    Mark mark;
};

/// A document of `lines`, each marked as the report view marks what it
/// appends, or not at all.
void Write(QTextDocument& document, const std::vector<MarkedLine>& lines)
{
    QTextCursor cursor(&document);
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (i)
            cursor.insertBlock(QTextBlockFormat());
        cursor.insertText(QString::fromUtf8(lines[i].text));
        if (lines[i].mark != Mark::None)
            MarkAppendedLine(cursor, lines[i].mark == Mark::OpensRun);
    }
}

// A mark decides over the text; an unmarked line is told by its text.
TEST(RunStarts, TheMarksOfTheReportDecideAndTextsStandInWhereThereAreNone)
{
    const std::vector<MarkedLine> lines = {
        {"Zakázka 17/2026", Mark::None},
        {"Bod 17 ze zakázky", Mark::OpensRun}, // a leading line no text tells
        {"Souřadnice v S-JTSK", Mark::Other},  // the echo under it
        {"\tY = 743 000,000", Mark::Other},
        {"Souřadnice v S-JTSK", Mark::None},   // read from a file
        {"\tY = 743 000,000", Mark::None},
        {"Bod leží mimo území ČSR", Mark::OpensRun},
        {"Souřadnice v S-JTSK", Mark::Other},  // a sheet found, not a run
        {"Souřadnice EPSG:5514: 1 2", Mark::None},
        {"Souřadnice v S-JTSK", Mark::None},   // under the leading line
    };
    const std::vector<bool> expected = {false, true, false, false, true, false, true, false, true, false};
    QTextDocument document;
    Write(document, lines);
    EXPECT_EQ(RunStarts(document), expected);
}

// A marked line the user has edited is told by its text, as is the empty
// line Enter opens after it, which takes over the line's format.
TEST(RunStarts, AnEditedLineLosesItsMark)
{
    QTextDocument document;
    Write(document, {{"Bod 17", Mark::OpensRun},
                     {"Souřadnice v S-JTSK", Mark::Other},
                     {"Souřadnice v S-JTSK", Mark::OpensRun}});
    ASSERT_EQ(RunStarts(document), (std::vector<bool>{true, false, true}));

    QTextCursor cursor(document.findBlockByNumber(0));
    cursor.movePosition(QTextCursor::EndOfBlock);
    cursor.insertText(QStringLiteral(" (opraveno)"));
    cursor = QTextCursor(document.findBlockByNumber(1));
    cursor.insertText(QStringLiteral("Staré "));
    cursor = QTextCursor(document.findBlockByNumber(2));
    cursor.movePosition(QTextCursor::EndOfBlock);
    cursor.insertBlock();
    EXPECT_EQ(document.blockCount(), 4);
    EXPECT_EQ(RunStarts(document), (std::vector<bool>{false, false, true, false}));

    // Non-breaking spaces for blanks (a print copy) keep the mark.
    QTextDocument copy;
    Write(copy, {{"Bod 17 ze zakázky", Mark::OpensRun}});
    QTextCursor blank(&copy);
    blank.setPosition(3);
    blank.setPosition(4, QTextCursor::KeepAnchor);
    blank.insertText(QString(QChar(0x00A0)));
    EXPECT_EQ(RunStarts(copy), std::vector<bool>{true});
}

InputPanel SjtskPanel(std::string y, std::string x)
{
    InputPanel panel;
    panel.yText = std::move(y);
    panel.xText = std::move(x);
    return panel;
}

InputPanel GeoPanel(std::string latD, std::string lonD)
{
    InputPanel panel;
    panel.mode = InputMode::Geographic;
    panel.latDeg = std::move(latD);
    panel.lonDeg = std::move(lonD);
    panel.latMin = panel.latSec = panel.lonMin = panel.lonSec = "0";
    return panel;
}

struct NoFeedback final : ComputeFeedback {
    void RangeMessage(std::string_view) override {}
    void ConversionFailed(std::string_view) override {}
};

/// The texts of the report's lines and where each run said it began.
class RunsOfLines final : public ResultsReport {
public:
    void AppendLine(std::string_view text, ReportColour) override { texts.emplace_back(text); }
    void Clear() override { texts.clear(); }
    void BeginRun() override { begun.push_back(texts.size()); }
    std::vector<std::string> texts;
    std::vector<std::size_t> begun;
};

// A report read from a file has no marks: runs of every kind one after
// another are found by their texts at the lines where they began.
TEST(RunStartsByText, FindsTheFirstLineOfEveryRunTheComputeCommandWrites)
{
    struct Run {
        const char* name;
        InputPanel panel;
        SeriesSelection series;
        std::vector<ReportLine> leading;
        bool wgs84Echo = false;
    };
    const RegionalSeparators czech{",", "\u00A0"};
    const SeriesSelection all{true, true, true, true};
    const SeriesSelection none{};
    const std::vector<Run> runs = {
        {"S-JTSK, all series", SjtskPanel("743000", "1044000"), all, {}},
        {"S-JTSK, no series", SjtskPanel("743000", "1044000"), none, {}},
        {"S-JTSK after a run without series", SjtskPanel("650000", "1100000"), all, {}},
        {"S-JTSK outside", SjtskPanel("5000", "5000"), all, {}},
        {"S-JTSK outside twice", SjtskPanel("5000", "5000"), all, {}},
        {"geographic outside", GeoPanel("48", "2"), all, {}},
        {"geographic", GeoPanel("50", "14"), all, {}},
        {"EPSG:5514", SjtskPanel("743000", "1044000"), all,
         PrepareEpsg5514Input("-743000", "-1044000", czech).leadingLines},
        // A pasted point far from the country: its leading red line and the
        // echo under it are one run.
        {"pasted, approximate", SjtskPanel("743000", "1044000"), all,
         {{std::string(PastedWgs84Prefix) + "48° s. š., 2° v. d.", ReportColour::Blue},
          {std::string(ApproximateLine), ReportColour::Red}}},
        // The WGS 84 echo of a run without series ends on the red line of
        // an approximate point; the next run still begins on its own.
        {"WGS 84 echo", SjtskPanel("400000", "1300000"), none, {}, true},
        {"after the WGS 84 echo", SjtskPanel("743000", "1044000"), all, {}},
    };
    RunsOfLines report;
    // What the user typed before the first run opens none.
    report.texts = {"Zakázka 17/2026", "Souřadnice v S-JTSK (ručně)"};
    NoFeedback feedback;
    for (const Run& run : runs)
        ASSERT_TRUE(RunComputeCommand(run.panel, run.series, report, feedback, czech,
                                      ComputeOptions{run.leading, run.wgs84Echo}))
            << run.name;
    ASSERT_EQ(report.begun.size(), runs.size());
    if (std::find(report.texts.begin(), report.texts.end(), ApproximateLine) == report.texts.end()
        || report.texts[report.begun.back() - 1] != ApproximateLine)
        GTEST_SKIP() << "no WGS 84 transformation here: the echo of Slovakia is not approximate";

    const std::vector<std::string_view> lines(report.texts.begin(), report.texts.end());
    const std::vector<bool> starts = RunStartsByText(lines);
    ASSERT_EQ(starts.size(), lines.size());
    std::vector<std::size_t> found;
    for (std::size_t i = 0; i < starts.size(); ++i)
        if (starts[i])
            found.push_back(i);
    EXPECT_EQ(found, report.begun);

    // The same through the document, as a file's lines come into it.
    QTextDocument document;
    QString plain;
    for (std::size_t i = 0; i < report.texts.size(); ++i)
        plain += (i ? QStringLiteral("\n") : QString()) + QString::fromStdString(report.texts[i]);
    document.setPlainText(plain);
    EXPECT_EQ(RunStarts(document), starts);
}

} // namespace
} // namespace kladomer
