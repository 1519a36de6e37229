// The commands for points as users hold them today, driven as a user drives
// them: "Vložit souřadnice…" with its dialog, the OpenStreetMap command and
// the WGS 84 echo of the Zobrazit menu.  Reports are compared line by line,
// texts and colours, with what the command-line program writes for the same
// point.

#include <QAction>
#include <QCheckBox>
#include <QDesktopServices>
#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QStatusBar>
#include <QTest>
#include <QUrl>
#include <QUrlQuery>

#include <cmath>

#include "app/gui_test/guitest.h"
#include "app/pastedialog.h"
#include "app/reportview.h"
#include "datum/datum.h"
#include "input/pastedpoint.h"
#include "input/readinput.h"
#include "platform/regional.h"
#include "report/report.h"

using guitest::Action;
using guitest::CommandLineReport;
using guitest::Check;
using guitest::Edit;
using guitest::Group;
using guitest::Label;
using guitest::Menu;
using guitest::Radio;
using guitest::Report;
using guitest::ReportLines;
using guitest::StatusLine;
using guitest::Tool;
using guitest::ToolBar;
using guitest::Shown;

namespace {

/// Compares the window's report with the command line's, text and colour of
/// every line that has text.
void ExpectSameReport(const MainWindow& window, const std::vector<kladomer::ReportLine>& expected)
{
    // Guards against a hollow pass: an empty report in the window would match an empty expected
    // one. The macros here return from this helper alone, so after a mismatch the failure is
    // recorded but the calling test goes on.
    QVERIFY2(!expected.empty(), "the command line wrote no report");
    const QStringList shown = ReportLines(window);
    // Has to come before the loop, which indexes `expected` by the window's line numbers; a
    // differing count leaves the function here.
    QCOMPARE(shown.size(), qsizetype(expected.size()));
    for (qsizetype i = 0; i < shown.size(); ++i) {
        QCOMPARE(shown[i], QString::fromStdString(expected[size_t(i)].text));
        if (!shown[i].isEmpty())
            QCOMPARE(guitest::LineColour(window, int(i)), guitest::ReportInk(expected[size_t(i)].colour));
    }
}

/// Types `text` into the paste dialog once it is open, hands the dialog to
/// `check` and then presses OK or Cancel.
void AnswerPasteDialog(const QString& text, std::function<void(PasteDialog*)> check, bool ok)
{
    // Captured by value, because this function returns before the dialog opens. What `check`
    // itself refers to are the caller's locals, so the caller must trigger the command before they
    // go out of scope.
    guitest::AnswerNextModal([=](QWidget* modal) {
        auto* dialog = qobject_cast<PasteDialog*>(modal);
        // Some other modal window is closed so that the command which opened it can return.
        // `check` is not run then, and the caller's variables keep the values they started with.
        if (!dialog) {
            modal->close();
            return;
        }
        // One key event per character, so the dialog passes through every partial text and `check`
        // sees it after the last one. An empty text sends no keys and shows the dialog as it
        // opened.
        QTest::keyClicks(guitest::Edit(dialog, "pasteTextEdit"), text);
        check(dialog);
        QPushButton* button = dialog->findChild<QDialogButtonBox*>()->button(ok ? QDialogButtonBox::Ok : QDialogButtonBox::Cancel);
        // Clicking a disabled button does nothing, and the dialog would stay open with the test
        // stuck behind it. A refused text is therefore answered by rejecting, even when the caller
        // asked for OK.
        if (button->isEnabled())
            button->click();
        else
            dialog->reject();
    });
}

/// Catches the URLs the program hands to the desktop's browser.
class UrlCatcher : public QObject {
    Q_OBJECT
public:
    // Qt calls the slot by its name, which is why the class needs Q_OBJECT and `open` must be a
    // slot. Only https is caught; a URL of another scheme would not land in `opened`.
    UrlCatcher() { QDesktopServices::setUrlHandler(QStringLiteral("https"), this, "open"); }
    // The handler is registered for the whole process, so it has to go with the catcher, which
    // lives only as long as one test.
    ~UrlCatcher() override { QDesktopServices::unsetUrlHandler(QStringLiteral("https")); }
    QList<QUrl> opened;
public slots:
    // Kept in the order of the calls, so the tests can match each entry with the command that
    // opened it.
    void open(const QUrl& url) { opened << url; }
};

} // namespace

