// The main window driven as a user drives it: the input panel and its two
// modes, the compute command, the menus and the tool bar, the edit and view
// commands, the map command and the handler of unhandled failures.

#include <stdexcept>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QSignalSpy>
#include <QStatusBar>
#include <QTest>
#include <QToolBar>
#include <QToolButton>

#include "compute/compute.h"
#include "app/gui_test/guitest.h"
#include "platform/regional.h"
#include "app/reportview.h"
#include "app/startup.h"
#include "document/aboutdialog.h"
#include "overview/czechmapwindow.h"
#include "overview/worldmapwindow.h"

using guitest::ReportLines;
using guitest::Shown;

namespace {

QColor Rgb(kladomer::ReportColour colour)
{
    const kladomer::Rgb rgb = kladomer::ColourRgb(colour);
    return QColor(rgb.r, rgb.g, rgb.b);
}

void Type(QLineEdit* field, const QString& text)
{
    field->setFocus();
    field->selectAll();
    QTest::keyClick(field, Qt::Key_Delete);
    QTest::keyClicks(field, text);
}

/// Captions of a menu's items in order, "-" for a separator.
QStringList Items(const QMenu* menu)
{
    QStringList items;
    for (const QAction* action : menu->actions())
        items << (action->isSeparator() ? QStringLiteral("-") : action->text());
    return items;
}

} // namespace

class MainWindowTest : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void layoutAtStartUp();
    void menusAndToolBar();
    void hintsGoToToolTipsAndStatusBar();
    void modeSwitchKeepsTypedValues();
    void seriesMenuFollowsCheckBoxes();
    void resizeMovesReportEdges();
    void shrinkingKeepsPanelAndReportLinesInSight();
    void computeAppendsColouredLines();
    void computeRunsAppendUnderEachOther();
    void badFieldShowsErrorAndLeavesReport();
    void realMessageBoxes();
    void clipboardCommandsFollowFocusedField();
    void noSlotRunsOnceTheWindowIsTakenApart();
    void editMenuOpenedWithKeyboardFollowsFocusedField();
    void disabledMenuItemsShowTheirHints();
    void tabMovesFocusThroughReport();
    void selectAllAlwaysSelectsReport();
    void commandKeysReachCommandsFromTextFields();
    void deleteAndClear();
    void viewSwitches();
    void mapCommandChoosesWindowByMode();
    void aboutBoxOnF1();
    void secondaryWindowsMadeWhenFirstShown();
    void unhandledFailureIsShownAndProgramGoesOn();
    void noSettingsWritten();

private:
    std::unique_ptr<guitest::ScriptedPrompts> prompts;
    std::unique_ptr<guitest::Windows> windows;
    MainWindow* form = nullptr;
};

void MainWindowTest::init()
{
    prompts = std::make_unique<guitest::ScriptedPrompts>();
    windows = std::make_unique<guitest::Windows>();
    form = windows->mainWindow.get();
}

void MainWindowTest::cleanup()
{
    QVERIFY2(!prompts || !prompts->unexpectedQuestion, "a question was asked that the test did not expect");
    windows.reset();
    prompts.reset();
    form = nullptr;
}

void MainWindowTest::layoutAtStartUp()
{
    QCOMPARE(form->windowTitle(), QStringLiteral("Kladomer"));
    QCOMPARE(form->reportFileName, QStringLiteral("Nepojmenovaný"));
    QVERIFY(!form->report->isModified());
    QVERIFY(form->report->document()->isEmpty());
    QVERIFY(form->sjtskButton->isChecked());
    QCOMPARE(form->sjtskButton->text(), QStringLiteral("S—JTSK"));
    QCOMPARE(form->geographicButton->text(), QStringLiteral("zeměpisné"));
    QCOMPARE(form->inputModeGroup->title(), QStringLiteral("Vstupní souřadnice:"));
    QCOMPARE(form->firstSymbolLabel->text(), QStringLiteral("Y"));
    QCOMPARE(form->secondSymbolLabel->text(), QStringLiteral("X"));
    QCOMPARE(form->seriesLabel->text(), QStringLiteral("Určit klad pro:"));
    QCOMPARE(form->gaussCheck->text(), QStringLiteral("Gauss a  S—42"));
    QCOMPARE(form->largeScaleCheck->text(), QStringLiteral("ZMVM"));
    QCOMPARE(form->sjtskSheetsCheck->text(), QStringLiteral("ZTL, TL, ML"));
    QCOMPARE(form->nomenclatureCheck->text(), QStringLiteral("Nomenklatura"));
    QCOMPARE(form->ferroCheck->text(), QStringLiteral("Ferro"));
    for (QCheckBox* box : {form->gaussCheck, form->largeScaleCheck, form->sjtskSheetsCheck, form->nomenclatureCheck,
                           form->ferroCheck})
        QVERIFY(!box->isChecked());
    QVERIFY(form->northButton->isChecked());
    QVERIFY(form->eastButton->isChecked());

    // Places in the client area, as the window was designed.
    QCOMPARE(form->yEdit->geometry(), QRect(200, 45, 120, 21));
    QCOMPARE(form->xEdit->geometry(), QRect(200, 72, 120, 21));
    QCOMPARE(form->latSecondsEdit->geometry(), QRect(267, 45, 70, 21));
    QCOMPARE(form->lonMinutesEdit->geometry(), QRect(230, 72, 38, 21));
    QCOMPARE(form->latHemisphereGroup->geometry(), QRect(344, 33, 80, 33));
    // The series row: each box at its designed place or, where the font
    // needs the room, further right; every caption fits and no box covers
    // its neighbour.
    const struct {
        QWidget* control;
        QRect designed;
    } captioned[] = {
        {form->seriesLabel, QRect(8, 112, 66, 13)},          {form->gaussCheck, QRect(80, 112, 97, 17)},
        {form->largeScaleCheck, QRect(184, 112, 65, 17)},  {form->sjtskSheetsCheck, QRect(256, 112, 81, 17)},
        {form->nomenclatureCheck, QRect(344, 112, 89, 17)},     {form->southButton, QRect(48, 11, 25, 17)},
        {form->westButton, QRect(48, 11, 25, 17)},    {form->ferroCheck, QRect(432, 78, 60, 17)},
    };
    for (const auto& [control, designed] : captioned) {
        const QRect placed = control->geometry();
        QVERIFY2(placed.left() >= designed.left() && placed.top() == designed.top()
                     && placed.height() == designed.height() && placed.width() >= designed.width(),
                 qPrintable(control->objectName()));
        QVERIFY2(placed.width() >= control->sizeHint().width(), qPrintable(control->objectName()));
    }
    for (int i = 0; i + 1 < 5; ++i)
        QVERIFY(captioned[i].control->geometry().right() < captioned[i + 1].control->geometry().left());
    QVERIFY(form->southButton->geometry().right() < form->latHemisphereGroup->width());
    QCOMPARE(form->toolBar->geometry(), QRect(0, 0, 723, 30));
    QCOMPARE(form->statusLine->geometry(), QRect(0, 496, 723, 19));
    QCOMPARE(form->report->pos(), QPoint(1, 136));
    QCOMPARE(form->report->font().pixelSize(), 13);

    QVERIFY(form->yEdit->isVisible());
    QVERIFY(!form->latDegreesEdit->isVisible());
    QVERIFY(!form->latHemisphereGroup->isVisible());
    QVERIFY(!form->ferroCheck->isVisible());
    QVERIFY(form->toolBar->isVisible());
    QVERIFY(form->statusLine->isVisible());
    QCOMPARE(form->report->lineWrapMode(), QTextEdit::NoWrap);
}

