// "Najít list…" driven as a user drives it, its lines compared line by line,
// texts and colours, with what the command-line program's `sheet` writes;
// and the frames the Czech overview map draws over its picture.

#include <QAction>
#include <QDialogButtonBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QScrollBar>
#include <QTest>
#include <QApplication>
#include <QWheelEvent>

#include "app/findsheetdialog.h"
#include "app/gui_test/guitest.h"
#include "app/reportview.h"
#include "overview/mapwindow.h"
#include "report/report.h"
#include "series/sheetname.h"

using guitest::Action;
using guitest::CommandLineReport;
using guitest::Edit;
using guitest::Label;
using guitest::Report;
using guitest::ReportLines;

namespace {

/// What the dialog showed before OK or Cancel.
struct Seen {
    bool okEnabled = false;
    QString heading;
    QString preview;
    QColor previewColour;
};

/// Types `text` into the sheet dialog once it is open, notes what it shows,
/// then presses OK (where it is enabled) or Cancel.
void AnswerFindSheetDialog(const QString& text, Seen& seen, bool ok = true)
{
    guitest::AnswerNextModal([=, &seen](QWidget* modal) {
        auto* dialog = qobject_cast<FindSheetDialog*>(modal);
        if (!dialog) {
            modal->close();
            return;
        }
        QTest::keyClicks(Edit(dialog, "sheetNameEdit"), text);
        QPushButton* okButton = dialog->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok);
        seen.okEnabled = okButton->isEnabled();
        seen.heading = Label(dialog, "sheetHeadingLabel")->text();
        QLabel* preview = Label(dialog, "sheetPreviewLabel");
        seen.preview = preview->text();
        seen.previewColour = preview->palette().color(QPalette::WindowText);
        if (ok && okButton->isEnabled())
            okButton->click();
        else
            dialog->reject();
    });
}

/// The Czech map's picture as painted, its layers included.
QImage CzechPicture(MapWindow& map)
{
    return map.findChild<QLabel*>(QStringLiteral("mapPicture"))->grab().toImage();
}

/// True when a pixel of `colour` lies within a pixel of `at` (the frames are
/// drawn on whole pixels, the conversion is not rounded).
bool ColourNear(const QImage& image, QPointF at, const QColor& colour)
{
    for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx) {
            const QPoint p(int(at.x()) + dx, int(at.y()) + dy);
            if (image.rect().contains(p) && image.pixelColor(p) == colour)
                return true;
        }
    return false;
}

/// The bounding box of the pixels of `colour`.
QRect ColourBounds(const QImage& image, const QColor& colour)
{
    QRect bounds;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixelColor(x, y) == colour)
                bounds |= QRect(x, y, 1, 1);
    return bounds;
}

} // namespace

class MainWindowSheetsTest : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void foundSheetGivesTheCommandLineLines();
    void textNamingNoSheetKeepsOkDisabledAndSaysWhy();
    void czechMapDrawsTheFoundSheetAndTheFramesAroundThePoint();
    void mapZoomsAndPansToAFoundLargeScaleSheet();

private:
    std::unique_ptr<guitest::ScriptedPrompts> prompts;
    std::unique_ptr<guitest::Windows> windows;
    MainWindow* window = nullptr;
};

void MainWindowSheetsTest::init()
{
    prompts = std::make_unique<guitest::ScriptedPrompts>();
    windows = std::make_unique<guitest::Windows>();
    window = windows->mainWindow.get();
}

void MainWindowSheetsTest::cleanup()
{
    QVERIFY2(!prompts || !prompts->unexpectedQuestion, "a question was asked that the test did not expect");
    windows.reset();
    prompts.reset();
    window = nullptr;
}

