// The main window driven as a user drives it: the input panel and its two
// modes, the compute command, the menus and the tool bar, the edit and view
// commands, the map command and the handler of unhandled failures.

#include <cerrno>
#include <cmath>
#include <cstring>
#include <stdexcept>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QScopeGuard>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QGroupBox>
#include <QHash>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QScreen>
#include <QScrollBar>
#include <QSettings>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QAbstractTextDocumentLayout>
#include <QSignalSpy>
#include <QStatusBar>
#include <QStyle>
#include <QStyleFactory>
#include <QStyleOptionGroupBox>
#include <QTest>
#include <QToolBar>
#include <QToolButton>

#include "compute/compute.h"
#include "app/gui_test/guitest.h"
#include "app/findsheetdialog.h"
#include "app/pastedialog.h"
#include "app/rememberedstate.h"
#include "platform/regional.h"
#include "app/reportview.h"
#include "app/startup.h"
#include "document/aboutdialog.h"
#include "overview/mapwindow.h"

using guitest::Action;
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

// Replaces a field's text through key events, as a user would: the old text is selected and
// removed with Delete, then the new one is typed. An empty text sends no typing keys, so the field
// is left empty; badFieldShowsErrorAndLeavesReport uses that for its '' case. The field is given
// the focus on the way, which the clipboard tests count on afterwards.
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
    // The captions keep their ampersands and dots, so a comparison with this list also pins the
    // underlined letters, not just the words and their order.
    QStringList items;
    for (const QAction* action : menu->actions())
        items << (action->isSeparator() ? QStringLiteral("-") : action->text());
    return items;
}

/// Relative luminance of an sRGB colour.
double Luminance(const QColor& colour)
{
    // Undoes the sRGB transfer curve for one channel between 0 and 1: a straight line near black,
    // a power curve above 0.04045. Grey 53 is 53 / 255 = 0.208 and comes out as about 0.036.
    const auto linear = [](double c) { return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4); };
    // The weights add up to 1, so a grey keeps the value of its single channel: white gives 1,
    // black gives 0, and the dark theme's grey 53 gives about 0.036.
    return 0.2126 * linear(colour.redF()) + 0.7152 * linear(colour.greenF()) + 0.0722 * linear(colour.blueF());
}

