#include "document/printing.h"

#include <QPrinter>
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

#include "document/test_printers.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>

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

} // namespace
} // namespace kladomer
