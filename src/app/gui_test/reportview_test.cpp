// The report control: coloured lines appended at the end whatever the user
// did in the area, the modified flag, word wrap and its scroll bars.

#include <QScrollBar>
#include <QTextBlock>
#include <QTextCursor>
#include <QTest>

#include "app/gui_test/guitest.h"
#include "app/reportview.h"

using kladomer::ReportColour;

namespace {

QStringList Lines(const ReportView& report)
{
    QStringList lines;
    if (report.document()->isEmpty())
        return lines;
    for (QTextBlock block = report.document()->begin(); block.isValid(); block = block.next())
        lines << block.text();
    return lines;
}

/// Colour of every character of paragraph `line`; invalid when they differ.
QColor Colour(const ReportView& report, int line)
{
    const QTextBlock block = report.document()->findBlockByNumber(line);
    QColor colour;
    for (auto it = block.begin(); !it.atEnd(); ++it) {
        const QColor c = it.fragment().charFormat().foreground().color();
        if (colour.isValid() && c != colour)
            return {};
        colour = c;
    }
    return colour;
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
};

void ReportViewTest::linesKeepTheirColoursAndTheNextIsBlack_data()
{
    QTest::addColumn<int>("colour");
    QTest::addColumn<QColor>("rgb");
    QTest::newRow("blue heading") << int(ReportColour::Blue) << QColor(0, 0, 255);
    QTest::newRow("green heading") << int(ReportColour::Green) << QColor(0, 128, 0);
    QTest::newRow("red message") << int(ReportColour::Red) << QColor(255, 0, 0);
    QTest::newRow("black line") << int(ReportColour::Black) << QColor(0, 0, 0);
}

void ReportViewTest::linesKeepTheirColoursAndTheNextIsBlack()
{
    QFETCH(int, colour);
    QFETCH(QColor, rgb);
    ReportView report;
    report.AppendLine("Klad mapových listů pro:", static_cast<ReportColour>(colour));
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
    report.AppendLine("");
    report.AppendLine("Souřadnice v S-JTSK", ReportColour::Blue);
    report.AppendLine("");
    report.AppendLine("");
    report.AppendLine("Orbeta v S-JTSK", ReportColour::Green);
    QCOMPARE(Lines(report), (QStringList{QString(), QStringLiteral("Souřadnice v S-JTSK"), QString(), QString(),
                                         QStringLiteral("Orbeta v S-JTSK")}));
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
    QTextCursor selection(report.document());
    selection.setPosition(1);
    selection.setPosition(4, QTextCursor::KeepAnchor);
    report.setTextCursor(selection);

    report.AppendLine("third");
    QCOMPARE(Lines(report), (QStringList{QStringLiteral("first"), QStringLiteral("second typed"),
                                         QStringLiteral("third")}));
    QCOMPARE(Colour(report, 2), QColor(Qt::black));
    QCOMPARE(report.textCursor().selectedText(), QStringLiteral("irs"));

    // With the cursor on an empty last line the user made, the appended line
    // goes after it.
    report.moveCursor(QTextCursor::End);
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
}

void ReportViewTest::wordWrapAndScrollBars()
{
    ReportView report;
    report.resize(300, 200);
    report.show();
    QVERIFY(QTest::qWaitForWindowExposed(&report));
    QVERIFY(!report.wordWrap());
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

KLADOMER_GUI_TEST_MAIN(ReportViewTest)
#include "reportview_test.moc"
