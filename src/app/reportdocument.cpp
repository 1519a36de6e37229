/*
 * Carries out the file, print and mail commands on the report view's document. The commands that
 * replace the report, New and Open, first go through maySetAside, which may run a save. Both ways
 * of saving write through writeTo, which clears the modified flag on success. Failures come back
 * from the called functions as results or error texts and are shown over the window. The file
 * name, last folder and printer are kept from one command to the next.
 */
#include "app/reportdocument.h"

#include <new>

#include <QFileInfo>
#include <QPrinter>
#include <QTextDocument>
#include <QTextDocumentFragment>

#include "app/filedialogs.h"
#include "app/reportview.h"
#include "document/mail.h"
#include "document/printing.h"
#include "document/reportio.h"
#include "platform/prompts.h"

ReportDocument::ReportDocument(QWidget* window, ReportView* report) : window_(window), report_(report) {}

ReportDocument::~ReportDocument() = default;

QPrinter& ReportDocument::printer()
{
    if (!printer_)
        printer_ = kladomer::MakePrinter();
    return *printer_;
}

void ReportDocument::setFileName(const QString& path)
{
    fileName_ = path;
    emit fileNameChanged(path);
}

// The path is only split, so the file need not exist: "/data/report.rtf" gives "/data".
void ReportDocument::rememberFolderOf(const QString& path) { lastFolder_ = QFileInfo(path).absolutePath(); }

bool ReportDocument::maySetAside()
{
    if (!report_->isModified())
        return true;
    const QMessageBox::StandardButton answer = kladomer::Prompts::current().ask(
        window_, QMessageBox::NoIcon, QStringLiteral("Kladomer"),
        QStringLiteral("Uložit změny v souboru '") + fileName_ + QStringLiteral("'?"),
        QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
    switch (answer) {
    case QMessageBox::Yes:
        // A save that did not happen (its dialog cancelled, or the write
        // failed) stops the command: the report is not thrown away unsaved.
        return save();
    case QMessageBox::No:
        return true;
    default:
        return false;
    }
}

void ReportDocument::reset()
{
    setFileName(UntitledReportName);
    emit replaced();
    report_->Clear();
    report_->setModified(false);
}

void ReportDocument::newReport()
{
    if (maySetAside())
        reset();
}

void ReportDocument::open()
{
    if (!maySetAside())
        return;
    const QString path = kladomer::FileDialogs::current().openFileName(window_, lastFolder_);
    if (path.isEmpty())
        return;
    // Remembered before the file is read, so the next dialog opens in this folder even when
    // loading fails.
    rememberFolderOf(path);
    // The file is read aside first, so that a file that cannot be read leaves
    // the report as it was.
    QTextDocument loaded;
    const kladomer::FileResult result = kladomer::LoadReportFile(path, loaded);
    if (!result.ok) {
        kladomer::Prompts::current().error(window_, result.error);
        return;
    }
    QTextDocumentFragment content;
    // Copying into the fragment can run out of memory, so it is done while the old report is still
    // untouched.
    try {
        content = QTextDocumentFragment(&loaded);
    } catch (const std::bad_alloc&) {
        kladomer::Prompts::current().error(
            window_, QStringLiteral("Soubor '%1' nelze přečíst: nedostatek paměti.").arg(path));
        return;
    }
    report_->Clear();
    emit replaced();
    QTextCursor cursor(report_->document());
    cursor.insertFragment(content);
    // An opened file starts its own history: Undo does not take it out again.
    report_->document()->clearUndoRedoStacks();
    report_->moveCursor(QTextCursor::Start);
    setFileName(path);
    report_->setFocus();
    // Inserting the content marked the document as modified, so the flag is cleared after it.
    report_->setModified(false);
}

bool ReportDocument::save()
{
    // The untitled name doubles as the sign that there is no file to write to yet, so Save has to
    // ask for one.
    if (fileName_ == UntitledReportName)
        return saveAs();
    return writeTo(fileName_);
}

bool ReportDocument::saveAs()
{
    const QString path = kladomer::FileDialogs::current().saveFileName(window_, lastFolder_);
    if (path.isEmpty())
        return false;
    rememberFolderOf(path);
    // Stopping here leaves the report's name and its modified flag as they were; only the
    // remembered folder has changed.
    if (!kladomer::MayOverwrite(window_, path))
        return false;
    // The name changes only after a successful write, so that after a failure a later Save still
    // goes by the earlier name.
    if (!writeTo(path))
        return false;
    setFileName(path);
    return true;
}

bool ReportDocument::writeTo(const QString& path)
{
    const kladomer::FileResult result = kladomer::WriteReportFile(path, *report_->document());
    if (!result.ok) {
        kladomer::Prompts::current().error(window_, result.error);
        return false;
    }
    report_->setModified(false);
    return true;
}

void ReportDocument::print()
{
    if (kladomer::PrintingUnavailable(window_))
        return;
    QString error;
    // A false return with an empty error ends the command silently; a message appears only when
    // there is a text to show.
    if (!kladomer::PrintReportWithDialog(printer(), *report_->document(), fileName_, window_, &error,
                                         orientationPicked_ ? kladomer::PageOrientation::AsSet
                                                            : kladomer::PageOrientation::LargerType)
        && !error.isEmpty())
        kladomer::Prompts::current().error(window_, error);
}

void ReportDocument::printerSetup()
{
    if (kladomer::PrintingUnavailable(window_))
        return;
    // The orientation the user sees and accepts in the setup is theirs.
    if (kladomer::ShowPrinterSetup(printer(), window_))
        orientationPicked_ = true;
}

void ReportDocument::sendByMail()
{
    // The text arrives as UTF-8 bytes and is decoded here, since the mail call is given a QString.
    const QString body = QString::fromUtf8(kladomer::ReportTextCrLf(*report_->document()));
    QString reason;
    if (!kladomer::SendReportByMail(body, mailProgram_, &reason))
        kladomer::Prompts::current().error(window_, kladomer::MailFailureText(reason));
}
