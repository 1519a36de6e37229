#pragma once
// The compute command of the command line: the sheets of every ticked
// series that hold one point, typed in S-JTSK or geographic coordinates, or
// given in WGS 84 or EPSG:5514 and taken to S-JTSK first.

#include <string>

#include "cli/batch.h"
#include "cli/cli.h"
#include "cli/options.h"
#include "export/sheetwriter.h"

namespace kladomer::cli {

/// Runs the compute command of `request` (a Command::Point request) as
/// input line `number`; its output is kept only when the run succeeded, so
/// that a failed run prints nothing on standard output.  Range messages and
/// the conversion failure go to the output's err, one per line, each
/// prefixed with `prefix`.
LineOutput RunPointCommand(const Request& request, long number, std::string prefix,
                           const Environment& environment, const sheetexport::SheetWriter& writer);

} // namespace kladomer::cli
