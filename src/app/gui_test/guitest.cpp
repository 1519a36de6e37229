#include "app/gui_test/guitest.h"

#include <QApplication>
#include <QMenuBar>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QSettings>
#include <QStandardPaths>
#include <QTextBlock>
#include <QTextDocument>
#include <QTimer>

#include "app/rememberedstate.h"
#include "app/reportview.h"
#include "document/aboutdialog.h"
#include "overview/mapwindow.h"

namespace guitest {

ScriptedPrompts::ScriptedPrompts() { kladomer::Prompts::install(this); }
// Installing nullptr brings the real message boxes back, so no pointer to this object stays behind
// once it is gone.
ScriptedPrompts::~ScriptedPrompts() { kladomer::Prompts::install(nullptr); }

void ScriptedPrompts::error(QWidget*, const QString& text)
{
    shown.push_back({Shown::Error, QMessageBox::Critical, QString(), text, QMessageBox::Ok});
}

void ScriptedPrompts::information(QWidget*, const QString& text)
{
    shown.push_back({Shown::Information, QMessageBox::NoIcon, QStringLiteral("Kladomer"), text, QMessageBox::Ok});
}

// The question is recorded before it is answered, so one that no script expected can still be read
// in `shown`. Answers are used up in the order they were queued.
QMessageBox::StandardButton ScriptedPrompts::ask(QWidget*, QMessageBox::Icon icon, const QString& caption,
                                                 const QString& text, QMessageBox::StandardButtons buttons)
{
    shown.push_back({Shown::Question, icon, caption, text, buttons});
    if (answers.empty()) {
        unexpectedQuestion = true;
        return QMessageBox::Cancel;
    }
    const QMessageBox::StandardButton answer = answers.front();
    answers.pop_front();
    return answer;
}

ScriptedFileDialogs::ScriptedFileDialogs() { kladomer::FileDialogs::install(this); }
ScriptedFileDialogs::~ScriptedFileDialogs() { kladomer::FileDialogs::install(nullptr); }

QString ScriptedFileDialogs::openFileName(QWidget*, const QString& folder)
{
    lastFolder = folder;
    ++opened;
    // An empty queue gives the same null name as a scripted cancel and raises no flag, unlike
    // ask(); a dialog too many shows in the counter alone.
    if (openAnswers.empty())
        return {};
    QString answer = openAnswers.front();
    openAnswers.pop_front();
    return answer;
}

QString ScriptedFileDialogs::saveSheetsFileName(QWidget*, const QString& folder)
{
    lastFolder = folder;
    ++savedSheets;
    if (sheetsAnswers.empty())
        return {};
    QString answer = sheetsAnswers.front();
    sheetsAnswers.pop_front();
    return answer;
}

QString ScriptedFileDialogs::saveFileName(QWidget*, const QString& folder)
{
    lastFolder = folder;
    ++saved;
    if (saveAnswers.empty())
        return {};
    QString answer = saveAnswers.front();
    saveAnswers.pop_front();
    return answer;
}

// The remembered state is deleted before the main window is built, so nothing an earlier test left
// there can reach the new one.
Windows::Windows()
{
    QFile::remove(kladomer::RememberedStateFile());
    mainWindow = std::make_unique<MainWindow>();
    aboutDialog = new AboutDialog(mainWindow.get());
    // The maps read the input fields through this callable, which holds a plain pointer to the
    // main window: it must not be called once that window is gone.
    auto readMainWindow = [window = mainWindow.get()] { return window->readPanel(); };
    czechMap = std::make_unique<MapWindow>(MapWindow::Map::Czech, readMainWindow);
    worldMap = std::make_unique<MapWindow>(MapWindow::Map::World, readMainWindow);
    // Each map is told of the other, so both have to exist before either call.
    czechMap->setOtherMap(worldMap.get());
    worldMap->setOtherMap(czechMap.get());
    mainWindow->setAboutDialog(aboutDialog);
    mainWindow->setMapWindows(czechMap.get(), worldMap.get());
    mainWindow->show();
    if (!QTest::qWaitForWindowExposed(mainWindow.get()))
        qWarning("the main window was not exposed");
}

// The maps go first because their callable points into the main window. The about dialog is not
// deleted here; it was created with the main window as its parent.
Windows::~Windows()
{
    worldMap.reset();
    czechMap.reset();
    // The test may have left the report modified; the window goes without
    // asking.  A test may have taken it down already.
    if (mainWindow)
        Report(mainWindow.get())->setModified(false);
    mainWindow.reset();
}

// Children of different kinds may share a name, so those of another kind are passed over and the
// first that casts is taken. The search goes down through the nested children too. qFatal ends the
// process, which is why no return follows it.
QObject* FindNamed(const QObject* window, const char* name, const QMetaObject& kind)
{
    for (QObject* child : window->findChildren<QObject*>(QLatin1String(name)))
        if (kind.cast(child))
            return child;
    qFatal("%s has no %s called %s", qPrintable(window->objectName()), kind.className(), name);
}

ReportView* Report(const QObject* window) { return Find<ReportView>(window, "report"); }
QToolBar* ToolBar(const QObject* window) { return Find<QToolBar>(window, "toolBar"); }
QStatusBar* StatusLine(const QObject* window) { return Find<QStatusBar>(window, "statusLine"); }

void AnswerNextModal(std::function<void(QWidget*)> answer)
{
    // Gives up after ten seconds, so that a dialog that never came cannot be
    // answered by mistake in a later test.
    auto* timer = new QTimer(qApp);
    // 1000 ticks of 10 ms make the ten seconds.
    timer->setInterval(10);
    // The counter sits behind a shared pointer because the lambda is not mutable and could not
    // change a member of its own.
    auto ticks = std::make_shared<int>(0);
    QObject::connect(timer, &QTimer::timeout, timer, [timer, ticks, answer = std::move(answer)] {
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal && ++*ticks < 1000)
            return;
        // The timer stops before the answer runs: an answer may spin the event loop itself, and a
        // further tick would then answer the same dialog twice. It is deleted later since this
        // code runs inside its own signal.
        timer->stop();
        timer->deleteLater();
        if (modal)
            answer(modal);
    });
    timer->start();
}

