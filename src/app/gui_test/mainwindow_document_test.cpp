// The report as a document, driven through the main window: new, open, save,
// save as, exit and closing the window, printing, mail, and the real file
// dialog and save-changes question.

#include <algorithm>

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QToolButton>
#include <QCloseEvent>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QListView>
#include <QMenu>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QPrintDialog>
#include <QPrinter>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include "app/gui_test/guitest.h"
#include "app/reportview.h"
#include "document/printing.h"
#include "document/test_fulldisk.h"

using guitest::Action;
using guitest::Check;
using guitest::Edit;
using guitest::Group;
using guitest::Label;
using guitest::Menu;
using guitest::Radio;
using guitest::Report;
using guitest::ReportLines;
using guitest::StatusLine;
using guitest::Tool;
using guitest::ToolBar;
using guitest::Shown;
using kladomer::ReportColour;

namespace {

QByteArray Read(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll();
}

void Write(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    QCOMPARE(file.write(bytes), bytes.size());
}

const QString SaveChanges = QStringLiteral("Uložit změny v souboru 'Nepojmenovaný'?");

} // namespace

class MainWindowDocumentTest : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void unmodifiedReportIsDiscardedWithoutAsking();
    void saveThenOpenGivesBackTheLines();
    void czechFileNamesSaveAndOpen();
    void richTextFileOpensWithColoursAlsoAfterASave();
    void saveOnUntitledReportIsSaveAs();
    void saveAsOntoExistingFileAnsweredNo();
    void failedSaveKeepsNameAndModifiedFlag();
    void saveOntoFullDiskKeepsTheFilesAndTheModifiedFlag();
    void failedOpenKeepsReport();
    void newAnsweredYesWithSaveAsCancelledStops();
    void openAnsweredYesWithSaveAsCancelledStops();
    void exitAnsweredYesWithSaveAsCancelledStops();
    void newAnsweredNoOrCancel();
    void closingByFrameAsksLikeExit();
    void clearThenExitAsksToSave();
    void clearedTitledReportSavesEmptyToSameFile();
    void printToPdf();
    void printerSetupShowsDialog();
    void orientationPickedInPrinterSetupStays();
    void sendHandsTextToMailProgram();
    void realFileDialogAddsExtensionAndKeepsNoHistory();
    void realSaveChangesQuestionSpeaksCzech();
    void nothingStoredButRememberedState();

private:
    void computeSomething();

    QTemporaryDir dir;
    std::unique_ptr<guitest::ScriptedPrompts> prompts;
    std::unique_ptr<guitest::ScriptedFileDialogs> dialogs;
    std::unique_ptr<guitest::Windows> windows;
    MainWindow* form = nullptr;
};

void MainWindowDocumentTest::init()
{
    prompts = std::make_unique<guitest::ScriptedPrompts>();
    dialogs = std::make_unique<guitest::ScriptedFileDialogs>();
    windows = std::make_unique<guitest::Windows>();
    form = windows->mainWindow.get();
}

void MainWindowDocumentTest::cleanup()
{
    QVERIFY2(!prompts->unexpectedQuestion, "a question was asked that the test did not expect");
    windows.reset();
    dialogs.reset();
    prompts.reset();
    form = nullptr;
}

void MainWindowDocumentTest::computeSomething()
{
    Edit(form, "yEdit")->setText(QStringLiteral("745000"));
    Edit(form, "xEdit")->setText(QStringLiteral("1045000"));
    Check(form, "largeScaleCheck")->setChecked(true);
    form->compute();
    QVERIFY(Report(form)->isModified());
}

void MainWindowDocumentTest::unmodifiedReportIsDiscardedWithoutAsking()
{
    Report(form)->AppendLine("line");
    Report(form)->setModified(false);
    form->setReportFileName(dir.filePath(QStringLiteral("a.rtf")));
    Action(form, "newAction")->trigger();
    QVERIFY(prompts->shown.empty());
    QVERIFY(Report(form)->document()->isEmpty());
    QCOMPARE(form->reportFileName(), QStringLiteral("Nepojmenovaný"));

    dialogs->openAnswers = {QString()};
    Action(form, "openAction")->trigger();
    QVERIFY(prompts->shown.empty());
    QCOMPARE(dialogs->opened, 1);

    Action(form, "exitAction")->trigger();
    QVERIFY(prompts->shown.empty());
    QVERIFY(!form->isVisible());
}

