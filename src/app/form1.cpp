/*
 * Builds the main window by hand and joins its commands to the computing, file, printing, mail and
 * map code. The constructor creates the actions first, then the menus and the tool bar that show
 * them, then the input panel and the report, placed in client_ at fixed coordinates; FormResize
 * lays out the parts that follow the window's size. ReadPanel gathers the input of a computation,
 * whose results go into RichEdit1. The file commands share ReportFileName and the report's
 * modified mark: MaySetReportAside guards New, Open and closing, and a successful write clears the
 * mark.
 */
#include "app/form1.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QCloseEvent>
#include <QFileInfo>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QRadioButton>
#include <QStatusBar>
#include <QStatusTipEvent>
#include <QTextDocument>
#include <QTextDocumentFragment>
#include <QToolBar>
#include <QToolButton>

#include "compute/compute.h"
#include "app/filedialogs.h"
#include "platform/appearance.h"
#include "platform/prompts.h"
#include "platform/regional.h"
#include "app/richedit.h"
#include "document/about.h"
#include "document/mail.h"
#include "document/printing.h"
#include "document/reportio.h"
#include "overview/cr.h"
#include "overview/svet.h"

namespace {

// Shown in the status bar at the start and whenever a status tip arrives empty; the window also
// carries it as its own tip.
const QString WindowHint = QStringLiteral("Připraven");

/// A hint is "short part|long part": the short part is the tool tip, the long
/// part goes to the status bar.  A hint without "|" serves as both.
QString ShortHint(const QString& hint) { return hint.section(QLatin1Char('|'), 0, 0); }
// Example: "Nový|Vytvoří nový soubor" has its bar at 4, so the text from 5 on, "Vytvoří nový
// soubor", is returned, while ShortHint gives "Nový". Only the first bar divides; a later one
// would stay in the long part.
QString LongHint(const QString& hint)
{
    const int bar = hint.indexOf(QLatin1Char('|'));
    return bar < 0 ? hint : hint.mid(bar + 1);
}

// Tool buttons that have the action as their default action take both hints from it and need none
// of their own.
void SetHint(QAction* action, const QString& hint)
{
    action->setToolTip(ShortHint(hint));
    action->setStatusTip(LongHint(hint));
}

// The same for controls without an action: those of the input panel and the tool buttons with
// handlers of their own.
void SetHint(QWidget* widget, const QString& hint)
{
    widget->setToolTip(ShortHint(hint));
    widget->setStatusTip(LongHint(hint));
}

/// A label whose right edge stays where the layout puts it while its width
/// follows its text.
void PlaceRightAligned(QLabel* label, int left, int top, int width, int height)
{
    label->setAlignment(Qt::AlignRight | Qt::AlignTop);
    const int right = left + width;
    // Example: left 165 and width 15 put the right edge at 180; a text 32 pixels wide gets left
    // 148 and still ends at 180. The text must be set before the call, as sizeHint measures it.
    const int needed = std::max(width, label->sizeHint().width());
    label->setGeometry(right - needed, top, needed, height);
}

void PlaceLeftAligned(QLabel* label, int left, int top, int width, int height)
{
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // Here the left edge is fixed and a longer text grows to the right, so whoever places
    // something after the label has to look at its resulting geometry.
    label->setGeometry(left, top, std::max(width, label->sizeHint().width()), height);
}

/// Places a captioned control at its designed place, widened where the
/// desktop's font needs more room than the designed width gave its caption.
void Place(QWidget* control, int left, int top, int width, int height)
{
    // The designed width is a minimum: 65 stays 65 for a caption that needs 60 and becomes 80 for
    // one that needs 80. Left, top and height are taken as given, so a neighbour on the right has
    // to be moved by the caller.
    control->setGeometry(left, top, std::max(width, control->sizeHint().width()), height);
}

/// The compute command's messages as message boxes of the main window.
class WindowFeedback final : public kladomer::ComputeFeedback {
public:
    explicit WindowFeedback(QWidget* window) : window_(window) {}
    void RangeMessage(std::string_view text) override
    {
        // The text is a view that need not end in a zero byte, so its length goes along.
        kladomer::Prompts::current().information(
            window_, QString::fromUtf8(text.data(), qsizetype(text.size())));
    }
    void ConversionFailed(std::string_view message) override
    {
        kladomer::ShowConversionError(window_,
                                      QString::fromUtf8(message.data(), qsizetype(message.size())));
    }

private:
    // Parent of the message boxes, not owned. It has to outlive this object, which
    // ToolButton11Click creates for a single run.
    QWidget* window_;
};

// UTF-8, exactly as typed: blanks are not trimmed and nothing is checked here.
std::string Text(const QLineEdit* edit) { return edit->text().toStdString(); }

} // namespace

