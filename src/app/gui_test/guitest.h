#pragma once
// What the window tests share: stand-ins that answer the message boxes and
// the file dialogs, the four windows built as the program builds them, and a
// main that runs a test class inside the program's application object.

#include <deque>
#include <functional>
#include <memory>
#include <vector>

#include <QAction>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QRadioButton>
#include <QStatusBar>
#include <QToolBar>
#include <QToolButton>
#include <QString>
#include <QTest>

#include "app/application.h"
#include "app/filedialogs.h"
#include "app/mainwindow.h"
#include "app/reportdocument.h"
#include "app/reportview.h"
#include "platform/prompts.h"
#include "report/report.h"

class AboutDialog;
class MapWindow;

namespace guitest {

/// One message box the program showed.
struct Shown {
    enum Kind { Error, Information, Question } kind;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QString caption;
    QString text;
    QMessageBox::StandardButtons buttons;
};

/// Answers the program's message boxes from a script and records them.
/// A question with no scripted answer counts as a failure of the test and
/// is answered Cancel.
class ScriptedPrompts final : public kladomer::Prompts {
public:
    ScriptedPrompts();
    ~ScriptedPrompts() override;
    void error(QWidget* parent, const QString& text) override;
    void information(QWidget* parent, const QString& text) override;
    QMessageBox::StandardButton ask(QWidget* parent, QMessageBox::Icon icon, const QString& caption,
                                    const QString& text, QMessageBox::StandardButtons buttons) override;

    std::deque<QMessageBox::StandardButton> answers;
    std::vector<Shown> shown;
    bool unexpectedQuestion = false;
};

/// Chooses files for the program's open and save dialogs from a script; an
/// empty entry is a cancelled dialog.  Records how often each was shown.
class ScriptedFileDialogs final : public kladomer::FileDialogs {
public:
    ScriptedFileDialogs();
    ~ScriptedFileDialogs() override;
    QString openFileName(QWidget* parent, const QString& folder) override;
    QString saveFileName(QWidget* parent, const QString& folder) override;
    QString saveSheetsFileName(QWidget* parent, const QString& folder) override;

    std::deque<QString> openAnswers;
    std::deque<QString> saveAnswers;
    std::deque<QString> sheetsAnswers;
    int opened = 0;
    int saved = 0;
    int savedSheets = 0;
    /// The folder the last dialog was to open in.
    QString lastFolder;
};

/// The four windows in the order of start-up, wired as main() wires them.
struct Windows {
    Windows();
    ~Windows();
    std::unique_ptr<MainWindow> mainWindow;
    AboutDialog* aboutDialog = nullptr;
    std::unique_ptr<MapWindow> czechMap;
    std::unique_ptr<MapWindow> worldMap;
};

/// The control called `name` among the children of `window`, of the kind
/// asked for.  A missing one ends the test run with a message naming it:
/// the tests that use it could only fail after it.
QObject* FindNamed(const QObject* window, const char* name, const QMetaObject& kind);
template <class Control>
Control* Find(const QObject* window, const char* name)
{
    return static_cast<Control*>(FindNamed(window, name, Control::staticMetaObject));
}
inline QLineEdit* Edit(const QObject* window, const char* name) { return Find<QLineEdit>(window, name); }
inline QCheckBox* Check(const QObject* window, const char* name) { return Find<QCheckBox>(window, name); }
inline QRadioButton* Radio(const QObject* window, const char* name) { return Find<QRadioButton>(window, name); }
inline QToolButton* Tool(const QObject* window, const char* name) { return Find<QToolButton>(window, name); }
inline QLabel* Label(const QObject* window, const char* name) { return Find<QLabel>(window, name); }
inline QGroupBox* Group(const QObject* window, const char* name) { return Find<QGroupBox>(window, name); }
inline QAction* Action(const QObject* window, const char* name) { return Find<QAction>(window, name); }
inline QMenu* Menu(const QObject* window, const char* name) { return Find<QMenu>(window, name); }
ReportView* Report(const QObject* window);
QToolBar* ToolBar(const QObject* window);
QStatusBar* StatusLine(const QObject* window);

/// Runs `answer` on the next modal dialog as soon as it is open (polling
/// the event loop), so that a test never leaves a dialog waiting.
void AnswerNextModal(std::function<void(QWidget*)> answer);

/// The report's lines as plain texts, one per paragraph.
QStringList ReportLines(const MainWindow& window);

/// Text colour of the first character of paragraph `line` of the report.
QColor LineColour(const MainWindow& window, int line);

/// The colour a report line of `colour` is drawn in.
QColor ReportInk(kladomer::ReportColour colour);

/// The report lines of the command-line program `program` for `args`, with
/// their colours read from its colour sequences; none when it failed.
std::vector<kladomer::ReportLine> CommandLineReportOf(const QString& program, const QStringList& args);
#ifdef KLADOMER_CLI
/// The same of the command-line program built beside the window.
inline std::vector<kladomer::ReportLine> CommandLineReport(const QStringList& args)
{
    return CommandLineReportOf(QStringLiteral(KLADOMER_CLI), args);
}
#endif

/// The bytes of a file, none when it cannot be read.
QByteArray ReadFile(const QString& path);
/// Writes `bytes` into a file, failing the test when that cannot be done.
void WriteFile(const QString& path, const QByteArray& bytes);

/// Fails the test when the test's settings folder (XDG_CONFIG_HOME) holds
/// any file (Qt keeps nothing of its own), or when the program's settings
/// folder holds anything but its remembered state.
void ExpectNothingStoredButRememberedState();

int RunTests(QObject* test, int argc, char** argv);

} // namespace guitest

#define KLADOMER_GUI_TEST_MAIN(TestClass)                                                          \
    int main(int argc, char** argv)                                                                \
    {                                                                                              \
        GuardedApplication application(argc, argv);                                                      \
        TestClass test;                                                                            \
        return guitest::RunTests(&test, argc, argv);                                               \
    }