QStringList ReportLines(const MainWindow& window)
{
    QStringList lines;
    const QTextDocument* doc = Report(&window)->document();
    // An empty QTextDocument still has one block, which would otherwise come back as one empty
    // line.
    if (doc->isEmpty())
        return lines;
    for (QTextBlock block = doc->begin(); block.isValid(); block = block.next())
        lines << block.text();
    return lines;
}

QColor LineColour(const MainWindow& window, int line)
{
    // charFormat() speaks of the character before the cursor, so the cursor first steps over the
    // first one. The paragraph needs at least one character, or the step leads into the next
    // paragraph.
    const QTextBlock block = Report(&window)->document()->findBlockByNumber(line);
    QTextCursor cursor(block);
    cursor.movePosition(QTextCursor::NextCharacter);
    return cursor.charFormat().foreground().color();
}

QColor ReportInk(kladomer::ReportColour colour)
{
    const kladomer::Rgb rgb = kladomer::ColourRgb(colour);
    return QColor(rgb.r, rgb.g, rgb.b);
}

std::vector<kladomer::ReportLine> CommandLineReportOf(const QString& program, const QStringList& args)
{
    QProcess cli;
    // The output goes into a pipe rather than a terminal, so colours are asked for outright.
    cli.start(program, QStringList{QStringLiteral("--color=always")} + args);
    if (!cli.waitForFinished(20000) || cli.exitCode() != 0) {
        qWarning("kladomer-cli failed: %s", cli.readAllStandardError().constData());
        return {};
    }
    std::vector<kladomer::ReportLine> lines;
    const QStringList out = QString::fromUtf8(cli.readAllStandardOutput()).split(QLatin1Char('\n'));
    // Matches a line wrapped as a whole in one colour, with the codes 31, 32 or 34. A line of
    // another shape is taken as black, text unchanged.
    static const QRegularExpression coloured(QStringLiteral("^\x1b\\[(3[124])m(.*)\x1b\\[0m$"));
    // The piece after the last newline is left out: "a\nb\n" splits into "a", "b" and "", and
    // gives two lines.
    for (qsizetype i = 0; i + 1 < out.size(); ++i) {
        const QRegularExpressionMatch match = coloured.match(out[i]);
        if (!match.hasMatch()) {
            lines.push_back({out[i].toStdString(), kladomer::ReportColour::Black});
            continue;
        }
        const QString code = match.captured(1);
        lines.push_back({match.captured(2).toStdString(),
                         code == QLatin1String("34")   ? kladomer::ReportColour::Blue
                         : code == QLatin1String("32") ? kladomer::ReportColour::Green
                                                       : kladomer::ReportColour::Red});
    }
    return lines;
}

