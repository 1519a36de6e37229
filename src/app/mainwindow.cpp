#include "app/mainwindow.h"

#include <algorithm>
#include <utility>

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QCloseEvent>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPointer>
#include <QScreen>
#include <QScrollBar>
#include <QShowEvent>
#include <QStatusBar>
#include <QStatusTipEvent>
#include <QTextDocument>
#include <QTimer>
#include <QToolBar>
#include <QVBoxLayout>

#include "app/editcommands.h"
#include "app/hints.h"
#include "app/inputpanel.h"
#include "app/mapframes.h"
#include "app/pointcommands.h"
#include "app/rememberedstate.h"
#include "app/reportdocument.h"
#include "app/reportview.h"
#include "app/runcommands.h"
#include "app/serieschoices.h"
#include "app/sheetssave.h"
#include "document/aboutdialog.h"
#include "platform/appearance.h"
#include "platform/screenfit.h"

using kladomer::hints::SetHint;
using kladomer::hints::WindowHint;

namespace {

/// The menus of the menu bar, left to right.
enum class MenuOf { File, View, Edit, Compute, Help };

struct MenuRow {
    MenuOf menu;
    const char* name;
    const char* title;
    const char* hint;
};

constexpr MenuRow Menus[] = {
    {MenuOf::File, "fileMenu", "&Soubor", "Příkazy pro práci se soubory"},
    {MenuOf::View, "viewMenu", "&Zobrazit", "Zobrazení nebo skrytí panelů"},
    {MenuOf::Edit, "editMenu", "&Úpravy", "Příkazy pro úpravu souborů"},
    {MenuOf::Compute, "computeMenu", "&Výpočet", "Výpočet kladu mapových listů"},
    {MenuOf::Help, "helpMenu", "&Nápověda", "Témata nápovědy"},
};

/// A command's item: plain, or ticked and unticked by choosing it.
enum class Kind { Plain, Checkable, CheckedAtStart };

/// Whose a command's key is while a text field has the focus: the window's,
/// any text field's (the clipboard, whose target the field is anyway), or an
/// input field's (Select All selects the field's text, Undo takes back its
/// typing; in the report they are the window's commands all the same).
enum class KeyIn { Window, AnyField, InputField };

} // namespace

/// One command: its action's name, menu caption, hint (tool tip before "|",
/// status bar text after it), its menu and the group of that menu it stands
/// in (a separator between groups), picture, keys (separated by "; "),
/// handler, kind, and place on the tool bar (0 none, ordered by number, a
/// separator where the tens change).  The item is in its menu in the order of
/// the table; the tool button is called as the action, "Button" for
/// "Action".
struct MainWindow::Command {
    const char* name;
    const char* caption;
    const char* hint;
    MenuOf menu;
    int group = 0;
    const char* picture = nullptr;
    const char* keys = nullptr;
    void (*run)(MainWindow&) = nullptr;
    Kind kind = Kind::Plain;
    int button = 0;
    KeyIn keyIn = KeyIn::Window;
};

MainWindow::MainWindow(QWidget* parent) : QMainWindow(parent)
{
    setObjectName(QStringLiteral("mainWindow"));
    setFont(kladomer::DesktopSansFont(11));
    setStatusTip(WindowHint);

    createActions();
    createMenus();
    createToolBar();
    createClientArea();
    createCommands();

    statusBar()->setObjectName(QStringLiteral("statusLine"));
    statusBar()->setSizeGripEnabled(false);
    statusBar()->showMessage(WindowHint);

    for (QWidget* field : panel_->fields())
        field->installEventFilter(this);
    report_->installEventFilter(this);

    placeOnScreen();

    // Creating the window.
    document_->reset();
    connect(report_, &ReportView::modifiedChanged, this, &QWidget::setWindowModified);
    restoreRememberedState();
    kladomer::FitIntoAvailableScreen(this);
    edit_->updateActions();
}