// Qt Test runs each private slot except init and cleanup as a test, with init before it and
// cleanup after it. Each test so starts with new windows and an empty list of prompts, and ticked
// items or typed fields do not carry over.
class MainWindowPasteTest : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void pastedWgs84PointGivesTheCommandLineReport();
    void pastedEpsg5514PointGivesTheCommandLineReport();
    void refusedTextKeepsOkDisabledAndSaysWhy();
    void wgs84EchoItemAddsTheCommandLineEcho();
    void openStreetMapOpensThePanelPoint();
    void openStreetMapRefusesUnreadablePoints();
    void pointsAbroadAndTheS42Item();

private:
    std::unique_ptr<guitest::ScriptedPrompts> prompts;
    std::unique_ptr<guitest::Windows> windows;
    // Not owned: it points into `windows` and is valid only between init and cleanup.
    MainWindow* window = nullptr;
};

void MainWindowPasteTest::init()
{
    // Made before the windows and released after them in cleanup, so the scripted prompts are
    // there for as long as a window could ask something.
    prompts = std::make_unique<guitest::ScriptedPrompts>();
    windows = std::make_unique<guitest::Windows>();
    window = windows->mainWindow.get();
}

void MainWindowPasteTest::cleanup()
{
    // Read while `prompts` still exists. The null test lets cleanup run even where init did not
    // get as far as creating it.
    QVERIFY2(!prompts || !prompts->unexpectedQuestion, "a question was asked that the test did not expect");
    windows.reset();
    prompts.reset();
    window = nullptr;
}

void MainWindowPasteTest::pastedWgs84PointGivesTheCommandLineReport()
{
    // Pasted from a geographic field left in geographic mode, with every
    // series ticked: the panel turns to S-JTSK and computes.
    Radio(window, "geographicButton")->click();
    // The four boxes together stand for --all in the command line compared below. click() toggles,
    // so this counts on their being unticked at start-up.
    for (QCheckBox* box : {Check(window, "gaussCheck"), Check(window, "largeScaleCheck"), Check(window, "sjtskSheetsCheck"), Check(window, "nomenclatureCheck")})
        box->click();
    QString reading, plane;
    // Starts as false, so the test fails if the paste dialog never appears and the check is not
    // run.
    bool okEnabled = false;
    AnswerPasteDialog(QStringLiteral("50.0875N, 14.4214E"), [&](PasteDialog* dialog) {
        reading = guitest::Label(dialog, "pasteReadingLabel")->text();
        plane = guitest::Label(dialog, "pastePlaneLabel")->text();
        okEnabled = dialog->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->isEnabled();
    }, true);
    // The answer had to be set up before this call: the dialog opens, is answered and closes
    // within it, and the captured values are ready on return.
    Action(window, "pasteCoordinatesAction")->trigger();

    // Asserted out here because a failing QVERIFY inside the lambda would leave only the lambda,
    // not the test.
    QVERIFY(okEnabled);
    QCOMPARE(reading, QStringLiteral("Souřadnice WGS 84: 50,0875000° s. š., 14,4214000° v. d. "
                                     "(transformace EPSG:5239, přesnost 1 m)"));
    QVERIFY(Radio(window, "sjtskButton")->isChecked());
    QVERIFY(Edit(window, "yEdit")->isVisible());
    // To 0.1 mm, in the user's decimal separator.
    const QRegularExpression tenthMillimetre(QStringLiteral("^\\d{6,7},\\d{4}$"));
    QVERIFY2(tenthMillimetre.match(Edit(window, "yEdit")->text()).hasMatch(), qPrintable(Edit(window, "yEdit")->text()));
    QVERIFY2(tenthMillimetre.match(Edit(window, "xEdit")->text()).hasMatch(), qPrintable(Edit(window, "xEdit")->text()));
    // The label must show the very text that ends up in the fields, digit for digit, not merely an
    // equal number.
    QCOMPARE(plane, QStringLiteral("S-JTSK: Y = %1 m, X = %2 m").arg(Edit(window, "yEdit")->text(), Edit(window, "xEdit")->text()));

    // The pasted text split at its blank, so the comma stays on the first argument as a shell
    // would pass it.
    ExpectSameReport(*window, CommandLineReport({"--all", "wgs84", "50.0875N,", "14.4214E"}));
    QVERIFY(prompts->shown.empty());
}