// The contrast ratio of WCAG, from 1 for two equal colours to 21 for black on white (1.05 / 0.05).
// Taking the larger luminance first makes the order of the arguments irrelevant, and the added
// 0.05 keeps the divisor above zero for black.
double Contrast(const QColor& a, const QColor& b)
{
    const double la = Luminance(a), lb = Luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

/// Where a control stands in the main window's own coordinates.
QRect InWindow(const MainWindow* window, const QWidget* control)
{
    // mapTo() needs the window to be an ancestor of the control. It adds up the offsets of the
    // parents between them, so controls nested at different depths can be compared with each
    // other.
    return {control->mapTo(window, QPoint(0, 0)), control->size()};
}

/// Where a control of the main window stands in its client area.
QRect InClient(const MainWindow* window, const QWidget* control)
{
    // Measured from the central widget, so the height of the menu bar and the tool bar does not
    // enter into the numbers.
    return {control->mapTo(window->centralWidget(), QPoint(0, 0)), control->size()};
}

/// The input panel as the window was designed to have it, in whatever font
/// and scale: the mode's group box at the left, its title and both choices
/// inside its frame; right of it the two rows of the point, each a label
/// right before its fields, the fields of one row side by side on one
/// line, the hemisphere of each row right of its fields (and Ferro by the
/// longitude); the series row below all of it, caption first, each box's
/// caption whole and no box over its neighbour; every control whole inside
/// the panel.
void ExpectPanelLaidOut(MainWindow* window, const QString& what)
{
    // Layout requests are posted events. Without this the rectangles read below could still be
    // those from before a mode switch or a resize.
    QApplication::processEvents();
    const auto place = [window](const char* name) {
        // Looks a control up by its object name. The rectangle is in client coordinates, so one
        // inside a group box can be compared with one that stands directly on the panel.
        return InClient(window, guitest::Find<QWidget>(window, name));
    };
    // QVERIFY2 returns from the function it stands in, here this lambda. A broken relation is
    // therefore recorded as a failure while the walk goes on to the next ones, and `what` tells
    // which mode, style or window size it belongs to.
    const auto check = [&](bool ok, const QString& relation) {
        QVERIFY2(ok, qPrintable(what + QStringLiteral(": ") + relation));
    };
    QGroupBox* modeGroup = Group(window, "inputModeGroup");
    const QRect mode = place("inputModeGroup");
    // The title sits inside the box, its choices inside the frame under it.
    QStyleOptionGroupBox option;
    // The title is painted by the style and is no widget with a geometry of its own, so the style
    // has to be asked where it puts it. The option must carry the text and the parts wanted, as
    // initFrom() fills in just the general state such as rectangle, font metrics and direction.
    option.initFrom(modeGroup);
    option.text = modeGroup->title();
    option.subControls = QStyle::SC_GroupBoxLabel | QStyle::SC_GroupBoxFrame;
    // The result is in the group box's own coordinates, which is why it is compared with
    // modeGroup->rect() and not with `mode`, which is in client coordinates.
    const QRect title = modeGroup->style()->subControlRect(QStyle::CC_GroupBox, &option, QStyle::SC_GroupBoxLabel, modeGroup);
    check(modeGroup->rect().contains(title), QStringLiteral("title inside its box"));
    // horizontalAdvance() is the width the whole title needs in the box's font; a label rectangle
    // narrower than that would cut it off.
    check(title.width() >= modeGroup->fontMetrics().horizontalAdvance(modeGroup->title()), QStringLiteral("title whole"));
    for (const char* choice : {"sjtskButton", "geographicButton"}) {
        QWidget* button = guitest::Find<QWidget>(window, choice);
        // geometry() is relative to the parent widget, so this comparison holds as long as the two
        // choices are direct children of the group box. Put into a container of their own, they
        // would need mapping first.
        check(modeGroup->contentsRect().contains(button->geometry()), QString::fromLatin1(choice) + QStringLiteral(" inside the frame"));
        check(button->geometry().top() >= title.bottom(), QString::fromLatin1(choice) + QStringLiteral(" under the title"));
        // The size hint of a button has room for its indicator and its full caption, so a narrower
        // button means a clipped caption.
        check(button->width() >= button->sizeHint().width(), QString::fromLatin1(choice) + QStringLiteral(" caption whole"));
    }
    // The mode is read from the window and not passed in, so a caller has to switch the radio
    // button before calling. It decides which controls are expected below.
    const bool geographic = Radio(window, "geographicButton")->isChecked();
    // The controls of each row from left to right. The checks below use positions in these lists:
    // in the geographic mode the symbol is at index 1 and the first field at 2, in S-JTSK the
    // symbol is at 0 and the field at 1. Adding a control in front of them means changing those
    // indexes too.
    const QList<QList<const char*>> rows = geographic
        ? QList<QList<const char*>>{{"firstNameLabel", "firstSymbolLabel", "latDegreesEdit", "latMinutesEdit", "latSecondsEdit", "latHemisphereGroup"},
                                    {"secondNameLabel", "secondSymbolLabel", "lonDegreesEdit", "lonMinutesEdit", "lonSecondsEdit", "lonHemisphereGroup", "ferroCheck"}}
        : QList<QList<const char*>>{{"firstSymbolLabel", "yEdit"}, {"secondSymbolLabel", "xEdit"}};
    // Grows to the bounding box of both rows; its bottom is what the series row must stay below.
    QRect lowest;
    for (const QList<const char*>& row : rows) {
        // Starting from the mode's group box makes the first control of either row prove that it
        // stands to the right of the box.
        QRect previous = mode;
        for (const char* name : row) {
            const QRect here = place(name);
            check(here.left() > previous.right(), QString::fromLatin1(name) + QStringLiteral(" right of what goes before it"));
            // A control counts as being on the row when its top is above the bottom of the control
            // before it. The first one is let off, because what goes before it is the group box,
            // which is no part of the row.
            check(here.top() < previous.bottom() || previous == mode, QString::fromLatin1(name) + QStringLiteral(" on its row"));
            previous = here;
            lowest |= here;
        }
        // A label's text stands level with its fields.
        const QRect label = place(row[geographic ? 1 : 0]);
        // The centres may differ by two pixels, since QRect::center() rounds to whole pixels and a
        // label and its field need not be equally high.
        const QRect field = place(row[geographic ? 2 : 1]);
        check(std::abs(label.center().y() - field.center().y()) <= 2, QString::fromLatin1(row[0]) + QStringLiteral(" level with its field"));
    }
    // Compares the first field of each row: the upper one has to end before the lower one begins.
    // In S-JTSK mode the two are Y and X.
    check(place(rows[0][geographic ? 2 : 1]).bottom() < place(rows[1][geographic ? 2 : 1]).top(), QStringLiteral("latitude over longitude"));
    if (geographic)
        check(place("latDegreesEdit").left() == place("lonDegreesEdit").left(), QStringLiteral("the rows' fields under each other"));
    // The empty list in S-JTSK mode skips the check: the hemisphere group is hidden then, so its
    // geometry says nothing about what a user sees.
    for (QRadioButton* button : geographic ? Group(window, "latHemisphereGroup")->findChildren<QRadioButton*>()
                                           : QList<QRadioButton*>{})
        check(Group(window, "latHemisphereGroup")->contentsRect().contains(button->geometry())
                  && button->width() >= button->sizeHint().width(),
              button->objectName() + QStringLiteral(" whole inside its frame"));
    // The series row below everything above it.
    QRect previous;
    // `previous` is still a null rectangle for the caption, the first in the row, so the neighbour
    // check passes it and begins with the first box.
    for (const char* name : {"seriesLabel", "gaussCheck", "largeScaleCheck", "sjtskSheetsCheck", "nomenclatureCheck"}) {
        QWidget* control = guitest::Find<QWidget>(window, name);
        const QRect here = place(name);
        // The row has to clear whichever reaches lower, the group box or the two rows of the
        // point; either can be the taller one, depending on font and style.
        check(here.top() > std::max(mode.bottom(), lowest.bottom()), QString::fromLatin1(name) + QStringLiteral(" below the point"));
        check(previous.isNull() || here.left() > previous.right(), QString::fromLatin1(name) + QStringLiteral(" right of its neighbour"));
        check(control->width() >= control->sizeHint().width(), QString::fromLatin1(name) + QStringLiteral(" caption whole"));
        previous = here;
    }
    // Direct children alone are taken, because their geometry() is in the panel's coordinates and
    // can be held against panel->rect(). Hidden ones are skipped: they belong to the other mode
    // and may keep an old place.
    QWidget* panel = guitest::Find<QWidget>(window, "inputPanel");
    for (QWidget* control : panel->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        if (control->isVisible())
            check(panel->rect().contains(control->geometry()), control->objectName() + QStringLiteral(" inside the panel"));
    // No control over another, but for the ones a box holds.
    QList<QWidget*> shown;
    // Here nested controls are wanted too, so the search goes through the whole tree. Widgets
    // without an object name are left out, since the message could not say which one is meant.
    for (QWidget* control : panel->findChildren<QWidget*>())
        if (control->isVisible() && !control->objectName().isEmpty())
            shown << control;
    // Comparing the pointers with < takes each pair once and leaves out a control paired with
    // itself: four controls give 6 pairs and not 16. A box and what it holds overlap by design, so
    // ancestors are let through.
    for (QWidget* a : shown)
        for (QWidget* b : shown)
            if (a < b && !a->isAncestorOf(b) && !b->isAncestorOf(a))
                check(!InClient(window, a).intersects(InClient(window, b)),
                      a->objectName() + QStringLiteral(" clear of ") + b->objectName());
    // Every field of the mode in sight and reached by Tab, in reading order.
    const QList<const char*> fields = geographic
        ? QList<const char*>{"latDegreesEdit", "latMinutesEdit", "latSecondsEdit", "lonDegreesEdit", "lonMinutesEdit", "lonSecondsEdit"}
        : QList<const char*>{"yEdit", "xEdit"};
    // The focus chain is a ring through the window's widgets, hidden and disabled ones included.
    // The loop starts at the mode's first field, keeps what Tab would really stop at, and ends
    // when it is back at the start. Being a do loop, it takes in the starting field before the
    // ending condition is tested.
    QList<QWidget*> tabOrder;
    QWidget* first = Edit(window, fields.front());
    QWidget* step = first;
    do {
        if (step->isVisible() && step->isEnabled() && (step->focusPolicy() & Qt::TabFocus))
            tabOrder << step;
        step = step->nextInFocusChain();
    } while (step != first);
    // indexOf() gives -1 for a field Tab does not reach. Since `last` starts at -1 and then only
    // rises, the first field passes at index 0, while a missing one can never be greater than
    // `last` and fails.
    qsizetype last = -1;
    for (const char* name : fields) {
        QLineEdit* field = Edit(window, name);
        check(field->isVisible() && field->width() > 0 && field->height() > 0, QString::fromLatin1(name) + QStringLiteral(" in sight"));
        const qsizetype at = tabOrder.indexOf(field);
        check(at > last, QString::fromLatin1(name) + QStringLiteral(" next in the tab order"));
        last = at;
    }
    // The panel's least size holds what its layout needs.
    check(panel->minimumSize().expandedTo(panel->layout()->minimumSize()) == panel->minimumSize(),
          QStringLiteral("the panel's minimum size holds its layout"));
    // At the smallest window, where shrinkingKeepsPanelAndReportLinesInSight calls this function,
    // a panel squeezed below its minimum would show up here.
    check(panel->width() >= panel->minimumWidth() && panel->height() >= panel->minimumHeight(),
          QStringLiteral("the panel at least its minimum size"));
}

/// The contrast of a widget's text as it is painted: its most common colour
/// is the ground, the pixel that stands out most from it the ink.
double PaintedContrast(QWidget* widget)
{
    // The colours are taken from the painted pixels and not from the palette, so colours set in
    // rich text or fixed in a widget are measured as well.
    const QImage picture = widget->grab().toImage();
    QHash<QRgb, int> counts;
    // Counts how many pixels have each exact colour. The ground of a line of text covers far more
    // of them than its letters do.
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            ++counts[picture.pixel(x, y)];
    // `most` starts below any possible count, so the first colour is taken whatever its number. On
    // a tie the colour met first in the hash stays.
    QRgb ground = 0;
    int most = -1;
    for (auto it = counts.cbegin(); it != counts.cend(); ++it)
        if (it.value() > most)
            most = it.value(), ground = it.key();
    // 1 is the ratio of a colour with itself, so a widget painted in a single colour returns 1 and
    // fails a limit such as 4.5. The softened edges of letters lie between ink and ground, so the
    // highest ratio comes from a pixel that is fully inked.
    double best = 1;
    for (auto it = counts.cbegin(); it != counts.cend(); ++it)
        best = std::max(best, Contrast(QColor(it.key()), QColor(ground)));
    return best;
}

/// The report's paragraph `line` lies at least partly inside the view.
bool LineInView(ReportView* report, int line)
{
    // A paragraph's rectangle is in document coordinates, and the scroll bar's value is the
    // document height that lies above the view, so the two can be compared directly.
    const QTextBlock block = report->document()->findBlockByNumber(line);
    const QRectF rect = report->document()->documentLayout()->blockBoundingRect(block);
    const int top = report->verticalScrollBar()->value();
    // Both comparisons are strict, so a line that merely touches the edge is out. With the view
    // 200 high and scrolled to 300, a line from 290 to 305 is in view and one from 285 to 300 is
    // not.
    return rect.bottom() > top && rect.top() < top + report->viewport()->height();
}

} // namespace

// QTest calls init() before and cleanup() after each test function, and for each data row, so a
// test starts with new windows and new scripted answers. The tests find controls by object name
// through the guitest helpers and act on them with key, mouse and action events. Some drop
// `windows` to build their own under another theme, style or stored state; those that go on using
// `window` then have to set it again.
class MainWindowTest : public QObject {
    Q_OBJECT
private slots:
    // Private slots are what QTest runs, in the order of their declaration. init, cleanup and
    // names ending in _data are special to it and do not count as tests.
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
    void undoTakesBackEachStepOfTheReport();
    void findInReportIgnoresCaseAndGoesRound();
    void viewSwitches();
    void mapCommandChoosesWindowByMode();
    void aboutBoxOnF1();
    void secondaryWindowsMadeWhenFirstShown();
    void unhandledFailureIsShownAndProgramGoesOn();
    void secondRunIsScrolledIntoView();
    void reportKeepsItsPaperUnderADarkTheme();
    void dialogsReadUnderADarkTheme();
    void windowsFitTheScreen();
    void panelLaidOutInEveryStyle();
    void mnemonicsAreUniqueInEveryMenu();
    void titleShowsFileAndModifiedMark();
    void stateRememberedAcrossTwoStarts();
    void unreadableSettingsStartAsFresh_data();
    void unreadableSettingsStartAsFresh();
    void nothingStoredButRememberedState();

private:
    // Declared before `windows`: members are destroyed in reverse order, so the windows would go
    // before the prompts they may still ask, the same order cleanup() keeps.
    std::unique_ptr<guitest::ScriptedPrompts> prompts;
    std::unique_ptr<guitest::Windows> windows;
    // Borrowed from `windows`, which owns the main window. It is valid until `windows` is reset or
    // replaced.
    MainWindow* window = nullptr;
};

// The prompts come first and, in cleanup(), go last, so they outlive windows that might ask
// something while being made or taken down.
void MainWindowTest::init()
{
    prompts = std::make_unique<guitest::ScriptedPrompts>();
    windows = std::make_unique<guitest::Windows>();
    window = windows->mainWindow.get();
}

// `prompts` may be null here, as realMessageBoxes drops it to get the real boxes. The check comes
// before the resets because the record of an unexpected question goes away with the prompts
// object.
void MainWindowTest::cleanup()
{
    QVERIFY2(!prompts || !prompts->unexpectedQuestion, "a question was asked that the test did not expect");
    // Does nothing where a test has already reset its windows, as the tests that start their own
    // main window do.
    windows.reset();
    prompts.reset();
    window = nullptr;
}

void MainWindowTest::layoutAtStartUp()
{
    // windowTitle() returns the text with its [*] placeholder as it was set. Qt puts the modified
    // mark in its place, or nothing, only when the title is shown, so the state itself is read
    // from isWindowModified().
    QCOMPARE(window->windowTitle(), QStringLiteral("Nepojmenovaný[*] — Kladomer"));
    QVERIFY(!window->isWindowModified());
    QCOMPARE(window->document().fileName(), QStringLiteral("Nepojmenovaný"));
    QVERIFY(!Report(window)->isModified());
    QVERIFY(Report(window)->document()->isEmpty());
    QVERIFY(Radio(window, "sjtskButton")->isChecked());
    QCOMPARE(Radio(window, "sjtskButton")->text(), QStringLiteral("S—JTSK"));
    QCOMPARE(Radio(window, "geographicButton")->text(), QStringLiteral("zeměpisné"));
    QCOMPARE(Group(window, "inputModeGroup")->title(), QStringLiteral("Vstupní souřadnice:"));
    QCOMPARE(Label(window, "firstSymbolLabel")->text(), QStringLiteral("Y"));
    QCOMPARE(Label(window, "secondSymbolLabel")->text(), QStringLiteral("X"));
    QCOMPARE(Label(window, "seriesLabel")->text(), QStringLiteral("Určit klad pro:"));
    QCOMPARE(Check(window, "gaussCheck")->text(), QStringLiteral("Gauss a  S—42"));
    QCOMPARE(Check(window, "largeScaleCheck")->text(), QStringLiteral("ZMVM"));
    QCOMPARE(Check(window, "sjtskSheetsCheck")->text(), QStringLiteral("ZTL, TL, ML"));
    QCOMPARE(Check(window, "nomenclatureCheck")->text(), QStringLiteral("Nomenklatura"));
    QCOMPARE(Check(window, "ferroCheck")->text(), QStringLiteral("Ferro"));
    for (QCheckBox* box : {Check(window, "gaussCheck"), Check(window, "largeScaleCheck"), Check(window, "sjtskSheetsCheck"), Check(window, "nomenclatureCheck"),
                           Check(window, "ferroCheck")})
        QVERIFY(!box->isChecked());
    QVERIFY(Radio(window, "northButton")->isChecked());
    QVERIFY(Radio(window, "eastButton")->isChecked());

    // The panel is checked in both modes before the rest of the window is measured. The S-JTSK
    // mode has to be back afterwards, since the last checks expect its fields in sight and the
    // geographic ones hidden.
    ExpectPanelLaidOut(window, QStringLiteral("S-JTSK"));
    Radio(window, "geographicButton")->click();
    ExpectPanelLaidOut(window, QStringLiteral("zeměpisné"));
    if (!qEnvironmentVariableIsEmpty("KLADOMER_SHOTS"))
        window->grab().save(qEnvironmentVariable("KLADOMER_SHOTS") + QStringLiteral("/main_geographic.png"));
    Radio(window, "sjtskButton")->click();
    // The window's own tool bar and status bar across the window, the tool
    // bar right under the menu bar; the report right under the panel and
    // down to the status bar, across the client area but for its margins.
    QCOMPARE(ToolBar(window), window->findChild<QToolBar*>());
    QCOMPARE(StatusLine(window), window->statusBar());
    const QRect toolBar = InWindow(window, ToolBar(window));
    // QRect::bottom() is top + height - 1, so two rectangles that touch differ by one: a menu bar
    // 24 high at 0 has its bottom at 23, and the tool bar's top is 24. The + 1 in the comparisons
    // of the report below has the same reason.
    QCOMPARE(toolBar.top(), window->menuBar()->geometry().bottom() + 1);
    QCOMPARE(toolBar.width(), window->width());
    const QRect status = InWindow(window, StatusLine(window));
    QCOMPARE(status.width(), window->width());
    QCOMPARE(status.bottom(), window->rect().bottom());
    const QRect panel = InWindow(window, guitest::Find<QWidget>(window, "inputPanel"));
    const QRect report = InWindow(window, Report(window));
    const QRect client = InWindow(window, window->centralWidget());
    QVERIFY(toolBar.bottom() < panel.top());
    QCOMPARE(report.top(), panel.bottom() + 1);
    QCOMPARE(report.bottom() + 1, status.top());
    QVERIFY(client.contains(report));
    // Up to three pixels may go to the margins; the exact division is left open.
    QVERIFY(report.width() >= client.width() - 3);
    QCOMPARE(Report(window)->font().pixelSize(), 13);

    QVERIFY(Edit(window, "yEdit")->isVisible());
    QVERIFY(!Edit(window, "latDegreesEdit")->isVisible());
    QVERIFY(!Group(window, "latHemisphereGroup")->isVisible());
    QVERIFY(!Check(window, "ferroCheck")->isVisible());
    QVERIFY(ToolBar(window)->isVisible());
    QVERIFY(StatusLine(window)->isVisible());
    QCOMPARE(Report(window)->lineWrapMode(), QTextEdit::NoWrap);
}

// The captions are compared with their underlined letters, and separators with their places, so
// moving or renaming a command has to be repeated here. The tool bar is compared by the object
// names of its buttons.
void MainWindowTest::menusAndToolBar()
{
    const QList<QAction*> bar = window->menuBar()->actions();
    QStringList titles;
    for (const QAction* menu : bar)
        titles << menu->text();
    QCOMPARE(titles, (QStringList{"&Soubor", "&Zobrazit", "&Úpravy", "&Výpočet", "&Nápověda"}));
    QCOMPARE(Items(Menu(window, "fileMenu")), (QStringList{"&Nový", "&Otevřít", "&Uložit", "Uložit j&ako...",
                                                "Uložit &listy jako…", "-", "&Tisk",
                                                "Nastavení t&isku...", "-", "O&deslat", "-", "&Konec"}));
    QCOMPARE(Items(Menu(window, "viewMenu")),
             (QStringList{"&Panel nástrojů", "&Stavový řádek", "-", "Souřadnice &WGS 84 ve výpisu",
                          "Listy S–&42 na Pulkovo 1942(83)"}));
    QCOMPARE(Items(Menu(window, "editMenu")),
             (QStringList{"Zpě&t", "Z&novu", "-", "Vyj&mout", "&Kopírovat", "&Vložit", "Vybr&at vše", "&Odstranit",
                          "V&ymazat", "-", "Na&jít…", "Najít &další", "Najít &předchozí", "-", "&Zalamovat řádky"}));
    QCOMPARE(Items(Menu(window, "computeMenu")),
             (QStringList{"&Určení kladu", "Vložit &souřadnice…", "-", "Zobrazit na &mapě", "Zobrazit na &OpenStreetMap",
                          "-", "Najít &list…", "&Rámy listů na mapě", "Měřít&ko rámů", "-", "&Gaussovo zobrazení",
                          "&ZMVM", "ZTL, &TL, ML", "&Nomenklatura"}));
    QCOMPARE(Items(Menu(window, "frameScaleMenu")),
             (QStringList{"ZTL, TL, ML 1:&100 000", "ZTL, TL, ML 1:&20 000", "ZMVM 1:&5 000"}));
    QVERIFY(Action(window, "mapFramesAction")->isChecked());
    QVERIFY(Action(window, "frames100000Action")->isChecked());
    QCOMPARE(Items(Menu(window, "helpMenu")), (QStringList{"&O programu..."}));
    QVERIFY(Action(window, "toolBarAction")->isChecked());
    QVERIFY(Action(window, "statusBarAction")->isChecked());
    QVERIFY(!Action(window, "wordWrapAction")->isChecked());

    // An empty key sequence states that the command has no shortcut, so giving it one fails the
    // test just like changing a key does.
    const struct {
        QAction* action;
        QKeySequence key;
    } shortcuts[] = {
        {Action(window, "newAction"), QKeySequence("Ctrl+N")},       {Action(window, "openAction"), QKeySequence("Ctrl+O")},
        {Action(window, "saveAction"), QKeySequence("Ctrl+S")},      {Action(window, "printAction"), QKeySequence("Ctrl+P")},
        {Action(window, "cutAction"), QKeySequence("Ctrl+X")},       {Action(window, "copyAction"), QKeySequence("Ctrl+C")},
        {Action(window, "pasteAction"), QKeySequence("Ctrl+V")},     {Action(window, "selectAllAction"), QKeySequence("Ctrl+A")},
        {Action(window, "wordWrapAction"), QKeySequence("Ctrl+W")},      {Action(window, "computeAction"), QKeySequence("Ctrl+U")},
        {Action(window, "showOnMapAction"), QKeySequence("Ctrl+M")}, {Action(window, "aboutAction"), QKeySequence("F1")},
        {Action(window, "saveAsAction"), QKeySequence()},            {Action(window, "exitAction"), QKeySequence()},
        {Action(window, "pasteCoordinatesAction"), QKeySequence("Ctrl+Shift+V")},
        {Action(window, "openStreetMapAction"), QKeySequence("Ctrl+Shift+M")},
        {Action(window, "wgs84EchoAction"), QKeySequence()},
        {Action(window, "findSheetAction"), QKeySequence("Ctrl+L")},
        {Action(window, "undoAction"), QKeySequence("Ctrl+Z")},
        {Action(window, "findAction"), QKeySequence("Ctrl+F")},
        {Action(window, "findNextAction"), QKeySequence("F3")},
        {Action(window, "findPreviousAction"), QKeySequence("Shift+F3")},
    };
    // shortcut() returns the first key of a command. Redo has two, so its whole list is compared
    // after this, in order.
    for (const auto& [action, key] : shortcuts)
        QCOMPARE(action->shortcut(), key);
    QCOMPARE(Action(window, "redoAction")->shortcuts(),
             (QList<QKeySequence>{QKeySequence("Ctrl+Shift+Z"), QKeySequence("Ctrl+Y")}));
    // A key two commands shared would run neither of them.
    QHash<QKeySequence, QString> keyOwners;
    // Commands without a key give an empty list here and take no part. The check covers actions
    // added to the window itself, which is where window-wide shortcuts live.
    for (const QAction* command : window->actions())
        for (const QKeySequence& key : command->shortcuts()) {
            // The message names the key, the command that had it first and the one that claims it
            // again, which is what is needed to settle the clash.
            QVERIFY2(!keyOwners.contains(key), qPrintable(key.toString() + QStringLiteral(": ") + keyOwners.value(key)
                                                          + QStringLiteral(", ") + command->objectName()));
            keyOwners.insert(key, command->objectName());
        }

    // Tool bar from left to right, "-" for a separator.
    QStringList buttons;
    // The actions come in the order they stand on the bar. The name is taken from the button made
    // for the action, so this also proves that the buttons got the names the other tests look them
    // up by.
    for (QAction* item : ToolBar(window)->actions())
        buttons << (item->isSeparator() ? QStringLiteral("-") : ToolBar(window)->widgetForAction(item)->objectName());
    QCOMPARE(buttons, (QStringList{"newButton", "openButton", "saveButton", "-", "printButton", "-",
                                   "sendButton", "-", "cutButton", "copyButton", "pasteButton", "-",
                                   "clearButton", "-", "computeButton", "-", "showOnMapButton", "-",
                                   "pasteCoordinatesButton"}));
    // Every command button has its picture (Qt's own extension button of a
    // tool bar is not one of them).
    for (QToolButton* button : ToolBar(window)->findChildren<QToolButton*>()) {
        if (!button->objectName().startsWith(QLatin1String("qt_")))
            QVERIFY2(!button->icon().isNull(), qPrintable(button->objectName()));
    }
}

void MainWindowTest::hintsGoToToolTipsAndStatusBar()
{
    // The tool tip carries the short hint, with the key where there is one, and the status text
    // the long one; both are compared for each control.
    const struct {
        QWidget* widget;
        QString toolTip;
        QString statusText;
    } hints[] = {
        {Tool(window, "printButton"), "Tisk (Ctrl+P)", "Vytiskne soubor na tiskárně"},
        {Tool(window, "computeButton"), "Kladomer (Ctrl+U)", "Na základě zadaných souřadnic určí mapový list"},
        {Tool(window, "showOnMapButton"), "Zobrazit na mapě (Ctrl+M)", "Zobrazí zadané souřadnice na mapě"},
        {Tool(window, "newButton"), "Nový", "Vytvoří nový soubor"},
        {Tool(window, "clearButton"), "Vymazat", "Vymaže výsledky"},
        {Check(window, "sjtskSheetsCheck"), "Orbeta v S-JTSK", "Určení kladu mapových listů v S-JTSK"},
        {Check(window, "nomenclatureCheck"), "Nomenklatura", "Nomenklatura evidenčních jednotek (triangulačních listů)"},
        {Radio(window, "sjtskButton"), "S-JTSK", "Vstupní souřadnice v systému S-JTSK"},
    };
    for (const auto& hint : hints) {
        QCOMPARE(hint.widget->toolTip(), hint.toolTip);
        // Pointing at the control shows its long hint in the status bar.
        QTest::mouseMove(hint.widget, QPoint(3, 3));
        // The hint reaches the status bar through events, so the comparison is repeated until it
        // holds or the time runs out.
        QTRY_COMPARE(StatusLine(window)->currentMessage(), hint.statusText);
    }
    // A menu item and its check box are two ways to the same series, so their long hints have to
    // be equal.
    QCOMPARE(Action(window, "gaussAction")->statusTip(), Check(window, "gaussCheck")->statusTip());

    // A highlighted menu item shows its long hint.
    window->menuBar()->setActiveAction(Menu(window, "fileMenu")->menuAction());
    QTRY_VERIFY(Menu(window, "fileMenu")->isVisible());
    // Highlights the item without choosing it, as the arrow keys would. Nothing is saved by this.
    Menu(window, "fileMenu")->setActiveAction(Action(window, "saveAsAction"));
    QTRY_COMPARE(StatusLine(window)->currentMessage(), QStringLiteral("Uloží soubor pod jiným jménem"));
    Menu(window, "fileMenu")->hide();
    QCOMPARE(Action(window, "saveAsAction")->statusTip(), QStringLiteral("Uloží soubor pod jiným jménem"));
    QCOMPARE(Menu(window, "computeMenu")->menuAction()->statusTip(), QStringLiteral("Výpočet kladu mapových listů"));

    // A radio button without a hint of its own shows its group's hint, and
    // the window's own place shows "Připraven".
    Radio(window, "geographicButton")->click();
    // The pointer passes over the group before it goes onto the button in it, as a real one does,
    // so the group's hint is already showing when the button is reached.
    QTest::mouseMove(Group(window, "latHemisphereGroup"), QPoint(2, 2));
    QTest::mouseMove(Radio(window, "southButton"), QPoint(3, 3));
    QTRY_COMPARE(StatusLine(window)->currentMessage(), QStringLiteral("Volba severní nebo jižní zemepisné šířky"));
    // Leaves the controls for the bare client area. The idle text must come back by itself;
    // without that the last hint would go on standing there.
    QTest::mouseMove(window->centralWidget(), QPoint(600, 60));
    QTRY_COMPARE(StatusLine(window)->currentMessage(), QStringLiteral("Připraven"));
}

// The fields of the two modes are different widgets, shown and hidden by turns. The test types
// into both sets, switches there and back, and then reads the hidden ones through readPanel().
void MainWindowTest::modeSwitchKeepsTypedValues()
{
    Type(Edit(window, "yEdit"), QStringLiteral("745000"));
    Type(Edit(window, "xEdit"), QStringLiteral("1045000,5"));
    // Remembered while the S-JTSK mode shows, to be compared with the first geographic field after
    // the switch.
    const int yLeft = Edit(window, "yEdit")->mapTo(window, QPoint(0, 0)).x();
    // A radio button answers to clicks on its indicator and caption alone. The point near the left
    // edge hits them even where the layout has made the button wider; the default, the middle of
    // the widget, might not.
    QTest::mouseClick(Radio(window, "geographicButton"), Qt::LeftButton, {}, QPoint(5, 8));
    QVERIFY(Radio(window, "geographicButton")->isChecked());
    QCOMPARE(Label(window, "firstSymbolLabel")->text(), QStringLiteral("φ"));
    QCOMPARE(Label(window, "secondSymbolLabel")->text(), QStringLiteral("λ"));
    QCOMPARE(Label(window, "firstNameLabel")->text(), QStringLiteral("šířka"));
    QCOMPARE(Label(window, "secondNameLabel")->text(), QStringLiteral("délka"));
    QVERIFY(!Edit(window, "yEdit")->isVisible());
    for (QWidget* shown : {static_cast<QWidget*>(Edit(window, "latDegreesEdit")), static_cast<QWidget*>(Edit(window, "lonSecondsEdit")),
                           static_cast<QWidget*>(Group(window, "latHemisphereGroup")), static_cast<QWidget*>(Group(window, "lonHemisphereGroup")),
                           static_cast<QWidget*>(Check(window, "ferroCheck"))})
        QVERIFY(shown->isVisible());
    // The fields stand where the S-JTSK ones stood: the labels keep their
    // room in either mode.
    QCOMPARE(Edit(window, "latDegreesEdit")->mapTo(window, QPoint(0, 0)).x(), yLeft);
    Type(Edit(window, "latDegreesEdit"), QStringLiteral("49"));
    Radio(window, "southButton")->click();

    QTest::mouseClick(Radio(window, "sjtskButton"), Qt::LeftButton, {}, QPoint(5, 8));
    QCOMPARE(Label(window, "firstSymbolLabel")->text(), QStringLiteral("Y"));
    QCOMPARE(Label(window, "firstNameLabel")->text(), QString());
    QCOMPARE(Edit(window, "yEdit")->text(), QStringLiteral("745000"));
    QCOMPARE(Edit(window, "xEdit")->text(), QStringLiteral("1045000,5"));
    QVERIFY(!Edit(window, "latDegreesEdit")->isVisible());
    QVERIFY(!Group(window, "latHemisphereGroup")->isVisible());

    // The hidden geographic fields keep theirs as well.
    const kladomer::InputPanel panel = window->readPanel();
    // readPanel() hands over the fields of both modes as typed, together with the mode that says
    // which of them count. Here the mode is S-JTSK and yet the latitude still reads "49", south.
    QCOMPARE(panel.mode, kladomer::InputMode::Sjtsk);
    QCOMPARE(panel.yText, std::string("745000"));
    QCOMPARE(panel.latDeg, std::string("49"));
    QVERIFY(panel.south);
}

// Each series has two switches, a check box on the panel and an item in the menu. The test changes
// one and reads the other, in both directions.
void MainWindowTest::seriesMenuFollowsCheckBoxes()
{
    // Ticked directly, the box shows its mark when the menu opens.
    Check(window, "largeScaleCheck")->click();
    // popup() returns at once where exec() would wait for a choice, so the marks can be read while
    // the menu is open. Opening it is also the moment by which they must agree with the boxes.
    Menu(window, "computeMenu")->popup(window->mapToGlobal(QPoint(100, 100)));
    QVERIFY(Action(window, "largeScaleAction")->isChecked());
    QVERIFY(!Action(window, "gaussAction")->isChecked());
    Menu(window, "computeMenu")->hide();

    // Choosing an item without a mark ticks its box and sets the mark; again
    // removes both.
    Action(window, "nomenclatureAction")->trigger();
    QVERIFY(Check(window, "nomenclatureCheck")->isChecked());
    QVERIFY(Action(window, "nomenclatureAction")->isChecked());
    // The item is triggered with the menu closed, so the mark has to be right without the refresh
    // that opening brings.
    Action(window, "nomenclatureAction")->trigger();
    QVERIFY(!Check(window, "nomenclatureCheck")->isChecked());
    QVERIFY(!Action(window, "nomenclatureAction")->isChecked());

    // The box has been ticked since the start of the test, so this click takes the tick away, and
    // the mark must be gone at the next opening.
    Check(window, "largeScaleCheck")->click();
    Menu(window, "computeMenu")->popup(window->mapToGlobal(QPoint(100, 100)));
    QVERIFY(!Action(window, "largeScaleAction")->isChecked());
    Menu(window, "computeMenu")->hide();
    Action(window, "gaussAction")->trigger();
    Action(window, "sjtskSheetsAction")->trigger();
    QVERIFY(Check(window, "gaussCheck")->isChecked());
    QVERIFY(Check(window, "sjtskSheetsCheck")->isChecked());
}

// When the window grows, the report alone gets the new room: its corner stays, both its sides grow
// by 100, the status bar moves down by 100 and the tool bar gets 100 wider. The size is waited for
// because the layout follows the resize through the event loop.
void MainWindowTest::resizeMovesReportEdges()
{
    const QSize report = Report(window)->size();
    const QPoint reportCorner = InWindow(window, Report(window)).topLeft();
    const int statusTop = InWindow(window, StatusLine(window)).top();
    const int toolBarWidth = ToolBar(window)->width();
    window->resize(window->size() + QSize(100, 100));
    QTRY_COMPARE(Report(window)->size(), report + QSize(100, 100));
    QCOMPARE(InWindow(window, Report(window)).topLeft(), reportCorner);
    QCOMPARE(InWindow(window, StatusLine(window)).top(), statusTop + 100);
    QCOMPARE(ToolBar(window)->width(), toolBarWidth + 100);
}

void MainWindowTest::shrinkingKeepsPanelAndReportLinesInSight()
{
    Radio(window, "geographicButton")->click(); // the wider of the two input modes
    // Asks for less than the window allows, so Qt stops at its minimum size. That gives the
    // smallest window a user can reach without naming its size here.
    window->resize(100, 100);
    // Waits for the central widget to come down to its minimum; measuring earlier could still find
    // the old layout.
    QTRY_VERIFY(window->centralWidget()->size() == window->centralWidget()->minimumSize());
    // 723 is the width a fresh window starts with, as unreadableSettingsStartAsFresh checks, so
    // this proves that the window really shrank.
    QVERIFY(window->width() < 723);
    const QRect client = window->rect();
    const QRect status = InWindow(window, StatusLine(window));
    QVERIFY(status.bottom() <= client.bottom());
    for (QWidget* control : std::initializer_list<QWidget*>{
             Group(window, "inputModeGroup"), Edit(window, "latSecondsEdit"), Edit(window, "lonSecondsEdit"), Group(window, "latHemisphereGroup"),
             Group(window, "lonHemisphereGroup"), Check(window, "ferroCheck"), Label(window, "seriesLabel"), Check(window, "gaussCheck"),
             Check(window, "largeScaleCheck"), Check(window, "sjtskSheetsCheck"), Check(window, "nomenclatureCheck")}) {
        const QRect placed = InWindow(window, control);
        QVERIFY2(client.contains(placed), qPrintable(control->objectName()));
        QVERIFY2(!placed.intersects(status), qPrintable(control->objectName()));
        QVERIFY2(!placed.intersects(InWindow(window, Report(window))), qPrintable(control->objectName()));
    }
    ExpectPanelLaidOut(window, QStringLiteral("zeměpisné, nejmenší okno"));
    if (!qEnvironmentVariableIsEmpty("KLADOMER_SHOTS"))
        window->grab().save(qEnvironmentVariable("KLADOMER_SHOTS") + QStringLiteral("/main_smallest.png"));
    // A few whole lines of the report stay visible above the status bar.
    QVERIFY(InWindow(window, Report(window)).bottom() < status.top());
    // The view's height without its scroll bars is what counts, as that is where lines can be
    // read. With a line spacing of 16 pixels it has to be at least 48.
    QVERIFY(Report(window)->viewport()->height() >= 3 * Report(window)->fontMetrics().lineSpacing());
    QVERIFY(Report(window)->viewport()->width() > 0);
}

// The same input goes through the window and straight through RunComputeCommand, and both results
// are compared line by line. After that a few lines are held against fixed texts and colours, so
// an error common to both ways would still be noticed.
void MainWindowTest::computeAppendsColouredLines()
{
    Type(Edit(window, "yEdit"), QStringLiteral("745000"));
    Type(Edit(window, "xEdit"), QStringLiteral("1045000"));
    for (QCheckBox* box : {Check(window, "gaussCheck"), Check(window, "largeScaleCheck"), Check(window, "sjtskSheetsCheck"), Check(window, "nomenclatureCheck")})
        box->click();
    QTest::mouseClick(Tool(window, "computeButton"), Qt::LeftButton);

    // The window hands the fields over exactly as typed: the same command on
    // a plain list of lines gives the same lines in the same colours.
    kladomer::InputPanel panel;
    panel.mode = kladomer::InputMode::Sjtsk;
    panel.yText = "745000";
    panel.xText = "1045000";
    // Takes the messages the command may send and drops them; for a valid point the result alone
    // matters. The command needs such a receiver even when nothing goes wrong.
    struct NoFeedback final : kladomer::ComputeFeedback {
        void RangeMessage(std::string_view) override {}
        void ConversionFailed(std::string_view) override {}
    } feedback;
    kladomer::ReportLines expected;
    // All four series are asked for, like the four boxes ticked above. The system's separators
    // have to be used here too: with others the numbers would be written differently and the lines
    // would not match the window's.
    QVERIFY(kladomer::RunComputeCommand(panel, {true, true, true, true}, expected, feedback,
                                        kladomer::SystemSeparators()));
    const QStringList lines = ReportLines(*window);
    QCOMPARE(lines.size(), qsizetype(expected.lines().size()));
    for (qsizetype i = 0; i < lines.size(); ++i) {
        QCOMPARE(lines[i], QString::fromStdString(expected.lines()[size_t(i)].text));
        // An empty line has no character that could show a colour, so its text alone is compared.
        if (!lines[i].isEmpty())
            QCOMPARE(guitest::LineColour(*window, int(i)), guitest::ReportInk(expected.lines()[size_t(i)].colour));
    }

    // What a reader sees: the blue echo headings and header, the green
    // headings of the four series, the Czech decimal comma.
    QCOMPARE(lines[0], QStringLiteral("Souřadnice v S-JTSK"));
    QCOMPARE(guitest::LineColour(*window, 0), QColor(0, 0, 255));
    QCOMPARE(lines[1], QStringLiteral("\tY = 745 000,0000"));
    QCOMPARE(guitest::LineColour(*window, 1), QColor(0, 0, 0));
    const qsizetype header = lines.indexOf(QStringLiteral("Klad mapových listů pro:"));
    // One check for two things: indexOf() gives -1 for a missing line, and the next check reads
    // the line before the header, which needs an index of at least 1.
    QVERIFY(header > 0);
    QCOMPARE(lines[header - 1], QString());
    QCOMPARE(guitest::LineColour(*window, int(header)), QColor(0, 0, 255));
    for (const QString& heading :
         {QStringLiteral("Mezinárodní mapa světa, Gaussovo zobrazení a systém S–42"),
          QStringLiteral("Základní mapa velkých měřítek, katastrální mapa, SMO—5 a SMH—5"),
          QStringLiteral("Orbeta v S-JTSK"),
          QStringLiteral("Nomenklatura evidenčních jednotek (triangulačních listů)")}) {
        // Being greater than `header` also rules out -1, the answer for a heading that is missing.
        const qsizetype at = lines.indexOf(heading);
        QVERIFY2(at > header, qPrintable(heading));
        QCOMPARE(guitest::LineColour(*window, int(at)), QColor(0, 128, 0));
        // The line under a heading is the first of its results and has to be black, so the green
        // must end with the heading.
        QCOMPARE(guitest::LineColour(*window, int(at + 1)), QColor(0, 0, 0));
    }
    QVERIFY(Report(window)->isModified());
    // A run that succeeds must not have shown a message box.
    QVERIFY(prompts->shown.empty());
}

void MainWindowTest::computeRunsAppendUnderEachOther()
{
    // A point outside the territory gives one red line; the menu command and
    // its shortcut run the same command.
    Type(Edit(window, "yEdit"), QStringLiteral("5000"));
    Type(Edit(window, "xEdit"), QStringLiteral("1045000"));
    Check(window, "gaussCheck")->click();
    // The first run goes through the menu's action, the next through Ctrl+U typed in a field. Two
    // equal lines prove that both reached the command and that the second run did not replace the
    // first.
    Action(window, "computeAction")->trigger();
    QTest::keyClick(Edit(window, "xEdit"), Qt::Key_U, Qt::ControlModifier);
    QCOMPARE(ReportLines(*window),
             (QStringList{QStringLiteral("Bod leží mimo území ČSR"), QStringLiteral("Bod leží mimo území ČSR")}));
    QCOMPARE(guitest::LineColour(*window, 0), QColor(204, 0, 0));
    QCOMPARE(guitest::LineColour(*window, 1), QColor(204, 0, 0));

    // A geographic latitude above 90 draws the range message, then goes on.
    Radio(window, "geographicButton")->click();
    for (auto [field, text] : {std::pair{Edit(window, "latDegreesEdit"), "95"}, {Edit(window, "latMinutesEdit"), "0"}, {Edit(window, "latSecondsEdit"), "0"},
                               {Edit(window, "lonDegreesEdit"), "15"}, {Edit(window, "lonMinutesEdit"), "0"}, {Edit(window, "lonSecondsEdit"), "0"}})
        Type(field, QString::fromLatin1(text));
    // The latitude of 95 lies outside 0 to 90. That brings an information box and not an error,
    // and the run goes on to write its lines, unlike the unreadable numbers in
    // badFieldShowsErrorAndLeavesReport.
    guitest::Action(window, "computeAction")->trigger();
    QCOMPARE(prompts->shown.size(), size_t(1));
    QCOMPARE(prompts->shown[0].kind, Shown::Information);
    QCOMPARE(prompts->shown[0].text, QStringLiteral("Zeměpisná šířka by měla být v intervalu 0° až 90°"));
    const QStringList lines = ReportLines(*window);
    QCOMPARE(lines[2], QStringLiteral("Bod leží mimo území ČSR"));
    QVERIFY(lines.contains(QStringLiteral("Zeměpisné souřadnice")));
}

// A field that cannot be read stops the run before anything is written. This is tried on an empty,
// unmodified report and on a filled one, and the reading is then shown to work again.
void MainWindowTest::badFieldShowsErrorAndLeavesReport()
{
    // A failed run changes nothing: a report that was unchanged stays so, and
    // leaving the program asks nothing.
    Type(Edit(window, "yEdit"), QStringLiteral("abc"));
    Type(Edit(window, "xEdit"), QStringLiteral("1045000"));
    guitest::Action(window, "computeAction")->trigger();
    QCOMPARE(prompts->shown.size(), size_t(1));
    // The modified flag is checked besides the text: were it set by a failed run, leaving the
    // program would ask to save an empty report.
    QVERIFY(Report(window)->document()->isEmpty());
    QVERIFY(!Report(window)->isModified());

    Type(Edit(window, "yEdit"), QStringLiteral("745000"));
    Type(Edit(window, "xEdit"), QStringLiteral("1045000"));
    guitest::Action(window, "computeAction")->trigger();
    const QStringList before = ReportLines(*window);
    QVERIFY(!before.isEmpty());

    // A point where the decimal comma is expected, an empty field, and a bad second field after a
    // good first one. The message quotes the text as typed, so the user can see which field is
    // meant.
    const struct {
        QString y, x, message;
    } cases[] = {
        {"745.000", "1045000", "Špatně zadaná hodnota: '745.000' is not a valid floating point value"},
        {"", "1045000", "Špatně zadaná hodnota: '' is not a valid floating point value"},
        {"745000", "abc", "Špatně zadaná hodnota: 'abc' is not a valid floating point value"},
    };
    for (const auto& c : cases) {
        // Forgets the box of the round before, so that the count of 1 and index 0 below speak of
        // this round.
        prompts->shown.clear();
        Type(Edit(window, "yEdit"), c.y);
        Type(Edit(window, "xEdit"), c.x);
        QTest::mouseClick(Tool(window, "computeButton"), Qt::LeftButton);
        QCOMPARE(prompts->shown.size(), size_t(1));
        QCOMPARE(prompts->shown[0].kind, Shown::Error);
        QCOMPARE(prompts->shown[0].text, c.message);
        QCOMPARE(ReportLines(*window), before);
    }
    // The next line is black again.
    Type(Edit(window, "yEdit"), QStringLiteral("745000"));
    Type(Edit(window, "xEdit"), QStringLiteral("1045000"));
    guitest::Action(window, "computeAction")->trigger();
    QCOMPARE(guitest::LineColour(*window, int(before.size()) + 1), QColor(0, 0, 0));
}

void MainWindowTest::realMessageBoxes()
{
    // The boxes as the program shows them, without the scripted answers.
    prompts.reset();
    // What a box looked like while it was open. It has to be copied out then, since the box is
    // gone by the time the command returns.
    struct Seen {
        QString caption, text;
        QMessageBox::Icon icon = QMessageBox::NoIcon;
        QMessageBox::StandardButtons buttons;
    };
    // Arranges the answer before the box exists: a modal box holds up the call that opens it, so
    // the test cannot reach it from the next line. `seen` is written through a reference and has
    // to live until the box has closed.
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
    Type(Edit(window, "yEdit"), QStringLiteral("abc"));
    guitest::Action(window, "computeAction")->trigger();
    QCOMPARE(error.icon, QMessageBox::Critical);
    QCOMPARE(error.caption, QStringLiteral("Chyba"));
    QCOMPARE(error.buttons, QMessageBox::StandardButtons(QMessageBox::Ok));
    QCOMPARE(error.text, QStringLiteral("Špatně zadaná hodnota: 'abc' is not a valid floating point value"));
    QVERIFY(ReportLines(*window).isEmpty());

    // The save-changes question: no icon, the program's title, Yes, No and
    // Cancel; closing it with Escape is Cancel, and New does nothing.
    Report(window)->AppendLine("Orbeta v S-JTSK");
    Seen question;
    // Pressing Escape leaves it to the box which button that means. The unchanged report checked
    // below shows that it was taken as Cancel.
    answerWith(question, [](QMessageBox* box) { QTest::keyClick(box, Qt::Key_Escape); });
    Action(window, "newAction")->trigger();
    QCOMPARE(question.icon, QMessageBox::NoIcon);
    QCOMPARE(question.caption, QStringLiteral("Kladomer"));
    QCOMPARE(question.text, QStringLiteral("Uložit změny v souboru 'Nepojmenovaný'?"));
    QCOMPARE(question.buttons, QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
    QCOMPARE(ReportLines(*window), QStringList{QStringLiteral("Orbeta v S-JTSK")});
    QVERIFY(Report(window)->isModified());
}

// Cut, copy and paste act on whatever has the focus, an input field or the report, and are greyed
// where they could do nothing. The test moves the focus from a check box to the fields and then to
// the report, watching the commands at each stop.
void MainWindowTest::clipboardCommandsFollowFocusedField()
{
    QGuiApplication::clipboard()->clear();
    Check(window, "gaussCheck")->setFocus();
    QTRY_VERIFY(Check(window, "gaussCheck")->hasFocus());
    QVERIFY(!Action(window, "cutAction")->isEnabled());
    QVERIFY(!Action(window, "copyAction")->isEnabled());
    QVERIFY(!Action(window, "pasteAction")->isEnabled());

    Type(Edit(window, "yEdit"), QStringLiteral("745000"));
    // The field has the focus after typing but no selection, so there is nothing to copy yet.
    QVERIFY(!Action(window, "copyAction")->isEnabled());
    Edit(window, "yEdit")->setSelection(0, 3);
    QVERIFY(Action(window, "cutAction")->isEnabled());
    QVERIFY(Action(window, "copyAction")->isEnabled());

    // Ctrl+C copies from the field that has the focus.
    QTest::keyClick(Edit(window, "yEdit"), Qt::Key_C, Qt::ControlModifier);
    QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("745"));
    // News of a changed clipboard may come through the event loop, so the command's state is
    // waited for.
    QTRY_VERIFY(Action(window, "pasteAction")->isEnabled());

    // The tool buttons act on the focused field too.
    Edit(window, "xEdit")->setFocus();
    // Works because a click on a tool button leaves the focus where it was. Were the button to
    // take it, there would be no field left to paste into.
    QTest::mouseClick(Tool(window, "pasteButton"), Qt::LeftButton);
    QCOMPARE(Edit(window, "xEdit")->text(), QStringLiteral("745"));
    // The arguments are a start and a length: from "745" this selects "45", so cutting leaves "7"
    // in the field and "45" on the clipboard.
    Edit(window, "xEdit")->setSelection(1, 2);
    QTest::mouseClick(Tool(window, "cutButton"), Qt::LeftButton);
    QCOMPARE(Edit(window, "xEdit")->text(), QStringLiteral("7"));
    QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("45"));
    QVERIFY(!Action(window, "cutAction")->isEnabled());

    // In the report.
    Report(window)->AppendLine("Orbeta v S-JTSK");
    Report(window)->setFocus();
    QTRY_VERIFY(Report(window)->hasFocus());
    // The report has the focus and holds a line, but without a selection copying stays greyed,
    // just as in the fields.
    QVERIFY(!Action(window, "copyAction")->isEnabled());
    Report(window)->selectAll();
    QVERIFY(Action(window, "copyAction")->isEnabled());
    Action(window, "copyAction")->trigger();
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
    // A widget gets the focus only in the active window, and the test needs a focused field that
    // can lose it later.
    window->activateWindow();
    Edit(window, "yEdit")->setFocus();
    Type(Edit(window, "yEdit"), QStringLiteral("743000"));
    Edit(window, "yEdit")->setSelection(0, 3);
    QTRY_VERIFY(Edit(window, "yEdit")->hasFocus());
    QTRY_VERIFY(Action(window, "pasteAction")->isEnabled());
    QVERIFY(Action(window, "copyAction")->isEnabled());

    // Becomes the parent of the three commands and the context of the connections made here. It is
    // destroyed when the test ends, which deletes the commands and cuts the connections; until
    // then the commands can still be examined after their window is gone.
    QObject holder;
    int switched = 0;
    QAction* paste = Action(window, "pasteAction");
    QAction* copy = Action(window, "copyAction");
    for (QAction* command : {Action(window, "cutAction"), copy, paste}) {
        // Takes the command out of the window's children, which the window deletes as it goes.
        command->setParent(&holder);
        // Connected after the commands have settled, so the counter sees just the changes that
        // come while the window is being destroyed.
        connect(command, &QAction::changed, &holder, [&switched] { ++switched; });
    }
    int focusMoves = 0;
    // Counts moves of the focus to prove that the situation really came about. Without this the
    // test would also pass if the focus had never left the field.
    connect(qApp, &QApplication::focusChanged, &holder, [&focusMoves] { ++focusMoves; });
    // Each input field changes the clipboard as it goes, which is what an
    // other program may do at any moment.
    for (QLineEdit* field : {Edit(window, "yEdit"), Edit(window, "xEdit"), Edit(window, "latDegreesEdit")})
        connect(field, &QObject::destroyed, &holder,
                [] { QGuiApplication::clipboard()->setText(QStringLiteral("1043000")); });

    // Destroys the main window alone; the rest of the fixture stays for cleanup().
    windows->mainWindow.reset();
    window = nullptr;

    QVERIFY(focusMoves > 0); // the focus did leave the field while the window went
    // No change signal means that the window's handler did not run. Had it run without a focused
    // text field, it would have greyed the commands, which the next two checks exclude as well.
    QCOMPARE(switched, 0);
    QVERIFY(paste->isEnabled());
    QVERIFY(copy->isEnabled());
}

