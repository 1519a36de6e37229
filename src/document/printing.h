#pragma once
// Printing the results report and setting up the printer.

#include <QString>

#include <memory>

class QPrinter;
class QTextDocument;
class QWidget;

namespace kladomer {

/// Shows the print dialog on `printer`; when the user accepts it, prints the
/// report with `jobTitle` as the document name of the job.  Returns whether
/// it printed: false when the dialog was cancelled or printing failed; in
/// the latter case `error` (when given) receives the reason, and stays empty
/// after a cancel.
bool PrintReportWithDialog(QPrinter& printer, const QTextDocument& report, const QString& jobTitle,
                           QWidget* parent, QString* error = nullptr);

/// Prints the whole report on `printer` without a dialog, laid out on whole
/// pages of the printable area, `jobTitle` as the document name.  Returns an
/// empty text on success, otherwise the reason it failed.
QString PrintReport(QPrinter& printer, const QTextDocument& report, const QString& jobTitle);

/// The report as it goes onto the pages of `printer`: laid out at the
/// page's width in the printer's metrics, lines too wide for the page going
/// on indented in the next line, the columns lined up.
std::unique_ptr<QTextDocument> PrintLayout(QPrinter& printer, const QTextDocument& report);

/// Printer setup: the page setup dialog on `printer`.  The answer is not
/// used; what the user chose applies to later printing.
void ShowPrinterSetup(QPrinter& printer, QWidget* parent);

} // namespace kladomer
