#include "document/reportcolumns.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include <QAbstractTextDocumentLayout>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QPaintDevice>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextOption>

namespace kladomer {
namespace {

/// Tab positions are given in pixels at 96 dots an inch and scaled by the
/// layout to its device; widths are measured on the device itself.
double DeviceScale(const QTextDocument& report)
{
    const QPaintDevice* device = report.documentLayout()->paintDevice();
    return device ? device->logicalDpiY() / 96.0 : 1.0;
}

QFontMetricsF Metrics(const QTextDocument& report, const QFont& font)
{
    QPaintDevice* device = report.documentLayout()->paintDevice();
    return device ? QFontMetricsF(font, device) : QFontMetricsF(font);
}

/// One line cut at its runs of tabs: the texts between the runs and the
/// number of tabs in each run.
struct Cells {
    std::vector<QString> texts; // one more than runs
    std::vector<int> runs;
};

Cells Cut(const QString& line)
{
    Cells cells;
    QString text;
    for (int i = 0; i < line.size();) {
        if (line[i] != QLatin1Char('\t')) {
            text += line[i++];
            continue;
        }
        int tabs = 0;
        while (i < line.size() && line[i] == QLatin1Char('\t')) {
            ++tabs;
            ++i;
        }
        cells.texts.push_back(text);
        cells.runs.push_back(tabs);
        text.clear();
    }
    cells.texts.push_back(text);
    return cells;
}

QFont LineFont(const QTextDocument& report, const QTextBlock& block)
{
    // The report writes each line in one font; the first character's counts.
    QTextCursor cursor(block);
    cursor.movePosition(QTextCursor::NextCharacter);
    QFont font = report.defaultFont();
    return block.length() > 1 ? cursor.charFormat().font().resolve(font) : font;
}

void LineUpSection(QTextDocument& report, const std::vector<QTextBlock>& section)
{
    const double scale = DeviceScale(report);
    const double stop = ReportTabDistance(report) * scale; // device pixels

    struct Line {
        QTextBlock block;
        Cells cells;
        std::vector<double> widths;
    };
    std::vector<Line> lines;
    std::size_t columns = 0;
    for (const QTextBlock& block : section) {
        Line line{block, Cut(block.text()), {}};
        const QFontMetricsF metrics = Metrics(report, LineFont(report, block));
        for (const QString& text : line.cells.texts)
            line.widths.push_back(metrics.horizontalAdvance(text));
        columns = std::max(columns, line.cells.runs.size());
        lines.push_back(std::move(line));
    }

    // Column j starts after the j-th run of tabs: at the stop every line's
    // run would reach with even stops, and clear of the widest cell before
    // it by a gap of half a stop.
    std::vector<double> columnX(columns, 0.0);
    double previous = 0;
    for (std::size_t j = 0; j < columns; ++j) {
        double x = 0;
        for (const Line& line : lines) {
            if (j >= line.cells.runs.size())
                continue;
            const double end = previous + line.widths[j];
            const double even = (std::floor(end / stop) + line.cells.runs[j]) * stop;
            const double clear = std::ceil((end + stop / 2) / stop) * stop;
            x = std::max({x, even, clear});
        }
        columnX[j] = x;
        previous = x;
    }

    for (const Line& line : lines) {
        QList<QTextOption::Tab> tabs;
        double x = 0;
        for (std::size_t j = 0; j < line.cells.runs.size(); ++j) {
            const double end = x + line.widths[j];
            const int count = line.cells.runs[j];
            // The tabs of a run before its last step evenly towards the column.
            for (int i = 1; i <= count; ++i) {
                const double position = end + (columnX[j] - end) * i / count;
                tabs.append(QTextOption::Tab(position / scale, QTextOption::LeftTab));
            }
            x = columnX[j];
        }
        QTextBlockFormat format = line.block.blockFormat();
        if (format.tabPositions() == tabs)
            continue;
        format.setTabPositions(tabs);
        QTextCursor(line.block).setBlockFormat(format);
    }
}

} // namespace

double ReportTabDistance(const QTextDocument& report)
{
    const QFontMetricsF metrics = Metrics(report, report.defaultFont());
    return std::max(8.0, 7 * metrics.horizontalAdvance(QLatin1Char('0')) / DeviceScale(report));
}

void LineUpColumns(QTextDocument& report, int firstBlock, int lastBlock)
{
    if (report.isEmpty())
        return;
    QTextBlock block = report.findBlockByNumber(std::max(0, firstBlock));
    if (!block.isValid())
        return;
    const auto holdsTab = [](const QTextBlock& b) { return b.text().contains(QLatin1Char('\t')); };
    // Back to the start of the section the first block belongs to.
    while (holdsTab(block) && block.previous().isValid() && holdsTab(block.previous()))
        block = block.previous();
    const int last = lastBlock < 0 ? report.blockCount() - 1 : lastBlock;
    std::vector<QTextBlock> section;
    for (; block.isValid(); block = block.next()) {
        if (holdsTab(block)) {
            section.push_back(block);
            continue;
        }
        if (!section.empty())
            LineUpSection(report, section);
        section.clear();
        if (block.blockNumber() >= last)
            break;
    }
    if (!section.empty())
        LineUpSection(report, section);
}

} // namespace kladomer
