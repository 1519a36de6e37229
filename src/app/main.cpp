// Kladomer: the window program.  Answers --help and --version, or builds
// the application and its windows and runs until the main window closes.

#include "app/application.h"
#include "app/commandline.h"
#include "app/mainwindow.h"
#include "app/startup.h"
#include "platform/windowplatform.h"

int main(int argc, char** argv)
{
    if (const std::optional<int> answered = AnswerCommandLine(argc, argv))
        return *answered;
    kladomer::PrepareWindowPlatform();
    GuardedApplication application(argc, argv);
    const std::unique_ptr<ProgramWindows> windows = StartProgramWindows();
    windows->mainWindow->show();
    return application.exec();
}
