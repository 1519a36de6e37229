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

// The question as worded for a report without a file. Tests that give the report a name put
// together the text with that name themselves.
const QString SaveChanges = QStringLiteral("Uložit změny v souboru 'Nepojmenovaný'?");

} // namespace

// Drives New, Open, Save, Exit, printing and mail through the actions, buttons and keys of the
// main window and checks three things after each: what was asked, what the report and its file
// hold, and what name and modified flag remain. QTest runs the slots in the order declared, with
// init() and cleanup() around each, so every test gets new windows and empty scripts. One object
// serves the whole run, so the temporary folder is shared and files of earlier tests may still lie
// in it.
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
    // Fills in one point and computes, which leaves a modified report: the state in which New,
    // Open and Exit have something to ask about.
    void computeSomething();

    // Lives as long as the test object, so tests use file names of their own to keep out of each
    // other's way.
    QTemporaryDir dir;
    std::unique_ptr<guitest::ScriptedPrompts> prompts;
    std::unique_ptr<guitest::ScriptedFileDialogs> dialogs;
    std::unique_ptr<guitest::Windows> windows;
    MainWindow* window = nullptr;
};

void MainWindowDocumentTest::init()
{
    prompts = std::make_unique<guitest::ScriptedPrompts>();
    dialogs = std::make_unique<guitest::ScriptedFileDialogs>();
    windows = std::make_unique<guitest::Windows>();
    window = windows->mainWindow.get();
}

void MainWindowDocumentTest::cleanup()
{
    QVERIFY2(!prompts->unexpectedQuestion, "a question was asked that the test did not expect");
    windows.reset();
    dialogs.reset();
    prompts.reset();
    window = nullptr;
}

// The values are whole metres, Y 745000 and X 1045000, with one series ticked. The closing check
// guards the tests that build on a modified report; when it fails it leaves this helper only, not
// the calling test.
void MainWindowDocumentTest::computeSomething()
{
    Edit(window, "yEdit")->setText(QStringLiteral("745000"));
    Edit(window, "xEdit")->setText(QStringLiteral("1045000"));
    Check(window, "largeScaleCheck")->setChecked(true);
    guitest::Action(window, "computeAction")->trigger();
    QVERIFY(Report(window)->isModified());
}

void MainWindowDocumentTest::unmodifiedReportIsDiscardedWithoutAsking()
{
    Report(window)->AppendLine("line");
    // Appending a line sets the modified flag, so it is taken back: the report then has text but
    // nothing to save.
    Report(window)->setModified(false);
    // Only the name is set and no file is written. It is there so that New can be seen to put the
    // untitled name back.
    window->document().setFileName(dir.filePath(QStringLiteral("a.rtf")));
    Action(window, "newAction")->trigger();
    QVERIFY(prompts->shown.empty());
    QVERIFY(Report(window)->document()->isEmpty());
    QCOMPARE(window->document().fileName(), QStringLiteral("Nepojmenovaný"));

    // The empty name is a cancelled dialog. The count of one shows that Open went straight to the
    // file dialog without a question before it.
    dialogs->openAnswers = {QString()};
    Action(window, "openAction")->trigger();
    QVERIFY(prompts->shown.empty());
    QCOMPARE(dialogs->opened, 1);

    Action(window, "exitAction")->trigger();
    QVERIFY(prompts->shown.empty());
    QVERIFY(!window->isVisible());
}

// Follows one report through Save As, a second Save, New and Open, and compares it with the
// computed lines at the end. No answer to a question is scripted, so a box at any step would come
// to light, either here or in cleanup().
void MainWindowDocumentTest::saveThenOpenGivesBackTheLines()
{
    computeSomething();
    const QStringList computed = ReportLines(*window);
    const QString path = dir.filePath(QStringLiteral("vysledky.txt"));
    dialogs->saveAnswers = {path};
    Action(window, "saveAsAction")->trigger();
    QVERIFY(prompts->shown.empty());
    QCOMPARE(window->document().fileName(), path);
    QVERIFY(!Report(window)->isModified());
    // Plain text, each line followed by CR LF.
    const QByteArray bytes = guitest::ReadFile(path);
    // "ř" is C5 99 in UTF-8. The literal is split after it because the "a" and "d" that follow are
    // hex digits and would be read as part of the escape.
    QVERIFY(bytes.startsWith("Sou\xc5\x99" "adnice v S-JTSK\r\n\tY = "));
    QVERIFY(bytes.endsWith("\r\n"));
    // As many line ends as lines: the last line has its own CR LF and no empty line is added after
    // it.
    QCOMPARE(bytes.count("\r\n"), computed.size());

    // Ctrl+S writes again to the same file.
    Report(window)->AppendLine("poznámka");
    // The key goes to an input field, not to the report, so the shortcut has to work wherever the
    // focus is. The count of save dialogs stays at one: the report has a name by now and Save does
    // not ask for it.
    QTest::keyClick(Edit(window, "yEdit"), Qt::Key_S, Qt::ControlModifier);
    QCOMPARE(dialogs->saved, 1);
    QVERIFY(guitest::ReadFile(path).endsWith("pozn\xc3\xa1mka\r\n"));

    // The report was just saved, so New must clear it without asking; an unscripted question would
    // be answered Cancel and the lines would still be there.
    Action(window, "newAction")->trigger();
    QVERIFY(ReportLines(*window).isEmpty());
    dialogs->openAnswers = {path};
    QTest::keyClick(Edit(window, "yEdit"), Qt::Key_O, Qt::ControlModifier);
    QCOMPARE(ReportLines(*window), computed + QStringList{QStringLiteral("poznámka")});
    QCOMPARE(window->document().fileName(), path);
    QVERIFY(!Report(window)->isModified());
    // The shortcut was pressed in the Y field, so opening a file has to move the focus into the
    // report.
    QVERIFY(Report(window)->hasFocus());
    QVERIFY(!Report(window)->isReadOnly());
    // The opened file starts a history of its own: nothing to take back.
    QVERIFY(!Report(window)->document()->isUndoAvailable());
    QVERIFY(!Action(window, "undoAction")->isEnabled());

    // Lines appended after the loaded ones go under them.
    Report(window)->AppendLine("další");
    QCOMPARE(ReportLines(*window).constLast(), QStringLiteral("další"));
}