// An open menu takes the focus away from the field, yet its items have to go by the field that had
// it. Both ways in are tried, the keyboard shortcut of the menu and a menu brought up while the
// menu bar holds the focus.
void MainWindowTest::editMenuOpenedWithKeyboardFollowsFocusedField()
{
    QGuiApplication::clipboard()->setText(QStringLiteral("1043000"));
    Type(Edit(window, "yEdit"), QStringLiteral("745000"));
    Edit(window, "yEdit")->setSelection(0, 3);
    QVERIFY(Action(window, "copyAction")->isEnabled());

    // Alt+Ú opens "Úpravy" from the keyboard; the menu bar holds the focus
    // while it is open, and the items still follow the field.
    QTest::keyClick(Edit(window, "yEdit"), Qt::Key_Uacute, Qt::AltModifier);
    QTRY_VERIFY(Menu(window, "editMenu")->isVisible());
    QVERIFY(Action(window, "cutAction")->isEnabled());
    QVERIFY(Action(window, "copyAction")->isEnabled());
    QVERIFY(Action(window, "pasteAction")->isEnabled());
    // The first Escape closes the menu, the second makes the menu bar leave its keyboard mode, so
    // the next part begins with neither active.
    QTest::keyClick(Menu(window, "editMenu"), Qt::Key_Escape);
    QTest::keyClick(window->menuBar(), Qt::Key_Escape);
    QTRY_VERIFY(!Menu(window, "editMenu")->isVisible());

    // However the menu is brought up, its state is brought up to date as it
    // opens: here the menu bar takes the focus as it does for F10 or Alt, and
    // the selection changes without the window hearing of it.
    Edit(window, "yEdit")->setFocus();
    // Keeps the field's signals back while the selection changes, so the window gets no cue to
    // refresh its commands.
    Edit(window, "yEdit")->blockSignals(true);
    Edit(window, "yEdit")->setSelection(1, 2);
    Edit(window, "yEdit")->blockSignals(false);
    // Sets the command to the wrong state by hand. If it is enabled after the menu has opened, the
    // refresh on opening must have done it.
    Action(window, "cutAction")->setEnabled(false);
    window->menuBar()->setFocus(Qt::MenuBarFocusReason);
    QTRY_VERIFY(window->menuBar()->hasFocus());
    Menu(window, "editMenu")->popup(window->mapToGlobal(QPoint(100, 100)));
    QTRY_VERIFY(Menu(window, "editMenu")->isVisible());
    QVERIFY(Action(window, "cutAction")->isEnabled());
    QVERIFY(Action(window, "pasteAction")->isEnabled());
    Action(window, "copyAction")->trigger();
    // From "745000", a start of 1 and a length of 2 give "45". This shows that the copy took the
    // selection made while the signals were blocked.
    QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("45"));
    Menu(window, "editMenu")->hide();

    // With the focus on a control that is no text field, they are greyed.
    Check(window, "gaussCheck")->setFocus();
    QTRY_VERIFY(Check(window, "gaussCheck")->hasFocus());
    Menu(window, "editMenu")->popup(window->mapToGlobal(QPoint(100, 100)));
    QTRY_VERIFY(Menu(window, "editMenu")->isVisible());
    QVERIFY(!Action(window, "copyAction")->isEnabled());
    QVERIFY(!Action(window, "pasteAction")->isEnabled());
    Menu(window, "editMenu")->hide();
}

