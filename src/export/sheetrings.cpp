#include "export/sheetrings.h"

#include <algorithm>
#include <array>
#include <bit>
#include <limits>
#include <numbers>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <functional>
#include <unordered_map>

#include "export/perthread.h"
#include "geodesy/angles.h"
#include "geodesy/krovak.h"

namespace kladomer::sheetexport {
namespace {

constexpr int MaxDepth = 16; // at most 65 536 pieces an edge
constexpr double EarthRadius = 6371008.8; // mean radius, metres, as DistanceFromChord's
constexpr double Degree = std::numbers::pi / 180;

/// PlaneEdgeBend at a latitude of tangent `tanLatitude`.
double BendOf(double tanLatitude, double sinAzimuth, double length)
{
    constexpr double LeastRadius = 6.335e6; // metres
    const double s = std::min(std::fabs(sinAzimuth), 1.0);
    const double turn = s * (2 - s * s) * std::fabs(tanLatitude); // sin α (1 + cos² α) tan φ
    const double bend = 1.05 * (turn + 0.1) / LeastRadius;
    return bend * length * length / 8;
}

/// A point of the frame's outline in its own system: S-JTSK Y, X or Bessel
/// latitude, longitude (Greenwich).
struct Source {
    double a, b;
};

/// The outline's points at parameters 0 … 4 (the corners at whole numbers).
using Outline = std::function<Source(double t)>;
/// Takes points of the outline into the ring's system, all in one go; false
/// when any of them has no position there.
using Project = std::function<bool(const std::vector<Source>&, std::vector<RingVertex>&)>;
/// Metres from p to the straight line through a and b.
using Distance = double (*)(RingVertex p, RingVertex a, RingVertex b);

double WgsDistance(RingVertex p, RingVertex a, RingVertex b)
{
    return DistanceFromChord({p.y, p.x}, {a.y, a.x}, {b.y, b.x});
}

double PlaneDistance(RingVertex p, RingVertex a, RingVertex b)
{
    const double bx = b.x - a.x, by = b.y - a.y, px = p.x - a.x, py = p.y - a.y;
    const double length = std::hypot(bx, by);
    if (length == 0)
        return std::hypot(px, py);
    return std::fabs(bx * py - by * px) / length;
}

struct Piece {
    double t0, t1;
    RingVertex a, b; ///< the ends in the ring's system
    int depth;
};

/// Pieces at most this long (metres, on the ground) are halved by the
/// cheaper test: their middles in an approximation of the ring's system
/// that differs from it by an all but affine map over such a length (the
/// Bessel latitude and longitude for WGS 84: the datum shift changes by
/// well under a centimetre from a straight line over 20 km).
constexpr double ApproximatePieceLength = 20000;

/// A point of the outline in the approximation of the ring's system.
using Approximate = std::function<std::optional<RingVertex>(double t)>;

/// Whether a piece of this thread's latest ring was cut into more than two.
thread_local bool cutByBend = false;

/// Whether this thread's latest ring was made from its corners (and
/// middles) without the densifier: a ring that costs little to make again.
thread_local bool madeFromCorners = false;

/// Into how many equal pieces a piece is cut whose middle lies `stray`
/// metres from its chord: over a piece the curve bends all but evenly, so a
/// piece of 1/n of its length strays about stray/n² (a little is added for
/// the bend not being quite even).  Never fewer than two; a piece that
/// still strays too far is cut again.  Only halves unless `byBend`.
int PiecesFor(double stray, double tolerance, bool byBend)
{
    if (!byBend)
        return 2;
    const double n = std::ceil(std::sqrt(stray / tolerance) * 1.02);
    const int pieces = n < 2 ? 2 : n > 256 ? 256 : static_cast<int>(n);
    cutByBend = cutByBend || pieces > 2;
    return pieces;
}

/// The depth a piece cut into n adds: as many halvings as would make as many
/// pieces.
int DepthOf(int n) { return static_cast<int>(std::bit_width(static_cast<unsigned>(n - 1))); }

/// Cuts the piece from t0 to t1 in the approximation by the bend of its
/// middle, appending the parameters of its inner vertices in order.
bool Refine(const Approximate& approximate, double t0, RingVertex a, double t1, RingVertex b, Distance distance,
            double tolerance, bool byBend, int depth, std::vector<double>& inner)
{
    if (depth >= MaxDepth)
        return true;
    const double tm = (t0 + t1) / 2;
    const auto m = approximate(tm);
    if (!m)
        return false;
    const double stray = distance(*m, a, b);
    if (stray <= tolerance)
        return true;
    const int n = PiecesFor(stray, tolerance, byBend);
    if (n == 2) {
        if (!Refine(approximate, t0, a, tm, *m, distance, tolerance, byBend, depth + 1, inner))
            return false;
        inner.push_back(tm);
        return Refine(approximate, tm, *m, t1, b, distance, tolerance, byBend, depth + 1, inner);
    }
    double from = t0;
    RingVertex start = a;
    for (int k = 1; k <= n; ++k) {
        const double to = k == n ? t1 : t0 + (t1 - t0) * k / n;
        std::optional<RingVertex> end = b;
        if (k < n && !(end = approximate(to)))
            return false;
        if (!Refine(approximate, from, start, to, *end, distance, tolerance, byBend, depth + DepthOf(n), inner))
            return false;
        if (k < n)
            inner.push_back(to);
        from = to, start = *end;
    }
    return true;
}

double Length(RingVertex a, RingVertex b, Distance distance)
{
    // The distance of b from the "line" through a and a itself is |ab|.
    return distance(b, a, a);
}

/// A closed ring as it is, where it runs counter-clockwise (a positive
/// area, as GIS files expect an outer ring); none where it turned over or
/// shrank to nothing.
std::optional<Ring> CounterClockwise(Ring ring)
{
    double area = 0;
    for (std::size_t i = 0; i + 1 < ring.size(); ++i)
        area += ring[i].x * ring[i + 1].y - ring[i + 1].x * ring[i].y;
    if (!(area > 0))
        return std::nullopt;
    return ring;
}

/// The ring through the four corners.  An edge longer than
/// ApproximatePieceLength is halved level by level with the exact test,
/// the middles of all pieces of a level projected together; the shorter
/// pieces are halved in the approximation, and their vertices are projected
/// together at the end.  Without an approximation every piece takes the
/// exact test.
std::optional<Ring> LevelRing(const Outline& outline, const Project& project, Distance distance, double tolerance,
                              bool byBend, const Approximate& approximate)
{
    // Scratch kept per thread: a batch makes thousands of rings.
    std::vector<Source>& sources = PerThread<std::vector<Source>>([] {});
    std::vector<RingVertex>& projected = PerThread<std::vector<RingVertex>>([] {});
    sources.clear();
    for (int corner = 0; corner < 4; ++corner)
        sources.push_back(outline(corner));
    if (!project(sources, projected))
        return std::nullopt;
    struct Open {
        Piece piece;
        bool exact; ///< tested with the projected middle
    };
    const auto classify = [&](const Piece& p) {
        return Open{p, !approximate || Length(p.a, p.b, distance) > ApproximatePieceLength};
    };
    std::vector<Open>& open = PerThread<std::vector<Open>>([] {});
    std::vector<Open>& exact = PerThread<std::vector<Open>>([] {});
    open.clear();
    for (int edge = 0; edge < 4; ++edge)
        open.push_back(classify({double(edge), double(edge + 1), projected[edge], projected[(edge + 1) % 4], 0}));
    std::vector<Piece>& done = PerThread<std::vector<Piece>>([] {}); // in any order; sorted by t0 at the end
    std::vector<Piece>& approximated = PerThread<std::vector<Piece>>([] {});
    done.clear();
    approximated.clear();
    while (!open.empty()) {
        exact.clear();
        for (const Open& o : open) {
            if (o.piece.depth >= MaxDepth)
                done.push_back(o.piece);
            else if (o.exact)
                exact.push_back(o);
            else
                approximated.push_back(o.piece);
        }
        open.clear();
        if (exact.empty())
            break;
        sources.clear();
        for (const Open& o : exact)
            sources.push_back(outline((o.piece.t0 + o.piece.t1) / 2));
        if (!project(sources, projected))
            return std::nullopt;
        // A piece that strays too far is halved, or cut into as many pieces
        // as its bend asks for, whose inner ends are then projected together.
        struct Cut {
            std::size_t piece;
            int n;
        };
        std::vector<Cut>& cuts = PerThread<std::vector<Cut>>([] {});
        cuts.clear();
        sources.clear();
        for (std::size_t i = 0; i < exact.size(); ++i) {
            const Piece& p = exact[i].piece;
            const RingVertex m = projected[i];
            const double stray = distance(m, p.a, p.b);
            if (stray <= tolerance) {
                done.push_back(p);
                continue;
            }
            const int n = PiecesFor(stray, tolerance, byBend);
            if (n == 2) {
                const double tm = (p.t0 + p.t1) / 2;
                open.push_back(classify({p.t0, tm, p.a, m, p.depth + 1}));
                open.push_back(classify({tm, p.t1, m, p.b, p.depth + 1}));
                continue;
            }
            cuts.push_back({i, n});
            for (int k = 1; k < n; ++k)
                sources.push_back(outline(p.t0 + (p.t1 - p.t0) * k / n));
        }
        if (cuts.empty())
            continue;
        if (!project(sources, projected))
            return std::nullopt;
        std::size_t next = 0;
        for (const Cut& cut : cuts) {
            const Piece& p = exact[cut.piece].piece;
            double t0 = p.t0;
            RingVertex a = p.a;
            for (int k = 1; k <= cut.n; ++k) {
                const double t1 = k == cut.n ? p.t1 : p.t0 + (p.t1 - p.t0) * k / cut.n;
                const RingVertex b = k == cut.n ? p.b : projected[next++];
                open.push_back(classify({t0, t1, a, b, p.depth + DepthOf(cut.n)}));
                t0 = t1, a = b;
            }
        }
    }
    // The short pieces: their inner vertices found in the approximation,
    // then projected in one go.
    std::vector<double>& inner = PerThread<std::vector<double>>([] {});
    // The first and end of each piece's vertices.
    auto& innerOf = PerThread<std::vector<std::pair<std::size_t, std::size_t>>>([] {});
    inner.clear();
    innerOf.clear();
    std::sort(approximated.begin(), approximated.end(), [](const Piece& x, const Piece& y) { return x.t0 < y.t0; });
    std::optional<RingVertex> b; // the end of the piece before, the start of the next when they meet
    double bAt = -1;
    for (const Piece& p : approximated) {
        const auto a = p.t0 == bAt ? b : approximate(p.t0);
        b = approximate(p.t1);
        bAt = p.t1;
        if (!a || !b)
            return std::nullopt;
        const std::size_t first = inner.size();
        if (!Refine(approximate, p.t0, *a, p.t1, *b, distance, tolerance, byBend, p.depth, inner))
            return std::nullopt;
        innerOf.emplace_back(first, inner.size());
    }
    if (!inner.empty()) {
        sources.clear();
        for (const double t : inner)
            sources.push_back(outline(t));
        if (!project(sources, projected))
            return std::nullopt;
    }
    for (std::size_t i = 0; i < approximated.size(); ++i) {
        const Piece& p = approximated[i];
        double t0 = p.t0;
        RingVertex a = p.a;
        for (std::size_t k = innerOf[i].first; k < innerOf[i].second; ++k) {
            done.push_back({t0, inner[k], a, projected[k], p.depth});
            t0 = inner[k], a = projected[k];
        }
        done.push_back({t0, p.t1, a, p.b, p.depth});
    }
    std::sort(done.begin(), done.end(), [](const Piece& x, const Piece& y) { return x.t0 < y.t0; });
    Ring ring;
    ring.reserve(done.size() + 1);
    ring.push_back(done.front().a);
    for (const Piece& p : done)
        ring.push_back(p.b);
    ring.back() = ring.front(); // closed exactly
    return CounterClockwise(std::move(ring));
}

/// LevelRing with each piece that strays too far cut by its bend, and, for
/// a ring with a piece cut into more than two, with each such piece halved
/// as well: the ring of fewer vertices is taken (halving's on a tie).  Most
/// frames are never cut into more than halves; the ones that are are the
/// larger sheets, met by many points and kept.
std::optional<Ring> FewestRing(const Outline& outline, const Project& project, Distance distance, double tolerance,
                               const Approximate& approximate = {})
{
    cutByBend = false;
    std::optional<Ring> byBend = LevelRing(outline, project, distance, tolerance, true, approximate);
    // Cut only in halves, the ring is halving's own.
    if (!byBend || !cutByBend)
        return byBend;
    std::optional<Ring> halved = LevelRing(outline, project, distance, tolerance, false, approximate);
    return halved && halved->size() <= byBend->size() ? halved : byBend;
}

/// The point at parameter t of the outline through corners c[0] … c[3].
Source OnOutline(const Source (&c)[4], double t)
{
    if (t == std::floor(t))
        return c[static_cast<int>(t) % 4];
    const int edge = std::min(static_cast<int>(std::floor(t)), 3);
    const double s = t - edge;
    const Source a = c[edge], b = c[(edge + 1) % 4];
    return {a.a + (b.a - a.a) * s, a.b + (b.b - a.b) * s};
}

/// SjtskToGeographic through a small cache per thread: a ring asks for the
/// same plane point more than once (a corner for the ring and for the
/// approximation, a middle for the test and for the vertex, a point of a
/// Bessel frame for the round trip and for the datum shift), and the
/// answer is the same function's of the same numbers.
GeographicCoordinates Geographic(double y, double x)
{
    struct Entry {
        double y, x;
        GeographicCoordinates g;
        bool filled;
    };
    thread_local std::array<Entry, 256> entries{};
    std::uint64_t yb, xb;
    std::memcpy(&yb, &y, sizeof yb);
    std::memcpy(&xb, &x, sizeof xb);
    std::uint64_t h = (yb ^ (xb * 0x9E3779B97F4A7C15u)) * 0xBF58476D1CE4E5B9u;
    Entry& entry = entries[(h >> 56) & 0xFF];
    if (entry.filled && std::memcmp(&entry.y, &y, sizeof y) == 0 && std::memcmp(&entry.x, &x, sizeof x) == 0)
        return entry.g;
    entry = {y, x, SjtskToGeographic(y, x), true};
    return entry.g;
}

/// The datum shift from the Bessel latitude and longitude of the program's
/// own inverse projection to WGS 84 through PROJ, kept per thread at the
/// nodes of a square grid of the S-JTSK plane and interpolated between them.
/// The shift of a seven-parameter Helmert transformation is smooth: over a
/// cell of 5 km it departs from bilinear by less than 0.2 mm, so a
/// vertex costs the program's own inverse projection rather than PROJ's
/// whole pipeline, and PROJ runs once per node for all the frames of a
/// batch.
class ShiftGrid {
public:
    static constexpr double CellSize = 5000; // metres

