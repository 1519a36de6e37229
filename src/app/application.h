#pragma once
// The application object of the window program: title "Kladomer", Qt's own
// texts in the user's language, none of Qt's own settings kept, and one handler for
// failures no command caught.

#include <QApplication>

class GuardedApplication : public QApplication {
    Q_OBJECT
public:
    GuardedApplication(int& argc, char** argv);

    /// Delivers events as usual; a failure that escapes an event handler
    /// (a command's exception) is shown in an error message box and the
    /// program goes on.
    bool notify(QObject* receiver, QEvent* event) override;
};
