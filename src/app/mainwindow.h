#pragma once
// The main window: the input panel for one point with the series check
// boxes, the menus and the tool bar of the commands, the results report and
// the status bar with the running help line.

#include <functional>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include <QMainWindow>
#include <QPointF>
#include <QPointer>
#include <QString>

#include "document/printing.h"
#include "export/sheetexport.h"
#include "input/readinput.h"

class QAction;
class QLineEdit;
class QMenu;
class QPainter;
class QToolBar;
class AboutDialog;
class FindTextDialog;
class MapWindow;
class InputPanelWidget;
class ReportView;

class MainWindow : public QMainWindow {
    Q_OBJECT
public:
    explicit MainWindow(QWidget* parent = nullptr);
    ~MainWindow() override;

    /// The secondary windows the commands show; created after this one.
    void setAboutDialog(AboutDialog* aboutDialog);
    void setMapWindows(MapWindow* czechMap, MapWindow* worldMap);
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
    QString reportFileName() const { return reportFileName_; }
    /// Names the report's file (the title shows it) without reading or
    /// writing it.
    void setReportFileName(const QString& path);

public slots:
    void compute();
    void showOnMap();
    void pasteCoordinates();
    void showOnOpenStreetMap();
    /// "Najít list…": a sheet by its designation, written into the report
    /// as the command line's `sheet` writes it, its frame on the Czech map.
    void findSheet();
    /// The frames of the S-JTSK sheets on the Czech map, on or off.
    void toggleMapFrames();

    void newReport();
    void openReport();
    /// Save and Save As; true when the report was written.
    bool saveReport();
    bool saveReportAs();
    /// Writes the sheets of the last compute run or found sheet to a GIS file of the format
    /// its name says, in that format's coordinate system; true when the file
    /// was written.
    bool saveSheetsAs();
    void exitProgram();
    void printReport();
    void printerSetup();
    void sendReportByMail();
    void showAbout();

    /// Undo and Redo act on the input field being typed in, otherwise on
    /// the report.
    void undo();
    void redo();
    void cut();
    void copy();
    void paste();
    void selectAll();
    void deleteSelection();
    void clearReport();
    /// "Najít…" opens the find dialog beside the report; F3 and Shift+F3
    /// find the next and the previous place of its text.
    void findInReport();
    void findNextInReport();
    void findPreviousInReport();
    void toggleWordWrap();
    void toggleToolBar();
    void toggleStatusBar();

protected:
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void createActions();
    void createMenus();
    void createToolBar();
    void createClientArea();
    /// The compute command with these lines before the point's echo.
    void computeWith(std::vector<kladomer::ReportLine> leadingLines);
    /// The series menu shows the ticks of the series boxes as it opens.
    void syncSeriesMenu();
    /// A series item chosen in the menu: its mark has already moved, and the
    /// box follows it.
    void seriesChosenInMenu(kladomer::SheetSeries series, bool ticked);
    /// The frames of the Czech map: the sheets of the chosen scale around the
    /// last point or found sheet, and the found sheets themselves.
    void paintMapFrames(QPainter& painter) const;
    void updateMapFrames();
    /// The status bar says when the frames are left out for being too dense.
    void showFramesNote();
    /// Frames of a scale are drawn only while they stand this many pixels
    /// apart on the map; a found sheet smaller than the ring's diameter gets
    /// a ring around it.
    static constexpr double MinimumFrameSpacing = 4;
    static constexpr double FoundSheetRingDiameter = 12;
    mutable bool framesTooDense_ = false;
    /// The caption "name[*] — Kladomer" of the report's file.
    void showFileNameInTitle();

    /// Asks whether to save unsaved changes before the report is discarded.
    /// True when the command may go on: nothing to save, No, or Yes and the
    /// report was saved.
    bool maySetReportAside();
    bool writeReportTo(const QString& path);
    /// True when `path` does not exist or the user agrees to replace it.
    bool mayOverwrite(const QString& path);
    void resetReport();
    /// Remembers the folder of a file the user chose in a file dialog.
    void rememberFolderOf(const QString& path);
    void restoreRememberedState();
    void saveRememberedState() const;
    /// The text field of this window that has the keyboard focus, or nullptr.
    QWidget* focusedTextField() const;
    void updateEditActions();
    /// The status bar shows the hint of a greyed-out menu item under the
    /// pointer, as it does for any other item.
    void showHintOfDisabledItem(QMenu* menu, QPoint position);
    /// The smallest client area that still shows the input panel, the series
    /// check boxes and a few lines of the report.
    QSize minimumClientSize() const;

