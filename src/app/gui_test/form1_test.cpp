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
#include "app/richedit.h"
#include "document/about.h"
#include "overview/cr.h"
#include "overview/svet.h"

using guitest::ReportLines;
using guitest::Shown;

namespace {

// Turns a report colour into a QColor through ColourRgb, so it can be compared with what
// LineColour reads from the report. A wrong entry in ColourRgb would pass here, which is why the
// tests also name fixed values such as QColor(0, 128, 0).
QColor Rgb(kladomer::ReportColour colour)
{
    const kladomer::Rgb rgb = kladomer::ColourRgb(colour);
    return QColor(rgb.r, rgb.g, rgb.b);
}

// Replaces the field's text by key events, as a user would. The old text is selected and deleted
// first because keyClicks inserts at the cursor; with an empty text the Delete alone does the work
// and the field ends up empty. The focus stays in the field, and the clipboard and select-all
// tests rely on that.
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
    // text() keeps the ampersand of the access key, so the expected lists fix the access keys as
    // well as the captions.
    for (const QAction* action : menu->actions())
        items << (action->isSeparator() ? QStringLiteral("-") : action->text());
    return items;
}

} // namespace

// Qt Test runs the private slots in the order of their declaration, with init before and cleanup
// after each one. Every test therefore starts with fresh windows, and no test can build on the
// state another one left in them.
class Form1Test : public QObject {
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
    void computeAppendsColouredLines();
    void computeRunsAppendUnderEachOther();
    void badFieldShowsErrorAndLeavesReport();
    void realMessageBoxes();
    void clipboardCommandsFollowFocusedField();
    void selectAllAlwaysSelectsReport();
    void commandKeysReachCommandsFromTextFields();
    void deleteAndClear();
    void viewSwitches();
    void mapCommandChoosesWindowByMode();
    void aboutBoxOnF1();
    void unhandledFailureIsShownAndProgramGoesOn();
    // Declared last so that it runs after the other tests and covers what they did.
    void noSettingsWritten();

private:
    // Answers and records the message boxes in place of a user. realMessageBoxes drops it to see
    // the real boxes, so it may be null by the time cleanup runs.
    std::unique_ptr<guitest::ScriptedPrompts> prompts;
    std::unique_ptr<guitest::Windows> windows;
    // Points into windows, which owns the form; valid from init until cleanup resets windows.
    TForm1* form = nullptr;
};

void Form1Test::init()
{
    // The scripted prompts exist before the windows are built and, in cleanup, until after they
    // are destroyed, so they span the windows' whole life.
    prompts = std::make_unique<guitest::ScriptedPrompts>();
    windows = std::make_unique<guitest::Windows>();
    form = windows->Form1.get();
}

void Form1Test::cleanup()
{
    // Has to come before the resets because it reads prompts. The null test lets realMessageBoxes
    // through, which has already given its prompts up.
    QVERIFY2(!prompts || !prompts->unexpectedQuestion, "a question was asked that the test did not expect");
    windows.reset();
    prompts.reset();
    form = nullptr;
}

