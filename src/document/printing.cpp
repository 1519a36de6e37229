#include "document/printing.h"

#include <QAbstractTextDocumentLayout>
#include <QFileInfo>
#include <QFontMetricsF>
#include <QPageSetupDialog>
#include <QPageRanges>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QTextBlock>
#include <QTextBlockFormat>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextLayout>
#include <QTextOption>

#include "document/reportcolumns.h"
#include "document/runstarts.h"

#include <algorithm>
#include <memory>
#include <string>

namespace kladomer {
namespace {

const QString ProgramName = QStringLiteral("Kladomer");
/// Header and footer, in points.
constexpr double HeaderPointSize = 8.0;
/// A little room on the width for rounding in the layout of the lines.
constexpr double FitSlack = 0.995;

/// A printer the report has not used yet gets the report's page margins;
/// the mark that it has is the creator of its documents.  What the user
/// chooses in the dialogs afterwards stays.
void GiveReportPageDefaults(QPrinter& printer)
{
    if (printer.creator() == ProgramName)
        return;
    printer.setPageMargins(QMarginsF(DefaultPrintMarginMm, DefaultPrintMarginMm, DefaultPrintMarginMm,
                                     DefaultPrintMarginMm),
                           QPageLayout::Millimeter);
    printer.setCreator(ProgramName);
}

double PointSize(const QFont& font)
{
    if (font.pointSizeF() > 0)
        return font.pointSizeF();
    // A pixel size is meant at the 96 dots an inch of the screen.
    return font.pixelSize() > 0 ? font.pixelSize() * 72.0 / 96.0 : 10.0;
}

/// The blanks that belong to a number: a grouping blank between digits
/// ("1 044 000"), and the blanks of an angle ("14 °00' 00"", "50° 4' 45"").
bool NumberBlank(const QString& text, qsizetype i)
{
    if (text[i] != QLatin1Char(' ') || i == 0 || i + 1 >= text.size())
        return false;
    const QChar before = text[i - 1];
    const QChar after = text[i + 1];
    const bool beforeFits = before.isDigit() || before == QChar(0x00B0) || before == QLatin1Char('\'')
                            || before == QChar(0x2032);
    const bool afterFits = after.isDigit() || after == QChar(0x00B0);
    return beforeFits && afterFits;
}

/// In the print copy a number's blanks become non-breaking spaces, so that
/// a line that has to go on in the next line never splits a number.
void KeepNumbersWhole(QTextDocument& copy)
{
    QTextCursor cursor(&copy);
    for (QTextBlock block = copy.begin(); block.isValid(); block = block.next()) {
        const QString text = block.text();
        for (qsizetype i = text.size() - 1; i >= 0; --i) {
            if (!NumberBlank(text, i))
                continue;
            cursor.setPosition(block.position() + int(i));
            cursor.setPosition(block.position() + int(i) + 1, QTextCursor::KeepAnchor);
            cursor.insertText(QString(QChar(0x00A0)), cursor.charFormat());
        }
    }
}

/// Every font of the copy in points, `factor` times its size in the report.
void ScaleFonts(QTextDocument& copy, double factor)
{
    QFont base = copy.defaultFont();
    base.setPointSizeF(PointSize(base) * factor);
    copy.setDefaultFont(base);
    // The fragments are gathered first: setting a format may join or split
    // fragments under a running iterator.
    struct Sized {
        int position;
        int length;
        QTextCharFormat format;
    };
    std::vector<Sized> sized;
    for (QTextBlock block = copy.begin(); block.isValid(); block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            QTextCharFormat format = fragment.charFormat();
            if (!format.hasProperty(QTextFormat::FontPixelSize) && !format.hasProperty(QTextFormat::FontPointSize))
                continue;
            const double points = format.hasProperty(QTextFormat::FontPointSize)
                                      ? format.fontPointSize()
                                      : format.intProperty(QTextFormat::FontPixelSize) * 72.0 / 96.0;
            format.clearProperty(QTextFormat::FontPixelSize);
            format.setFontPointSize(points * factor);
            sized.push_back({fragment.position(), fragment.length(), format});
        }
    }
    QTextCursor cursor(&copy);
    for (const Sized& fragment : sized) {
        cursor.setPosition(fragment.position);
        cursor.setPosition(fragment.position + fragment.length, QTextCursor::KeepAnchor);
        cursor.setCharFormat(fragment.format);
    }
}

/// Half a line of room above each run but the first, so that the points
/// stand apart on the page as they do not in the report.
void SetRunsApart(QTextDocument& copy)
{
    const std::vector<bool> starts = RunStarts(copy);
    // Block margins are given at 96 dots an inch, like tab positions, and
    // scaled by the layout to its device.
    QPaintDevice* device = copy.documentLayout()->paintDevice();
    const double room = QFontMetricsF(copy.defaultFont(), device).lineSpacing() / 2 / (device->logicalDpiY() / 96.0);
    std::size_t index = 0;
    for (QTextBlock block = copy.begin(); block.isValid(); block = block.next(), ++index) {
        if (!starts[index] || index == 0)
            continue;
        QTextBlockFormat format = block.blockFormat();
        format.setTopMargin(room);
        QTextCursor(block).setBlockFormat(format);
    }
}

/// The print copy with fonts `factor` times the report's, laid out at
/// `width` device pixels: one line of the page for each line of the report,
/// or, with `wrap`, lines wider than the page going on in the next line,
/// indented by one tab distance so that they read as one line.
std::unique_ptr<QTextDocument> MakeCopy(QPrinter& printer, const QTextDocument& report, double factor, bool wrap,
                                        double width)
{
    std::unique_ptr<QTextDocument> copy(report.clone());
    copy->documentLayout()->setPaintDevice(&printer);
    copy->setDocumentMargin(0);
    // The page's margins stand where the window's 4 pixels did.
    copy->setUndoRedoEnabled(false);
    KeepNumbersWhole(*copy);
    ScaleFonts(*copy, factor);
    QTextOption option = copy->defaultTextOption();
    option.setWrapMode(wrap ? QTextOption::WrapAtWordBoundaryOrAnywhere : QTextOption::NoWrap);
    option.setTabStopDistance(ReportTabDistance(*copy));
    copy->setDefaultTextOption(option);
    if (wrap) {
        const double indent = ReportTabDistance(*copy) * printer.logicalDpiY() / 96.0;
        QTextCursor everything(copy.get());
        everything.select(QTextCursor::Document);
        QTextBlockFormat hanging;
        hanging.setLeftMargin(indent);
        hanging.setTextIndent(-indent);
        everything.mergeBlockFormat(hanging);
    }
    LineUpColumns(*copy);
    SetRunsApart(*copy);
    copy->setTextWidth(width);
    return copy;
}

/// The widest line of the laid-out copy, in device pixels.
double WidestLine(QTextDocument& copy)
{
    copy.documentLayout()->documentSize(); // lays it out
    double widest = 0;
    for (QTextBlock block = copy.begin(); block.isValid(); block = block.next()) {
        const QTextLayout* layout = block.layout();
        for (int i = 0; i < layout->lineCount(); ++i) {
            const QTextLine line = layout->lineAt(i);
            widest = std::max(widest, line.x() + line.naturalTextWidth());
        }
    }
    return widest;
}

/// The largest factor, at most 1, at which every line fits `width`; empty
/// when that would take the font below the smallest print size.
std::unique_ptr<QTextDocument> FitToWidth(QPrinter& printer, const QTextDocument& report, double width,
                                          double* factorOut)
{
    const double base = PointSize(report.defaultFont());
    const double smallest = MinimumPrintPointSize / base;
    double factor = 1.0;
    // Text widths follow the font size closely but not exactly (hinting,
    // the tab stops): a few rounds reach the size that fits.
    for (int round = 0; round < 8; ++round) {
        auto copy = MakeCopy(printer, report, factor, false, width);
        const double widest = WidestLine(*copy);
        if (widest <= width) {
            *factorOut = factor;
            return copy;
        }
        if (factor <= smallest)
            return nullptr;
        factor = std::max(smallest, factor * std::min(width / widest, 1.0) * FitSlack);
    }
    return nullptr;
}

struct Row {
    double top = 0;
    double bottom = 0;
    bool opensRun = false;     ///< the first line of a compute run
    bool inRun = false;        ///< at or after the first line of the first run
    bool opensSection = false; ///< a heading after data lines or an empty line
};

std::vector<Row> RowsOf(QTextDocument& copy)
{
    const std::vector<bool> runStarts = RunStarts(copy);
    copy.documentLayout()->documentSize();
    std::vector<Row> rows;
    bool inRun = false;
    bool afterData = true;
    std::size_t index = 0;
    for (QTextBlock block = copy.begin(); block.isValid(); block = block.next(), ++index) {
        const QString text = block.text();
        const bool heading = !text.isEmpty() && !text.startsWith(QLatin1Char('\t'));
        const bool opensSection = heading && afterData;
        afterData = !heading;
        inRun = inRun || runStarts[index];
        const QTextLayout* layout = block.layout();
        for (int i = 0; i < layout->lineCount(); ++i) {
            const QTextLine line = layout->lineAt(i);
            Row row;
            row.top = layout->position().y() + line.y();
            row.bottom = row.top + line.height();
            row.inRun = inRun;
            row.opensRun = i == 0 && runStarts[index];
            row.opensSection = i == 0 && opensSection;
            rows.push_back(row);
        }
    }
    return rows;
}

/// Breaks the rows into pages of `height`: a compute run goes whole onto the
/// next page when it does not fit on the rest of this one but on a page of
/// its own; a run longer than a page breaks between its sections, a section
/// longer than a page between its lines.
class Paginator {
public:
    Paginator(const std::vector<Row>& rows, double height) : rows_(rows), height_(height) {}