    struct Shift {
        double latitude, longitude; // degrees
    };

    /// The shift at plane point y, x; false where a node of its cell has
    /// no WGS 84 position.
    bool At(double y, double x, Shift& shift)
    {
        const double u = y / CellSize, v = x / CellSize;
        const double i = std::floor(u), j = std::floor(v);
        if (!(std::fabs(i) < 1e6 && std::fabs(j) < 1e6))
            return false;
        // The vertices of a ring mostly fall in the cell of the one before.
        if (!(i == cellI_ && j == cellJ_)) {
            cellI_ = i, cellJ_ = j;
            const auto a = std::int64_t(i), b = std::int64_t(j);
            cell_ = {Node(a, b), Node(a + 1, b), Node(a, b + 1), Node(a + 1, b + 1)};
        }
        const auto& [n00, n10, n01, n11] = cell_;
        if (!n00 || !n10 || !n01 || !n11)
            return false;
        const double s = u - i, t = v - j;
        const auto mix = [&](double a00, double a10, double a01, double a11) {
            return (a00 * (1 - s) + a10 * s) * (1 - t) + (a01 * (1 - s) + a11 * s) * t;
        };
        shift = {mix(n00->latitude, n10->latitude, n01->latitude, n11->latitude),
                 mix(n00->longitude, n10->longitude, n01->longitude, n11->longitude)};
        return true;
    }

private:
    /// The nodes of the plane from Y 300 km and X 800 km on, 700 km each
    /// way (the territory and far around it), in an array made on first
    /// use; the others by their keys.
    static constexpr std::int64_t FirstI = 60, FirstJ = 160, Side = 140;

