#pragma once
// The sheets of an area: every sheet of a series and scale whose interior
// meets the area's interior, each once, in a stable order, handed over one
// at a time so that memory does not grow with their number.
//
// The area is given in the S-JTSK plane: a rectangle of Y and X, or
// polygons (an outer ring and holes each).  For the IMW family the area is
// taken to Bessel latitude and longitude through the program's own Křovák
// projection, its edges cut into pieces of at most 10 m first, so a straight
// edge in the plane stays within a millimetre of its image.

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "report/records.h"
#include "series/sheets.h"

namespace kladomer {

struct PlaneVertex {
    double y = 0, x = 0;
};

/// A polygon: the outer ring, then its holes; rings need not be closed.
struct AreaPolygon {
    std::vector<std::vector<PlaneVertex>> rings;
};

class SheetArea {
public:
    /// The rectangle yMin < Y < yMax, xMin < X < xMax.
    static SheetArea Rectangle(const PlaneFrame& frame);
    /// Polygons that do not overlap one another.
    static SheetArea Polygons(std::vector<AreaPolygon> polygons);

    /// Calls `sheet` for every sheet of the series at the scale that the
    /// series names and whose interior meets the area's: row by row from the
    /// north, each row from the west.  Stops early when `sheet` returns false.
    void ForEachSheet(SheetSeries series, int scale, const std::function<bool(const SheetCell&)>& sheet) const;
    /// How many sheets ForEachSheet would hand over.
    std::uint64_t CountSheets(SheetSeries series, int scale) const;
    /// How many cells of the scale's grid the walk must cut the area to:
    /// those its bounds cover where the series has sheets (none for an
    /// S-JTSK series over a rectangle, which is walked without cutting).
    /// Cheap, so that an area too large to walk is refused before it is.
    double CellsToClip(SheetSeries series, int scale) const;
    /// How many cells of the scale's grid the area's bounds cover where the
    /// series has sheets: the cells the walk visits, cut or not.
    double CellsToWalk(SheetSeries series, int scale) const;

    /// The bounds of the area in the plane.
    const PlaneFrame& Bounds() const { return bounds_; }

private:
    // Rings in a grid's own axes: a along rows, b along columns.
    struct Point {
        double a, b;
    };
    using Ring = std::vector<Point>;
    using Polygon = std::vector<Ring>;

    static void ForEachCell(const std::vector<Polygon>& polygons, double heightA, double widthB,
                            bool rowsDescending, bool columnsDescending,
                            const std::function<bool(std::int64_t, std::int64_t)>& cell);
    const std::vector<Polygon>& Geographic() const;

    std::optional<PlaneFrame> rectangle_;
    std::vector<Polygon> plane_; ///< a = X, b = Y
    mutable std::optional<std::vector<Polygon>> geographic_; ///< a = latitude, b = longitude
    PlaneFrame bounds_;
};

} // namespace kladomer