void MainWindowTest::menusAndToolBar()
{
    const QList<QAction*> bar = form->menuBar()->actions();
    QStringList titles;
    for (const QAction* menu : bar)
        titles << menu->text();
    QCOMPARE(titles, (QStringList{"&Soubor", "&Zobrazit", "&Úpravy", "&Výpočet", "&Nápověda"}));
    QCOMPARE(Items(form->fileMenu), (QStringList{"&Nový", "&Otevřít", "&Uložit", "Uložit j&ako...",
                                                "Uložit listy jako GeoJSON…", "-", "&Tisk",
                                                "&Nastavení tisku...", "-", "O&deslat", "-", "&Konec"}));
    QCOMPARE(Items(form->viewMenu),
             (QStringList{"&Panel nástrojů", "&Stavový řádek", "-", "Souřadnice &WGS 84 ve výpisu",
                          "Listy S–42 na &Pulkovo 1942(83)"}));
    QCOMPARE(Items(form->editMenu), (QStringList{"Vyj&mout", "&Kopírovat", "&Vložit", "Vybr&at vše", "&Odstranit",
                                                "V&ymazat", "-", "&Zalamovat řádky"}));
    QCOMPARE(Items(form->computeMenu),
             (QStringList{"&Určení kladu", "Vložit &souřadnice…", "-", "Zobrazit na &mapě", "Zobrazit na &OpenStreetMap",
                          "-", "&Gaussovo zobrazení", "&ZMVM", "ZTL, &TL, ML", "&Nomenklatura"}));
    QCOMPARE(Items(form->helpMenu), (QStringList{"&O programu..."}));
    QVERIFY(form->toolBarAction->isChecked());
    QVERIFY(form->statusBarAction->isChecked());
    QVERIFY(!form->wordWrapAction->isChecked());

    const struct {
        QAction* action;
        QKeySequence key;
    } shortcuts[] = {
        {form->newAction, QKeySequence("Ctrl+N")},       {form->openAction, QKeySequence("Ctrl+O")},
        {form->saveAction, QKeySequence("Ctrl+S")},      {form->printAction, QKeySequence("Ctrl+P")},
        {form->cutAction, QKeySequence("Ctrl+X")},       {form->copyAction, QKeySequence("Ctrl+C")},
        {form->pasteAction, QKeySequence("Ctrl+V")},     {form->selectAllAction, QKeySequence("Ctrl+A")},
        {form->wordWrapAction, QKeySequence("Ctrl+W")},      {form->computeAction, QKeySequence("Ctrl+U")},
        {form->showOnMapAction, QKeySequence("Ctrl+M")}, {form->aboutAction, QKeySequence("F1")},
        {form->saveAsAction, QKeySequence()},            {form->exitAction, QKeySequence()},
        {form->pasteCoordinatesAction, QKeySequence("Ctrl+Shift+V")},
        {form->openStreetMapAction, QKeySequence("Ctrl+Shift+M")},
        {form->wgs84EchoAction, QKeySequence()},
    };
    for (const auto& [action, key] : shortcuts)
        QCOMPARE(action->shortcut(), key);

    // Tool bar from left to right, "-" for a separator.
    QStringList buttons;
    for (QAction* item : form->toolBar->actions())
        buttons << (item->isSeparator() ? QStringLiteral("-") : form->toolBar->widgetForAction(item)->objectName());
    QCOMPARE(buttons, (QStringList{"newButton", "openButton", "saveButton", "-", "printButton", "-",
                                   "sendButton", "-", "cutButton", "copyButton", "pasteButton", "-",
                                   "clearButton", "-", "computeButton", "-", "showOnMapButton", "-",
                                   "pasteCoordinatesButton"}));
    // Every command button has its picture (Qt's own extension button of a
    // tool bar is not one of them).
    for (QToolButton* button : form->toolBar->findChildren<QToolButton*>()) {
        if (!button->objectName().startsWith(QLatin1String("qt_")))
            QVERIFY2(!button->icon().isNull(), qPrintable(button->objectName()));
    }
}

