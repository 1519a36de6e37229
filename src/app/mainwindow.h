#pragma once
// The main window: the input panel for one point, the series check boxes,
// the menus and the tool bar of the commands, the results report and the
// status bar with the running help line.

#include <functional>
#include <memory>

#include <QMainWindow>
#include <QPointer>
#include <QPrinter>
#include <QString>

#include <optional>
#include <vector>

#include "export/sheetexport.h"
#include "input/readinput.h"

class QAction;
class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QMenu;
class QRadioButton;
class QStatusBar;
class QToolBar;
class QToolButton;
class AboutDialog;
class CzechMapWindow;
class WorldMapWindow;
class ReportView;

class MainWindow : public QMainWindow {
    Q_OBJECT
public:
    explicit MainWindow(QWidget* parent = nullptr);
    ~MainWindow() override;

    /// The secondary windows the commands show; created after this one.
    void setAboutDialog(AboutDialog* aboutDialog);
    void setMapWindows(CzechMapWindow* czechMap, WorldMapWindow* worldMap);
    /// Or how to make them when a command first needs them.
    void setAboutDialogMaker(std::function<AboutDialog*()> make);
    void setMapWindowsMaker(std::function<void()> make);

    /// The input fields as they stand, for the compute command and the maps.
    kladomer::InputPanel readPanel() const;

    /// The program the report is handed to as a new mail ("xdg-email").
    void setMailProgram(const QString& program);
    /// The printer setting of the program, used by print and printer setup.
    QPrinter& printer();

    /// The file the report was last loaded from or saved to, or
    /// "Nepojmenovaný" while it has none.
    QString reportFileName;

    // Input panel.
    QGroupBox* inputModeGroup = nullptr;
    QRadioButton* sjtskButton = nullptr;
    QRadioButton* geographicButton = nullptr;
    QLabel* firstSymbolLabel = nullptr;
    QLabel* secondSymbolLabel = nullptr;
    QLabel* seriesLabel = nullptr;
    QLabel* firstNameLabel = nullptr;
    QLabel* secondNameLabel = nullptr;
    QLineEdit* yEdit = nullptr;
    QLineEdit* xEdit = nullptr;
    QLineEdit* latDegreesEdit = nullptr;
    QLineEdit* latMinutesEdit = nullptr;
    QLineEdit* latSecondsEdit = nullptr;
    QLineEdit* lonDegreesEdit = nullptr;
    QLineEdit* lonMinutesEdit = nullptr;
    QLineEdit* lonSecondsEdit = nullptr;
    QGroupBox* latHemisphereGroup = nullptr;
    QRadioButton* northButton = nullptr;
    QRadioButton* southButton = nullptr;
    QGroupBox* lonHemisphereGroup = nullptr;
    QRadioButton* eastButton = nullptr;
    QRadioButton* westButton = nullptr;
    QCheckBox* ferroCheck = nullptr;
    QCheckBox* gaussCheck = nullptr;
    QCheckBox* largeScaleCheck = nullptr;
    QCheckBox* sjtskSheetsCheck = nullptr;
    QCheckBox* nomenclatureCheck = nullptr;

    ReportView* report = nullptr;
    QToolBar* toolBar = nullptr;
    QStatusBar* statusLine = nullptr;

    // Commands: actions shared by menu items and tool buttons, and menu items
    // with handlers of their own.
    QAction* newAction = nullptr;
    QAction* openAction = nullptr;
    QAction* saveAction = nullptr;
    QAction* saveAsAction = nullptr;
    QAction* saveSheetsAction = nullptr;
    QAction* printAction = nullptr;
    QAction* printSetupAction = nullptr;
    QAction* sendAction = nullptr;
    QAction* exitAction = nullptr;
    QAction* toolBarAction = nullptr;
    QAction* statusBarAction = nullptr;
    QAction* cutAction = nullptr;
    QAction* copyAction = nullptr;
    QAction* pasteAction = nullptr;
    QAction* selectAllAction = nullptr;
    QAction* deleteAction = nullptr;
    QAction* clearAction = nullptr;
    QAction* wordWrapAction = nullptr;
    QAction* computeAction = nullptr;
    QAction* showOnMapAction = nullptr;
    QAction* pasteCoordinatesAction = nullptr;
    QAction* openStreetMapAction = nullptr;
    QAction* wgs84EchoAction = nullptr;
    QAction* s42DatumAction = nullptr;
    QAction* gaussAction = nullptr;
    QAction* largeScaleAction = nullptr;
    QAction* sjtskSheetsAction = nullptr;
    QAction* nomenclatureAction = nullptr;
    QAction* aboutAction = nullptr;

