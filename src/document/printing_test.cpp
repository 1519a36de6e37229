#include "document/printing.h"

#include <QPrinter>
#include <QAbstractButton>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QPrintDialog>
#include <QPageRanges>
#include <QScopeGuard>
#include <QTabWidget>
#include <QTranslator>
#include <QDate>
#include <QApplication>
#include <QDialog>
#include <QFileInfo>
#include <QProcess>
#include <QTimer>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextBlock>
#include <QTextLayout>
#include <QStandardPaths>
#include <QImage>

#include "compute/compute.h"
#include "document/test_printers.h"
#include "platform/appearance.h"
#include "platform/qttranslations.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <set>
#include <iostream>

namespace kladomer {
namespace {

// Standard output of a poppler tool; empty optional when it cannot run.
std::optional<QString> Poppler(const QString& tool, const QStringList& arguments)
{
    QProcess process;
    process.start(tool, arguments);
    if (!process.waitForStarted() || !process.waitForFinished(30000) || process.exitCode() != 0)
        return std::nullopt;
    return QString::fromUtf8(process.readAllStandardOutput());
}

QTextDocument* Report(const QStringList& lines)
{
    auto* document = new QTextDocument;
    QTextCursor cursor(document);
    for (int i = 0; i < lines.size(); ++i) {
        if (i)
            cursor.insertBlock();
        QTextCharFormat format;
        format.setForeground(i == 0 ? QColor(0, 0, 255) : QColor(0, 0, 0));
        cursor.insertText(lines[i], format);
    }
    return document;
}

class PdfPrinting : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(pdf());
    }
    QString pdf() const { return dir.filePath(QStringLiteral("report.pdf")); }

    QTemporaryDir dir;
    QPrinter printer{QPrinter::HighResolution};
};

TEST_F(PdfPrinting, TextAndJobTitleReachThePage)
{
    std::unique_ptr<QTextDocument> report(
        Report({QStringLiteral("Klad mapových listů pro:"), QStringLiteral("Základní mapa ČR 1:5 000")}));
    EXPECT_EQ(PrintReport(printer, *report, QStringLiteral("Nepojmenovaný")), QString());

    const auto text = Poppler(QStringLiteral("pdftotext"), {"-enc", "UTF-8", pdf(), "-"});
    if (!text)
        GTEST_SKIP() << "pdftotext (poppler-utils) is not available";
    EXPECT_TRUE(text->contains(QStringLiteral("Klad mapových listů pro:"))) << text->toStdString();
    EXPECT_TRUE(text->contains(QStringLiteral("Základní mapa ČR 1:5 000"))) << text->toStdString();

    const auto info = Poppler(QStringLiteral("pdfinfo"), {"-enc", "UTF-8", pdf()});
    ASSERT_TRUE(info);
    EXPECT_TRUE(info->contains(QRegularExpression(QStringLiteral("(^|\\n)Title: +Nepojmenovaný\\n"))))
        << info->toStdString();
    EXPECT_TRUE(info->contains(QRegularExpression(QStringLiteral("(^|\\n)Pages: +1\\n")))) << info->toStdString();
}

TEST_F(PdfPrinting, LongReportRunsOverOntoMorePages)
{
    QStringList lines;
    for (int i = 1; i <= 300; ++i)
        lines << QStringLiteral("řádek %1").arg(i);
    std::unique_ptr<QTextDocument> report(Report(lines));
    const QString title = QStringLiteral("/home/zeměměřič/klad.rtf");
    EXPECT_EQ(PrintReport(printer, *report, title), QString());

    const auto text = Poppler(QStringLiteral("pdftotext"), {"-enc", "UTF-8", pdf(), "-"});
    if (!text)
        GTEST_SKIP() << "pdftotext (poppler-utils) is not available";
    EXPECT_TRUE(text->contains(QStringLiteral("řádek 1\n")));
    EXPECT_TRUE(text->contains(QStringLiteral("řádek 300\n")));
    const auto info = Poppler(QStringLiteral("pdfinfo"), {"-enc", "UTF-8", pdf()});
    ASSERT_TRUE(info);
    EXPECT_TRUE(info->contains(QRegularExpression(QStringLiteral("(^|\\n)Title: +") + QRegularExpression::escape(title) + "\n")))
        << info->toStdString();
    const auto pages = QRegularExpression(QStringLiteral("Pages: +(\\d+)")).match(*info);
    ASSERT_TRUE(pages.hasMatch());
    EXPECT_GE(pages.captured(1).toInt(), 3); // 300 lines do not fit on two pages
}

