// The report control: coloured lines appended at the end whatever the user
// did in the area, the modified flag, word wrap and its scroll bars.

#include <QAbstractTextDocumentLayout>
#include <QPrinter>
#include <QRandomGenerator>
#include <QScrollBar>
#include <QTextLayout>
#include <QTextBlock>
#include <QTextCursor>
#include <QTest>

#include "app/gui_test/guitest.h"
#include "app/reportview.h"
#include "compute/compute.h"
#include "document/printing.h"
#include "document/runstarts.h"
#include "platform/regional.h"

using kladomer::ReportColour;

namespace {

// Reads the document paragraph by paragraph, so what the user typed counts just like what
// AppendLine() wrote.
QStringList Lines(const ReportView& report)
{
    QStringList lines;
    // A QTextDocument keeps at least one block even when empty. Without this check, a new or
    // cleared report would read as one empty line instead of no lines.
    if (report.document()->isEmpty())
        return lines;
    for (QTextBlock block = report.document()->begin(); block.isValid(); block = block.next())
        lines << block.text();
    return lines;
}

/// Colour of every character of paragraph `line`; invalid when they differ.
QColor Colour(const ReportView& report, int line)
{
    // A number past the end gives an invalid block and an empty paragraph has no fragments. The
    // loop then does not run, and the result is an invalid colour, as for mixed colours.
    const QTextBlock block = report.document()->findBlockByNumber(line);
    QColor colour;
    for (auto it = block.begin(); !it.atEnd(); ++it) {
        // Text without a foreground of its own counts as black here, since a default brush has the
        // colour black.
        const QColor c = it.fragment().charFormat().foreground().color();
        // The colour is still invalid at the first fragment, so the comparison starts with the
        // second.
        if (colour.isValid() && c != colour)
            return {};
        colour = c;
    }
    return colour;
}

/// The x of the text after each run of tabs of one line, as laid out.
QList<double> ColumnStarts(const QTextBlock& block)
{
    // In "\t1:5 000\t\tPraha 7-1" the runs of tabs end at positions 0 and 9, so the list holds the
    // x of positions 1 and 10. The caller must have laid the document out, since the x comes from
    // the block's layout.
    QList<double> starts;
    const QString text = block.text();
    const QTextLayout* layout = block.layout();
    for (int i = 0; i < text.size(); ++i) {
        // Skips everything but the last tab of a run, so two tabs in a row start one column and
        // not two.
        if (text[i] != QLatin1Char('\t') || (i + 1 < text.size() && text[i + 1] == QLatin1Char('\t')))
            continue;
        // A tab at the very end of the text still gives an entry: position i + 1 is then the end
        // of the line, where a cursor may stand.
        const QTextLine line = layout->lineForTextPosition(i + 1);
        // A column is compared only on the first line of a wrapped line.
        if (line.lineNumber() != 0)
            break;
        starts << line.cursorToX(i + 1);
    }
    return starts;
}

/// Checks that in every section (a run of lines that hold tabs) the text
/// after the n-th run of tabs starts at one x in every line; returns the
/// first line that breaks this, or an empty text.
QString MisalignedColumn(const QTextDocument& document, double tolerance)
{
    // Called only for its side effect: the layout works lazily, and ColumnStarts() needs the text
    // lines to exist for the whole document.
    document.documentLayout()->documentSize(); // lays everything out
    QList<double> section;
    QString first;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        // A line without tabs ends the section, so the next one may put its columns elsewhere.
        if (!block.text().contains(QLatin1Char('\t'))) {
            section.clear();
            continue;
        }
        const QList<double> starts = ColumnStarts(block);
        if (section.isEmpty())
            first = block.text();
        // The first line that reaches column n sets the x for the rest of the section; a later
        // line may have fewer or more columns. With a tolerance of 0.5, a column at 80.0 accepts
        // 80.4 and reports 80.6.
        for (int n = 0; n < starts.size(); ++n) {
            if (n >= section.size())
                section << starts[n];
            else if (std::abs(section[n] - starts[n]) > tolerance)
                return QStringLiteral("column %1 at %2 in \"%3\", at %4 in \"%5\"")
                    .arg(n).arg(starts[n]).arg(block.text()).arg(section[n]).arg(first);
        }
    }
    return {};
}

// Swallows the messages of a compute run, so that points outside the range need no one to answer
// them and only the report is judged.
class SilentFeedback final : public kladomer::ComputeFeedback {
public:
    void RangeMessage(std::string_view) override {}
    void ConversionFailed(std::string_view) override {}
};