// Fixes the state after construction: captions, default choices, pixel positions and what is
// visible. The captions are compared character by character, so the long dash in "S—JTSK" is not
// interchangeable with the hyphen used in the hints.
void Form1Test::layoutAtStartUp()
{
    QCOMPARE(form->windowTitle(), QStringLiteral("Kladomer"));
    QCOMPARE(form->ReportFileName, QStringLiteral("Nepojmenovaný"));
    QVERIFY(!form->RichEdit1->Modified());
    QVERIFY(form->RichEdit1->document()->isEmpty());
    QVERIFY(form->RadioButton1->isChecked());
    QCOMPARE(form->RadioButton1->text(), QStringLiteral("S—JTSK"));
    QCOMPARE(form->RadioButton2->text(), QStringLiteral("zeměpisné"));
    QCOMPARE(form->GroupBox1->title(), QStringLiteral("Vstupní souřadnice:"));
    QCOMPARE(form->Label1->text(), QStringLiteral("Y"));
    QCOMPARE(form->Label2->text(), QStringLiteral("X"));
    QCOMPARE(form->Label3->text(), QStringLiteral("Určit klad pro:"));
    QCOMPARE(form->CheckBoxGauss->text(), QStringLiteral("Gauss a  S—42"));
    QCOMPARE(form->CheckBoxSMO5->text(), QStringLiteral("ZMVM"));
    QCOMPARE(form->CheckBoxxL1->text(), QStringLiteral("ZTL, TL, ML"));
    QCOMPARE(form->CheckBoxN->text(), QStringLiteral("Nomenklatura"));
    QCOMPARE(form->CheckBox1->text(), QStringLiteral("Ferro"));
    for (QCheckBox* box : {form->CheckBoxGauss, form->CheckBoxSMO5, form->CheckBoxxL1, form->CheckBoxN,
                           form->CheckBox1})
        QVERIFY(!box->isChecked());
    QVERIFY(form->RadioButtonS->isChecked());
    QVERIFY(form->RadioButtonV->isChecked());

    // Places in the client area, as the window was designed.
    QCOMPARE(form->EditY->geometry(), QRect(200, 45, 120, 21));
    QCOMPARE(form->EditX->geometry(), QRect(200, 72, 120, 21));
    // The fields of the two modes share the same strip: Edit4 covers x 267 to 336 at y 45, where
    // EditY covers 200 to 319. They overlap, so only one mode's set may be visible at a time.
    QCOMPARE(form->Edit4->geometry(), QRect(267, 45, 70, 21));
    QCOMPARE(form->Edit6->geometry(), QRect(230, 72, 38, 21));
    QCOMPARE(form->GroupBox2->geometry(), QRect(344, 33, 80, 33));
    // The series row: each box at its designed place or, where the font
    // needs the room, further right; every caption fits and no box covers
    // its neighbour.
    const struct {
        QWidget* control;
        QRect designed;
    } captioned[] = {
        {form->Label3, QRect(8, 112, 66, 13)},          {form->CheckBoxGauss, QRect(80, 112, 97, 17)},
        {form->CheckBoxSMO5, QRect(184, 112, 65, 17)},  {form->CheckBoxxL1, QRect(256, 112, 81, 17)},
        {form->CheckBoxN, QRect(344, 112, 89, 17)},     {form->RadioButtonJ, QRect(48, 11, 25, 17)},
        {form->RadioButtonZ, QRect(48, 11, 25, 17)},    {form->CheckBox1, QRect(432, 78, 60, 17)},
    };
    // Geometry is relative to the parent widget, which is how RadioButtonJ and RadioButtonZ can
    // both be designed at (48, 11) without covering each other.
    for (const auto& [control, designed] : captioned) {
        const QRect placed = control->geometry();
        // Only the left edge and the width may grow with the font; top and height must match
        // exactly. A CheckBoxGauss moved from x 80 to 90 passes, one moved down by a pixel does
        // not.
        QVERIFY2(placed.left() >= designed.left() && placed.top() == designed.top()
                     && placed.height() == designed.height() && placed.width() >= designed.width(),
                 qPrintable(control->objectName()));
        QVERIFY2(placed.width() >= control->sizeHint().width(), qPrintable(control->objectName()));
    }
    // Only the first five entries form the row at y 112, which gives four pairs of neighbours; the
    // last three stand elsewhere. QRect::right() is left + width - 1, so CheckBoxGauss as designed
    // ends at 80 + 97 - 1 = 176, before CheckBoxSMO5 at 184. Boxes that merely touch still pass.
    for (int i = 0; i + 1 < 5; ++i)
        QVERIFY(captioned[i].control->geometry().right() < captioned[i + 1].control->geometry().left());
    // As designed the button ends at 48 + 25 - 1 = 72 in a group 80 wide, so it can widen by 7
    // pixels before it would be cut off.
    QVERIFY(form->RadioButtonJ->geometry().right() < form->GroupBox2->width());
    QCOMPARE(form->ToolBar1->geometry(), QRect(0, 0, 723, 30));
    // The bar ends at 496 + 19 = 515, the bottom of the client area at its starting size.
    // resizeMovesReportEdges takes its numbers from this rectangle and from the tool bar's width
    // of 723.
    QCOMPARE(form->StatusBar->geometry(), QRect(0, 496, 723, 19));
    QCOMPARE(form->RichEdit1->pos(), QPoint(1, 136));
    // pixelSize() gives -1 for a font set in points, so this also requires that the report's font
    // is set in pixels and does not vary with the screen's resolution.
    QCOMPARE(form->RichEdit1->font().pixelSize(), 13);

    // isVisible() is true only when all the ancestors are shown too, so the positive checks also
    // require that the main window itself is on the screen.
    QVERIFY(form->EditY->isVisible());
    QVERIFY(!form->Edit2->isVisible());
    QVERIFY(!form->GroupBox2->isVisible());
    QVERIFY(!form->CheckBox1->isVisible());
    QVERIFY(form->ToolBar1->isVisible());
    QVERIFY(form->StatusBar->isVisible());
    QCOMPARE(form->RichEdit1->lineWrapMode(), QTextEdit::NoWrap);
}

void Form1Test::menusAndToolBar()
{
    const QList<QAction*> bar = form->menuBar()->actions();
    QStringList titles;
    for (const QAction* menu : bar)
        titles << menu->text();
    QCOMPARE(titles, (QStringList{"&Soubor", "&Zobrazit", "&Úpravy", "&Výpočet", "&Nápověda"}));
    QCOMPARE(Items(form->Soubor1), (QStringList{"&Nový", "&Otevřít", "&Uložit", "Uložit j&ako...", "-", "&Tisk",
                                                "&Nastavení tisku...", "-", "O&deslat", "-", "&Konec"}));
    QCOMPARE(Items(form->Zobrazit1), (QStringList{"&Panel nástrojů", "&Stavový řádek"}));
    QCOMPARE(Items(form->Upravy1), (QStringList{"Vyj&mout", "&Kopírovat", "&Vložit", "Vybr&at vše", "&Odstranit",
                                                "V&ymazat", "-", "&Zalamovat řádky"}));
    QCOMPARE(Items(form->Vypocet1), (QStringList{"&Určení kladu", "-", "Zobrazit na &mapě", "-",
                                                 "&Gaussovo zobrazení", "&ZMVM", "ZTL, &TL, ML", "&Nomenklatura"}));
    QCOMPARE(Items(form->Napoveda1), (QStringList{"&O programu..."}));
    // The check marks have to agree with the real state from the start: both bars are visible and
    // the report does not wrap, as layoutAtStartUp checks.
    QVERIFY(form->PanelNastroju->isChecked());
    QVERIFY(form->StavovyRadek->isChecked());
    QVERIFY(!form->WordWrap1->isChecked());

    const struct {
        QAction* action;
        QKeySequence key;
    } shortcuts[] = {
        {form->FileNew1, QKeySequence("Ctrl+N")},       {form->FileOpen1, QKeySequence("Ctrl+O")},
        {form->FileSave1, QKeySequence("Ctrl+S")},      {form->Tisk1, QKeySequence("Ctrl+P")},
        {form->EditCut1, QKeySequence("Ctrl+X")},       {form->EditCopy1, QKeySequence("Ctrl+C")},
        {form->EditPaste1, QKeySequence("Ctrl+V")},     {form->SelectAll1, QKeySequence("Ctrl+A")},
        {form->WordWrap1, QKeySequence("Ctrl+W")},      {form->UrceniKladu1, QKeySequence("Ctrl+U")},
        {form->Zobrazitnamap1, QKeySequence("Ctrl+M")}, {form->HelpAbout1, QKeySequence("F1")},
        {form->FileSaveAs1, QKeySequence()},            {form->FileExit1, QKeySequence()},
    };
    // An empty QKeySequence states that the command has no shortcut, so giving Save As or Exit a
    // key makes this fail.
    for (const auto& [action, key] : shortcuts)
        QCOMPARE(action->shortcut(), key);

    // Tool bar from left to right, "-" for a separator.
    QStringList buttons;
    // Buttons are identified by object name, so a failure prints a readable list. An icon button
    // that moves, or a separator that is lost, shows up as a difference in the order.
    for (QAction* item : form->ToolBar1->actions())
        buttons << (item->isSeparator() ? QStringLiteral("-") : form->ToolBar1->widgetForAction(item)->objectName());
    QCOMPARE(buttons, (QStringList{"ToolButton9", "ToolButton1", "ToolButton2", "-", "ToolButton10", "-",
                                   "ToolButton7", "-", "ToolButton4", "ToolButton5", "ToolButton6", "-",
                                   "ToolButton15", "-", "ToolButton11", "-", "ToolButton12"}));
    // findChildren also returns the tool bar's own overflow button, which Qt creates as a
    // QToolButton. The name filter keeps the icon check to the command buttons.
    for (QToolButton* button : form->ToolBar1->findChildren<QToolButton*>()) {
        if (button->objectName().startsWith(QLatin1String("ToolButton")))
            QVERIFY2(!button->icon().isNull(), qPrintable(button->objectName()));
    }
}

