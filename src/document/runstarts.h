#pragma once
// Where the compute runs of the report begin, for a printout that keeps the
// lines of one run together.  The report view marks each line it appends as
// it appends it: the first line of a run (the compute command says so just
// before it) or any other line the program wrote.  A report read from a
// file keeps only the texts and colours of its lines, and a line the user
// typed has no mark either; such lines are told by their text, as the
// compute command writes a run's first line.  A marked line the user has
// since edited counts as unmarked.

#include <string_view>
#include <vector>

class QTextBlock;
class QTextCursor;
class QTextDocument;

namespace kladomer {

/// Marks the block of `cursor`, whose text the program has just written, as
/// a line of the program's: the first of a run or not.
void MarkAppendedLine(QTextCursor& cursor, bool opensRun);

/// For each block of `document`, in order, whether it opens a compute run:
/// the mark of a block that holds the text it was marked with (blanks and
/// non-breaking spaces alike), otherwise RunStartsByText.
std::vector<bool> RunStarts(const QTextDocument& document);

/// Which of `lines` (texts, in order) open a run by their text alone: the
/// first leading line of a pasted point, or, when no leading lines go before
/// it, the S-JTSK echo heading or the red line of a point outside the
/// territory.
std::vector<bool> RunStartsByText(const std::vector<std::string_view>& lines);

} // namespace kladomer