kladomer::InputPanel Sjtsk(double y, double x)
{
    kladomer::InputPanel panel;
    panel.yText = QString::number(y, 'f', 3).replace(QLatin1Char('.'), QLatin1Char(',')).toStdString();
    panel.xText = QString::number(x, 'f', 3).replace(QLatin1Char('.'), QLatin1Char(',')).toStdString();
    return panel;
}

// Splits decimal degrees into the texts of the three fields. The longitude 14 + 26/60 + 20/3600
// gives "14", "26" and "20,00".
kladomer::InputPanel Geographic(double lat, double lon)
{
    kladomer::InputPanel panel;
    panel.mode = kladomer::InputMode::Geographic;
    auto dms = [](double v, std::string& d, std::string& m, std::string& s) {
        v = std::abs(v);
        d = std::to_string(int(v));
        m = std::to_string(int((v - int(v)) * 60));
        s = QString::number(std::fmod(v * 3600, 60), 'f', 2).replace(QLatin1Char('.'), QLatin1Char(',')).toStdString();
    };
    dms(lat, panel.latDeg, panel.latMin, panel.latSec);
    dms(lon, panel.lonDeg, panel.lonMin, panel.lonSec);
    // The texts hold absolute values, so the sign survives only in these two flags: latitude -33.9
    // is entered as a southern one.
    panel.south = lat < 0;
    panel.west = lon < 0;
    return panel;
}

} // namespace

class ReportViewTest : public QObject {
    Q_OBJECT
private slots:
    void linesKeepTheirColoursAndTheNextIsBlack_data();
    void linesKeepTheirColoursAndTheNextIsBlack();
    void emptyLinesAreLines();
    void appendsAfterWhateverTheUserTypedOrSelected();
    void modifiedFlag();
    void wordWrapAndScrollBars();
    void columnsLineUpInEverySection_data();
    void columnsLineUpInEverySection();
    void appendedLinesLineUp();
    void runsAreMarkedWhereTheyBegin();
};

// The enum travels as an int and is cast back in the test. The expected colours are written out as
// numbers, so a changed palette fails here.
void ReportViewTest::linesKeepTheirColoursAndTheNextIsBlack_data()
{
    QTest::addColumn<int>("colour");
    QTest::addColumn<QColor>("rgb");
    QTest::newRow("blue heading") << int(ReportColour::Blue) << QColor(0, 0, 255);
    QTest::newRow("green heading") << int(ReportColour::Green) << QColor(0, 128, 0);
    QTest::newRow("red message") << int(ReportColour::Red) << QColor(204, 0, 0);
    QTest::newRow("black line") << int(ReportColour::Black) << QColor(0, 0, 0);
}

void ReportViewTest::linesKeepTheirColoursAndTheNextIsBlack()
{
    QFETCH(int, colour);
    QFETCH(QColor, rgb);
    ReportView report;
    report.AppendLine("Klad mapových listů pro:", static_cast<ReportColour>(colour));
    // Appended without a colour on purpose: the colour of the line before must not carry over.
    report.AppendLine("\tY = 745 000,000");
    QCOMPARE(Lines(report), (QStringList{QStringLiteral("Klad mapových listů pro:"),
                                         QStringLiteral("\tY = 745 000,000")}));
    QCOMPARE(Colour(report, 0), rgb);
    QCOMPARE(Colour(report, 1), QColor(Qt::black));

    // Cleared, the report starts again with black.
    report.Clear();
    QCOMPARE(Lines(report), QStringList{});
    report.AppendLine("Bod leží mimo území ČSR");
    QCOMPARE(Colour(report, 0), QColor(Qt::black));
}

void ReportViewTest::emptyLinesAreLines()
{
    ReportView report;
    // The delicate case: a document with one empty paragraph looks just like a new one, yet the
    // next line must go below it and not into it.
    report.AppendLine("");
    report.AppendLine("Souřadnice v S-JTSK", ReportColour::Blue);
    report.AppendLine("");
    report.AppendLine("");
    report.AppendLine("Orbeta v S-JTSK", ReportColour::Green);
    QCOMPARE(Lines(report), (QStringList{QString(), QStringLiteral("Souřadnice v S-JTSK"), QString(), QString(),
                                         QStringLiteral("Orbeta v S-JTSK")}));
    // Paragraph 4 is the fifth line, so the three empty lines before it must each have kept a
    // paragraph.
    QCOMPARE(Colour(report, 4), QColor(0, 128, 0));
}

