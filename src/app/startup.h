#pragma once
// The program's four windows as start-up makes them: the main window at
// once, the About box and the two overview maps when a command first shows
// them.  The machine's memory figures of the About box are read at start-up.

#include <memory>

class AboutDialog;
class MapWindow;
class MainWindow;

struct ProgramWindows {
    ProgramWindows();
    ~ProgramWindows();
    std::unique_ptr<MainWindow> mainWindow;
    /// Made by the first command that shows them.
    std::unique_ptr<MapWindow> czechMap;
    std::unique_ptr<MapWindow> worldMap;
};

/// Builds the main window (not yet shown) and wires the secondary windows
/// to be made on first use.
std::unique_ptr<ProgramWindows> StartProgramWindows();