void Form1Test::hintsGoToToolTipsAndStatusBar()
{
    const struct {
        QWidget* widget;
        QString toolTip;
        QString statusText;
    } hints[] = {
        {form->ToolButton10, "Tisk (Ctrl+P)", "Vytiskne soubor na tiskárně"},
        {form->ToolButton11, "Kladomer (Ctrl+U)", "Na základě zadaných souřadnic určí mapový list"},
        {form->ToolButton12, "Zobrazit na mapě (Ctrl+M)", "Zobrazí zadané souřadnice na mapě"},
        {form->ToolButton9, "Nový", "Vytvoří nový soubor"},
        {form->ToolButton15, "Vymazat", "Vymaže výsledky kladomer"},
        {form->CheckBoxxL1, "Orbeta v S-JTSK", "Určení kladu mapových listů v S-JTSK"},
        {form->RadioButton1, "S-JTSK", "Vstupní souřadnice v systému S-JTSK"},
    };
    for (const auto& hint : hints) {
        QCOMPARE(hint.widget->toolTip(), hint.toolTip);
        // Pointing at the control shows its long hint in the status bar.
        QTest::mouseMove(hint.widget, QPoint(3, 3));
        // The hint arrives through the event loop some time after the pointer has moved, so the
        // check polls until the text matches or the time runs out. A plain QCOMPARE here could
        // read the previous hint.
        QTRY_COMPARE(form->StatusBar->currentMessage(), hint.statusText);
    }
    // The menu item and the check box stand for the same series and must explain it in the same
    // words.
    QCOMPARE(form->Gauss1->statusTip(), form->CheckBoxGauss->statusTip());

    // A highlighted menu item shows its long hint.
    form->menuBar()->setActiveAction(form->Soubor1->menuAction());
    // Activating the title in the menu bar is what opens the menu; the item is highlighted only
    // once the menu is on the screen.
    QTRY_VERIFY(form->Soubor1->isVisible());
    form->Soubor1->setActiveAction(form->FileSaveAs1);
    QTRY_COMPARE(form->StatusBar->currentMessage(), QStringLiteral("Uloží soubor pod jiným jménem"));
    // An open popup menu takes the mouse events, so it has to be closed before the pointer moves
    // below can reach the input panel.
    form->Soubor1->hide();
    QCOMPARE(form->FileSaveAs1->statusTip(), QStringLiteral("Uloží soubor pod jiným jménem"));
    QCOMPARE(form->Vypocet1->menuAction()->statusTip(), QStringLiteral("Výpočet kladu mapových listů"));

    // A radio button without a hint of its own shows its group's hint, and
    // the window's own place shows "Připraven".
    form->RadioButton2->click();
    // GroupBox2 is hidden in S-JTSK mode, hence the switch to geographic mode just before. The
    // pointer crosses the group on its way to the button, as a real one would.
    QTest::mouseMove(form->GroupBox2, QPoint(2, 2));
    QTest::mouseMove(form->RadioButtonJ, QPoint(3, 3));
    QTRY_COMPARE(form->StatusBar->currentMessage(), QStringLiteral("Volba severní nebo jižní zemepisné šířky"));
    // The point has to lie on bare window, because a control there would show its own hint
    // instead.
    QTest::mouseMove(form->centralWidget(), QPoint(600, 60));
    QTRY_COMPARE(form->StatusBar->currentMessage(), QStringLiteral("Připraven"));
}