// Names with Czech letters, as Windows users give them: the report is
// saved under exactly that name, nothing else is left in the folder, and it
// opens again.
void MainWindowDocumentTest::czechFileNamesSaveAndOpen()
{
    computeSomething();
    const QStringList computed = ReportLines(*window);
    // The two rounds differ in extension as well as in letters. The second does not compute anew:
    // it saves the lines that the first has just opened again, under the .rtf name, and they still
    // have to equal the computed ones.
    for (const QString& name : {QStringLiteral("Zkouška měření.txt"), QStringLiteral("Body ř, č a ž.rtf")}) {
        // The folder is emptied so that the listing below can be compared with exactly one name.
        // This removes the folder itself too, hence the mkpath() after it, and also whatever
        // earlier tests left there.
        QDir(dir.path()).removeRecursively();
        QDir().mkpath(dir.path());
        const QString path = dir.filePath(name);
        dialogs->saveAnswers = {path};
        Action(window, "saveAsAction")->trigger();
        QVERIFY2(prompts->shown.empty(), qPrintable(name));
        // Hidden files are listed as well, so a temporary file left over from saving would make
        // the comparison fail.
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{name});
        QCOMPARE(window->document().fileName(), path);
        Action(window, "newAction")->trigger();
        dialogs->openAnswers = {path};
        Action(window, "openAction")->trigger();
        QVERIFY2(prompts->shown.empty(), qPrintable(name));
        QCOMPARE(ReportLines(*window), computed);
        QCOMPARE(window->document().fileName(), path);
    }
}

// Checks that a rich text file is read as such, with its text, tab and colours, and that an
// earlier save as plain text does not change how the next file is read.
void MainWindowDocumentTest::richTextFileOpensWithColoursAlsoAfterASave()
{
    const QString rtf = dir.filePath(QStringLiteral("barvy.rtf"));
    // In code page 1250 the byte F8 is "ř". The colour table starts with an empty entry, so \cf1
    // is blue, \cf2 is the green 0,128,0 and \cf0 the default colour. The \par at the very end
    // must not give a fifth line.
    guitest::WriteFile(rtf, "{\\rtf1\\ansi\\ansicpg1250\\deff0{\\fonttbl{\\f0 MS Sans Serif;}}"
               "{\\colortbl ;\\red0\\green0\\blue255;\\red0\\green128\\blue0;}"
               "\\cf1 Sou\\'f8adnice v S-JTSK\\par\\cf0 \\tab Y = 745 000,0000\\par"
               "\\cf2 Orbeta v S-JTSK\\par\\cf0 ZTL 100\\par}");
    const QStringList expected{QStringLiteral("Souřadnice v S-JTSK"), QStringLiteral("\tY = 745 000,0000"),
                               QStringLiteral("Orbeta v S-JTSK"), QStringLiteral("ZTL 100")};

    // Once right after start-up, once after a Save: both times as rich text.
    for (int round = 0; round < 2; ++round) {
        // The extra line makes the report differ from the file, then it goes out as .txt. The save
        // clears the modified flag, so the second Open asks nothing before it replaces the report.
        if (round == 1) {
            Report(window)->AppendLine("x");
            dialogs->saveAnswers = {dir.filePath(QStringLiteral("jine.txt"))};
            Action(window, "saveAsAction")->trigger();
            QVERIFY(!Report(window)->isModified());
        }
        dialogs->openAnswers = {rtf};
        Action(window, "openAction")->trigger();
        QCOMPARE(ReportLines(*window), expected);
        QCOMPARE(guitest::LineColour(*window, 0), QColor(0, 0, 255));
        // The lines under \cf0 have no colour of their own in the file and are expected in black.
        QCOMPARE(guitest::LineColour(*window, 1), QColor(0, 0, 0));
        QCOMPARE(guitest::LineColour(*window, 2), QColor(0, 128, 0));
        QCOMPARE(guitest::LineColour(*window, 3), QColor(0, 0, 0));
    }
    QVERIFY(prompts->shown.empty());
}

