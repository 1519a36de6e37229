#include "document/runstarts.h"

#include <string>

#include <QTextBlock>
#include <QTextBlockFormat>
#include <QTextCursor>
#include <QTextDocument>

#include "compute/transformedpoint.h"
#include "input/readinput.h"

namespace kladomer {
namespace {

/// The text the program wrote into the block, and whether it opened a run.
constexpr int AppendedTextProperty = QTextFormat::UserProperty + 1;
constexpr int OpensRunProperty = QTextFormat::UserProperty + 2;

/// A line's text with the non-breaking spaces of a print copy (or of the
/// window's grouping) as blanks.
QString Blanked(QString text) { return text.replace(QChar(0x00A0), QLatin1Char(' ')); }

} // namespace

void MarkAppendedLine(QTextCursor& cursor, bool opensRun)
{
    QTextBlockFormat format = cursor.blockFormat();
    format.setProperty(AppendedTextProperty, Blanked(cursor.block().text()));
    format.setProperty(OpensRunProperty, opensRun);
    cursor.setBlockFormat(format);
}

std::vector<bool> RunStarts(const QTextDocument& document)
{
    std::vector<std::string> texts;
    std::vector<int> marks; // -1 unmarked, else 0 or 1
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        const QString text = Blanked(block.text());
        const QTextBlockFormat format = block.blockFormat();
        const bool marked = format.hasProperty(AppendedTextProperty)
                            && format.property(AppendedTextProperty).toString() == text;
        marks.push_back(marked ? int(format.boolProperty(OpensRunProperty)) : -1);
        texts.push_back(text.toStdString());
    }
    const std::vector<std::string_view> lines(texts.begin(), texts.end());
    std::vector<bool> starts = RunStartsByText(lines);
    for (std::size_t i = 0; i < starts.size(); ++i)
        if (marks[i] >= 0)
            starts[i] = marks[i] == 1;
    return starts;
}

std::vector<bool> RunStartsByText(const std::vector<std::string_view>& lines)
{
    std::vector<bool> starts;
    starts.reserve(lines.size());
    // The line before was one of a pasted point's leading lines: the echo
    // under it belongs to the same run.
    bool afterLeading = false;
    for (const std::string_view line : lines) {
        if (line.starts_with(PastedWgs84Prefix) || line.starts_with(PastedEpsg5514Prefix)) {
            starts.push_back(true);
            afterLeading = true;
        } else if (afterLeading && line == ApproximateLine) {
            starts.push_back(false);
        } else {
            starts.push_back(!afterLeading && (line == SjtskHeading || line == OutsideTerritoryLine));
            afterLeading = false;
        }
    }
    return starts;
}

} // namespace kladomer