    QMenu* fileMenu = nullptr;
    QMenu* viewMenu = nullptr;
    QMenu* editMenu = nullptr;
    QMenu* computeMenu = nullptr;
    QMenu* helpMenu = nullptr;

    QToolButton* newButton = nullptr;
    QToolButton* openButton = nullptr;
    QToolButton* saveButton = nullptr;
    QToolButton* printButton = nullptr;
    QToolButton* sendButton = nullptr;
    QToolButton* cutButton = nullptr;
    QToolButton* copyButton = nullptr;
    QToolButton* pasteButton = nullptr;
    QToolButton* clearButton = nullptr;
    QToolButton* computeButton = nullptr;
    QToolButton* showOnMapButton = nullptr;
    QToolButton* pasteCoordinatesButton = nullptr;

public slots:
    void showSjtskFields();
    void showGeographicFields();
    void compute();
    void showOnMap();
    void pasteCoordinates();
    void showOnOpenStreetMap();
    void syncSeriesMenu();
    void gaussChosenInMenu();
    void largeScaleChosenInMenu();
    void sjtskSheetsChosenInMenu();
    void nomenclatureChosenInMenu();
    void layOutClientArea();

    void newReport();
    void openReport();
    /// Save and Save As; true when the report was written.
    bool saveReport();
    bool saveReportAs();
    /// Writes the sheets of the last compute run as GeoJSON; true when the
    /// file was written.
    bool saveSheetsAsGeoJson();
    void exitProgram();
    void printReport();
    void printerSetup();
    void sendReportByMail();
    void showAbout();

    void cut();
    void copy();
    void paste();
    void selectAll();
    void deleteSelection();
    void clearReport();
    void toggleWordWrap();
    void toggleToolBar();
    void toggleStatusBar();

protected:
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void createActions();
    void createMenus();
    void createToolBar();
    void createInputPanel();
    void createReport();
    /// The compute command with these lines before the point's echo.
    void computeWith(std::vector<kladomer::ReportLine> leadingLines);

    /// Asks whether to save unsaved changes before the report is discarded.
    /// True when the command may go on: nothing to save, No, or Yes and the
    /// report was saved.
    bool maySetReportAside();
    bool writeReportTo(const QString& path);
    /// True when `path` does not exist or the user agrees to replace it.
    bool mayOverwrite(const QString& path);
    void resetReport();
    /// The text field of this window that has the keyboard focus, or nullptr.
    QWidget* focusedTextField() const;
    void updateEditActions();
    /// The status bar shows the hint of a greyed-out menu item under the
    /// pointer, as it does for any other item.
    void showHintOfDisabledItem(QMenu* menu, QPoint position);
    /// The smallest client area that still shows the input panel, the series
    /// check boxes and a few lines of the report above the status bar.
    QSize minimumClientSize() const;

    /// The sheets of the last compute run, for the GeoJSON save; none before
    /// the first run or after a run that failed.
    std::optional<kladomer::sheetexport::PointResult> lastSheets_;

    QWidget* client_ = nullptr;
    /// The text field that had the focus before the menu bar took it (a menu
    /// opened with the keyboard): the clipboard commands still act on it.
    QPointer<QWidget> lastTextField_;
    /// A text field drops its selection when the menu bar takes the focus;
    /// the selection is held here until the menu closes, so that Cut and Copy
    /// chosen from a menu opened with the keyboard still have their text.
    struct HeldSelection {
        QPointer<QLineEdit> field;
        int start = 0;
        int length = 0;
    } heldSelection_;
    void restoreHeldSelection();
    AboutDialog* aboutDialog_ = nullptr;
    CzechMapWindow* czechMap_ = nullptr;
    WorldMapWindow* worldMap_ = nullptr;
    std::function<AboutDialog*()> makeAboutDialog_;
    std::function<void()> makeMapWindows_;
    /// Made when printing is first asked for: finding the printers of the
    /// system takes long, and nothing at start-up needs them.
    std::unique_ptr<QPrinter> printer_;
    QString mailProgram_ = QStringLiteral("xdg-email");
};

/// The resource string of an untitled report.
inline const QString UntitledReportName = QStringLiteral("Nepojmenovaný");