    std::optional<Shift> Node(std::int64_t i, std::int64_t j)
    {
        if (i >= FirstI && i < FirstI + Side && j >= FirstJ && j < FirstJ + Side) {
            if (near_.empty())
                near_.resize(std::size_t(Side * Side));
            Near& node = near_[std::size_t((i - FirstI) * Side + (j - FirstJ))];
            if (!node.made)
                node = {Make(i, j), true};
            return node.shift;
        }
        const std::uint64_t key = (std::uint64_t(i + (1 << 30)) << 32) | std::uint64_t(j + (1 << 30));
        if (const auto found = nodes_.find(key); found != nodes_.end())
            return found->second;
        if (nodes_.size() > 65536)
            nodes_.clear();
        return nodes_[key] = Make(i, j);
    }

    static std::optional<Shift> Make(std::int64_t i, std::int64_t j)
    {
        const double y = double(i) * CellSize, x = double(j) * CellSize;
        std::optional<Shift> shift;
        const GeographicCoordinates bessel = SjtskToGeographic(y, x);
        const datum::ToWgs84 wgs = datum::SjtskToWgs84(datum::PlanePoint{y, x});
        if (wgs.ok && std::isfinite(bessel.latitude) && std::isfinite(bessel.longitude))
            shift = Shift{wgs.point.latitude - bessel.latitude,
                          wgs.point.longitude - FerroToGreenwich(bessel.longitude)};
        return shift;
    }