// The report's lines start 15 mm from the left edge of the paper, under a
// header that holds the program, the file name and the date, and every page
// ends with "strana N z M".
TEST_F(PdfPrinting, MarginsHeaderAndFooter)
{
    QStringList lines;
    for (int i = 1; i <= 150; ++i)
        lines << QStringLiteral("řádek %1").arg(i);
    std::unique_ptr<QTextDocument> report(Report(lines));
    EXPECT_EQ(PrintReport(printer, *report, QStringLiteral("/home/zeměměřič/zakázky/klad.rtf"), QDate(2026, 12, 21)),
              QString());

    const auto text = Poppler(QStringLiteral("pdftotext"), {"-layout", "-enc", "UTF-8", pdf(), "-"});
    if (!text)
        GTEST_SKIP() << "pdftotext (poppler-utils) is not available";
    QStringList pages = text->split(QLatin1Char('\f'));
    if (pages.last().trimmed().isEmpty())
        pages.removeLast();
    ASSERT_GE(pages.size(), 2); // 150 lines do not fit on one page
    QStringList printed;
    for (int n = 0; n < pages.size(); ++n) {
        QStringList pageLines = pages[n].split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        ASSERT_GE(pageLines.size(), 3);
        const QStringList header = pageLines.takeFirst().simplified().split(QLatin1Char(' '));
        EXPECT_EQ(header, (QStringList{"Kladomer", "klad.rtf", "21.", "12.", "2026"})) << "page " << n + 1;
        EXPECT_EQ(pageLines.takeLast().simplified(), QStringLiteral("strana %1 z %2").arg(n + 1).arg(pages.size()));
        for (const QString& line : pageLines)
            printed << line.trimmed();
    }
    EXPECT_EQ(printed, lines) << text->toStdString();

    // The first line of the report: 15 mm in from the left edge, below the
    // header, which itself is 15 mm down from the top.
    const auto boxes = Poppler(QStringLiteral("pdftotext"), {"-bbox", "-f", "1", "-l", "1", pdf(), "-"});
    ASSERT_TRUE(boxes);
    const QRegularExpression word(QStringLiteral("<word xMin=\"([0-9.]+)\" yMin=\"([0-9.]+)\" xMax=\"[0-9.]+\" "
                                                 "yMax=\"([0-9.]+)\">([^<]*)</word>"));
    double headerTop = -1;
    double headerBottom = -1;
    double firstLeft = -1;
    double firstTop = -1;
    for (auto it = word.globalMatch(*boxes); it.hasNext();) {
        const auto m = it.next();
        if (m.captured(4) == QStringLiteral("Kladomer")) {
            headerTop = m.captured(2).toDouble();
            headerBottom = m.captured(3).toDouble();
        }
        if (m.captured(4) == QStringLiteral("řádek") && firstLeft < 0) {
            firstLeft = m.captured(1).toDouble();
            firstTop = m.captured(2).toDouble();
        }
    }
    const double fifteenMm = 15 / 25.4 * 72;
    EXPECT_NEAR(firstLeft, fifteenMm, 1.5);
    EXPECT_NEAR(headerTop, fifteenMm, 2.5);
    EXPECT_GT(firstTop, headerBottom + 4);
}

/// The report of the window as the compute command writes it: one block a
/// line in the report's colours and the window's font.
class DocumentReport final : public ResultsReport {
public:
    DocumentReport() { document.setDefaultFont(DesktopSansFont(13)); }
    void AppendLine(std::string_view text, ReportColour colour) override
    {
        QTextCursor cursor(&document);
        cursor.movePosition(QTextCursor::End);
        if (!first)
            cursor.insertBlock();
        first = false;
        const Rgb rgb = ColourRgb(colour);
        QTextCharFormat format;
        format.setForeground(QColor(rgb.r, rgb.g, rgb.b));
        cursor.insertText(QString::fromUtf8(text.data(), qsizetype(text.size())), format);
    }
    void Clear() override { document.clear(); }
    QTextDocument document;
    bool first = true;
};