void MainWindowTest::disabledMenuItemsShowTheirHints()
{
    // An empty clipboard and the focus on a check box leave cut, copy and paste greyed, which is
    // the state whose hints are tested.
    QGuiApplication::clipboard()->clear();
    Check(window, "gaussCheck")->setFocus();
    QTRY_VERIFY(Check(window, "gaussCheck")->hasFocus());
    window->menuBar()->setActiveAction(Menu(window, "editMenu")->menuAction());
    QTRY_VERIFY(Menu(window, "editMenu")->isVisible());
    // Paste stands in the list twice. The second time the pointer comes from an item that is
    // enabled, so moving from an enabled item to a greyed one is covered as well.
    const struct {
        QAction* item;
        QString hint;
    } items[] = {
        {Action(window, "cutAction"), "Vyjme vybraný text a vloží ho do schránky"},
        {Action(window, "copyAction"), "Zkopíruje vybraný text do schránky"},
        {Action(window, "pasteAction"), "Vloží obsah schránky"},
        {Action(window, "selectAllAction"), "Označí všechen text"},
        {Action(window, "pasteAction"), "Vloží obsah schránky"},
    };
    for (const auto& [item, hint] : items) {
        QCOMPARE(item->isEnabled(), item == Action(window, "selectAllAction"));
        // actionGeometry() is in the menu's coordinates, which mouseMove() expects too. A greyed
        // item has no widget of its own, so its place in the menu is the way to point at it.
        QTest::mouseMove(Menu(window, "editMenu"), Menu(window, "editMenu")->actionGeometry(item).center());
        QTRY_COMPARE(StatusLine(window)->currentMessage(), hint);
    }
    Menu(window, "editMenu")->hide();
}