// Types values in one mode, switches there and back, and checks that both sets of fields survive
// while only the labels and the visibility change.
void Form1Test::modeSwitchKeepsTypedValues()
{
    Type(form->EditY, QStringLiteral("745000"));
    Type(form->EditX, QStringLiteral("1045000,5"));
    // Aims at the round mark near the left edge. QTest clicks the centre by default, and in a
    // widget wider than its caption the centre can miss the part of a radio button that takes
    // clicks.
    QTest::mouseClick(form->RadioButton2, Qt::LeftButton, {}, QPoint(5, 8));
    QVERIFY(form->RadioButton2->isChecked());
    QCOMPARE(form->Label1->text(), QStringLiteral("φ"));
    QCOMPARE(form->Label2->text(), QStringLiteral("λ"));
    QCOMPARE(form->Label4->text(), QStringLiteral("šířka"));
    QCOMPARE(form->Label5->text(), QStringLiteral("délka"));
    QVERIFY(!form->EditY->isVisible());
    // The casts give the braced list a single element type; without them the mixed pointer types
    // could not be deduced.
    for (QWidget* shown : {static_cast<QWidget*>(form->Edit2), static_cast<QWidget*>(form->Edit7),
                           static_cast<QWidget*>(form->GroupBox2), static_cast<QWidget*>(form->GroupBox3),
                           static_cast<QWidget*>(form->CheckBox1)})
        QVERIFY(shown->isVisible());
    // Right-aligned labels keep their right edge.
    QCOMPARE(form->Label4->geometry().right(), 179);
    QCOMPARE(form->Label1->geometry().right(), 191);
    // Set while the geographic fields are visible and read back through ReadPanel only after they
    // are hidden again.
    Type(form->Edit2, QStringLiteral("49"));
    form->RadioButtonJ->click();

    QTest::mouseClick(form->RadioButton1, Qt::LeftButton, {}, QPoint(5, 8));
    QCOMPARE(form->Label1->text(), QStringLiteral("Y"));
    QCOMPARE(form->Label4->text(), QString());
    QCOMPARE(form->EditY->text(), QStringLiteral("745000"));
    QCOMPARE(form->EditX->text(), QStringLiteral("1045000,5"));
    QVERIFY(!form->Edit2->isVisible());
    QVERIFY(!form->GroupBox2->isVisible());

    // The hidden geographic fields keep theirs as well.
    const kladomer::InputPanel panel = form->ReadPanel();
    // ReadPanel returns the fields of both modes at once, with mode telling which set counts: here
    // editY is "745000" while latDeg is still "49" and south is still set.
    QCOMPARE(panel.mode, kladomer::InputMode::Sjtsk);
    QCOMPARE(panel.editY, std::string("745000"));
    QCOMPARE(panel.latDeg, std::string("49"));
    QVERIFY(panel.south);
}

void Form1Test::seriesMenuFollowsCheckBoxes()
{
    // Ticked directly, the box shows its mark when the menu opens.
    form->CheckBoxSMO5->click();
    // popup() returns at once, whereas exec() would block until the menu closes, so the marks can
    // be read while the menu is open. The marks are read after the opening because that is when
    // they are brought into line with the boxes.
    form->Vypocet1->popup(form->mapToGlobal(QPoint(100, 100)));
    QVERIFY(form->SMO5->isChecked());
    QVERIFY(!form->Gauss1->isChecked());
    form->Vypocet1->hide();

    // Choosing an item without a mark ticks its box and sets the mark; again
    // removes both.
    form->Nomenklatura1->trigger();
    QVERIFY(form->CheckBoxN->isChecked());
    QVERIFY(form->Nomenklatura1->isChecked());
    form->Nomenklatura1->trigger();
    QVERIFY(!form->CheckBoxN->isChecked());
    QVERIFY(!form->Nomenklatura1->isChecked());

    // The second click takes the tick away, so opening the menu must also remove a mark and not
    // only set one.
    form->CheckBoxSMO5->click();
    form->Vypocet1->popup(form->mapToGlobal(QPoint(100, 100)));
    QVERIFY(!form->SMO5->isChecked());
    form->Vypocet1->hide();
    // Triggered without opening the menu first: the commands have to work on the boxes by
    // themselves, as a menu opening is not part of every call.
    form->Gauss1->trigger();
    form->xL1->trigger();
    QVERIFY(form->CheckBoxGauss->isChecked());
    QVERIFY(form->CheckBoxxL1->isChecked());
}

void Form1Test::resizeMovesReportEdges()
{
    const QSize report = form->RichEdit1->size();
    form->resize(form->size() + QSize(100, 100));
    // The new size reaches the report through a resize event, so the check waits for it. With the
    // corner still at (1, 136), all of the added 100 by 100 pixels must go into the report's width
    // and height.
    QTRY_COMPARE(form->RichEdit1->size(), report + QSize(100, 100));
    QCOMPARE(form->RichEdit1->pos(), QPoint(1, 136));
    // 496 + 100 = 596: the bar stays at the bottom edge, and the tool bar below grows from 723 to
    // 823 to span the window.
    QCOMPARE(form->StatusBar->y(), 596);
    QCOMPARE(form->ToolBar1->width(), 823);
}