MainWindow::~MainWindow()
{
    // ~QWidget, which runs after this, moves the focus out of the fields and
    // deletes them, the menus, the report and the commands.  The objects
    // that do the commands' work are members and go before it, taking their
    // connections with them; the signals of the window's own children would
    // reach this window's slots when only its QWidget part is left, so from
    // here on none does.
    for (QObject* part : findChildren<QObject*>())
        disconnect(part, nullptr, this, nullptr);
}

void MainWindow::setAboutDialog(AboutDialog* aboutDialog) { aboutDialog_ = aboutDialog; }

void MainWindow::setAboutDialogMaker(std::function<AboutDialog*()> make) { makeAboutDialog_ = std::move(make); }

void MainWindow::setMapWindowsMaker(std::function<void()> make) { frames_->setMapWindowsMaker(std::move(make)); }

void MainWindow::setMapWindows(MapWindow* czechMap, MapWindow* worldMap) { frames_->setMapWindows(czechMap, worldMap); }

kladomer::InputPanel MainWindow::readPanel() const { return panel_->read(); }

QAction* MainWindow::command(const char* name) const
{
    return findChild<QAction*>(QLatin1String(name), Qt::FindDirectChildrenOnly);
}

const MainWindow::Command MainWindow::Commands[] = {
    {.name = "newAction", .caption = "&Nový", .hint = "Nový|Vytvoří nový soubor", .menu = MenuOf::File,
     .picture = "new", .keys = "Ctrl+N", .run = [](MainWindow& w) { w.document_->newReport(); }, .button = 10},
    {.name = "openAction", .caption = "&Otevřít", .hint = "Otevřít|Otevře vybraný soubor", .menu = MenuOf::File,
     .picture = "open", .keys = "Ctrl+O", .run = [](MainWindow& w) { w.document_->open(); }, .button = 11},
    {.name = "saveAction", .caption = "&Uložit", .hint = "Uložit|Uloží vybraný soubor", .menu = MenuOf::File,
     .picture = "save", .keys = "Ctrl+S", .run = [](MainWindow& w) { w.document_->save(); }, .button = 12},
    {.name = "saveAsAction", .caption = "Uložit j&ako...", .hint = "Uložit jako|Uloží soubor pod jiným jménem",
     .menu = MenuOf::File, .picture = "saveas", .run = [](MainWindow& w) { w.document_->saveAs(); }},
    {.name = "saveSheetsAction", .caption = "Uložit &listy jako…", .hint = SheetsSave::Hint, .menu = MenuOf::File,
     .run = [](MainWindow& w) { w.sheets_->saveAs(); }},
    {.name = "printAction", .caption = "&Tisk", .hint = "Tisk (Ctrl+P)|Vytiskne soubor na tiskárně",
     .menu = MenuOf::File, .group = 1, .picture = "print", .keys = "Ctrl+P",
     .run = [](MainWindow& w) { w.document_->print(); }, .button = 20},
    {.name = "printSetupAction", .caption = "Nastavení t&isku...", .hint = "Nastavení tisku|Nastavení tiskárny",
     .menu = MenuOf::File, .group = 1, .picture = "printsetup",
     .run = [](MainWindow& w) { w.document_->printerSetup(); }},
    {.name = "sendAction", .caption = "O&deslat", .hint = "Odeslat|Odešle soubor elektronickou poštou",
     .menu = MenuOf::File, .group = 2, .picture = "send", .run = [](MainWindow& w) { w.document_->sendByMail(); },
     .button = 30},
    {.name = "exitAction", .caption = "&Konec", .hint = "Konec|Ukončí program", .menu = MenuOf::File, .group = 3,
     .picture = "exit", .run = [](MainWindow& w) { w.close(); }},

    {.name = "toolBarAction", .caption = "&Panel nástrojů", .hint = "Panel nástrojů|Zobrazí nebo skryje panel nástrojů",
     .menu = MenuOf::View, .run = [](MainWindow& w) { w.toggleToolBar(); }, .kind = Kind::CheckedAtStart},
    {.name = "statusBarAction", .caption = "&Stavový řádek",
     .hint = "Stavový řádek|Zobrazí nebo skryje stavový řádek", .menu = MenuOf::View,
     .run = [](MainWindow& w) { w.toggleStatusBar(); }, .kind = Kind::CheckedAtStart},
    {.name = "wgs84EchoAction", .caption = "Souřadnice &WGS 84 ve výpisu",
     .hint = "Souřadnice WGS 84|Doplní výpis bodu jeho souřadnicemi WGS 84 (transformace EPSG:5239)",
     .menu = MenuOf::View, .group = 1, .kind = Kind::Checkable},
    {.name = "s42DatumAction", .caption = "Listy S–&42 na Pulkovo 1942(83)",
     .hint = "S–42 na Pulkovo 1942(83)|Listy Gaussova zobrazení a S–42 určí na Pulkovo 1942(83) "
             "(transformace EPSG:5239 a EPSG:15998)",
     .menu = MenuOf::View, .group = 1, .kind = Kind::Checkable},

    {.name = "undoAction", .caption = "Zpě&t", .hint = "Zpět (Ctrl+Z)|Vrátí zpět poslední změnu výpisu",
     .menu = MenuOf::Edit, .keys = "Ctrl+Z", .run = [](MainWindow& w) { w.edit_->undo(); },
     .keyIn = KeyIn::InputField},
    // Redo answers both keys desktops use for it.
    {.name = "redoAction", .caption = "Z&novu", .hint = "Znovu (Ctrl+Y)|Znovu provede změnu výpisu vrácenou zpět",
     .menu = MenuOf::Edit, .keys = "Ctrl+Shift+Z; Ctrl+Y", .run = [](MainWindow& w) { w.edit_->redo(); },
     .keyIn = KeyIn::InputField},
    {.name = "cutAction", .caption = "Vyj&mout", .hint = "Vyjmout|Vyjme vybraný text a vloží ho do schránky",
     .menu = MenuOf::Edit, .group = 1, .picture = "cut", .keys = "Ctrl+X",
     .run = [](MainWindow& w) { w.edit_->cut(); }, .button = 40, .keyIn = KeyIn::AnyField},
    {.name = "copyAction", .caption = "&Kopírovat", .hint = "Kopírovat|Zkopíruje vybraný text do schránky",
     .menu = MenuOf::Edit, .group = 1, .picture = "copy", .keys = "Ctrl+C",
     .run = [](MainWindow& w) { w.edit_->copy(); }, .button = 41, .keyIn = KeyIn::AnyField},
    {.name = "pasteAction", .caption = "&Vložit", .hint = "Vložit|Vloží obsah schránky", .menu = MenuOf::Edit,
     .group = 1, .picture = "paste", .keys = "Ctrl+V", .run = [](MainWindow& w) { w.edit_->paste(); },
     .button = 42, .keyIn = KeyIn::AnyField},
    {.name = "selectAllAction", .caption = "Vybr&at vše", .hint = "Vybrat vše|Označí všechen text",
     .menu = MenuOf::Edit, .group = 1, .picture = "selectall", .keys = "Ctrl+A",
     .run = [](MainWindow& w) { w.edit_->selectAll(); }, .keyIn = KeyIn::InputField},
    {.name = "deleteAction", .caption = "&Odstranit", .hint = "Odstranit|Odstraní vybraný text", .menu = MenuOf::Edit,
     .group = 1, .picture = "delete", .run = [](MainWindow& w) { w.edit_->deleteSelection(); }},
    {.name = "clearAction", .caption = "V&ymazat", .hint = "Vymazat|Vymaže výsledky", .menu = MenuOf::Edit,
     .group = 1, .picture = "clear", .run = [](MainWindow& w) { w.edit_->clearReport(); }, .button = 50},
    {.name = "findAction", .caption = "Na&jít…",
     .hint = "Najít (Ctrl+F)|Najde text ve výpisu bez ohledu na velikost písmen", .menu = MenuOf::Edit,
     .group = 2, .keys = "Ctrl+F", .run = [](MainWindow& w) { w.edit_->find(); }},
    {.name = "findNextAction", .caption = "Najít &další",
     .hint = "Najít další (F3)|Najde další výskyt hledaného textu ve výpisu", .menu = MenuOf::Edit, .group = 2,
     .keys = "F3", .run = [](MainWindow& w) { w.edit_->findNext(); }},
    {.name = "findPreviousAction", .caption = "Najít &předchozí",
     .hint = "Najít předchozí (Shift+F3)|Najde předchozí výskyt hledaného textu ve výpisu", .menu = MenuOf::Edit,
     .group = 2, .keys = "Shift+F3", .run = [](MainWindow& w) { w.edit_->findPrevious(); }},
    {.name = "wordWrapAction", .caption = "&Zalamovat řádky",
     .hint = "Zalamovat řádky|Zalomí řádky tak, aby nepřesahovaly šířku okna", .menu = MenuOf::Edit, .group = 3,
     .keys = "Ctrl+W", .run = [](MainWindow& w) { w.edit_->toggleWordWrap(); }, .kind = Kind::Checkable},

    {.name = "computeAction", .caption = "&Určení kladu",
     .hint = "Kladomer (Ctrl+U)|Na základě zadaných souřadnic určí mapový list", .menu = MenuOf::Compute,
     .picture = "compute", .keys = "Ctrl+U", .run = [](MainWindow& w) { w.runs_->compute(); }, .button = 60},
    {.name = "pasteCoordinatesAction", .caption = "Vložit &souřadnice…",
     .hint = "Vložit souřadnice (Ctrl+Shift+V)|Přečte vložené souřadnice WGS 84 nebo EPSG:5514 a určí pro ně klad",
     .menu = MenuOf::Compute, .picture = "pastepoint", .keys = "Ctrl+Shift+V",
     .run = [](MainWindow& w) { w.paste_->run(); }, .button = 80},
    {.name = "showOnMapAction", .caption = "Zobrazit na &mapě",
     .hint = "Zobrazit na mapě (Ctrl+M)|Zobrazí zadané souřadnice na mapě", .menu = MenuOf::Compute, .group = 1,
     .picture = "map", .keys = "Ctrl+M", .run = [](MainWindow& w) { w.frames_->showMap(w.panel_->mode()); }, .button = 70},
    {.name = "openStreetMapAction", .caption = "Zobrazit na &OpenStreetMap",
     .hint = "OpenStreetMap (Ctrl+Shift+M)|Zobrazí zadaný bod na OpenStreetMap ve webovém prohlížeči",
     .menu = MenuOf::Compute, .group = 1, .picture = "webmap", .keys = "Ctrl+Shift+M",
     .run = [](MainWindow& w) { w.openStreetMap_->run(); }},
    {.name = "findSheetAction", .caption = "Najít &list…",
     .hint = "Najít list (Ctrl+L)|Najde mapový list podle označení a vypíše jeho klad, sousední listy, list, v němž "
             "leží, a listy, na něž se dělí",
     .menu = MenuOf::Compute, .group = 2, .keys = "Ctrl+L", .run = [](MainWindow& w) { w.runs_->findSheet(); }},
    {.name = "mapFramesAction", .caption = "&Rámy listů na mapě",
     .hint = "Rámy listů na mapě|Přehledná mapa ČR ukáže rámy listů zvoleného měřítka kolem bodu a nalezený list",
     .menu = MenuOf::Compute, .group = 2, .kind = Kind::CheckedAtStart},

    {.name = "aboutAction", .caption = "&O programu...", .hint = "O programu|Zobrazí informaci o verzi a autorech",
     .menu = MenuOf::Help, .picture = "about", .keys = "F1", .run = [](MainWindow& w) { w.showAbout(); }},
};