void MainWindowTest::hintsGoToToolTipsAndStatusBar()
{
    const struct {
        QWidget* widget;
        QString toolTip;
        QString statusText;
    } hints[] = {
        {form->printButton, "Tisk (Ctrl+P)", "Vytiskne soubor na tiskárně"},
        {form->computeButton, "Kladomer (Ctrl+U)", "Na základě zadaných souřadnic určí mapový list"},
        {form->showOnMapButton, "Zobrazit na mapě (Ctrl+M)", "Zobrazí zadané souřadnice na mapě"},
        {form->newButton, "Nový", "Vytvoří nový soubor"},
        {form->clearButton, "Vymazat", "Vymaže výsledky kladomer"},
        {form->sjtskSheetsCheck, "Orbeta v S-JTSK", "Určení kladu mapových listů v S-JTSK"},
        {form->sjtskButton, "S-JTSK", "Vstupní souřadnice v systému S-JTSK"},
    };
    for (const auto& hint : hints) {
        QCOMPARE(hint.widget->toolTip(), hint.toolTip);
        // Pointing at the control shows its long hint in the status bar.
        QTest::mouseMove(hint.widget, QPoint(3, 3));
        QTRY_COMPARE(form->statusLine->currentMessage(), hint.statusText);
    }
    QCOMPARE(form->gaussAction->statusTip(), form->gaussCheck->statusTip());

    // A highlighted menu item shows its long hint.
    form->menuBar()->setActiveAction(form->fileMenu->menuAction());
    QTRY_VERIFY(form->fileMenu->isVisible());
    form->fileMenu->setActiveAction(form->saveAsAction);
    QTRY_COMPARE(form->statusLine->currentMessage(), QStringLiteral("Uloží soubor pod jiným jménem"));
    form->fileMenu->hide();
    QCOMPARE(form->saveAsAction->statusTip(), QStringLiteral("Uloží soubor pod jiným jménem"));
    QCOMPARE(form->computeMenu->menuAction()->statusTip(), QStringLiteral("Výpočet kladu mapových listů"));

    // A radio button without a hint of its own shows its group's hint, and
    // the window's own place shows "Připraven".
    form->geographicButton->click();
    QTest::mouseMove(form->latHemisphereGroup, QPoint(2, 2));
    QTest::mouseMove(form->southButton, QPoint(3, 3));
    QTRY_COMPARE(form->statusLine->currentMessage(), QStringLiteral("Volba severní nebo jižní zemepisné šířky"));
    QTest::mouseMove(form->centralWidget(), QPoint(600, 60));
    QTRY_COMPARE(form->statusLine->currentMessage(), QStringLiteral("Připraven"));
}

void MainWindowTest::modeSwitchKeepsTypedValues()
{
    Type(form->yEdit, QStringLiteral("745000"));
    Type(form->xEdit, QStringLiteral("1045000,5"));
    QTest::mouseClick(form->geographicButton, Qt::LeftButton, {}, QPoint(5, 8));
    QVERIFY(form->geographicButton->isChecked());
    QCOMPARE(form->firstSymbolLabel->text(), QStringLiteral("φ"));
    QCOMPARE(form->secondSymbolLabel->text(), QStringLiteral("λ"));
    QCOMPARE(form->firstNameLabel->text(), QStringLiteral("šířka"));
    QCOMPARE(form->secondNameLabel->text(), QStringLiteral("délka"));
    QVERIFY(!form->yEdit->isVisible());
    for (QWidget* shown : {static_cast<QWidget*>(form->latDegreesEdit), static_cast<QWidget*>(form->lonSecondsEdit),
                           static_cast<QWidget*>(form->latHemisphereGroup), static_cast<QWidget*>(form->lonHemisphereGroup),
                           static_cast<QWidget*>(form->ferroCheck)})
        QVERIFY(shown->isVisible());
    // Right-aligned labels keep their right edge.
    QCOMPARE(form->firstNameLabel->geometry().right(), 179);
    QCOMPARE(form->firstSymbolLabel->geometry().right(), 191);
    Type(form->latDegreesEdit, QStringLiteral("49"));
    form->southButton->click();

    QTest::mouseClick(form->sjtskButton, Qt::LeftButton, {}, QPoint(5, 8));
    QCOMPARE(form->firstSymbolLabel->text(), QStringLiteral("Y"));
    QCOMPARE(form->firstNameLabel->text(), QString());
    QCOMPARE(form->yEdit->text(), QStringLiteral("745000"));
    QCOMPARE(form->xEdit->text(), QStringLiteral("1045000,5"));
    QVERIFY(!form->latDegreesEdit->isVisible());
    QVERIFY(!form->latHemisphereGroup->isVisible());

    // The hidden geographic fields keep theirs as well.
    const kladomer::InputPanel panel = form->readPanel();
    QCOMPARE(panel.mode, kladomer::InputMode::Sjtsk);
    QCOMPARE(panel.editY, std::string("745000"));
    QCOMPARE(panel.latDeg, std::string("49"));
    QVERIFY(panel.south);
}

void MainWindowTest::seriesMenuFollowsCheckBoxes()
{
    // Ticked directly, the box shows its mark when the menu opens.
    form->largeScaleCheck->click();
    form->computeMenu->popup(form->mapToGlobal(QPoint(100, 100)));
    QVERIFY(form->largeScaleAction->isChecked());
    QVERIFY(!form->gaussAction->isChecked());
    form->computeMenu->hide();

    // Choosing an item without a mark ticks its box and sets the mark; again
    // removes both.
    form->nomenclatureAction->trigger();
    QVERIFY(form->nomenclatureCheck->isChecked());
    QVERIFY(form->nomenclatureAction->isChecked());
    form->nomenclatureAction->trigger();
    QVERIFY(!form->nomenclatureCheck->isChecked());
    QVERIFY(!form->nomenclatureAction->isChecked());

    form->largeScaleCheck->click();
    form->computeMenu->popup(form->mapToGlobal(QPoint(100, 100)));
    QVERIFY(!form->largeScaleAction->isChecked());
    form->computeMenu->hide();
    form->gaussAction->trigger();
    form->sjtskSheetsAction->trigger();
    QVERIFY(form->gaussCheck->isChecked());
    QVERIFY(form->sjtskSheetsCheck->isChecked());
}

