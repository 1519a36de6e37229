#include "app/mainwindow.h"

#include <algorithm>
#include <utility>

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QFocusEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QRadioButton>
#include <QScreen>
#include <QScrollBar>
#include <QTimer>
#include <QStatusBar>
#include <QStatusTipEvent>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>
#include <QShowEvent>
#include <QTextDocument>

#include "app/hints.h"
#include "app/mapframes.h"
#include "app/inputpanel.h"
#include "app/rememberedstate.h"
#include "app/reportview.h"
#include "compute/compute.h"
#include "export/gisformats.h"
#include "overview/mapwindow.h"
#include "platform/appearance.h"
#include "platform/prompts.h"
#include "platform/regional.h"
#include "platform/screenfit.h"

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
/// the run beside them, as the data files write them: an ML designation
/// with a full stop whatever the locale, which the report keeps.
class SheetsBeside final : public kladomer::ResultsReport {
public:
    SheetsBeside(kladomer::ResultsReport& report, kladomer::RegionalSeparators separators)
        : report_(report), separators_(std::move(separators))
    {
    }
    void AppendLine(std::string_view text, kladomer::ReportColour colour) override
    {
        report_.AppendLine(text, colour);
    }
    void Clear() override { report_.Clear(); }
    void AppendPointRecord(const kladomer::PointRecord& point) override { result.point = point; }
    void AppendSheetRecord(const kladomer::SheetRecord& sheet) override
    {
        result.sheets.push_back(sheet);
        kladomer::sheetexport::UseFullStops(result.sheets.back(), separators_);
    }
    void BeginRun() override { report_.BeginRun(); }

    kladomer::sheetexport::PointResult result;

private:
    kladomer::ResultsReport& report_;
    kladomer::RegionalSeparators separators_;
};

} // namespace

namespace {
constexpr void SaveSheetsHintText(kladomer::gisformats::TextSink& text)
{
    text << "Uložit listy jako|Uloží rámy listů posledního výpočtu nebo nalezeného listu pro GIS nebo CAD (";
    kladomer::gisformats::TitleList(text);
    text << ")";
}
} // namespace

const char* const MainWindow::SaveSheetsHint = kladomer::gisformats::FixedText<SaveSheetsHintText>::data();
const char* const MainWindow::NoSheetsHint =
    "Uložit listy jako|Výpis nemá listy k uložení: po příkazu Nový, Vymazat nebo Otevřít nejdříve spusťte výpočet "
    "nebo najděte list";

