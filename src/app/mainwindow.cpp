#include "app/mainwindow.h"

#include <algorithm>
#include <utility>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QRadioButton>
#include <QScrollBar>
#include <QTimer>
#include <QStatusBar>
#include <QStatusTipEvent>
#include <QToolBar>
#include <QToolButton>

#include "app/hints.h"
#include "app/reportview.h"
#include "compute/compute.h"
#include "overview/czechmapwindow.h"
#include "overview/worldmapwindow.h"
#include "platform/appearance.h"
#include "platform/prompts.h"
#include "platform/regional.h"

using kladomer::hints::SetHint;
using kladomer::hints::WindowHint;

namespace {
/// The compute command's messages as message boxes of the main window.
class WindowFeedback final : public kladomer::ComputeFeedback {
public:
    explicit WindowFeedback(QWidget* window) : window_(window) {}
    void RangeMessage(std::string_view text) override
    {
        kladomer::Prompts::current().information(
            window_, QString::fromUtf8(text.data(), qsizetype(text.size())));
    }
    void ConversionFailed(std::string_view message) override
    {
        kladomer::ShowConversionError(window_,
                                      QString::fromUtf8(message.data(), qsizetype(message.size())));
    }

private:
    QWidget* window_;
};

/// Passes the lines on to the report view and keeps the sheet records of
/// the run beside them.
class SheetsBeside final : public kladomer::ResultsReport {
public:
    explicit SheetsBeside(kladomer::ResultsReport& report) : report_(report) {}
    void AppendLine(std::string_view text, kladomer::ReportColour colour) override
    {
        report_.AppendLine(text, colour);
    }
    void Clear() override { report_.Clear(); }
    void AppendPointRecord(const kladomer::PointRecord& point) override { result.point = point; }
    void AppendSheetRecord(const kladomer::SheetRecord& sheet) override { result.sheets.push_back(sheet); }

    kladomer::sheetexport::PointResult result;

private:
    kladomer::ResultsReport& report_;
};

/// The point as the command line would take it: "sjtsk Y X" or
/// "geo D M S S|J D M S V|Z", with the fields as typed.
std::string PanelAsTyped(const kladomer::InputPanel& panel)
{
    if (panel.mode == kladomer::InputMode::Sjtsk)
        return "sjtsk " + panel.editY + " " + panel.editX;
    return "geo " + panel.latDeg + " " + panel.latMin + " " + panel.latSec + (panel.south ? " J " : " S ")
           + panel.lonDeg + " " + panel.lonMin + " " + panel.lonSec + (panel.west ? " Z" : " V");
}

} // namespace

MainWindow::MainWindow(QWidget* parent) : QMainWindow(parent)
{
    setObjectName(QStringLiteral("mainWindow"));
    setWindowTitle(QStringLiteral("Kladomer"));
    setWindowIcon(kladomer::ProgramIcon());
    setFont(kladomer::DesktopSansFont(11));
    setStatusTip(WindowHint);

    client_ = new QWidget(this);
    client_->setObjectName(QStringLiteral("clientArea"));
    setCentralWidget(client_);

    createActions();
    createMenus();
    createToolBar();
    createInputPanel();
    createReport();

    statusLine = new QStatusBar(client_);
    statusLine->setObjectName(QStringLiteral("statusLine"));
    statusLine->setSizeGripEnabled(false);
    statusLine->showMessage(WindowHint);

    client_->installEventFilter(this);
    for (QWidget* field : {static_cast<QWidget*>(yEdit), static_cast<QWidget*>(xEdit),
                           static_cast<QWidget*>(latDegreesEdit), static_cast<QWidget*>(latMinutesEdit),
                           static_cast<QWidget*>(latSecondsEdit), static_cast<QWidget*>(lonDegreesEdit),
                           static_cast<QWidget*>(lonMinutesEdit), static_cast<QWidget*>(lonSecondsEdit),
                           static_cast<QWidget*>(report)})
        field->installEventFilter(this);

    // The client area is the size the window had in its designer: 723 by 515
    // pixels below the menu bar.  It can be made smaller only as far as the
    // input panel and a few report lines stay in sight.
    client_->setMinimumSize(minimumClientSize());
    move(234, 131);
    resize(723, 515 + menuBar()->sizeHint().height());

    // Creating the window.
    reportFileName = UntitledReportName;
    report->Clear();
    report->setModified(false);
    sjtskButton->setChecked(true);
    showSjtskFields();

    connect(qApp, &QApplication::focusChanged, this, &MainWindow::updateEditActions);
    connect(QGuiApplication::clipboard(), &QClipboard::dataChanged, this, &MainWindow::updateEditActions);
    updateEditActions();
}

