#pragma once
// The main window: the input panel for one point with the series check
// boxes, the menus and the tool bar of the commands, the results report and
// the status bar with the running help line.  It builds and connects these;
// the report document, the edit commands, the runs into the report, the
// sheets' save and the map frames do the commands' work.

#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include <QMainWindow>

#include "input/readinput.h"
#include "report/records.h"

class QAction;
class QMenu;
class AboutDialog;
class EditCommands;
class InputPanelWidget;
class MapFrames;
class MapWindow;
class OpenStreetMapCommand;
class PasteCoordinatesCommand;
class ReportDocument;
class ReportView;
class RunCommands;
class SheetsSave;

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

    /// The report as a document: its file, saving, printing and mail.
    ReportDocument& document() const { return *document_; }
    /// "Uložit listy jako…" and the sheets it saves.
    SheetsSave& sheetsSave() const { return *sheets_; }

protected:
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    /// The table every menu item and tool button is made from.
    struct Command;
    static const Command Commands[];

    void createActions();
    void createMenus();
    void createToolBar();
    void createClientArea();
    void createCommands();
    /// The first place and size: the designed ones, made smaller on a
    /// screen too small for them.
    void placeOnScreen();
    /// The command called `name` in the command table.
    QAction* command(const char* name) const;

    void showAbout();
    void toggleToolBar();
    void toggleStatusBar();
    /// The series menu shows the ticks of the series boxes as it opens.
    void syncSeriesMenu();
    /// The caption "name[*] — Kladomer" of the report's file.
    void showFileNameInTitle(const QString& path);
    /// The status bar shows the hint of a greyed-out menu item under the
    /// pointer, as it does for any other item.
    void showHintOfDisabledItem(QMenu* menu, QPoint position);
    /// The window's command keys are served before the text field with the
    /// focus sees them, apart from those the field keeps.
    bool claimsKey(QObject* watched, const QKeySequence& pressed) const;
    /// The smallest client area that still shows the input panel, the series
    /// check boxes and a few lines of the report.
    QSize minimumClientSize() const;

    void restoreRememberedState();
    void saveRememberedState() const;

    InputPanelWidget* panel_ = nullptr;
    ReportView* report_ = nullptr;
    /// The scale items of "Měřítko rámů", in the order of MapFrameScales.
    std::vector<QAction*> frameScaleActions_;
    /// The series items of "Výpočet", in the order of the report.
    std::vector<std::pair<kladomer::SheetSeries, QAction*>> seriesActions_;
    /// The commands whose keys a text field keeps: always (the clipboard),
    /// or in an input field (Select All, Undo, Redo).
    std::vector<const QAction*> keysOfFields_;
    std::vector<const QAction*> keysOfInputFields_;

    std::unique_ptr<ReportDocument> document_;
    std::unique_ptr<SheetsSave> sheets_;
    std::unique_ptr<MapFrames> frames_;
    std::unique_ptr<EditCommands> edit_;
    std::unique_ptr<RunCommands> runs_;
    std::unique_ptr<PasteCoordinatesCommand> paste_;
    std::unique_ptr<OpenStreetMapCommand> openStreetMap_;

    bool fittedOnScreen_ = false;
    AboutDialog* aboutDialog_ = nullptr;
    std::function<AboutDialog*()> makeAboutDialog_;
};
