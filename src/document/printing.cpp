#include "document/printing.h"

#include <QPageSetupDialog>
#include <QPrintDialog>
#include <QPrinter>
#include <QTextDocument>

namespace kladomer {

QString PrintReport(QPrinter& printer, const QTextDocument& report, const QString& jobTitle)
{
    printer.setDocName(jobTitle);
    report.print(&printer);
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
