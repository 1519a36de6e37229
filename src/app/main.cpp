// Kladomer: the window program.  Builds the application and its windows,
// then runs until the main window closes.

#include "app/application.h"
#include "app/mainwindow.h"
#include "app/startup.h"

int main(int argc, char** argv)
{
    GuardedApplication application(argc, argv);
    const std::unique_ptr<ProgramWindows> windows = StartProgramWindows();
    windows->mainWindow->show();
    return application.exec();
}