// Save on a report without a name has to go through the Save As dialog: one dialog is shown, and
// the name chosen there becomes the name of the report.
void MainWindowDocumentTest::saveOnUntitledReportIsSaveAs()
{
    computeSomething();
    const QString path = dir.filePath(QStringLiteral("untitled-save.txt"));
    dialogs->saveAnswers = {path};
    Action(window, "saveAction")->trigger();
    QCOMPARE(dialogs->saved, 1);
    QCOMPARE(window->document().fileName(), path);
    QVERIFY(!Report(window)->isModified());
    QVERIFY(QFile::exists(path));
}

// The question about replacing the file comes after the file dialog has closed. With No and with
// Cancel alike the file keeps its bytes, and the report keeps its untitled name and its modified
// flag.
void MainWindowDocumentTest::saveAsOntoExistingFileAnsweredNo()
{
    const QString path = dir.filePath(QStringLiteral("existing.txt"));
    guitest::WriteFile(path, "earlier report\r\n");
    computeSomething();
    for (QMessageBox::StandardButton answer : {QMessageBox::No, QMessageBox::Cancel}) {
        // Record and counter start afresh in each round, so the checks can ask for exactly one
        // dialog and one question.
        prompts->shown.clear();
        dialogs->saved = 0;
        prompts->answers = {answer};
        dialogs->saveAnswers = {path};
        Action(window, "saveAsAction")->trigger();
        QCOMPARE(dialogs->saved, 1);
        QCOMPARE(prompts->shown.size(), size_t(1));
        QCOMPARE(prompts->shown[0].icon, QMessageBox::Question);
        QCOMPARE(prompts->shown[0].text, QStringLiteral("Soubor '%1' již existuje\nPřepsat?").arg(path));
        QCOMPARE(prompts->shown[0].buttons, QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
        QCOMPARE(guitest::ReadFile(path), QByteArray("earlier report\r\n"));
        QCOMPARE(window->document().fileName(), QStringLiteral("Nepojmenovaný"));
        QVERIFY(Report(window)->isModified());
    }
    // Yes replaces it.
    prompts->answers = {QMessageBox::Yes};
    dialogs->saveAnswers = {path};
    Action(window, "saveAsAction")->trigger();
    QVERIFY(guitest::ReadFile(path).startsWith("Sou\xc5\x99" "adnice v S-JTSK\r\n"));
    QCOMPARE(window->document().fileName(), path);
}

// A save may fail in two ways here, as Save As into a missing folder and as the save that Exit
// calls for. In both the report must stay modified, and the good file must keep what was last
// written to it.
void MainWindowDocumentTest::failedSaveKeepsNameAndModifiedFlag()
{
    computeSomething();
    const QString good = dir.filePath(QStringLiteral("good.txt"));
    dialogs->saveAnswers = {good};
    Action(window, "saveAsAction")->trigger();
    Report(window)->AppendLine("more");
    // Read after "more" was appended, so this is the file without that line; the last check
    // compares against it.
    const QByteArray saved = guitest::ReadFile(good);

    // A folder that does not exist cannot take the file.
    const QString bad = dir.filePath(QStringLiteral("missing/folder/report.txt"));
    dialogs->saveAnswers = {bad};
    Action(window, "saveAsAction")->trigger();
    // The error is the sole box: the target does not exist, so there is no question about
    // replacing it.
    QCOMPARE(prompts->shown.size(), size_t(1));
    QCOMPARE(prompts->shown[0].kind, Shown::Error);
    QVERIFY2(prompts->shown[0].text.contains(bad), qPrintable(prompts->shown[0].text));
    QCOMPARE(window->document().fileName(), good);
    QVERIFY(Report(window)->isModified());

    // A save onto a path that is a folder fails the same way, and Exit
    // answered Yes then does not end the program.
    window->document().setFileName(dir.path());
    prompts->answers = {QMessageBox::Yes};
    Action(window, "exitAction")->trigger();
    // One box from the Save As above, then the save question and the error that follows Yes:
    // three, with the new error at index 2.
    QCOMPARE(prompts->shown.size(), size_t(3));
    QCOMPARE(prompts->shown[2].kind, Shown::Error);
    QVERIFY(window->isVisible());
    QVERIFY(Report(window)->isModified());
    QCOMPARE(guitest::ReadFile(good), saved);
}

void MainWindowDocumentTest::saveOntoFullDiskKeepsTheFilesAndTheModifiedFlag()
{
    // The test needs a small disk it can fill up. Where none can be mounted it is skipped with the
    // reason given.
    kladomer::test::FullDisk disk;
    if (!disk.mounted())
        QSKIP(qPrintable(disk.reason));
    // 25 bytes repeated 400 times, so 10 000 bytes. Both earlier files are put on the disk before
    // it is filled, since nothing would fit afterwards.
    const QByteArray oldReport = QByteArray("the report saved before\r\n").repeated(400);
    const QByteArray oldSheets = QByteArray("{\"type\": \"FeatureCollection\", \"features\": []}\n");
    QVERIFY(disk.put(QStringLiteral("report.txt"), oldReport));
    QVERIFY(disk.put(QStringLiteral("sheets.geojson"), oldSheets));
    QVERIFY(disk.fill());

    computeSomething();
    // With its name set the report is saved without a dialog, straight onto the full disk.
    window->document().setFileName(disk.path(QStringLiteral("report.txt")));
    Action(window, "saveAction")->trigger();
    QCOMPARE(prompts->shown.size(), size_t(1));
    QCOMPARE(prompts->shown[0].kind, Shown::Error);
    // The message has to tell the user why: it contains the system's words for a disk without
    // space, not just that saving failed.
    QVERIFY2(prompts->shown[0].text.contains(kladomer::test::NoSpaceReason()),
             qPrintable(prompts->shown[0].text));
    QVERIFY(Report(window)->isModified());
    // The earlier report must still be there in full, so a failed save may not cut off or empty
    // the file it was to replace.
    QVERIFY(guitest::ReadFile(disk.path(QStringLiteral("report.txt"))) == oldReport);

    // The sheets of the run, saved over the earlier file, fail alike.
    prompts->shown.clear();
    // Yes answers the question about replacing the earlier file. That question is the first box
    // and the error the second, hence index 1 below.
    prompts->answers = {QMessageBox::Yes};
    dialogs->sheetsAnswers = {disk.path(QStringLiteral("sheets.geojson"))};
    Action(window, "saveSheetsAction")->trigger();
    QCOMPARE(prompts->shown.size(), size_t(2));
    QCOMPARE(prompts->shown[1].kind, Shown::Error);
    QVERIFY2(prompts->shown[1].text.contains(kladomer::test::NoSpaceReasonOfTheCLibrary()),
             qPrintable(prompts->shown[1].text));
    QVERIFY(guitest::ReadFile(disk.path(QStringLiteral("sheets.geojson"))) == oldSheets);
    // Just the two files put there are left: no half-written or temporary file stays on the disk.
    QCOMPARE(disk.files(), (QStringList{"report.txt", "sheets.geojson"}));
}

void MainWindowDocumentTest::failedOpenKeepsReport()
{
    computeSomething();
    // With the flag cleared Open does not ask about saving, so the box that does appear is the
    // error about the file.
    Report(window)->setModified(false);
    const QStringList before = ReportLines(*window);
    dialogs->openAnswers = {dir.filePath(QStringLiteral("nothing-here.rtf"))};
    Action(window, "openAction")->trigger();
    QCOMPARE(prompts->shown.size(), size_t(1));
    QCOMPARE(prompts->shown[0].kind, Shown::Error);
    QCOMPARE(ReportLines(*window), before);
    // The name must not change to that of the file that could not be opened, or the next Save
    // would write there.
    QCOMPARE(window->document().fileName(), QStringLiteral("Nepojmenovaný"));
}

// Answering Yes and then cancelling the file dialog means nothing was saved, so New must not go
// on. The second half takes the same way with a file chosen.
void MainWindowDocumentTest::newAnsweredYesWithSaveAsCancelledStops()
{
    computeSomething();
    const QStringList before = ReportLines(*window);
    prompts->answers = {QMessageBox::Yes};
    dialogs->saveAnswers = {QString()};
    // The shortcut is pressed in an input field, so Ctrl+N is shown to reach the window from there
    // as well.
    QTest::keyClick(Edit(window, "yEdit"), Qt::Key_N, Qt::ControlModifier);
    QCOMPARE(prompts->shown.size(), size_t(1));
    QCOMPARE(prompts->shown[0].icon, QMessageBox::NoIcon);
    QCOMPARE(prompts->shown[0].caption, QStringLiteral("Kladomer"));
    QCOMPARE(prompts->shown[0].text, SaveChanges);
    QCOMPARE(prompts->shown[0].buttons, QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
    QCOMPARE(dialogs->saved, 1);
    QCOMPARE(ReportLines(*window), before);
    QVERIFY(Report(window)->isModified());

    // Yes with the file chosen: saved, then a new report.
    const QString path = dir.filePath(QStringLiteral("new-yes.txt"));
    prompts->answers = {QMessageBox::Yes};
    dialogs->saveAnswers = {path};
    Action(window, "newAction")->trigger();
    QVERIFY(QFile::exists(path));
    QVERIFY(ReportLines(*window).isEmpty());
    // The save gave the report the name of the chosen file; New then takes it away again, and the
    // empty report counts as unmodified.
    QCOMPARE(window->document().fileName(), QStringLiteral("Nepojmenovaný"));
    QVERIFY(!Report(window)->isModified());
}

void MainWindowDocumentTest::openAnsweredYesWithSaveAsCancelledStops()
{
    computeSomething();
    const QStringList before = ReportLines(*window);
    const QString other = dir.filePath(QStringLiteral("other.txt"));
    guitest::WriteFile(other, "other\r\n");
    prompts->answers = {QMessageBox::Yes};
    dialogs->saveAnswers = {QString()};
    // The first two attempts stop before the file dialog, so this answer stays in the queue until
    // the attempt answered No takes it.
    dialogs->openAnswers = {other};
    Action(window, "openAction")->trigger();
    // The question about saving comes before the choice of a file: when it stops the command, no
    // open dialog has been shown.
    QCOMPARE(dialogs->opened, 0);
    QCOMPARE(ReportLines(*window), before);

    // Cancel stops as well; No opens without saving.
    prompts->answers = {QMessageBox::Cancel};
    Action(window, "openAction")->trigger();
    QCOMPARE(dialogs->opened, 0);
    prompts->answers = {QMessageBox::No};
    Action(window, "openAction")->trigger();
    QCOMPARE(dialogs->opened, 1);
    QCOMPARE(ReportLines(*window), QStringList{QStringLiteral("other")});
    // The one save dialog is that of the first attempt, answered Yes; neither Cancel nor No has
    // led to another.
    QCOMPARE(dialogs->saved, 1);
}

// The window's visibility tells whether Exit went through. A cancelled Save As has to leave the
// window open and the report modified.
void MainWindowDocumentTest::exitAnsweredYesWithSaveAsCancelledStops()
{
    computeSomething();
    prompts->answers = {QMessageBox::Yes};
    dialogs->saveAnswers = {QString()};
    Action(window, "exitAction")->trigger();
    QCOMPARE(prompts->shown.size(), size_t(1));
    QCOMPARE(prompts->shown[0].text, SaveChanges);
    QVERIFY(window->isVisible());
    QVERIFY(Report(window)->isModified());

    // Yes with a file: saved, then the window closes.
    const QString path = dir.filePath(QStringLiteral("exit-yes.txt"));
    prompts->answers = {QMessageBox::Yes};
    dialogs->saveAnswers = {path};
    Action(window, "exitAction")->trigger();
    QVERIFY(QFile::exists(path));
    QVERIFY(!window->isVisible());
}

void MainWindowDocumentTest::newAnsweredNoOrCancel()
{
    computeSomething();
    prompts->answers = {QMessageBox::Cancel};
    Action(window, "newAction")->trigger();
    QVERIFY(!ReportLines(*window).isEmpty());
    prompts->answers = {QMessageBox::No};
    const QString titled = dir.filePath(QStringLiteral("was.txt"));
    // The name is set between the two attempts, so the second question has to show this path in
    // place of the untitled name. Answered No, nothing is written to it.
    window->document().setFileName(titled);
    Action(window, "newAction")->trigger();
    QCOMPARE(prompts->shown.size(), size_t(2));
    QCOMPARE(prompts->shown[1].text, QStringLiteral("Uložit změny v souboru '%1'?").arg(titled));
    QVERIFY(ReportLines(*window).isEmpty());
    QCOMPARE(window->document().fileName(), QStringLiteral("Nepojmenovaný"));
    // Neither Cancel nor No may lead to a save dialog.
    QCOMPARE(dialogs->saved, 0);
}

void MainWindowDocumentTest::closingByFrameAsksLikeExit()
{
    computeSomething();
    prompts->answers = {QMessageBox::Cancel};
    // close() returns false when the window refuses to close, the same way it would refuse its
    // frame's close button. The question has to be the one Exit asks.
    QVERIFY(!window->close());
    QCOMPARE(prompts->shown.size(), size_t(1));
    QCOMPARE(prompts->shown[0].text, SaveChanges);
    QVERIFY(window->isVisible());

    prompts->answers = {QMessageBox::No};
    QVERIFY(window->close());
    QCOMPARE(prompts->shown.size(), size_t(2));
    QVERIFY(!window->isVisible());
    QCOMPARE(dialogs->saved, 0);
}

void MainWindowDocumentTest::clearThenExitAsksToSave()
{
    // The cleared lines live on only in the undo history: Exit, New and Open
    // ask before they are lost, and No lets them go.
    computeSomething();
    // Adds text typed by hand to the computed lines, so the report holds both kinds when it is
    // cleared.
    QTest::keyClicks(Report(window), QStringLiteral("typed"));
    Action(window, "clearAction")->trigger();
    // Each command is answered Cancel, so the window and the modified flag have to survive all
    // three in turn; a flag cleared on the way would leave the next command without a question.
    // Exit comes last, then once more with No.
    for (const char* command : {"newAction", "openAction", "exitAction"}) {
        prompts->shown.clear();
        prompts->answers = {QMessageBox::Cancel};
        Action(window, command)->trigger();
        QCOMPARE(prompts->shown.size(), size_t(1));
        QCOMPARE(prompts->shown[0].text, SaveChanges);
        QVERIFY2(window->isVisible(), command);
    }
    // Open was cancelled at the question and got no further, so no file dialog was shown.
    QCOMPARE(dialogs->opened, 0);
    prompts->answers = {QMessageBox::No};
    Action(window, "exitAction")->trigger();
    QVERIFY(!window->isVisible());
}

// Clearing empties the text but is not New: the name stays, and Save then writes the empty report
// over the old file without asking for a name.
void MainWindowDocumentTest::clearedTitledReportSavesEmptyToSameFile()
{
    computeSomething();
    const QString path = dir.filePath(QStringLiteral("cleared.txt"));
    dialogs->saveAnswers = {path};
    Action(window, "saveAsAction")->trigger();
    QVERIFY(!guitest::ReadFile(path).isEmpty());
    QTest::mouseClick(Tool(window, "clearButton"), Qt::LeftButton);
    QCOMPARE(window->document().fileName(), path);
    Action(window, "saveAction")->trigger();
    QCOMPARE(dialogs->saved, 1);
    // ReadFile gives empty bytes for a missing file too, so the file is first shown to exist.
    QVERIFY(QFile::exists(path));
    QCOMPARE(guitest::ReadFile(path), QByteArray());
}

// Prints into a PDF file in place of a printer, once cancelled and once accepted, then turns the
// pages back into text and compares that with the report. The comparison with the text needs
// pdftotext; without it the test ends as skipped after the earlier checks.
void MainWindowDocumentTest::printToPdf()
{
#if defined(_WIN32)
    QSKIP("Windows' print dialog is the system's own, which the test cannot answer as it does Qt's");
#endif
    // All four series, word wrap off as at start-up: the IMW frame lines are
    // far wider than the page.
    Edit(window, "yEdit")->setText(QStringLiteral("743210,5"));
    Edit(window, "xEdit")->setText(QStringLiteral("1043210,75"));
    for (QCheckBox* box : {Check(window, "gaussCheck"), Check(window, "largeScaleCheck"), Check(window, "sjtskSheetsCheck"), Check(window, "nomenclatureCheck")})
        box->setChecked(true);
    guitest::Action(window, "computeAction")->trigger();
    QVERIFY(!Report(window)->wordWrap());
    const QString pdf = dir.filePath(QStringLiteral("tisk.pdf"));
    QPrinter& printer = window->document().printer();
    // The printer object belongs to the window's document, so the settings made here are those the
    // print command works with.
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(pdf);

    // Cancelled: nothing printed.
    guitest::AnswerNextModal([](QWidget* modal) { static_cast<QDialog*>(modal)->reject(); });
    QTest::mouseClick(Tool(window, "printButton"), Qt::LeftButton);
    QVERIFY(!QFile::exists(pdf));

    bool printDialog = false;
    guitest::AnswerNextModal([&](QWidget* modal) {
        // The type is noted here and checked after the command, so the dialog is accepted whatever
        // its type is.
        printDialog = qobject_cast<QPrintDialog*>(modal) != nullptr;
        static_cast<QDialog*>(modal)->accept();
    });
    Action(window, "printAction")->trigger();
    QVERIFY(printDialog);
    QVERIFY(prompts->shown.empty());
    QVERIFY(guitest::ReadFile(pdf).startsWith("%PDF"));
    QCOMPARE(printer.docName(), QStringLiteral("Nepojmenovaný"));

    // The pages hold the report's text.
    const QString pdftotext = QStandardPaths::findExecutable(QStringLiteral("pdftotext"));
    if (pdftotext.isEmpty())
        QSKIP("pdftotext (poppler-utils) is not installed: the text of the pages is not checked");
    QProcess extract;
    // The "-" at the end sends the text to standard output, and the encoding is named so that the
    // Czech letters can be compared.
    extract.start(pdftotext, {QStringLiteral("-layout"), QStringLiteral("-enc"), QStringLiteral("UTF-8"), pdf,
                              QStringLiteral("-")});
    QVERIFY(extract.waitForFinished(30000));
    const QString printed = QString::fromUtf8(extract.readAllStandardOutput());
    QVERIFY(printed.contains(QStringLiteral("Souřadnice v S-JTSK")));
    QVERIFY(printed.contains(QStringLiteral("Základní mapa velkých měřítek")));
    // Every character of every line is on the paper, in the order of the
    // report: the text without its spaces and tabs is the same.
    const auto withoutSpaces = [](QString text) {
        // The no-break space is named besides \s, which matches ASCII white space alone unless
        // Unicode properties are switched on. Line breaks and the form feed at the end of a page
        // go as well.
        text.remove(QRegularExpression(QStringLiteral("[\\s\\x{00A0}]")));
        return text;
    };
    // The lines are joined without a separator. A line the printer wraps therefore compares equal,
    // while a character cut off at the margin does not.
    const QString expected = withoutSpaces(ReportLines(*window).join(QString()));
    // Under the header with the program, the name and the date, above "strana 1 z 1".
    const QString header = withoutSpaces(QStringLiteral("Kladomer Nepojmenovaný ") + kladomer::PrintDateText(QDate::currentDate()));
    // The whole page text is compared, not just searched: header, report and footer in this order.
    // That rules out lost or doubled lines, and the footer shows that one page was enough.
    QCOMPARE(withoutSpaces(printed), header + expected + QStringLiteral("strana1z1"));
    // Makes sure that the text compared above does contain one of the wide frame lines; without
    // one, the comparison would say nothing about them.
    QVERIFY(expected.contains(QStringLiteral("15°00'00\"V(G)")));
    // Printing does not change the window's word wrap.
    QVERIFY(!Report(window)->wordWrap());
    QCOMPARE(Report(window)->lineWrapMode(), QTextEdit::NoWrap);
}

// The dialog is rejected at once; the test asks whether it came up and that cancelling it brings
// no message box.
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
    Action(window, "printSetupAction")->trigger();
    // The flag is set inside the answer, so it stays false when the command opened no modal
    // dialog.
    QVERIFY(shown);
    QVERIFY(prompts->shown.empty());
}

// Separates a page direction that the program works out from one the user has accepted. The same
// wide report is printed before and after the printer setup: first the page is turned, afterwards
// it is not.
void MainWindowDocumentTest::orientationPickedInPrinterSetupStays()
{
    const QString pdfinfo = QStandardPaths::findExecutable(QStringLiteral("pdfinfo"));
    if (pdfinfo.isEmpty())
        QSKIP("pdfinfo (poppler-utils) is not installed");
    // The wide IMW lines of all four series.
    Edit(window, "yEdit")->setText(QStringLiteral("743210,5"));
    Edit(window, "xEdit")->setText(QStringLiteral("1043210,75"));
    for (QCheckBox* box : {Check(window, "gaussCheck"), Check(window, "largeScaleCheck"), Check(window, "sjtskSheetsCheck"),
                           Check(window, "nomenclatureCheck")})
        box->setChecked(true);
    guitest::Action(window, "computeAction")->trigger();
    QPrinter& printer = window->document().printer();
    printer.setOutputFormat(QPrinter::PdfFormat);
    // Set on the printer directly, not through the dialog, so it does not count as picked by the
    // user and the page may still be turned.
    printer.setPageOrientation(QPageLayout::Portrait);
    // The first page's width over its height, as printed through the dialog.
    const auto printedWide = [&](const QString& name) {
        const QString pdf = dir.filePath(name);
        printer.setOutputFileName(pdf);
        guitest::AnswerNextModal([](QWidget* modal) { static_cast<QDialog*>(modal)->accept(); });
        Action(window, "printAction")->trigger();
        QProcess info;
        info.start(pdfinfo, {pdf});
        info.waitForFinished(30000);
        const QRegularExpressionMatch size = QRegularExpression(QStringLiteral("Page size: *([0-9.]+) x ([0-9.]+)"))
                                                 .match(QString::fromUtf8(info.readAllStandardOutput()));
        return size.hasMatch() && size.captured(1).toDouble() > size.captured(2).toDouble();
    };
    // Left to the program, the page turns for the larger type.
    QVERIFY(printedWide(QStringLiteral("sam.pdf")));
    // The turned page was for that one printing: the printer's own setting is still upright.
    QCOMPARE(printer.pageLayout().orientation(), QPageLayout::Portrait);
    // Upright as accepted in Nastavení tisku, it stays upright.
    guitest::AnswerNextModal([](QWidget* modal) { static_cast<QDialog*>(modal)->accept(); });
    Action(window, "printSetupAction")->trigger();
    QCOMPARE(printer.pageLayout().orientation(), QPageLayout::Portrait);
    // Same report and same printer settings as before; the accepted setup alone makes the
    // difference.
    QVERIFY(!printedWide(QStringLiteral("na_vysku.pdf")));
    QVERIFY(prompts->shown.empty());
}

// Puts small shell scripts in the place of the mail program. One writes the body it receives into
// a file, where it can be compared byte by byte; the other just fails, to bring up the error
// message.
void MainWindowDocumentTest::sendHandsTextToMailProgram()
{
#if defined(_WIN32)
    QSKIP("the fake mail programs are shell scripts, which Windows does not run");
#endif
    const QString body = dir.filePath(QStringLiteral("body.txt"));
    const QString good = dir.filePath(QStringLiteral("xdg-email-ok"));
    const QString bad = dir.filePath(QStringLiteral("xdg-email-fail"));
    // The script drops an optional --utf8, insists on --body and leaves with 3 otherwise, so a
    // wrong call shows up as an error box. printf '%s' adds no line end, so the file holds exactly
    // the text handed over.
    guitest::WriteFile(good, QStringLiteral("#!/bin/sh\n[ \"$1\" = --utf8 ] && shift\n[ \"$1\" = --body ] || exit 3\n"
                                   "printf '%s' \"$2\" > '%1'\n")
                    .arg(body)
                    .toUtf8());
    guitest::WriteFile(bad, "#!/bin/sh\nexit 1\n");
    // A file just written is not executable, and the scripts could not be started without this.
    for (const QString& script : {good, bad})
        QFile::setPermissions(script, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);

    Report(window)->AppendLine("Souřadnice v S-JTSK", ReportColour::Blue);
    Report(window)->AppendLine("\tY = 745 000,0000");
    window->document().setMailProgram(good);
    QTest::mouseClick(Tool(window, "sendButton"), Qt::LeftButton);
    QVERIFY(prompts->shown.empty());
    // The body is UTF-8, and each line ends with CR LF, the last one too. The colour of the first
    // line leaves no trace in it.
    QCOMPARE(guitest::ReadFile(body), QByteArray("Sou\xc5\x99" "adnice v S-JTSK\r\n\tY = 745 000,0000\r\n"));

    // An empty report goes as an empty body.
    Report(window)->Clear();
    Action(window, "sendAction")->trigger();
    QVERIFY(prompts->shown.empty());
    // The file held the text of the first mail before, so finding it empty shows that the script
    // ran again with an empty body.
    QCOMPARE(guitest::ReadFile(body), QByteArray());

    window->document().setMailProgram(bad);
    Action(window, "sendAction")->trigger();
    QCOMPARE(prompts->shown.size(), size_t(1));
    QCOMPARE(prompts->shown[0].kind, Shown::Error);
    // Just the first line of the message is compared; what follows it is left open.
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
    const QStringList lines = ReportLines(*window);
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
        // accept() is protected in QFileDialog and public in QDialog, hence the cast. Being
        // virtual, it still runs the file dialog's own version, with its checks and the added
        // extension.
        static_cast<QDialog*>(dialog)->accept();
        QVERIFY2(!dialog->isVisible(), "the save dialog did not close with the typed name");
    });
    // saveAs() is called directly rather than by its action, as its result tells whether the file
    // was written. It returns after the answer above has closed the dialog.
    QVERIFY(window->document().saveAs());
    QCOMPARE(filters, (QStringList{QStringLiteral("Textové soubory (*.txt)"), QStringLiteral("Všechny soubory (*.*)")}));
    // "zprava" was typed; the filter for text files adds ".txt".
    const QString saved = QDir(folder).filePath(QStringLiteral("zprava.txt"));
    QCOMPARE(window->document().fileName(), saved);
    QVERIFY(QFileInfo::exists(saved));

    // Open starts where the report was saved and lists the file.
    Report(window)->Clear();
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
        // Noted here and compared after the dialog has closed. No folder is set in this dialog, so
        // it has to come from the program.
        openedIn = dialog->directory().absolutePath();
        auto* view = dialog->findChild<QListView*>(QStringLiteral("listView"));
        QVERIFY(view);
        // The folder is read in the background.
        QTRY_VERIFY(view->model()->rowCount(view->rootIndex()) > 0);
        // The names are gathered even though one would do, so that a failure can show what the
        // dialog did list.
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
    window->document().open();
    // Both sides are absolute paths; the folder is the one chosen by hand in the save dialog
    // before.
    QCOMPARE(openedIn, QFileInfo(folder).absoluteFilePath());
    QVERIFY2(listed.contains(QStringLiteral("zprava.txt")), qPrintable(listed.join(u' ')));
    QCOMPARE(ReportLines(*window), lines);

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
        // One step down in the list of types goes from the text files to the second filter,
        // "Všechny soubory".
        types->setFocus();
        QTest::keyClick(types, Qt::Key_Down);
        filterUsed = dialog->selectedNameFilter();
        auto* nameField = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        QVERIFY(nameField);
        // Typed letters would meet the completer's "zprava.txt" here.
        nameField->setText(QStringLiteral("zprava2"));
        static_cast<QDialog*>(dialog)->accept();
    });
    QVERIFY(window->document().saveAs());
    QCOMPARE(filterUsed, QStringLiteral("Všechny soubory (*.*)"));
    // This filter has no extension of its own to add, yet the name ends in ".txt".
    QCOMPARE(window->document().fileName(), QDir(folder).filePath(QStringLiteral("zprava2.txt")));
    // Checked at this point because real file dialogs have just been used, and Qt would store
    // their history in its settings.
    guitest::ExpectNothingStoredButRememberedState();
}

