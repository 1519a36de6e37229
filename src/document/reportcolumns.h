#pragma once
// The columns of the report.  The writers line their columns up with runs
// of tabs: "\t1:5 000\t\tM-33-65-(190)\t\tšířka: …".  In a proportional
// desktop font no one tab distance puts every run at the same column (a
// block name "Hora Sv. Kateřiny" is wider than "Aš"), so each line of a
// section gets tab stops of its own: every run of tabs ends where the widest
// cell before it in that section, and the run's own count of stops, lead.
// The text of the lines, their tabs included, stays as it is.

class QTextDocument;

namespace kladomer {

/// The report's tab distance for lines it does not line up (what the user
/// types): the width of seven digits of the report's font in the pixels of
/// the document's layout, at least 8 pixels.
double ReportTabDistance(const QTextDocument& report);

/// Lines up the columns of every section of `report` that holds a block
/// from `firstBlock` to `lastBlock` (block numbers; -1 for the last block).
/// A section is a run of consecutive lines that hold tabs; in it the text
/// after the n-th run of tabs of every line starts at one x.  Measured in the
/// font of each line and the metrics of the document's paint device.
void LineUpColumns(QTextDocument& report, int firstBlock = 0, int lastBlock = -1);

} // namespace kladomer