void Form1Test::computeAppendsColouredLines()
{
    Type(form->EditY, QStringLiteral("745000"));
    Type(form->EditX, QStringLiteral("1045000"));
    // Ticks the four series boxes. CheckBox1 is left out because it is hidden in S-JTSK mode.
    for (QCheckBox* box : {form->CheckBoxGauss, form->CheckBoxSMO5, form->CheckBoxxL1, form->CheckBoxN})
        box->click();
    QTest::mouseClick(form->ToolButton11, Qt::LeftButton);

    // The window hands the fields over exactly as typed: the same command on
    // a plain list of lines gives the same lines in the same colours.
    kladomer::InputPanel panel;
    panel.mode = kladomer::InputMode::Sjtsk;
    panel.editY = "745000";
    panel.editX = "1045000";
    // The compute command needs somewhere to report to; this one drops the messages. That the
    // window's own run raised none is checked through prompts at the end.
    struct NoFeedback final : kladomer::ComputeFeedback {
        void RangeMessage(std::string_view) override {}
        void ConversionFailed(std::string_view) override {}
    } feedback;
    kladomer::ReportLines expected;
    QVERIFY(kladomer::RunComputeCommand(panel, {true, true, true, true}, expected, feedback,
                                        kladomer::SystemSeparators()));
    const QStringList lines = ReportLines(*form);
    // A failed QCOMPARE leaves the test, so equal lengths are certain before the loop indexes both
    // lists.
    QCOMPARE(lines.size(), qsizetype(expected.lines().size()));
    for (qsizetype i = 0; i < lines.size(); ++i) {
        QCOMPARE(lines[i], QString::fromStdString(expected.lines()[size_t(i)].text));
        // An empty line has no character that could carry a colour, so only its text is compared.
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
    // Rejects both -1 for a missing header and 0, which would make the index header - 1 in the
    // next check invalid.
    QVERIFY(header > 0);
    QCOMPARE(lines[header - 1], QString());
    QCOMPARE(guitest::LineColour(*form, int(header)), QColor(0, 0, 255));
    for (const QString& heading :
         {QStringLiteral("Mezinárodní mapa světa, Gaussovo zobrazení a systém S–42"),
          QStringLiteral("Základní mapa velkých měřítek, katastrální mapa, SMO—5 a SMH—5"),
          QStringLiteral("Orbeta v S-JTSK"),
          QStringLiteral("Nomenklatura evidenčních jednotek (triangulačních listů)")}) {
        const qsizetype at = lines.indexOf(heading);
        // The header's index is positive, so this also catches the -1 of a missing heading.
        QVERIFY2(at > header, qPrintable(heading));
        QCOMPARE(guitest::LineColour(*form, int(at)), QColor(0, 128, 0));
        // The green must end with the heading; the line under it has to be black again.
        QCOMPARE(guitest::LineColour(*form, int(at + 1)), QColor(0, 0, 0));
    }
    QVERIFY(form->RichEdit1->Modified());
    QVERIFY(prompts->shown.empty());
}

void Form1Test::computeRunsAppendUnderEachOther()
{
    // A point outside the territory gives one red line; the menu command and
    // its shortcut run the same command.
    Type(form->EditY, QStringLiteral("5000"));
    Type(form->EditX, QStringLiteral("1045000"));
    form->CheckBoxGauss->click();
    form->UrceniKladu1->trigger();
    // Sent to a text field on purpose, so the key has to get past the field to the command. Each
    // of the two runs must add exactly one line, which the full list below shows.
    QTest::keyClick(form->EditX, Qt::Key_U, Qt::ControlModifier);
    // This is the whole report: a point outside the territory gets neither the coordinate echo nor
    // the header that a point inside gets.
    QCOMPARE(ReportLines(*form),
             (QStringList{QStringLiteral("Bod leží mimo území ČSR"), QStringLiteral("Bod leží mimo území ČSR")}));
    QCOMPARE(guitest::LineColour(*form, 0), QColor(255, 0, 0));
    QCOMPARE(guitest::LineColour(*form, 1), QColor(255, 0, 0));

    // A geographic latitude above 90 draws the range message, then goes on.
    form->RadioButton2->click();
    // Enters latitude 95° 0' 0" and longitude 15° 0' 0". The first pair is spelled out to fix the
    // element type, which the bare braces after it then take on.
    for (auto [field, text] : {std::pair{form->Edit2, "95"}, {form->Edit3, "0"}, {form->Edit4, "0"},
                               {form->Edit5, "15"}, {form->Edit6, "0"}, {form->Edit7, "0"}})
        Type(field, QString::fromLatin1(text));
    form->ToolButton11Click();
    QCOMPARE(prompts->shown.size(), size_t(1));
    // Information and not Error: the value is out of range but could be read, so the run continues
    // and writes to the report.
    QCOMPARE(prompts->shown[0].kind, Shown::Information);
    QCOMPARE(prompts->shown[0].text, QStringLiteral("Zeměpisná šířka by měla být v intervalu 0° až 90°"));
    const QStringList lines = ReportLines(*form);
    // Indexes 0 and 1 hold the lines of the two earlier runs, so index 2 is the first line of this
    // one. It shows that the report is appended to and not replaced.
    QCOMPARE(lines[2], QStringLiteral("Bod leží mimo území ČSR"));
    QVERIFY(lines.contains(QStringLiteral("Zeměpisné souřadnice")));
}

void Form1Test::badFieldShowsErrorAndLeavesReport()
{
    // A failed run changes nothing: a report that was unchanged stays so, and
    // leaving the program asks nothing.
    Type(form->EditY, QStringLiteral("abc"));
    Type(form->EditX, QStringLiteral("1045000"));
    form->ToolButton11Click();
    QCOMPARE(prompts->shown.size(), size_t(1));
    // The failed run must leave nothing behind, not even the heading that a good run writes first.
    QVERIFY(form->RichEdit1->document()->isEmpty());
    QVERIFY(!form->RichEdit1->Modified());

    Type(form->EditY, QStringLiteral("745000"));
    Type(form->EditX, QStringLiteral("1045000"));
    form->ToolButton11Click();
    // Taken after a good run, so the cases below would notice both added and lost lines.
    const QStringList before = ReportLines(*form);
    QVERIFY(!before.isEmpty());

    // The first two cases fail in Y, the last in X with a valid Y. The message quotes the text as
    // typed, even when it is empty; "745.000" fails because of the point, while the report itself
    // writes decimals with a comma.
    const struct {
        QString y, x, message;
    } cases[] = {
        {"745.000", "1045000", "Špatně zadaná hodnota: '745.000' is not a valid floating point value"},
        {"", "1045000", "Špatně zadaná hodnota: '' is not a valid floating point value"},
        {"745000", "abc", "Špatně zadaná hodnota: 'abc' is not a valid floating point value"},
    };
    for (const auto& c : cases) {
        // Cleared for each case, so that a size of 1 means one message from this run alone.
        prompts->shown.clear();
        Type(form->EditY, c.y);
        Type(form->EditX, c.x);
        QTest::mouseClick(form->ToolButton11, Qt::LeftButton);
        QCOMPARE(prompts->shown.size(), size_t(1));
        QCOMPARE(prompts->shown[0].kind, Shown::Error);
        QCOMPARE(prompts->shown[0].text, c.message);
        QCOMPARE(ReportLines(*form), before);
    }
    // The next line is black again.
    Type(form->EditY, QStringLiteral("745000"));
    Type(form->EditX, QStringLiteral("1045000"));
    form->ToolButton11Click();
    // With n lines in the earlier report, the new run starts at index n with its blue heading, and
    // index n + 1 is the line of the Y coordinate. The failed runs in between must not have left
    // another colour behind.
    QCOMPARE(guitest::LineColour(*form, int(before.size()) + 1), QColor(0, 0, 0));
}

void Form1Test::realMessageBoxes()
{
    // The boxes as the program shows them, without the scripted answers.
    prompts.reset();
    // Holds copies of the box's properties, as the box itself is gone once it has been closed.
    struct Seen {
        QString caption, text;
        QMessageBox::Icon icon = QMessageBox::NoIcon;
        QMessageBox::StandardButtons buttons;
    };
    // Must be called before the step that opens the box, because that step does not return until
    // the box is closed. The close function is captured by value since answerWith has long
    // returned when it runs; seen is a reference, so the caller's variable has to live until then.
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
    Type(form->EditY, QStringLiteral("abc"));
    form->ToolButton11Click();
    QCOMPARE(error.icon, QMessageBox::Critical);
    QCOMPARE(error.caption, QStringLiteral("Chyba"));
    QCOMPARE(error.buttons, QMessageBox::StandardButtons(QMessageBox::Ok));
    QCOMPARE(error.text, QStringLiteral("Špatně zadaná hodnota: 'abc' is not a valid floating point value"));
    QVERIFY(ReportLines(*form).isEmpty());

    // The save-changes question: no icon, the program's title, Yes, No and
    // Cancel; closing it with Escape is Cancel, and New does nothing.
    form->RichEdit1->AppendLine("Orbeta v S-JTSK");
    // The line appended above marks the report as changed; without it New would have nothing to
    // ask about.
    Seen question;
    // Escape activates the box's Cancel button, so this takes the same way out as a click on
    // Cancel.
    answerWith(question, [](QMessageBox* box) { QTest::keyClick(box, Qt::Key_Escape); });
    form->FileNew1->trigger();
    QCOMPARE(question.icon, QMessageBox::NoIcon);
    QCOMPARE(question.caption, QStringLiteral("Kladomer"));
    QCOMPARE(question.text, QStringLiteral("Uložit změny v souboru 'Nepojmenovaný'?"));
    QCOMPARE(question.buttons, QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
    // Cancel must stop New completely: the text, and below it the mark of unsaved changes, are as
    // before.
    QCOMPARE(ReportLines(*form), QStringList{QStringLiteral("Orbeta v S-JTSK")});
    QVERIFY(form->RichEdit1->Modified());
}

void Form1Test::clipboardCommandsFollowFocusedField()
{
    // Text left on the clipboard would enable Paste, which is expected to be disabled while a
    // check box has the focus.
    QGuiApplication::clipboard()->clear();
    form->CheckBoxGauss->setFocus();
    QTRY_VERIFY(form->CheckBoxGauss->hasFocus());
    QVERIFY(!form->EditCut1->isEnabled());
    QVERIFY(!form->EditCopy1->isEnabled());
    QVERIFY(!form->EditPaste1->isEnabled());

    Type(form->EditY, QStringLiteral("745000"));
    // Typing leaves a cursor but no selection, so there is nothing to copy yet; selecting three
    // characters is what enables Cut and Copy.
    QVERIFY(!form->EditCopy1->isEnabled());
    form->EditY->setSelection(0, 3);
    QVERIFY(form->EditCut1->isEnabled());
    QVERIFY(form->EditCopy1->isEnabled());

    // Ctrl+C copies from the field that has the focus.
    QTest::keyClick(form->EditY, Qt::Key_C, Qt::ControlModifier);
    QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("745"));
    // Word of the clipboard's change may come later through the event loop, hence the wait.
    QTRY_VERIFY(form->EditPaste1->isEnabled());

    // The tool buttons act on the focused field too.
    form->EditX->setFocus();
    // Works only as long as a click on a tool button leaves the focus in EditX; a button that took
    // the focus would leave the command without its target field.
    QTest::mouseClick(form->ToolButton6, Qt::LeftButton);
    QCOMPARE(form->EditX->text(), QStringLiteral("745"));
    // Selects two characters from index 1, so "745" loses "45" and keeps "7". The cut also removes
    // the selection, which is why Cut is disabled again afterwards.
    form->EditX->setSelection(1, 2);
    QTest::mouseClick(form->ToolButton4, Qt::LeftButton);
    QCOMPARE(form->EditX->text(), QStringLiteral("7"));
    QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("45"));
    QVERIFY(!form->EditCut1->isEnabled());

    // In the report.
    form->RichEdit1->AppendLine("Orbeta v S-JTSK");
    form->RichEdit1->setFocus();
    QTRY_VERIFY(form->RichEdit1->hasFocus());
    QVERIFY(!form->EditCopy1->isEnabled());
    form->RichEdit1->selectAll();
    QVERIFY(form->EditCopy1->isEnabled());
    form->EditCopy1->trigger();
    QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("Orbeta v S-JTSK"));
}

