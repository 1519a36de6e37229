#include "app/application.h"

#include <exception>

#include <QSettings>

#include "platform/appearance.h"
#include "platform/prompts.h"
#include "platform/qttranslations.h"

GuardedApplication::GuardedApplication(int& argc, char** argv) : QApplication(argc, argv)
{
    setApplicationName(QStringLiteral("Kladomer"));
    setDesktopFileName(QStringLiteral("cz.kladomer.Kladomer"));
    setWindowIcon(kladomer::ProgramIcon());
    // Message boxes and Qt's file, print and page-setup dialogs in the
    // user's language, like the program's own texts; English where Qt has
    // no translation for it.
    kladomer::InstallQtTranslations(*this);
    // The program keeps only what RememberedState names, in a file of its
    // own.  Qt's own file dialog would store its history and last folder in
    // the user's settings; user-scope settings therefore point at a place
    // that can hold no file.
    for (const QSettings::Format format : {QSettings::NativeFormat, QSettings::IniFormat})
        QSettings::setPath(format, QSettings::UserScope, QStringLiteral("/dev/null"));
}

bool GuardedApplication::notify(QObject* receiver, QEvent* event)
{
    try {
        return QApplication::notify(receiver, event);
    } catch (const std::exception& failure) {
        kladomer::Prompts::current().error(activeWindow(), QString::fromUtf8(failure.what()));
    } catch (...) {
        kladomer::Prompts::current().error(activeWindow(), QStringLiteral("Neznámá chyba"));
    }
    return false;
}