    struct Near {
        std::optional<Shift> shift;
        bool made = false;
    };
    std::vector<Near> near_;
    std::unordered_map<std::uint64_t, std::optional<Shift>> nodes_;
    double cellI_ = std::numeric_limits<double>::quiet_NaN(), cellJ_ = cellI_;
    std::array<std::optional<Shift>, 4> cell_;
};

/// Plane points to WGS 84: the Bessel position of the program's own inverse
/// projection plus the interpolated datum shift; where the grid has no
/// shift (at the edges of the projection's band), all of them through PROJ
/// in one call.
ShiftGrid& Grid()
{
    ShiftGrid& grid = PerThread<ShiftGrid>([] {});
    return grid;
}

bool PlaneToWgs84(const std::vector<datum::PlanePoint>& plane, std::vector<RingVertex>& out)
{
    ShiftGrid& grid = Grid();
    out.resize(plane.size());
    bool shifted = true;
    for (std::size_t i = 0; i < plane.size() && shifted; ++i) {
        const GeographicCoordinates g = Geographic(plane[i].y, plane[i].x);
        ShiftGrid::Shift shift{};
        shifted = std::isfinite(g.latitude) && std::isfinite(g.longitude) && grid.At(plane[i].y, plane[i].x, shift);
        if (shifted)
            out[i] = {FerroToGreenwich(g.longitude) + shift.longitude, g.latitude + shift.latitude};
    }
    if (shifted)
        return true;
    std::vector<datum::Wgs84Point>& wgs = PerThread<std::vector<datum::Wgs84Point>>([] {});
    wgs.resize(plane.size());
    if (!datum::SjtskToWgs84(plane, wgs))
        return false;
    for (std::size_t i = 0; i < plane.size(); ++i)
        out[i] = {wgs[i].longitude, wgs[i].latitude};
    return true;
}

/// A Bessel point in the plane through the program's own projection, with
/// BesselToWgs84's round-trip check.
std::optional<datum::PlanePoint> BesselToPlane(double latitude, double longitude)
{
    const double ferro = GreenwichToFerro(longitude);
    const SjtskCoordinates plane = GeographicToSjtsk(latitude, ferro);
    if (!std::isfinite(plane.y) || !std::isfinite(plane.x))
        return std::nullopt;
    const GeographicCoordinates back = Geographic(plane.y, plane.x);
    if (!(std::fabs(back.latitude - latitude) <= 1e-8 && std::fabs(back.longitude - ferro) <= 1e-8))
        return std::nullopt;
    return datum::PlanePoint{plane.y, plane.x};
}

/// The Bessel latitudes and longitudes (Greenwich) where the program's own
/// projection returns to every point well within the 1e-8° BesselToPlane
/// asks (within 3e-9°, a third of a millimetre; the tests sample it):
/// there a Bessel point needs no round trip to show that it has a place in
/// the plane, and its WGS 84 position is the point itself plus the datum
/// shift of BesselShiftGrid.
bool InRoundTripBox(const GeographicFrame& f)
{
    return f.south >= 46 && f.north <= 53 && f.west >= 10 && f.east <= 22;
}

/// The datum shift from Bessel to WGS 84 over that box, as BesselToWgs84
/// gives it (the program's own projection to the plane, PROJ's pinned
/// transformation on), kept per thread at the nodes of a grid of 0.1° of
/// latitude and longitude and interpolated between them.  The shift of a
/// seven-parameter Helmert transformation departs from bilinear over such a
/// cell by about its size to the square times the shift over the radius of
/// the Earth, a quarter of a millimetre; so a corner costs neither the
/// projection nor PROJ, and the grid's some 8 600 nodes are made once.
class BesselShiftGrid {
public:
    static constexpr double South = 46, West = 10, CellSize = 0.1;
    static constexpr int Rows = 71, Columns = 121; // 46° … 53°, 10° … 22°