void Form1Test::selectAllAlwaysSelectsReport()
{
    form->RichEdit1->AppendLine("Souřadnice v S-JTSK");
    form->RichEdit1->AppendLine("\tY = 745 000,000");
    Type(form->EditY, QStringLiteral("745000"));
    form->EditY->setSelection(0, 2);
    QTest::keyClick(form->EditY, Qt::Key_A, Qt::ControlModifier);
    // selectedText() separates paragraphs with U+2029 and not with a newline, so the expected text
    // is joined with ParagraphSeparator.
    QCOMPARE(form->RichEdit1->textCursor().selectedText(),
             QStringLiteral("Souřadnice v S-JTSK") + QChar(QChar::ParagraphSeparator) +
                 QStringLiteral("\tY = 745 000,000"));
    // The command works on the report even though the key was typed in EditY: the field keeps its
    // own two selected characters and the focus.
    QCOMPARE(form->EditY->selectedText(), QStringLiteral("74"));
    QVERIFY(form->EditY->hasFocus());
}

void Form1Test::commandKeysReachCommandsFromTextFields()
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
        {form->FileNew1, QKeySequence("Ctrl+N")},     {form->FileOpen1, QKeySequence("Ctrl+O")},
        {form->FileSave1, QKeySequence("Ctrl+S")},    {form->Tisk1, QKeySequence("Ctrl+P")},
        {form->SelectAll1, QKeySequence("Ctrl+A")},   {form->WordWrap1, QKeySequence("Ctrl+W")},
        {form->UrceniKladu1, QKeySequence("Ctrl+U")}, {form->Zobrazitnamap1, QKeySequence("Ctrl+M")},
        {form->HelpAbout1, QKeySequence("F1")},
    };
    // disconnect returns false when there was nothing to cut, so this also proves that each
    // command was connected to the form. The triggered signal is still emitted, and the spies
    // count it.
    for (const auto& [command, key] : commands)
        QVERIFY(disconnect(command, &QAction::triggered, form, nullptr));
    form->activateWindow();
    // Shortcuts fire only in the active window; without this wait the first keys could go
    // unnoticed.
    QVERIFY(QTest::qWaitForWindowActive(form));

    QList<QLineEdit*> fields{form->EditY, form->EditX};
    for (int mode = 0; mode < 2; ++mode) {
        if (mode == 1) {
            form->RadioButton2->click();
            // Only visible fields can take the focus, so the second pass switches the mode and the
            // list together.
            fields = {form->Edit2, form->Edit3, form->Edit4, form->Edit5, form->Edit6, form->Edit7};
        }
        for (QLineEdit* field : fields) {
            field->setText(QStringLiteral("49,5"));
            field->setFocus();
            QTRY_VERIFY(field->hasFocus());
            for (const auto& [command, key] : commands) {
                // A new spy for each key, so a count of 1 means that this key ran its command
                // exactly once.
                QSignalSpy reached(command, &QAction::triggered);
                // Puts the cursor between "49" and ",5". With text on both sides, a field that
                // deletes backwards or forwards on the key would give itself away in the
                // comparison below.
                field->setCursorPosition(2);
                QTest::keySequence(field, key);
                QVERIFY2(reached.count() == 1,
                         qPrintable(field->objectName() + QLatin1Char(' ') + key.toString()));
                QCOMPARE(field->text(), QStringLiteral("49,5"));
            }
        }
    }

    form->RichEdit1->AppendLine("Orbeta v S-JTSK");
    form->RichEdit1->setFocus();
    QTRY_VERIFY(form->RichEdit1->hasFocus());
    for (const auto& [command, key] : commands) {
        QSignalSpy reached(command, &QAction::triggered);
        // At the end of the text a key that deletes backwards would have something to remove, and
        // the change would show in the report.
        form->RichEdit1->moveCursor(QTextCursor::End);
        QTest::keySequence(form->RichEdit1, key);
        QVERIFY2(reached.count() == 1, qPrintable(key.toString()));
        QCOMPARE(ReportLines(*form), QStringList{QStringLiteral("Orbeta v S-JTSK")});
    }
}