void MainWindowPasteTest::pastedEpsg5514PointGivesTheCommandLineReport()
{
    QString reading;
    AnswerPasteDialog(QStringLiteral("-742798,75 -1043010,48"),
                      [&](PasteDialog* dialog) { reading = guitest::Label(dialog, "pasteReadingLabel")->text(); }, true);
    Action(window, "pasteCoordinatesAction")->trigger();
    QVERIFY2(reading.startsWith(QStringLiteral("Souřadnice EPSG:5514: E = -742798,7500, N = -1043010,4800")),
             qPrintable(reading));
    // EPSG:5514 axes run opposite to Y and X, so the signs turn: E = -742798,75 fills Y with
    // 742798,7500, and N = -1043010,48 fills X with 1043010,4800.
    QCOMPARE(Edit(window, "yEdit")->text(), QStringLiteral("742798,7500"));
    QCOMPARE(Edit(window, "xEdit")->text(), QStringLiteral("1043010,4800"));
    ExpectSameReport(*window, CommandLineReport({"epsg5514", "-742798,75", "-1043010,48"}));
}

void MainWindowPasteTest::refusedTextKeepsOkDisabledAndSaysWhy()
{
    // Known values to hold against the fields afterwards; an empty panel could not show that a
    // refused paste had left it alone.
    Edit(window, "yEdit")->setText(QStringLiteral("745000"));
    Edit(window, "xEdit")->setText(QStringLiteral("1045000"));
    const kladomer::RegionalSeparators separators = kladomer::SystemSeparators();
    for (const QString& text : {QStringLiteral("50S 14E"), QStringLiteral("50.1 14.2 15.3"), QStringLiteral("")}) {
        // Starts as true, the opposite of what is expected, so a dialog that never opened fails
        // the test.
        bool okEnabled = true;
        QString reading;
        AnswerPasteDialog(text, [&](PasteDialog* dialog) {
            okEnabled = dialog->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->isEnabled();
            reading = guitest::Label(dialog, "pasteReadingLabel")->text();
        }, true);
        Action(window, "pasteCoordinatesAction")->trigger();
        QVERIFY2(!okEnabled, qPrintable(text));
        if (text.isEmpty()) {
            // With nothing typed there is no error to compare, only some text in the label.
            QVERIFY(!reading.isEmpty());
        } else {
            // The expected message comes from the reader itself, with the same system separators,
            // so rewording it does not break the test.
            const kladomer::PastedReading refused = kladomer::ReadPastedText(text.toStdString(), separators);
            QVERIFY(!refused.point);
            QCOMPARE(reading, QString::fromStdString(refused.error));
            QVERIFY2(reading.contains(text), qPrintable(reading));
        }
    }
    // Nothing was filled in or computed.
    QCOMPARE(Edit(window, "yEdit")->text(), QStringLiteral("745000"));
    QCOMPARE(Edit(window, "xEdit")->text(), QStringLiteral("1045000"));
    QVERIFY(Report(window)->document()->isEmpty());

    // A text understood but cancelled changes nothing either.
    AnswerPasteDialog(QStringLiteral("50.0875 14.4214"), [](PasteDialog*) {}, false);
    Action(window, "pasteCoordinatesAction")->trigger();
    QCOMPARE(Edit(window, "yEdit")->text(), QStringLiteral("745000"));
    QVERIFY(Report(window)->document()->isEmpty());
}

void MainWindowPasteTest::wgs84EchoItemAddsTheCommandLineEcho()
{
    // Off at start-up; on, every run's echo carries the WGS 84 point as the
    // command line's --wgs84 writes it, whatever the mode.
    QVERIFY(Action(window, "wgs84EchoAction")->isCheckable());
    QVERIFY(!Action(window, "wgs84EchoAction")->isChecked());
    QVERIFY(Menu(window, "viewMenu")->actions().contains(Action(window, "wgs84EchoAction")));
    Edit(window, "yEdit")->setText(QStringLiteral("742798,75"));
    Edit(window, "xEdit")->setText(QStringLiteral("1043010,48"));
    guitest::Action(window, "computeAction")->trigger();
    ExpectSameReport(*window, CommandLineReport({"sjtsk", "742798,75", "1043010,48"}));

    Action(window, "wgs84EchoAction")->trigger();
    QVERIFY(Action(window, "wgs84EchoAction")->isChecked());
    // The whole report is compared, so the earlier run is cleared first. The fields are not filled
    // again: the next run counts on the clear command leaving them as they are.
    guitest::Action(window, "clearAction")->trigger();
    guitest::Action(window, "computeAction")->trigger();
    ExpectSameReport(*window, CommandLineReport({"--wgs84", "sjtsk", "742798,75", "1043010,48"}));

    guitest::Action(window, "clearAction")->trigger();
    Radio(window, "geographicButton")->click();
    Edit(window, "latDegreesEdit")->setText(QStringLiteral("50"));
    Edit(window, "latMinutesEdit")->setText(QStringLiteral("5"));
    Edit(window, "latSecondsEdit")->setText(QStringLiteral("15"));
    Edit(window, "lonDegreesEdit")->setText(QStringLiteral("14"));
    Edit(window, "lonMinutesEdit")->setText(QStringLiteral("25"));
    Edit(window, "lonSecondsEdit")->setText(QStringLiteral("17"));
    Check(window, "gaussCheck")->click();
    guitest::Action(window, "computeAction")->trigger();
    // S and V are the Czech letters for north and east, so S here is not south.
    ExpectSameReport(*window, CommandLineReport({"--wgs84", "--gauss", "geo", "50", "5", "15", "S", "14", "25", "17", "V"}));

    Action(window, "wgs84EchoAction")->trigger();
    QVERIFY(!Action(window, "wgs84EchoAction")->isChecked());
    guitest::ExpectNothingStoredButRememberedState();
}