void ReportViewTest::appendsAfterWhateverTheUserTypedOrSelected()
{
    ReportView report;
    report.show();
    report.AppendLine("first");
    report.AppendLine("second", ReportColour::Blue);

    // The user types at the end of the last line, then selects part of the
    // first line.
    report.moveCursor(QTextCursor::End);
    QTest::keyClicks(&report, QStringLiteral(" typed"));
    // Positions 1 to 4 of "first" select "irs". This puts the report's cursor far from the end,
    // where an append at the cursor would split the first line.
    QTextCursor selection(report.document());
    selection.setPosition(1);
    selection.setPosition(4, QTextCursor::KeepAnchor);
    report.setTextCursor(selection);

    report.AppendLine("third");
    QCOMPARE(Lines(report), (QStringList{QStringLiteral("first"), QStringLiteral("second typed"),
                                         QStringLiteral("third")}));
    // The text before it is blue, and the line must still come out black.
    QCOMPARE(Colour(report, 2), QColor(Qt::black));
    // Appending must leave the user's selection as it was.
    QCOMPARE(report.textCursor().selectedText(), QStringLiteral("irs"));

    // With the cursor on an empty last line the user made, the appended line
    // goes after it.
    report.moveCursor(QTextCursor::End);
    // Return leaves an empty paragraph at the end, which must remain as a line of its own between
    // "third" and "fourth".
    QTest::keyClick(&report, Qt::Key_Return);
    report.AppendLine("fourth");
    QCOMPARE(Lines(report).mid(2), (QStringList{QStringLiteral("third"), QString(), QStringLiteral("fourth")}));
}

void ReportViewTest::modifiedFlag()
{
    ReportView report;
    report.show();
    QVERIFY(!report.isModified());
    report.AppendLine("line");
    QVERIFY(report.isModified());
    report.Clear();
    QVERIFY(!report.isModified());

    // Changed and changed back is still a change.
    report.AppendLine("line");
    report.setModified(false);
    report.moveCursor(QTextCursor::End);
    QTest::keyClick(&report, Qt::Key_X);
    QTest::keyClick(&report, Qt::Key_Backspace);
    QCOMPARE(Lines(report), QStringList{QStringLiteral("line")});
    QVERIFY(report.isModified());

    // Undo back to where the flag was cleared (a save) is no change; Redo
    // is one again.
    report.setModified(false);
    QTest::keyClick(&report, Qt::Key_Y);
    QVERIFY(report.isModified());
    report.undo();
    QCOMPARE(Lines(report), QStringList{QStringLiteral("line")});
    QVERIFY(!report.isModified());
    report.redo();
    QVERIFY(report.isModified());
}

void ReportViewTest::wordWrapAndScrollBars()
{
    ReportView report;
    report.resize(300, 200);
    report.show();
    // A scroll bar counts as visible only when its window is shown, so the checks wait for that.
    QVERIFY(QTest::qWaitForWindowExposed(&report));
    QVERIFY(!report.wordWrap());
    // The report is empty, so nothing overflows: the bars must be there even when there is nothing
    // to scroll. Word wrap takes away only the horizontal one.
    QVERIFY(report.horizontalScrollBar()->isVisible());
    QVERIFY(report.verticalScrollBar()->isVisible());

    report.setWordWrap(true);
    QCOMPARE(report.lineWrapMode(), QTextEdit::WidgetWidth);
    QVERIFY(!report.horizontalScrollBar()->isVisible());
    QVERIFY(report.verticalScrollBar()->isVisible());

    report.setWordWrap(false);
    QCOMPARE(report.lineWrapMode(), QTextEdit::NoWrap);
    QVERIFY(report.horizontalScrollBar()->isVisible());
    QVERIFY(report.verticalScrollBar()->isVisible());
}

// A row per point: the worked examples, block corners and points outside
// the country, then random points of the territory and of the globe.  Each
// point is a row of its own, so that the slow print layout of one point,
// under the sanitizers, is timed on its own.
void ReportViewTest::columnsLineUpInEverySection_data()
{
    QTest::addColumn<bool>("geographic");
    QTest::addColumn<double>("first");
    QTest::addColumn<double>("second");
    const auto sjtsk = [](const char* name, double y, double x) { QTest::newRow(name) << false << y << x; };
    const auto geographic = [](const char* name, double lat, double lon) {
        QTest::newRow(name) << true << lat << lon;
    };
    sjtsk("Y 743000, X 1043000", 743000, 1043000);
    sjtsk("Y 743210.5, X 1043210.75", 743210.5, 1043210.75);
    sjtsk("Praha block corner", 725000, 1040000);
    sjtsk("block without an entry", 500000, 950000);
    sjtsk("Aš", 870000, 1010000);
    sjtsk("Hora Sv. Kateřiny", 790000, 970000);
    geographic("50° 04' 10\" N, 14° 26' 20\" E", 50 + 4 / 60.0 + 10 / 3600.0, 14 + 26 / 60.0 + 20 / 3600.0);
    geographic("southern and western", -33.9, -70.6);
    QRandomGenerator random(13);
    for (int i = 0; i < 40; ++i) {
        const double y = 430000 + random.bounded(470000.0);
        const double x = 935000 + random.bounded(295000.0);
        QTest::addRow("random S-JTSK point %d", i + 1) << false << y << x;
    }
    for (int i = 0; i < 20; ++i) {
        const double lat = -84 + random.bounded(168.0);
        const double lon = -179.9 + random.bounded(359.8);
        QTest::addRow("random point of the globe %d", i + 1) << true << lat << lon;
    }
}

