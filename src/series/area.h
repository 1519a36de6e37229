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
/// Each ring is simple (it neither crosses nor touches itself), the holes
/// lie inside the outer ring and outside one another; the vertices are
/// finite (the file reader checks all this before a polygon comes here).
/// Polygons may overlap one another.
struct AreaPolygon {
    std::vector<std::vector<PlaneVertex>> rings;
};

class SheetArea {
public:
    /// The rectangle yMin < Y < yMax, xMin < X < xMax.
    static SheetArea Rectangle(const PlaneFrame& frame);
    /// Polygons, each valid (see AreaPolygon).
    static SheetArea Polygons(std::vector<AreaPolygon> polygons);

    /// Calls `sheet` for every sheet of the series at the scale that the
    /// series names and whose interior meets the area's: row by row from the
    /// north, each row from the west.  Stops early when `sheet` returns false.
    /// `progress`, when given, hears after each row how much of the walk is
    /// done (0 to 1).
    void ForEachSheet(SheetSeries series, int scale, const std::function<bool(const SheetCell&)>& sheet,
                      const std::function<void(double)>& progress = {}) const;
    /// How many sheets ForEachSheet would hand over.
    std::uint64_t CountSheets(SheetSeries series, int scale) const;
    /// How many steps the walk takes, at most: a step for every cell of the
    /// rows it crosses (the cells of the area's bounds where the series has
    /// sheets) and for every cell an edge of the area runs through, a step
    /// for every vertex, and for the IMW family a step for every piece of
    /// the edges taken to latitude and longitude.  Cheap, without walking
    /// or building anything, so that an area too costly to walk is refused
    /// before it is.
    double WalkCost(SheetSeries series, int scale) const;
    /// How many cells of the scale's grid the area's bounds cover where the
    /// series has sheets: the most sheets the area could give.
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
                            const std::function<bool(std::int64_t, std::int64_t)>& cell,
                            const std::function<void(double)>& progress);
    /// The area's bounds in Bessel latitude and longitude (Greenwich), from
    /// the image of the plane bounds' edges, without building Geographic().
    void GeographicBounds(double& lat0, double& lat1, double& lon0, double& lon1) const;
    const std::vector<Polygon>& Geographic() const;

    std::optional<PlaneFrame> rectangle_;
    std::vector<Polygon> plane_; ///< a = X, b = Y
    mutable std::optional<std::vector<Polygon>> geographic_; ///< a = latitude, b = longitude
    PlaneFrame bounds_;
};

} // namespace kladomer