void MainWindowPasteTest::openStreetMapOpensThePanelPoint()
{
    UrlCatcher browser;
    const kladomer::RegionalSeparators separators = kladomer::SystemSeparators();
    // The point as the input step reads it in either mode, back to WGS 84.
    auto expectedPoint = [&] {
        kladomer::ReportLines discarded;
        struct : kladomer::InputFeedback {
            void RangeMessage(std::string_view) override {}
        } quiet;
        // Reads the panel in whichever mode is selected. The point is used without a test, so the
        // fields must hold a readable one when this is called.
        const kladomer::InputReading reading = kladomer::ReadInputPoint(window->readPanel(), discarded, quiet, separators);
        return kladomer::datum::SjtskToWgs84({reading.point->y, reading.point->x});
    };

    Edit(window, "yEdit")->setText(QStringLiteral("742798,75"));
    Edit(window, "xEdit")->setText(QStringLiteral("1043010,48"));
    Action(window, "openStreetMapAction")->trigger();
    Radio(window, "geographicButton")->click();
    Edit(window, "latDegreesEdit")->setText(QStringLiteral("49"));
    Edit(window, "latMinutesEdit")->setText(QStringLiteral("11"));
    Edit(window, "latSecondsEdit")->setText(QStringLiteral("42,5"));
    Edit(window, "lonDegreesEdit")->setText(QStringLiteral("16"));
    Edit(window, "lonMinutesEdit")->setText(QStringLiteral("36"));
    Edit(window, "lonSecondsEdit")->setText(QStringLiteral("29"));
    Action(window, "openStreetMapAction")->trigger();
    // Also keeps the loop below within the list.
    QCOMPARE(browser.opened.size(), 2);

    // Each expected point has to be read in the mode its link was opened in. Switching back works
    // because each mode's fields keep their text.
    Radio(window, "sjtskButton")->click();
    const kladomer::datum::ToWgs84 praha = expectedPoint();
    Radio(window, "geographicButton")->click();
    const kladomer::datum::ToWgs84 brno = expectedPoint();
    const kladomer::datum::ToWgs84 points[] = {praha, brno};
    for (int i = 0; i < 2; ++i) {
        const QUrl& url = browser.opened[i];
        QCOMPARE(url.host(), QStringLiteral("www.openstreetmap.org"));
        const QUrlQuery query(url);
        const double lat = query.queryItemValue(QStringLiteral("mlat")).toDouble();
        const double lon = query.queryItemValue(QStringLiteral("mlon")).toDouble();
        // Allows for a coordinate rounded to seven decimals, which is off by at most 0.5e-7, with
        // a little to spare for floating point.
        QVERIFY(std::abs(lat - points[i].point.latitude) <= 0.6e-7);
        QVERIFY(std::abs(lon - points[i].point.longitude) <= 0.6e-7);
        // The map's centre repeats the marker's coordinates character for character, at zoom 15.
        QCOMPARE(url.fragment(), QStringLiteral("map=15/%1/%2").arg(query.queryItemValue(QStringLiteral("mlat")),
                                                                     query.queryItemValue(QStringLiteral("mlon"))));
    }
    QVERIFY(prompts->shown.empty());
}