void MainWindowDocumentTest::realSaveChangesQuestionSpeaksCzech()
{
    // The real message box, under the Czech locale the test runs in: Qt's
    // own button texts are Czech as well.
    computeSomething();
    const QStringList before = ReportLines(*window);
    kladomer::Prompts::install(nullptr);
    QString text;
    QStringList buttons;
    guitest::AnswerNextModal([&](QWidget* modal) {
        auto* box = qobject_cast<QMessageBox*>(modal);
        QVERIFY(box);
        text = box->text();
        // The "&" marks the shortcut letter in a button's text and is removed before comparing. A
        // button that is missing gives an empty text, so the list keeps its three places.
        for (const QMessageBox::StandardButton button : {QMessageBox::Yes, QMessageBox::No, QMessageBox::Cancel})
            buttons << (box->button(button) ? box->button(button)->text().remove(u'&') : QString());
        // The box is closed even when it has no Cancel button; otherwise the command below would
        // never return.
        if (QAbstractButton* cancel = box->button(QMessageBox::Cancel))
            cancel->click();
        else
            box->reject();
    });
    Action(window, "newAction")->trigger();
    // Put back before the first comparison, since a failing one leaves the test at once and the
    // real boxes would stay installed.
    kladomer::Prompts::install(prompts.get());
    QCOMPARE(text, SaveChanges);
    QCOMPARE(buttons, (QStringList{QStringLiteral("Ano"), QStringLiteral("Ne"), QStringLiteral("Storno")}));
    // Storno keeps the report.
    QCOMPARE(ReportLines(*window), before);
    QVERIFY(Report(window)->isModified());
}

// Comes last, so it also sees what the tests before it have left in the settings folders. The
// remembered state itself was removed when the windows for this test were built.
void MainWindowDocumentTest::nothingStoredButRememberedState() { guitest::ExpectNothingStoredButRememberedState(); }

// Supplies main(), which creates the application object before the test object. The .moc file is
// included after it because a class with Q_OBJECT is declared in this source file and not in a
// header.
KLADOMER_GUI_TEST_MAIN(MainWindowDocumentTest)
#include "mainwindow_document_test.moc"