struct NoFeedback final : ComputeFeedback {
    void RangeMessage(std::string_view) override {}
    void ConversionFailed(std::string_view) override {}
};

QString WithoutBlanks(QString text)
{
    text.remove(QRegularExpression(QStringLiteral("[\\s\\x{00A0}]")));
    return text;
}

// All four series for three points, as a surveyor hands it in: the page
// turns to landscape, where the wide IMW lines print in a larger type than
// upright, at least 8 points; every report line is one printed line with
// all its columns, a header with the date on every page and "strana N z M"
// under it, and no point's lines split over two pages.
TEST_F(PdfPrinting, FourSeriesForThreePointsOnA4)
{
    printer.setPageSize(QPageSize(QPageSize::A4));
    printer.setPageOrientation(QPageLayout::Portrait);
    DocumentReport report;
    NoFeedback feedback;
    const RegionalSeparators czech{",", " "}; // the grouping blank as the window writes it
    std::vector<int> runStarts;
    for (const auto& [y, x] : {std::pair{"743210,5", "1043210,75"}, std::pair{"580000", "1160000"},
                               std::pair{"870000", "1010000"}}) {
        InputPanel panel;
        panel.yText = y;
        panel.xText = x;
        runStarts.push_back(report.first ? 0 : report.document.blockCount());
        ASSERT_TRUE(RunComputeCommand(panel, SeriesSelection{true, true, true, true}, report, feedback, czech));
    }
    const QString before = report.document.toPlainText();
    QStringList reportLines = before.split(QLatin1Char('\n'));

    const PrintedReport upright = LayOutForPrinter(printer, report.document, PageOrientation::AsSet);
    EXPECT_FALSE(upright.landscape);
    const PrintedReport layout = LayOutForPrinter(printer, report.document);
    EXPECT_TRUE(layout.landscape);
    EXPECT_FALSE(layout.wrapped);
    EXPECT_EQ(printer.pageLayout().orientation(), QPageLayout::Landscape);
    printer.setPageOrientation(QPageLayout::Portrait);

    RecordProperty("uprightPointSize", QString::number(upright.pointSize, 'f', 2).toStdString());
    RecordProperty("landscapePointSize", QString::number(layout.pointSize, 'f', 2).toStdString());
    EXPECT_GT(layout.pointSize, upright.pointSize);
    EXPECT_GE(layout.pointSize, 8.0);
    EXPECT_LT(layout.pointSize, 9.75); // smaller than on screen: the IMW lines are wide
    // Each line is one line of the page, its numbers' blanks non-breaking.
    for (QTextBlock block = layout.document->begin(); block.isValid(); block = block.next())
        EXPECT_EQ(block.layout()->lineCount(), 1) << block.text().toStdString();
    const QString copy = layout.document->toRawText();
    EXPECT_TRUE(copy.contains(QStringLiteral("1043\u00A0210,7500"))) << copy.toStdString();
    EXPECT_TRUE(copy.contains(QStringLiteral("14\u00A0°00'\u00A000\""))) << copy.toStdString();
    EXPECT_TRUE(copy.contains(QStringLiteral("1:1\u00A0000\u00A0000"))) << copy.toStdString();
    EXPECT_TRUE(copy.contains(QStringLiteral("00\" S\t"))) << copy.toStdString(); // not in a number

    EXPECT_EQ(PrintReport(printer, report.document, QStringLiteral("/home/zeměměřič/klad.rtf"), QDate(2026, 12, 21)),
              QString());
    // The report itself stays as it was, byte for byte.
    EXPECT_EQ(report.document.toPlainText(), before);
    EXPECT_EQ(printer.pageLayout().orientation(), QPageLayout::Portrait);

    const auto text = Poppler(QStringLiteral("pdftotext"), {"-layout", "-enc", "UTF-8", pdf(), "-"});
    if (!text)
        GTEST_SKIP() << "pdftotext (poppler-utils) is not available";
    QStringList pages = text->split(QLatin1Char('\f'));
    if (pages.last().trimmed().isEmpty())
        pages.removeLast();
    ASSERT_GE(pages.size(), 2) << text->toStdString(); // three full reports do not fit on one A4 page
    QStringList printed;    // the report's lines as printed, without blanks
    std::vector<int> pageOf; // the page each printed line is on
    for (int n = 0; n < pages.size(); ++n) {
        QStringList pageLines = pages[n].split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        ASSERT_GE(pageLines.size(), 3);
        EXPECT_EQ(pageLines.takeFirst().simplified(), QStringLiteral("Kladomer klad.rtf 21. 12. 2026"));
        EXPECT_EQ(pageLines.takeLast().simplified(), QStringLiteral("strana %1 z %2").arg(n + 1).arg(pages.size()));
        for (const QString& line : pageLines) {
            printed << WithoutBlanks(line);
            pageOf.push_back(n);
        }
    }
    QStringList expected;
    std::vector<int> expectedRun; // the run of each non-empty report line
    for (int i = 0; i < reportLines.size(); ++i) {
        if (WithoutBlanks(reportLines[i]).isEmpty())
            continue;
        expected << WithoutBlanks(reportLines[i]);
        expectedRun.push_back(i >= runStarts[2] ? 2 : i >= runStarts[1] ? 1 : 0);
    }
    ASSERT_EQ(printed, expected) << text->toStdString();
    // The columns of a frame line are printed on its one line, in order.
    EXPECT_TRUE(text->contains(QRegularExpression(
        QStringLiteral("1:1 000 000 +M-33 +šířka: 48° 00' 00\" — 52° 00' 00\" S +délka: 12° 00' 00\" — 18° 00' 00\" V \\(G\\)"))))
        << text->toStdString();
    // Each point on one page.
    for (int run = 0; run < 3; ++run) {
        std::set<int> onPages;
        for (std::size_t i = 0; i < pageOf.size(); ++i)
            if (expectedRun[i] == run)
                onPages.insert(pageOf[i]);
        EXPECT_EQ(onPages.size(), 1u) << "point " << run + 1 << text->toStdString();
    }
    EXPECT_NE(pageOf.front(), pageOf.back());

    // The first page as a picture, to be looked at.
    const QString png = dir.filePath(QStringLiteral("page"));
    if (Poppler(QStringLiteral("pdftoppm"), {"-png", "-r", "100", "-f", "1", "-l", "1", "-singlefile", pdf(), png})) {
        const QImage page(png + QStringLiteral(".png"));
        ASSERT_FALSE(page.isNull());
        const QString keep = qEnvironmentVariable("KLADOMER_PRINT_PNG");
        if (!keep.isEmpty())
            page.save(keep);
        // Blue, green and black ink on the page: the report's colours reach the paper.
        bool blue = false, green = false;
        for (int y = 0; y < page.height(); ++y)
            for (int x = 0; x < page.width(); ++x) {
                const QColor c = page.pixelColor(x, y);
                blue |= c.blue() > 200 && c.red() < 80 && c.green() < 80;
                green |= c.green() > 90 && c.red() < 60 && c.blue() < 60;
            }
        EXPECT_TRUE(blue);
        EXPECT_TRUE(green);
    }
}