    std::vector<double> pageStarts()
    {
        starts_ = {0.0};
        pageTop_ = 0;
        // The whole report, made of runs (and of what the user wrote
        // outside them, line by line).
        if (!rows_.empty())
            place(0, rows_.size(), -1);
        return starts_;
    }

private:
    // A little room for the rounding of line heights.
    static constexpr double Slack = 0.01;

    bool opens(std::size_t i, int level) const
    {
        switch (level) {
        case 0: return rows_[i].opensRun || !rows_[i].inRun;
        case 1: return rows_[i].opensRun || rows_[i].opensSection || !rows_[i].inRun;
        default: return true;
        }
    }

    void place(std::size_t first, std::size_t end, int level)
    {
        const double top = rows_[first].top;
        const double bottom = rows_[end - 1].bottom;
        if (bottom - pageTop_ <= height_ + Slack)
            return; // fits on the rest of this page
        if (bottom - top <= height_ + Slack || end - first == 1) {
            if (top > pageTop_) {
                starts_.push_back(top);
                pageTop_ = top;
            }
            if (bottom - top <= height_ + Slack)
                return;
            // A single line taller than a page: it runs on over the next.
            while (bottom - pageTop_ > height_ + Slack) {
                pageTop_ += height_;
                starts_.push_back(pageTop_);
            }
            return;
        }
        std::size_t begin = first;
        for (std::size_t i = first + 1; i <= end; ++i) {
            if (i == end || opens(i, level + 1)) {
                place(begin, i, level + 1);
                begin = i;
            }
        }
    }

