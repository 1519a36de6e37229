#pragma once
// The sheets of the International Map of the World and of its Gauss/S-42
// derivatives as cells of a grid, from 1:1 000 000 to 1:500.
//
// Every scale cuts the 1:1 000 000 sheet (4° × 6°) into n × n equal cells
// (its `cellsPerSheet` in series/imw/imwscales.h); each n divides the next,
// so every scale nests in the one before it.  A cell is the row counted from
// the equator (north positive) and the column counted from Greenwich (east
// positive), in cells of its scale; the designation follows from the two by
// whole-number division, the same way for both hemispheres (the designation
// names no hemisphere, the frame does).

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "input/inputpoint.h"
#include "report/numberformat.h"
#include "report/records.h"
#include "series/imw/imwscales.h"

namespace kladomer::imwsheets {

/// Index of the scale in ImwScales, or −1.
inline int ScaleIndex(int scale) { return ImwScaleIndex(scale); }

/// Rows north of the equator that the scale names: those whose frame starts
/// below 90° (the 1:1 000 000 row Z runs from 88° to 92°).
std::int64_t RowsPerHemisphere(int index);
/// Columns round the globe.
inline std::int64_t ColumnsRound(int index) { return 60 * ImwScales[static_cast<std::size_t>(index)].cellsPerSheet; }

bool Exists(int index, std::int64_t row, std::int64_t column);

/// The designation of a cell, as the report writes it.
std::string Designation(int index, std::int64_t row, std::int64_t column);

/// The frame of a cell as the report writes it (built the same way from the
/// magnitudes of latitude and longitude, then signed).
GeographicFrame Frame(int index, std::int64_t row, std::int64_t column);

/// The point in the middle of the cell, as the compute command hands it to
/// the report section.
InputPoint Centre(int index, std::int64_t row, std::int64_t column);

/// The cell holding latitude (north positive) and longitude east of
/// Greenwich; a point on a line goes north or east.
void CellAt(int index, double latitude, double longitude, std::int64_t& row, std::int64_t& column);

/// Height and width of a cell in degrees, as the frames use them.
double CellHeight(int index);
double CellWidth(int index);

/// Reads an IMW designation ("M-33-65-D-b-3", any letter case).  On success
/// returns the scale index and the cells of both hemispheres (north first),
/// which the designation does not tell apart; otherwise an error message.
struct Reading {
    int index = -1;
    std::vector<std::int64_t> rows; ///< north row, then south row
    std::int64_t column = 0;
    std::string error;
};
Reading Read(std::string_view text);

} // namespace kladomer::imwsheets