void MainWindowPasteTest::pointsAbroadAndTheS42Item()
{
    // Decimal commas with a blank between are a WGS 84 point.
    QString reading;
    AnswerPasteDialog(QStringLiteral("50,1 14,5"),
                      [&](PasteDialog* dialog) { reading = guitest::Label(dialog, "pasteReadingLabel")->text(); },
                      false);
    Action(window, "pasteCoordinatesAction")->trigger();
    QVERIFY2(reading.startsWith(QStringLiteral("Souřadnice WGS 84: 50,1000000° s. š., 14,5000000° v. d.")),
             qPrintable(reading));

    // A point abroad fills the geographic panel and gets the IMW sheets.
    Check(window, "gaussCheck")->click();
    AnswerPasteDialog(QStringLiteral("49,69 11,33"), [](PasteDialog*) {}, true);
    Action(window, "pasteCoordinatesAction")->trigger();
    QVERIFY(Radio(window, "geographicButton")->isChecked());
    // In the fields as a user types them: whole degrees and minutes.
    for (const char* field : {"latDegreesEdit", "latMinutesEdit", "lonDegreesEdit", "lonMinutesEdit"}) {
        bool whole = false;
        // Fails on a decimal text such as 49,69, so the degrees must have been split, with the
        // fraction carried on to the minutes.
        Edit(window, field)->text().toInt(&whole);
        QVERIFY2(whole, qPrintable(Edit(window, field)->text()));
    }
    QVERIFY(Edit(window, "latDegreesEdit")->text() == QLatin1String("49"));
    ExpectSameReport(*window, CommandLineReport({"--gauss", "wgs84", "49,69", "11,33"}));

    // OpenStreetMap opens it, and the status bar says the position is
    // only approximate there.
    UrlCatcher browser;
    Action(window, "openStreetMapAction")->trigger();
    QCOMPARE(browser.opened.size(), 1);
    const QUrlQuery query(browser.opened[0]);
    // Compared with the pasted numbers themselves. The tolerance, about 0.1 m in latitude, is
    // wider than in the other map test because the point has been through the panel's fields.
    QVERIFY(std::abs(query.queryItemValue(QStringLiteral("mlat")).toDouble() - 49.69) < 1e-6);
    QVERIFY(std::abs(query.queryItemValue(QStringLiteral("mlon")).toDouble() - 11.33) < 1e-6);
    QVERIFY2(window->statusBar()->currentMessage().contains(QStringLiteral("jen přibližná")),
             qPrintable(window->statusBar()->currentMessage()));

    // The S-42 item, off at start-up, gives the section on Pulkovo 1942(83).
    QAction* s42 = Action(window, "s42DatumAction");
    QVERIFY(s42->isCheckable());
    QVERIFY(!s42->isChecked());
    s42->trigger();
    Action(window, "clearAction")->trigger();
    // The paste abroad left the panel in geographic mode, where the Y and X below would not be
    // read.
    Radio(window, "sjtskButton")->click();
    Edit(window, "yEdit")->setText(QStringLiteral("742798,75"));
    Edit(window, "xEdit")->setText(QStringLiteral("1043010,48"));
    Action(window, "computeAction")->trigger();
    // --gauss belongs here because the box ticked before the paste is still on.
    ExpectSameReport(*window, CommandLineReport({"--s42", "--gauss", "sjtsk", "742798,75", "1043010,48"}));
    s42->trigger();
    QVERIFY(prompts->shown.empty());
}

void MainWindowPasteTest::openStreetMapRefusesUnreadablePoints()
{
    UrlCatcher browser;
    Edit(window, "yEdit")->setText(QStringLiteral("742798,75"));
    Edit(window, "xEdit")->setText(QStringLiteral("abc"));
    Action(window, "openStreetMapAction")->trigger();
    // The first X is not a number at all; 100 can be read but lies far outside the territory, so
    // the two attempts reach different refusals.
    Edit(window, "xEdit")->setText(QStringLiteral("100"));
    Action(window, "openStreetMapAction")->trigger();
    QVERIFY(browser.opened.isEmpty());
    // Checked before the entries are indexed: one message for each attempt.
    QCOMPARE(prompts->shown.size(), size_t(2));
    QCOMPARE(prompts->shown[0].kind, Shown::Error);
    QVERIFY2(prompts->shown[0].text.startsWith(QStringLiteral("Špatně zadaná hodnota: 'abc'")),
             qPrintable(prompts->shown[0].text));
    QCOMPARE(prompts->shown[1].kind, Shown::Error);
    QVERIFY2(prompts->shown[1].text.contains(QStringLiteral("mimo území")), qPrintable(prompts->shown[1].text));
    // The report is left alone.
    QVERIFY(Report(window)->document()->isEmpty());
}

// Both Q_OBJECT classes are defined in a .cpp, so the moc output has to be included after them or
// their meta-objects would be missing at link time.
KLADOMER_GUI_TEST_MAIN(MainWindowPasteTest)
#include "mainwindow_paste_test.moc"