void ReportViewTest::columnsLineUpInEverySection()
{
    QFETCH(bool, geographic);
    QFETCH(double, first);
    QFETCH(double, second);
    const kladomer::InputPanel panel = geographic ? Geographic(first, second) : Sjtsk(first, second);

    const kladomer::SeriesSelection all{true, true, true, true};
    ReportView report;
    report.resize(721, 360);
    report.show();
    SilentFeedback feedback;
    {
        const ReportView::Batch batch(report);
        kladomer::RunComputeCommand(panel, all, report, feedback, kladomer::RegionalSeparators{",", "\u00A0"});
    }
    QVERIFY(report.document()->blockCount() > 10);
    const QString screen = MisalignedColumn(*report.document(), 0.5);
    QVERIFY2(screen.isEmpty(), qPrintable(QStringLiteral("on screen: %1").arg(screen)));
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    const std::unique_ptr<QTextDocument> pages = kladomer::PrintLayout(printer, *report.document());
    const QString paper = MisalignedColumn(*pages, 0.5 * printer.logicalDpiX() / 96.0);
    QVERIFY2(paper.isEmpty(), qPrintable(QStringLiteral("in print: %1").arg(paper)));
}

// Lines appended one by one outside a compute run line up as well.
void ReportViewTest::appendedLinesLineUp()
{
    ReportView report;
    report.show();
    for (const char* line : {"\t1:5 000\t\tPraha 7-1\t\ty: 742 500,000", "\t1:250\t\tPraha 7-1/4124\ty: 743 125,000",
                             "\t1:200\t\tHora Sv. Kateřiny 7-1/4/5—2\ty: 743 125,000"})
        report.AppendLine(line);
    const QString appended = MisalignedColumn(*report.document(), 0.5);
    QVERIFY2(appended.isEmpty(), qPrintable(appended));
}

// Each compute run marks the line it begins with, whatever that line says;
// the lines of other commands and of a failed run open none, even where
// they read like an echo.
void ReportViewTest::runsAreMarkedWhereTheyBegin()
{
    ReportView report;
    SilentFeedback feedback;
    const kladomer::RegionalSeparators czech{",", "\u00A0"};
    kladomer::InputPanel inside;
    inside.yText = "743000";
    inside.xText = "1044000";
    kladomer::InputPanel broken = inside;
    broken.xText = "1044.000";
    std::vector<int> expected;
    auto run = [&](const kladomer::InputPanel& panel, std::vector<kladomer::ReportLine> leading) {
        const int before = report.document()->isEmpty() ? 0 : report.document()->blockCount();
        const bool ran = kladomer::RunComputeCommand(panel, {true, false, false, false}, report, feedback, czech,
                                                     kladomer::ComputeOptions{std::move(leading)});
        if (ran)
            expected.push_back(before);
        return ran;
    };
    QVERIFY(run(inside, {}));
    QVERIFY(run(inside, {{"Bod 17 ze zakázky", ReportColour::Blue}}));
    report.AppendLine("Souřadnice v S-JTSK", ReportColour::Blue);
    QVERIFY(!run(broken, {}));
    report.AppendLine("Souřadnice v S-JTSK", ReportColour::Blue);
    QVERIFY(run(inside, {}));

    const std::vector<bool> starts = kladomer::RunStarts(*report.document());
    std::vector<int> found;
    for (std::size_t i = 0; i < starts.size(); ++i)
        if (starts[i])
            found.push_back(int(i));
    QCOMPARE(found, expected);
    QCOMPARE(Lines(report).at(expected[1]), QStringLiteral("Bod 17 ze zakázky"));
}

KLADOMER_GUI_TEST_MAIN(ReportViewTest)
#include "reportview_test.moc"