void MainWindow::createActions()
{
    auto make = [this](const char* name, const char* caption, const char* hint) {
        auto* action = new QAction(QString::fromUtf8(caption), this);
        action->setObjectName(QLatin1String(name));
        SetHint(action, QString::fromUtf8(hint));
        addAction(action);
        return action;
    };
    for (const Command& row : Commands) {
        QAction* action = make(row.name, row.caption, row.hint);
        if (row.picture)
            action->setIcon(kladomer::Picture(row.picture));
        if (row.keys)
            action->setShortcuts(QKeySequence::listFromString(QString::fromLatin1(row.keys), QKeySequence::PortableText));
        action->setCheckable(row.kind != Kind::Plain);
        action->setChecked(row.kind == Kind::CheckedAtStart);
        if (row.run)
            connect(action, &QAction::triggered, this, [this, run = row.run] { run(*this); });
        if (row.keyIn == KeyIn::AnyField)
            keysOfFields_.push_back(action);
        else if (row.keyIn == KeyIn::InputField)
            keysOfInputFields_.push_back(action);
    }

    // The series items of "Výpočet" share caption and hint with the boxes of
    // the input panel; choosing one ticks or unticks its box.
    for (const kladomer::SeriesRow& row : kladomer::SeriesTable) {
        const SeriesChoice& choice = SeriesChoiceOf(row.series);
        QAction* action = make(choice.actionName, choice.menuCaption, choice.hint);
        action->setCheckable(true);
        connect(action, &QAction::triggered, this,
                [this, series = row.series](bool ticked) { panel_->setSeriesTicked(series, ticked); });
        seriesActions_.emplace_back(row.series, action);
    }

    for (std::size_t i = 0; i < MapFrameScales.size(); ++i) {
        const MapFrameScale& scale = MapFrameScales[i];
        QAction* action = make(scale.actionName, scale.caption, scale.hint);
        action->setCheckable(true);
        action->setChecked(i == 0);
        frameScaleActions_.push_back(action);
    }
}