void MainWindowSheetsTest::foundSheetGivesTheCommandLineLines()
{
    // A large-scale sheet, an IMW sheet (the northern one, and the southern
    // one asked for) and an S-JTSK sheet, typed as people type them.
    for (const QString& text : {QStringLiteral("Praha 7-1/41"), QStringLiteral("M-33-65-D-b-3"),
                                QStringLiteral("M-33-65-D-b-3 J"), QStringLiteral("dccl-ml")}) {
        Report(window)->Clear();
        QVERIFY(!Report(window)->isModified());
        Seen seen;
        AnswerFindSheetDialog(text, seen);
        Action(window, "findSheetAction")->trigger();
        QVERIFY2(seen.okEnabled, qPrintable(text));
        const std::vector<kladomer::ReportLine> expected = CommandLineReport(QStringList{"sheet"} + text.split(u' '));
        QVERIFY2(!expected.empty(), qPrintable(text));
        const QStringList shown = ReportLines(*window);
        QCOMPARE(shown.size(), qsizetype(expected.size()));
        for (qsizetype i = 0; i < shown.size(); ++i) {
            QCOMPARE(shown[i], QString::fromStdString(expected[size_t(i)].text));
            QCOMPARE(guitest::LineColour(*window, int(i)), guitest::ReportInk(expected[size_t(i)].colour));
        }
        QVERIFY(Report(window)->isModified());
        // The preview showed the heading and the sheet's own line, in black.
        // One sheet: one series heading, one line in the preview.
        QCOMPARE(shown.count(shown[0]), qsizetype(1));
        QVERIFY2(!seen.preview.contains(u'\n'), qPrintable(seen.preview));
        QCOMPARE(seen.heading, shown[0]);
        QCOMPARE(seen.preview.section(u'\n', 0, 0).simplified(), shown[1].simplified());
        QCOMPARE(seen.previewColour, guitest::ReportInk(kladomer::ReportColour::Black));
    }

    // After a long report the found sheet's lines are scrolled into view.
    guitest::Action(window, "clearAction")->trigger();
    for (int i = 0; i < 60; ++i)
        Report(window)->AppendLine("řádek " + std::to_string(i));
    Report(window)->verticalScrollBar()->setValue(0);
    Seen seen;
    AnswerFindSheetDialog(QStringLiteral("Praha 7-1/41"), seen);
    Action(window, "findSheetAction")->trigger();
    QVERIFY(Report(window)->verticalScrollBar()->value() > 0);
    QCOMPARE(ReportLines(*window).at(60), QStringLiteral("Základní mapa velkých měřítek, katastrální mapa, SMO—5 a SMH—5"));
    QVERIFY(prompts->shown.empty());
}

void MainWindowSheetsTest::textNamingNoSheetKeepsOkDisabledAndSaysWhy()
{
    for (const QString& text : {QStringLiteral("Prha 7-1/41"), QStringLiteral("Praha 7-1/51"), QStringLiteral("W-33"),
                                QStringLiteral("garbage")}) {
        Seen seen;
        AnswerFindSheetDialog(text, seen);
        Action(window, "findSheetAction")->trigger();
        QVERIFY2(!seen.okEnabled, qPrintable(text));
        const kladomer::SheetNameReading reading = kladomer::ReadSheetName(text.toStdString());
        QVERIFY(reading.sheets.empty());
        QCOMPARE(seen.preview, QString::fromStdString(reading.error));
        QVERIFY2(seen.preview.contains(text), qPrintable(seen.preview));
        QCOMPARE(seen.previewColour, guitest::ReportInk(kladomer::ReportColour::Red));
        QVERIFY(seen.heading.isEmpty());
    }
    // An empty field asks for a designation; OK stays disabled.
    Seen seen;
    AnswerFindSheetDialog(QString(), seen);
    Action(window, "findSheetAction")->trigger();
    QVERIFY(!seen.okEnabled);
    QVERIFY(!seen.preview.isEmpty());
    // A sheet found but cancelled writes nothing either.
    AnswerFindSheetDialog(QStringLiteral("Praha 7-1/41"), seen, false);
    Action(window, "findSheetAction")->trigger();
    QVERIFY(seen.okEnabled);
    QVERIFY(Report(window)->document()->isEmpty());
    QVERIFY(!windows->czechMap->isVisible());
}

