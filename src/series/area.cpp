// Which cells of a grid an area meets: the area's rings are cut to the band
// of each row of cells, then to each cell of the band (Sutherland–Hodgman
// against the cell's edges), and a cell counts when what is left has an
// area; a cell that only touches the area along an edge or at a corner is
// left out.

#include "series/area.h"

#include <algorithm>
#include <cmath>

#include "geodesy/angles.h"
#include "geodesy/krovak.h"
#include "series/imw/imwsheets.h"
#include "series/sjtsk/planesheets.h"

namespace kladomer {
namespace {

// The part of a ring on one side of the line v = limit along one axis.
template <typename P, typename Get>
std::vector<P> ClipRing(const std::vector<P>& ring, double limit, bool keepAbove, Get get)
{
    std::vector<P> out;
    const std::size_t n = ring.size();
    if (n == 0)
        return out;
    // Cutting a convex ring at one line adds at most one vertex, so n + 4 covers simple shapes; a
    // ring that crosses the line many times just grows the vector.
    out.reserve(n + 4);
    // A point exactly on the limit is inside for both directions, so neighbouring cells both keep
    // it. That adds no area to either.
    const auto inside = [&](const P& p) { return keepAbove ? get(p) >= limit : get(p) <= limit; };
    for (std::size_t i = 0; i < n; ++i) {
        const P& cur = ring[i];
        // The ring is closed implicitly: the predecessor of vertex 0 is the last vertex.
        const P& prev = ring[(i + n - 1) % n];
        const bool ci = inside(cur), pi = inside(prev);
        if (ci != pi) {
            // The denominator cannot be 0, because one end is inside and the other is not, so
            // their values differ. With prev at 3, cur at 7 and limit 5, t is 0.5.
            const double t = (limit - get(prev)) / (get(cur) - get(prev));
            P cut = prev;
            cut.a = prev.a + t * (cur.a - prev.a);
            cut.b = prev.b + t * (cur.b - prev.b);
            out.push_back(cut);
        }
        if (ci)
            out.push_back(cur);
    }
    return out;
}

// Shoelace sum over the implicitly closed ring. The absolute value makes the direction of the ring
// irrelevant, and rings of fewer than three points give 0. Where clipping leaves a concave ring
// joined by stretches along the cut line, those run both ways and cancel out.
template <typename P>
double RingArea(const std::vector<P>& ring)
{
    double twice = 0;
    const std::size_t n = ring.size();
    for (std::size_t i = 0; i < n; ++i) {
        const P& p = ring[i];
        const P& q = ring[(i + 1) % n];
        twice += p.a * q.b - q.a * p.b;
    }
    return std::fabs(twice) / 2;
}

// Coordinates beyond these cannot hold a sheet of any series; they are
// clipped to them, so that every index stays a small whole number.
constexpr double PlaneLimit = 2e6;  // metres, beyond the S-JTSK window
// Reached by edges over 100 km; their pieces then grow longer than 10 m, so a 200 km edge gets
// pieces of 20 m.
constexpr double MaxPiecesPerEdge = 10000;

// Rounds down rather than towards zero, so −0.5 of a cell gives index −1 and not 0. The caller
// must pass a bounded value, since the cast is undefined for one that does not fit.
std::int64_t FloorIndex(double v, double size) { return static_cast<std::int64_t>(std::floor(v / size)); }

// A NaN comes out as +limit, because the comparison inside std::min fails for it.
double Clamp(double v, double limit) { return std::max(-limit, std::min(limit, v)); }

} // namespace

// Keeps the area in two forms: rectangle_ lets the S-JTSK series be walked by index alone, while
// plane_ holds the same outline as a ring for the projection to latitude and longitude.
SheetArea SheetArea::Rectangle(const PlaneFrame& frame)
{
    SheetArea area;
    const PlaneFrame clamped{Clamp(frame.yMin, PlaneLimit), Clamp(frame.yMax, PlaneLimit),
                             Clamp(frame.xMin, PlaneLimit), Clamp(frame.xMax, PlaneLimit)};
    area.rectangle_ = clamped;
    area.bounds_ = clamped;
    area.plane_ = {{{{clamped.xMin, clamped.yMin}, {clamped.xMin, clamped.yMax}, {clamped.xMax, clamped.yMax},
                     {clamped.xMax, clamped.yMin}}}};
    return area;
}

// The bounds start inverted, so an area without a usable vertex keeps them that way and
// CellsToWalk counts 0 cells for it.
SheetArea SheetArea::Polygons(std::vector<AreaPolygon> polygons)
{
    SheetArea area;
    PlaneFrame b{INFINITY, -INFINITY, INFINITY, -INFINITY};
    for (const AreaPolygon& polygon : polygons) {
        Polygon rings;
        for (const auto& ring : polygon.rings) {
            Ring r;
            for (PlaneVertex v : ring) {
                if (!std::isfinite(v.x) || !std::isfinite(v.y))
                    continue;
                v = {Clamp(v.y, PlaneLimit), Clamp(v.x, PlaneLimit)};
                // The order is swapped here: a vertex holds Y first, a ring point has a = X first.
                r.push_back({v.x, v.y});
                b = {std::min(b.yMin, v.y), std::max(b.yMax, v.y), std::min(b.xMin, v.x), std::max(b.xMax, v.x)};
            }
            // A ring is kept even when all its vertices were skipped, since the first ring of a
            // polygon is read as the outer one and a hole must not move into its place.
            rings.push_back(std::move(r));
        }
        area.plane_.push_back(std::move(rings));
    }
    area.bounds_ = b;
    return area;
}

// Computed on the first call and then kept, so that call changes the object although the method is
// const. The result is never refreshed, so plane_ must not change afterwards.
const std::vector<SheetArea::Polygon>& SheetArea::Geographic() const
{
    if (geographic_)
        return *geographic_;
    std::vector<Polygon> out;
    for (const Polygon& polygon : plane_) {
        Polygon rings;
        for (const Ring& ring : polygon) {
            Ring r;
            for (std::size_t i = 0; i < ring.size(); ++i) {
                const Point& p = ring[i];
                const Point& q = ring[(i + 1) % ring.size()];
                const double length = std::hypot(q.a - p.a, q.b - p.b);
                // An edge of 25 m gives 3 pieces. A zero-length edge still gives 1, which keeps
                // its starting point.
                const int pieces = static_cast<int>(std::clamp(std::ceil(length / 10), 1.0, MaxPiecesPerEdge));
                // The end point q is left out, as it is the starting point of the next edge.
                for (int k = 0; k < pieces; ++k) {
                    const double t = static_cast<double>(k) / pieces;
                    const GeographicCoordinates g =
                        SjtskToGeographic(p.b + t * (q.b - p.b), p.a + t * (q.a - p.a));
                    if (std::isfinite(g.latitude) && std::isfinite(g.longitude))
                        r.push_back({Clamp(g.latitude, 90), Clamp(FerroToGreenwich(g.longitude), 180)});
                }
            }
            rings.push_back(std::move(r));
        }
        out.push_back(std::move(rings));
    }
    geographic_ = std::move(out);
    return *geographic_;
}

// Cuts the polygons to one row, then only that row's strip to each column, so the full rings are
// clipped once per row and not once per cell. The band's own extent limits the columns tried.
void SheetArea::ForEachCell(const std::vector<Polygon>& polygons, double heightA, double widthB,
                            bool rowsDescending, bool columnsDescending,
                            const std::function<bool(std::int64_t, std::int64_t)>& cell)
{
    double a0 = INFINITY, a1 = -INFINITY;
    for (const Polygon& polygon : polygons)
        for (const Point& p : polygon.empty() ? Ring{} : polygon.front())
            a0 = std::min(a0, p.a), a1 = std::max(a1, p.a);
    // Written as a negation so that it catches both an empty input, where the bounds are still
    // infinite, and an outline with no height.
    if (!(a0 < a1))
        return;
    // When a1 lies exactly on a row line, r1 is the row beyond it: heights 0 to 20 in rows of 10
    // give rows 0 to 2. Row 2 is only touched and drops out later, having no area.
    const std::int64_t r0 = FloorIndex(a0, heightA), r1 = FloorIndex(a1, heightA);
    const double cellArea = heightA * widthB;
    const auto getA = [](const Point& p) { return p.a; };
    const auto getB = [](const Point& p) { return p.b; };
    for (std::int64_t k = 0; k <= r1 - r0; ++k) {
        const std::int64_t r = rowsDescending ? r1 - k : r0 + k;
        const double lo = static_cast<double>(r) * heightA, hi = lo + heightA;
        // The band of the row.
        std::vector<Polygon> band;
        double b0 = INFINITY, b1 = -INFINITY;
        for (const Polygon& polygon : polygons) {
            Polygon cut;
            for (const Ring& ring : polygon) {
                Ring c = ClipRing(ClipRing(ring, lo, true, getA), hi, false, getA);
                // The outer ring is recognised by its address, so the loop must go over references
                // and not copies.
                if (&ring == &polygon.front())
                    for (const Point& p : c)
                        b0 = std::min(b0, p.b), b1 = std::max(b1, p.b);
                cut.push_back(std::move(c));
            }
            if (!cut.empty() && cut.front().size() >= 3)
                band.push_back(std::move(cut));
        }
        if (band.empty() || !(b0 < b1))
            continue;
        const std::int64_t c0 = FloorIndex(b0, widthB), c1 = FloorIndex(b1, widthB);
        for (std::int64_t m = 0; m <= c1 - c0; ++m) {
            const std::int64_t c = columnsDescending ? c1 - m : c0 + m;
            const double left = static_cast<double>(c) * widthB, right = left + widthB;
            bool meets = false;
            for (const Polygon& polygon : band) {
                // Ring areas are unsigned, so holes are subtracted whichever way they run.
                double net = 0;
                for (const Ring& ring : polygon) {
                    const double a = RingArea(ClipRing(ClipRing(ring, left, true, getB), right, false, getB));
                    net += &ring == &polygon.front() ? a : -a;
                }
                // The threshold is relative to the cell, 0.1 m² for one of 10 × 10 km. It absorbs
                // slivers that rounding leaves at the cut lines. One polygon over it is enough, so
                // a cell met by several is still handed over once.
                if (net > cellArea * 1e-9) {
                    meets = true;
                    break;
                }
            }
            // A false from the callback ends the whole walk, not just this row.
            if (meets && !cell(r, c))
                return;
        }
    }
}

void SheetArea::ForEachSheet(SheetSeries series, int scale,
                             const std::function<bool(const SheetCell&)>& sheet) const
{
    if (series == SheetSeries::Imw) {
        const int index = imwsheets::ScaleIndex(scale);
        if (index < 0)
            return;
        // Latitude grows northward and longitude eastward, hence descending rows and ascending
        // columns.
        ForEachCell(Geographic(), imwsheets::CellHeight(index), imwsheets::CellWidth(index), true, false,
                    [&](std::int64_t r, std::int64_t c) {
                        const SheetCell cell{series, scale, r, c};
                        // A cell without a sheet returns true so that the walk goes on.
                        return !SheetExists(cell) || sheet(cell);
                    });
        return;
    }
    const planesheets::PlaneScale* s = planesheets::FindScale(series, scale);
    if (!s)
        return;
    if (rectangle_) {
        // Rows (X) from the north, each row from the west (the higher Y).
        const PlaneFrame f{std::max(rectangle_->yMin, -1.0), std::min(rectangle_->yMax, 1000001.0),
                           std::max(rectangle_->xMin, 799999.0), std::min(rectangle_->xMax, 1500001.0)};
        if (!(f.yMin < f.yMax && f.xMin < f.xMax))
            return;
        // The lowest cell whose upper edge lies beyond lo; the check corrects a quotient rounded
        // down too far. For lo = 1 040 000 and size 10 000 it is 104, as cell 103 ends exactly at
        // lo.
        const auto first = [](double lo, double size) {
            std::int64_t i = FloorIndex(lo, size);
            return static_cast<double>(i + 1) * size <= lo ? i + 1 : i;
        };
        // The highest cell that starts before hi. For hi = 1 050 000 and size 10 000 it is 104, as
        // cell 105 would only touch.
        const auto last = [](double hi, double size) {
            std::int64_t i = static_cast<std::int64_t>(std::ceil(hi / size)) - 1;
            return static_cast<double>(i) * size >= hi ? i - 1 : i;
        };
        const std::int64_t r0 = first(f.xMin, s->sizeX), r1 = last(f.xMax, s->sizeX);
        const std::int64_t c0 = first(f.yMin, s->sizeY), c1 = last(f.yMax, s->sizeY);
        for (std::int64_t r = r0; r <= r1; ++r)
            for (std::int64_t c = c1; c >= c0; --c) {
                if (planesheets::Exists(series, *s, r, c) && !sheet(SheetCell{series, scale, r, c}))
                    return;
            }
        return;
    }
    // X grows southward and Y westward, so ascending rows and descending columns give the same
    // order as the rectangle loops above.
    ForEachCell(plane_, s->sizeX, s->sizeY, false, true, [&](std::int64_t r, std::int64_t c) {
        const SheetCell cell{series, scale, r, c};
        return !SheetExists(cell) || sheet(cell);
    });
}

double SheetArea::CellsToClip(SheetSeries series, int scale) const
{
    // An IMW scale is counted even over a rectangle, whose image in latitude and longitude is cut
    // like any other polygon.
    return series != SheetSeries::Imw && rectangle_ ? 0 : CellsToWalk(series, scale);
}

// Multiplies the rows and columns of the bounding box, so a slanted or hollow area is counted with
// cells it does not meet. The IMW branch projects the area if that is not yet done, and the walk
// reuses the result.
double SheetArea::CellsToWalk(SheetSeries series, int scale) const
{
    double a0 = INFINITY, a1 = -INFINITY, b0 = INFINITY, b1 = -INFINITY, h = 0, w = 0;
    if (series == SheetSeries::Imw) {
        const int index = imwsheets::ScaleIndex(scale);
        if (index < 0)
            return 0;
        for (const Polygon& polygon : Geographic())
            for (const Point& p : polygon.empty() ? Ring{} : polygon.front())
                a0 = std::min(a0, p.a), a1 = std::max(a1, p.a), b0 = std::min(b0, p.b), b1 = std::max(b1, p.b);
        h = imwsheets::CellHeight(index);
        w = imwsheets::CellWidth(index);
    } else {
        const planesheets::PlaneScale* s = planesheets::FindScale(series, scale);
        if (!s)
            return 0;
        // No series has a sheet beyond Y 0 … 1 000 km, X 800 … 1 500 km.
        a0 = std::max(bounds_.xMin, 800000.0), a1 = std::min(bounds_.xMax, 1500000.0);
        b0 = std::max(bounds_.yMin, 0.0), b1 = std::min(bounds_.yMax, 1000000.0);
        h = s->sizeX;
        w = s->sizeY;
    }
    if (!(a0 <= a1 && b0 <= b1))
        return 0;
    // For X 1 040 003.7 to 1 050 003.7 and Y 740 003.7 to 750 003.7 in cells of 10 km, this gives
    // (105 − 104 + 1) × (75 − 74 + 1) = 4. Doubles keep a large product from overflowing.
    return (std::floor(a1 / h) - std::floor(a0 / h) + 1) * (std::floor(b1 / w) - std::floor(b0 / w) + 1);
}

// Runs the complete walk, so counting costs as much as listing; the callback returns true
// throughout to prevent an early stop.
std::uint64_t SheetArea::CountSheets(SheetSeries series, int scale) const
{
    std::uint64_t count = 0;
    ForEachSheet(series, scale, [&](const SheetCell&) {
        ++count;
        return true;
    });
    return count;
}

} // namespace kladomer