void MainWindowTest::tabMovesFocusThroughReport()
{
    Report(window)->AppendLine("\t1:5 000\t\tPraha 7-1");
    // Clears the mark the appended line has set, so a Tab that got typed into the report would
    // show up as a modification.
    Report(window)->setModified(false);
    const QString before = Report(window)->toPlainText();
    Report(window)->setFocus();
    QTRY_VERIFY(Report(window)->hasFocus());

    // Tab leaves the report without typing into it; Shift+Tab comes back.
    QTest::keyClick(Report(window), Qt::Key_Tab);
    // The move of the focus is waited for. The text and the modified flag are compared further
    // down, once the focus has settled.
    QTRY_VERIFY(!Report(window)->hasFocus());
    QWidget* next = QApplication::focusWidget();
    QVERIFY(next && next->window() == window);
    // It goes straight on to the first field; the tool buttons take no
    // focus.
    QCOMPARE(next, static_cast<QWidget*>(Edit(window, "yEdit")));
    // Also the tool bar's own button for the buttons a narrow window cuts off.
    for (QToolButton* button : ToolBar(window)->findChildren<QToolButton*>())
        QVERIFY2(!(button->focusPolicy() & Qt::TabFocus), qPrintable(button->objectName()));
    QCOMPARE(Report(window)->toPlainText(), before);
    QVERIFY(!Report(window)->isModified());
    // Qt reports Shift+Tab as a key of its own, Key_Backtab, so sending Key_Tab with Shift would
    // not be the same event.
    QTest::keyClick(next, Qt::Key_Backtab, Qt::ShiftModifier);
    QTRY_VERIFY(Report(window)->hasFocus());

    // In the geographic mode the first field is the latitude's degrees.
    Radio(window, "geographicButton")->click();
    Report(window)->setFocus();
    QTRY_VERIFY(Report(window)->hasFocus());
    QTest::keyClick(Report(window), Qt::Key_Tab);
    QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget*>(Edit(window, "latDegreesEdit")));
    QTest::keyClick(Edit(window, "latDegreesEdit"), Qt::Key_Tab);
    QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget*>(Edit(window, "latMinutesEdit")));
    Radio(window, "sjtskButton")->click();

    // Focus reaches the report from the field before it, too.
    Report(window)->previousInFocusChain()->setFocus();
    // Asks which widget really has the focus after setFocus(), since the key has to be sent to
    // that one.
    QWidget* before_report = QApplication::focusWidget();
    QTest::keyClick(before_report, Qt::Key_Tab);
    QTRY_VERIFY(Report(window)->hasFocus());

    // The report stays editable: typing still types, a tab still pastes.
    Report(window)->moveCursor(QTextCursor::End);
    QTest::keyClicks(Report(window), QStringLiteral(" x"));
    QVERIFY(Report(window)->toPlainText().endsWith(QStringLiteral("Praha 7-1 x")));
    QVERIFY(Report(window)->isModified());
    // The Tab key moves the focus, but a tab inside pasted text is still text. Report lines
    // contain tabs, so a pasted one must keep them.
    QGuiApplication::clipboard()->setText(QStringLiteral("a\tb"));
    Action(window, "pasteAction")->trigger();
    QVERIFY(Report(window)->toPlainText().endsWith(QStringLiteral("Praha 7-1 xa\tb")));
}

void MainWindowTest::selectAllAlwaysSelectsReport()
{
    window->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(window));
    Report(window)->AppendLine("Souřadnice v S-JTSK");
    Report(window)->AppendLine("\tY = 745 000,000");
    // QTextCursor::selectedText() puts the paragraph separator U+2029 between lines and not a
    // newline, so the expected text has to be joined with it.
    const QString wholeReport =
        QStringLiteral("Souřadnice v S-JTSK") + QChar(QChar::ParagraphSeparator) + QStringLiteral("\tY = 745 000,000");

    // Ctrl+A in a field selects the field's text, and what is typed then
    // replaces it.
    Type(Edit(window, "yEdit"), QStringLiteral("745000"));
    // Begins with a part of the text selected, so that Ctrl+A visibly has something to extend.
    Edit(window, "yEdit")->setSelection(0, 2);
    QTest::keyClick(Edit(window, "yEdit"), Qt::Key_A, Qt::ControlModifier);
    QCOMPARE(Edit(window, "yEdit")->selectedText(), QStringLiteral("745000"));
    QVERIFY(!Report(window)->textCursor().hasSelection());
    QTest::keyClicks(Edit(window, "yEdit"), QStringLiteral("743"));
    QCOMPARE(Edit(window, "yEdit")->text(), QStringLiteral("743"));

    // The menu item selects the whole report from a field all the same, and
    // the field keeps the focus.
    Edit(window, "yEdit")->setSelection(0, 2);
    Action(window, "selectAllAction")->trigger();
    QCOMPARE(Report(window)->textCursor().selectedText(), wholeReport);
    // The field holds "743" now and its first two characters were selected, so "74" shows that the
    // menu's command did not touch the field.
    QCOMPARE(Edit(window, "yEdit")->selectedText(), QStringLiteral("74"));
    QVERIFY(Edit(window, "yEdit")->hasFocus());

    // In the report Ctrl+A is the menu's command.
    QTextCursor cursor(Report(window)->document());
    // A cursor made from the document stands at its start with nothing selected. Setting it
    // removes the selection the menu's command has left, which would otherwise make the last check
    // pass without any key.
    Report(window)->setTextCursor(cursor);
    Report(window)->setFocus();
    QTRY_VERIFY(Report(window)->hasFocus());
    // The report could select its text by itself on Ctrl+A. Counting the action's signal shows
    // that the key went through the menu's command.
    QSignalSpy chosen(Action(window, "selectAllAction"), &QAction::triggered);
    QTest::keyClick(Report(window), Qt::Key_A, Qt::ControlModifier);
    QCOMPARE(chosen.count(), 1);
    QCOMPARE(Report(window)->textCursor().selectedText(), wholeReport);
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
        {Action(window, "newAction"), QKeySequence("Ctrl+N")},     {Action(window, "openAction"), QKeySequence("Ctrl+O")},
        {Action(window, "saveAction"), QKeySequence("Ctrl+S")},    {Action(window, "printAction"), QKeySequence("Ctrl+P")},
        {Action(window, "wordWrapAction"), QKeySequence("Ctrl+W")},
        {Action(window, "computeAction"), QKeySequence("Ctrl+U")}, {Action(window, "showOnMapAction"), QKeySequence("Ctrl+M")},
        {Action(window, "aboutAction"), QKeySequence("F1")},
        {Action(window, "pasteCoordinatesAction"), QKeySequence("Ctrl+Shift+V")},
        {Action(window, "openStreetMapAction"), QKeySequence("Ctrl+Shift+M")},
        {Action(window, "findAction"), QKeySequence("Ctrl+F")},
        {Action(window, "findNextAction"), QKeySequence("F3")},
        {Action(window, "findPreviousAction"), QKeySequence("Shift+F3")},
    };
    // Cuts the connections from each command to the window, so that no dialog, box or map opens
    // while the keys are sent. disconnect() returns false if there was nothing to cut, so the
    // check also shows that each command was connected to the window.
    for (const auto& [command, key] : commands)
        QVERIFY(disconnect(command, &QAction::triggered, window, nullptr));
    window->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(window));

    QList<QLineEdit*> fields{Edit(window, "yEdit"), Edit(window, "xEdit")};
    // The first round takes the S-JTSK fields, the second the geographic ones. The mode is
    // switched before the second, because hidden fields cannot take the focus.
    for (int mode = 0; mode < 2; ++mode) {
        if (mode == 1) {
            Radio(window, "geographicButton")->click();
            fields = {Edit(window, "latDegreesEdit"), Edit(window, "latMinutesEdit"), Edit(window, "latSecondsEdit"), Edit(window, "lonDegreesEdit"), Edit(window, "lonMinutesEdit"), Edit(window, "lonSecondsEdit")};
        }
        for (QLineEdit* field : fields) {
            field->setText(QStringLiteral("49,5"));
            field->setFocus();
            QTRY_VERIFY(field->hasFocus());
            for (const auto& [command, key] : commands) {
                // A new spy for each key, so a count of 1 means this key reached its command
                // exactly once. 0 would mean that the field had kept it.
                QSignalSpy reached(command, &QAction::triggered);
                // With the cursor in the middle of "49,5" a deletion to either side would change
                // the text. At one of the ends, one of the two would go unnoticed.
                field->setCursorPosition(2);
                QTest::keySequence(field, key);
                QVERIFY2(reached.count() == 1,
                         qPrintable(field->objectName() + QLatin1Char(' ') + key.toString()));
                QCOMPARE(field->text(), QStringLiteral("49,5"));
            }
        }
    }

    Report(window)->AppendLine("Orbeta v S-JTSK");
    Report(window)->setFocus();
    QTRY_VERIFY(Report(window)->hasFocus());
    for (const auto& [command, key] : commands) {
        QSignalSpy reached(command, &QAction::triggered);
        // Text follows a key the report wrongly took as typing, so the single line is compared
        // after each key.
        Report(window)->moveCursor(QTextCursor::End);
        QTest::keySequence(Report(window), key);
        QVERIFY2(reached.count() == 1, qPrintable(key.toString()));
        QCOMPARE(ReportLines(*window), QStringList{QStringLiteral("Orbeta v S-JTSK")});
    }
}

void MainWindowTest::deleteAndClear()
{
    Report(window)->AppendLine("Bod leží mimo území ČSR", kladomer::ReportColour::Red);
    Report(window)->setModified(false);
    // With nothing selected the command has nothing to delete, and it must not mark the report as
    // modified either.
    Action(window, "deleteAction")->trigger();
    QCOMPARE(ReportLines(*window), QStringList{QStringLiteral("Bod leží mimo území ČSR")});
    QVERIFY(!Report(window)->isModified());

    QTextCursor cursor(Report(window)->document());
    // Positions 4 to 9 cover "leží " with its space: "Bod " takes 0 to 3, and "mimo" begins at 9.
    // What is left reads "Bod mimo území ČSR".
    cursor.setPosition(4);
    cursor.setPosition(9, QTextCursor::KeepAnchor);
    Report(window)->setTextCursor(cursor);
    Action(window, "deleteAction")->trigger();
    QCOMPARE(ReportLines(*window), QStringList{QStringLiteral("Bod mimo území ČSR")});
    QVERIFY(Report(window)->isModified());

    // Clearing a report that holds lines is a change: they live on only in
    // the undo history.
    window->document().setFileName(QStringLiteral("/tmp/report.rtf"));
    // Pretends the report was just saved, so that the modified flag found after clearing comes
    // from the clearing.
    Report(window)->setModified(false);
    QTest::mouseClick(Tool(window, "clearButton"), Qt::LeftButton);
    QVERIFY(Report(window)->document()->isEmpty());
    QVERIFY(Report(window)->isModified());
    // Clearing empties the report but keeps its file name, unlike the New command, which goes back
    // to "Nepojmenovaný".
    QCOMPARE(window->document().fileName(), QStringLiteral("/tmp/report.rtf"));
    Report(window)->AppendLine("x");
    Action(window, "clearAction")->trigger();
    QVERIFY(Report(window)->document()->isEmpty());
    // An empty report cleared is no change.
    Report(window)->Clear();
    // The report was emptied directly before this, so the command finds nothing to remove. The
    // flag has to stay clear, or leaving the program would ask about an empty report.
    Action(window, "clearAction")->trigger();
    QVERIFY(!Report(window)->isModified());
}