// A missing file and an empty one give the same result; where the difference matters the test also
// asks whether the file exists.
QByteArray ReadFile(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll();
}

// QVERIFY and QCOMPARE return from this function alone: the test is marked as failed, but its
// caller goes on.
void WriteFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    QCOMPARE(file.write(bytes), bytes.size());
}

void ExpectNothingStoredButRememberedState()
{
    // Hidden files and subfolders are searched as well, so a file tucked away under either is
    // found.
    const auto filesIn = [](const QString& folder) {
        QStringList files;
        QDirIterator it(folder, QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
        while (it.hasNext())
            files << it.next();
        return files;
    };
    // Qt's own settings (the file dialog's history) go nowhere.
    const QString config = qEnvironmentVariable("XDG_CONFIG_HOME");
    QVERIFY2(!config.isEmpty(), "the test runs with a settings folder of its own");
    const QStringList qtSettings = filesIn(config);
    QVERIFY2(qtSettings.isEmpty(), qPrintable(QStringLiteral("settings written: ") + qtSettings.join(u' ')));

    // The program's own file holds the remembered state and nothing else.
    const QString settingsFolder = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    // In test mode this location differs from XDG_CONFIG_HOME on Unix, so the two folders are
    // checked one after the other.
    QStringList others = filesIn(settingsFolder);
    others.removeAll(kladomer::RememberedStateFile());
    QVERIFY2(others.isEmpty(), qPrintable(QStringLiteral("settings written: ") + others.join(u' ')));
    // No file at all is fine: nothing has been remembered yet.
    if (!QFileInfo::exists(kladomer::RememberedStateFile()))
        return;
    const QSettings kept(kladomer::RememberedStateFile(), QSettings::IniFormat);
    // The full list of keys the program may keep; a newly remembered setting has to be added here
    // or this check fails.
    const QStringList known{"input/mode",          "series/gauss",    "series/zmvm",      "series/orbeta",
                            "series/nomenklatura", "window/geometry", "files/lastFolder"};
    for (const QString& key : kept.allKeys())
        QVERIFY2(known.contains(key), qPrintable(QStringLiteral("kept beyond the remembered state: ") + key));
}

int RunTests(QObject* test, int argc, char** argv)
{
    // Variables that are unset are skipped; the folders of the others are created, as the test
    // environment may name ones that do not exist yet.
    for (const char* variable : {"HOME", "XDG_CONFIG_HOME", "XDG_RUNTIME_DIR"}) {
        const QString folder = qEnvironmentVariable(variable);
        if (!folder.isEmpty())
            QDir().mkpath(folder);
    }
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    // Qt expects the runtime folder to be open to its owner alone and warns otherwise.
    if (!runtime.isEmpty())
        QFile::setPermissions(runtime, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    // The program's own settings go to the test's home, never the user's,
    // and each test starts as on a fresh install (Windows removes them).
    QStandardPaths::setTestModeEnabled(true);
    // The result is the number of failed tests, which main() hands on as the exit code, so zero
    // means success.
    return QTest::qExec(test, argc, argv);
}

} // namespace guitest