void MainWindowTest::resizeMovesReportEdges()
{
    const QSize report = form->report->size();
    form->resize(form->size() + QSize(100, 100));
    QTRY_COMPARE(form->report->size(), report + QSize(100, 100));
    QCOMPARE(form->report->pos(), QPoint(1, 136));
    QCOMPARE(form->statusLine->y(), 596);
    QCOMPARE(form->toolBar->width(), 823);
}

void MainWindowTest::shrinkingKeepsPanelAndReportLinesInSight()
{
    form->geographicButton->click(); // the wider of the two input modes
    form->resize(100, 100);
    QTRY_VERIFY(form->centralWidget()->size() == form->centralWidget()->minimumSize());
    QVERIFY(form->width() < 723);
    const QRect client = form->centralWidget()->rect();
    const QRect status = form->statusLine->geometry();
    QVERIFY(status.bottom() <= client.bottom());
    for (QWidget* control : std::initializer_list<QWidget*>{
             form->inputModeGroup, form->latSecondsEdit, form->lonSecondsEdit, form->latHemisphereGroup,
             form->lonHemisphereGroup, form->ferroCheck, form->seriesLabel, form->gaussCheck,
             form->largeScaleCheck, form->sjtskSheetsCheck, form->nomenclatureCheck}) {
        const QRect placed = control->geometry();
        QVERIFY2(client.contains(placed), qPrintable(control->objectName()));
        QVERIFY2(!placed.intersects(status), qPrintable(control->objectName()));
        QVERIFY2(!placed.intersects(form->report->geometry()), qPrintable(control->objectName()));
    }
    // A few whole lines of the report stay visible above the status bar.
    QVERIFY(form->report->geometry().bottom() < status.top());
    QVERIFY(form->report->viewport()->height() >= 3 * form->report->fontMetrics().lineSpacing());
    QVERIFY(form->report->viewport()->width() > 0);
}

void MainWindowTest::computeAppendsColouredLines()
{
    Type(form->yEdit, QStringLiteral("745000"));
    Type(form->xEdit, QStringLiteral("1045000"));
    for (QCheckBox* box : {form->gaussCheck, form->largeScaleCheck, form->sjtskSheetsCheck, form->nomenclatureCheck})
        box->click();
    QTest::mouseClick(form->computeButton, Qt::LeftButton);

    // The window hands the fields over exactly as typed: the same command on
    // a plain list of lines gives the same lines in the same colours.
    kladomer::InputPanel panel;
    panel.mode = kladomer::InputMode::Sjtsk;
    panel.editY = "745000";
    panel.editX = "1045000";
    struct NoFeedback final : kladomer::ComputeFeedback {
        void RangeMessage(std::string_view) override {}
        void ConversionFailed(std::string_view) override {}
    } feedback;
    kladomer::ReportLines expected;
    QVERIFY(kladomer::RunComputeCommand(panel, {true, true, true, true}, expected, feedback,
                                        kladomer::SystemSeparators()));
    const QStringList lines = ReportLines(*form);
    QCOMPARE(lines.size(), qsizetype(expected.lines().size()));
    for (qsizetype i = 0; i < lines.size(); ++i) {
        QCOMPARE(lines[i], QString::fromStdString(expected.lines()[size_t(i)].text));
        if (!lines[i].isEmpty())
            QCOMPARE(guitest::LineColour(*form, int(i)), Rgb(expected.lines()[size_t(i)].colour));
    }

    // What a reader sees: the blue echo headings and header, the green
    // headings of the four series, the Czech decimal comma.
    QCOMPARE(lines[0], QStringLiteral("Souřadnice v S-JTSK"));
    QCOMPARE(guitest::LineColour(*form, 0), QColor(0, 0, 255));
    QCOMPARE(lines[1], QStringLiteral("\tY = 745 000,0000"));
    QCOMPARE(guitest::LineColour(*form, 1), QColor(0, 0, 0));
    const qsizetype header = lines.indexOf(QStringLiteral("Klad mapových listů pro:"));
    QVERIFY(header > 0);
    QCOMPARE(lines[header - 1], QString());
    QCOMPARE(guitest::LineColour(*form, int(header)), QColor(0, 0, 255));
    for (const QString& heading :
         {QStringLiteral("Mezinárodní mapa světa, Gaussovo zobrazení a systém S–42"),
          QStringLiteral("Základní mapa velkých měřítek, katastrální mapa, SMO—5 a SMH—5"),
          QStringLiteral("Orbeta v S-JTSK"),
          QStringLiteral("Nomenklatura evidenčních jednotek (triangulačních listů)")}) {
        const qsizetype at = lines.indexOf(heading);
        QVERIFY2(at > header, qPrintable(heading));
        QCOMPARE(guitest::LineColour(*form, int(at)), QColor(0, 128, 0));
        QCOMPARE(guitest::LineColour(*form, int(at + 1)), QColor(0, 0, 0));
    }
    QVERIFY(form->report->isModified());
    QVERIFY(prompts->shown.empty());
}

void MainWindowTest::computeRunsAppendUnderEachOther()
{
    // A point outside the territory gives one red line; the menu command and
    // its shortcut run the same command.
    Type(form->yEdit, QStringLiteral("5000"));
    Type(form->xEdit, QStringLiteral("1045000"));
    form->gaussCheck->click();
    form->computeAction->trigger();
    QTest::keyClick(form->xEdit, Qt::Key_U, Qt::ControlModifier);
    QCOMPARE(ReportLines(*form),
             (QStringList{QStringLiteral("Bod leží mimo území ČSR"), QStringLiteral("Bod leží mimo území ČSR")}));
    QCOMPARE(guitest::LineColour(*form, 0), QColor(255, 0, 0));
    QCOMPARE(guitest::LineColour(*form, 1), QColor(255, 0, 0));

    // A geographic latitude above 90 draws the range message, then goes on.
    form->geographicButton->click();
    for (auto [field, text] : {std::pair{form->latDegreesEdit, "95"}, {form->latMinutesEdit, "0"}, {form->latSecondsEdit, "0"},
                               {form->lonDegreesEdit, "15"}, {form->lonMinutesEdit, "0"}, {form->lonSecondsEdit, "0"}})
        Type(field, QString::fromLatin1(text));
    form->compute();
    QCOMPARE(prompts->shown.size(), size_t(1));
    QCOMPARE(prompts->shown[0].kind, Shown::Information);
    QCOMPARE(prompts->shown[0].text, QStringLiteral("Zeměpisná šířka by měla být v intervalu 0° až 90°"));
    const QStringList lines = ReportLines(*form);
    QCOMPARE(lines[2], QStringLiteral("Bod leží mimo území ČSR"));
    QVERIFY(lines.contains(QStringLiteral("Zeměpisné souřadnice")));
}