TForm1::TForm1(QWidget* parent) : QMainWindow(parent)
{
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(QStringLiteral("Kladomer"));
    setWindowIcon(kladomer::ProgramIcon());
    // Set before the controls are created: children inherit the font, and the widths measured by
    // the Place functions depend on it.
    setFont(kladomer::DesktopSansFont(11));
    setStatusTip(WindowHint);

    client_ = new QWidget(this);
    client_->setObjectName(QStringLiteral("ClientArea"));
    setCentralWidget(client_);

    // The order matters: the menus and the tool bar use the action pointers that createActions
    // fills in.
    createActions();
    createMenus();
    createToolBar();
    createInputPanel();
    createReport();

    // A plain child of client_, not handed to setStatusBar. The window therefore neither places it
    // nor shows tips in it; FormResize and event() do that.
    StatusBar = new QStatusBar(client_);
    StatusBar->setObjectName(QStringLiteral("StatusBar"));
    StatusBar->setSizeGripEnabled(false);
    StatusBar->showMessage(WindowHint);

    // Resize events of client_ drive FormResize, which uses the tool bar, the status bar and the
    // report; all three exist by now.
    client_->installEventFilter(this);
    // A text field added to the panel has to be listed here too, or its own editing keys win over
    // the window's shortcuts while it has the focus. FocusedTextField keeps a similar list for the
    // edit commands.
    for (QWidget* field : {static_cast<QWidget*>(EditY), static_cast<QWidget*>(EditX),
                           static_cast<QWidget*>(Edit2), static_cast<QWidget*>(Edit3),
                           static_cast<QWidget*>(Edit4), static_cast<QWidget*>(Edit5),
                           static_cast<QWidget*>(Edit6), static_cast<QWidget*>(Edit7),
                           static_cast<QWidget*>(RichEdit1)})
        field->installEventFilter(this);

    // The client area is the size the window had in its designer: 723 by 515
    // pixels below the menu bar.
    move(234, 131);
    // The height of the menu bar depends on the font and the menus, so it is measured, after
    // createMenus has filled the bar.
    resize(723, 515 + menuBar()->sizeHint().height());

    // Creating the window.
    ReportFileName = UntitledReportName;
    RichEdit1->Clear();
    RichEdit1->SetModified(false);
    RadioButton1->setChecked(true);
    // The button's toggled signal has run this already; the direct call makes the S-JTSK layout
    // certain, and repeating it changes nothing.
    RadioButton1Click();

    // Cut, Copy and Paste depend on the focus, the selection and the clipboard. Focus and
    // clipboard are followed here; the selections are connected where the fields and the report
    // are created.
    connect(qApp, &QApplication::focusChanged, this, &TForm1::UpdateEditActions);
    connect(QGuiApplication::clipboard(), &QClipboard::dataChanged, this, &TForm1::UpdateEditActions);
    UpdateEditActions();
}

TForm1::~TForm1() = default;

// Only keeps the pointer; while it is null, HelpAbout1Execute does nothing.
void TForm1::setAboutBox(TAboutBox* aboutBox) { aboutBox_ = aboutBox; }

// Keeps the pointers without owning them. The input mode picks one of the two, and a null one
// makes the map command do nothing in its mode.
void TForm1::setMapWindows(TFormCR* czechMap, TFormSvet* worldMap)
{
    formCR_ = czechMap;
    formSvet_ = worldMap;
}

void TForm1::setMailProgram(const QString& program) { mailProgram_ = program; }

QPrinter& TForm1::printer() { return printer_; }