void MainWindow::createMenus()
{
    // The scale of the map's frames: one of a few, picked like a radio
    // button; it only draws, so nothing of it is remembered.
    auto* frameScaleMenu = new QMenu(QStringLiteral("Měřít&ko rámů"), this);
    frameScaleMenu->setObjectName(QStringLiteral("frameScaleMenu"));
    frameScaleMenu->menuAction()->setStatusTip(QStringLiteral("Měřítko listů, jejichž rámy ukáže přehledná mapa ČR"));
    frameScaleMenu->setToolTipsVisible(false);
    auto* scales = new QActionGroup(this);
    for (QAction* action : frameScaleActions_) {
        scales->addAction(action);
        frameScaleMenu->addAction(action);
    }

    std::vector<QMenu*> menus;
    for (const MenuRow& row : Menus) {
        QMenu* menu = menuBar()->addMenu(QString::fromUtf8(row.title));
        menu->setObjectName(QLatin1String(row.name));
        menu->menuAction()->setStatusTip(QString::fromUtf8(row.hint));
        menu->setToolTipsVisible(false);
        int group = 0;
        for (const Command& command : Commands) {
            if (command.menu != row.menu)
                continue;
            if (command.group != group && !menu->isEmpty())
                menu->addSeparator();
            group = command.group;
            menu->addAction(this->command(command.name));
        }
        menus.push_back(menu);
    }
    QMenu* editMenu = menus[std::size_t(MenuOf::Edit)];
    QMenu* computeMenu = menus[std::size_t(MenuOf::Compute)];
    // However the menu is opened (pointer, Alt+Ú, F10 and the arrows), its
    // clipboard items show the state of the field they act on.
    connect(editMenu, &QMenu::aboutToShow, this, [this] { edit_->updateActions(); });
    // The frames' scale after "Rámy listů na mapě", then the series.
    computeMenu->addMenu(frameScaleMenu);
    computeMenu->addSeparator();
    for (const auto& [series, action] : seriesActions_)
        computeMenu->addAction(action);
    connect(computeMenu, &QMenu::aboutToShow, this, &MainWindow::syncSeriesMenu);

    menus.push_back(frameScaleMenu);
    for (QMenu* menu : menus)
        menu->installEventFilter(this);
}

