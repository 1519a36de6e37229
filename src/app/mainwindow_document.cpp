// The main window's commands on the report as a document: new, open, save,
// save as, exit, printing, mail and the About box.

#include "app/mainwindow.h"

#include <algorithm>
#include <new>
#include <utility>

#include <QCloseEvent>
#include <QFileInfo>
#include <QTextDocument>
#include <QTextDocumentFragment>

#include "app/filedialogs.h"
#include "app/hints.h"
#include "app/reportview.h"
#include "document/aboutdialog.h"
#include "document/mail.h"
#include "document/printing.h"
#include "document/reportio.h"
#include "gis/gisfile.h"
#include "platform/prompts.h"

// ---------------------------------------------------------------------------
// Report file commands

bool MainWindow::maySetReportAside()
{
    // Guards the commands that discard the report: newReport, openReport and closeEvent go on only
    // when this returns true. An unmodified report passes without a question, so the modified flag
    // has to be right after each load, save and reset.
    if (!report_->isModified())
        return true;
    const QMessageBox::StandardButton answer = kladomer::Prompts::current().ask(
        this, QMessageBox::NoIcon, QStringLiteral("Kladomer"),
        QStringLiteral("Uložit změny v souboru '") + reportFileName_ + QStringLiteral("'?"),
        QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
    switch (answer) {
    case QMessageBox::Yes:
        // A save that did not happen (its dialog cancelled, or the write
        // failed) stops the command: the report is not thrown away unsaved.
        return saveReport();
    case QMessageBox::No:
        return true;
    // Cancel, like any answer other than Yes and No, keeps the report and stops the command.
    default:
        return false;
    }
}

void MainWindow::setLastSheets(std::optional<kladomer::sheetexport::PointResult> sheets)
{
    lastSheets_ = std::move(sheets);
    saveSheetsAction_->setEnabled(lastSheets_.has_value());
    kladomer::hints::SetHint(saveSheetsAction_, QString::fromUtf8(lastSheets_ ? SaveSheetsHint : NoSheetsHint));
}

void MainWindow::recordSheets(std::optional<kladomer::sheetexport::PointResult> sheets)
{
    sheetsHistory_.emplace_back(report_->document()->availableUndoSteps(), sheets);
    setLastSheets(std::move(sheets));
}

void MainWindow::forgetRedoneSheets()
{
    // A new step after some were taken back: those can no longer be redone,
    // nor can the sheets they brought.
    const int steps = report_->document()->availableUndoSteps();
    sheetsHistory_.erase(std::remove_if(sheetsHistory_.begin(), sheetsHistory_.end(),
                                        [steps](const auto& entry) { return entry.first >= steps; }),
                         sheetsHistory_.end());
}

void MainWindow::followSheetsHistory()
{
    // The sheets of the last run or found sheet (or none after a Clear) at
    // or before the step the report's history now stands at.
    const int steps = report_->document()->availableUndoSteps();
    std::optional<kladomer::sheetexport::PointResult> sheets;
    for (const auto& [step, recorded] : sheetsHistory_)
        if (step <= steps)
            sheets = recorded;
    setLastSheets(std::move(sheets));
}

void MainWindow::resetReport()
{
    setReportFileName(UntitledReportName);
    sheetsHistory_.clear();
    setLastSheets(std::nullopt);
    report_->Clear();
    report_->setModified(false);
}

void MainWindow::setReportFileName(const QString& path)
{
    reportFileName_ = path;
    showFileNameInTitle();
}

void MainWindow::showFileNameInTitle()
{
    // "[*]" is where the window shows that the report has unsaved changes.
    const QString name = reportFileName_ == UntitledReportName ? reportFileName_ : QFileInfo(reportFileName_).fileName();
    setWindowTitle(name + QStringLiteral("[*] — Kladomer"));
}

void MainWindow::rememberFolderOf(const QString& path) { lastFolder_ = QFileInfo(path).absolutePath(); }

void MainWindow::newReport()
{
    if (maySetReportAside())
        resetReport();
}

void MainWindow::openReport()
{
    if (!maySetReportAside())
        return;
    const QString path = kladomer::FileDialogs::current().openFileName(this, lastFolder_);
    if (path.isEmpty())
        return;
    rememberFolderOf(path);
    // The file is read aside first, so that a file that cannot be read leaves
    // the report as it was.
    QTextDocument loaded;
    const kladomer::FileResult result = kladomer::LoadReportFile(path, loaded);
    if (!result.ok) {
        kladomer::Prompts::current().error(this, result.error);
        return;
    }
    QTextDocumentFragment content;
    try {
        content = QTextDocumentFragment(&loaded);
    } catch (const std::bad_alloc&) {
        kladomer::Prompts::current().error(
            this, QStringLiteral("Soubor '%1' nelze přečíst: nedostatek paměti.").arg(path));
        return;
    }
    report_->Clear();
    sheetsHistory_.clear();
    setLastSheets(std::nullopt);
    QTextCursor cursor(report_->document());
    cursor.insertFragment(content);
    // An opened file starts its own history: Undo does not take it out again.
    report_->document()->clearUndoRedoStacks();
    report_->moveCursor(QTextCursor::Start);
    setReportFileName(path);
    report_->setFocus();
    report_->setModified(false);
}

bool MainWindow::saveReport()
{
    // The untitled name doubles as the marker for "no file yet", so it is compared here and must
    // never be used as a path to write to.
    if (reportFileName_ == UntitledReportName)
        return saveReportAs();
    return writeReportTo(reportFileName_);
}

bool MainWindow::saveReportAs()
{
    const QString path = kladomer::FileDialogs::current().saveFileName(this, lastFolder_);
    if (path.isEmpty())
        return false;
    // The folder is remembered as soon as a file is chosen, even if the user then refuses to
    // overwrite it or the write fails.
    rememberFolderOf(path);
    if (!mayOverwrite(path))
        return false;
    if (!writeReportTo(path))
        return false;
    // The report takes the new name only after a successful write. After a failure it keeps its
    // old name, and a later saveReport still goes to the old file.
    setReportFileName(path);
    return true;
}

bool MainWindow::writeReportTo(const QString& path)
{
    const kladomer::FileResult result = kladomer::WriteReportFile(path, *report_->document());
    if (!result.ok) {
        kladomer::Prompts::current().error(this, result.error);
        return false;
    }
    // Cleared only on success: after a failed write the report still counts as unsaved, and
    // closing the window asks again.
    report_->setModified(false);
    return true;
}

bool MainWindow::saveSheetsAs()
{
    if (!lastSheets_) {
        kladomer::Prompts::current().error(
            this, QStringLiteral("Listy se ukládají z posledního výpočtu nebo nalezeného listu: nejdříve spusťte výpočet nebo najděte list."));
        return false;
    }
    const QString path = kladomer::FileDialogs::current().saveSheetsFileName(this, lastFolder_);
    if (path.isEmpty())
        return false;
    rememberFolderOf(path);
    if (!mayOverwrite(path))
        return false;
    // The format from the name's extension, the coordinate system the
    // format's readers expect; a failed write leaves an earlier file as it
    // was.
    const kladomer::gis::GisWriteResult result =
        kladomer::gis::WriteSheetsFile(path.toStdString(), {*lastSheets_}, {});
    if (!result.ok) {
        kladomer::Prompts::current().error(this, QStringLiteral("Listy nelze uložit do souboru '%1': %2.")
                                                     .arg(path, QString::fromStdString(result.error)));
        return false;
    }
    return true;
}

bool MainWindow::mayOverwrite(const QString& path)
{
    if (!QFileInfo::exists(path))
        return true;
    const QMessageBox::StandardButton answer = kladomer::Prompts::current().ask(
        this, QMessageBox::Question, QStringLiteral("Potvrzení"),
        QStringLiteral("Soubor '%1' již existuje\nPřepsat?").arg(path),
        QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
    // No and Cancel mean the same here: the file stays and the save ends with false.
    return answer == QMessageBox::Yes;
}

// close() sends the window a close event, so the save question is asked in closeEvent and must not
// be asked here as well.
void MainWindow::exitProgram() { close(); }

void MainWindow::closeEvent(QCloseEvent* event)
{
    // Closing the window by its frame asks the same question as Exit.
    if (maySetReportAside()) {
        // The state is written only once the window is really going to close; a cancelled close
        // stores nothing.
        saveRememberedState();
        event->accept();
    } else {
        event->ignore();
    }
}

// ---------------------------------------------------------------------------
// Printing, mail, About

void MainWindow::printReport()
{
    if (kladomer::PrintingUnavailable(this))
        return;
    QString error;
    if (!kladomer::PrintReportWithDialog(printer(), *report_->document(), reportFileName_, this, &error,
                                         orientationPicked_ ? kladomer::PageOrientation::AsSet
                                                            : kladomer::PageOrientation::LargerType)
        && !error.isEmpty())
        kladomer::Prompts::current().error(this, error);
}

void MainWindow::printerSetup()
{
    if (kladomer::PrintingUnavailable(this))
        return;
    // The orientation the user sees and accepts in the setup is theirs.
    if (kladomer::ShowPrinterSetup(printer(), this))
        orientationPicked_ = true;
}

void MainWindow::sendReportByMail()
{
    const QString body = QString::fromUtf8(kladomer::ReportTextCrLf(*report_->document()));
    QString reason;
    if (!kladomer::SendReportByMail(body, mailProgram_, &reason))
        kladomer::Prompts::current().error(this, kladomer::MailFailureText(reason));
}

void MainWindow::showAbout()
{
    // The maker is taken out of its member before it is called, so it runs at most once and its
    // captured data is released afterwards. A dialog already given through setAboutDialog takes
    // precedence, and with neither of them the command does nothing.
    if (!aboutDialog_ && makeAboutDialog_)
        aboutDialog_ = std::exchange(makeAboutDialog_, nullptr)();
    if (aboutDialog_)
        aboutDialog_->exec();
}