MainWindow::~MainWindow()
{
    // ~QWidget, which runs after this, moves the focus out of the fields and
    // deletes them, the report and the commands, and the clipboard may change
    // meanwhile.  Their signals would reach this window's slots when only its
    // QWidget part is left; from here on no signal reaches this window.
    disconnect(qApp, nullptr, this, nullptr);
    disconnect(QGuiApplication::clipboard(), nullptr, this, nullptr);
    for (QObject* part : findChildren<QObject*>())
        disconnect(part, nullptr, this, nullptr);
}

void MainWindow::setAboutDialog(AboutDialog* aboutDialog) { aboutDialog_ = aboutDialog; }

void MainWindow::setAboutDialogMaker(std::function<AboutDialog*()> make) { makeAboutDialog_ = std::move(make); }

void MainWindow::setMapWindowsMaker(std::function<void()> make) { makeMapWindows_ = std::move(make); }

void MainWindow::setMapWindows(CzechMapWindow* czechMap, WorldMapWindow* worldMap)
{
    czechMap_ = czechMap;
    worldMap_ = worldMap;
}

void MainWindow::setMailProgram(const QString& program) { mailProgram_ = program; }

QPrinter& MainWindow::printer()
{
    if (!printer_)
        printer_ = std::make_unique<QPrinter>();
    return *printer_;
}