void MainWindowTest::badFieldShowsErrorAndLeavesReport()
{
    // A failed run changes nothing: a report that was unchanged stays so, and
    // leaving the program asks nothing.
    Type(form->yEdit, QStringLiteral("abc"));
    Type(form->xEdit, QStringLiteral("1045000"));
    form->compute();
    QCOMPARE(prompts->shown.size(), size_t(1));
    QVERIFY(form->report->document()->isEmpty());
    QVERIFY(!form->report->isModified());

    Type(form->yEdit, QStringLiteral("745000"));
    Type(form->xEdit, QStringLiteral("1045000"));
    form->compute();
    const QStringList before = ReportLines(*form);
    QVERIFY(!before.isEmpty());

    const struct {
        QString y, x, message;
    } cases[] = {
        {"745.000", "1045000", "Špatně zadaná hodnota: '745.000' is not a valid floating point value"},
        {"", "1045000", "Špatně zadaná hodnota: '' is not a valid floating point value"},
        {"745000", "abc", "Špatně zadaná hodnota: 'abc' is not a valid floating point value"},
    };
    for (const auto& c : cases) {
        prompts->shown.clear();
        Type(form->yEdit, c.y);
        Type(form->xEdit, c.x);
        QTest::mouseClick(form->computeButton, Qt::LeftButton);
        QCOMPARE(prompts->shown.size(), size_t(1));
        QCOMPARE(prompts->shown[0].kind, Shown::Error);
        QCOMPARE(prompts->shown[0].text, c.message);
        QCOMPARE(ReportLines(*form), before);
    }
    // The next line is black again.
    Type(form->yEdit, QStringLiteral("745000"));
    Type(form->xEdit, QStringLiteral("1045000"));
    form->compute();
    QCOMPARE(guitest::LineColour(*form, int(before.size()) + 1), QColor(0, 0, 0));
}

void MainWindowTest::realMessageBoxes()
{
    // The boxes as the program shows them, without the scripted answers.
    prompts.reset();
    struct Seen {
        QString caption, text;
        QMessageBox::Icon icon = QMessageBox::NoIcon;
        QMessageBox::StandardButtons buttons;
    };
    auto answerWith = [](Seen& seen, std::function<void(QMessageBox*)> close) {
        guitest::AnswerNextModal([&seen, close](QWidget* modal) {
            auto* box = qobject_cast<QMessageBox*>(modal);
            QVERIFY(box);
            seen = {box->windowTitle(), box->text(), box->icon(), box->standardButtons()};
            close(box);
        });
    };

    // The conversion error: error icon, the error kind's caption, OK only.
    Seen error;
    answerWith(error, [](QMessageBox* box) { box->button(QMessageBox::Ok)->click(); });
    Type(form->yEdit, QStringLiteral("abc"));
    form->compute();
    QCOMPARE(error.icon, QMessageBox::Critical);
    QCOMPARE(error.caption, QStringLiteral("Chyba"));
    QCOMPARE(error.buttons, QMessageBox::StandardButtons(QMessageBox::Ok));
    QCOMPARE(error.text, QStringLiteral("Špatně zadaná hodnota: 'abc' is not a valid floating point value"));
    QVERIFY(ReportLines(*form).isEmpty());

    // The save-changes question: no icon, the program's title, Yes, No and
    // Cancel; closing it with Escape is Cancel, and New does nothing.
    form->report->AppendLine("Orbeta v S-JTSK");
    Seen question;
    answerWith(question, [](QMessageBox* box) { QTest::keyClick(box, Qt::Key_Escape); });
    form->newAction->trigger();
    QCOMPARE(question.icon, QMessageBox::NoIcon);
    QCOMPARE(question.caption, QStringLiteral("Kladomer"));
    QCOMPARE(question.text, QStringLiteral("Uložit změny v souboru 'Nepojmenovaný'?"));
    QCOMPARE(question.buttons, QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
    QCOMPARE(ReportLines(*form), QStringList{QStringLiteral("Orbeta v S-JTSK")});
    QVERIFY(form->report->isModified());
}

void MainWindowTest::clipboardCommandsFollowFocusedField()
{
    QGuiApplication::clipboard()->clear();
    form->gaussCheck->setFocus();
    QTRY_VERIFY(form->gaussCheck->hasFocus());
    QVERIFY(!form->cutAction->isEnabled());
    QVERIFY(!form->copyAction->isEnabled());
    QVERIFY(!form->pasteAction->isEnabled());

    Type(form->yEdit, QStringLiteral("745000"));
    QVERIFY(!form->copyAction->isEnabled());
    form->yEdit->setSelection(0, 3);
    QVERIFY(form->cutAction->isEnabled());
    QVERIFY(form->copyAction->isEnabled());

    // Ctrl+C copies from the field that has the focus.
    QTest::keyClick(form->yEdit, Qt::Key_C, Qt::ControlModifier);
    QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("745"));
    QTRY_VERIFY(form->pasteAction->isEnabled());

    // The tool buttons act on the focused field too.
    form->xEdit->setFocus();
    QTest::mouseClick(form->pasteButton, Qt::LeftButton);
    QCOMPARE(form->xEdit->text(), QStringLiteral("745"));
    form->xEdit->setSelection(1, 2);
    QTest::mouseClick(form->cutButton, Qt::LeftButton);
    QCOMPARE(form->xEdit->text(), QStringLiteral("7"));
    QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("45"));
    QVERIFY(!form->cutAction->isEnabled());

    // In the report.
    form->report->AppendLine("Orbeta v S-JTSK");
    form->report->setFocus();
    QTRY_VERIFY(form->report->hasFocus());
    QVERIFY(!form->copyAction->isEnabled());
    form->report->selectAll();
    QVERIFY(form->copyAction->isEnabled());
    form->copyAction->trigger();
    QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("Orbeta v S-JTSK"));
}