void Form1Test::deleteAndClear()
{
    form->RichEdit1->AppendLine("Bod leží mimo území ČSR", kladomer::ReportColour::Red);
    // Appending marks the report as changed, so the flag is cleared first. Del with no selection
    // must then leave both the text and the flag alone.
    form->RichEdit1->SetModified(false);
    form->Del1->trigger();
    QCOMPARE(ReportLines(*form), QStringList{QStringLiteral("Bod leží mimo území ČSR")});
    QVERIFY(!form->RichEdit1->Modified());

    QTextCursor cursor(form->RichEdit1->document());
    // Moving to 9 with KeepAnchor selects characters 4 to 8, "leží " with its trailing space, so
    // "Bod leží mimo" becomes "Bod mimo" with a single space.
    cursor.setPosition(4);
    cursor.setPosition(9, QTextCursor::KeepAnchor);
    form->RichEdit1->setTextCursor(cursor);
    form->Del1->trigger();
    QCOMPARE(ReportLines(*form), QStringList{QStringLiteral("Bod mimo území ČSR")});
    QVERIFY(form->RichEdit1->Modified());

    // Only the name is set; no file is touched. Clearing the report must keep it, so that a later
    // Save still knows its target.
    form->ReportFileName = QStringLiteral("/tmp/report.rtf");
    // The report has unsaved changes here, yet clearing must not ask about them: a question would
    // make cleanup fail.
    QTest::mouseClick(form->ToolButton15, Qt::LeftButton);
    QVERIFY(form->RichEdit1->document()->isEmpty());
    QVERIFY(!form->RichEdit1->Modified());
    QCOMPARE(form->ReportFileName, QStringLiteral("/tmp/report.rtf"));
    form->RichEdit1->AppendLine("x");
    form->Vymazat1->trigger();
    QVERIFY(form->RichEdit1->document()->isEmpty());
}