void MainWindow::createActions()
{
    auto make = [this](QAction*& action, const char* name, const QString& caption,
                       const QString& hint, const char* picture = nullptr) {
        action = new QAction(caption, this);
        action->setObjectName(QLatin1String(name));
        SetHint(action, hint);
        if (picture)
            action->setIcon(kladomer::Picture(picture));
        addAction(action);
    };

    make(newAction, "newAction", QStringLiteral("&Nový"), QStringLiteral("Nový|Vytvoří nový soubor"), "new");
    newAction->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_N));
    make(openAction, "openAction", QStringLiteral("&Otevřít"), QStringLiteral("Otevřít|Otevře vybraný soubor"), "open");
    openAction->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_O));
    make(saveAction, "saveAction", QStringLiteral("&Uložit"), QStringLiteral("Uložit|Uloží vybraný soubor"), "save");
    saveAction->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_S));
    make(saveAsAction, "saveAsAction", QStringLiteral("Uložit j&ako..."),
         QStringLiteral("Uložit jako|Uloží soubor pod jiným jménem"), "saveas");
    make(saveSheetsAction, "saveSheetsAction", QStringLiteral("Uložit listy jako GeoJSON…"),
         QStringLiteral("Uložit listy jako GeoJSON|Uloží rámy listů posledního výpočtu pro GIS (WGS 84)"));
    make(printAction, "printAction", QStringLiteral("&Tisk"), QStringLiteral("Tisk|Vytiskne soubor na tiskárně"), "print");
    printAction->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_P));
    make(printSetupAction, "printSetupAction", QStringLiteral("&Nastavení tisku..."),
         QStringLiteral("Nastavení tisku|Nastavení tiskárny"), "printsetup");
    make(sendAction, "sendAction", QStringLiteral("O&deslat"),
         QStringLiteral("Odeslat|Odešle soubor elektronickou poštou"), "send");
    make(exitAction, "exitAction", QStringLiteral("&Konec"), QStringLiteral("Konec|Ukončí program"), "exit");

    make(toolBarAction, "toolBarAction", QStringLiteral("&Panel nástrojů"),
         QStringLiteral("Panel nástrojů|Zobrazí nebo skryje panel nástrojů"));
    make(statusBarAction, "statusBarAction", QStringLiteral("&Stavový řádek"),
         QStringLiteral("Stavový řádek|Zobrazí nebo skryje stavový řádek"));
    for (QAction* view : {toolBarAction, statusBarAction}) {
        view->setCheckable(true);
        view->setChecked(true);
    }

    make(cutAction, "cutAction", QStringLiteral("Vyj&mout"),
         QStringLiteral("Vyjmout|Vyjme vybraný text a vloží ho do schránky"), "cut");
    cutAction->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_X));
    make(copyAction, "copyAction", QStringLiteral("&Kopírovat"),
         QStringLiteral("Kopírovat|Zkopíruje vybraný text do schránky"), "copy");
    copyAction->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_C));
    make(pasteAction, "pasteAction", QStringLiteral("&Vložit"), QStringLiteral("Vložit|Vloží obsah schránky"), "paste");
    pasteAction->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_V));
    make(selectAllAction, "selectAllAction", QStringLiteral("Vybr&at vše"), QStringLiteral("Vybrat vše|Označí všechen text"),
         "selectall");
    selectAllAction->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_A));
    make(deleteAction, "deleteAction", QStringLiteral("&Odstranit"), QStringLiteral("Odstranit|Odstraní vybraný text"), "delete");
    make(clearAction, "clearAction", QStringLiteral("V&ymazat"), QStringLiteral("Vymazat|Vymaže výsledky kladomer"), "clear");
    make(wordWrapAction, "wordWrapAction", QStringLiteral("&Zalamovat řádky"),
         QStringLiteral("Zalamovat řádky|Zalomí řádky tak, aby nepřesahovaly šířku okna"));
    wordWrapAction->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_W));
    wordWrapAction->setCheckable(true);

    make(computeAction, "computeAction", QStringLiteral("&Určení kladu"),
         QStringLiteral("Kladomer|Na základě zadaných souřadnic určí mapový list"), "compute");
    computeAction->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_U));
    make(showOnMapAction, "showOnMapAction", QStringLiteral("Zobrazit na &mapě"),
         QStringLiteral("Zobrazit na mapě|Zobrazí zadané souřadnice na mapě"), "map");
    showOnMapAction->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_M));
    make(pasteCoordinatesAction, "pasteCoordinatesAction", QStringLiteral("Vložit &souřadnice…"),
         QStringLiteral("Vložit souřadnice (Ctrl+Shift+V)|Přečte vložené souřadnice WGS 84 nebo EPSG:5514 a určí pro ně klad"),
         "pastepoint");
    pasteCoordinatesAction->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_V));
    make(openStreetMapAction, "openStreetMapAction", QStringLiteral("Zobrazit na &OpenStreetMap"),
         QStringLiteral("OpenStreetMap (Ctrl+Shift+M)|Zobrazí zadaný bod na OpenStreetMap ve webovém prohlížeči"),
         "webmap");
    openStreetMapAction->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_M));
    make(wgs84EchoAction, "wgs84EchoAction", QStringLiteral("Souřadnice &WGS 84 ve výpisu"),
         QStringLiteral("Souřadnice WGS 84|Doplní výpis bodu jeho souřadnicemi WGS 84 (transformace EPSG:5239)"));
    wgs84EchoAction->setCheckable(true);
    make(s42DatumAction, "s42DatumAction", QStringLiteral("Listy S–42 na &Pulkovo 1942(83)"),
         QStringLiteral("S–42 na Pulkovo 1942(83)|Listy Gaussova zobrazení a S–42 určí na Pulkovo 1942(83) "
                        "(transformace EPSG:5239 a EPSG:15998)"));
    s42DatumAction->setCheckable(true);
    make(gaussAction, "gaussAction", QStringLiteral("&Gaussovo zobrazení"),
         QStringLiteral("Gauss|Určení kladu pro Mezinárodní mapu světa, Gaussovo zobrazení a systém S–42"));
    make(largeScaleAction, "largeScaleAction", QStringLiteral("&ZMVM"),
         QStringLiteral("ZMVM|Určení kladu pro základní mapu velkých měřítek, katastrální mapu, SMO—5 a SMH—5"));
    make(sjtskSheetsAction, "sjtskSheetsAction", QStringLiteral("ZTL, &TL, ML"),
         QStringLiteral("Orbeta v S-JTSK|Určení kladu mapových listů v S-JTSK"));
    make(nomenclatureAction, "nomenclatureAction", QStringLiteral("&Nomenklatura"),
         QStringLiteral("Nomenklatura|Nomenklatura enidenčních jednotek (triangulačních listů)"));
    for (QAction* series : {gaussAction, largeScaleAction, sjtskSheetsAction, nomenclatureAction})
        series->setCheckable(true);

    make(aboutAction, "aboutAction", QStringLiteral("&O programu..."),
         QStringLiteral("O programu|Zobrazí informaci o verzi a autorech"), "about");
    aboutAction->setShortcut(QKeySequence(Qt::Key_F1));

    connect(newAction, &QAction::triggered, this, &MainWindow::newReport);
    connect(openAction, &QAction::triggered, this, &MainWindow::openReport);
    connect(saveAction, &QAction::triggered, this, &MainWindow::saveReport);
    connect(saveAsAction, &QAction::triggered, this, &MainWindow::saveReportAs);
    connect(saveSheetsAction, &QAction::triggered, this, &MainWindow::saveSheetsAsGeoJson);
    connect(printAction, &QAction::triggered, this, &MainWindow::printReport);
    connect(printSetupAction, &QAction::triggered, this, &MainWindow::printerSetup);
    connect(sendAction, &QAction::triggered, this, &MainWindow::sendReportByMail);
    connect(exitAction, &QAction::triggered, this, &MainWindow::exitProgram);
    connect(toolBarAction, &QAction::triggered, this, &MainWindow::toggleToolBar);
    connect(statusBarAction, &QAction::triggered, this, &MainWindow::toggleStatusBar);
    connect(cutAction, &QAction::triggered, this, &MainWindow::cut);
    connect(copyAction, &QAction::triggered, this, &MainWindow::copy);
    connect(pasteAction, &QAction::triggered, this, &MainWindow::paste);
    connect(selectAllAction, &QAction::triggered, this, &MainWindow::selectAll);
    connect(deleteAction, &QAction::triggered, this, &MainWindow::deleteSelection);
    connect(clearAction, &QAction::triggered, this, &MainWindow::clearReport);
    connect(wordWrapAction, &QAction::triggered, this, &MainWindow::toggleWordWrap);
    connect(computeAction, &QAction::triggered, this, &MainWindow::compute);
    connect(showOnMapAction, &QAction::triggered, this, &MainWindow::showOnMap);
    connect(pasteCoordinatesAction, &QAction::triggered, this, &MainWindow::pasteCoordinates);
    connect(openStreetMapAction, &QAction::triggered, this, &MainWindow::showOnOpenStreetMap);
    connect(gaussAction, &QAction::triggered, this, &MainWindow::gaussChosenInMenu);
    connect(largeScaleAction, &QAction::triggered, this, &MainWindow::largeScaleChosenInMenu);
    connect(sjtskSheetsAction, &QAction::triggered, this, &MainWindow::sjtskSheetsChosenInMenu);
    connect(nomenclatureAction, &QAction::triggered, this, &MainWindow::nomenclatureChosenInMenu);
    connect(aboutAction, &QAction::triggered, this, &MainWindow::showAbout);
}