void MainWindowTest::noSlotRunsOnceTheWindowIsTakenApart()
{
    // While ~QWidget takes the window apart, the focus leaves its field and
    // the clipboard may change; the window's own part is gone by then, so
    // its reaction to either must no longer run.  The three clipboard
    // commands are taken out of the window to outlive it: had the reaction
    // run, it would have switched them (and, inside the window, touched
    // them after they were deleted).
    QGuiApplication::clipboard()->setText(QStringLiteral("745"));
    form->activateWindow();
    form->yEdit->setFocus();
    Type(form->yEdit, QStringLiteral("743000"));
    form->yEdit->setSelection(0, 3);
    QTRY_VERIFY(form->yEdit->hasFocus());
    QTRY_VERIFY(form->pasteAction->isEnabled());
    QVERIFY(form->copyAction->isEnabled());

    QObject holder;
    int switched = 0;
    for (QAction* command : {form->cutAction, form->copyAction, form->pasteAction}) {
        command->setParent(&holder);
        connect(command, &QAction::changed, &holder, [&switched] { ++switched; });
    }
    QAction* paste = form->pasteAction;
    QAction* copy = form->copyAction;
    int focusMoves = 0;
    connect(qApp, &QApplication::focusChanged, &holder, [&focusMoves] { ++focusMoves; });
    // Each input field changes the clipboard as it goes, which is what an
    // other program may do at any moment.
    for (QLineEdit* field : {form->yEdit, form->xEdit, form->latDegreesEdit})
        connect(field, &QObject::destroyed, &holder,
                [] { QGuiApplication::clipboard()->setText(QStringLiteral("1043000")); });

    windows->mainWindow.reset();
    form = nullptr;

    QVERIFY(focusMoves > 0); // the focus did leave the field while the window went
    QCOMPARE(switched, 0);
    QVERIFY(paste->isEnabled());
    QVERIFY(copy->isEnabled());
}

void MainWindowTest::editMenuOpenedWithKeyboardFollowsFocusedField()
{
    QGuiApplication::clipboard()->setText(QStringLiteral("1043000"));
    Type(form->yEdit, QStringLiteral("745000"));
    form->yEdit->setSelection(0, 3);
    QVERIFY(form->copyAction->isEnabled());

    // Alt+Ú opens "Úpravy" from the keyboard; the menu bar holds the focus
    // while it is open, and the items still follow the field.
    QTest::keyClick(form->yEdit, Qt::Key_Uacute, Qt::AltModifier);
    QTRY_VERIFY(form->editMenu->isVisible());
    QVERIFY(form->cutAction->isEnabled());
    QVERIFY(form->copyAction->isEnabled());
    QVERIFY(form->pasteAction->isEnabled());
    QTest::keyClick(form->editMenu, Qt::Key_Escape);
    QTest::keyClick(form->menuBar(), Qt::Key_Escape);
    QTRY_VERIFY(!form->editMenu->isVisible());

    // However the menu is brought up, its state is brought up to date as it
    // opens: here the menu bar takes the focus as it does for F10 or Alt, and
    // the selection changes without the window hearing of it.
    form->yEdit->setFocus();
    form->yEdit->blockSignals(true);
    form->yEdit->setSelection(1, 2);
    form->yEdit->blockSignals(false);
    form->cutAction->setEnabled(false);
    form->menuBar()->setFocus(Qt::MenuBarFocusReason);
    QTRY_VERIFY(form->menuBar()->hasFocus());
    form->editMenu->popup(form->mapToGlobal(QPoint(100, 100)));
    QTRY_VERIFY(form->editMenu->isVisible());
    QVERIFY(form->cutAction->isEnabled());
    QVERIFY(form->pasteAction->isEnabled());
    form->copyAction->trigger();
    QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("45"));
    form->editMenu->hide();

    // With the focus on a control that is no text field, they are greyed.
    form->gaussCheck->setFocus();
    QTRY_VERIFY(form->gaussCheck->hasFocus());
    form->editMenu->popup(form->mapToGlobal(QPoint(100, 100)));
    QTRY_VERIFY(form->editMenu->isVisible());
    QVERIFY(!form->copyAction->isEnabled());
    QVERIFY(!form->pasteAction->isEnabled());
    form->editMenu->hide();
}

void MainWindowTest::disabledMenuItemsShowTheirHints()
{
    QGuiApplication::clipboard()->clear();
    form->gaussCheck->setFocus();
    QTRY_VERIFY(form->gaussCheck->hasFocus());
    form->menuBar()->setActiveAction(form->editMenu->menuAction());
    QTRY_VERIFY(form->editMenu->isVisible());
    const struct {
        QAction* item;
        QString hint;
    } items[] = {
        {form->cutAction, "Vyjme vybraný text a vloží ho do schránky"},
        {form->copyAction, "Zkopíruje vybraný text do schránky"},
        {form->pasteAction, "Vloží obsah schránky"},
        {form->selectAllAction, "Označí všechen text"},
        {form->pasteAction, "Vloží obsah schránky"},
    };
    for (const auto& [item, hint] : items) {
        QCOMPARE(item->isEnabled(), item == form->selectAllAction);
        QTest::mouseMove(form->editMenu, form->editMenu->actionGeometry(item).center());
        QTRY_COMPARE(form->statusLine->currentMessage(), hint);
    }
    form->editMenu->hide();
}