    /// The WGS 84 position of a Bessel point of the box; false where a
    /// node of its cell has none.
    bool At(double latitude, double longitude, RingVertex& out)
    {
        const double u = (latitude - South) / CellSize, v = (longitude - West) / CellSize;
        const double i = std::min(std::floor(u), double(Rows - 2)), j = std::min(std::floor(v), double(Columns - 2));
        if (!(i >= 0 && j >= 0))
            return false;
        const int r = int(i), c = int(j);
        const Node* n[4] = {&NodeAt(r, c), &NodeAt(r, c + 1), &NodeAt(r + 1, c), &NodeAt(r + 1, c + 1)};
        for (const Node* node : n)
            if (!node->ok)
                return false;
        const double s = v - j, t = u - i;
        const auto mix = [&](double Node::*part) {
            return (n[0]->*part * (1 - s) + n[1]->*part * s) * (1 - t) + (n[2]->*part * (1 - s) + n[3]->*part * s) * t;
        };
        out = {longitude + mix(&Node::longitude), latitude + mix(&Node::latitude)};
        return true;
    }

private:
    struct Node {
        double latitude = 0, longitude = 0; // the shift, degrees
        bool made = false, ok = false;
    };

    const Node& NodeAt(int r, int c)
    {
        if (nodes_.empty())
            nodes_.resize(std::size_t(Rows) * Columns);
        Node& node = nodes_[std::size_t(r) * Columns + c];
        if (!node.made) {
            node.made = true;
            const double latitude = South + r * CellSize, longitude = West + c * CellSize;
            if (const auto w = BesselToWgs84(latitude, GreenwichToFerro(longitude))) {
                node.latitude = w->latitude - latitude;
                node.longitude = w->longitude - longitude;
                node.ok = true;
            }
        }
        return node;
    }