// A line too wide for a landscape page even at the smallest size goes on in
// the next line of the page, never between a number's digits.
TEST_F(PdfPrinting, TooWideLinesTurnThePageAndThenGoOnInTheNextLine)
{
    printer.setPageSize(QPageSize(QPageSize::A4));
    printer.setPageOrientation(QPageLayout::Portrait);
    const auto numbers = [](int count) {
        QString line = QStringLiteral("\ty:");
        for (int i = 0; i < count; ++i)
            line += QStringLiteral(" 1044 000,000 —");
        return line;
    };
    struct Case {
        int numbers;
        bool landscape;
        bool wrapped;
    };
    // Upright while the line fits at the report's own size; wider lines
    // turn the page, where they print larger; the orientation the user
    // picked stays, the line wrapping where it must.
    struct Orientation {
        int numbers;
        PageOrientation choice;
        bool landscape;
        bool wrapped;
    };
    for (const Orientation& c : {Orientation{4, PageOrientation::LargerType, false, false},
                                 Orientation{8, PageOrientation::LargerType, true, false},
                                 Orientation{11, PageOrientation::LargerType, true, false},
                                 Orientation{60, PageOrientation::LargerType, true, true},
                                 Orientation{8, PageOrientation::AsSet, false, false},
                                 Orientation{20, PageOrientation::AsSet, false, true}}) {
        SCOPED_TRACE(c.numbers);
        SCOPED_TRACE(c.choice == PageOrientation::AsSet ? "as set" : "larger type");
        std::unique_ptr<QTextDocument> report(Report({QStringLiteral("Souřadnice v S-JTSK"), numbers(c.numbers)}));
        report->setDefaultFont(DesktopSansFont(13));
        const PrintedReport layout = LayOutForPrinter(printer, *report, c.choice);
        EXPECT_EQ(layout.landscape, c.landscape);
        EXPECT_EQ(layout.wrapped, c.wrapped);
        EXPECT_GE(layout.pointSize, MinimumPrintPointSize - 0.01);
        const QTextBlock line = layout.document->lastBlock();
        EXPECT_EQ(line.layout()->lineCount() > 1, c.wrapped);
        for (int i = 1; i < line.layout()->lineCount(); ++i) {
            const int start = line.layout()->lineAt(i).textStart();
            EXPECT_NE(line.text()[start - 1], QChar(0x00A0)) << "broken after " << line.text().left(start).toStdString();
            EXPECT_FALSE(line.text()[start - 1].isDigit() && line.text()[start].isDigit());
        }
        printer.setPageOrientation(QPageLayout::Portrait);
    }
}

