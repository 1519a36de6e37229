#pragma once
// Printing the results report and setting up the printer.
//
// Each line of the report prints as one line of the page: the print copy's
// font is made smaller until the widest line fits the page's width, down to
// MinimumPrintPointSize.  The page goes upright or on its side, whichever
// gives the larger type, unless the user picked the orientation in the
// printer setup; only when even that is too narrow do the longest lines go
// on in the next line of the page.  A number's blanks never break a line.
// Every page carries a header (the program, the report's file name, the
// date) and a footer "strana N z M", and the lines of one compute run stay
// together on one page wherever they fit on a page.

#include <QDate>
#include <QString>

#include <memory>
#include <vector>

class QPrinter;
class QTextDocument;
class QWidget;

namespace kladomer {

/// The smallest print size of the report's lines, in points.
inline constexpr double MinimumPrintPointSize = 6.0;
/// The page margins a printer gets before the report first uses it.
inline constexpr double DefaultPrintMarginMm = 15.0;

/// How the page is turned: the way that gives the larger type, or as the
/// printer is set (the user picked it in the printer setup).
enum class PageOrientation { LargerType, AsSet };

/// Shows the print dialog on `printer`; when the user accepts it, prints the
/// report with `jobTitle` as the document name of the job.  Returns whether
/// it printed: false when the dialog was cancelled or printing failed; in
/// the latter case `error` (when given) receives the reason, and stays empty
/// after a cancel.
bool PrintReportWithDialog(QPrinter& printer, const QTextDocument& report, const QString& jobTitle,
                           QWidget* parent, QString* error = nullptr,
                           PageOrientation choice = PageOrientation::LargerType);

/// Prints the whole report on `printer` without a dialog, `jobTitle` as the
/// document name ("Nepojmenovaný" or the file's path; its file name goes in
/// the header), `date` in the header.  Returns an empty text on success,
/// otherwise the reason it failed.
QString PrintReport(QPrinter& printer, const QTextDocument& report, const QString& jobTitle,
                    const QDate& date = QDate::currentDate(),
                    PageOrientation choice = PageOrientation::LargerType);

/// The report as it goes onto the pages of `printer`.
struct PrintedReport {
    /// The print copy, laid out at the width of the page's text in the
    /// printer's metrics, the columns lined up.
    std::unique_ptr<QTextDocument> document;
    /// The size of the report's own font in the print copy, in points.
    double pointSize = 0;
    /// The page was turned from upright to landscape for the larger type.
    bool landscape = false;
    /// Lines too wide even at the smallest size go on in the next line.
    bool wrapped = false;
    /// Where each page starts in the print copy, in its device pixels, the
    /// first at 0; a page ends where the next starts.
    std::vector<double> pageStarts;
    /// The height of a page's text between header and footer.
    double pageHeight = 0;
};

/// Lays the report out for `printer`; gives a printer the report has not
/// used yet the report's margins, and turns its page the way `choice` says
/// (PrintReport turns it back afterwards).
PrintedReport LayOutForPrinter(QPrinter& printer, const QTextDocument& report,
                               PageOrientation choice = PageOrientation::LargerType);

/// The print copy alone, as LayOutForPrinter lays it out.
std::unique_ptr<QTextDocument> PrintLayout(QPrinter& printer, const QTextDocument& report,
                                           PageOrientation choice = PageOrientation::LargerType);

/// The date as the header shows it: "21. 12. 2026".
QString PrintDateText(const QDate& date);

/// Printer setup: the page setup dialog on `printer`.  What the user chose
/// applies to later printing; true when they accepted it (the orientation
/// then counts as picked).
bool ShowPrinterSetup(QPrinter& printer, QWidget* parent);

/// Deletes a printer that MakePrinter made.
struct PrinterDeleter {
    void operator()(QPrinter* printer) const;
};
using PrinterHandle = std::unique_ptr<QPrinter, PrinterDeleter>;

/// A printer of the system's default printer.  The window program has
/// printing in a module opened here on first use (Qt's print support and
/// the system's printers are loaded only then); call PrintingUnavailable
/// first: with no module there is no printer to make.
PrinterHandle MakePrinter();

/// Whether printing cannot be done because the window program's print
/// module is missing or broken; if so, says why in an error box over
/// `parent`.  Always false where printing is linked in.
bool PrintingUnavailable(QWidget* parent);

} // namespace kladomer