void TForm1::createActions()
{
    // Creates one action owned by the window. The final addAction puts it into the window's
    // actions(), the list eventFilter searches for shortcuts; an action left out of it could lose
    // its key to the focused text field. Without a picture the action gets no icon.
    auto make = [this](QAction*& action, const char* name, const QString& caption,
                       const QString& hint, const char* picture = nullptr) {
        action = new QAction(caption, this);
        action->setObjectName(QLatin1String(name));
        SetHint(action, hint);
        if (picture)
            action->setIcon(kladomer::Picture(picture));
        addAction(action);
    };

    make(FileNew1, "FileNew1", QStringLiteral("&Nový"), QStringLiteral("Nový|Vytvoří nový soubor"), "new");
    FileNew1->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_N));
    make(FileOpen1, "FileOpen1", QStringLiteral("&Otevřít"), QStringLiteral("Otevřít|Otevře vybraný soubor"), "open");
    FileOpen1->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_O));
    make(FileSave1, "FileSave1", QStringLiteral("&Uložit"), QStringLiteral("Uložit|Uloží vybraný soubor"), "save");
    FileSave1->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_S));
    make(FileSaveAs1, "FileSaveAs1", QStringLiteral("Uložit j&ako..."),
         QStringLiteral("Uložit jako|Uloží soubor pod jiným jménem"), "saveas");
    make(Tisk1, "Tisk1", QStringLiteral("&Tisk"), QStringLiteral("Tisk|Vytiskne soubor na tiskárně"), "print");
    Tisk1->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_P));
    make(Nastaventisku1, "Nastaventisku1", QStringLiteral("&Nastavení tisku..."),
         QStringLiteral("Nastavení tisku|Nastavení tiskárny"), "printsetup");
    make(FileSend1, "FileSend1", QStringLiteral("O&deslat"),
         QStringLiteral("Odeslat|Odešle soubor elektronickou poštou"), "send");
    make(FileExit1, "FileExit1", QStringLiteral("&Konec"), QStringLiteral("Konec|Ukončí program"), "exit");

    make(PanelNastroju, "PanelNastroju", QStringLiteral("&Panel nástrojů"),
         QStringLiteral("Panel nástrojů|Zobrazí nebo skryje panel nástrojů"));
    make(StavovyRadek, "StavovyRadek", QStringLiteral("&Stavový řádek"),
         QStringLiteral("Stavový řádek|Zobrazí nebo skryje stavový řádek"));
    // Both bars start visible, so their marks start set; the handlers later set them again from
    // the state of the bars.
    for (QAction* view : {PanelNastroju, StavovyRadek}) {
        view->setCheckable(true);
        view->setChecked(true);
    }

    make(EditCut1, "EditCut1", QStringLiteral("Vyj&mout"),
         QStringLiteral("Vyjmout|Vyjme vybraný text a vloží ho do schránky"), "cut");
    EditCut1->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_X));
    make(EditCopy1, "EditCopy1", QStringLiteral("&Kopírovat"),
         QStringLiteral("Kopírovat|Zkopíruje vybraný text do schránky"), "copy");
    EditCopy1->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_C));
    make(EditPaste1, "EditPaste1", QStringLiteral("&Vložit"), QStringLiteral("Vložit|Vloží obsah schránky"), "paste");
    EditPaste1->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_V));
    make(SelectAll1, "SelectAll1", QStringLiteral("Vybr&at vše"), QStringLiteral("Vybrat vše|Označí všechen text"),
         "selectall");
    SelectAll1->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_A));
    make(Del1, "Del1", QStringLiteral("&Odstranit"), QStringLiteral("Odstranit|Odstraní vybraný text"), "delete");
    make(Vymazat1, "Vymazat1", QStringLiteral("V&ymazat"), QStringLiteral("Vymazat|Vymaže výsledky kladomer"), "clear");
    make(WordWrap1, "WordWrap1", QStringLiteral("&Zalamovat řádky"),
         QStringLiteral("Zalamovat řádky|Zalomí řádky tak, aby nepřesahovaly šířku okna"));
    WordWrap1->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_W));
    WordWrap1->setCheckable(true);

    make(UrceniKladu1, "UrceniKladu1", QStringLiteral("&Určení kladu"),
         QStringLiteral("Kladomer|Na základě zadaných souřadnic určí mapový list"), "compute");
    UrceniKladu1->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_U));
    make(Zobrazitnamap1, "Zobrazitnamap1", QStringLiteral("Zobrazit na &mapě"),
         QStringLiteral("Zobrazit na mapě|Zobrazí zadané souřadnice na mapě"), "map");
    Zobrazitnamap1->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_M));
    make(Gauss1, "Gauss1", QStringLiteral("&Gaussovo zobrazení"),
         QStringLiteral("Gauss|Určení kladu pro Mezinárodní mapu světa, Gaussovo zobrazení a systém S–42"));
    make(SMO5, "SMO5", QStringLiteral("&ZMVM"),
         QStringLiteral("ZMVM|Určení kladu pro základní mapu velkých měřítek, katastrální mapu, SMO—5 a SMH—5"));
    make(xL1, "xL1", QStringLiteral("ZTL, &TL, ML"),
         QStringLiteral("Orbeta v S-JTSK|Určení kladu mapových listů v S-JTSK"));
    make(Nomenklatura1, "Nomenklatura1", QStringLiteral("&Nomenklatura"),
         QStringLiteral("Nomenklatura|Nomenklatura enidenčních jednotek (triangulačních listů)"));
    // No marks are set here: Vypocet1Click copies them from the check boxes each time the menu is
    // about to open.
    for (QAction* series : {Gauss1, SMO5, xL1, Nomenklatura1})
        series->setCheckable(true);

    make(HelpAbout1, "HelpAbout1", QStringLiteral("&O programu..."),
         QStringLiteral("O programu|Zobrazí informaci o verzi a autorech"), "about");
    HelpAbout1->setShortcut(QKeySequence(Qt::Key_F1));

    // triggered comes from choosing an action, not from setChecked. Handlers may therefore set
    // marks themselves, as Vypocet1Click does, without running one another.
    connect(FileNew1, &QAction::triggered, this, &TForm1::FileNew1Execute);
    connect(FileOpen1, &QAction::triggered, this, &TForm1::FileOpen1Execute);
    connect(FileSave1, &QAction::triggered, this, &TForm1::FileSave1Execute);
    connect(FileSaveAs1, &QAction::triggered, this, &TForm1::FileSaveAs1Execute);
    connect(Tisk1, &QAction::triggered, this, &TForm1::Tisk1Click);
    connect(Nastaventisku1, &QAction::triggered, this, &TForm1::Nastaventisku1Click);
    connect(FileSend1, &QAction::triggered, this, &TForm1::FileSend1Execute);
    connect(FileExit1, &QAction::triggered, this, &TForm1::FileExit1Execute);
    connect(PanelNastroju, &QAction::triggered, this, &TForm1::PanelNastrojuClick);
    connect(StavovyRadek, &QAction::triggered, this, &TForm1::StavovyRadekClick);
    connect(EditCut1, &QAction::triggered, this, &TForm1::EditCut1Execute);
    connect(EditCopy1, &QAction::triggered, this, &TForm1::EditCopy1Execute);
    connect(EditPaste1, &QAction::triggered, this, &TForm1::EditPaste1Execute);
    connect(SelectAll1, &QAction::triggered, this, &TForm1::SelectAll1Click);
    connect(Del1, &QAction::triggered, this, &TForm1::Del1Click);
    connect(Vymazat1, &QAction::triggered, this, &TForm1::Vymazat1Click);
    connect(WordWrap1, &QAction::triggered, this, &TForm1::WordWrap1Click);
    connect(UrceniKladu1, &QAction::triggered, this, &TForm1::UrceniKladu1Click);
    connect(Zobrazitnamap1, &QAction::triggered, this, &TForm1::Zobrazitnamap1Click);
    connect(Gauss1, &QAction::triggered, this, &TForm1::Gauss1Click);
    connect(SMO5, &QAction::triggered, this, &TForm1::SMO5Click);
    connect(xL1, &QAction::triggered, this, &TForm1::xL1Click);
    connect(Nomenklatura1, &QAction::triggered, this, &TForm1::Nomenklatura1Click);
    connect(HelpAbout1, &QAction::triggered, this, &TForm1::HelpAbout1Execute);
}

void TForm1::createMenus()
{
    // Takes the member by reference, so that the new menu is stored in it. The hint of a menu is a
    // status tip alone and has no short part.
    auto menu = [this](QMenu*& m, const char* name, const QString& title, const QString& hint) {
        m = menuBar()->addMenu(title);
        m->setObjectName(QLatin1String(name));
        m->menuAction()->setStatusTip(hint);
        m->setToolTipsVisible(false);
    };
    menu(Soubor1, "Soubor1", QStringLiteral("&Soubor"), QStringLiteral("Příkazy pro práci se soubory"));
    Soubor1->addActions({FileNew1, FileOpen1, FileSave1, FileSaveAs1});
    Soubor1->addSeparator();
    Soubor1->addActions({Tisk1, Nastaventisku1});
    Soubor1->addSeparator();
    Soubor1->addAction(FileSend1);
    Soubor1->addSeparator();
    Soubor1->addAction(FileExit1);

    menu(Zobrazit1, "Zobrazit1", QStringLiteral("&Zobrazit"), QStringLiteral("Zobrazení nebo skrytí panelů"));
    Zobrazit1->addActions({PanelNastroju, StavovyRadek});

    menu(Upravy1, "Upravy1", QStringLiteral("&Úpravy"), QStringLiteral("Příkazy pro úpravu souborů"));
    Upravy1->addActions({EditCut1, EditCopy1, EditPaste1, SelectAll1, Del1, Vymazat1});
    Upravy1->addSeparator();
    Upravy1->addAction(WordWrap1);

    menu(Vypocet1, "Vypocet1", QStringLiteral("&Výpočet"), QStringLiteral("Výpočet kladu mapových listů"));
    Vypocet1->addAction(UrceniKladu1);
    Vypocet1->addSeparator();
    Vypocet1->addAction(Zobrazitnamap1);
    Vypocet1->addSeparator();
    Vypocet1->addActions({Gauss1, SMO5, xL1, Nomenklatura1});
    // The marks are refreshed just before the menu appears, so a click on a check box needs no
    // handler to keep them in step.
    connect(Vypocet1, &QMenu::aboutToShow, this, &TForm1::Vypocet1Click);

    menu(Napoveda1, "Napoveda1", QStringLiteral("&Nápověda"), QStringLiteral("Témata nápovědy"));
    Napoveda1->addAction(HelpAbout1);
}