MainWindow::MainWindow(QWidget* parent) : QMainWindow(parent)
{
    setObjectName(QStringLiteral("mainWindow"));
    setWindowIcon(kladomer::ProgramIcon());
    setFont(kladomer::DesktopSansFont(11));
    setStatusTip(WindowHint);

    createActions();
    createMenus();
    createToolBar();
    createClientArea();

    statusBar()->setObjectName(QStringLiteral("statusLine"));
    statusBar()->setSizeGripEnabled(false);
    statusBar()->showMessage(WindowHint);

    for (QWidget* field : panel_->fields())
        field->installEventFilter(this);
    report_->installEventFilter(this);

    // The client area is the size the window had in its designer: 723 by 515
    // pixels below the menu bar.  It can be made smaller only as far as the
    // input panel and a few report lines stay in sight.
    centralWidget()->setMinimumSize(minimumClientSize());
    move(234, 131);
    resize(723, 515 + menuBar()->sizeHint().height());
    // On a screen too small for that at a large scale, the first window is
    // made smaller: its title bar (a line of the font and the frame, until
    // the window manager says) stays on the screen, and where the screen
    // tells of no desktop bars, a twenty-fifth of its height is left for
    // them.
    if (const QScreen* screen = this->screen() ? this->screen() : QGuiApplication::primaryScreen()) {
        const QRect available = screen->availableGeometry();
        const int title = fontMetrics().lineSpacing() + 8;
        const int bars = available == screen->geometry() ? available.height() / 25 : 0;
        const QSize room(available.width() - 8, available.height() - title - bars);
        const QSize first = size().boundedTo(room).expandedTo(centralWidget()->minimumSize());
        if (first != size()) {
            resize(first);
            move(available.left() + (available.width() - first.width()) / 2, available.top() + bars / 2);
        }
    }

    // Creating the window.
    resetReport();
    connect(report_, &ReportView::modifiedChanged, this, &QWidget::setWindowModified);
    connect(report_->document(), &QTextDocument::undoCommandAdded, this, &MainWindow::forgetRedoneSheets);
    connect(report_, &ReportView::historyMoved, this, &MainWindow::followSheetsHistory);
    restoreRememberedState();
    kladomer::FitIntoAvailableScreen(this);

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

void MainWindow::setMapWindows(MapWindow* czechMap, MapWindow* worldMap)
{
    czechMap_ = czechMap;
    worldMap_ = worldMap;
    if (czechMap_)
        czechMap_->addLayer([window = QPointer<MainWindow>(this)](QPainter& painter) {
            if (window)
                window->paintMapFrames(painter);
        });
}

void MainWindow::setMailProgram(const QString& program) { mailProgram_ = program; }

QPrinter& MainWindow::printer()
{
    if (!printer_)
        printer_ = kladomer::MakePrinter();
    return *printer_;
}

void MainWindow::createActions()
{
    // Every command once: its action's name, menu caption, hint (tool tip
    // before "|", status bar text after it), picture, key and handler.  The
    // menus and the tool bar below only place the actions.
    enum Kind { Plain, Checkable, CheckedAtStart };
    struct Command {
        QAction* MainWindow::*action;
        const char* name;
        const char* caption;
        const char* hint;
        const char* picture;
        const char* key;
        void (*run)(MainWindow&);
        Kind kind = Plain;
    };
    static const Command commands[] = {
        {&MainWindow::newAction_, "newAction", "&Nový", "Nový|Vytvoří nový soubor", "new", "Ctrl+N",
         [](MainWindow& w) { w.newReport(); }},
        {&MainWindow::openAction_, "openAction", "&Otevřít", "Otevřít|Otevře vybraný soubor", "open", "Ctrl+O",
         [](MainWindow& w) { w.openReport(); }},
        {&MainWindow::saveAction_, "saveAction", "&Uložit", "Uložit|Uloží vybraný soubor", "save", "Ctrl+S",
         [](MainWindow& w) { w.saveReport(); }},
        {&MainWindow::saveAsAction_, "saveAsAction", "Uložit j&ako...", "Uložit jako|Uloží soubor pod jiným jménem",
         "saveas", nullptr, [](MainWindow& w) { w.saveReportAs(); }},
        {&MainWindow::saveSheetsAction_, "saveSheetsAction", "Uložit &listy jako…", SaveSheetsHint, nullptr, nullptr,
         [](MainWindow& w) { w.saveSheetsAs(); }},
        {&MainWindow::printAction_, "printAction", "&Tisk", "Tisk (Ctrl+P)|Vytiskne soubor na tiskárně", "print",
         "Ctrl+P", [](MainWindow& w) { w.printReport(); }},
        {&MainWindow::printSetupAction_, "printSetupAction", "Nastavení t&isku...",
         "Nastavení tisku|Nastavení tiskárny", "printsetup", nullptr, [](MainWindow& w) { w.printerSetup(); }},
        {&MainWindow::sendAction_, "sendAction", "O&deslat", "Odeslat|Odešle soubor elektronickou poštou", "send",
         nullptr, [](MainWindow& w) { w.sendReportByMail(); }},
        {&MainWindow::exitAction_, "exitAction", "&Konec", "Konec|Ukončí program", "exit", nullptr,
         [](MainWindow& w) { w.exitProgram(); }},

        {&MainWindow::toolBarAction_, "toolBarAction", "&Panel nástrojů",
         "Panel nástrojů|Zobrazí nebo skryje panel nástrojů", nullptr, nullptr,
         [](MainWindow& w) { w.toggleToolBar(); }, CheckedAtStart},
        {&MainWindow::statusBarAction_, "statusBarAction", "&Stavový řádek",
         "Stavový řádek|Zobrazí nebo skryje stavový řádek", nullptr, nullptr,
         [](MainWindow& w) { w.toggleStatusBar(); }, CheckedAtStart},
        {&MainWindow::wgs84EchoAction_, "wgs84EchoAction", "Souřadnice &WGS 84 ve výpisu",
         "Souřadnice WGS 84|Doplní výpis bodu jeho souřadnicemi WGS 84 (transformace EPSG:5239)", nullptr, nullptr,
         nullptr, Checkable},
        {&MainWindow::s42DatumAction_, "s42DatumAction", "Listy S–&42 na Pulkovo 1942(83)",
         "S–42 na Pulkovo 1942(83)|Listy Gaussova zobrazení a S–42 určí na Pulkovo 1942(83) "
         "(transformace EPSG:5239 a EPSG:15998)",
         nullptr, nullptr, nullptr, Checkable},

        {&MainWindow::undoAction_, "undoAction", "Zpě&t", "Zpět (Ctrl+Z)|Vrátí zpět poslední změnu výpisu", nullptr,
         "Ctrl+Z", [](MainWindow& w) { w.undo(); }},
        {&MainWindow::redoAction_, "redoAction", "Z&novu", "Znovu (Ctrl+Y)|Znovu provede změnu výpisu vrácenou zpět",
         nullptr, "Ctrl+Shift+Z", [](MainWindow& w) { w.redo(); }},
        {&MainWindow::cutAction_, "cutAction", "Vyj&mout", "Vyjmout|Vyjme vybraný text a vloží ho do schránky", "cut",
         "Ctrl+X", [](MainWindow& w) { w.cut(); }},
        {&MainWindow::copyAction_, "copyAction", "&Kopírovat", "Kopírovat|Zkopíruje vybraný text do schránky", "copy",
         "Ctrl+C", [](MainWindow& w) { w.copy(); }},
        {&MainWindow::pasteAction_, "pasteAction", "&Vložit", "Vložit|Vloží obsah schránky", "paste", "Ctrl+V",
         [](MainWindow& w) { w.paste(); }},
        {&MainWindow::selectAllAction_, "selectAllAction", "Vybr&at vše", "Vybrat vše|Označí všechen text",
         "selectall", "Ctrl+A", [](MainWindow& w) { w.selectAll(); }},
        {&MainWindow::deleteAction_, "deleteAction", "&Odstranit", "Odstranit|Odstraní vybraný text", "delete",
         nullptr, [](MainWindow& w) { w.deleteSelection(); }},
        {&MainWindow::clearAction_, "clearAction", "V&ymazat", "Vymazat|Vymaže výsledky", "clear", nullptr,
         [](MainWindow& w) { w.clearReport(); }},
        {&MainWindow::findAction_, "findAction", "Na&jít…", "Najít (Ctrl+F)|Najde text ve výpisu bez ohledu na velikost písmen",
         nullptr, "Ctrl+F", [](MainWindow& w) { w.findInReport(); }},
        {&MainWindow::findNextAction_, "findNextAction", "Najít &další", "Najít další (F3)|Najde další výskyt hledaného textu ve výpisu",
         nullptr, "F3", [](MainWindow& w) { w.findNextInReport(); }},
        {&MainWindow::findPreviousAction_, "findPreviousAction", "Najít &předchozí",
         "Najít předchozí (Shift+F3)|Najde předchozí výskyt hledaného textu ve výpisu", nullptr, "Shift+F3",
         [](MainWindow& w) { w.findPreviousInReport(); }},
        {&MainWindow::wordWrapAction_, "wordWrapAction", "&Zalamovat řádky",
         "Zalamovat řádky|Zalomí řádky tak, aby nepřesahovaly šířku okna", nullptr, "Ctrl+W",
         [](MainWindow& w) { w.toggleWordWrap(); }, Checkable},

        {&MainWindow::computeAction_, "computeAction", "&Určení kladu",
         "Kladomer (Ctrl+U)|Na základě zadaných souřadnic určí mapový list", "compute", "Ctrl+U",
         [](MainWindow& w) { w.compute(); }},
        {&MainWindow::pasteCoordinatesAction_, "pasteCoordinatesAction", "Vložit &souřadnice…",
         "Vložit souřadnice (Ctrl+Shift+V)|Přečte vložené souřadnice WGS 84 nebo EPSG:5514 a určí pro ně klad",
         "pastepoint", "Ctrl+Shift+V", [](MainWindow& w) { w.pasteCoordinates(); }},
        {&MainWindow::showOnMapAction_, "showOnMapAction", "Zobrazit na &mapě",
         "Zobrazit na mapě (Ctrl+M)|Zobrazí zadané souřadnice na mapě", "map", "Ctrl+M",
         [](MainWindow& w) { w.showOnMap(); }},
        {&MainWindow::openStreetMapAction_, "openStreetMapAction", "Zobrazit na &OpenStreetMap",
         "OpenStreetMap (Ctrl+Shift+M)|Zobrazí zadaný bod na OpenStreetMap ve webovém prohlížeči", "webmap",
         "Ctrl+Shift+M", [](MainWindow& w) { w.showOnOpenStreetMap(); }},
        {&MainWindow::findSheetAction_, "findSheetAction", "Najít &list…",
         "Najít list (Ctrl+L)|Najde mapový list podle označení a vypíše jeho klad, sousední listy, list, v němž leží, "
         "a listy, na něž se dělí",
         nullptr, "Ctrl+L", [](MainWindow& w) { w.findSheet(); }},
        {&MainWindow::mapFramesAction_, "mapFramesAction", "&Rámy listů na mapě",
         "Rámy listů na mapě|Přehledná mapa ČR ukáže rámy listů zvoleného měřítka kolem bodu a nalezený list",
         nullptr, nullptr, [](MainWindow& w) { w.toggleMapFrames(); }, CheckedAtStart},

        {&MainWindow::aboutAction_, "aboutAction", "&O programu...", "O programu|Zobrazí informaci o verzi a autorech",
         "about", "F1", [](MainWindow& w) { w.showAbout(); }},
    };
    auto make = [this](const char* name, const char* caption, const char* hint) {
        auto* action = new QAction(QString::fromUtf8(caption), this);
        action->setObjectName(QLatin1String(name));
        SetHint(action, QString::fromUtf8(hint));
        addAction(action);
        return action;
    };
    for (const Command& command : commands) {
        QAction* action = make(command.name, command.caption, command.hint);
        this->*command.action = action;
        if (command.picture)
            action->setIcon(kladomer::Picture(command.picture));
        if (command.key)
            action->setShortcut(QKeySequence(QString::fromLatin1(command.key), QKeySequence::PortableText));
        action->setCheckable(command.kind != Plain);
        action->setChecked(command.kind == CheckedAtStart);
        if (command.run)
            connect(action, &QAction::triggered, this, [this, run = command.run] { run(*this); });
    }

    // Redo answers both keys desktops use for it.
    redoAction_->setShortcuts({QKeySequence(QStringLiteral("Ctrl+Shift+Z"), QKeySequence::PortableText),
                               QKeySequence(QStringLiteral("Ctrl+Y"), QKeySequence::PortableText)});

    // The series items of "Výpočet" share caption and hint with the boxes of
    // the input panel; choosing one ticks or unticks its box.
    for (const kladomer::SeriesRow& row : kladomer::SeriesTable) {
        const SeriesChoice& choice = SeriesChoiceOf(row.series);
        QAction* action = make(choice.actionName, choice.menuCaption, choice.hint);
        action->setCheckable(true);
        connect(action, &QAction::triggered, this,
                [this, series = row.series](bool ticked) { seriesChosenInMenu(series, ticked); });
        seriesActions_.emplace_back(row.series, action);
    }

    for (std::size_t i = 0; i < MapFrameScales.size(); ++i) {
        const MapFrameScale& scale = MapFrameScales[i];
        QAction* action = make(scale.actionName, scale.caption, scale.hint);
        action->setCheckable(true);
        action->setChecked(i == 0);
        connect(action, &QAction::triggered, this, &MainWindow::updateMapFrames);
        frameScaleActions_.push_back(action);
    }
}

void MainWindow::createMenus()
{
    // The scale of the map's frames: one of a few, picked like a radio
    // button; it only draws, so nothing of it is remembered.
    frameScaleMenu_ = new QMenu(QStringLiteral("Měřít&ko rámů"), this);
    frameScaleMenu_->setObjectName(QStringLiteral("frameScaleMenu"));
    frameScaleMenu_->menuAction()->setStatusTip(QStringLiteral("Měřítko listů, jejichž rámy ukáže přehledná mapa ČR"));
    frameScaleMenu_->setToolTipsVisible(false);
    auto* scales = new QActionGroup(this);
    for (QAction* action : frameScaleActions_) {
        scales->addAction(action);
        frameScaleMenu_->addAction(action);
    }

    auto menu = [this](QMenu*& m, const char* name, const QString& title, const QString& hint) {
        m = menuBar()->addMenu(title);
        m->setObjectName(QLatin1String(name));
        m->menuAction()->setStatusTip(hint);
        m->setToolTipsVisible(false);
    };
    menu(fileMenu_, "fileMenu", QStringLiteral("&Soubor"), QStringLiteral("Příkazy pro práci se soubory"));
    fileMenu_->addActions({newAction_, openAction_, saveAction_, saveAsAction_, saveSheetsAction_});
    fileMenu_->addSeparator();
    fileMenu_->addActions({printAction_, printSetupAction_});
    fileMenu_->addSeparator();
    fileMenu_->addAction(sendAction_);
    fileMenu_->addSeparator();
    fileMenu_->addAction(exitAction_);

    menu(viewMenu_, "viewMenu", QStringLiteral("&Zobrazit"), QStringLiteral("Zobrazení nebo skrytí panelů"));
    viewMenu_->addActions({toolBarAction_, statusBarAction_});
    viewMenu_->addSeparator();
    viewMenu_->addAction(wgs84EchoAction_);
    viewMenu_->addAction(s42DatumAction_);

    menu(editMenu_, "editMenu", QStringLiteral("&Úpravy"), QStringLiteral("Příkazy pro úpravu souborů"));
    editMenu_->addActions({undoAction_, redoAction_});
    editMenu_->addSeparator();
    editMenu_->addActions({cutAction_, copyAction_, pasteAction_, selectAllAction_, deleteAction_, clearAction_});
    editMenu_->addSeparator();
    editMenu_->addActions({findAction_, findNextAction_, findPreviousAction_});
    editMenu_->addSeparator();
    editMenu_->addAction(wordWrapAction_);
    // However the menu is opened (pointer, Alt+Ú, F10 and the arrows), its
    // clipboard items show the state of the field they act on.
    connect(editMenu_, &QMenu::aboutToShow, this, &MainWindow::updateEditActions);

    menu(computeMenu_, "computeMenu", QStringLiteral("&Výpočet"), QStringLiteral("Výpočet kladu mapových listů"));
    computeMenu_->addActions({computeAction_, pasteCoordinatesAction_});
    computeMenu_->addSeparator();
    computeMenu_->addActions({showOnMapAction_, openStreetMapAction_});
    computeMenu_->addSeparator();
    computeMenu_->addActions({findSheetAction_, mapFramesAction_});
    computeMenu_->addMenu(frameScaleMenu_);
    computeMenu_->addSeparator();
    for (const auto& [series, action] : seriesActions_)
        computeMenu_->addAction(action);
    connect(computeMenu_, &QMenu::aboutToShow, this, &MainWindow::syncSeriesMenu);

    menu(helpMenu_, "helpMenu", QStringLiteral("&Nápověda"), QStringLiteral("Témata nápovědy"));
    helpMenu_->addAction(aboutAction_);

    for (QMenu* m : {fileMenu_, viewMenu_, editMenu_, computeMenu_, frameScaleMenu_, helpMenu_})
        m->installEventFilter(this);
}

void MainWindow::createToolBar()
{
    toolBar_ = addToolBar(QStringLiteral("Panel nástrojů"));
    toolBar_->setObjectName(QStringLiteral("toolBar"));
    toolBar_->setMovable(false);
    toolBar_->setFloatable(false);
    toolBar_->setIconSize(QSize(16, 16));
    toolBar_->setToolButtonStyle(Qt::ToolButtonIconOnly);
    toolBar_->setContentsMargins(5, 0, 1, 0);
    // Only "Zobrazit" shows and hides the tool bar.
    toolBar_->toggleViewAction()->setEnabled(false);
    setContextMenuPolicy(Qt::NoContextMenu);

    // The buttons, "nullptr" for a separator.  They act on the field or the
    // report that has the focus, so they take none themselves and stay out
    // of the Tab key's way.
    const struct {
        QAction* action;
        const char* name;
    } buttons[] = {
        {newAction_, "newButton"},     {openAction_, "openButton"},
        {saveAction_, "saveButton"},   {nullptr, nullptr},
        {printAction_, "printButton"}, {nullptr, nullptr},
        {sendAction_, "sendButton"},   {nullptr, nullptr},
        {cutAction_, "cutButton"},     {copyAction_, "copyButton"},
        {pasteAction_, "pasteButton"}, {nullptr, nullptr},
        {clearAction_, "clearButton"}, {nullptr, nullptr},
        {computeAction_, "computeButton"}, {nullptr, nullptr},
        {showOnMapAction_, "showOnMapButton"}, {nullptr, nullptr},
        {pasteCoordinatesAction_, "pasteCoordinatesButton"},
    };
    for (const auto& [action, name] : buttons) {
        if (!action) {
            toolBar_->addSeparator();
            continue;
        }
        toolBar_->addAction(action);
        QWidget* button = toolBar_->widgetForAction(action);
        button->setObjectName(QLatin1String(name));
        button->setFocusPolicy(Qt::NoFocus);
    }
    // The strip the window was designed with, as long as the buttons fit
    // into it; the input panel below counts its places from there.
    const int buttonHeight = toolBar_->widgetForAction(newAction_)->sizeHint().height();
    if (buttonHeight + 4 <= InputPanelWidget::DesignedToolBarHeight)
        toolBar_->setFixedHeight(InputPanelWidget::DesignedToolBarHeight);
}

void MainWindow::createClientArea()
{
    auto* client = new QWidget(this);
    client->setObjectName(QStringLiteral("clientArea"));
    setCentralWidget(client);

    panel_ = new InputPanelWidget(client);
    connect(panel_, &InputPanelWidget::fieldSelectionChanged, this, &MainWindow::updateEditActions);
    report_ = new ReportView(client);
    connect(report_, &QTextEdit::selectionChanged, this, &MainWindow::updateEditActions);
    connect(report_, &QTextEdit::undoAvailable, this, &MainWindow::updateEditActions);
    connect(report_, &QTextEdit::redoAvailable, this, &MainWindow::updateEditActions);
    for (QLineEdit* field : panel_->fields())
        connect(field, &QLineEdit::textChanged, this, &MainWindow::updateEditActions);

    // The report fills the rest down to the status bar, one pixel in from
    // the left and two from the right as designed.
    auto* layout = new QVBoxLayout(client);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(panel_);
    auto* reportRow = new QHBoxLayout;
    reportRow->setContentsMargins(1, 0, 2, 0);
    reportRow->addWidget(report_);
    layout->addLayout(reportRow, 1);
}

void MainWindow::compute() { computeWith({}); }

void MainWindow::computeWith(std::vector<kladomer::ReportLine> leadingLines)
{
    WindowFeedback feedback(this);
    const kladomer::ComputeOptions options{std::move(leadingLines), wgs84EchoAction_->isChecked(),
                                           s42DatumAction_->isChecked()};
    const kladomer::InputPanel panel = readPanel();
    // The run's first line is the paragraph after the last one, or the first
    // one of an empty report.
    const int firstLine = report_->document()->isEmpty() ? 0 : report_->document()->blockCount();
    bool computed = false;
    std::optional<kladomer::sheetexport::PointResult> result;
    {
        const ReportView::Batch batch(*report_);
        const kladomer::RegionalSeparators separators = kladomer::SystemSeparators();
        SheetsBeside sheets(*report_, separators);
        setLastSheets(std::nullopt);
        computed = kladomer::RunComputeCommand(panel, panel_->series(), sheets, feedback, separators, options);
        if (computed) {
            const kladomer::PointRecord& point = sheets.result.point;
            mapFrames_ = {};
            if (point.y && point.x && !point.outsideTerritory)
                mapFrames_.centre = QPointF(*point.y, *point.x);
            updateMapFrames();
            sheets.result.input = kladomer::PanelAsCommandWords(panel);
            result = std::move(sheets.result);
        }
    }
    // After the run's step of the report's history, so that Undo and Redo
    // find its sheets again.
    recordSheets(std::move(result));
    // The new run is what the user looks at, not the run before it.
    if (computed && report_->document()->blockCount() > firstLine)
        report_->scrollLineToTop(firstLine);
}

kladomer::InputPanel MainWindow::readPanel() const { return panel_->read(); }

void MainWindow::showOnMap()
{
    if (!czechMap_ && !worldMap_ && makeMapWindows_)
        std::exchange(makeMapWindows_, nullptr)();
    QWidget* map = panel_->mode() == kladomer::InputMode::Sjtsk ? static_cast<QWidget*>(czechMap_)
                                                                : static_cast<QWidget*>(worldMap_);
    if (!map)
        return;
    map->show();
    map->raise();
    map->activateWindow();
}

void MainWindow::syncSeriesMenu()
{
    for (const auto& [series, action] : seriesActions_)
        action->setChecked(panel_->isSeriesTicked(series));
}

void MainWindow::seriesChosenInMenu(kladomer::SheetSeries series, bool ticked)
{
    panel_->setSeriesTicked(series, ticked);
}

QSize MainWindow::minimumClientSize() const
{
    // Four lines of the report in its font, inside its frame, its document
    // margin and the horizontal scroll bar, below the input panel.
    const int lines = 4 * report_->fontMetrics().lineSpacing();
    const int reportHeight = lines + 2 * report_->frameWidth() + 2 * int(report_->document()->documentMargin())
                             + report_->horizontalScrollBar()->sizeHint().height();
    return {panel_->contentRight(), panel_->minimumHeight() + reportHeight};
}

void MainWindow::showEvent(QShowEvent* event)
{
    QMainWindow::showEvent(event);
    // Once the window has its frame, the whole of it is brought inside the
    // screen.
    if (!fittedOnScreen_ && !event->spontaneous()) {
        fittedOnScreen_ = true;
        kladomer::FitIntoAvailableScreen(this);
    }
}

// ---------------------------------------------------------------------------
// Events

bool MainWindow::event(QEvent* event)
{
    if (event->type() == QEvent::StatusTip) {
        // The long part of the hint under the pointer; "Připraven" where
        // nothing has a hint of its own.
        const QString tip = static_cast<QStatusTipEvent*>(event)->tip();
        statusBar()->showMessage(tip.isEmpty() ? WindowHint : tip);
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
        statusBar()->showMessage(item->statusTip());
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
    // The window's command keys are served before the text field with the
    // focus sees them: Ctrl+U computes instead of deleting the line being
    // typed, as a Linux desktop's key scheme has a field do.  Cut, copy and
    // paste are left to the field, which is their target anyway, and so is
    // Ctrl+A in an input field, which selects the field's text; in the
    // report it is "Vybrat vše" all the same.
    if (event->type() == QEvent::ShortcutOverride) {
        const QKeySequence pressed(static_cast<QKeyEvent*>(event)->keyCombination());
        const bool inField = qobject_cast<QLineEdit*>(watched) != nullptr;
        for (const QAction* command : actions()) {
            if (command == cutAction_ || command == copyAction_ || command == pasteAction_)
                continue;
            if (inField && (command == selectAllAction_ || command == undoAction_ || command == redoAction_))
                continue;
            if (command->shortcuts().contains(pressed)) {
                event->ignore();
                return true;
            }
        }
    }
    return QMainWindow::eventFilter(watched, event);
}

// ---------------------------------------------------------------------------
// What the next start finds again

void MainWindow::restoreRememberedState()
{
    const kladomer::RememberedState state = kladomer::LoadRememberedState();
    if (state.mode)
        panel_->setMode(*state.mode);
    for (std::size_t i = 0; i < state.series.size(); ++i)
        if (state.series[i])
            panel_->setSeriesTicked(SeriesChoices[i].series, *state.series[i]);
    // A geometry that does not read leaves the designed place and size.
    if (!state.geometry.isEmpty())
        restoreGeometry(state.geometry);
    lastFolder_ = state.lastFolder;
}

void MainWindow::saveRememberedState() const
{
    kladomer::RememberedState state;
    state.mode = panel_->mode();
    for (std::size_t i = 0; i < state.series.size(); ++i)
        state.series[i] = panel_->isSeriesTicked(SeriesChoices[i].series);
    state.geometry = saveGeometry();
    state.lastFolder = lastFolder_;
    kladomer::SaveRememberedState(state);
}