void Form1Test::viewSwitches()
{
    QTest::keyClick(form->EditY, Qt::Key_W, Qt::ControlModifier);
    QVERIFY(form->WordWrap1->isChecked());
    QCOMPARE(form->RichEdit1->lineWrapMode(), QTextEdit::WidgetWidth);
    QVERIFY(!form->RichEdit1->horizontalScrollBar()->isVisible());
    // The report is empty, so the vertical bar is not there because the text needs it; it has to
    // be shown in both wrap modes.
    QVERIFY(form->RichEdit1->verticalScrollBar()->isVisible());
    form->WordWrap1->trigger();
    QVERIFY(!form->WordWrap1->isChecked());
    QVERIFY(form->RichEdit1->horizontalScrollBar()->isVisible());
    QVERIFY(form->RichEdit1->verticalScrollBar()->isVisible());

    // The tool bar leaves its strip empty: nothing moves.
    const QRect report = form->RichEdit1->geometry();
    const QRect field = form->EditY->geometry();
    form->PanelNastroju->trigger();
    QVERIFY(!form->ToolBar1->isVisible());
    QVERIFY(!form->PanelNastroju->isChecked());
    QCOMPARE(form->RichEdit1->geometry(), report);
    QCOMPARE(form->EditY->geometry(), field);
    form->PanelNastroju->trigger();
    QVERIFY(form->ToolBar1->isVisible());
    QVERIFY(form->PanelNastroju->isChecked());

    // The status bar gives its 19 pixels to the report and takes them back.
    form->StavovyRadek->trigger();
    QVERIFY(!form->StatusBar->isVisible());
    QVERIFY(!form->StavovyRadek->isChecked());
    // 19 is the height of the status bar, so the report takes over exactly the freed strip. The
    // final comparison covers the position too.
    QCOMPARE(form->RichEdit1->height(), report.height() + 19);
    form->StavovyRadek->trigger();
    QVERIFY(form->StatusBar->isVisible());
    QVERIFY(form->StavovyRadek->isChecked());
    QCOMPARE(form->RichEdit1->geometry(), report);
}

void Form1Test::mapCommandChoosesWindowByMode()
{
    QTest::mouseClick(form->ToolButton12, Qt::LeftButton);
    QVERIFY(windows->FormCR->isVisible());
    QVERIFY(!windows->FormSvet->isVisible());
    // Hidden again so that the second half can tell whether the command wrongly opens this window
    // in geographic mode.
    windows->FormCR->hide();

    form->RadioButton2->click();
    form->Zobrazitnamap1->trigger();
    QVERIFY(windows->FormSvet->isVisible());
    QVERIFY(!windows->FormCR->isVisible());
    windows->FormSvet->hide();
    QVERIFY(form->isVisible());
}

void Form1Test::aboutBoxOnF1()
{
    bool wasShown = false;
    // Set up before the key is sent, because F1 opens a modal box and keyClick returns only after
    // accept() has closed it. wasShown stays false if no box appears or if it is a different one.
    guitest::AnswerNextModal([&](QWidget* modal) {
        wasShown = modal == windows->AboutBox;
        static_cast<QDialog*>(modal)->accept();
    });
    QTest::keyClick(form->EditY, Qt::Key_F1);
    QVERIFY(wasShown);
    QVERIFY(!windows->AboutBox->isVisible());
}

void Form1Test::unhandledFailureIsShownAndProgramGoesOn()
{
    auto* failing = new QPushButton(QStringLiteral("fail"), form->centralWidget());
    failing->setGeometry(600, 40, 60, 20);
    failing->show();
    // Nothing in this test catches the exception, so it leaves the click's handler and travels up
    // through the event delivery. The mouse click below returns normally only if it is caught on
    // the way.
    connect(failing, &QPushButton::clicked, failing, [] { throw std::runtime_error("Disk není připraven"); });
    QTest::mouseClick(failing, Qt::LeftButton);
    QCOMPARE(prompts->shown.size(), size_t(1));
    QCOMPARE(prompts->shown[0].kind, Shown::Error);
    // The text comes from what() as bytes; the accented letters show that it is read in the right
    // encoding.
    QCOMPARE(prompts->shown[0].text, QStringLiteral("Disk není připraven"));

    // The window still works.
    QVERIFY(form->isVisible());
    Type(form->EditY, QStringLiteral("745000"));
    Type(form->EditX, QStringLiteral("1045000"));
    QTest::mouseClick(form->ToolButton11, Qt::LeftButton);
    // value(0) gives an empty string for an empty report, so a failed run shows as a mismatch and
    // not as an index out of range.
    QCOMPARE(ReportLines(*form).value(0), QStringLiteral("Souřadnice v S-JTSK"));
    // Takes the button out of its parent, so it is not deleted twice. If an earlier check fails,
    // the central widget deletes it along with its other children.
    delete failing;
}

void Form1Test::noSettingsWritten() { guitest::ExpectNoSettingsWritten(); }

// The include after this line is needed because the Q_OBJECT class is defined in a source file,
// and its generated code has to see that definition.
KLADOMER_GUI_TEST_MAIN(Form1Test)
#include "form1_test.moc"