    std::vector<Node> nodes_;
};

/// Bessel points of that box to WGS 84 through the grid; false where it has
/// no shift.
bool BoxBesselToWgs84(const std::vector<Source>& sources, std::vector<RingVertex>& out)
{
    BesselShiftGrid& grid = PerThread<BesselShiftGrid>([] {});
    out.resize(sources.size());
    for (std::size_t i = 0; i < sources.size(); ++i)
        if (!grid.At(sources[i].a, sources[i].b, out[i]))
            return false;
    return true;
}

/// The window of the plane over which PlaneEdgeBend holds: the territory
/// and some 100 km around it.
bool InBendWindow(const PlaneFrame& f)
{
    return f.yMin >= 400000 && f.yMax <= 950000 && f.xMin >= 900000 && f.xMax <= 1350000;
}

/// The closed ring of the WGS 84 corners c[0] … c[3] with, after corner i,
/// the vertex middle[i] where there is one; none when it is not
/// counter-clockwise.
std::optional<Ring> CloseRing(const RingVertex (&c)[4], const std::optional<RingVertex> (&middle)[4])
{
    Ring ring;
    ring.reserve(9);
    for (int i = 0; i < 4; ++i) {
        ring.push_back(c[i]);
        if (middle[i])
            ring.push_back(*middle[i]);
    }
    ring.push_back(c[0]);
    madeFromCorners = true;
    return CounterClockwise(std::move(ring));
}

/// The ring of a small plane frame (most of those a batch meets, and each
/// met once) without the densifier, where PlaneEdgeBend bounds each edge
/// within the tolerance whole or in halves: an edge straight whole by the
/// bound is taken so; one straight in halves is halved when its middle in
/// the approximation strays too far, as the densifier would do.  None
/// where an edge would need more pieces.
template <typename Project>
std::optional<Ring> BoundedPlaneRing(const Source (&corners)[4], const Project& project, const Approximate& approximate,
                                     double tolerance)
{
    std::vector<Source>& sources = PerThread<std::vector<Source>>([] {});
    std::vector<RingVertex>& projected = PerThread<std::vector<RingVertex>>([] {});
    sources.assign(std::begin(corners), std::end(corners));
    if (!project(sources, projected))
        return std::nullopt;
    const RingVertex c[4] = {projected[0], projected[1], projected[2], projected[3]};
    sources.clear();
    // East and north metres as DistanceFromChord counts them, with the east
    // scale of the south-western corner for all four edges (over a small
    // frame it changes by less than the bound's margin), and the bend at
    // the latitude farthest from the equator.
    const double north = EarthRadius * Degree;
    const double east = std::cos(c[0].y * Degree) * north;
    const double tanLatitude =
        std::tan(std::min(std::max({std::fabs(c[0].y), std::fabs(c[1].y), std::fabs(c[2].y), std::fabs(c[3].y)}),
                          80.0) * Degree);
    bool halved[4] = {};
    for (int edge = 0; edge < 4; ++edge) {
        const RingVertex a = c[edge], b = c[(edge + 1) % 4];
        const double dx = (b.x - a.x) * east, dy = (b.y - a.y) * north;
        const double length = std::sqrt(dx * dx + dy * dy);
        if (!(length > 0))
            return std::nullopt;
        const double bend = BendOf(tanLatitude, std::fabs(dx) / length, length);
        if (bend <= tolerance)
            continue;
        if (!(bend / 4 <= tolerance))
            return std::nullopt;
        const auto from = approximate(edge), to = approximate(edge + 1), middle = approximate(edge + 0.5);
        if (!from || !to || !middle)
            return std::nullopt;
        if (WgsDistance(*middle, *from, *to) > tolerance) {
            halved[edge] = true;
            sources.push_back(OnOutline(corners, edge + 0.5));
        }
    }
    std::optional<RingVertex> middles[4];
    if (!sources.empty()) {
        if (!project(sources, projected))
            return std::nullopt;
        std::size_t next = 0;
        for (int edge = 0; edge < 4; ++edge)
            if (halved[edge])
                middles[edge] = projected[next++];
    }
    return CloseRing(c, middles);
}

} // namespace

double PlaneEdgeBend(double latitude, double sinAzimuth, double length)
{
    // The Křovák projection is conformal: a straight line of the plane is,
    // on the ellipsoid, a curve whose geodesic curvature is the gradient of
    // the logarithm of the projection's scale across it; over the window
    // (at most some 300 km from the projection's true parallel, the scale
    // within 1e-4 of 0.9999) that stays under 0.05 / R.  Drawn in
    // longitude and latitude with the east metres of one latitude (as
    // DistanceFromChord measures), a curve heading at azimuth α turns
    // besides by sin α (1 + cos² α) tan φ / R: by sin α tan φ / R against
    // the meridians, which the drawing keeps parallel, and by the drawing's
    // east scale changing with the latitude.  So the curve bends by at most
    // κ = (sin α (1 + cos² α) tan φ + 0.05) / R, and its middle strays from
    // the chord by at most κ L² / 8; R is the least radius of curvature of
    // the ellipsoid (6 335 km), and κ is taken a twentieth larger and the
    // scale's term twice for the latitude's and the azimuth's change along
    // the edge.
    return BendOf(std::tan(std::min(std::fabs(latitude), 80.0) * Degree), sinAzimuth, length);
}

std::optional<Ring> MakeRing(const PlaneFrame& frame, RingCrs crs, double tolerance)
{
    // Y grows westward and X southward: the south-western corner is the one
    // of the highest Y and X.
    const Source corners[4] = {{frame.yMax, frame.xMax}, {frame.yMin, frame.xMax},
                               {frame.yMin, frame.xMin}, {frame.yMax, frame.xMin}};
    if (crs == RingCrs::Epsg5514) {
        Ring ring;
        for (const Source& c : corners)
            ring.push_back({-c.a, -c.b});
        ring.push_back(ring.front());
        return ring;
    }
    const auto project = [](const std::vector<Source>& sources, std::vector<RingVertex>& out) {
        std::vector<datum::PlanePoint>& plane = PerThread<std::vector<datum::PlanePoint>>([] {});
        plane.resize(sources.size());
        for (std::size_t i = 0; i < sources.size(); ++i)
            plane[i] = {sources[i].a, sources[i].b};
        return PlaneToWgs84(plane, out);
    };
    // The approximation: the Bessel latitude and longitude of the
    // program's own inverse projection.
    const Approximate bessel = [&](double t) -> std::optional<RingVertex> {
        const Source p = OnOutline(corners, t);
        const GeographicCoordinates g = Geographic(p.a, p.b);
        if (!std::isfinite(g.latitude) || !std::isfinite(g.longitude))
            return std::nullopt;
        return RingVertex{FerroToGreenwich(g.longitude), g.latitude};
    };
    if (InBendWindow(frame)) {
        if (auto ring = BoundedPlaneRing(corners, project, bessel, tolerance))
            return ring;
    }
    return FewestRing([&](double t) { return OnOutline(corners, t); }, project, WgsDistance, tolerance, bessel);
}

/// The WGS 84 ring of a graticule frame whose corners `project` takes
/// there.  The approximation is the frame's own Bessel latitude and
/// longitude, in which its edges are straight: a frame whose edges are all
/// shorter than ApproximatePieceLength is so its four corners, since in the
/// approximation no middle strays; any other is the fewest-vertex ring.
std::optional<Ring> CornersOrFewestWgs84Ring(const GeographicFrame& frame, const Source (&corners)[4],
                                             const Project& project, double tolerance)
{
    {
        std::vector<Source>& sources = PerThread<std::vector<Source>>([] {});
        std::vector<RingVertex>& projected = PerThread<std::vector<RingVertex>>([] {});
        sources.assign(std::begin(corners), std::end(corners));
        if (!project(sources, projected))
            return std::nullopt;
        const RingVertex c[4] = {projected[0], projected[1], projected[2], projected[3]};
        // A frame of at most 0.1° by 0.15° has edges of at most 12 km.
        const bool small = frame.north - frame.south <= 0.1 && frame.east - frame.west <= 0.15;
        bool straight = true;
        for (int edge = 0; edge < 4 && !small; ++edge)
            straight = straight && Length(c[edge], c[(edge + 1) % 4], WgsDistance) <= ApproximatePieceLength;
        if (straight)
            return CloseRing(c, {});
    }
    const Approximate bessel = [&](double t) -> std::optional<RingVertex> {
        const Source p = OnOutline(corners, t);
        return RingVertex{p.b, p.a};
    };
    return FewestRing([&](double t) { return OnOutline(corners, t); }, project, WgsDistance, tolerance, bessel);
}

std::optional<Ring> MakeRing(const GeographicFrame& frame, RingCrs crs, double tolerance)
{
    const Source corners[4] = {{frame.south, frame.west}, {frame.south, frame.east},
                               {frame.north, frame.east}, {frame.north, frame.west}};
    const auto toPlane = [](const std::vector<Source>& sources, std::vector<datum::PlanePoint>& plane) {
        plane.resize(sources.size());
        for (std::size_t i = 0; i < sources.size(); ++i) {
            const auto p = BesselToPlane(sources[i].a, sources[i].b);
            if (!p)
                return false;
            plane[i] = *p;
        }
        return true;
    };
    const Outline outline = [&](double t) { return OnOutline(corners, t); };
    if (crs == RingCrs::Epsg5514) {
        return FewestRing(outline,
                          [&](const std::vector<Source>& sources, std::vector<RingVertex>& out) {
                             auto& plane = PerThread<std::vector<datum::PlanePoint>>([] {});
                             if (!toPlane(sources, plane))
                                 return false;
                             out.resize(plane.size());
                             for (std::size_t i = 0; i < plane.size(); ++i)
                                 out[i] = {-plane[i].y, -plane[i].x};
                             return true;
                         },
                         PlaneDistance, tolerance);
    }
    const bool inBox = InRoundTripBox(frame);
    const auto project = [&](const std::vector<Source>& sources, std::vector<RingVertex>& out) {
        if (inBox && BoxBesselToWgs84(sources, out))
            return true;
        std::vector<datum::PlanePoint>& plane = PerThread<std::vector<datum::PlanePoint>>([] {});
        return toPlane(sources, plane) && PlaneToWgs84(plane, out);
    };
    return CornersOrFewestWgs84Ring(frame, corners, project, tolerance);
}

std::optional<Ring> MakePulkovoRing(const GeographicFrame& frame, RingCrs crs, double tolerance)
{
    // A frame on Pulkovo 1942(83) goes to WGS 84 through EPSG:15998, and on
    // to the plane through the pinned S-JTSK operation.  Its edges are
    // straight in Pulkovo latitude and longitude and curved in both WGS 84
    // and the plane, so they are densified in the ring's own system, every
    // middle taken through PROJ.
    const Source corners[4] = {{frame.south, frame.west}, {frame.south, frame.east},
                               {frame.north, frame.east}, {frame.north, frame.west}};
    const Outline outline = [&](double t) { return OnOutline(corners, t); };
    const Project project = [crs](const std::vector<Source>& sources, std::vector<RingVertex>& out) {
        out.resize(sources.size());
        for (std::size_t i = 0; i < sources.size(); ++i) {
            const datum::ToGeographic w = datum::PulkovoToWgs84(sources[i].a, sources[i].b);
            if (!w.ok)
                return false;
            if (crs == RingCrs::Wgs84) {
                out[i] = {w.longitude, w.latitude};
                continue;
            }
            const datum::ToPlane plane = datum::Wgs84ToSjtsk({w.latitude, w.longitude});
            if (!plane.ok || !std::isfinite(plane.point.y) || !std::isfinite(plane.point.x))
                return false;
            out[i] = {-plane.point.y, -plane.point.x};
        }
        return true;
    };
    return FewestRing(outline, project, crs == RingCrs::Wgs84 ? WgsDistance : PlaneDistance, tolerance);
}

std::optional<datum::Wgs84Point> DistantBesselToWgs84(double latitude, double longitudeFerro)
{
    // EPSG:4156 counts longitudes from Greenwich, EPSG's Ferro lying 17°40′ W of it.
    const datum::ToWgs84 w = datum::BesselPointToWgs84(latitude, longitudeFerro - EpsgFerroOffset);
    if (!w.ok)
        return std::nullopt;
    return w.point;
}

namespace {

/// DistantBesselToWgs84 of a point of a frame's outline (longitude east of
/// Greenwich) through a small cache per thread: the densifier takes a
/// middle it tested as a vertex, and the nested sheets of a point share
/// corners, so a ring asks PROJ for the same point more than once, and the
/// answer is the same.
std::optional<RingVertex> DistantVertex(double latitude, double longitude)
{
    struct Entry {
        double latitude, longitude;
        std::optional<RingVertex> vertex;
        bool filled;
    };
    thread_local std::array<Entry, 256> entries{};
    std::uint64_t a, b;
    std::memcpy(&a, &latitude, sizeof a);
    std::memcpy(&b, &longitude, sizeof b);
    Entry& entry = entries[(((a ^ (b * 0x9E3779B97F4A7C15u)) * 0xBF58476D1CE4E5B9u) >> 56) & 0xFF];
    if (entry.filled && std::memcmp(&entry.latitude, &latitude, sizeof latitude) == 0
        && std::memcmp(&entry.longitude, &longitude, sizeof longitude) == 0)
        return entry.vertex;
    std::optional<RingVertex> vertex;
    if (const auto w = DistantBesselToWgs84(latitude, GreenwichToFerro(longitude)))
        vertex = RingVertex{w->longitude, w->latitude};
    entry = {latitude, longitude, vertex, true};
    return vertex;
}

} // namespace

std::optional<Ring> MakeDistantRing(const GeographicFrame& frame, double tolerance)
{
    const Source corners[4] = {{frame.south, frame.west}, {frame.south, frame.east},
                               {frame.north, frame.east}, {frame.north, frame.west}};
    const Project project = [](const std::vector<Source>& sources, std::vector<RingVertex>& out) {
        out.resize(sources.size());
        for (std::size_t i = 0; i < sources.size(); ++i) {
            const auto w = DistantVertex(sources[i].a, sources[i].b);
            if (!w)
                return false;
            out[i] = *w;
        }
        return true;
    };
    return CornersOrFewestWgs84Ring(frame, corners, project, tolerance);
}

namespace {

struct RingKey {
    bool geographic;
    bool pulkovo;
    RingCrs crs;
    double v[4];
    bool distant = false; ///< a ring of MakeDistantRing
    bool operator==(const RingKey& o) const
    {
        return geographic == o.geographic && pulkovo == o.pulkovo && crs == o.crs && distant == o.distant
               && std::memcmp(v, o.v, sizeof v) == 0;
    }
};

struct RingKeyHash {
    std::size_t operator()(const RingKey& k) const
    {
        std::size_t h = ((k.geographic ? 1u : 0u) * 4 + (k.pulkovo ? 2u : 0u) + (k.distant ? 1u : 0u)) * 31
                        + static_cast<std::size_t>(k.crs);
        for (const double d : k.v) {
            std::uint64_t bits;
            std::memcpy(&bits, &d, sizeof bits);
            h = h * 1000003u ^ static_cast<std::size_t>(bits ^ (bits >> 29));
        }
        return h;
    }
};

/// The rings met lately on one thread, in two generations: a ring found in
/// the older one moves to the newer, and when the newer is full the older
/// goes.  The rings that neighbouring points keep sharing (the larger
/// sheets) so stay, however many small ones a batch meets.
class RingCache {
public:
    std::shared_ptr<const Ring>* Find(const RingKey& key)
    {
        if (const auto found = newer_.find(key); found != newer_.end())
            return &found->second;
        if (const auto found = older_.find(key); found != older_.end())
            return &Insert(key, found->second);
        return nullptr;
    }
    std::shared_ptr<const Ring>& Insert(const RingKey& key, std::shared_ptr<const Ring> ring)
    {
        if (newer_.size() >= Generation) {
            older_ = std::move(newer_);
            newer_.clear();
        }
        return newer_[key] = std::move(ring);
    }

private:
    static constexpr std::size_t Generation = 4096;
    std::unordered_map<RingKey, std::shared_ptr<const Ring>, RingKeyHash> newer_, older_;
};

/// This thread's rings, of every kind.
RingCache& Rings()
{
    RingCache& cache = PerThread<RingCache>([] {});
    return cache;
}

} // namespace

std::shared_ptr<const Ring> DistantSheetRing(const SheetRecord& sheet, bool* kept)
{
    if (!sheet.geographicFrame || sheet.pulkovo)
        return nullptr;
    const GeographicFrame& f = *sheet.geographicFrame;
    RingKey key{true, false, RingCrs::Wgs84, {f.south, f.north, f.west, f.east}};
    key.distant = true;
    if (kept)
        *kept = true;
    if (const auto* found = Rings().Find(key))
        return *found;
    madeFromCorners = false;
    std::optional<Ring> ring = MakeDistantRing(f);
    auto shared = ring ? std::make_shared<const Ring>(std::move(*ring)) : nullptr;
    if (shared && madeFromCorners) {
        if (kept)
            *kept = false;
        return shared;
    }
    return Rings().Insert(key, std::move(shared));
}

bool RingMadeAnew(const SheetRecord& sheet, RingCrs crs)
{
    // The small frames that are made from their corners (or are their
    // corners, a plane frame in EPSG:5514) are not kept: they are not
    // looked for either.  The others, in EPSG:5514 an IMW frame of any
    // size, are dear to make and kept.
    const auto smallPlane = [](const PlaneFrame& f) { return f.yMax - f.yMin <= 2600 && f.xMax - f.xMin <= 2600; };
    const auto smallImw = [](const GeographicFrame& f) { return f.north - f.south <= 0.1 && f.east - f.west <= 0.15; };
    if (sheet.planeFrame)
        return smallPlane(*sheet.planeFrame) && (crs == RingCrs::Epsg5514 || InBendWindow(*sheet.planeFrame));
    if (sheet.geographicFrame)
        return crs == RingCrs::Wgs84 && !sheet.pulkovo && smallImw(*sheet.geographicFrame);
    return false;
}

std::shared_ptr<const Ring> SheetRing(const SheetRecord& sheet, RingCrs crs, bool* kept)
{
    RingKey key{};
    key.crs = crs;
    if (sheet.planeFrame) {
        const PlaneFrame& f = *sheet.planeFrame;
        key = {false, false, crs, {f.yMin, f.yMax, f.xMin, f.xMax}};
    } else if (sheet.geographicFrame) {
        const GeographicFrame& f = *sheet.geographicFrame;
        key = {true, sheet.pulkovo, crs, {f.south, f.north, f.west, f.east}};
    } else {
        return nullptr;
    }
    RingCache& cache = Rings();
    if (kept)
        *kept = true;
    const bool small = RingMadeAnew(sheet, crs);
    if (!small) {
        if (const auto* found = cache.Find(key))
            return *found;
    }
    madeFromCorners = false;
    std::optional<Ring> ring = sheet.planeFrame ? MakeRing(*sheet.planeFrame, crs)
                               : sheet.pulkovo  ? MakePulkovoRing(*sheet.geographicFrame, crs)
                                                : MakeRing(*sheet.geographicFrame, crs);
    auto shared = ring ? std::make_shared<const Ring>(std::move(*ring)) : nullptr;
    // A ring made from its corners is made again when met again, so that
    // the rings kept are those that are dear to make: a batch meets a new
    // small sheet at almost every point, and would otherwise push the
    // larger ones out before their neighbours come.
    if (small || (shared && madeFromCorners)) {
        if (kept)
            *kept = false;
        return shared;
    }
    return cache.Insert(key, std::move(shared));
}

bool PulkovoFrameAbroad(const SheetRecord& sheet)
{
    if (!sheet.pulkovo || !sheet.geographicFrame)
        return false;
    // The frames around the territory, well inside the projection's band,
    // have their place in the plane; only the others are put to the test
    // of a ring there, which costs as much as the WGS 84 ring.
    const GeographicFrame& f = *sheet.geographicFrame;
    if (f.south >= 46 && f.north <= 53 && f.west >= 10 && f.east <= 22)
        return false;
    return !SheetRing(sheet, RingCrs::Epsg5514);
}

} // namespace kladomer::sheetexport