void MainWindow::createToolBar()
{
    QToolBar* toolBar = addToolBar(QStringLiteral("Panel nástrojů"));
    toolBar->setObjectName(QStringLiteral("toolBar"));
    toolBar->setMovable(false);
    toolBar->setFloatable(false);
    toolBar->setIconSize(QSize(16, 16));
    toolBar->setToolButtonStyle(Qt::ToolButtonIconOnly);
    toolBar->setContentsMargins(5, 0, 1, 0);
    // Only "Zobrazit" shows and hides the tool bar.
    toolBar->toggleViewAction()->setEnabled(false);
    setContextMenuPolicy(Qt::NoContextMenu);

    // The buttons act on the field or the report that has the focus, so
    // they take none themselves and stay out of the Tab key's way.
    std::vector<const Command*> buttons;
    for (const Command& row : Commands)
        if (row.button)
            buttons.push_back(&row);
    std::stable_sort(buttons.begin(), buttons.end(),
                     [](const Command* a, const Command* b) { return a->button < b->button; });
    for (std::size_t i = 0; i < buttons.size(); ++i) {
        const Command* row = buttons[i];
        if (i > 0 && row->button / 10 != buttons[i - 1]->button / 10)
            toolBar->addSeparator();
        QAction* action = command(row->name);
        toolBar->addAction(action);
        QWidget* button = toolBar->widgetForAction(action);
        button->setObjectName(QString::fromLatin1(row->name).replace(QLatin1String("Action"), QLatin1String("Button")));
        button->setFocusPolicy(Qt::NoFocus);
    }
    // The strip the window was designed with, as long as the buttons fit
    // into it; the input panel below counts its places from there.
    const int buttonHeight = toolBar->widgetForAction(command(buttons.front()->name))->sizeHint().height();
    if (buttonHeight + 4 <= InputPanelWidget::DesignedToolBarHeight)
        toolBar->setFixedHeight(InputPanelWidget::DesignedToolBarHeight);
}