    const std::vector<Row>& rows_;
    double height_;
    std::vector<double> starts_;
    double pageTop_ = 0;
};

QFont HeaderFont(const QTextDocument& report)
{
    QFont font = report.defaultFont();
    font.setPointSizeF(HeaderPointSize);
    return font;
}

/// The heights of header and footer bands, with the gap to the text.
double BandHeight(QPrinter& printer, const QTextDocument& report)
{
    return 2 * QFontMetricsF(HeaderFont(report), &printer).height();
}

/// The pages to print, numbered from 0, in the order they go onto the
/// paper: those of the range chosen in the print dialog (all of them when
/// none is chosen or none of the chosen exists), each as many times as the
/// copies asked for where the printer does not make the copies itself,
/// collated or not.  Page numbers in the footer stay those of the whole
/// report.
std::vector<int> PageSequence(const QPrinter& printer, int pages)
{
    std::vector<int> chosen;
    const QPageRanges ranges = printer.pageRanges();
    for (int page = 0; page < pages; ++page)
        if (printer.printRange() != QPrinter::PageRange || ranges.isEmpty() || ranges.contains(page + 1))
            chosen.push_back(page);
    if (chosen.empty())
        for (int page = 0; page < pages; ++page)
            chosen.push_back(page);
    const int copies = printer.supportsMultipleCopies() ? 1 : std::max(1, printer.copyCount());
    std::vector<int> sequence;
    if (printer.collateCopies()) {
        for (int copy = 0; copy < copies; ++copy)
            sequence.insert(sequence.end(), chosen.begin(), chosen.end());
    } else {
        for (const int page : chosen)
            sequence.insert(sequence.end(), std::size_t(copies), page);
    }
    return sequence;
}

} // namespace