// A report read from a file carries font sizes of its own (in points or
// pixels): they shrink by the same factor as the report's font.
TEST_F(PdfPrinting, SizesOfTheReportsOwnShrinkAlike)
{
    QString wide = QStringLiteral("\t1:1 000 000\tM-33");
    for (int i = 0; i < 8; ++i)
        wide += QStringLiteral("\tšířka: 48° 00' 00\" — 52° 00' 00\" S");
    std::unique_ptr<QTextDocument> report(Report({QStringLiteral("Souřadnice v S-JTSK"), QStringLiteral("nadpis"), wide}));
    report->setDefaultFont(DesktopSansFont(13)); // 9.75 pt
    QTextCursor cursor(report->findBlockByNumber(0));
    cursor.select(QTextCursor::BlockUnderCursor);
    QTextCharFormat big;
    big.setFontPointSize(19.5);
    cursor.mergeCharFormat(big);
    cursor = QTextCursor(report->findBlockByNumber(1));
    cursor.movePosition(QTextCursor::EndOfBlock, QTextCursor::KeepAnchor);
    QTextCharFormat pixels;
    pixels.setProperty(QTextFormat::FontPixelSize, 26); // 19.5 pt at 96 dots an inch
    cursor.mergeCharFormat(pixels);

    const PrintedReport layout = LayOutForPrinter(printer, *report);
    ASSERT_LT(layout.pointSize, 9.0);
    for (int n : {0, 1}) {
        const QTextBlock block = layout.document->findBlockByNumber(n);
        const QTextCharFormat format = block.begin().fragment().charFormat();
        EXPECT_NEAR(format.fontPointSize(), 2 * layout.pointSize, 0.01) << n;
        EXPECT_FALSE(format.hasProperty(QTextFormat::FontPixelSize)) << n;
    }
}