void MainWindow::createClientArea()
{
    auto* client = new QWidget(this);
    client->setObjectName(QStringLiteral("clientArea"));
    setCentralWidget(client);

    panel_ = new InputPanelWidget(client);
    report_ = new ReportView(client);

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

void MainWindow::createCommands()
{
    document_ = std::make_unique<ReportDocument>(this, report_);
    sheets_ = std::make_unique<SheetsSave>(this, report_, document_.get(), command("saveSheetsAction"));
    frames_ = std::make_unique<MapFrames>(command("mapFramesAction"), frameScaleActions_);
    edit_ = std::make_unique<EditCommands>(
        this, panel_, report_,
        EditActions{command("undoAction"), command("redoAction"), command("cutAction"), command("copyAction"),
                    command("pasteAction"), command("wordWrapAction")});
    runs_ = std::make_unique<RunCommands>(this, panel_, report_, sheets_.get(), frames_.get(),
                                          RunOptionActions{command("wgs84EchoAction"), command("s42DatumAction")});
    paste_ = std::make_unique<PasteCoordinatesCommand>(this, panel_, runs_.get());
    openStreetMap_ = std::make_unique<OpenStreetMapCommand>(this, panel_, statusBar());

    connect(document_.get(), &ReportDocument::fileNameChanged, this, &MainWindow::showFileNameInTitle);
    connect(document_.get(), &ReportDocument::replaced, sheets_.get(), &SheetsSave::forget);
    connect(edit_.get(), &EditCommands::reportCleared, sheets_.get(), [this] { sheets_->record(std::nullopt); });
    connect(edit_.get(), &EditCommands::searched, this,
            [this](const QString& result) { statusBar()->showMessage(result, 10000); });
    connect(frames_.get(), &MapFrames::note, this, [this](const QString& note) {
        if (note.isEmpty())
            statusBar()->clearMessage();
        else
            statusBar()->showMessage(note);
    });
}

void MainWindow::placeOnScreen()
{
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
    const QScreen* screen = this->screen() ? this->screen() : QGuiApplication::primaryScreen();
    if (!screen)
        return;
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

void MainWindow::showFileNameInTitle(const QString& path)
{
    // "[*]" is where the window shows that the report has unsaved changes.
    const QString name = path == UntitledReportName ? path : QFileInfo(path).fileName();
    setWindowTitle(name + QStringLiteral("[*] — Kladomer"));
}

void MainWindow::showAbout()
{
    if (!aboutDialog_ && makeAboutDialog_)
        aboutDialog_ = std::exchange(makeAboutDialog_, nullptr)();
    if (aboutDialog_)
        aboutDialog_->exec();
}

void MainWindow::toggleToolBar()
{
    // A hidden tool bar leaves its strip empty: the input panel and the
    // report keep their places.
    QToolBar* toolBar = findChild<QToolBar*>(QStringLiteral("toolBar"));
    const bool show = toolBar->isHidden();
    const int strip = show ? 0 : toolBar->height();
    toolBar->setVisible(show);
    centralWidget()->layout()->setContentsMargins(0, strip, 0, 0);
    command("toolBarAction")->setChecked(show);
}

void MainWindow::toggleStatusBar()
{
    // The window's layout gives the report the status bar's height and takes
    // it back, whatever was resized meanwhile.
    const bool show = statusBar()->isHidden();
    statusBar()->setVisible(show);
    command("statusBarAction")->setChecked(show);
}

void MainWindow::syncSeriesMenu()
{
    for (const auto& [series, action] : seriesActions_)
        action->setChecked(panel_->isSeriesTicked(series));
}

void MainWindow::closeEvent(QCloseEvent* event)
{
    // Closing the window by its frame asks the same question as Exit.
    if (document_->maySetAside()) {
        saveRememberedState();
        event->accept();
    } else {
        event->ignore();
    }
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
    // The window's command keys are served before the text field with the
    // focus sees them: Ctrl+U computes instead of deleting the line being
    // typed, as a Linux desktop's key scheme has a field do.  Cut, copy and
    // paste are left to the field, which is their target anyway, and so is
    // Ctrl+A in an input field, which selects the field's text; in the
    // report it is "Vybrat vše" all the same.
    if (event->type() == QEvent::ShortcutOverride
        && claimsKey(watched, QKeySequence(static_cast<QKeyEvent*>(event)->keyCombination()))) {
        event->ignore();
        return true;
    }
    return QMainWindow::eventFilter(watched, event);
}

bool MainWindow::claimsKey(QObject* watched, const QKeySequence& pressed) const
{
    const bool inField = qobject_cast<QLineEdit*>(watched) != nullptr;
    const auto kept = [](const std::vector<const QAction*>& commands, const QAction* command) {
        return std::find(commands.begin(), commands.end(), command) != commands.end();
    };
    for (const QAction* command : actions()) {
        if (kept(keysOfFields_, command) || (inField && kept(keysOfInputFields_, command)))
            continue;
        if (command->shortcuts().contains(pressed))
            return true;
    }
    return false;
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
    document_->setLastFolder(state.lastFolder);
}

void MainWindow::saveRememberedState() const
{
    kladomer::RememberedState state;
    state.mode = panel_->mode();
    for (std::size_t i = 0; i < state.series.size(); ++i)
        state.series[i] = panel_->isSeriesTicked(SeriesChoices[i].series);
    state.geometry = saveGeometry();
    state.lastFolder = document_->lastFolder();
    kladomer::SaveRememberedState(state);
}