void TForm1::createToolBar()
{
    // Placed by hand in client_ instead of being added with addToolBar, so the window's layout
    // does not manage it. Hiding it leaves the controls below where they are.
    ToolBar1 = new QToolBar(client_);
    ToolBar1->setObjectName(QStringLiteral("ToolBar1"));
    ToolBar1->setMovable(false);
    ToolBar1->setFloatable(false);
    ToolBar1->setIconSize(QSize(16, 16));
    ToolBar1->setToolButtonStyle(Qt::ToolButtonIconOnly);
    ToolBar1->setContentsMargins(5, 1, 1, 1);
    ToolBar1->setGeometry(0, 0, 723, 30);

    // The default action gives the button its icon, hints and enabled state: when
    // UpdateEditActions disables EditCut1, its button turns grey too. The buttons stand on the bar
    // in the order of the calls below.
    auto forAction = [this](QToolButton*& button, const char* name, QAction* action) {
        button = new QToolButton(ToolBar1);
        button->setObjectName(QLatin1String(name));
        button->setDefaultAction(action);
        button->setAutoRaise(true);
        ToolBar1->addWidget(button);
    };
    // For buttons whose hint differs from that of the menu item by naming the shortcut. They call
    // a method of the form directly, and the matching menu command ends up in the same code.
    auto ownHandler = [this](QToolButton*& button, const char* name, const char* picture,
                             const QString& hint, void (TForm1::*handler)()) {
        button = new QToolButton(ToolBar1);
        button->setObjectName(QLatin1String(name));
        button->setIcon(kladomer::Picture(picture));
        button->setAutoRaise(true);
        SetHint(button, hint);
        connect(button, &QToolButton::clicked, this, handler);
        ToolBar1->addWidget(button);
    };

    forAction(ToolButton9, "ToolButton9", FileNew1);
    forAction(ToolButton1, "ToolButton1", FileOpen1);
    forAction(ToolButton2, "ToolButton2", FileSave1);
    ToolBar1->addSeparator();
    ownHandler(ToolButton10, "ToolButton10", "print", QStringLiteral("Tisk (Ctrl+P)|Vytiskne soubor na tiskárně"),
               &TForm1::ToolButton10Click);
    ToolBar1->addSeparator();
    forAction(ToolButton7, "ToolButton7", FileSend1);
    ToolBar1->addSeparator();
    forAction(ToolButton4, "ToolButton4", EditCut1);
    forAction(ToolButton5, "ToolButton5", EditCopy1);
    forAction(ToolButton6, "ToolButton6", EditPaste1);
    ToolBar1->addSeparator();
    ownHandler(ToolButton15, "ToolButton15", "clear", QStringLiteral("Vymazat|Vymaže výsledky kladomer"),
               &TForm1::ToolButton15Click);
    ToolBar1->addSeparator();
    ownHandler(ToolButton11, "ToolButton11", "compute",
               QStringLiteral("Kladomer (Ctrl+U)|Na základě zadaných souřadnic určí mapový list"),
               &TForm1::ToolButton11Click);
    ToolBar1->addSeparator();
    ownHandler(ToolButton12, "ToolButton12", "map",
               QStringLiteral("Zobrazit na mapě (Ctrl+M)|Zobrazí zadané souřadnice na mapě"),
               &TForm1::ToolButton12Click);
}

