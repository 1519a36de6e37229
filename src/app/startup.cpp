/*
 * Builds the main window and gives it two makers, callbacks that create the secondary windows
 * later. The makers hold raw pointers to the main window and to the ProgramWindows object that
 * owns it, so that object must outlive any call of them.
 */
#include "app/startup.h"

#include "app/mainwindow.h"
#include "document/aboutdialog.h"
#include "document/meminfo.h"
#include "overview/mapwindow.h"

ProgramWindows::ProgramWindows() = default;

// The maps go first because their callbacks read the main window's panel through a raw pointer.
ProgramWindows::~ProgramWindows()
{
    worldMap.reset();
    czechMap.reset();
}

std::unique_ptr<ProgramWindows> StartProgramWindows()
{
    auto windows = std::make_unique<ProgramWindows>();
    windows->mainWindow = std::make_unique<MainWindow>();
    MainWindow* mainWindow = windows->mainWindow.get();

    // The figures are those of start-up, however late the box is first shown.
    const kladomer::MemoryStatus memory = kladomer::ReadMemoryStatus();
    mainWindow->setAboutDialogMaker([mainWindow, memory] {
        auto* about = new AboutDialog(memory, mainWindow);
        // Only the main window ends the program.
        about->setAttribute(Qt::WA_QuitOnClose, false);
        return about;
    });
    // Returning the unique_ptr moves only the pointer, so the address captured here stays valid.
    mainWindow->setMapWindowsMaker([mainWindow, windows = windows.get()] {
        auto readMainWindow = [mainWindow] { return mainWindow->readPanel(); };
        windows->czechMap = std::make_unique<MapWindow>(MapWindow::Map::Czech, readMainWindow);
        windows->worldMap = std::make_unique<MapWindow>(MapWindow::Map::World, readMainWindow);
        // Both maps must exist before either can be told of the other.
        windows->czechMap->setOtherMap(windows->worldMap.get());
        windows->worldMap->setOtherMap(windows->czechMap.get());
        // An open map does not keep the program running.
        windows->czechMap->setAttribute(Qt::WA_QuitOnClose, false);
        windows->worldMap->setAttribute(Qt::WA_QuitOnClose, false);
        mainWindow->setMapWindows(windows->czechMap.get(), windows->worldMap.get());
    });
    return windows;
}