// A run longer than a page starts right under what goes before it and runs
// on over the next page; a short run after it that does not fit on the rest
// of the page goes whole onto the next.
TEST_F(PdfPrinting, RunLongerThanAPageBreaksBetweenItsLines)
{
    QStringList lines{QStringLiteral("Zakázka 17"), QStringLiteral("Souřadnice v S-JTSK")};
    for (int i = 1; i <= 120; ++i)
        lines << QStringLiteral("\tdlouhý řádek %1").arg(i);
    const int shortRun = int(lines.size());
    lines << QStringLiteral("Souřadnice v S-JTSK");
    for (int i = 1; i <= 30; ++i)
        lines << QStringLiteral("\tkrátký řádek %1").arg(i);
    std::unique_ptr<QTextDocument> report(Report(lines));
    const PrintedReport layout = LayOutForPrinter(printer, *report);
    ASSERT_GE(layout.pageStarts.size(), 2u);
    EXPECT_EQ(layout.pageStarts[0], 0.0);
    // The long run begins on the first page under "Zakázka 17", ...
    const QTextBlock longRun = layout.document->findBlockByNumber(1);
    EXPECT_LT(longRun.layout()->position().y(), layout.pageStarts[1]);
    // ... every page is full up to its last line, and the short run opens a page.
    const double lineHeight = longRun.layout()->lineAt(0).height();
    EXPECT_GT(layout.pageStarts[1], layout.pageHeight - lineHeight);
    EXPECT_LE(layout.pageStarts[1], layout.pageHeight + 0.01);
    const double shortTop = layout.document->findBlockByNumber(shortRun).layout()->position().y();
    EXPECT_NE(std::find(layout.pageStarts.begin(), layout.pageStarts.end(), shortTop), layout.pageStarts.end());
    for (std::size_t i = 1; i < layout.pageStarts.size(); ++i)
        EXPECT_LE(layout.pageStarts[i] - layout.pageStarts[i - 1], layout.pageHeight + 0.01);
}