void MainWindow::createMenus()
{
    auto menu = [this](QMenu*& m, const char* name, const QString& title, const QString& hint) {
        m = menuBar()->addMenu(title);
        m->setObjectName(QLatin1String(name));
        m->menuAction()->setStatusTip(hint);
        m->setToolTipsVisible(false);
    };
    menu(fileMenu, "fileMenu", QStringLiteral("&Soubor"), QStringLiteral("Příkazy pro práci se soubory"));
    fileMenu->addActions({newAction, openAction, saveAction, saveAsAction, saveSheetsAction});
    fileMenu->addSeparator();
    fileMenu->addActions({printAction, printSetupAction});
    fileMenu->addSeparator();
    fileMenu->addAction(sendAction);
    fileMenu->addSeparator();
    fileMenu->addAction(exitAction);

    menu(viewMenu, "viewMenu", QStringLiteral("&Zobrazit"), QStringLiteral("Zobrazení nebo skrytí panelů"));
    viewMenu->addActions({toolBarAction, statusBarAction});
    viewMenu->addSeparator();
    viewMenu->addAction(wgs84EchoAction);
    viewMenu->addAction(s42DatumAction);

    menu(editMenu, "editMenu", QStringLiteral("&Úpravy"), QStringLiteral("Příkazy pro úpravu souborů"));
    editMenu->addActions({cutAction, copyAction, pasteAction, selectAllAction, deleteAction, clearAction});
    editMenu->addSeparator();
    editMenu->addAction(wordWrapAction);
    // However the menu is opened (pointer, Alt+Ú, F10 and the arrows), its
    // clipboard items show the state of the field they act on.
    connect(editMenu, &QMenu::aboutToShow, this, &MainWindow::updateEditActions);

    menu(computeMenu, "computeMenu", QStringLiteral("&Výpočet"), QStringLiteral("Výpočet kladu mapových listů"));
    computeMenu->addActions({computeAction, pasteCoordinatesAction});
    computeMenu->addSeparator();
    computeMenu->addActions({showOnMapAction, openStreetMapAction});
    computeMenu->addSeparator();
    computeMenu->addActions({gaussAction, largeScaleAction, sjtskSheetsAction, nomenclatureAction});
    connect(computeMenu, &QMenu::aboutToShow, this, &MainWindow::syncSeriesMenu);

    menu(helpMenu, "helpMenu", QStringLiteral("&Nápověda"), QStringLiteral("Témata nápovědy"));
    helpMenu->addAction(aboutAction);

    for (QMenu* m : {fileMenu, viewMenu, editMenu, computeMenu, helpMenu})
        m->installEventFilter(this);
}