void MainWindowTest::tabMovesFocusThroughReport()
{
    form->report->AppendLine("\t1:5 000\t\tPraha 7-1");
    form->report->setModified(false);
    const QString before = form->report->toPlainText();
    form->report->setFocus();
    QTRY_VERIFY(form->report->hasFocus());

    // Tab leaves the report without typing into it; Shift+Tab comes back.
    QTest::keyClick(form->report, Qt::Key_Tab);
    QTRY_VERIFY(!form->report->hasFocus());
    QWidget* next = QApplication::focusWidget();
    QVERIFY(next && next->window() == form);
    QCOMPARE(form->report->toPlainText(), before);
    QVERIFY(!form->report->isModified());
    QTest::keyClick(next, Qt::Key_Backtab, Qt::ShiftModifier);
    QTRY_VERIFY(form->report->hasFocus());

    // Focus reaches the report from the field before it, too.
    form->report->previousInFocusChain()->setFocus();
    QWidget* before_report = QApplication::focusWidget();
    QTest::keyClick(before_report, Qt::Key_Tab);
    QTRY_VERIFY(form->report->hasFocus());

    // The report stays editable: typing still types, a tab still pastes.
    form->report->moveCursor(QTextCursor::End);
    QTest::keyClicks(form->report, QStringLiteral(" x"));
    QVERIFY(form->report->toPlainText().endsWith(QStringLiteral("Praha 7-1 x")));
    QVERIFY(form->report->isModified());
    QGuiApplication::clipboard()->setText(QStringLiteral("a\tb"));
    form->pasteAction->trigger();
    QVERIFY(form->report->toPlainText().endsWith(QStringLiteral("Praha 7-1 xa\tb")));
}

void MainWindowTest::selectAllAlwaysSelectsReport()
{
    form->report->AppendLine("Souřadnice v S-JTSK");
    form->report->AppendLine("\tY = 745 000,000");
    Type(form->yEdit, QStringLiteral("745000"));
    form->yEdit->setSelection(0, 2);
    QTest::keyClick(form->yEdit, Qt::Key_A, Qt::ControlModifier);
    QCOMPARE(form->report->textCursor().selectedText(),
             QStringLiteral("Souřadnice v S-JTSK") + QChar(QChar::ParagraphSeparator) +
                 QStringLiteral("\tY = 745 000,000"));
    QCOMPARE(form->yEdit->selectedText(), QStringLiteral("74"));
    QVERIFY(form->yEdit->hasFocus());
}

void MainWindowTest::commandKeysReachCommandsFromTextFields()
{
    // A command's key typed while a text field has the focus runs the
    // command and leaves the field's text alone, whatever the desktop's key
    // scheme lets a field do with that key (on Linux desktops a field takes
    // Ctrl+U for deleting its line).  Only the commands' reaching is counted
    // here: their handlers are cut off.
    const struct {
        QAction* command;
        QKeySequence key;
    } commands[] = {
        {form->newAction, QKeySequence("Ctrl+N")},     {form->openAction, QKeySequence("Ctrl+O")},
        {form->saveAction, QKeySequence("Ctrl+S")},    {form->printAction, QKeySequence("Ctrl+P")},
        {form->selectAllAction, QKeySequence("Ctrl+A")},   {form->wordWrapAction, QKeySequence("Ctrl+W")},
        {form->computeAction, QKeySequence("Ctrl+U")}, {form->showOnMapAction, QKeySequence("Ctrl+M")},
        {form->aboutAction, QKeySequence("F1")},
        {form->pasteCoordinatesAction, QKeySequence("Ctrl+Shift+V")},
        {form->openStreetMapAction, QKeySequence("Ctrl+Shift+M")},
    };
    for (const auto& [command, key] : commands)
        QVERIFY(disconnect(command, &QAction::triggered, form, nullptr));
    form->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(form));

    QList<QLineEdit*> fields{form->yEdit, form->xEdit};
    for (int mode = 0; mode < 2; ++mode) {
        if (mode == 1) {
            form->geographicButton->click();
            fields = {form->latDegreesEdit, form->latMinutesEdit, form->latSecondsEdit, form->lonDegreesEdit, form->lonMinutesEdit, form->lonSecondsEdit};
        }
        for (QLineEdit* field : fields) {
            field->setText(QStringLiteral("49,5"));
            field->setFocus();
            QTRY_VERIFY(field->hasFocus());
            for (const auto& [command, key] : commands) {
                QSignalSpy reached(command, &QAction::triggered);
                field->setCursorPosition(2);
                QTest::keySequence(field, key);
                QVERIFY2(reached.count() == 1,
                         qPrintable(field->objectName() + QLatin1Char(' ') + key.toString()));
                QCOMPARE(field->text(), QStringLiteral("49,5"));
            }
        }
    }

    form->report->AppendLine("Orbeta v S-JTSK");
    form->report->setFocus();
    QTRY_VERIFY(form->report->hasFocus());
    for (const auto& [command, key] : commands) {
        QSignalSpy reached(command, &QAction::triggered);
        form->report->moveCursor(QTextCursor::End);
        QTest::keySequence(form->report, key);
        QVERIFY2(reached.count() == 1, qPrintable(key.toString()));
        QCOMPARE(ReportLines(*form), QStringList{QStringLiteral("Orbeta v S-JTSK")});
    }
}

void MainWindowTest::deleteAndClear()
{
    form->report->AppendLine("Bod leží mimo území ČSR", kladomer::ReportColour::Red);
    form->report->setModified(false);
    form->deleteAction->trigger();
    QCOMPARE(ReportLines(*form), QStringList{QStringLiteral("Bod leží mimo území ČSR")});
    QVERIFY(!form->report->isModified());

    QTextCursor cursor(form->report->document());
    cursor.setPosition(4);
    cursor.setPosition(9, QTextCursor::KeepAnchor);
    form->report->setTextCursor(cursor);
    form->deleteAction->trigger();
    QCOMPARE(ReportLines(*form), QStringList{QStringLiteral("Bod mimo území ČSR")});
    QVERIFY(form->report->isModified());

    form->reportFileName = QStringLiteral("/tmp/report.rtf");
    QTest::mouseClick(form->clearButton, Qt::LeftButton);
    QVERIFY(form->report->document()->isEmpty());
    QVERIFY(!form->report->isModified());
    QCOMPARE(form->reportFileName, QStringLiteral("/tmp/report.rtf"));
    form->report->AppendLine("x");
    form->clearAction->trigger();
    QVERIFY(form->report->document()->isEmpty());
}

