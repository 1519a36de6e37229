#include "app/gui_test/guitest.h"

#include <QApplication>
#include <QDir>
#include <QDirIterator>
#include <QTextBlock>
#include <QTextDocument>
#include <QTimer>

#include "app/richedit.h"
#include "document/about.h"
#include "overview/cr.h"
#include "overview/svet.h"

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
    Form1 = std::make_unique<TForm1>();
    AboutBox = new TAboutBox(Form1.get());
    auto readMainWindow = [form = Form1.get()] { return form->ReadPanel(); };
    FormCR = std::make_unique<TFormCR>(readMainWindow);
    FormSvet = std::make_unique<TFormSvet>(readMainWindow);
    FormCR->setWorldMap(FormSvet.get());
    FormSvet->setCzechMap(FormCR.get());
    Form1->setAboutBox(AboutBox);
    Form1->setMapWindows(FormCR.get(), FormSvet.get());
    Form1->show();
    if (!QTest::qWaitForWindowExposed(Form1.get()))
        qWarning("the main window was not exposed");
}

Windows::~Windows()
{
    FormSvet.reset();
    FormCR.reset();
    // The test may have left the report modified; the window goes without
    // asking.
    Form1->RichEdit1->SetModified(false);
    Form1.reset();
}

void AnswerNextModal(std::function<void(QWidget*)> answer)
{
    auto* timer = new QTimer(qApp);
    timer->setInterval(10);
    QObject::connect(timer, &QTimer::timeout, timer, [timer, answer = std::move(answer)] {
        if (QWidget* modal = QApplication::activeModalWidget()) {
            timer->stop();
            timer->deleteLater();
            answer(modal);
        }
    });
    timer->start();
}

QStringList ReportLines(const TForm1& form)
{
    QStringList lines;
    const QTextDocument* doc = form.RichEdit1->document();
    if (doc->isEmpty())
        return lines;
    for (QTextBlock block = doc->begin(); block.isValid(); block = block.next())
        lines << block.text();
    return lines;
}

QColor LineColour(const TForm1& form, int line)
{
    const QTextBlock block = form.RichEdit1->document()->findBlockByNumber(line);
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
