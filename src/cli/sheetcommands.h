#pragma once
// The command line's two sheet questions beside the point modes:
//   sheet TEXT…   the sheet a designation names, its neighbours, parent and
//                 children;
//   area …        every sheet of the chosen series and scales that meets an
//                 area (a rectangle in S-JTSK, EPSG:5514 or WGS 84, or
//                 polygons from a GeoJSON or WKT file).

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "cli/cli.h"
#include "cli/options.h"
#include "export/sheetwriter.h"

namespace kladomer::cli {

/// The default bound on the sheets of one `area` run: more than every 1:500
/// sheet of the large-scale maps of the country (about 1.3 million).
inline constexpr std::uint64_t DefaultMaxSheets = 2000000;

/// Runs the `sheet` or `area` command of `request` (its values, and for
/// `area` its series and area options), writing its output in pieces
/// through `write` (which returns false once the output takes nothing more)
/// and messages, each prefixed with `prefix`, to `err`.  Returns false when
/// the command failed (bad designation, bad area, too many sheets); an area
/// that meets no sheet is told in `err` but is no failure.
bool RunSheetCommand(const Request& request, long number, const std::string& prefix,
                     const Environment& environment, const sheetexport::SheetWriter& writer,
                     const std::function<bool(std::string_view)>& write, std::string& err);

} // namespace kladomer::cli