    /// The sheets of what the report shows last, a compute run or a found
    /// sheet, for the sheets' save; none before the first run, after a run
    /// that failed and after New, Clear and Open.  The save command is
    /// enabled only while there are some, its hint saying why not.
    std::optional<kladomer::sheetexport::PointResult> lastSheets_;
    void setLastSheets(std::optional<kladomer::sheetexport::PointResult> sheets);
    /// The sheets a run, a found sheet or a Clear leaves, noted with the
    /// step of the report's history it made, so that Undo and Redo bring
    /// back the sheets of what the report then shows.
    void recordSheets(std::optional<kladomer::sheetexport::PointResult> sheets);
    void forgetRedoneSheets();
    void followSheetsHistory();
    std::vector<std::pair<int, std::optional<kladomer::sheetexport::PointResult>>> sheetsHistory_;
    static const char* const SaveSheetsHint;
    static const char* const NoSheetsHint;
    QString reportFileName_;
    QString lastFolder_;

    /// What the Czech map draws over its picture, in S-JTSK metres (Y, X as
    /// the point's x and y): the centre of the frames of the chosen scale
    /// around it (the last computed point or the found sheet's middle), and
    /// the outlines of the found sheets.
    struct MapFrames {
        std::optional<QPointF> centre;
        std::vector<std::vector<QPointF>> found;
    } mapFrames_;

    InputPanelWidget* panel_ = nullptr;
    ReportView* report_ = nullptr;
    QToolBar* toolBar_ = nullptr;

    // Commands: one action each, shared by its menu item and tool button.
    QAction* newAction_ = nullptr;
    QAction* openAction_ = nullptr;
    QAction* saveAction_ = nullptr;
    QAction* saveAsAction_ = nullptr;
    QAction* saveSheetsAction_ = nullptr;
    QAction* printAction_ = nullptr;
    QAction* printSetupAction_ = nullptr;
    QAction* sendAction_ = nullptr;
    QAction* exitAction_ = nullptr;
    QAction* toolBarAction_ = nullptr;
    QAction* statusBarAction_ = nullptr;
    QAction* wgs84EchoAction_ = nullptr;
    QAction* s42DatumAction_ = nullptr;
    QAction* undoAction_ = nullptr;
    QAction* redoAction_ = nullptr;
    QAction* findAction_ = nullptr;
    QAction* findNextAction_ = nullptr;
    QAction* findPreviousAction_ = nullptr;
    QAction* cutAction_ = nullptr;
    QAction* copyAction_ = nullptr;
    QAction* pasteAction_ = nullptr;
    QAction* selectAllAction_ = nullptr;
    QAction* deleteAction_ = nullptr;
    QAction* clearAction_ = nullptr;
    QAction* wordWrapAction_ = nullptr;
    QAction* computeAction_ = nullptr;
    QAction* pasteCoordinatesAction_ = nullptr;
    QAction* showOnMapAction_ = nullptr;
    QAction* openStreetMapAction_ = nullptr;
    QAction* aboutAction_ = nullptr;
    QAction* findSheetAction_ = nullptr;
    QAction* mapFramesAction_ = nullptr;
    /// The scale items of "Měřítko rámů", in the order of MapFrameScales.
    std::vector<QAction*> frameScaleActions_;
    QMenu* frameScaleMenu_ = nullptr;
    /// The series items of "Výpočet", in the order of the report.
    std::vector<std::pair<kladomer::SheetSeries, QAction*>> seriesActions_;

    QMenu* fileMenu_ = nullptr;
    QMenu* viewMenu_ = nullptr;
    QMenu* editMenu_ = nullptr;
    QMenu* computeMenu_ = nullptr;
    QMenu* helpMenu_ = nullptr;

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
    bool fittedOnScreen_ = false;
    AboutDialog* aboutDialog_ = nullptr;
    FindTextDialog* findTextDialog_ = nullptr;
    MapWindow* czechMap_ = nullptr;
    MapWindow* worldMap_ = nullptr;
    std::function<AboutDialog*()> makeAboutDialog_;
    std::function<void()> makeMapWindows_;
    /// Made when printing is first asked for: finding the printers of the
    /// system takes long, and nothing at start-up needs them.
    kladomer::PrinterHandle printer_;
    /// The user accepted the printer setup: its orientation is kept, where
    /// otherwise the page turns the way that gives the larger type.
    bool orientationPicked_ = false;
    QString mailProgram_ = QStringLiteral("xdg-email");
};

/// The resource string of an untitled report.
inline const QString UntitledReportName = QStringLiteral("Nepojmenovaný");
