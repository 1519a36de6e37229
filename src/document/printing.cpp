#include "document/printing.h"

#include <QAbstractTextDocumentLayout>
#include <QPageSetupDialog>
#include <QPrintDialog>
#include <QPrinter>
#include <QTextBlockFormat>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextOption>

#include "document/reportcolumns.h"

#include <memory>

namespace kladomer {

std::unique_ptr<QTextDocument> PrintLayout(QPrinter& printer, const QTextDocument& report)
{
    // The report fills the whole printable area of each page (inside the
    // document's own margin of 4 pixels, as on screen), laid out in the
    // printer's own metrics.  A document without a page size would be
    // printed with margins of 2 cm of its own and a page number under each
    // page, neither of which belongs to the report.
    std::unique_ptr<QTextDocument> pages(report.clone());
    pages->documentLayout()->setPaintDevice(&printer);
    pages->setPageSize(QSizeF(printer.width(), printer.height()));
    // Every character of every line reaches the paper, whatever the window's
    // word wrap: a line wider than the page goes on in the next line of the
    // page, indented by one tab distance so that it reads as one line.  The
    // columns are lined up again in the printer's metrics.
    QTextOption wrapping = pages->defaultTextOption();
    wrapping.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    pages->setDefaultTextOption(wrapping);
    const double indent = ReportTabDistance(*pages) * printer.logicalDpiY() / 96.0;
    QTextCursor everything(pages.get());
    everything.select(QTextCursor::Document);
    QTextBlockFormat hanging;
    hanging.setLeftMargin(indent);
    hanging.setTextIndent(-indent);
    everything.mergeBlockFormat(hanging);
    LineUpColumns(*pages);
    return pages;
}

QString PrintReport(QPrinter& printer, const QTextDocument& report, const QString& jobTitle)
{
    printer.setDocName(jobTitle);
    const std::unique_ptr<QTextDocument> pages = PrintLayout(printer, report);
    pages->print(&printer);
    if (printer.printerState() == QPrinter::Error) {
        if (printer.outputFormat() == QPrinter::PdfFormat)
            return QStringLiteral("Soubor '%1' nelze vytisknout.").arg(printer.outputFileName());
        return QStringLiteral("Tisk na tiskárně '%1' selhal.").arg(printer.printerName());
    }
    return {};
}

bool PrintReportWithDialog(QPrinter& printer, const QTextDocument& report, const QString& jobTitle,
                           QWidget* parent, QString* error)
{
    if (error)
        error->clear();
    QPrintDialog dialog(&printer, parent);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    const QString failure = PrintReport(printer, report, jobTitle);
    if (error)
        *error = failure;
    return failure.isEmpty();
}

void ShowPrinterSetup(QPrinter& printer, QWidget* parent)
{
    QPageSetupDialog dialog(&printer, parent);
    dialog.exec();
}

} // namespace kladomer