void MainWindowDocumentTest::saveThenOpenGivesBackTheLines()
{
    computeSomething();
    const QStringList computed = ReportLines(*form);
    const QString path = dir.filePath(QStringLiteral("vysledky.txt"));
    dialogs->saveAnswers = {path};
    Action(form, "saveAsAction")->trigger();
    QVERIFY(prompts->shown.empty());
    QCOMPARE(form->reportFileName(), path);
    QVERIFY(!Report(form)->isModified());
    // Plain text, each line followed by CR LF.
    const QByteArray bytes = Read(path);
    QVERIFY(bytes.startsWith("Sou\xc5\x99" "adnice v S-JTSK\r\n\tY = "));
    QVERIFY(bytes.endsWith("\r\n"));
    QCOMPARE(bytes.count("\r\n"), computed.size());

    // Ctrl+S writes again to the same file.
    Report(form)->AppendLine("poznámka");
    QTest::keyClick(Edit(form, "yEdit"), Qt::Key_S, Qt::ControlModifier);
    QCOMPARE(dialogs->saved, 1);
    QVERIFY(Read(path).endsWith("pozn\xc3\xa1mka\r\n"));

    Action(form, "newAction")->trigger();
    QVERIFY(ReportLines(*form).isEmpty());
    dialogs->openAnswers = {path};
    QTest::keyClick(Edit(form, "yEdit"), Qt::Key_O, Qt::ControlModifier);
    QCOMPARE(ReportLines(*form), computed + QStringList{QStringLiteral("poznámka")});
    QCOMPARE(form->reportFileName(), path);
    QVERIFY(!Report(form)->isModified());
    QVERIFY(Report(form)->hasFocus());
    QVERIFY(!Report(form)->isReadOnly());
    // The opened file starts a history of its own: nothing to take back.
    QVERIFY(!Report(form)->document()->isUndoAvailable());
    QVERIFY(!Action(form, "undoAction")->isEnabled());

    // Lines appended after the loaded ones go under them.
    Report(form)->AppendLine("další");
    QCOMPARE(ReportLines(*form).constLast(), QStringLiteral("další"));
}

// Names with Czech letters, as Windows users give them: the report is
// saved under exactly that name, nothing else is left in the folder, and it
// opens again.
void MainWindowDocumentTest::czechFileNamesSaveAndOpen()
{
    computeSomething();
    const QStringList computed = ReportLines(*form);
    for (const QString& name : {QStringLiteral("Zkouška měření.txt"), QStringLiteral("Body ř, č a ž.rtf")}) {
        QDir(dir.path()).removeRecursively();
        QDir().mkpath(dir.path());
        const QString path = dir.filePath(name);
        dialogs->saveAnswers = {path};
        Action(form, "saveAsAction")->trigger();
        QVERIFY2(prompts->shown.empty(), qPrintable(name));
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{name});
        QCOMPARE(form->reportFileName(), path);
        Action(form, "newAction")->trigger();
        dialogs->openAnswers = {path};
        Action(form, "openAction")->trigger();
        QVERIFY2(prompts->shown.empty(), qPrintable(name));
        QCOMPARE(ReportLines(*form), computed);
        QCOMPARE(form->reportFileName(), path);
    }
}

void MainWindowDocumentTest::richTextFileOpensWithColoursAlsoAfterASave()
{
    const QString rtf = dir.filePath(QStringLiteral("barvy.rtf"));
    Write(rtf, "{\\rtf1\\ansi\\ansicpg1250\\deff0{\\fonttbl{\\f0 MS Sans Serif;}}"
               "{\\colortbl ;\\red0\\green0\\blue255;\\red0\\green128\\blue0;}"
               "\\cf1 Sou\\'f8adnice v S-JTSK\\par\\cf0 \\tab Y = 745 000,0000\\par"
               "\\cf2 Orbeta v S-JTSK\\par\\cf0 ZTL 100\\par}");
    const QStringList expected{QStringLiteral("Souřadnice v S-JTSK"), QStringLiteral("\tY = 745 000,0000"),
                               QStringLiteral("Orbeta v S-JTSK"), QStringLiteral("ZTL 100")};

    // Once right after start-up, once after a Save: both times as rich text.
    for (int round = 0; round < 2; ++round) {
        if (round == 1) {
            Report(form)->AppendLine("x");
            dialogs->saveAnswers = {dir.filePath(QStringLiteral("jine.txt"))};
            Action(form, "saveAsAction")->trigger();
            QVERIFY(!Report(form)->isModified());
        }
        dialogs->openAnswers = {rtf};
        Action(form, "openAction")->trigger();
        QCOMPARE(ReportLines(*form), expected);
        QCOMPARE(guitest::LineColour(*form, 0), QColor(0, 0, 255));
        QCOMPARE(guitest::LineColour(*form, 1), QColor(0, 0, 0));
        QCOMPARE(guitest::LineColour(*form, 2), QColor(0, 128, 0));
        QCOMPARE(guitest::LineColour(*form, 3), QColor(0, 0, 0));
    }
    QVERIFY(prompts->shown.empty());
}