void MainWindow::createToolBar()
{
    toolBar = new QToolBar(client_);
    toolBar->setObjectName(QStringLiteral("toolBar"));
    toolBar->setMovable(false);
    toolBar->setFloatable(false);
    toolBar->setIconSize(QSize(16, 16));
    toolBar->setToolButtonStyle(Qt::ToolButtonIconOnly);
    toolBar->setContentsMargins(5, 1, 1, 1);
    toolBar->setGeometry(0, 0, 723, 30);

    auto forAction = [this](QToolButton*& button, const char* name, QAction* action) {
        button = new QToolButton(toolBar);
        button->setObjectName(QLatin1String(name));
        button->setDefaultAction(action);
        button->setAutoRaise(true);
        toolBar->addWidget(button);
    };
    auto ownHandler = [this](QToolButton*& button, const char* name, const char* picture,
                             const QString& hint, void (MainWindow::*handler)()) {
        button = new QToolButton(toolBar);
        button->setObjectName(QLatin1String(name));
        button->setIcon(kladomer::Picture(picture));
        button->setAutoRaise(true);
        SetHint(button, hint);
        connect(button, &QToolButton::clicked, this, handler);
        toolBar->addWidget(button);
    };

    forAction(newButton, "newButton", newAction);
    forAction(openButton, "openButton", openAction);
    forAction(saveButton, "saveButton", saveAction);
    toolBar->addSeparator();
    ownHandler(printButton, "printButton", "print", QStringLiteral("Tisk (Ctrl+P)|Vytiskne soubor na tiskárně"),
               &MainWindow::printReport);
    toolBar->addSeparator();
    forAction(sendButton, "sendButton", sendAction);
    toolBar->addSeparator();
    forAction(cutButton, "cutButton", cutAction);
    forAction(copyButton, "copyButton", copyAction);
    forAction(pasteButton, "pasteButton", pasteAction);
    toolBar->addSeparator();
    ownHandler(clearButton, "clearButton", "clear", QStringLiteral("Vymazat|Vymaže výsledky kladomer"),
               &MainWindow::clearReport);
    toolBar->addSeparator();
    ownHandler(computeButton, "computeButton", "compute",
               QStringLiteral("Kladomer (Ctrl+U)|Na základě zadaných souřadnic určí mapový list"),
               &MainWindow::compute);
    toolBar->addSeparator();
    ownHandler(showOnMapButton, "showOnMapButton", "map",
               QStringLiteral("Zobrazit na mapě (Ctrl+M)|Zobrazí zadané souřadnice na mapě"),
               &MainWindow::showOnMap);
    toolBar->addSeparator();
    forAction(pasteCoordinatesButton, "pasteCoordinatesButton", pasteCoordinatesAction);
}