// A run, a clearing and a paste are one undo step each. The list of sheets that can be saved goes
// with them: whenever an undo or redo takes a run's lines out or brings them back,
// saveSheetsAction has to follow.
void MainWindowTest::undoTakesBackEachStepOfTheReport()
{
    // The keys reach the window's commands only in the active window.
    window->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(window));
    Type(Edit(window, "yEdit"), QStringLiteral("743210,5"));
    Type(Edit(window, "xEdit"), QStringLiteral("1043210,75"));
    Check(window, "gaussCheck")->setChecked(true);
    Action(window, "computeAction")->trigger();
    // The HTML form contains colours and formatting besides the text, so comparing it shows that
    // undo brings the lines back as they looked.
    const QString firstRun = Report(window)->document()->toHtml();
    QVERIFY(ReportLines(*window).size() > 10);

    // Vymazat, then Ctrl+Z in the report: every line back in its colour.
    QTest::mouseClick(Tool(window, "clearButton"), Qt::LeftButton);
    QVERIFY(Report(window)->document()->isEmpty());
    QVERIFY(Report(window)->isModified());
    Report(window)->setFocus();
    // No run is left in the report, so there are no sheets to save.
    QVERIFY(!Action(window, "saveSheetsAction")->isEnabled());
    QTest::keyClick(Report(window), Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(Report(window)->document()->toHtml(), firstRun);
    // The run's sheets come back with its lines.
    QVERIFY(Action(window, "saveSheetsAction")->isEnabled());
    // Redo by either key, undo by the menu's command.
    for (const QKeySequence& redo : {QKeySequence("Ctrl+Shift+Z"), QKeySequence("Ctrl+Y")}) {
        // Each round repeats the clearing with one of the two redo keys and takes it back from the
        // menu, so both rounds begin and end with the first run in the report.
        QTest::keySequence(Report(window), redo);
        QVERIFY2(Report(window)->document()->isEmpty(), qPrintable(redo.toString()));
        QVERIFY(!Action(window, "saveSheetsAction")->isEnabled());
        Action(window, "undoAction")->trigger();
        QCOMPARE(Report(window)->document()->toHtml(), firstRun);
        QVERIFY(Action(window, "saveSheetsAction")->isEnabled());
    }
    // Taken back to before the run, nothing is left to save.
    Action(window, "undoAction")->trigger();
    QVERIFY(Report(window)->document()->isEmpty());
    QVERIFY(!Action(window, "saveSheetsAction")->isEnabled());
    Action(window, "redoAction")->trigger();
    // Redoing brings back the run together with its sheets, which sets the stage for the second
    // run below.
    QVERIFY(Action(window, "saveSheetsAction")->isEnabled());

    // A second compute run is one step, and so is a paste into the report.
    Action(window, "computeAction")->trigger();
    QVERIFY(ReportLines(*window).size() > 20);
    Report(window)->setFocus();
    Report(window)->moveCursor(QTextCursor::End);
    QGuiApplication::clipboard()->setText(QStringLiteral("vložená poznámka"));
    Action(window, "pasteAction")->trigger();
    QVERIFY(ReportLines(*window).last().endsWith(QStringLiteral("vložená poznámka")));
    // The first undo removes the paste, the second the whole second run, however many lines it
    // has. If a run took several steps, two undos would not lead back to the first.
    Action(window, "undoAction")->trigger();
    Action(window, "undoAction")->trigger();
    QCOMPARE(Report(window)->document()->toHtml(), firstRun);
    QVERIFY(Action(window, "redoAction")->isEnabled());

    // Ctrl+Z in an input field takes back its own typing, not the report's.
    QLineEdit* y = Edit(window, "yEdit");
    y->setFocus();
    QTRY_VERIFY(y->hasFocus());
    // setText() also clears the field's own undo history, so the "9" typed next is the only thing
    // Ctrl+Z can take back there.
    y->setText(QStringLiteral("743210,5"));
    QTest::keyClicks(y, QStringLiteral("9"));
    QTest::keyClick(y, Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(y->text(), QStringLiteral("743210,5"));
    // The report also had steps to undo, and none of them was used up by the key in the field.
    QCOMPARE(Report(window)->document()->toHtml(), firstRun);

    // Cleared and then closed: the lines are not lost without a question.
    Action(window, "clearAction")->trigger();
    // The answer is set out before the question comes. Cancel makes close() return false, so the
    // window stays for the second question.
    prompts->answers = {QMessageBox::Cancel};
    QVERIFY(!window->close());
    QCOMPARE(prompts->shown.size(), size_t(1));
    QCOMPARE(prompts->shown[0].text, QStringLiteral("Uložit změny v souboru 'Nepojmenovaný'?"));
    prompts->answers = {QMessageBox::Cancel};
    Action(window, "newAction")->trigger();
    // The list still holds the question from closing, so New asking as well makes two.
    QCOMPARE(prompts->shown.size(), size_t(2));
}

void MainWindowTest::findInReportIgnoresCaseAndGoesRound()
{
    // The keys reach the window's commands only in the active window.
    window->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(window));
    for (const char* line : {"Orbeta v S-JTSK", "Základní mapa", "ORBETA druhá", "poslední"})
        Report(window)->AppendLine(line);
    Report(window)->moveCursor(QTextCursor::Start);
    Report(window)->setFocus();
    QTest::keyClick(Report(window), Qt::Key_F, Qt::ControlModifier);
    // The dialog is a child of the main window and not modal, so it can be looked up after the key
    // and used while the window goes on working.
    auto* dialog = window->findChild<QDialog*>(QStringLiteral("findTextDialog"));
    QVERIFY(dialog && dialog->isVisible());
    Edit(dialog, "findTextEdit")->setText(QStringLiteral("orbeta"));

    // Forwards from the start, on round the end; backwards; F3 and Shift+F3
    // once the dialog is closed.
    const struct {
        const char* how;
        int line;
    } steps[] = {{"next", 0}, {"next", 2}, {"next", 0}, {"previous", 2}, {"F3", 0}, {"Shift+F3", 2}};
    for (const auto& [how, line] : steps) {
        const QString step = QString::fromLatin1(how);
        if (step == QLatin1String("next"))
            QTest::mouseClick(guitest::Find<QPushButton>(dialog, "findNextButton"), Qt::LeftButton);
        else if (step == QLatin1String("previous"))
            QTest::mouseClick(guitest::Find<QPushButton>(dialog, "findPreviousButton"), Qt::LeftButton);
        else {
            // The dialog has to be out of the way, as the keys are meant for the main window. The
            // text searched for must be remembered without it.
            dialog->hide();
            Report(window)->setFocus();
            // The step's name is also the text of its key, so it can be turned into the key
            // sequence directly.
            QTest::keySequence(Report(window), QKeySequence(step));
        }
        const QTextCursor found = Report(window)->textCursor();
        QCOMPARE(found.selectedText().toLower(), QStringLiteral("orbeta"));
        QVERIFY2(found.blockNumber() == line, qPrintable(step));
    }

    // A text the report does not hold leaves the cursor and says so.
    dialog->show();
    Edit(dialog, "findTextEdit")->setText(QStringLiteral("Křovák"));
    // The end of the last match. A search that finds nothing must leave the cursor there and not
    // at the start or the end of the report.
    const int before = Report(window)->textCursor().position();
    QTest::mouseClick(guitest::Find<QPushButton>(dialog, "findNextButton"), Qt::LeftButton);
    QCOMPARE(Report(window)->textCursor().position(), before);
    QCOMPARE(Label(dialog, "findResultLabel")->text(), QStringLiteral("Text „Křovák“ ve výpisu není."));
    QCOMPARE(guitest::StatusLine(window)->currentMessage(), Label(dialog, "findResultLabel")->text());
    dialog->hide();
}

void MainWindowTest::viewSwitches()
{
    QTest::keyClick(Edit(window, "yEdit"), Qt::Key_W, Qt::ControlModifier);
    QVERIFY(Action(window, "wordWrapAction")->isChecked());
    // Wrapped lines fit the width, so the horizontal scroll bar goes away with them. The vertical
    // one stays in both states, even with the report empty as it is here.
    QCOMPARE(Report(window)->lineWrapMode(), QTextEdit::WidgetWidth);
    QVERIFY(!Report(window)->horizontalScrollBar()->isVisible());
    QVERIFY(Report(window)->verticalScrollBar()->isVisible());
    Action(window, "wordWrapAction")->trigger();
    QVERIFY(!Action(window, "wordWrapAction")->isChecked());
    QVERIFY(Report(window)->horizontalScrollBar()->isVisible());
    QVERIFY(Report(window)->verticalScrollBar()->isVisible());

    // The tool bar leaves its strip empty: nothing moves.
    const QRect report = Report(window)->geometry();
    // Recorded before the tool bar is hidden: neither the report nor the fields may move into its
    // place.
    const QRect field = Edit(window, "yEdit")->geometry();
    Action(window, "toolBarAction")->trigger();
    QVERIFY(!ToolBar(window)->isVisible());
    QVERIFY(!Action(window, "toolBarAction")->isChecked());
    QCOMPARE(Report(window)->geometry(), report);
    QCOMPARE(Edit(window, "yEdit")->geometry(), field);
    Action(window, "toolBarAction")->trigger();
    QVERIFY(ToolBar(window)->isVisible());
    QVERIFY(Action(window, "toolBarAction")->isChecked());

    // The status bar gives its height to the report and takes it back; the
    // report reaches the bar (or the window's bottom) whatever was resized
    // in between.
    const auto reportReachesBottom = [this] {
        // Maps the point one row below the report, since its height counts from 0. That row is
        // where the status bar begins, or the window ends, so no + 1 is needed here.
        const int reportBottom = Report(window)->mapTo(window, QPoint(0, Report(window)->height())).y();
        return StatusLine(window)->isVisible() ? reportBottom == StatusLine(window)->y() : reportBottom == window->height();
    };
    QVERIFY(reportReachesBottom());
    // Taken while the bar is in sight; it is the amount by which the report has to grow when the
    // bar goes.
    const int barHeight = StatusLine(window)->height();
    Action(window, "statusBarAction")->trigger();
    QVERIFY(!StatusLine(window)->isVisible());
    QVERIFY(!Action(window, "statusBarAction")->isChecked());
    QTRY_COMPARE(Report(window)->height(), report.height() + barHeight);
    QVERIFY(reportReachesBottom());
    // The window is resized while the bar is hidden, then the bar comes back. With a report 400
    // high and a bar of 20 the heights are 420, 480 after the resize, 460 with the bar again, and
    // 400 at the old window size.
    window->resize(window->size() + QSize(40, 60));
    QTRY_COMPARE(Report(window)->height(), report.height() + barHeight + 60);
    QVERIFY(reportReachesBottom());
    Action(window, "statusBarAction")->trigger();
    QVERIFY(StatusLine(window)->isVisible());
    QVERIFY(Action(window, "statusBarAction")->isChecked());
    QTRY_COMPARE(Report(window)->height(), report.height() + 60);
    QVERIFY(reportReachesBottom());
    window->resize(window->size() - QSize(40, 60));
    // The whole geometry is compared, not the height alone, so the steps must have left no shift
    // behind.
    QTRY_COMPARE(Report(window)->geometry(), report);
    QVERIFY(reportReachesBottom());
}

// The input mode decides which map opens: the Czech one for S-JTSK, the world map for geographic
// coordinates. The fields are empty here, so a map has to open without a point as well.
void MainWindowTest::mapCommandChoosesWindowByMode()
{
    QTest::mouseClick(Tool(window, "showOnMapButton"), Qt::LeftButton);
    QVERIFY(windows->czechMap->isVisible());
    QVERIFY(!windows->worldMap->isVisible());
    windows->czechMap->hide();

    Radio(window, "geographicButton")->click();
    Action(window, "showOnMapAction")->trigger();
    QVERIFY(windows->worldMap->isVisible());
    QVERIFY(!windows->czechMap->isVisible());
    windows->worldMap->hide();
    QVERIFY(window->isVisible());
}

void MainWindowTest::aboutBoxOnF1()
{
    bool wasShown = false;
    // Arranged before the key is sent, because the modal box holds up keyClick() until it is
    // closed. By the next line `wasShown` is therefore settled.
    guitest::AnswerNextModal([&](QWidget* modal) {
        // Compares the pointers, so some other dialog opening on F1 would not pass for the About
        // box.
        wasShown = modal == windows->aboutDialog;
        static_cast<QDialog*>(modal)->accept();
    });
    QTest::keyClick(Edit(window, "yEdit"), Qt::Key_F1);
    QVERIFY(wasShown);
    QVERIFY(!windows->aboutDialog->isVisible());
}

void MainWindowTest::secondaryWindowsMadeWhenFirstShown()
{
    // Starts the windows through the program's own function and not through the fixture, as the
    // point is which of them exist right after the start.
    const std::unique_ptr<ProgramWindows> program = StartProgramWindows();
    MainWindow* started = program->mainWindow.get();
    started->show();
    QVERIFY(QTest::qWaitForWindowExposed(started));
    // The windows are held by pointers that stay null until the first use.
    QVERIFY(!program->czechMap && !program->worldMap);
    QVERIFY(!started->findChild<AboutDialog*>());

    // The map command makes both maps and shows the one of the input mode.
    Edit(started, "yEdit")->setText(QStringLiteral("743000"));
    Edit(started, "xEdit")->setText(QStringLiteral("1043000"));
    Action(started, "showOnMapAction")->trigger();
    QVERIFY(program->czechMap && program->worldMap);
    QTRY_VERIFY(program->czechMap->isVisible());
    // Remembered to show that the second command brings back the same window and does not make a
    // new one.
    MapWindow* czech = program->czechMap.get();
    program->czechMap->close();
    Action(started, "showOnMapAction")->trigger();
    QCOMPARE(program->czechMap.get(), czech);
    program->czechMap->close();

    // The About box, made on F1, shows its figures both times it opens.
    QStringList figures;
    // The first round makes the box, the second opens it again. The amount of memory must be
    // filled in both times, and the two texts must be equal.
    for (int i = 0; i < 2; ++i) {
        guitest::AnswerNextModal([&](QWidget* modal) {
            if (auto* about = qobject_cast<AboutDialog*>(modal))
                figures << about->findChild<QLabel*>(QStringLiteral("physicalMemoryLabel"))->text();
            static_cast<QDialog*>(modal)->accept();
        });
        Action(started, "aboutAction")->trigger();
    }
    QCOMPARE(figures.size(), 2);
    QVERIFY(figures[0].endsWith(QStringLiteral(" KB")));
    QCOMPARE(figures[1], figures[0]);
    // Counts the dialogs under the window, so a box made anew at each opening would be found out.
    QCOMPARE(started->findChildren<AboutDialog*>().size(), 1);
    // Keeps the report unmodified, so taking the program down has no changes to ask about.
    Report(started)->setModified(false);
}

void MainWindowTest::unhandledFailureIsShownAndProgramGoesOn()
{
    // A button made for this test that stands for any handler that fails. It belongs to the
    // central widget, so its click goes through the same event delivery as the window's own
    // buttons.
    auto* failing = new QPushButton(QStringLiteral("fail"), window->centralWidget());
    failing->setGeometry(600, 40, 60, 20);
    failing->show();
    // The exception leaves the handler uncaught. Its text is what has to appear in the error box,
    // and the program has to go on afterwards.
    connect(failing, &QPushButton::clicked, failing, [] { throw std::runtime_error("Disk není připraven"); });
    QTest::mouseClick(failing, Qt::LeftButton);
    QCOMPARE(prompts->shown.size(), size_t(1));
    QCOMPARE(prompts->shown[0].kind, Shown::Error);
    QCOMPARE(prompts->shown[0].text, QStringLiteral("Disk není připraven"));

    // The window still works.
    QVERIFY(window->isVisible());
    Type(Edit(window, "yEdit"), QStringLiteral("745000"));
    Type(Edit(window, "xEdit"), QStringLiteral("1045000"));
    QTest::mouseClick(Tool(window, "computeButton"), Qt::LeftButton);
    // value() gives an empty string when the report has no line, so a run that did nothing fails
    // the comparison and does not read past the list.
    QCOMPARE(ReportLines(*window).value(0), QStringLiteral("Souřadnice v S-JTSK"));
    delete failing;
}