void MainWindowSheetsTest::czechMapDrawsTheFoundSheetAndTheFramesAroundThePoint()
{
    const QColor red = guitest::ReportInk(kladomer::ReportColour::Red);
    const QColor blue = guitest::ReportInk(kladomer::ReportColour::Blue);
    MapWindow& map = *windows->czechMap;
    const QImage bare = CzechPicture(map);

    // DCCL-ML: Y 700 000 – 750 000, X 1 000 000 – 1 050 000; its west edge
    // halfway down, and a point well inside it.
    const QPointF westEdge = MapWindow::CzechPicturePoint(750000, 1025000);
    const QPointF inside = MapWindow::CzechPicturePoint(725000, 1025000);
    Seen seen;
    AnswerFindSheetDialog(QStringLiteral("DCCL-ML"), seen);
    Action(window, "findSheetAction")->trigger();
    QVERIFY(map.isVisible());
    QImage drawn = CzechPicture(map);
    QVERIFY(!ColourNear(bare, westEdge, red));
    QVERIFY(ColourNear(drawn, westEdge, red));
    QCOMPARE(drawn.pixelColor(inside.toPoint()), bare.pixelColor(inside.toPoint()));

    // Turned off, the map is bare again; on, the frame is back.
    Action(window, "mapFramesAction")->trigger();
    QVERIFY(!Action(window, "mapFramesAction")->isChecked());
    QCOMPARE(CzechPicture(map), bare);
    Action(window, "mapFramesAction")->trigger();
    QVERIFY(ColourNear(CzechPicture(map), westEdge, red));

    // A computed point: the 1:100 000 sheets around it in blue (DCCL-ML's
    // edge among them), and the found sheet no longer in red.
    Edit(window, "yEdit")->setText(QStringLiteral("743000"));
    Edit(window, "xEdit")->setText(QStringLiteral("1043000"));
    guitest::Action(window, "computeAction")->trigger();
    drawn = CzechPicture(map);
    QVERIFY(ColourNear(drawn, westEdge, blue));
    QVERIFY(!ColourNear(drawn, westEdge, red));
    // The block reaches two sheets on: Y 650 000 is drawn, Y 450 000 not.
    QVERIFY(ColourNear(drawn, MapWindow::CzechPicturePoint(650000, 1043000), blue));
    QVERIFY(!ColourNear(drawn, MapWindow::CzechPicturePoint(450000, 1043000), blue));

    // The 1:20 000 sheets have an edge at Y 740 000, the 1:100 000 ones not.
    const QPointF fineEdge = MapWindow::CzechPicturePoint(740000, 1043000);
    QVERIFY(!ColourNear(drawn, fineEdge, blue));
    Action(window, "frames20000Action")->trigger();
    QVERIFY(!Action(window, "frames100000Action")->isChecked());
    QVERIFY(ColourNear(CzechPicture(map), fineEdge, blue));
    map.hide();
}