void MainWindow::createReport()
{
    report = new ReportView(client_);
    report->setGeometry(1, 136, 721, 360);
    connect(report, &QTextEdit::selectionChanged, this, &MainWindow::updateEditActions);
}

void MainWindow::compute() { computeWith({}); }

void MainWindow::computeWith(std::vector<kladomer::ReportLine> leadingLines)
{
    const kladomer::SeriesSelection series{gaussCheck->isChecked(), largeScaleCheck->isChecked(),
                                           sjtskSheetsCheck->isChecked(), nomenclatureCheck->isChecked()};
    WindowFeedback feedback(this);
    const ReportView::Batch batch(*report);
    const kladomer::ComputeOptions options{std::move(leadingLines), wgs84EchoAction->isChecked(),
                                           s42DatumAction->isChecked()};
    const kladomer::InputPanel panel = readPanel();
    SheetsBeside sheets(*report);
    lastSheets_.reset();
    if (kladomer::RunComputeCommand(panel, series, sheets, feedback, kladomer::SystemSeparators(), options)) {
        sheets.result.input = PanelAsTyped(panel);
        lastSheets_ = std::move(sheets.result);
    }
}

void MainWindow::showOnMap()
{
    if (!czechMap_ && !worldMap_ && makeMapWindows_)
        std::exchange(makeMapWindows_, nullptr)();
    QWidget* map = sjtskButton->isChecked() ? static_cast<QWidget*>(czechMap_) : static_cast<QWidget*>(worldMap_);
    if (!map)
        return;
    map->show();
    map->raise();
    map->activateWindow();
}

void MainWindow::syncSeriesMenu()
{
    gaussAction->setChecked(gaussCheck->isChecked());
    largeScaleAction->setChecked(largeScaleCheck->isChecked());
    sjtskSheetsAction->setChecked(sjtskSheetsCheck->isChecked());
    nomenclatureAction->setChecked(nomenclatureCheck->isChecked());
}

// Choosing a checkable item has already moved its mark when these run: the
// mark was on (and is now off) or off (and is now on); the box follows it.
void MainWindow::gaussChosenInMenu() { gaussCheck->setChecked(gaussAction->isChecked()); }
void MainWindow::largeScaleChosenInMenu() { largeScaleCheck->setChecked(largeScaleAction->isChecked()); }
void MainWindow::sjtskSheetsChosenInMenu() { sjtskSheetsCheck->setChecked(sjtskSheetsAction->isChecked()); }
void MainWindow::nomenclatureChosenInMenu() { nomenclatureCheck->setChecked(nomenclatureAction->isChecked()); }

