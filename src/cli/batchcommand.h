#pragma once
// The batch of the command line: one argument set per line of standard
// input (--batch), or one per point of a GIS file (--points), each on top of
// the command line's options, computed on several threads and written in
// input order.

#include <iosfwd>
#include <string>
#include <vector>

#include "cli/cli.h"
#include "cli/options.h"
#include "export/sheetwriter.h"
#include "gis/gisfile.h"

namespace kladomer::cli {

/// Runs every line of `lines` as an argument set added to `base` (which has
/// no mode word), on globals.jobs threads, writing the outputs through
/// `writer` to `out` and the messages, each prefixed with its line, to
/// `err`.  `filePoints`, when given, are the points of a GIS file whose
/// arguments the lines are, one per line: their names go into the messages
/// and the output.  Returns the exit status of
/// the lines; the writer is not finished.
int RunBatchCommand(const Request& base, const GlobalOptions& globals, std::istream& lines,
                    const std::vector<gis::FilePoint>* filePoints, sheetexport::SheetWriter& writer,
                    std::ostream& out, std::ostream& err, const Environment& environment);

} // namespace kladomer::cli