void MainWindowTest::secondRunIsScrolledIntoView()
{
    // Two runs of all four series are much longer than the view: after the
    // second, its first line is in sight and the first run's is not.
    Type(Edit(window, "yEdit"), QStringLiteral("745000"));
    Type(Edit(window, "xEdit"), QStringLiteral("1045000"));
    for (const char* series : {"gaussCheck", "largeScaleCheck", "sjtskSheetsCheck", "nomenclatureCheck"})
        Check(window, series)->setChecked(true);
    guitest::Action(window, "computeAction")->trigger();
    // The number of paragraphs after the first run is also the index at which the second one
    // begins: 40 paragraphs have the indexes 0 to 39, so the next run starts at 40.
    const int firstRun = Report(window)->document()->blockCount();
    QVERIFY(LineInView(Report(window), 0));
    // Another point, but the same kind of run, so its length is about the same.
    Type(Edit(window, "yEdit"), QStringLiteral("650000"));
    Action(window, "computeAction")->trigger();
    // Allows the second run to be one paragraph shorter than the first: after 40 paragraphs there
    // have to be at least 79.
    QVERIFY(Report(window)->document()->blockCount() > 2 * firstRun - 2);
    QCOMPARE(ReportLines(*window).value(firstRun), QStringLiteral("Souřadnice v S-JTSK"));
    QVERIFY(LineInView(Report(window), firstRun));
    // It stands at the top: the first run is out of sight.
    QVERIFY(!LineInView(Report(window), firstRun - 1));
    QVERIFY(!LineInView(Report(window), 0));

    // A run that fails scrolls nothing.
    const int scrolled = Report(window)->verticalScrollBar()->value();
    // Moves the view away from the place the second run left it in, so a failed run that scrolled
    // would be noticed.
    Report(window)->verticalScrollBar()->setValue(0);
    Type(Edit(window, "yEdit"), QStringLiteral("abc"));
    guitest::Action(window, "computeAction")->trigger();
    QCOMPARE(Report(window)->verticalScrollBar()->value(), 0);
    // Shows that the view had been scrolled before it was set to 0. Otherwise the 0 found after
    // the failed run would prove nothing.
    QVERIFY(scrolled > 0);
}

void MainWindowTest::reportKeepsItsPaperUnderADarkTheme()
{
    // A dark desktop theme: light text on dark grey.  The report stays white
    // paper with its own inks, and each ink reads on it.
    windows.reset();
    const QPalette desktop = QApplication::palette();
    // A failed check returns from the test early, and the guard puts the palette back even then.
    // Without it the tests that follow would run under the dark theme.
    const auto restore = qScopeGuard([desktop] { QApplication::setPalette(desktop); });
    QPalette dark = desktop;
    // A palette keeps its colours separately for active, inactive and disabled widgets. A group
    // left out would go on with the light theme's colours.
    for (const QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        dark.setColor(group, QPalette::Window, QColor(53, 53, 53));
        dark.setColor(group, QPalette::WindowText, Qt::white);
        dark.setColor(group, QPalette::Base, QColor(42, 42, 42));
        dark.setColor(group, QPalette::Text, Qt::white);
    }
    // Set before the windows are made, so they come up under the dark theme. Below it is set once
    // more to stand for a change while the program runs.
    QApplication::setPalette(dark);
    windows = std::make_unique<guitest::Windows>();
    window = windows->mainWindow.get();
    // The theme may also change while the program runs.
    QApplication::setPalette(dark.resolve(QPalette()));

    ReportView* report = Report(window);
    const QColor ground = report->palette().color(QPalette::Base);
    QCOMPARE(ground, QColor(Qt::white));
    QCOMPARE(report->palette().color(QPalette::Text), QColor(Qt::black));
    // Looks at a painted pixel as well, since the palette alone does not show what gets drawn. The
    // report is empty, so the pixel near the corner is bare paper.
    QCOMPARE(report->viewport()->grab().toImage().pixelColor(5, 5), QColor(Qt::white));
    for (const auto colour : {kladomer::ReportColour::Black, kladomer::ReportColour::Blue,
                              kladomer::ReportColour::Green, kladomer::ReportColour::Red}) {
        // 4.5 is the least ratio WCAG asks for normal text. On white, whose luminance is 1, a
        // green of 0, 128, 0 has 1.05 / 0.204, about 5.1, and a red of 204, 0, 0 about 5.9.
        const double contrast = Contrast(guitest::ReportInk(colour), ground);
        QVERIFY2(contrast >= 4.5, qPrintable(QStringLiteral("%1 on the report: %2 : 1").arg(guitest::ReportInk(colour).name()).arg(contrast)));
    }
    // The window around the report follows the theme.
    QCOMPARE(window->palette().color(QPalette::Window), QColor(53, 53, 53));
}

void MainWindowTest::dialogsReadUnderADarkTheme()
{
    // Light text on dark grey, as a dark desktop theme has it.
    const QPalette desktop = QApplication::palette();
    const auto restore = qScopeGuard([desktop] { QApplication::setPalette(desktop); });
    QPalette dark = desktop;
    for (const QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        dark.setColor(group, QPalette::Window, QColor(53, 53, 53));
        dark.setColor(group, QPalette::WindowText, QColor(238, 238, 236));
        dark.setColor(group, QPalette::Base, QColor(45, 45, 45));
        dark.setColor(group, QPalette::Text, QColor(238, 238, 236));
        dark.setColor(group, QPalette::Button, QColor(60, 60, 60));
        dark.setColor(group, QPalette::ButtonText, QColor(238, 238, 236));
    }
    // The same checks run under the desktop's own palette first, then under the dark one.
    for (const QPalette& palette : {desktop, dark}) {
        QApplication::setPalette(palette);
        // The name in the messages and picture files comes from the palette itself: the dark
        // window colour has a lightness of 53, below the middle of 128.
        const QString theme = palette.color(QPalette::Window).lightness() < 128 ? QStringLiteral("dark")
                                                                                  : QStringLiteral("light");
        const auto expectReads = [&](QWidget* widget, const QString& what) {
            // A hidden label has nothing to read, and a blank picture would measure 1 and fail.
            // Labels that a given text leaves unused are skipped this way.
            if (!widget->isVisible() || widget->size().isEmpty())
                return;
            const double contrast = PaintedContrast(widget);
            QVERIFY2(contrast >= 4.5, qPrintable(QStringLiteral("%1, %2 (%3): %4 : 1")
                                                     .arg(theme, what, widget->objectName())
                                                     .arg(contrast, 0, 'f', 2)));
        };
        // The previews: each colour of the report's lines.
        for (const char* text : {"48 N 2 E", "50S 14E", "-742798,75 -1043010,48"}) {
            // A new dialog for each text, so nothing from the previous reading can remain in the
            // labels.
            PasteDialog paste;
            paste.show();
            QVERIFY(QTest::qWaitForWindowExposed(&paste));
            Edit(&paste, "pasteTextEdit")->setText(QString::fromLatin1(text));
            // Lets the labels take their new text, size and visibility before their pictures are
            // taken.
            QApplication::processEvents();
            for (const char* label : {"pasteReadingLabel", "pasteNoteLabel", "pastePlaneLabel"})
                expectReads(Label(&paste, label), QString::fromLatin1(text));
            if (!qEnvironmentVariableIsEmpty("KLADOMER_SHOTS"))
                paste.grab().save(QDir(qEnvironmentVariable("KLADOMER_SHOTS"))
                                      .filePath(QStringLiteral("paste_%1_%2.png").arg(theme).arg(qHash(QByteArray(text)))));
        }
        for (const char* text : {"M-33-65-D-b-3", "W-33"}) {
            // The first text names a sheet and gets a preview in the report's black; the second
            // names none, so the reason is shown in red. Both colours have to read on the dialog's
            // ground.
            FindSheetDialog find;
            find.show();
            QVERIFY(QTest::qWaitForWindowExposed(&find));
            Edit(&find, "sheetNameEdit")->setText(QString::fromLatin1(text));
            QApplication::processEvents();
            for (const char* label : {"sheetHeadingLabel", "sheetPreviewLabel"})
                expectReads(Label(&find, label), QString::fromLatin1(text));
        }
        // The About box on the palette's roles.
        AboutDialog about(kladomer::MemoryStatus{8388608ull * 1024, 75, 2097152ull * 1024});
        about.show();
        QVERIFY(QTest::qWaitForWindowExposed(&about));
        // Labels that hold a picture are left out, as the measured ratio is meant for text.
        for (QLabel* label : about.findChildren<QLabel*>())
            if (label->pixmap().isNull())
                expectReads(label, QStringLiteral("About"));
        // The description is a text view, which paints its text on its viewport, so that is the
        // widget to measure.
        expectReads(about.findChild<QTextEdit*>(QStringLiteral("descriptionView"))->viewport(), QStringLiteral("About"));
        if (!qEnvironmentVariableIsEmpty("KLADOMER_SHOTS"))
            about.grab().save(QDir(qEnvironmentVariable("KLADOMER_SHOTS")).filePath(QStringLiteral("about_%1.png").arg(theme)));
        about.hide();
    }
}

void MainWindowTest::panelLaidOutInEveryStyle()
{
    // The panel stands on layouts: in each style Qt has here it reads as
    // designed, in both modes.
    const QString before = QApplication::style()->name();
    // The name is stored and not the style object, because setStyle() deletes the old style. The
    // guard brings it back on an early return as well.
    const auto restore = qScopeGuard([before] { QApplication::setStyle(before); });
    for (const QString& style : QStyleFactory::keys()) {
        // The windows go before the style changes and are made again after it, so their sizes and
        // layouts are worked out with the new style from the beginning.
        windows.reset();
        QApplication::setStyle(style);
        windows = std::make_unique<guitest::Windows>();
        window = windows->mainWindow.get();
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window));
        ExpectPanelLaidOut(window, style + QStringLiteral(", S-JTSK"));
        Radio(window, "geographicButton")->click();
        ExpectPanelLaidOut(window, style + QStringLiteral(", zeměpisné"));
        if (!qEnvironmentVariableIsEmpty("KLADOMER_SHOTS"))
            window->grab().save(qEnvironmentVariable("KLADOMER_SHOTS") + QStringLiteral("/main_%1.png").arg(style));
    }
}

