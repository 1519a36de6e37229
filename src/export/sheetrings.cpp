#include "export/sheetrings.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <functional>
#include <unordered_map>

#include "geodesy/angles.h"
#include "geodesy/krovak.h"

namespace kladomer::sheetexport {
namespace {

constexpr int kMaxDepth = 16; // as FrameRing: at most 65 536 pieces an edge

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
    RingVertex a, b;
    int depth;
};

/// The ring through the four corners, each edge halved level by level: the
/// middles of all pieces of a level are projected together.
std::optional<Ring> LevelRing(const Outline& outline, const Project& project, Distance distance,
                              double tolerance)
{
    std::vector<Source> sources;
    std::vector<RingVertex> projected;
    for (int corner = 0; corner < 4; ++corner)
        sources.push_back(outline(corner));
    for (int edge = 0; edge < 4; ++edge)
        sources.push_back(outline(edge + 0.5));
    if (!project(sources, projected))
        return std::nullopt;
    std::vector<Piece> pieces; // in order along the outline
    std::vector<RingVertex> middles;
    for (int edge = 0; edge < 4; ++edge) {
        pieces.push_back({double(edge), double(edge + 1), projected[edge], projected[(edge + 1) % 4], 0});
        middles.push_back(projected[4 + edge]);
    }
    std::vector<char> done(pieces.size(), 0);
    for (;;) {
        std::vector<Piece> next;
        std::vector<char> nextDone;
        sources.clear();
        for (std::size_t i = 0; i < pieces.size(); ++i) {
            const Piece& p = pieces[i];
            if (done[i] || p.depth >= kMaxDepth || distance(middles[i], p.a, p.b) <= tolerance) {
                next.push_back(p);
                nextDone.push_back(1);
                continue;
            }
            const double tm = (p.t0 + p.t1) / 2;
            next.push_back({p.t0, tm, p.a, middles[i], p.depth + 1});
            next.push_back({tm, p.t1, middles[i], p.b, p.depth + 1});
            nextDone.push_back(0);
            nextDone.push_back(0);
            // The halves are tested at their own middles, unless they are at
            // the depth where FrameRing stops testing.
            if (p.depth + 1 < kMaxDepth) {
                sources.push_back(outline((p.t0 + tm) / 2));
                sources.push_back(outline((tm + p.t1) / 2));
            }
        }
        if (sources.empty() && std::all_of(nextDone.begin(), nextDone.end(), [](char c) { return c != 0; })) {
            pieces = std::move(next);
            break;
        }
        if (!sources.empty() && !project(sources, projected))
            return std::nullopt;
        middles.assign(next.size(), RingVertex{});
        std::size_t k = 0;
        for (std::size_t i = 0; i < next.size(); ++i) {
            if (nextDone[i])
                continue;
            if (next[i].depth >= kMaxDepth)
                nextDone[i] = 1;
            else
                middles[i] = projected[k++];
        }
        pieces = std::move(next);
        done = std::move(nextDone);
    }
    Ring ring;
    ring.reserve(pieces.size() + 1);
    ring.push_back(pieces.front().a);
    for (const Piece& p : pieces)
        ring.push_back(p.b);
    ring.back() = ring.front(); // closed exactly
    double area = 0;
    for (std::size_t i = 0; i + 1 < ring.size(); ++i)
        area += ring[i].x * ring[i + 1].y - ring[i + 1].x * ring[i].y;
    if (!(area > 0))
        return std::nullopt;
    return ring;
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

/// Plane points to WGS 84 in one PROJ call.
bool PlaneToWgs84(const std::vector<datum::PlanePoint>& plane, std::vector<RingVertex>& out)
{
    thread_local std::vector<datum::Wgs84Point> wgs;
    wgs.resize(plane.size());
    if (!datum::SjtskToWgs84(plane, wgs))
        return false;
    out.resize(plane.size());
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
    const GeographicCoordinates back = SjtskToGeographic(plane.y, plane.x);
    if (!(std::fabs(back.latitude - latitude) <= 1e-8 && std::fabs(back.longitude - ferro) <= 1e-8))
        return std::nullopt;
    return datum::PlanePoint{plane.y, plane.x};
}

} // namespace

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
    return LevelRing([&](double t) { return OnOutline(corners, t); },
                     [](const std::vector<Source>& sources, std::vector<RingVertex>& out) {
                         thread_local std::vector<datum::PlanePoint> plane;
                         plane.resize(sources.size());
                         for (std::size_t i = 0; i < sources.size(); ++i)
                             plane[i] = {sources[i].a, sources[i].b};
                         return PlaneToWgs84(plane, out);
                     },
                     WgsDistance, tolerance);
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
        return LevelRing(outline,
                         [&](const std::vector<Source>& sources, std::vector<RingVertex>& out) {
                             thread_local std::vector<datum::PlanePoint> plane;
                             if (!toPlane(sources, plane))
                                 return false;
                             out.resize(plane.size());
                             for (std::size_t i = 0; i < plane.size(); ++i)
                                 out[i] = {-plane[i].y, -plane[i].x};
                             return true;
                         },
                         PlaneDistance, tolerance);
    }
    return LevelRing(outline,
                     [&](const std::vector<Source>& sources, std::vector<RingVertex>& out) {
                         thread_local std::vector<datum::PlanePoint> plane;
                         return toPlane(sources, plane) && PlaneToWgs84(plane, out);
                     },
                     WgsDistance, tolerance);
}

namespace {

struct RingKey {
    bool geographic;
    RingCrs crs;
    double v[4];
    bool operator==(const RingKey& o) const
    {
        return geographic == o.geographic && crs == o.crs && std::memcmp(v, o.v, sizeof v) == 0;
    }
};

struct RingKeyHash {
    std::size_t operator()(const RingKey& k) const
    {
        std::size_t h = (k.geographic ? 1u : 0u) * 31 + static_cast<std::size_t>(k.crs);
        for (const double d : k.v) {
            std::uint64_t bits;
            std::memcpy(&bits, &d, sizeof bits);
            h = h * 1000003u ^ static_cast<std::size_t>(bits ^ (bits >> 29));
        }
        return h;
    }
};

/// Frames kept per thread; when full the cache starts afresh, so it stays
/// small however many sheets a batch meets.
constexpr std::size_t kCachedRings = 1024;

} // namespace

std::shared_ptr<const Ring> SheetRing(const SheetRecord& sheet, RingCrs crs)
{
    RingKey key{};
    key.crs = crs;
    if (sheet.planeFrame) {
        const PlaneFrame& f = *sheet.planeFrame;
        key = {false, crs, {f.yMin, f.yMax, f.xMin, f.xMax}};
    } else if (sheet.geographicFrame) {
        const GeographicFrame& f = *sheet.geographicFrame;
        key = {true, crs, {f.south, f.north, f.west, f.east}};
    } else {
        return nullptr;
    }
    thread_local std::unordered_map<RingKey, std::shared_ptr<const Ring>, RingKeyHash> cache;
    if (const auto found = cache.find(key); found != cache.end())
        return found->second;
    std::optional<Ring> ring = sheet.planeFrame ? MakeRing(*sheet.planeFrame, crs) : MakeRing(*sheet.geographicFrame, crs);
    std::shared_ptr<const Ring> shared = ring ? std::make_shared<const Ring>(std::move(*ring)) : nullptr;
    if (cache.size() >= kCachedRings)
        cache.clear();
    cache.emplace(key, shared);
    return shared;
}

} // namespace kladomer::sheetexport