void TForm1::createInputPanel()
{
    // Returns the widget with its own type, so that it can be created, named and stored in one
    // statement.
    auto named = [](auto* widget, const char* name) {
        widget->setObjectName(QLatin1String(name));
        return widget;
    };

    GroupBox1 = named(new QGroupBox(QStringLiteral("Vstupní souřadnice:"), client_), "GroupBox1");
    GroupBox1->setGeometry(0, 32, 145, 65);
    // Radio buttons with the same parent exclude one another. The separate group boxes keep the
    // three pairs (system, latitude, longitude) independent.
    RadioButton1 = named(new QRadioButton(QStringLiteral("S—JTSK"), GroupBox1), "RadioButton1");
    Place(RadioButton1, 16, 16, 65, 17);
    SetHint(RadioButton1, QStringLiteral("S-JTSK|Vstupní souřadnice v systému S-JTSK"));
    RadioButton2 = named(new QRadioButton(QStringLiteral("zeměpisné"), GroupBox1), "RadioButton2");
    RadioButton2->setFont(kladomer::DesktopSansFont(11));
    Place(RadioButton2, 16, 40, 81, 17);
    SetHint(RadioButton2,
            QStringLiteral("Zeměpisné souřadnice|Jako vstupní souřadnice se použijí souřadnice zeměpisné"));
    connect(RadioButton1, &QRadioButton::toggled, this, &TForm1::RadioButton1Click);
    connect(RadioButton2, &QRadioButton::toggled, this, &TForm1::RadioButton2Click);

    Label4 = named(new QLabel(client_), "Label4");
    Label1 = named(new QLabel(client_), "Label1");
    Label5 = named(new QLabel(client_), "Label5");
    Label2 = named(new QLabel(client_), "Label2");

    // Fills the member given by reference. Each field made here also reports changes of its
    // selection, on which Cut and Copy depend.
    auto edit = [&](QLineEdit*& field, const char* name, int left, int top, int width) {
        field = named(new QLineEdit(client_), name);
        field->setGeometry(left, top, width, 21);
        connect(field, &QLineEdit::selectionChanged, this, &TForm1::UpdateEditActions);
    };
    // EditY takes the same place as Edit2 to Edit4, and EditX the same as Edit5 to Edit7. The two
    // sets are never meant to be seen together: RadioButton1Click and RadioButton2Click show one
    // and hide the other.
    edit(EditY, "EditY", 200, 45, 120);
    edit(Edit2, "Edit2", 200, 45, 30);
    edit(Edit3, "Edit3", 230, 45, 38);
    edit(Edit4, "Edit4", 267, 45, 70);
    edit(EditX, "EditX", 200, 72, 120);
    edit(Edit5, "Edit5", 200, 72, 30);
    edit(Edit6, "Edit6", 230, 72, 38);
    edit(Edit7, "Edit7", 267, 72, 70);

    GroupBox2 = named(new QGroupBox(client_), "GroupBox2");
    GroupBox2->setGeometry(344, 33, 80, 33);
    SetHint(GroupBox2, QStringLiteral("Zeměpisná šířka|Volba severní nebo jižní zemepisné šířky"));
    RadioButtonS = named(new QRadioButton(QStringLiteral("S"), GroupBox2), "RadioButtonS");
    Place(RadioButtonS, 8, 11, 33, 17);
    // One button of each pair is checked from the start, so ReadPanel finds a hemisphere even if
    // the user chooses none: north here, east below.
    RadioButtonS->setChecked(true);
    RadioButtonJ = named(new QRadioButton(QStringLiteral("J"), GroupBox2), "RadioButtonJ");
    Place(RadioButtonJ, 48, 11, 25, 17);

    GroupBox3 = named(new QGroupBox(client_), "GroupBox3");
    GroupBox3->setGeometry(344, 67, 80, 33);
    SetHint(GroupBox3, QStringLiteral("Zeměpisná délka|Volba východní nebo západní zeměpisné délky"));
    RadioButtonV = named(new QRadioButton(QStringLiteral("V"), GroupBox3), "RadioButtonV");
    Place(RadioButtonV, 8, 11, 33, 17);
    RadioButtonV->setChecked(true);
    RadioButtonZ = named(new QRadioButton(QStringLiteral("Z"), GroupBox3), "RadioButtonZ");
    Place(RadioButtonZ, 48, 11, 25, 17);

    CheckBox1 = named(new QCheckBox(QStringLiteral("Ferro"), client_), "CheckBox1");
    Place(CheckBox1, 432, 78, 60, 17);
    SetHint(CheckBox1, QStringLiteral(
                           "Základní poledník|Při zaškrtnutí je jako nulový poledník bráno Ferro (jinak Greenwitch)"));

    Label3 = named(new QLabel(QStringLiteral("Určit klad pro:"), client_), "Label3");
    PlaceLeftAligned(Label3, 8, 112, 66, 13);

    // The series row keeps its designed places as long as the captions fit;
    // a wider font moves a box right just as far as its left neighbour needs.
    int rowEnd = Label3->geometry().right() + 1;
    // Example with the designed widths: Label3 ends at 74, so the first box may start at 80, its
    // own place, and ends at 177; the next could start at 183 and keeps its 184. Should the first
    // box need 120 pixels, it ends at 200 and the second moves to 206. The calls must run from
    // left to right, as rowEnd passes from one to the next.
    auto series = [&](QCheckBox*& box, const char* name, const QString& caption, int left, int width,
                      const QString& hint) {
        box = named(new QCheckBox(caption, client_), name);
        Place(box, std::max(left, rowEnd + 6), 112, width, 17);
        rowEnd = box->geometry().right() + 1;
        SetHint(box, hint);
    };
    series(CheckBoxGauss, "CheckBoxGauss", QStringLiteral("Gauss a  S—42"), 80, 97,
           QStringLiteral("Gauss|Určení kladu pro Mezinárodní mapu světa, Gaussovo zobrazení a systém S–42"));
    series(CheckBoxSMO5, "CheckBoxSMO5", QStringLiteral("ZMVM"), 184, 65,
           QStringLiteral("ZMVM|Určení kladu pro základní mapu velkých měřítek, katastrální mapu, SMO—5 a SMH—5"));
    series(CheckBoxxL1, "CheckBoxxL1", QStringLiteral("ZTL, TL, ML"), 256, 81,
           QStringLiteral("Orbeta v S-JTSK|Určení kladu mapových listů v S-JTSK"));
    series(CheckBoxN, "CheckBoxN", QStringLiteral("Nomenklatura"), 344, 89,
           QStringLiteral("Nomenklatura|Nomenklatura enidenčních jednotek (triangulačních listů)"));
}

void TForm1::createReport()
{
    RichEdit1 = new TRichEdit(client_);
    // A starting place only; FormResize sets the size again when client_ gets its own.
    RichEdit1->setGeometry(1, 136, 721, 360);
    connect(RichEdit1, &QTextEdit::selectionChanged, this, &TForm1::UpdateEditActions);
}

// Copies the whole panel, including the fields hidden in the current mode, and records the mode
// beside them. The coordinates stay text: no number is read or checked here.
kladomer::InputPanel TForm1::ReadPanel() const
{
    kladomer::InputPanel panel;
    panel.mode = RadioButton1->isChecked() ? kladomer::InputMode::Sjtsk : kladomer::InputMode::Geographic;
    panel.editY = Text(EditY);
    panel.editX = Text(EditX);
    panel.latDeg = Text(Edit2);
    panel.latMin = Text(Edit3);
    panel.latSec = Text(Edit4);
    panel.lonDeg = Text(Edit5);
    panel.lonMin = Text(Edit6);
    panel.lonSec = Text(Edit7);
    // Reading one button of each pair is enough, as they exclude each other: an unchecked J means
    // north and an unchecked Z means east.
    panel.south = RadioButtonJ->isChecked();
    panel.west = RadioButtonZ->isChecked();
    panel.ferro = CheckBox1->isChecked();
    return panel;
}

// ---------------------------------------------------------------------------
// Input mode and the menu "Výpočet"