// The range and the copies chosen in the print dialog: only the chosen
// pages, numbered as in the whole report, as many times as asked.
TEST_F(PdfPrinting, ChosenPagesAndCopies)
{
    QStringList lines;
    for (int i = 1; i <= 150; ++i) // three pages
        lines << QStringLiteral("řádek %1").arg(i);
    std::unique_ptr<QTextDocument> report(Report(lines));
    struct Case {
        const char* name;
        QString ranges; // empty: all pages
        int copies;
        bool collate;
        QStringList footers;
    };
    const Case cases[] = {
        {"all", QString(), 1, true, {"strana 1 z 3", "strana 2 z 3", "strana 3 z 3"}},
        {"second page", QStringLiteral("2"), 1, true, {"strana 2 z 3"}},
        {"first and last", QStringLiteral("1,3"), 1, true, {"strana 1 z 3", "strana 3 z 3"}},
        {"beyond the report", QStringLiteral("7-9"), 1, true, {"strana 1 z 3", "strana 2 z 3", "strana 3 z 3"}},
        {"two copies collated", QStringLiteral("2-3"), 2, true,
         {"strana 2 z 3", "strana 3 z 3", "strana 2 z 3", "strana 3 z 3"}},
        {"two copies uncollated", QStringLiteral("2-3"), 2, false,
         {"strana 2 z 3", "strana 2 z 3", "strana 3 z 3", "strana 3 z 3"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        printer.setPrintRange(c.ranges.isEmpty() ? QPrinter::AllPages : QPrinter::PageRange);
        printer.setPageRanges(c.ranges.isEmpty() ? QPageRanges() : QPageRanges::fromString(c.ranges));
        printer.setCopyCount(c.copies);
        printer.setCollateCopies(c.collate);
        ASSERT_EQ(PrintReport(printer, *report, QStringLiteral("Nepojmenovaný")), QString());
        const auto text = Poppler(QStringLiteral("pdftotext"), {"-layout", "-enc", "UTF-8", pdf(), "-"});
        if (!text)
            GTEST_SKIP() << "pdftotext (poppler-utils) is not available";
        QStringList footers;
        for (const QString& line : text->split(QLatin1Char('\n')))
            if (line.simplified().startsWith(QStringLiteral("strana")))
                footers << line.simplified();
        EXPECT_EQ(footers, c.footers);
    }
}

TEST_F(PdfPrinting, UnwritableOutputIsReported)
{
    printer.setOutputFileName(dir.filePath(QStringLiteral("missing/report.pdf")));
    std::unique_ptr<QTextDocument> report(Report({QStringLiteral("Klad")}));
    EXPECT_FALSE(PrintReport(printer, *report, QStringLiteral("Nepojmenovaný")).isEmpty());
}

// Answers the print dialog as soon as it is shown.
void AnswerDialog(bool accept)
{
    QTimer::singleShot(0, [accept] {
        auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        ASSERT_TRUE(dialog);
        if (accept)
            dialog->accept();
        else
            dialog->reject();
    });
}

TEST_F(PdfPrinting, CancelledDialogPrintsNothing)
{
    std::unique_ptr<QTextDocument> report(Report({QStringLiteral("Klad")}));
    QString error = QStringLiteral("stale");
    AnswerDialog(false);
    EXPECT_FALSE(PrintReportWithDialog(printer, *report, QStringLiteral("Nepojmenovaný"), nullptr, &error));
    EXPECT_TRUE(error.isEmpty());
    EXPECT_FALSE(QFileInfo::exists(pdf()));
}

TEST_F(PdfPrinting, AcceptedDialogPrints)
{
#if defined(_WIN32)
    GTEST_SKIP() << "Windows' print dialog is the system's own, which a test cannot answer as it does Qt's";
#endif
    std::unique_ptr<QTextDocument> report(Report({QStringLiteral("Klad mapových listů pro:")}));
    QString error;
    AnswerDialog(true);
    EXPECT_TRUE(PrintReportWithDialog(printer, *report, QStringLiteral("Nepojmenovaný"), nullptr, &error));
    EXPECT_TRUE(error.isEmpty());
    const auto text = Poppler(QStringLiteral("pdftotext"), {"-enc", "UTF-8", printer.outputFileName(), "-"});
    if (!text)
        GTEST_SKIP() << "pdftotext (poppler-utils) is not available";
    EXPECT_TRUE(text->contains(QStringLiteral("Klad mapových listů pro:"))) << text->toStdString();
}

// The print dialog under a Czech locale: the texts Qt's Czech catalogue
// lacks are Czech too.
TEST(PrintDialog, SpeaksCzech)
{
#if defined(_WIN32)
    GTEST_SKIP() << "Windows' print dialog is the system's own, in the language of Windows, not Qt's widgets";
#endif
    ASSERT_TRUE(InstallQtTranslations(*QCoreApplication::instance(), QLocale(QLocale::Czech)));
    const auto removeTranslations = qScopeGuard([] { qDeleteAll(QCoreApplication::instance()->findChildren<QTranslator*>()); });
    QPrinter printer;
    printer.setOutputFormat(QPrinter::PdfFormat);
    QPrintDialog dialog(&printer);
    dialog.show();
    QStringList texts;
    for (const QAbstractButton* button : dialog.findChildren<QAbstractButton*>())
        texts << button->text().remove(QLatin1Char('&'));
    for (const QLabel* label : dialog.findChildren<QLabel*>())
        texts << label->text().remove(QLatin1Char('&'));
    for (const QGroupBox* group : dialog.findChildren<QGroupBox*>())
        texts << group->title();
    for (const QComboBox* box : dialog.findChildren<QComboBox*>())
        for (int i = 0; i < box->count(); ++i)
            texts << box->itemText(i);
    for (const QTabWidget* tabs : dialog.findChildren<QTabWidget*>())
        for (int i = 0; i < tabs->count(); ++i)
            texts << tabs->tabText(i);
    for (const QWidget* widget : dialog.findChildren<QWidget*>())
        if (!widget->toolTip().isEmpty())
            texts << widget->toolTip();
    for (const char* english : {"Pages", "Double Sided Printing", "Off", "Long side binding", "Short side binding",
                                "Advanced", "Print", "Cancel", "Options >>", "Copies"})
        EXPECT_FALSE(texts.contains(QString::fromLatin1(english))) << english;
    EXPECT_TRUE(texts.contains(QStringLiteral("Oboustranný tisk"))) << texts.join(" | ").toStdString();
    EXPECT_TRUE(texts.contains(QStringLiteral("Vazba na delší straně"))) << texts.join(" | ").toStdString();
    EXPECT_TRUE(texts.contains(QStringLiteral("Strany"))) << texts.join(" | ").toStdString();
    EXPECT_TRUE(std::none_of(texts.begin(), texts.end(), [](const QString& t) { return t.startsWith("Specify pages"); }));
    dialog.reject();
}

} // namespace
} // namespace kladomer
