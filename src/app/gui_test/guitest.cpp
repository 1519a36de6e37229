#include "app/gui_test/guitest.h"

#include <QApplication>
#include <QDir>
#include <QDirIterator>
#include <QTextBlock>
#include <QTextDocument>
#include <QTimer>

#include "app/reportview.h"
#include "document/aboutdialog.h"
#include "overview/czechmapwindow.h"
#include "overview/worldmapwindow.h"

namespace guitest {

ScriptedPrompts::ScriptedPrompts() { kladomer::Prompts::install(this); }
ScriptedPrompts::~ScriptedPrompts() { kladomer::Prompts::install(nullptr); }

void ScriptedPrompts::error(QWidget*, const QString& text)
{
    shown.push_back({Shown::Error, QMessageBox::Critical, QString(), text, QMessageBox::Ok});
}

void ScriptedPrompts::information(QWidget*, const QString& text)
{
    shown.push_back({Shown::Information, QMessageBox::NoIcon, QStringLiteral("Kladomer"), text, QMessageBox::Ok});
}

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

QString ScriptedFileDialogs::openFileName(QWidget*)
{
    ++opened;
    if (openAnswers.empty())
        return {};
    QString answer = openAnswers.front();
    openAnswers.pop_front();
    return answer;
}

QString ScriptedFileDialogs::saveSheetsFileName(QWidget*)
{
    ++savedSheets;
    if (sheetsAnswers.empty())
        return {};
    QString answer = sheetsAnswers.front();
    sheetsAnswers.pop_front();
    return answer;
}

QString ScriptedFileDialogs::saveFileName(QWidget*)
{
    ++saved;
    if (saveAnswers.empty())
        return {};
    QString answer = saveAnswers.front();
    saveAnswers.pop_front();
    return answer;
}

Windows::Windows()
{
    mainWindow = std::make_unique<MainWindow>();
    aboutDialog = new AboutDialog(mainWindow.get());
    auto readMainWindow = [form = mainWindow.get()] { return form->readPanel(); };
    czechMap = std::make_unique<CzechMapWindow>(readMainWindow);
    worldMap = std::make_unique<WorldMapWindow>(readMainWindow);
    czechMap->setWorldMap(worldMap.get());
    worldMap->setCzechMap(czechMap.get());
    mainWindow->setAboutDialog(aboutDialog);
    mainWindow->setMapWindows(czechMap.get(), worldMap.get());
    mainWindow->show();
    if (!QTest::qWaitForWindowExposed(mainWindow.get()))
        qWarning("the main window was not exposed");
}

Windows::~Windows()
{
    worldMap.reset();
    czechMap.reset();
    // The test may have left the report modified; the window goes without
    // asking.  A test may have taken it down already.
    if (mainWindow)
        mainWindow->report->setModified(false);
    mainWindow.reset();
}

void AnswerNextModal(std::function<void(QWidget*)> answer)
{
    // Gives up after ten seconds, so that a dialog that never came cannot be
    // answered by mistake in a later test.
    auto* timer = new QTimer(qApp);
    timer->setInterval(10);
    auto ticks = std::make_shared<int>(0);
    QObject::connect(timer, &QTimer::timeout, timer, [timer, ticks, answer = std::move(answer)] {
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal && ++*ticks < 1000)
            return;
        timer->stop();
        timer->deleteLater();
        if (modal)
            answer(modal);
    });
    timer->start();
}

QStringList ReportLines(const MainWindow& form)
{
    QStringList lines;
    const QTextDocument* doc = form.report->document();
    if (doc->isEmpty())
        return lines;
    for (QTextBlock block = doc->begin(); block.isValid(); block = block.next())
        lines << block.text();
    return lines;
}

QColor LineColour(const MainWindow& form, int line)
{
    const QTextBlock block = form.report->document()->findBlockByNumber(line);
    QTextCursor cursor(block);
    cursor.movePosition(QTextCursor::NextCharacter);
    return cursor.charFormat().foreground().color();
}

void ExpectNoSettingsWritten()
{
    const QString config = qEnvironmentVariable("XDG_CONFIG_HOME");
    QVERIFY2(!config.isEmpty(), "the test runs with a settings folder of its own");
    QStringList files;
    QDirIterator it(config, QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (it.hasNext())
        files << it.next();
    QVERIFY2(files.isEmpty(), qPrintable(QStringLiteral("settings written: ") + files.join(QLatin1Char(' '))));
}

int RunTests(QObject* test, int argc, char** argv)
{
    for (const char* variable : {"HOME", "XDG_CONFIG_HOME", "XDG_RUNTIME_DIR"}) {
        const QString folder = qEnvironmentVariable(variable);
        if (!folder.isEmpty())
            QDir().mkpath(folder);
    }
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (!runtime.isEmpty())
        QFile::setPermissions(runtime, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    return QTest::qExec(test, argc, argv);
}

} // namespace guitest