void TForm1::RadioButton1Click()
{
    // A change of mode sends toggled from both buttons, from the one switched off as well. Only
    // the one now checked may lay out the panel, whatever the order of the two signals.
    if (!RadioButton1->isChecked())
        return;
    Label1->setText(QStringLiteral("Y"));
    Label2->setText(QStringLiteral("X"));
    Label4->setText(QString());
    Label5->setText(QString());
    // Comes after the texts, because the labels are measured by them. The right edges are 180 or
    // 181 for the outer labels and 192 for the inner ones, 8 pixels before the fields at 200.
    PlaceRightAligned(Label4, 165, 50, 15, 13);
    PlaceRightAligned(Label1, 185, 50, 7, 13);
    PlaceRightAligned(Label5, 166, 76, 15, 13);
    PlaceRightAligned(Label2, 185, 76, 7, 13);
    EditY->show();
    EditX->show();
    // Hiding does not clear: what was typed here is back when the mode is switched again.
    for (QWidget* geographic : {static_cast<QWidget*>(Edit2), static_cast<QWidget*>(Edit3),
                                static_cast<QWidget*>(Edit4), static_cast<QWidget*>(Edit5),
                                static_cast<QWidget*>(Edit6), static_cast<QWidget*>(Edit7),
                                static_cast<QWidget*>(GroupBox2), static_cast<QWidget*>(GroupBox3),
                                static_cast<QWidget*>(CheckBox1)})
        geographic->hide();
}

void TForm1::RadioButton2Click()
{
    if (!RadioButton2->isChecked())
        return;
    Label1->setText(QStringLiteral("φ"));
    Label2->setText(QStringLiteral("λ"));
    Label4->setText(QStringLiteral("šířka"));
    Label5->setText(QStringLiteral("délka"));
    // The labels are placed again because their texts have changed. "šířka" is wider than its 15
    // pixels in usual fonts and grows to the left from its right edge at 180.
    PlaceRightAligned(Label4, 165, 50, 15, 13);
    PlaceRightAligned(Label1, 185, 50, 7, 13);
    PlaceRightAligned(Label5, 166, 76, 15, 13);
    PlaceRightAligned(Label2, 185, 76, 7, 13);
    EditY->hide();
    EditX->hide();
    for (QWidget* geographic : {static_cast<QWidget*>(Edit2), static_cast<QWidget*>(Edit3),
                                static_cast<QWidget*>(Edit4), static_cast<QWidget*>(Edit5),
                                static_cast<QWidget*>(Edit6), static_cast<QWidget*>(Edit7),
                                static_cast<QWidget*>(GroupBox2), static_cast<QWidget*>(GroupBox3),
                                static_cast<QWidget*>(CheckBox1)})
        geographic->show();
}

void TForm1::ToolButton11Click()
{
    // The values are given by position, so their order has to match that of the members of
    // SeriesSelection.
    const kladomer::SeriesSelection series{CheckBoxGauss->isChecked(), CheckBoxSMO5->isChecked(),
                                           CheckBoxxL1->isChecked(), CheckBoxN->isChecked()};
    WindowFeedback feedback(this);
    // Named, so that it lasts to the end of the method and covers the whole run; an unnamed object
    // would be gone after its own line.
    const TRichEdit::Batch batch(*RichEdit1);
    kladomer::RunComputeCommand(ReadPanel(), series, *RichEdit1, feedback, kladomer::SystemSeparators());
}

void TForm1::UrceniKladu1Click() { ToolButton11Click(); }

void TForm1::ToolButton12Click()
{
    // The map follows the input mode: formCR_ for S-JTSK, formSvet_ for geographic coordinates.
    // The casts give both branches one type, which the conditional operator needs.
    QWidget* map = RadioButton1->isChecked() ? static_cast<QWidget*>(formCR_) : static_cast<QWidget*>(formSvet_);
    if (!map)
        return;
    // show alone could leave a map that is already open behind other windows, so it is also raised
    // and activated.
    map->show();
    map->raise();
    map->activateWindow();
}

void TForm1::Zobrazitnamap1Click() { ToolButton12Click(); }

void TForm1::Vypocet1Click()
{
    // The check boxes hold the choice of series: ToolButton11Click reads them, not the marks in
    // the menu, which are only a copy.
    Gauss1->setChecked(CheckBoxGauss->isChecked());
    SMO5->setChecked(CheckBoxSMO5->isChecked());
    xL1->setChecked(CheckBoxxL1->isChecked());
    Nomenklatura1->setChecked(CheckBoxN->isChecked());
}

// Choosing a checkable item has already moved its mark when these run: the
// mark was on (and is now off) or off (and is now on); the box follows it.
void TForm1::Gauss1Click() { CheckBoxGauss->setChecked(Gauss1->isChecked()); }
void TForm1::SMO5Click() { CheckBoxSMO5->setChecked(SMO5->isChecked()); }
void TForm1::xL1Click() { CheckBoxxL1->setChecked(xL1->isChecked()); }
void TForm1::Nomenklatura1Click() { CheckBoxN->setChecked(Nomenklatura1->isChecked()); }

void TForm1::FormResize()
{
    // The tool bar and the status bar span the client area; the report keeps
    // its place at 1, 136 and fills the rest down to the status bar: 3 pixels
    // narrower and 156 pixels lower than the client area (the panel above it,
    // the status bar and a margin below it).
    const QSize client = client_->size();
    ToolBar1->setGeometry(0, 0, client.width(), 30);
    StatusBar->setGeometry(0, client.height() - 19, client.width(), 19);
    // Example: a client area of 723 by 515 gives the report 720 by 359 pixels, ending at 495, and
    // the status bar starts at 515 - 19 = 496. StavovyRadekClick uses the same 19, so the two have
    // to change together.
    RichEdit1->setGeometry(1, 136, client.width() - 3, client.height() - 156);
}

// ---------------------------------------------------------------------------
// Report file commands