void MainWindowSheetsTest::mapZoomsAndPansToAFoundLargeScaleSheet()
{
    const QColor red = guitest::ReportInk(kladomer::ReportColour::Red);
    const QColor blue = guitest::ReportInk(kladomer::ReportColour::Blue);
    MapWindow& map = *windows->czechMap;
    // A 1:1 000 sheet, half a picture pixel wide: on the whole map a ring
    // shows where it is.
    Seen seen;
    AnswerFindSheetDialog(QStringLiteral("Praha 7-1/41"), seen);
    Action(window, "findSheetAction")->trigger();
    QVERIFY(map.isVisible());
    QVERIFY(QTest::qWaitForWindowExposed(&map));
    QCOMPARE(map.zoom(), 1.0);
    const QRect ring = ColourBounds(CzechPicture(map), red);
    if (!qEnvironmentVariableIsEmpty("KLADOMER_SHOTS"))
        map.grab().save(qEnvironmentVariable("KLADOMER_SHOTS") + QStringLiteral("/map_ring.png"));
    QVERIFY2(ring.width() >= 10 && ring.height() >= 10, qPrintable(QStringLiteral("%1x%2").arg(ring.width()).arg(ring.height())));

    // Zoomed in as far as it goes with Ctrl+plus, the sheet itself is a
    // rectangle at least 8 pixels wide, whole in the view.
    map.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&map));
    for (int i = 0; i < 8; ++i)
        QTest::keySequence(&map, QKeySequence(Qt::CTRL | Qt::Key_Plus));
    QCOMPARE(map.zoom(), MapWindow::MaxZoom);
    const QImage zoomed = CzechPicture(map);
    const QRect sheet = ColourBounds(zoomed, red);
    QVERIFY2(sheet.width() >= 8 && sheet.height() >= 8, qPrintable(QStringLiteral("%1x%2").arg(sheet.width()).arg(sheet.height())));
    QVERIFY2(sheet.width() < ring.width() * 3, "the ring is drawn only round a sheet too small to see");
    QVERIFY(zoomed.rect().adjusted(1, 1, -1, -1).contains(sheet));
    if (!qEnvironmentVariableIsEmpty("KLADOMER_SHOTS"))
        map.grab().save(qEnvironmentVariable("KLADOMER_SHOTS") + QStringLiteral("/map_zoomed.png"));

    // Dragged, the view follows the pointer.
    QLabel* picture = map.findChild<QLabel*>(QStringLiteral("mapPicture"));
    const QPoint from = picture->rect().center();
    QTest::mousePress(picture, Qt::LeftButton, {}, from);
    QTest::mouseMove(picture, from + QPoint(-60, 30));
    QTest::mouseRelease(picture, Qt::LeftButton, {}, from + QPoint(-60, 30));
    const QRect dragged = ColourBounds(CzechPicture(map), red);
    QVERIFY2((dragged.topLeft() - (sheet.topLeft() + QPoint(-60, 30))).manhattanLength() <= 2,
             qPrintable(QStringLiteral("%1,%2").arg(dragged.x()).arg(dragged.y())));

    // The wheel zooms out again; Ctrl+minus too.
    QWheelEvent wheel(QPointF(from), picture->mapToGlobal(QPointF(from)), {}, QPoint(0, -120), Qt::NoButton, {},
                      Qt::NoScrollPhase, false);
    QApplication::sendEvent(picture, &wheel);
    QVERIFY(map.zoom() < MapWindow::MaxZoom);
    QTest::keySequence(&map, QKeySequence(Qt::CTRL | Qt::Key_Minus));
    QVERIFY(map.zoom() < MapWindow::MaxZoom / 2);

    // The 1:5 000 frames around a computed point are too dense on the whole
    // map: left out, and the status bar says so; zoomed in they are drawn.
    Edit(window, "yEdit")->setText(QStringLiteral("743000"));
    Edit(window, "xEdit")->setText(QStringLiteral("1043000"));
    guitest::Action(window, "computeAction")->trigger();
    Action(window, "frames5000Action")->trigger();
    QTest::keySequence(&map, QKeySequence(Qt::CTRL | Qt::Key_0));
    QCOMPARE(map.zoom(), 1.0);
    QVERIFY(ColourBounds(CzechPicture(map), blue).isEmpty());
    QTRY_VERIFY(guitest::StatusLine(window)->currentMessage().contains(QStringLiteral("příliš hustě")));
    map.centreOn(MapWindow::CzechPicturePoint(743000, 1043000));
    map.zoomBy(8);
    QVERIFY(!ColourBounds(CzechPicture(map), blue).isEmpty());
    QTRY_VERIFY(guitest::StatusLine(window)->currentMessage().isEmpty());

    // A larger window shows the whole map larger, the buttons under it.
    const QSize before = map.size();
    map.resize(before * 2);
    QApplication::processEvents();
    QLabel* grown = map.findChild<QLabel*>(QStringLiteral("mapPicture"));
    QVERIFY2(map.zoom() >= 1.9, qPrintable(QString::number(map.zoom())));
    if (!qEnvironmentVariableIsEmpty("KLADOMER_SHOTS"))
        map.grab().save(qEnvironmentVariable("KLADOMER_SHOTS") + QStringLiteral("/map_grown.png"));
    QVERIFY(grown->height() > before.height());
    QVERIFY(map.findChild<QPushButton*>(QStringLiteral("okButton"))->geometry().top() > grown->geometry().bottom());
    QTest::keySequence(&map, QKeySequence(Qt::CTRL | Qt::Key_0));
    QVERIFY(map.zoom() >= 1.9);
    map.resize(before);
    QApplication::processEvents();

    // Esc closes the map.
    QTest::keyClick(&map, Qt::Key_Escape);
    QVERIFY(!map.isVisible());
}

KLADOMER_GUI_TEST_MAIN(MainWindowSheetsTest)
#include "mainwindow_sheets_test.moc"