void MainWindowTest::windowsFitTheScreen()
{
    // Run also at QT_SCALE_FACTOR=2 on a screen of 1600 by 1000 pixels
    // (KLADOMER_TEST_SCREEN names the physical size the test runs on), where
    // the designed main window is taller than the screen's 500 points.
    QScreen* screen = window->screen();
    // When the variable is set, the screen must have exactly that size. Otherwise a run meant for
    // the small screen could pass unnoticed on a larger one.
    const QString expected = qEnvironmentVariable("KLADOMER_TEST_SCREEN");
    if (!expected.isEmpty()) {
        // Qt gives sizes in scaled units: a screen of 800 by 500 with a pixel ratio of 2 has 1600
        // by 1000 physical pixels.
        const QSize physical = screen->geometry().size() * screen->devicePixelRatio();
        QCOMPARE(QStringLiteral("%1x%2").arg(physical.width()).arg(physical.height()), expected);
    }
    const QRect available = screen->availableGeometry();
    windows->czechMap->show();
    windows->worldMap->show();
    QVERIFY(QTest::qWaitForWindowExposed(windows->worldMap.get()));
    // Inside the loop `window` is the loop's own variable and hides the member. The list after the
    // colon is evaluated before that variable exists, so the member is what goes into it; after
    // the loop the name means the member again.
    for (QWidget* window : {static_cast<QWidget*>(window), static_cast<QWidget*>(windows->czechMap.get()),
                            static_cast<QWidget*>(windows->worldMap.get())}) {
        // frameGeometry() includes the title bar and borders where the window manager adds them,
        // and the available area leaves out the desktop's own bars.
        QVERIFY2(available.contains(window->frameGeometry()),
                 qPrintable(QStringLiteral("%1 at %2,%3 %4x%5 on a screen of %6x%7")
                                .arg(window->objectName())
                                .arg(window->frameGeometry().x())
                                .arg(window->frameGeometry().y())
                                .arg(window->frameGeometry().width())
                                .arg(window->frameGeometry().height())
                                .arg(available.width())
                                .arg(available.height())));
    }
    // The panel reads as designed at this scale, in both modes.
    ExpectPanelLaidOut(window, QStringLiteral("S-JTSK"));
    Radio(window, "geographicButton")->click();
    ExpectPanelLaidOut(window, QStringLiteral("zeměpisné"));
    if (!qEnvironmentVariableIsEmpty("KLADOMER_SHOTS"))
        window->grab().save(qEnvironmentVariable("KLADOMER_SHOTS") + QStringLiteral("/main_scaled.png"));
    Radio(window, "sjtskButton")->click();

    // The first window leaves room for a title bar and the desktop's bars.
    QVERIFY2(window->geometry().height() + window->fontMetrics().lineSpacing() < available.height(),
             qPrintable(QStringLiteral("%1 of %2").arg(window->geometry().height()).arg(available.height())));

    // Checks one dialog while it is open, so it has to be called from the handler of a modal one.
    // The picture's name is `what` with whatever is not a letter, digit or underscore replaced:
    // "M-33-65-(123)-412" becomes "M_33_65__123__412". A copy is changed, as replace() works in
    // place.
    const auto expectInside = [&](QWidget* dialog, const QString& what) {
        // KLADOMER_SHOTS names a folder for pictures of the dialogs, to look at.
        if (!qEnvironmentVariableIsEmpty("KLADOMER_SHOTS"))
            dialog->grab().save(QDir(qEnvironmentVariable("KLADOMER_SHOTS"))
                                    .filePath(QString(what).replace(QRegularExpression(QStringLiteral("\\W")), QStringLiteral("_"))
                                              + QStringLiteral(".png")));
        const QRect frame = dialog->frameGeometry();
        QVERIFY2(available.contains(frame), qPrintable(QStringLiteral("%1: %2,%3 %4x%5 on %6x%7")
                                                           .arg(what)
                                                           .arg(frame.x())
                                                           .arg(frame.y())
                                                           .arg(frame.width())
                                                           .arg(frame.height())
                                                           .arg(available.width())
                                                           .arg(available.height())));
    };
    // The sheet dialog with the longest previews there are, typed in: it
    // grows within the screen, and its lines wrap where they would not fit.
    for (const char* sheet : {"M-33-65-(123)-412", "M-33-65-D-b-3", "M-33-65-D-b-3 J", "Praha 7-1/4/5-2", "DCCL-ML"}) {
        // Set by the handler and checked after the command, so a dialog that failed to open cannot
        // count as one that fitted.
        bool seen = false;
        guitest::AnswerNextModal([&](QWidget* modal) {
            QTest::keyClicks(Edit(modal, "sheetNameEdit"), QString::fromLatin1(sheet));
            // The dialog grows with its preview through the event loop; measured before that, it
            // would still have its first size.
            QApplication::processEvents();
            expectInside(modal, QString::fromLatin1(sheet));
            QLabel* preview = Label(modal, "sheetPreviewLabel");
            // A label that wraps may be narrower than its size hint, so for it the limit is 0. One
            // that does not wrap has to be at least as wide as its text, or the line would be cut.
            QVERIFY2(preview->width() >= (preview->wordWrap() ? 0 : preview->sizeHint().width()), sheet);
            seen = true;
            static_cast<QDialog*>(modal)->reject();
        });
        Action(window, "findSheetAction")->trigger();
        QVERIFY2(seen, sheet);
    }
    // An error box with a long reason from a GIS library, as the real box.
    {
        // A long path without a space, so there is no blank at which the box could break it. arg()
        // below puts it into both places marked %1.
        const QString folder = QStringLiteral("/home/zememeric/Dokumenty/zakazky/2026/Praha_Holesovice_"
                                              "dokumentace_skutecneho_provedeni/vystupy_pro_GIS/listy");
        const QString reason = QStringLiteral("Listy nelze uložit do souboru '%1/listy.gpkg': sqlite3_open(%1/listy.gpkg) "
                                              "failed: unable to open database file (GDAL: "
                                              "OGR_DS_CreateLayer_failed_for_layer_sheets_with_geometry_Polygon).")
                                   .arg(folder);
        // Takes the scripted prompts out, so that error() opens the program's real box, whose size
        // is what matters here. The guard puts them back, on an early return too.
        kladomer::Prompts::install(nullptr);
        const auto reinstall = qScopeGuard([this] { kladomer::Prompts::install(prompts.get()); });
        bool seen = false;
        guitest::AnswerNextModal([&](QWidget* modal) {
            QApplication::processEvents();
            expectInside(modal, QStringLiteral("error box"));
            seen = true;
            static_cast<QDialog*>(modal)->reject();
        });
        // Returns when the handler above has closed the box, so `seen` can be checked right after
        // it.
        kladomer::Prompts::current().error(window, reason);
        QVERIFY(seen);
    }
    // A full disk under a GeoPackage: the reason on its line, GDAL's whole
    // text (kilobytes of SQL) in the box's details, the box on the screen.
    {
        QString sql = QStringLiteral("sqlite3_exec(CREATE TABLE gpkg_spatial_ref_sys (srs_name TEXT NOT NULL, srs_id "
                                     "INTEGER NOT NULL PRIMARY KEY, organization TEXT NOT NULL, ");
        // Repeats the statement until the text has at least 5000 characters, far more than a box
        // on a small screen could show.
        while (sql.size() < 5000)
            sql += QStringLiteral("definition TEXT NOT NULL, description TEXT);\nINSERT INTO gpkg_spatial_ref_sys "
                                  "VALUES ('Undefined cartesian SRS',-1,'NONE',-1,'undefined','undefined'); ");
        // strerror() gives the system's text for a full disk in the current language; the check
        // below asks for the same text again, so it does not depend on that language. The newline
        // separates the reason from what belongs in the details.
        const QString reason = QStringLiteral("Listy nelze uložit: soubor /tmp/listy.gpkg nelze vytvořit: ")
                               + QString::fromLocal8Bit(std::strerror(ENOSPC))
                               + QStringLiteral("\npodrobnosti GDAL: ") + sql + QStringLiteral(") failed: database or disk is full");
        kladomer::Prompts::install(nullptr);
        const auto reinstall = qScopeGuard([this] { kladomer::Prompts::install(prompts.get()); });
        bool seen = false;
        guitest::AnswerNextModal([&](QWidget* modal) {
            QApplication::processEvents();
            expectInside(modal, QStringLiteral("full-disk error box"));
            auto* box = qobject_cast<QMessageBox*>(modal);
            QVERIFY(box);
            // The SQL has to stay out of the main text, while the reason is in it. The details
            // begin with the line after the newline.
            QVERIFY(!box->text().contains(QStringLiteral("sqlite3_exec")));
            QVERIFY(box->text().contains(QString::fromLocal8Bit(std::strerror(ENOSPC))));
            QVERIFY(box->detailedText().startsWith(QStringLiteral("podrobnosti GDAL: sqlite3_exec")));
            seen = true;
            box->reject();
        });
        kladomer::Prompts::current().error(window, reason);
        QVERIFY(seen);
    }
    // The find dialog, not modal.
    Action(window, "findAction")->trigger();
    auto* findText = window->findChild<QDialog*>(QStringLiteral("findTextDialog"));
    QVERIFY(findText);
    // The command returns at once, because this dialog is not modal. Its frame means something
    // only after it has appeared, so that is waited for.
    QVERIFY(QTest::qWaitForWindowExposed(findText));
    QApplication::processEvents();
    expectInside(findText, QStringLiteral("find"));
    findText->hide();

    // So do the dialogs the commands open.
    for (QAction* command : {Action(window, "aboutAction"), Action(window, "pasteCoordinatesAction")}) {
        // Stays null until the handler has run, so the check after the command tells a dialog that
        // did not open from one that did not fit. The frame is copied while the dialog is open.
        QRect dialogFrame;
        guitest::AnswerNextModal([&dialogFrame](QWidget* modal) {
            dialogFrame = modal->frameGeometry();
            static_cast<QDialog*>(modal)->reject();
        });
        command->trigger();
        QVERIFY2(!dialogFrame.isNull(), qPrintable(command->objectName()));
        QVERIFY2(available.contains(dialogFrame),
                 qPrintable(QStringLiteral("%1: %2,%3 %4x%5")
                                .arg(command->objectName())
                                .arg(dialogFrame.x())
                                .arg(dialogFrame.y())
                                .arg(dialogFrame.width())
                                .arg(dialogFrame.height())));
    }

    // The main window, shrunk to the screen, still shows its whole panel and
    // a few report lines.
    QVERIFY(window->centralWidget()->width() >= window->centralWidget()->minimumWidth());
    QVERIFY(Report(window)->viewport()->height() >= 3 * Report(window)->fontMetrics().lineSpacing());
    windows->czechMap->hide();
    windows->worldMap->hide();
}

void MainWindowTest::mnemonicsAreUniqueInEveryMenu()
{
    // Each item of a menu and each menu of the bar can be chosen by its own
    // underlined letter.
    QList<QMenu*> menus{nullptr};
    // The null pointer at the front of the list stands for the menu bar itself. The bar's menus
    // follow it, and then their submenus. That loop goes by index and starts at 1: it passes over
    // the null entry, and the list may grow while it is walked, so a submenu inside a submenu is
    // reached too.
    for (const QAction* entry : window->menuBar()->actions())
        menus << entry->menu();
    // The submenus too.
    for (qsizetype i = 1; i < menus.size(); ++i)
        for (const QAction* item : menus[i]->actions())
            if (item->menu())
                menus << item->menu();
    // For the null entry the bar's own captions are taken, so two menus with the same letter are
    // found as well.
    for (const QMenu* menu : menus) {
        const QList<QAction*> items = menu ? menu->actions() : window->menuBar()->actions();
        QStringList letters;
        for (const QAction* item : items) {
            if (item->isSeparator())
                continue;
            // The letter after the ampersand is the underlined one: "Uložit j&ako..." gives "a". A
            // caption without an ampersand, or with one at its very end, fails.
            const qsizetype amp = item->text().indexOf(u'&');
            QVERIFY2(amp >= 0 && amp + 1 < item->text().size(), qPrintable(item->text()));
            // Compared in lower case, as the keyboard does not tell "&N" from "&n" when an item is
            // chosen.
            const QString letter = item->text().mid(amp + 1, 1).toLower();
            QVERIFY2(!letters.contains(letter), qPrintable(item->text() + QStringLiteral(" repeats ") + letter));
            letters << letter;
        }
    }
}

void MainWindowTest::titleShowsFileAndModifiedMark()
{
    QCOMPARE(window->windowTitle(), QStringLiteral("Nepojmenovaný[*] — Kladomer"));
    QVERIFY(!window->isWindowModified());
    Type(Edit(window, "yEdit"), QStringLiteral("745000"));
    Type(Edit(window, "xEdit"), QStringLiteral("1045000"));
    guitest::Action(window, "computeAction")->trigger();
    // The run's lines mark the report as modified, and the window has to take that over without
    // being asked.
    QVERIFY(window->isWindowModified());
    // Sets the name alone; nothing is written to disk and the file need not exist. The title shows
    // the last part of the path.
    window->document().setFileName(QStringLiteral("/tmp/body/zprava.txt"));
    QCOMPARE(window->windowTitle(), QStringLiteral("zprava.txt[*] — Kladomer"));
    // Saved, then cleared: the title marks the change again.
    Report(window)->setModified(false);
    QVERIFY(!window->isWindowModified());
    guitest::Action(window, "clearAction")->trigger();
    QVERIFY(window->isWindowModified());
    QCOMPARE(window->windowTitle(), QStringLiteral("zprava.txt[*] — Kladomer"));
    // Without this New would ask whether to save, and cleanup() fails a test in which an
    // unexpected question was asked.
    Report(window)->setModified(false);
    Action(window, "newAction")->trigger();
    QCOMPARE(window->windowTitle(), QStringLiteral("Nepojmenovaný[*] — Kladomer"));
}

void MainWindowTest::stateRememberedAcrossTwoStarts()
{
    // The first start: a fresh install, the designed state.
    windows.reset();
    // The test means something only if no state is stored yet; otherwise the first window would
    // not start fresh.
    QVERIFY(!QFileInfo::exists(kladomer::RememberedStateFile()));
    QTemporaryDir folder;
    const QString file = folder.filePath(QStringLiteral("zprava.txt"));
    {
        // The inner block closes the file, which writes it out, before the window opens it.
        QFile report(file);
        QVERIFY(report.open(QIODevice::WriteOnly));
        report.write("Souřadnice v S-JTSK\r\n");
    }
    // Answers the file dialogs from a list and records the folder they were told to start in, so
    // no real dialog appears.
    guitest::ScriptedFileDialogs dialogs;
    QRect geometry;
    {
        MainWindow first;
        first.show();
        QVERIFY(QTest::qWaitForWindowExposed(&first));
        QVERIFY(Radio(&first, "sjtskButton")->isChecked());
        Radio(&first, "geographicButton")->click();
        Check(&first, "gaussCheck")->click();
        // This series is switched on through the menu and the other through its box, so both ways
        // have to end up in the stored state.
        Action(&first, "nomenclatureAction")->trigger();
        first.resize(700, 480);
        first.move(40, 30);
        // Opening a file is what gives the program a last folder to remember.
        dialogs.openAnswers = {file};
        Action(&first, "openAction")->trigger();
        QCOMPARE(first.document().fileName(), file);
        // Read just before closing, so it holds the size and place the window really got, which
        // need not be exactly what was asked for.
        geometry = first.geometry();
        // The opened report is unmodified, so closing asks nothing and the state is written. The
        // check after the block relies on that.
        first.close();
    }
    QVERIFY(QFileInfo::exists(kladomer::RememberedStateFile()));

    // The second start finds them again; the report itself is not kept.
    MainWindow second;
    second.show();
    QVERIFY(QTest::qWaitForWindowExposed(&second));
    QVERIFY(Radio(&second, "geographicButton")->isChecked());
    QVERIFY(Edit(&second, "latDegreesEdit")->isVisible());
    QVERIFY(Check(&second, "gaussCheck")->isChecked());
    // The two series left alone must come back unticked, so the boxes are restored one by one and
    // not all switched on.
    QVERIFY(!Check(&second, "largeScaleCheck")->isChecked());
    QVERIFY(!Check(&second, "sjtskSheetsCheck")->isChecked());
    QVERIFY(Check(&second, "nomenclatureCheck")->isChecked());
    QCOMPARE(second.geometry(), geometry);
    QCOMPARE(second.document().fileName(), QStringLiteral("Nepojmenovaný"));
    QVERIFY(ReportLines(second).isEmpty());
    // An empty name stands for a cancelled dialog. What matters is the folder the dialog was
    // offered, which is compared next.
    dialogs.openAnswers = {QString()};
    Action(&second, "openAction")->trigger();
    QCOMPARE(dialogs.lastFolder, QFileInfo(file).absolutePath());
    guitest::ExpectNothingStoredButRememberedState();
    // Takes the stored state away again, so the tests that follow start without it.
    QFile::remove(kladomer::RememberedStateFile());
}

void MainWindowTest::unreadableSettingsStartAsFresh_data()
{
    // Each row is the complete content of a settings file. QTest runs the test once for each row,
    // with init() and cleanup() around it.
    QTest::addColumn<QByteArray>("content");
    // The length is passed because the first byte is zero, at which a plain C string would end.
    QTest::newRow("binary garbage") << QByteArray("\x00\xff\xfe[[[\x01=\x7f\n\xc3(", 13);
    // Here the file can be parsed, but its values cannot be used. The test expects all four boxes
    // unticked, so zmvm=1 must not tick its box either.
    QTest::newRow("values out of their range")
        << QByteArray("[input]\nmode=elsewhere\n[series]\ngauss=maybe\nzmvm=1\n"
                      "[window]\ngeometry=@ByteArray(not a geometry)\n[files]\nlastFolder=/no/such/folder\n");
    QTest::newRow("empty file") << QByteArray();
}

void MainWindowTest::unreadableSettingsStartAsFresh()
{
    QFETCH(QByteArray, content);
    windows.reset();
    const QString path = kladomer::RememberedStateFile();
    // No program has stored anything yet, so the folder for the file may not exist, and opening a
    // file does not create it.
    QVERIFY(QDir().mkpath(QFileInfo(path).absolutePath()));
    {
        // The inner block closes the file before the window reads it.
        QFile settings(path);
        QVERIFY(settings.open(QIODevice::WriteOnly));
        settings.write(content);
    }
    guitest::ScriptedFileDialogs dialogs;
    {
        // A local window with the fixture's name, so the member is hidden inside this block. It is
        // made after the bad file is in place, as the stored state is read when a window starts.
        MainWindow window;
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QVERIFY(Radio(&window, "sjtskButton")->isChecked());
        for (const char* series : {"gaussCheck", "largeScaleCheck", "sjtskSheetsCheck", "nomenclatureCheck"})
            QVERIFY2(!Check(&window, series)->isChecked(), series);
        // The designed size is 723 by 515 without the menu bar, whose height depends on font and
        // style. With a menu bar of 22 the window is 723 by 537.
        QCOMPARE(window.size(), QSize(723, 515 + window.menuBar()->sizeHint().height()));
        dialogs.openAnswers = {QString()};
        Action(&window, "openAction")->trigger();
        // The folder in the damaged file does not exist, so the dialog has to be opened without a
        // proposed one.
        QCOMPARE(dialogs.lastFolder, QString());
        // One change from the fresh state, so that the file written on closing can be told from
        // one with mere defaults.
        Check(&window, "largeScaleCheck")->click();
        window.close();
    }
    // Leaving the program writes a good file in place of the bad one.
    QCOMPARE(kladomer::LoadRememberedState().series[1], std::optional<bool>(true));
    // Compared as optionals: a mode missing from the file would be an empty one and fail, although
    // the window would fall back to S-JTSK in that case too.
    QCOMPARE(kladomer::LoadRememberedState().mode, std::optional(kladomer::InputMode::Sjtsk));
    QFile::remove(path);
}

// Declared last, and QTest runs the slots in that order, so the check comes after the other tests
// have had their chance to leave something behind.
void MainWindowTest::nothingStoredButRememberedState() { guitest::ExpectNothingStoredButRememberedState(); }

// The test class with its Q_OBJECT macro stands in a source file and not in a header, so the code
// moc generates for it has to be included at the end of this same file.
KLADOMER_GUI_TEST_MAIN(MainWindowTest)
#include "mainwindow_test.moc"