bool TForm1::MaySetReportAside()
{
    // The result true lets the calling command discard the text; an unchanged report gets it
    // without a question.
    if (!RichEdit1->Modified())
        return true;
    const QMessageBox::StandardButton answer = kladomer::Prompts::current().ask(
        this, QMessageBox::NoIcon, QStringLiteral("Kladomer"),
        QStringLiteral("Uložit změny v souboru '") + ReportFileName + QStringLiteral("'?"),
        QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
    switch (answer) {
    case QMessageBox::Yes:
        // A save that did not happen (its dialog cancelled, or the write
        // failed) stops the command: the report is not thrown away unsaved.
        return SaveReport();
    case QMessageBox::No:
        return true;
    // Cancel, and whatever else the question may return, keeps the report and stops the command.
    default:
        return false;
    }
}

void TForm1::ResetReport()
{
    // Going back to the untitled name makes the next save ask for a file instead of writing over
    // the last one.
    ReportFileName = UntitledReportName;
    RichEdit1->Clear();
    // Comes last, so that the clearing itself does not count as a change to be saved.
    RichEdit1->SetModified(false);
}

void TForm1::FileNew1Execute()
{
    if (MaySetReportAside())
        ResetReport();
}

void TForm1::FileOpen1Execute()
{
    // Asked before the file dialog. Past this point the old text is saved, unchanged or given up,
    // yet it stays in the window until a new file has been read.
    if (!MaySetReportAside())
        return;
    const QString path = kladomer::FileDialogs::current().openFileName(this);
    if (path.isEmpty())
        return;
    // The file is read aside first, so that a file that cannot be read leaves
    // the report as it was.
    QTextDocument loaded;
    const kladomer::FileResult result = kladomer::LoadReportFile(path, loaded);
    if (!result.ok) {
        kladomer::Prompts::current().error(this, result.error);
        return;
    }
    RichEdit1->Clear();
    QTextCursor cursor(RichEdit1->document());
    // The fragment holds a copy of the contents, so the report does not depend on `loaded`, which
    // is gone when the method ends.
    cursor.insertFragment(QTextDocumentFragment(&loaded));
    RichEdit1->moveCursor(QTextCursor::Start);
    // The name changes only after a successful reading; a cancelled or failed opening keeps both
    // the text and its file.
    ReportFileName = path;
    RichEdit1->setFocus();
    // Has to follow the insertion, which marks a document as changed; set earlier, a report just
    // opened would ask to be saved.
    RichEdit1->SetModified(false);
}

void TForm1::FileSave1Execute() { SaveReport(); }

void TForm1::FileSaveAs1Execute() { SaveReportAs(); }

bool TForm1::SaveReport()
{
    // The untitled name stands for a report that has no file yet. The result, here and from
    // SaveReportAs, tells MaySetReportAside whether the text was written.
    if (ReportFileName == UntitledReportName)
        return SaveReportAs();
    return WriteReportTo(ReportFileName);
}

bool TForm1::SaveReportAs()
{
    // A cancelled dialog, a refused overwrite and a failed write all give false and leave the
    // report's name and modified mark as they were.
    const QString path = kladomer::FileDialogs::current().saveFileName(this);
    if (path.isEmpty())
        return false;
    if (QFileInfo::exists(path)) {
        const QMessageBox::StandardButton answer = kladomer::Prompts::current().ask(
            this, QMessageBox::Question, QStringLiteral("Potvrzení"),
            QStringLiteral("Soubor '%1' již existuje\nPřepsat?").arg(path),
            QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
        if (answer != QMessageBox::Yes)
            return false;
    }
    if (!WriteReportTo(path))
        return false;
    // Taken over only after the write has succeeded; after a failure, Save goes on writing to the
    // previous file.
    ReportFileName = path;
    return true;
}

bool TForm1::WriteReportTo(const QString& path)
{
    const kladomer::FileResult result = kladomer::WriteReportFile(path, *RichEdit1->document());
    // The reason is shown here, so the callers only pass the false on and add no message of their
    // own.
    if (!result.ok) {
        kladomer::Prompts::current().error(this, result.error);
        return false;
    }
    // Cleared only after a write without an error, so that a failed save leaves the question about
    // unsaved changes in force.
    RichEdit1->SetModified(false);
    return true;
}

// close() leads to closeEvent, where the question about unsaved changes is put; asking here as
// well would ask twice.
void TForm1::FileExit1Execute() { close(); }

void TForm1::closeEvent(QCloseEvent* event)
{
    // Closing the window by its frame asks the same question as Exit.
    if (MaySetReportAside())
        event->accept();
    else
        event->ignore();
}

// ---------------------------------------------------------------------------
// Printing, mail, About

void TForm1::Tisk1Click()
{
    QString error;
    // A failure without a text is passed over in silence; only one that gives a reason brings up a
    // message.
    if (!kladomer::PrintReportWithDialog(printer_, *RichEdit1->document(), ReportFileName, this, &error)
        && !error.isEmpty())
        kladomer::Prompts::current().error(this, error);
}

void TForm1::ToolButton10Click() { Tisk1Click(); }

// Works on the same printer_ that Tisk1Click prints with.
void TForm1::Nastaventisku1Click() { kladomer::ShowPrinterSetup(printer_, this); }

void TForm1::FileSend1Execute()
{
    // Sends the text now in the window, saved or not; the report's file plays no part.
    const QString body = QString::fromUtf8(kladomer::ReportTextCrLf(*RichEdit1->document()));
    if (!kladomer::SendReportByMail(body, mailProgram_))
        kladomer::Prompts::current().error(this, kladomer::MailFailedMessage);
}

void TForm1::HelpAbout1Execute()
{
    // exec holds this command until the box is closed.
    if (aboutBox_)
        aboutBox_->exec();
}

// ---------------------------------------------------------------------------
// Edit and view commands

QWidget* TForm1::FocusedTextField() const
{
    // The focus as the window keeps it, not the application: the child that has it, or that would
    // get it when the window becomes active again.
    QWidget* focused = focusWidget();
    if (focused == RichEdit1)
        return RichEdit1;
    for (QLineEdit* field : {EditY, EditX, Edit2, Edit3, Edit4, Edit5, Edit6, Edit7})
        if (focused == field)
            return field;
    // With the focus on a radio button or a check box, or nowhere, there is no target and the edit
    // commands do nothing.
    return nullptr;
}

void TForm1::UpdateEditActions()
{
    QWidget* target = FocusedTextField();
    bool selection = false;
    // qobject_cast gives null both for the report and for a missing target, so the report is
    // tested for separately.
    if (auto* field = qobject_cast<QLineEdit*>(target))
        selection = field->hasSelectedText();
    else if (target == RichEdit1)
        selection = RichEdit1->textCursor().hasSelection();
    // mimeData() may be null, hence the test below. Paste needs a target as well as text: a
    // clipboard that holds only a picture leaves it disabled.
    const QMimeData* clipboard = QGuiApplication::clipboard()->mimeData();
    EditCut1->setEnabled(selection);
    EditCopy1->setEnabled(selection);
    EditPaste1->setEnabled(target && clipboard && clipboard->hasText());
}

void TForm1::EditCut1Execute()
{
    QWidget* target = FocusedTextField();
    // The input fields and the report share no base class with a cut(), so each is called through
    // its own type. Copy and Paste below choose their target in the same way.
    if (auto* field = qobject_cast<QLineEdit*>(target))
        field->cut();
    else if (target == RichEdit1)
        RichEdit1->cut();
    // Cutting removes the selection, so Cut and Copy are switched off again.
    UpdateEditActions();
}

void TForm1::EditCopy1Execute()
{
    QWidget* target = FocusedTextField();
    if (auto* field = qobject_cast<QLineEdit*>(target))
        field->copy();
    else if (target == RichEdit1)
        RichEdit1->copy();
    UpdateEditActions();
}

void TForm1::EditPaste1Execute()
{
    QWidget* target = FocusedTextField();
    if (auto* field = qobject_cast<QLineEdit*>(target))
        field->paste();
    else if (target == RichEdit1)
        RichEdit1->paste();
    UpdateEditActions();
}

void TForm1::SelectAll1Click() { RichEdit1->selectAll(); }

void TForm1::Del1Click()
{
    // textCursor() returns a copy, so the cursor is handed back after the deletion. Without a
    // selection nothing is removed, unlike with the Delete key, and the input fields are left
    // alone whatever has the focus.
    QTextCursor cursor = RichEdit1->textCursor();
    if (cursor.hasSelection()) {
        cursor.removeSelectedText();
        RichEdit1->setTextCursor(cursor);
    }
}

void TForm1::Vymazat1Click() { ToolButton15Click(); }

// Empties the report but, unlike ResetReport, leaves ReportFileName alone: the next save goes to
// the same file.
void TForm1::ToolButton15Click() { RichEdit1->Clear(); }

void TForm1::WordWrap1Click()
{
    // The click has already flipped the mark of the action. What is reversed here is the report's
    // own state, and the mark is then copied from it, so that the two cannot drift apart.
    RichEdit1->SetWordWrap(!RichEdit1->WordWrap());
    WordWrap1->setChecked(RichEdit1->WordWrap());
}

void TForm1::PanelNastrojuClick()
{
    // isHidden tells whether the bar itself was hidden; isVisible would also be false while the
    // window is not shown. The mark is then read back from the bar.
    ToolBar1->setVisible(ToolBar1->isHidden());
    PanelNastroju->setChecked(!ToolBar1->isHidden());
}

void TForm1::StavovyRadekClick()
{
    if (!StatusBar->isHidden()) {
        StatusBar->hide();
        StavovyRadek->setChecked(false);
        // The report takes over the 19 pixels of the bar: in a client area 515 high it grows from
        // 359 to 378 and ends at 514, one pixel above the lower edge.
        RichEdit1->resize(RichEdit1->width(), RichEdit1->height() + 19);
    } else {
        StatusBar->show();
        StavovyRadek->setChecked(true);
        // Gives the 19 pixels back, so that the report ends above the bar again.
        RichEdit1->resize(RichEdit1->width(), RichEdit1->height() - 19);
    }
}

// ---------------------------------------------------------------------------
// Events

bool TForm1::event(QEvent* event)
{
    // A status tip passes from a widget to its parents until one takes it. The base class shows
    // tips only in a bar set with setStatusBar, which this window does not use, so they are shown
    // here and go no further.
    if (event->type() == QEvent::StatusTip) {
        // The long part of the hint under the pointer; "Připraven" where
        // nothing has a hint of its own.
        const QString tip = static_cast<QStatusTipEvent*>(event)->tip();
        StatusBar->showMessage(tip.isEmpty() ? WindowHint : tip);
        return true;
    }
    return QMainWindow::event(event);
}

bool TForm1::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == client_ && event->type() == QEvent::Resize) {
        FormResize();
        // The result false lets client_ handle its resize as usual.
        return false;
    }
    // The window's command keys are served before the text field with the
    // focus sees them: "Vybrat vše" (Ctrl+A) always selects the whole report,
    // not the field's text, and Ctrl+U computes instead of deleting the line
    // being typed, as a Linux desktop's key scheme has a field do.  Only cut,
    // copy and paste are left to the field, which is their target anyway.
    if (event->type() == QEvent::ShortcutOverride && watched != client_) {
        // Joins the key and its modifiers into one value, so that Ctrl+A as a whole is compared
        // with a shortcut.
        const QKeySequence pressed(static_cast<QKeyEvent*>(event)->keyCombination());
        for (const QAction* command : actions()) {
            if (command == EditCut1 || command == EditCopy1 || command == EditPaste1)
                continue;
            // Commands without a shortcut, such as Del1, have an empty sequence and take no part
            // in the comparison.
            if (!command->shortcut().isEmpty() && command->shortcut() == pressed) {
                // Qt offers a shortcut key to the focused widget first, and one that accepts the
                // offer gets the key as ordinary typing. Ignoring the event and returning true
                // keeps the offer from the field, so the key goes on to the shortcut: Ctrl+U
                // pressed in EditY matches UrceniKladu1 and starts the computation.
                event->ignore();
                return true;
            }
        }
    }
    return QMainWindow::eventFilter(watched, event);
}