QString PrintDateText(const QDate& date)
{
    return QStringLiteral("%1. %2. %3").arg(date.day()).arg(date.month()).arg(date.year());
}

PrintedReport LayOutForPrinter(QPrinter& printer, const QTextDocument& report, PageOrientation orientation)
{
    GiveReportPageDefaults(printer);
    PrintedReport printed;
    double factor = 1.0;
    const QPageLayout::Orientation set = printer.pageLayout().orientation();
    if (orientation == PageOrientation::LargerType) {
        // The report laid out both ways; the page goes the way that gives
        // the larger type (upright where both give the same).
        printer.setPageOrientation(QPageLayout::Portrait);
        double portraitFactor = 0;
        auto portrait = FitToWidth(printer, report, printer.width(), &portraitFactor);
        printer.setPageOrientation(QPageLayout::Landscape);
        double landscapeFactor = 0;
        auto landscape = portrait && portraitFactor >= 1.0
                             ? nullptr
                             : FitToWidth(printer, report, printer.width(), &landscapeFactor);
        if (landscape && (!portrait || landscapeFactor > portraitFactor + 1e-6)) {
            printed.document = std::move(landscape);
            factor = landscapeFactor;
        } else {
            printer.setPageOrientation(QPageLayout::Portrait);
            printed.document = std::move(portrait);
            factor = portraitFactor;
        }
        if (!printed.document)
            printer.setPageOrientation(QPageLayout::Landscape);
    } else {
        // The orientation the user picked stays, the lines shrink to fit it.
        printed.document = FitToWidth(printer, report, printer.width(), &factor);
    }
    printed.landscape = printer.pageLayout().orientation() == QPageLayout::Landscape && set == QPageLayout::Portrait;
    if (!printed.document) {
        factor = MinimumPrintPointSize / PointSize(report.defaultFont());
        printed.document = MakeCopy(printer, report, factor, true, printer.width());
        printed.wrapped = true;
    }
    printed.pointSize = PointSize(report.defaultFont()) * factor;
    printed.pageHeight = printer.height() - 2 * BandHeight(printer, report);
    printed.pageStarts = Paginator(RowsOf(*printed.document), printed.pageHeight).pageStarts();
    return printed;
}

std::unique_ptr<QTextDocument> PrintLayout(QPrinter& printer, const QTextDocument& report, PageOrientation choice)
{
    const QPageLayout::Orientation orientation = printer.pageLayout().orientation();
    PrintedReport printed = LayOutForPrinter(printer, report, choice);
    printer.setPageOrientation(orientation);
    return std::move(printed.document);
}

namespace {

/// What the header and the footer of every page show, and how.
struct PageFrame {
    QFont font;
    /// The rules' width, about half a point.
    double rule = 1;
    QString dateText;
    QString fileName;
    int pages = 0;
};

/// Page `page`'s header (the program, the file name, the date; a rule under
/// them) and footer ("strana N z M" in the middle, a rule over it).
void DrawHeaderAndFooter(QPainter& painter, const QPrinter& printer, const PageFrame& frame, int page)
{
    const QFontMetricsF metrics(frame.font, &printer);
    const double width = printer.width();
    painter.setFont(frame.font);
    painter.setPen(QPen(Qt::black, frame.rule));
    const double baseline = metrics.ascent();
    const double dateWidth = metrics.horizontalAdvance(frame.dateText);
    const double nameRoom =
        width - 2 * std::max(metrics.horizontalAdvance(ProgramName), dateWidth) - 4 * metrics.averageCharWidth();
    const QString name = metrics.elidedText(frame.fileName, Qt::ElideMiddle, std::max(0.0, nameRoom));
    painter.drawText(QPointF(0, baseline), ProgramName);
    painter.drawText(QPointF((width - metrics.horizontalAdvance(name)) / 2, baseline), name);
    painter.drawText(QPointF(width - dateWidth, baseline), frame.dateText);
    const double headerRule = metrics.height() + metrics.descent();
    painter.drawLine(QPointF(0, headerRule), QPointF(width, headerRule));
    const QString footer = QStringLiteral("strana %1 z %2").arg(page + 1).arg(frame.pages);
    const double footerBaseline = printer.height() - metrics.descent();
    painter.drawText(QPointF((width - metrics.horizontalAdvance(footer)) / 2, footerBaseline), footer);
    const double footerRule = printer.height() - metrics.height() - metrics.descent();
    painter.drawLine(QPointF(0, footerRule), QPointF(width, footerRule));
}

/// The lines of the print copy that start on page `page`, in the band
/// between header and footer that starts `band` from the page's top.
void DrawPageLines(QPainter& painter, const PrintedReport& printed, int page, double width, double band)
{
    const int pages = int(printed.pageStarts.size());
    const double start = printed.pageStarts[std::size_t(page)];
    const double end = page + 1 < pages ? printed.pageStarts[std::size_t(page) + 1]
                                        : printed.document->documentLayout()->documentSize().height();
    painter.save();
    painter.translate(0, band - start);
    // Only the lines that start on this page: a line at the foot of the
    // page is not printed again at the head of the next.
    const QRectF clip(0, start + 0.5, width, end - start - 1);
    for (QTextBlock block = printed.document->begin(); block.isValid(); block = block.next()) {
        QTextLayout* layout = block.layout();
        const QRectF box = layout->boundingRect().translated(layout->position());
        if (box.bottom() <= clip.top())
            continue;
        if (box.top() >= clip.bottom())
            break;
        // The layout adds its own position to the point it is given.
        layout->draw(&painter, QPointF(0, 0), {}, clip);
    }
    painter.restore();
}

} // namespace

