// The `sheet` command: the sheets a designation names, each with its
// neighbours, the sheet it lies in and the sheets it divides into.

#include <cstdint>

#include "cli/sheetpieces.h"
#include "input/typedtext.h"
#include "series/sheetname.h"
#include "series/sheets.h"

namespace kladomer::cli {
namespace {

// The compass directions of a sheet's neighbours, in the order SheetNeighbours
// gives them: IMW rows grow northward and columns eastward (round the 180°
// meridian), S-JTSK rows southward and columns westward.
std::vector<std::string> NeighbourDirections(const SheetCell& cell)
{
    std::vector<std::string> directions;
    for (const SheetCell& n : SheetNeighbours(cell)) {
        std::int64_t north = n.row - cell.row, east = n.column - cell.column;
        if (cell.series == SheetSeries::Imw) {
            if (east > 1 || east < -1)
                east = east > 0 ? -1 : 1; // across the 180° meridian
        } else {
            north = -north, east = -east;
        }
        std::string direction = north > 0 ? "N" : north < 0 ? "S" : "";
        direction += east > 0 ? "E" : east < 0 ? "W" : "";
        directions.push_back(direction);
    }
    return directions;
}

} // namespace

bool LookUpSheet(const Request& request, const Environment& environment, PieceWriter& out, std::string& error)
{
    if (request.area.Given()) {
        error = "sheet nečeká volbu " + QuoteTypedText(request.area.firstGiven);
        return false;
    }
    const SheetNameReading reading = ReadSheetName(JoinWords(request.values));
    if (reading.sheets.empty()) {
        error = reading.error;
        return false;
    }
    for (const SheetCell& cell : reading.sheets) {
        out.NamedSheet(NeighbourDirections(cell));
        AppendSheetReport(cell, out, environment.separators);
    }
    out.Flush();
    return true;
}


} // namespace kladomer::cli