void MainWindowDocumentTest::saveOnUntitledReportIsSaveAs()
{
    computeSomething();
    const QString path = dir.filePath(QStringLiteral("untitled-save.txt"));
    dialogs->saveAnswers = {path};
    Action(form, "saveAction")->trigger();
    QCOMPARE(dialogs->saved, 1);
    QCOMPARE(form->reportFileName(), path);
    QVERIFY(!Report(form)->isModified());
    QVERIFY(QFile::exists(path));
}

void MainWindowDocumentTest::saveAsOntoExistingFileAnsweredNo()
{
    const QString path = dir.filePath(QStringLiteral("existing.txt"));
    Write(path, "earlier report\r\n");
    computeSomething();
    for (QMessageBox::StandardButton answer : {QMessageBox::No, QMessageBox::Cancel}) {
        prompts->shown.clear();
        dialogs->saved = 0;
        prompts->answers = {answer};
        dialogs->saveAnswers = {path};
        Action(form, "saveAsAction")->trigger();
        QCOMPARE(dialogs->saved, 1);
        QCOMPARE(prompts->shown.size(), size_t(1));
        QCOMPARE(prompts->shown[0].icon, QMessageBox::Question);
        QCOMPARE(prompts->shown[0].text, QStringLiteral("Soubor '%1' již existuje\nPřepsat?").arg(path));
        QCOMPARE(prompts->shown[0].buttons, QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
        QCOMPARE(Read(path), QByteArray("earlier report\r\n"));
        QCOMPARE(form->reportFileName(), QStringLiteral("Nepojmenovaný"));
        QVERIFY(Report(form)->isModified());
    }
    // Yes replaces it.
    prompts->answers = {QMessageBox::Yes};
    dialogs->saveAnswers = {path};
    Action(form, "saveAsAction")->trigger();
    QVERIFY(Read(path).startsWith("Sou\xc5\x99" "adnice v S-JTSK\r\n"));
    QCOMPARE(form->reportFileName(), path);
}

void MainWindowDocumentTest::failedSaveKeepsNameAndModifiedFlag()
{
    computeSomething();
    const QString good = dir.filePath(QStringLiteral("good.txt"));
    dialogs->saveAnswers = {good};
    Action(form, "saveAsAction")->trigger();
    Report(form)->AppendLine("more");
    const QByteArray saved = Read(good);

    // A folder that does not exist cannot take the file.
    const QString bad = dir.filePath(QStringLiteral("missing/folder/report.txt"));
    dialogs->saveAnswers = {bad};
    Action(form, "saveAsAction")->trigger();
    QCOMPARE(prompts->shown.size(), size_t(1));
    QCOMPARE(prompts->shown[0].kind, Shown::Error);
    QVERIFY2(prompts->shown[0].text.contains(bad), qPrintable(prompts->shown[0].text));
    QCOMPARE(form->reportFileName(), good);
    QVERIFY(Report(form)->isModified());

    // A save onto a path that is a folder fails the same way, and Exit
    // answered Yes then does not end the program.
    form->setReportFileName(dir.path());
    prompts->answers = {QMessageBox::Yes};
    Action(form, "exitAction")->trigger();
    QCOMPARE(prompts->shown.size(), size_t(3));
    QCOMPARE(prompts->shown[2].kind, Shown::Error);
    QVERIFY(form->isVisible());
    QVERIFY(Report(form)->isModified());
    QCOMPARE(Read(good), saved);
}

void MainWindowDocumentTest::saveOntoFullDiskKeepsTheFilesAndTheModifiedFlag()
{
    kladomer::test::FullDisk disk;
    if (!disk.mounted())
        QSKIP(qPrintable(disk.reason));
    const QByteArray oldReport = QByteArray("the report saved before\r\n").repeated(400);
    const QByteArray oldSheets = QByteArray("{\"type\": \"FeatureCollection\", \"features\": []}\n");
    QVERIFY(disk.put(QStringLiteral("report.txt"), oldReport));
    QVERIFY(disk.put(QStringLiteral("sheets.geojson"), oldSheets));
    QVERIFY(disk.fill());

    computeSomething();
    form->setReportFileName(disk.path(QStringLiteral("report.txt")));
    Action(form, "saveAction")->trigger();
    QCOMPARE(prompts->shown.size(), size_t(1));
    QCOMPARE(prompts->shown[0].kind, Shown::Error);
    QVERIFY2(prompts->shown[0].text.contains(kladomer::test::NoSpaceReason()),
             qPrintable(prompts->shown[0].text));
    QVERIFY(Report(form)->isModified());
    QVERIFY(Read(disk.path(QStringLiteral("report.txt"))) == oldReport);

    // The sheets of the run, saved over the earlier file, fail alike.
    prompts->shown.clear();
    prompts->answers = {QMessageBox::Yes};
    dialogs->sheetsAnswers = {disk.path(QStringLiteral("sheets.geojson"))};
    Action(form, "saveSheetsAction")->trigger();
    QCOMPARE(prompts->shown.size(), size_t(2));
    QCOMPARE(prompts->shown[1].kind, Shown::Error);
    QVERIFY2(prompts->shown[1].text.contains(kladomer::test::NoSpaceReasonOfTheCLibrary()),
             qPrintable(prompts->shown[1].text));
    QVERIFY(Read(disk.path(QStringLiteral("sheets.geojson"))) == oldSheets);
    QCOMPARE(disk.files(), (QStringList{"report.txt", "sheets.geojson"}));
}

void MainWindowDocumentTest::failedOpenKeepsReport()
{
    computeSomething();
    Report(form)->setModified(false);
    const QStringList before = ReportLines(*form);
    dialogs->openAnswers = {dir.filePath(QStringLiteral("nothing-here.rtf"))};
    Action(form, "openAction")->trigger();
    QCOMPARE(prompts->shown.size(), size_t(1));
    QCOMPARE(prompts->shown[0].kind, Shown::Error);
    QCOMPARE(ReportLines(*form), before);
    QCOMPARE(form->reportFileName(), QStringLiteral("Nepojmenovaný"));
}

void MainWindowDocumentTest::newAnsweredYesWithSaveAsCancelledStops()
{
    computeSomething();
    const QStringList before = ReportLines(*form);
    prompts->answers = {QMessageBox::Yes};
    dialogs->saveAnswers = {QString()};
    QTest::keyClick(Edit(form, "yEdit"), Qt::Key_N, Qt::ControlModifier);
    QCOMPARE(prompts->shown.size(), size_t(1));
    QCOMPARE(prompts->shown[0].icon, QMessageBox::NoIcon);
    QCOMPARE(prompts->shown[0].caption, QStringLiteral("Kladomer"));
    QCOMPARE(prompts->shown[0].text, SaveChanges);
    QCOMPARE(prompts->shown[0].buttons, QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
    QCOMPARE(dialogs->saved, 1);
    QCOMPARE(ReportLines(*form), before);
    QVERIFY(Report(form)->isModified());

    // Yes with the file chosen: saved, then a new report.
    const QString path = dir.filePath(QStringLiteral("new-yes.txt"));
    prompts->answers = {QMessageBox::Yes};
    dialogs->saveAnswers = {path};
    Action(form, "newAction")->trigger();
    QVERIFY(QFile::exists(path));
    QVERIFY(ReportLines(*form).isEmpty());
    QCOMPARE(form->reportFileName(), QStringLiteral("Nepojmenovaný"));
    QVERIFY(!Report(form)->isModified());
}

void MainWindowDocumentTest::openAnsweredYesWithSaveAsCancelledStops()
{
    computeSomething();
    const QStringList before = ReportLines(*form);
    const QString other = dir.filePath(QStringLiteral("other.txt"));
    Write(other, "other\r\n");
    prompts->answers = {QMessageBox::Yes};
    dialogs->saveAnswers = {QString()};
    dialogs->openAnswers = {other};
    Action(form, "openAction")->trigger();
    QCOMPARE(dialogs->opened, 0);
    QCOMPARE(ReportLines(*form), before);

    // Cancel stops as well; No opens without saving.
    prompts->answers = {QMessageBox::Cancel};
    Action(form, "openAction")->trigger();
    QCOMPARE(dialogs->opened, 0);
    prompts->answers = {QMessageBox::No};
    Action(form, "openAction")->trigger();
    QCOMPARE(dialogs->opened, 1);
    QCOMPARE(ReportLines(*form), QStringList{QStringLiteral("other")});
    QCOMPARE(dialogs->saved, 1);
}

void MainWindowDocumentTest::exitAnsweredYesWithSaveAsCancelledStops()
{
    computeSomething();
    prompts->answers = {QMessageBox::Yes};
    dialogs->saveAnswers = {QString()};
    Action(form, "exitAction")->trigger();
    QCOMPARE(prompts->shown.size(), size_t(1));
    QCOMPARE(prompts->shown[0].text, SaveChanges);
    QVERIFY(form->isVisible());
    QVERIFY(Report(form)->isModified());

    // Yes with a file: saved, then the window closes.
    const QString path = dir.filePath(QStringLiteral("exit-yes.txt"));
    prompts->answers = {QMessageBox::Yes};
    dialogs->saveAnswers = {path};
    Action(form, "exitAction")->trigger();
    QVERIFY(QFile::exists(path));
    QVERIFY(!form->isVisible());
}

void MainWindowDocumentTest::newAnsweredNoOrCancel()
{
    computeSomething();
    prompts->answers = {QMessageBox::Cancel};
    Action(form, "newAction")->trigger();
    QVERIFY(!ReportLines(*form).isEmpty());
    prompts->answers = {QMessageBox::No};
    const QString titled = dir.filePath(QStringLiteral("was.txt"));
    form->setReportFileName(titled);
    Action(form, "newAction")->trigger();
    QCOMPARE(prompts->shown.size(), size_t(2));
    QCOMPARE(prompts->shown[1].text, QStringLiteral("Uložit změny v souboru '%1'?").arg(titled));
    QVERIFY(ReportLines(*form).isEmpty());
    QCOMPARE(form->reportFileName(), QStringLiteral("Nepojmenovaný"));
    QCOMPARE(dialogs->saved, 0);
}

void MainWindowDocumentTest::closingByFrameAsksLikeExit()
{
    computeSomething();
    prompts->answers = {QMessageBox::Cancel};
    QVERIFY(!form->close());
    QCOMPARE(prompts->shown.size(), size_t(1));
    QCOMPARE(prompts->shown[0].text, SaveChanges);
    QVERIFY(form->isVisible());

    prompts->answers = {QMessageBox::No};
    QVERIFY(form->close());
    QCOMPARE(prompts->shown.size(), size_t(2));
    QVERIFY(!form->isVisible());
    QCOMPARE(dialogs->saved, 0);
}

void MainWindowDocumentTest::clearThenExitAsksToSave()
{
    // The cleared lines live on only in the undo history: Exit, New and Open
    // ask before they are lost, and No lets them go.
    computeSomething();
    QTest::keyClicks(Report(form), QStringLiteral("typed"));
    Action(form, "clearAction")->trigger();
    for (const char* command : {"newAction", "openAction", "exitAction"}) {
        prompts->shown.clear();
        prompts->answers = {QMessageBox::Cancel};
        Action(form, command)->trigger();
        QCOMPARE(prompts->shown.size(), size_t(1));
        QCOMPARE(prompts->shown[0].text, SaveChanges);
        QVERIFY2(form->isVisible(), command);
    }
    QCOMPARE(dialogs->opened, 0);
    prompts->answers = {QMessageBox::No};
    Action(form, "exitAction")->trigger();
    QVERIFY(!form->isVisible());
}

void MainWindowDocumentTest::clearedTitledReportSavesEmptyToSameFile()
{
    computeSomething();
    const QString path = dir.filePath(QStringLiteral("cleared.txt"));
    dialogs->saveAnswers = {path};
    Action(form, "saveAsAction")->trigger();
    QVERIFY(!Read(path).isEmpty());
    QTest::mouseClick(Tool(form, "clearButton"), Qt::LeftButton);
    QCOMPARE(form->reportFileName(), path);
    Action(form, "saveAction")->trigger();
    QCOMPARE(dialogs->saved, 1);
    QVERIFY(QFile::exists(path));
    QCOMPARE(Read(path), QByteArray());
}

void MainWindowDocumentTest::printToPdf()
{
#if defined(_WIN32)
    QSKIP("Windows' print dialog is the system's own, which the test cannot answer as it does Qt's");
#endif
    // All four series, word wrap off as at start-up: the IMW frame lines are
    // far wider than the page.
    Edit(form, "yEdit")->setText(QStringLiteral("743210,5"));
    Edit(form, "xEdit")->setText(QStringLiteral("1043210,75"));
    for (QCheckBox* box : {Check(form, "gaussCheck"), Check(form, "largeScaleCheck"), Check(form, "sjtskSheetsCheck"), Check(form, "nomenclatureCheck")})
        box->setChecked(true);
    form->compute();
    QVERIFY(!Report(form)->wordWrap());
    const QString pdf = dir.filePath(QStringLiteral("tisk.pdf"));
    QPrinter& printer = form->printer();
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(pdf);

    // Cancelled: nothing printed.
    guitest::AnswerNextModal([](QWidget* modal) { static_cast<QDialog*>(modal)->reject(); });
    QTest::mouseClick(Tool(form, "printButton"), Qt::LeftButton);
    QVERIFY(!QFile::exists(pdf));

    bool printDialog = false;
    guitest::AnswerNextModal([&](QWidget* modal) {
        printDialog = qobject_cast<QPrintDialog*>(modal) != nullptr;
        static_cast<QDialog*>(modal)->accept();
    });
    Action(form, "printAction")->trigger();
    QVERIFY(printDialog);
    QVERIFY(prompts->shown.empty());
    QVERIFY(Read(pdf).startsWith("%PDF"));
    QCOMPARE(printer.docName(), QStringLiteral("Nepojmenovaný"));

    // The pages hold the report's text.
    const QString pdftotext = QStandardPaths::findExecutable(QStringLiteral("pdftotext"));
    if (pdftotext.isEmpty())
        QSKIP("pdftotext (poppler-utils) is not installed: the text of the pages is not checked");
    QProcess extract;
    extract.start(pdftotext, {QStringLiteral("-layout"), QStringLiteral("-enc"), QStringLiteral("UTF-8"), pdf,
                              QStringLiteral("-")});
    QVERIFY(extract.waitForFinished(30000));
    const QString printed = QString::fromUtf8(extract.readAllStandardOutput());
    QVERIFY(printed.contains(QStringLiteral("Souřadnice v S-JTSK")));
    QVERIFY(printed.contains(QStringLiteral("Základní mapa velkých měřítek")));
    // Every character of every line is on the paper, in the order of the
    // report: the text without its spaces and tabs is the same.
    const auto withoutSpaces = [](QString text) {
        text.remove(QRegularExpression(QStringLiteral("[\\s\\x{00A0}]")));
        return text;
    };
    const QString expected = withoutSpaces(ReportLines(*form).join(QString()));
    // Under the header with the program, the name and the date, above "strana 1 z 1".
    const QString header = withoutSpaces(QStringLiteral("Kladomer Nepojmenovaný ") + kladomer::PrintDateText(QDate::currentDate()));
    QCOMPARE(withoutSpaces(printed), header + expected + QStringLiteral("strana1z1"));
    QVERIFY(expected.contains(QStringLiteral("15°00'00\"V(G)")));
    // Printing does not change the window's word wrap.
    QVERIFY(!Report(form)->wordWrap());
    QCOMPARE(Report(form)->lineWrapMode(), QTextEdit::NoWrap);
}

void MainWindowDocumentTest::printerSetupShowsDialog()
{
#if defined(_WIN32)
    QSKIP("Windows' page setup dialog is the system's own, not a Qt dialog the test can see");
#endif
    bool shown = false;
    guitest::AnswerNextModal([&](QWidget* modal) {
        shown = true;
        static_cast<QDialog*>(modal)->reject();
    });
    Action(form, "printSetupAction")->trigger();
    QVERIFY(shown);
    QVERIFY(prompts->shown.empty());
}

void MainWindowDocumentTest::orientationPickedInPrinterSetupStays()
{
    const QString pdfinfo = QStandardPaths::findExecutable(QStringLiteral("pdfinfo"));
    if (pdfinfo.isEmpty())
        QSKIP("pdfinfo (poppler-utils) is not installed");
    // The wide IMW lines of all four series.
    Edit(form, "yEdit")->setText(QStringLiteral("743210,5"));
    Edit(form, "xEdit")->setText(QStringLiteral("1043210,75"));
    for (QCheckBox* box : {Check(form, "gaussCheck"), Check(form, "largeScaleCheck"), Check(form, "sjtskSheetsCheck"),
                           Check(form, "nomenclatureCheck")})
        box->setChecked(true);
    form->compute();
    QPrinter& printer = form->printer();
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setPageOrientation(QPageLayout::Portrait);
    // The first page's width over its height, as printed through the dialog.
    const auto printedWide = [&](const QString& name) {
        const QString pdf = dir.filePath(name);
        printer.setOutputFileName(pdf);
        guitest::AnswerNextModal([](QWidget* modal) { static_cast<QDialog*>(modal)->accept(); });
        Action(form, "printAction")->trigger();
        QProcess info;
        info.start(pdfinfo, {pdf});
        info.waitForFinished(30000);
        const QRegularExpressionMatch size = QRegularExpression(QStringLiteral("Page size: *([0-9.]+) x ([0-9.]+)"))
                                                 .match(QString::fromUtf8(info.readAllStandardOutput()));
        return size.hasMatch() && size.captured(1).toDouble() > size.captured(2).toDouble();
    };
    // Left to the program, the page turns for the larger type.
    QVERIFY(printedWide(QStringLiteral("sam.pdf")));
    QCOMPARE(printer.pageLayout().orientation(), QPageLayout::Portrait);
    // Upright as accepted in Nastavení tisku, it stays upright.
    guitest::AnswerNextModal([](QWidget* modal) { static_cast<QDialog*>(modal)->accept(); });
    Action(form, "printSetupAction")->trigger();
    QCOMPARE(printer.pageLayout().orientation(), QPageLayout::Portrait);
    QVERIFY(!printedWide(QStringLiteral("na_vysku.pdf")));
    QVERIFY(prompts->shown.empty());
}

void MainWindowDocumentTest::sendHandsTextToMailProgram()
{
#if defined(_WIN32)
    QSKIP("the fake mail programs are shell scripts, which Windows does not run");
#endif
    const QString body = dir.filePath(QStringLiteral("body.txt"));
    const QString good = dir.filePath(QStringLiteral("xdg-email-ok"));
    const QString bad = dir.filePath(QStringLiteral("xdg-email-fail"));
    Write(good, QStringLiteral("#!/bin/sh\n[ \"$1\" = --utf8 ] && shift\n[ \"$1\" = --body ] || exit 3\n"
                                   "printf '%s' \"$2\" > '%1'\n")
                    .arg(body)
                    .toUtf8());
    Write(bad, "#!/bin/sh\nexit 1\n");
    for (const QString& script : {good, bad})
        QFile::setPermissions(script, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);

    Report(form)->AppendLine("Souřadnice v S-JTSK", ReportColour::Blue);
    Report(form)->AppendLine("\tY = 745 000,0000");
    form->setMailProgram(good);
    QTest::mouseClick(Tool(form, "sendButton"), Qt::LeftButton);
    QVERIFY(prompts->shown.empty());
    QCOMPARE(Read(body), QByteArray("Sou\xc5\x99" "adnice v S-JTSK\r\n\tY = 745 000,0000\r\n"));

    // An empty report goes as an empty body.
    Report(form)->Clear();
    Action(form, "sendAction")->trigger();
    QVERIFY(prompts->shown.empty());
    QCOMPARE(Read(body), QByteArray());

    form->setMailProgram(bad);
    Action(form, "sendAction")->trigger();
    QCOMPARE(prompts->shown.size(), size_t(1));
    QCOMPARE(prompts->shown[0].kind, Shown::Error);
    QCOMPARE(prompts->shown[0].text.section(QLatin1Char('\n'), 0, 0), QStringLiteral("Odeslání mailu selhalo"));
}

void MainWindowDocumentTest::realFileDialogAddsExtensionAndKeepsNoHistory()
{
#if defined(_WIN32)
    QSKIP("Windows' file dialogs are the system's own, which the test cannot type into");
#endif
    // The real dialogs, answered by typing a name without an extension: the
    // chosen filter's extension is added, and Open, in the folder of the
    // saved file under its first filter, lists what Save As wrote.
    dialogs.reset();
    computeSomething();
    const QStringList lines = ReportLines(*form);
    const QString folder = dir.filePath(QStringLiteral("dialog"));
    QVERIFY(QDir().mkpath(folder));
    QStringList filters;
    guitest::AnswerNextModal([&](QWidget* modal) {
        // Whatever fails below, the dialog is not left waiting.
        const auto closeAnyway = qScopeGuard([modal] {
            if (modal->isVisible())
                static_cast<QDialog*>(modal)->reject();
        });
        auto* dialog = qobject_cast<QFileDialog*>(modal);
        QVERIFY(dialog);
        // Nothing forces Qt's own dialog on a desktop that has its own; the
        // offscreen platform has none, so Qt's own is what opens here.
        QVERIFY(!dialog->testOption(QFileDialog::DontUseNativeDialog));
        QVERIFY(!QCoreApplication::testAttribute(Qt::AA_DontUseNativeDialogs));
        filters = dialog->nameFilters();
        QCOMPARE(dialog->selectedNameFilter(), QStringLiteral("Textové soubory (*.txt)"));
        dialog->setDirectory(folder);
        // The name goes into the dialog's file name field as typed there.
        // (QFileDialog::selectFile leaves that field alone once it has the
        // focus, which it gets as soon as the dialog's window is active: on
        // a busy machine that is before this answer runs, and the dialog,
        // accepted with an empty name, would only open the folder and stay.)
        auto* nameField = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        QVERIFY(nameField);
        nameField->setFocus();
        nameField->selectAll();
        QTest::keyClicks(nameField, QStringLiteral("zprava"));
        QCOMPARE(nameField->text(), QStringLiteral("zprava"));
        static_cast<QDialog*>(dialog)->accept();
        QVERIFY2(!dialog->isVisible(), "the save dialog did not close with the typed name");
    });
    QVERIFY(form->saveReportAs());
    QCOMPARE(filters, (QStringList{QStringLiteral("Textové soubory (*.txt)"), QStringLiteral("Všechny soubory (*.*)")}));
    const QString saved = QDir(folder).filePath(QStringLiteral("zprava.txt"));
    QCOMPARE(form->reportFileName(), saved);
    QVERIFY(QFileInfo::exists(saved));

    // Open starts where the report was saved and lists the file.
    Report(form)->Clear();
    QStringList listed;
    QString openedIn;
    guitest::AnswerNextModal([&](QWidget* modal) {
        const auto closeAnyway = qScopeGuard([modal] {
            if (modal->isVisible())
                static_cast<QDialog*>(modal)->reject();
        });
        auto* dialog = qobject_cast<QFileDialog*>(modal);
        QVERIFY(dialog);
        QCOMPARE(dialog->selectedNameFilter(), QStringLiteral("Textové soubory (*.txt)"));
        openedIn = dialog->directory().absolutePath();
        auto* view = dialog->findChild<QListView*>(QStringLiteral("listView"));
        QVERIFY(view);
        // The folder is read in the background.
        QTRY_VERIFY(view->model()->rowCount(view->rootIndex()) > 0);
        for (int row = 0; row < view->model()->rowCount(view->rootIndex()); ++row)
            listed << view->model()->index(row, 0, view->rootIndex()).data().toString();
        QVERIFY(listed.contains(QStringLiteral("zprava.txt")));
        // Chosen by typing its name, as above.
        auto* nameField = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        QVERIFY(nameField);
        nameField->setFocus();
        nameField->selectAll();
        QTest::keyClicks(nameField, QStringLiteral("zprava.txt"));
        static_cast<QDialog*>(dialog)->accept();
        QVERIFY2(!dialog->isVisible(), "the open dialog did not close with the typed name");
    });
    form->openReport();
    QCOMPARE(openedIn, QFileInfo(folder).absoluteFilePath());
    QVERIFY2(listed.contains(QStringLiteral("zprava.txt")), qPrintable(listed.join(u' ')));
    QCOMPARE(ReportLines(*form), lines);

    // Under "Všechny soubory" a name without an extension is still saved as
    // the text it is.
    QString filterUsed;
    guitest::AnswerNextModal([&](QWidget* modal) {
        const auto closeAnyway = qScopeGuard([modal] {
            if (modal->isVisible())
                static_cast<QDialog*>(modal)->reject();
        });
        auto* dialog = qobject_cast<QFileDialog*>(modal);
        QVERIFY(dialog);
        auto* types = dialog->findChild<QComboBox*>(QStringLiteral("fileTypeCombo"));
        QVERIFY(types);
        types->setFocus();
        QTest::keyClick(types, Qt::Key_Down);
        filterUsed = dialog->selectedNameFilter();
        auto* nameField = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        QVERIFY(nameField);
        // Typed letters would meet the completer's "zprava.txt" here.
        nameField->setText(QStringLiteral("zprava2"));
        static_cast<QDialog*>(dialog)->accept();
    });
    QVERIFY(form->saveReportAs());
    QCOMPARE(filterUsed, QStringLiteral("Všechny soubory (*.*)"));
    QCOMPARE(form->reportFileName(), QDir(folder).filePath(QStringLiteral("zprava2.txt")));
    guitest::ExpectNothingStoredButRememberedState();
}

void MainWindowDocumentTest::realSaveChangesQuestionSpeaksCzech()
{
    // The real message box, under the Czech locale the test runs in: Qt's
    // own button texts are Czech as well.
    computeSomething();
    const QStringList before = ReportLines(*form);
    kladomer::Prompts::install(nullptr);
    QString text;
    QStringList buttons;
    guitest::AnswerNextModal([&](QWidget* modal) {
        auto* box = qobject_cast<QMessageBox*>(modal);
        QVERIFY(box);
        text = box->text();
        for (const QMessageBox::StandardButton button : {QMessageBox::Yes, QMessageBox::No, QMessageBox::Cancel})
            buttons << (box->button(button) ? box->button(button)->text().remove(u'&') : QString());
        if (QAbstractButton* cancel = box->button(QMessageBox::Cancel))
            cancel->click();
        else
            box->reject();
    });
    Action(form, "newAction")->trigger();
    kladomer::Prompts::install(prompts.get());
    QCOMPARE(text, SaveChanges);
    QCOMPARE(buttons, (QStringList{QStringLiteral("Ano"), QStringLiteral("Ne"), QStringLiteral("Storno")}));
    // Storno keeps the report.
    QCOMPARE(ReportLines(*form), before);
    QVERIFY(Report(form)->isModified());
}

void MainWindowDocumentTest::nothingStoredButRememberedState() { guitest::ExpectNothingStoredButRememberedState(); }

KLADOMER_GUI_TEST_MAIN(MainWindowDocumentTest)
#include "mainwindow_document_test.moc"