QString PrintReport(QPrinter& printer, const QTextDocument& report, const QString& jobTitle, const QDate& date,
                    PageOrientation choice)
{
    printer.setDocName(jobTitle);
    const QPageLayout::Orientation orientation = printer.pageLayout().orientation();
    const PrintedReport printed = LayOutForPrinter(printer, report, choice);
    const auto failure = [&printer] {
        if (printer.outputFormat() == QPrinter::PdfFormat)
            return QStringLiteral("Soubor '%1' nelze vytisknout.").arg(printer.outputFileName());
        return QStringLiteral("Tisk na tiskárně '%1' selhal.").arg(printer.printerName());
    };

    QPainter painter;
    if (!painter.begin(&printer)) {
        printer.setPageOrientation(orientation);
        return failure();
    }
    const PageFrame frame{
        .font = HeaderFont(report),
        .rule = std::max(1.0, printer.resolution() / 150.0),
        .dateText = PrintDateText(date.isValid() ? date : QDate::currentDate()),
        .fileName = QFileInfo(jobTitle).fileName().isEmpty() ? jobTitle : QFileInfo(jobTitle).fileName(),
        .pages = int(printed.pageStarts.size()),
    };
    const double band = BandHeight(printer, report);
    const std::vector<int> sequence = PageSequence(printer, frame.pages);
    bool ok = true;
    for (std::size_t sheet = 0; sheet < sequence.size() && ok; ++sheet) {
        if (sheet > 0 && !printer.newPage()) {
            ok = false;
            break;
        }
        DrawHeaderAndFooter(painter, printer, frame, sequence[sheet]);
        DrawPageLines(painter, printed, sequence[sheet], printer.width(), band);
    }
    ok = painter.end() && ok;
    printer.setPageOrientation(orientation);
    if (!ok || printer.printerState() == QPrinter::Error)
        return failure();
    return {};
}

bool PrintReportWithDialog(QPrinter& printer, const QTextDocument& report, const QString& jobTitle,
                           QWidget* parent, QString* error, PageOrientation choice)
{
    if (error)
        error->clear();
    GiveReportPageDefaults(printer);
    QPrintDialog dialog(&printer, parent);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    const QString failure = PrintReport(printer, report, jobTitle, QDate::currentDate(), choice);
    if (error)
        *error = failure;
    return failure.isEmpty();
}

void PrinterDeleter::operator()(QPrinter* printer) const { delete printer; }

PrinterHandle MakePrinter() { return PrinterHandle(new QPrinter); }

bool PrintingUnavailable(QWidget*) { return false; }

bool ShowPrinterSetup(QPrinter& printer, QWidget* parent)
{
    GiveReportPageDefaults(printer);
    QPageSetupDialog dialog(&printer, parent);
    return dialog.exec() == QDialog::Accepted;
}

} // namespace kladomer