QSize MainWindow::minimumClientSize() const
{
    // Everything of the input panel in either mode, with the margin the
    // designed layout leaves right of the series row.
    int right = 0;
    for (const QWidget* control : client_->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        if (control != toolBar && control != statusLine && control != report)
            right = std::max(right, control->geometry().right() + 1);
    // Four lines of the report in its font, inside its frame, its document
    // margin and the horizontal scroll bar.
    const int lines = 4 * report->fontMetrics().lineSpacing();
    const int reportHeight = lines + 2 * report->frameWidth() + 2 * int(report->document()->documentMargin())
                             + report->horizontalScrollBar()->sizeHint().height();
    // The report stands at 136 and ends 20 pixels above the client area's
    // bottom (the status bar and a margin).
    return {right + 8, 136 + reportHeight + 20};
}

void MainWindow::layOutClientArea()
{
    // The tool bar and the status bar span the client area; the report keeps
    // its place at 1, 136 and fills the rest down to the status bar: 3 pixels
    // narrower and 156 pixels lower than the client area (the panel above it,
    // the status bar and a margin below it).
    const QSize client = client_->size();
    toolBar->setGeometry(0, 0, client.width(), 30);
    statusLine->setGeometry(0, client.height() - 19, client.width(), 19);
    report->setGeometry(1, 136, client.width() - 3, client.height() - 156);
}

// ---------------------------------------------------------------------------
// Events

bool MainWindow::event(QEvent* event)
{
    if (event->type() == QEvent::StatusTip) {
        // The long part of the hint under the pointer; "Připraven" where
        // nothing has a hint of its own.
        const QString tip = static_cast<QStatusTipEvent*>(event)->tip();
        statusLine->showMessage(tip.isEmpty() ? WindowHint : tip);
        return true;
    }
    return QMainWindow::event(event);
}

void MainWindow::showHintOfDisabledItem(QMenu* menu, QPoint position)
{
    if (!menu->isVisible())
        return;
    const QAction* item = menu->actionAt(position);
    if (item && !item->isEnabled() && !item->isSeparator() && !item->statusTip().isEmpty())
        statusLine->showMessage(item->statusTip());
}

bool MainWindow::eventFilter(QObject* watched, QEvent* event)
{
    // A greyed-out item is never highlighted, so the menu itself shows no
    // hint for it, only "Připraven"; once the menu has handled the move of
    // the pointer, the item's own hint replaces that.
    if (event->type() == QEvent::MouseMove) {
        if (auto* menu = qobject_cast<QMenu*>(watched)) {
            const QPoint position = static_cast<QMouseEvent*>(event)->position().toPoint();
            QTimer::singleShot(0, this, [this, menu = QPointer<QMenu>(menu), position] {
                if (menu)
                    showHintOfDisabledItem(menu, position);
            });
            return false;
        }
    }
    if (event->type() == QEvent::FocusOut || event->type() == QEvent::FocusIn) {
        auto* field = qobject_cast<QLineEdit*>(watched);
        const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
        if (field && event->type() == QEvent::FocusOut) {
            heldSelection_ = {};
            if (reason == Qt::MenuBarFocusReason && field->hasSelectedText())
                heldSelection_ = {field, field->selectionStart(), int(field->selectedText().size())};
        } else if (field && reason == Qt::MenuBarFocusReason) {
            // Back from the menu bar: the field shows its selection again.
            restoreHeldSelection();
            heldSelection_ = {};
        }
        return false;
    }
    if (watched == client_ && event->type() == QEvent::Resize) {
        layOutClientArea();
        return false;
    }
    // The window's command keys are served before the text field with the
    // focus sees them: "Vybrat vše" (Ctrl+A) always selects the whole report,
    // not the field's text, and Ctrl+U computes instead of deleting the line
    // being typed, as a Linux desktop's key scheme has a field do.  Only cut,
    // copy and paste are left to the field, which is their target anyway.
    if (event->type() == QEvent::ShortcutOverride && watched != client_) {
        const QKeySequence pressed(static_cast<QKeyEvent*>(event)->keyCombination());
        for (const QAction* command : actions()) {
            if (command == cutAction || command == copyAction || command == pasteAction)
                continue;
            if (!command->shortcut().isEmpty() && command->shortcut() == pressed) {
                event->ignore();
                return true;
            }
        }
    }
    return QMainWindow::eventFilter(watched, event);
}