void MainWindowTest::viewSwitches()
{
    QTest::keyClick(form->yEdit, Qt::Key_W, Qt::ControlModifier);
    QVERIFY(form->wordWrapAction->isChecked());
    QCOMPARE(form->report->lineWrapMode(), QTextEdit::WidgetWidth);
    QVERIFY(!form->report->horizontalScrollBar()->isVisible());
    QVERIFY(form->report->verticalScrollBar()->isVisible());
    form->wordWrapAction->trigger();
    QVERIFY(!form->wordWrapAction->isChecked());
    QVERIFY(form->report->horizontalScrollBar()->isVisible());
    QVERIFY(form->report->verticalScrollBar()->isVisible());

    // The tool bar leaves its strip empty: nothing moves.
    const QRect report = form->report->geometry();
    const QRect field = form->yEdit->geometry();
    form->toolBarAction->trigger();
    QVERIFY(!form->toolBar->isVisible());
    QVERIFY(!form->toolBarAction->isChecked());
    QCOMPARE(form->report->geometry(), report);
    QCOMPARE(form->yEdit->geometry(), field);
    form->toolBarAction->trigger();
    QVERIFY(form->toolBar->isVisible());
    QVERIFY(form->toolBarAction->isChecked());

    // The status bar gives its 19 pixels to the report and takes them back.
    form->statusBarAction->trigger();
    QVERIFY(!form->statusLine->isVisible());
    QVERIFY(!form->statusBarAction->isChecked());
    QCOMPARE(form->report->height(), report.height() + 19);
    form->statusBarAction->trigger();
    QVERIFY(form->statusLine->isVisible());
    QVERIFY(form->statusBarAction->isChecked());
    QCOMPARE(form->report->geometry(), report);
}

void MainWindowTest::mapCommandChoosesWindowByMode()
{
    QTest::mouseClick(form->showOnMapButton, Qt::LeftButton);
    QVERIFY(windows->czechMap->isVisible());
    QVERIFY(!windows->worldMap->isVisible());
    windows->czechMap->hide();

    form->geographicButton->click();
    form->showOnMapAction->trigger();
    QVERIFY(windows->worldMap->isVisible());
    QVERIFY(!windows->czechMap->isVisible());
    windows->worldMap->hide();
    QVERIFY(form->isVisible());
}

void MainWindowTest::aboutBoxOnF1()
{
    bool wasShown = false;
    guitest::AnswerNextModal([&](QWidget* modal) {
        wasShown = modal == windows->aboutDialog;
        static_cast<QDialog*>(modal)->accept();
    });
    QTest::keyClick(form->yEdit, Qt::Key_F1);
    QVERIFY(wasShown);
    QVERIFY(!windows->aboutDialog->isVisible());
}

void MainWindowTest::secondaryWindowsMadeWhenFirstShown()
{
    const std::unique_ptr<ProgramWindows> program = StartProgramWindows();
    MainWindow* window = program->mainWindow.get();
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window));
    QVERIFY(!program->czechMap && !program->worldMap);
    QVERIFY(!window->findChild<AboutDialog*>());

    // The map command makes both maps and shows the one of the input mode.
    window->yEdit->setText(QStringLiteral("743000"));
    window->xEdit->setText(QStringLiteral("1043000"));
    window->showOnMapAction->trigger();
    QVERIFY(program->czechMap && program->worldMap);
    QTRY_VERIFY(program->czechMap->isVisible());
    CzechMapWindow* czech = program->czechMap.get();
    program->czechMap->close();
    window->showOnMapAction->trigger();
    QCOMPARE(program->czechMap.get(), czech);
    program->czechMap->close();

    // The About box, made on F1, shows its figures both times it opens.
    QStringList figures;
    for (int i = 0; i < 2; ++i) {
        guitest::AnswerNextModal([&](QWidget* modal) {
            if (auto* about = qobject_cast<AboutDialog*>(modal))
                figures << about->findChild<QLabel*>(QStringLiteral("physicalMemoryLabel"))->text();
            static_cast<QDialog*>(modal)->accept();
        });
        window->aboutAction->trigger();
    }
    QCOMPARE(figures.size(), 2);
    QVERIFY(figures[0].endsWith(QStringLiteral(" KB")));
    QCOMPARE(figures[1], figures[0]);
    QCOMPARE(window->findChildren<AboutDialog*>().size(), 1);
    window->report->setModified(false);
}

void MainWindowTest::unhandledFailureIsShownAndProgramGoesOn()
{
    auto* failing = new QPushButton(QStringLiteral("fail"), form->centralWidget());
    failing->setGeometry(600, 40, 60, 20);
    failing->show();
    connect(failing, &QPushButton::clicked, failing, [] { throw std::runtime_error("Disk není připraven"); });
    QTest::mouseClick(failing, Qt::LeftButton);
    QCOMPARE(prompts->shown.size(), size_t(1));
    QCOMPARE(prompts->shown[0].kind, Shown::Error);
    QCOMPARE(prompts->shown[0].text, QStringLiteral("Disk není připraven"));

    // The window still works.
    QVERIFY(form->isVisible());
    Type(form->yEdit, QStringLiteral("745000"));
    Type(form->xEdit, QStringLiteral("1045000"));
    QTest::mouseClick(form->computeButton, Qt::LeftButton);
    QCOMPARE(ReportLines(*form).value(0), QStringLiteral("Souřadnice v S-JTSK"));
    delete failing;
}

void MainWindowTest::noSettingsWritten() { guitest::ExpectNoSettingsWritten(); }

KLADOMER_GUI_TEST_MAIN(MainWindowTest)
#include "mainwindow_test.moc"
