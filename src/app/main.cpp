// Kladomer: the window program.  Builds the application and its four
// windows, then runs until the main window closes.

#include <memory>

#include "app/application.h"
#include "app/mainwindow.h"
#include "document/aboutdialog.h"
#include "overview/czechmapwindow.h"
#include "overview/worldmapwindow.h"

int main(int argc, char** argv)
{
    GuardedApplication application(argc, argv);

    auto mainWindow = std::make_unique<MainWindow>();
    auto* aboutDialog = new AboutDialog(mainWindow.get());
    auto readMainWindow = [form = mainWindow.get()] { return form->readPanel(); };
    auto czechMap = std::make_unique<CzechMapWindow>(readMainWindow);
    auto worldMap = std::make_unique<WorldMapWindow>(readMainWindow);
    czechMap->setWorldMap(worldMap.get());
    worldMap->setCzechMap(czechMap.get());
    // Only the main window ends the program; an open map does not keep it
    // running.
    for (QWidget* secondary : {static_cast<QWidget*>(aboutDialog), static_cast<QWidget*>(czechMap.get()),
                               static_cast<QWidget*>(worldMap.get())})
        secondary->setAttribute(Qt::WA_QuitOnClose, false);
    mainWindow->setAboutDialog(aboutDialog);
    mainWindow->setMapWindows(czechMap.get(), worldMap.get());

    mainWindow->show();
    const int result = application.exec();
    worldMap.reset();
    czechMap.reset();
    return result;
}
