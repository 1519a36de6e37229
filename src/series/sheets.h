#pragma once
// Map sheets as cells of their series' grids: the other two questions of a
// sheet finder ("where is sheet X?", "which sheets cover this area?") beside
// the report sections' one ("which sheets hold this point?").
//
// A sheet is a cell of the grid of one scale of one series.  Every grid is
// made of whole cells, so a sheet is two whole numbers, and from them follow
// its designation, its frame, its neighbours, the sheet of the next smaller
// scale that holds it and the sheets of the next larger scale it splits into.
//
// - IMW, Gauss and S-42: `row` counts cells of the scale's height from the
//   equator, north positive (row 0 lies just north of the equator, row −1
//   just south of it); `column` counts cells of the scale's width from
//   Greenwich, east positive (column −1 lies just west of it).  North is up.
// - The S-JTSK series (large-scale maps, ZTL/TL/ML, nomenclature): `row` is
//   whole(X / sheet height) and `column` whole(Y / sheet width), so rows grow
//   southward and columns westward, as X and Y do.
//
// The designations and frames are exactly those the report sections write
// for a point inside the sheet (the tests check every scale against them).

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "report/numberformat.h"
#include "report/records.h"

namespace kladomer {

struct SheetCell {
    SheetSeries series = SheetSeries::Imw;
    int scale = 0; ///< denominator; 0 for the nomenclature
    std::int64_t row = 0;
    std::int64_t column = 0;
    friend bool operator==(const SheetCell&, const SheetCell&) = default;
};

/// The scales of a series, from the largest sheet to the smallest, in the
/// order of the report section (the nomenclature has the one scale 0).
std::span<const int> SeriesScales(SheetSeries series);

/// True when `scale` is one of the series' scales.
bool HasScale(SheetSeries series, int scale);

/// True when the series names this cell: an IMW cell whose frame lies south
/// of the pole's row, a large-scale cell in a named SMO-5 block, a ZTL, TL or
/// ML cell meeting the accepted territory window (with a numeral for ZTL), a
/// nomenclature cell in a numbered block.
bool SheetExists(const SheetCell& cell);

/// The sheet's record (designation and frame) as the report section gives it
/// for a point inside the sheet, built straight from the cell, without the
/// report line.  Only for a cell that SheetExists.
SheetRecord SheetRecordOf(const SheetCell& cell, const RegionalSeparators& separators);

/// A sheet's report line and its record.
struct SheetLine {
    std::string text;
    SheetRecord record;
};

/// The line the report section writes for a point inside the sheet (same
/// columns, same frame text), with its record.  Only for a cell that
/// SheetExists.
SheetLine SheetLineOf(const SheetCell& cell, const RegionalSeparators& separators);

/// The green heading of the series' report section.
std::string_view SeriesHeading(SheetSeries series);

/// The neighbours that the series names, in the order north-west, north,
/// north-east, west, east, south-west, south, south-east (north and west as
/// on a map with north up).  IMW columns wrap round the 180° meridian.
std::vector<SheetCell> SheetNeighbours(const SheetCell& cell);

/// The sheet of the next smaller scale that holds the cell (the 1:200 sheet:
/// its 1:2 000 sheet, since 1:250 sheets do not hold it); none at the
/// series' largest sheets and for the nomenclature.
std::optional<SheetCell> SheetParent(const SheetCell& cell);

/// The sheets of the next larger scale that the cell splits into, row by
/// row from the north, each row from the west; none where that scale does
/// not nest in this one (1:250 and 1:200) or there is none.
std::vector<SheetCell> SheetChildren(const SheetCell& cell);

/// The cell of the scale holding an S-JTSK point (metres); the series must
/// be one of the S-JTSK series.  A point on a line goes to the higher side.
SheetCell PlaneCellAt(SheetSeries series, int scale, double y, double x);

/// The IMW cell of the scale holding a point (Bessel latitude, north
/// positive; longitude east of Greenwich), a point on a line going to the
/// north or east.
SheetCell GeographicCellAt(int scale, double latitude, double longitude);

/// The S-JTSK sheets of one scale around a point: the cells whose frames lie
/// within `radius` cells of the point's own (a (2·radius + 1)² block, row by
/// row), the ones the series names.  For the frames of an overview map.
std::vector<SheetCell> PlaneSheetsAround(SheetSeries series, int scale, double y, double x,
                                         int radius);

/// The frame of any cell of an S-JTSK series (also one the series does not
/// name), metres; for an IMW cell its geographic frame.
PlaneFrame PlaneCellFrame(const SheetCell& cell);
GeographicFrame GeographicCellFrame(const SheetCell& cell);

} // namespace kladomer
