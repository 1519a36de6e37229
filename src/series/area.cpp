// Which cells of a grid an area meets.  The area a ring encloses within a
// cell is the sum over its edges of the integral of (clamp(a, lo, hi) − lo)
// db, taken over the stretch of each edge within the cell's columns, where
// lo and hi bound the cell's row: the walls of a column add nothing (db is
// 0 along them), and the stretches of edges above the row add (hi − lo) db,
// which sums to (hi − lo) times the number of times the ring winds round
// the row's upper line, a step function that changes only where an edge
// crosses that line.  So each row needs only the edges that reach it, each
// edge only the columns it runs through, and a cell inside the area only
// its share of one running sum: the walk costs the cells the edges run
// through and the cells of the rows, never the vertices times the cells.
// A cell counts when what the area holds of it has an area; a cell that
// only touches the area along an edge or at a corner is left out.

#include "series/area.h"

#include <algorithm>
#include <cmath>

#include "geodesy/angles.h"
#include "geodesy/krovak.h"
#include "series/imw/imwsheets.h"
#include "series/sjtsk/planesheets.h"

namespace kladomer {
namespace {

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

void SheetArea::ForEachCell(const std::vector<Polygon>& polygons, double heightA, double widthB,
                            bool rowsDescending, bool columnsDescending,
                            const std::function<bool(std::int64_t, std::int64_t)>& cell,
                            const std::function<void(double)>& progress)
{
    // Rows walked from the north are walked upwards in −a: the rows stay
    // ascending here and are named back as they are handed over.
    const double flip = rowsDescending ? -1.0 : 1.0;
    const double h = heightA, w = widthB;
    // An edge, turned so that every ring adds what it encloses with the same
    // sign for an outer ring and the other for a hole; `first` is its first
    // row (one early, and its last one late, so that an edge ending on a row
    // line is in the rows on both sides of it whatever the rounding).
    struct Edge {
        const Point* p;
        const Point* q;
        std::int64_t first;
    };
    const auto a = [flip](const Point* p) { return flip * p->a; };
    std::vector<Edge> edges;
    for (const Polygon& polygon : polygons)
        for (std::size_t k = 0; k < polygon.size(); ++k) {
            const Ring& ring = polygon[k];
            const std::size_t n = ring.size();
            if (n < 3)
                continue;
            double twice = 0; // ∮ a db, about the ring's first vertex
            const double a0 = a(&ring[0]);
            for (std::size_t i = 0; i < n; ++i) {
                const Point& p = ring[i];
                const Point& q = ring[(i + 1) % n];
                twice += (a(&p) + a(&q) - 2 * a0) * (q.b - p.b);
            }
            if (twice == 0)
                continue;
            const bool turn = (k == 0) == (twice < 0);
            for (std::size_t i = 0; i < n; ++i) {
                const Point* p = &ring[i];
                const Point* q = &ring[(i + 1) % n];
                if (turn)
                    std::swap(p, q);
                edges.push_back({p, q, FloorIndex(std::min(a(p), a(q)), h) - 1});
            }
        }
    if (edges.empty())
        return;
    std::sort(edges.begin(), edges.end(), [](const Edge& x, const Edge& y) { return x.first < y.first; });
    std::int64_t lastRow = edges.front().first;
    for (const Edge& e : edges)
        lastRow = std::max(lastRow, FloorIndex(std::max(a(e.p), a(e.q)), h) + 1);
    const std::int64_t firstRow = edges.front().first;

    struct Active {
        const Edge* edge;
        std::int64_t last;
    };
    struct Piece { // a stretch of an edge within the row: b from b0 to b1, g = a − lo
        double b0, g0, b1, g1;
    };
    struct Crossing { // where an edge crosses the row's upper line
        double b;
        int step;
    };
    std::vector<Active> active;
    std::vector<Piece> pieces;
    std::vector<Crossing> crossings;
    std::vector<double> held; // what the area holds of each cell of the row
    const double least = h * w * 1e-9;
    std::size_t next = 0;
    for (std::int64_t r = firstRow; r <= lastRow;) {
        while (next < edges.size() && edges[next].first <= r) {
            const Edge& e = edges[next++];
            active.push_back({&e, FloorIndex(std::max(a(e.p), a(e.q)), h) + 1});
        }
        std::erase_if(active, [r](const Active& x) { return x.last < r; });
        if (active.empty()) {
            if (next == edges.size())
                break;
            r = edges[next].first;
            continue;
        }
        const double lo = static_cast<double>(r) * h, hi = lo + h;
        pieces.clear();
        crossings.clear();
        double bMin = INFINITY, bMax = -INFINITY;
        for (const Active& x : active) {
            const Point& p = *x.edge->p;
            const Point& q = *x.edge->q;
            const double ap = a(&p), aq = a(&q);
            if (ap <= hi && aq > hi)
                crossings.push_back({p.b + (hi - ap) / (aq - ap) * (q.b - p.b), 1});
            else if (ap > hi && aq <= hi)
                crossings.push_back({p.b + (hi - ap) / (aq - ap) * (q.b - p.b), -1});
            if (p.b == q.b)
                continue; // along a column line: adds nothing
            // The stretch with lo <= a <= hi.
            double t0 = 0, t1 = 1;
            if (ap == aq) {
                if (ap < lo || ap > hi)
                    continue;
            } else {
                const double tl = (lo - ap) / (aq - ap), th = (hi - ap) / (aq - ap);
                t0 = std::max(0.0, std::min(tl, th));
                t1 = std::min(1.0, std::max(tl, th));
                if (!(t0 < t1))
                    continue;
            }
            const auto at = [&](double t, double& b, double& g) {
                b = t == 0 ? p.b : t == 1 ? q.b : p.b + t * (q.b - p.b);
                g = std::clamp((t == 0 ? ap : t == 1 ? aq : ap + t * (aq - ap)) - lo, 0.0, h);
            };
            Piece piece;
            at(t0, piece.b0, piece.g0);
            at(t1, piece.b1, piece.g1);
            pieces.push_back(piece);
            bMin = std::min({bMin, piece.b0, piece.b1});
            bMax = std::max({bMax, piece.b0, piece.b1});
        }
        for (const Crossing& c : crossings)
            bMin = std::min(bMin, c.b), bMax = std::max(bMax, c.b);
        if (bMin <= bMax) {
            const std::int64_t c0 = FloorIndex(bMin, w), c1 = FloorIndex(bMax, w);
            held.assign(static_cast<std::size_t>(c1 - c0 + 1), 0.0);
            // ∫ g db over the columns from b0 to b1, g linear in b.
            const auto spread = [&](double b0, double g0, double b1, double g1) {
                const double from = std::min(b0, b1), to = std::max(b0, b1);
                const double sign = b1 > b0 ? 1.0 : -1.0;
                const double slope = (g1 - g0) / (b1 - b0);
                for (std::int64_t c = FloorIndex(from, w); c <= FloorIndex(to, w); ++c) {
                    const double l = std::max(from, static_cast<double>(c) * w);
                    const double u = std::min(to, static_cast<double>(c + 1) * w);
                    if (!(l < u))
                        continue;
                    const double gl = g0 + (l - b0) * slope, gu = g0 + (u - b0) * slope;
                    held[static_cast<std::size_t>(c - c0)] += sign * (gl + gu) / 2 * (u - l);
                }
            };
            for (const Piece& piece : pieces)
                spread(piece.b0, piece.g0, piece.b1, piece.g1);
            // Above the row: h times how often the rings wind round its
            // upper line, between the crossings.
            std::sort(crossings.begin(), crossings.end(),
                      [](const Crossing& x, const Crossing& y) { return x.b < y.b; });
            int winding = 0;
            for (std::size_t i = 0; i < crossings.size(); ++i) {
                winding += crossings[i].step;
                if (winding != 0 && i + 1 < crossings.size() && crossings[i + 1].b > crossings[i].b)
                    spread(crossings[i].b, h * winding, crossings[i + 1].b, h * winding);
            }
            const std::int64_t row = rowsDescending ? -r - 1 : r;
            for (std::int64_t m = 0; m <= c1 - c0; ++m) {
                const std::int64_t c = columnsDescending ? c1 - m : c0 + m;
                if (held[static_cast<std::size_t>(c - c0)] > least && !cell(row, c))
                    return;
            }
        }
        if (progress)
            progress(static_cast<double>(r - firstRow + 1) / static_cast<double>(lastRow - firstRow + 1));
        ++r;
    }
}

void SheetArea::ForEachSheet(SheetSeries series, int scale, const std::function<bool(const SheetCell&)>& sheet,
                             const std::function<void(double)>& progress) const
{
    if (series == SheetSeries::Imw) {
        const int index = imwsheets::ScaleIndex(scale);
        if (index < 0)
            return;
        ForEachCell(Geographic(), imwsheets::CellHeight(index), imwsheets::CellWidth(index), true, false,
                    [&](std::int64_t r, std::int64_t c) {
                        const SheetCell cell{.series = series, .scale = scale, .row = r, .column = c};
                        return !SheetExists(cell) || sheet(cell);
                    },
                    progress);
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
        const auto first = [](double lo, double size) {
            std::int64_t i = FloorIndex(lo, size);
            return static_cast<double>(i + 1) * size <= lo ? i + 1 : i;
        };
        const auto last = [](double hi, double size) {
            std::int64_t i = static_cast<std::int64_t>(std::ceil(hi / size)) - 1;
            return static_cast<double>(i) * size >= hi ? i - 1 : i;
        };
        const std::int64_t r0 = first(f.xMin, s->sizeX), r1 = last(f.xMax, s->sizeX);
        const std::int64_t c0 = first(f.yMin, s->sizeY), c1 = last(f.yMax, s->sizeY);
        for (std::int64_t r = r0; r <= r1; ++r)
            for (std::int64_t c = c1; c >= c0; --c) {
                if (planesheets::Exists(series, *s, r, c) && !sheet(SheetCell{.series = series, .scale = scale, .row = r, .column = c}))
                    return;
            }
        return;
    }
    ForEachCell(
        plane_, s->sizeX, s->sizeY, false, true,
        [&](std::int64_t r, std::int64_t c) {
            const SheetCell cell{.series = series, .scale = scale, .row = r, .column = c};
            return !SheetExists(cell) || sheet(cell);
        },
        progress);
}

void SheetArea::GeographicBounds(double& lat0, double& lat1, double& lon0, double& lon1) const
{
    // The plane bounds hold the area, and the image of a rectangle is
    // bounded by the image of its edges: 64 points an edge, widened by a
    // margin far beyond how much the image of an edge bends between them.
    lat0 = lon0 = INFINITY;
    lat1 = lon1 = -INFINITY;
    const PlaneFrame& f = bounds_;
    if (!(f.yMin <= f.yMax && f.xMin <= f.xMax))
        return;
    for (int k = 0; k <= 64; ++k) {
        const double t = k / 64.0;
        const double y = f.yMin + t * (f.yMax - f.yMin), x = f.xMin + t * (f.xMax - f.xMin);
        for (const auto& [py, px] : {std::pair{y, f.xMin}, std::pair{y, f.xMax}, std::pair{f.yMin, x}, std::pair{f.yMax, x}}) {
            const GeographicCoordinates g = SjtskToGeographic(py, px);
            if (!std::isfinite(g.latitude) || !std::isfinite(g.longitude))
                continue;
            const double lon = Clamp(FerroToGreenwich(g.longitude), 180);
            lat0 = std::min(lat0, Clamp(g.latitude, 90)), lat1 = std::max(lat1, Clamp(g.latitude, 90));
            lon0 = std::min(lon0, lon), lon1 = std::max(lon1, lon);
        }
    }
    const double margin = 1e-3 + 1e-3 * std::max(lat1 - lat0, lon1 - lon0);
    lat0 -= margin, lat1 += margin, lon0 -= margin, lon1 += margin;
}

double SheetArea::CellsToWalk(SheetSeries series, int scale) const
{
    double a0 = INFINITY, a1 = -INFINITY, b0 = INFINITY, b1 = -INFINITY, h = 0, w = 0;
    if (series == SheetSeries::Imw) {
        const int index = imwsheets::ScaleIndex(scale);
        if (index < 0)
            return 0;
        GeographicBounds(a0, a1, b0, b1);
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
    return (std::floor(a1 / h) - std::floor(a0 / h) + 1) * (std::floor(b1 / w) - std::floor(b0 / w) + 1);
}

double SheetArea::WalkCost(SheetSeries series, int scale) const
{
    const double cells = CellsToWalk(series, scale);
    if (series != SheetSeries::Imw && rectangle_)
        return cells; // walked cell by cell, without edges
    double h = 0, w = 0;
    bool imw = series == SheetSeries::Imw;
    if (imw) {
        const int index = imwsheets::ScaleIndex(scale);
        if (index < 0)
            return 0;
        // An IMW cell's height and width in metres, at the least (a degree
        // of longitude at 56° N).
        h = imwsheets::CellHeight(index) * 111000;
        w = imwsheets::CellWidth(index) * 62000;
    } else {
        const planesheets::PlaneScale* s = planesheets::FindScale(series, scale);
        if (!s)
            return 0;
        h = s->sizeX;
        w = s->sizeY;
    }
    double steps = cells;
    for (const Polygon& polygon : plane_)
        for (const Ring& ring : polygon)
            for (std::size_t i = 0; i < ring.size(); ++i) {
                const Point& p = ring[i];
                const Point& q = ring[(i + 1) % ring.size()];
                const double da = std::fabs(q.a - p.a), db = std::fabs(q.b - p.b);
                // The rows and columns the edge runs through, and the vertex.
                steps += da / h + db / w + 4;
                if (imw) // the pieces of at most 10 m it is cut into
                    steps += std::clamp(std::ceil(std::hypot(da, db) / 10), 1.0, MaxPiecesPerEdge) * 3;
            }
    return steps;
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
