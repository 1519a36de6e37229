#pragma once
// The commands for points as users hold them today: a WGS 84 or EPSG:5514
// text pasted into the input panel and computed, and the panel's point shown
// on OpenStreetMap in the desktop's web browser.

class QStatusBar;
class QWidget;
class InputPanelWidget;
class RunCommands;

/// "Vložit souřadnice…": the paste dialog's point into the panel, then the
/// compute command with the lines that say what was pasted.
class PasteCoordinatesCommand {
public:
    PasteCoordinatesCommand(QWidget* window, InputPanelWidget* panel, RunCommands* runs);
    void run();

private:
    QWidget* window_;
    InputPanelWidget* panel_;
    RunCommands* runs_;
};

/// "Zobrazit na OpenStreetMap": the panel's point, in WGS 84, opened in the
/// browser; the status bar says when the transformation is only approximate.
class OpenStreetMapCommand {
public:
    OpenStreetMapCommand(QWidget* window, InputPanelWidget* panel, QStatusBar* statusBar);
    void run();

private:
    QWidget* window_;
    InputPanelWidget* panel_;
    QStatusBar* statusBar_;
};
