// The edges of all rings are swept along the axis on which they are
// shortest, so that the edges in the sweep at once stay few even for long
// thin shapes (a comb of a thousand teeth); each new edge is tested against
// those it overlaps.  Holes are placed by casting a ray from a point of each
// against every ring, the rings' edges taken in the order of the points.

#include "series/polygoncheck.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <unordered_set>

namespace kladomer {
namespace {

std::string RingName(std::size_t ring)
{
    return ring == 0 ? "vnější hranice" : "díra " + std::to_string(ring);
}

std::string Capitalised(std::string text)
{
    if (text.starts_with("v"))
        text[0] = 'V';
    else if (text.starts_with("d"))
        text[0] = 'D';
    return text;
}

// A ring with consecutive repeats taken as one: its vertices, the last
// repeating the first, and where each stands in the ring as read.
struct Plain {
    std::vector<RingVertex> v;
    std::vector<std::size_t> at; // 0-based place in the ring as read
    std::size_t edges() const { return v.size() - 1; }
};

double Orient(const RingVertex& a, const RingVertex& b, const RingVertex& c)
{
    return (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x);
}

bool Within(const RingVertex& a, const RingVertex& b, const RingVertex& p)
{
    return std::min(a.x, b.x) <= p.x && p.x <= std::max(a.x, b.x) && std::min(a.y, b.y) <= p.y
           && p.y <= std::max(a.y, b.y);
}

enum class Meeting { None, Touch, Cross, Overlap };

Meeting Meet(const RingVertex& p1, const RingVertex& p2, const RingVertex& q1, const RingVertex& q2)
{
    const double d1 = Orient(q1, q2, p1), d2 = Orient(q1, q2, p2);
    const double d3 = Orient(p1, p2, q1), d4 = Orient(p1, p2, q2);
    if (((d1 > 0 && d2 < 0) || (d1 < 0 && d2 > 0)) && ((d3 > 0 && d4 < 0) || (d3 < 0 && d4 > 0)))
        return Meeting::Cross;
    if (d1 == 0 && d2 == 0 && d3 == 0 && d4 == 0) {
        // On one line: how far they overlap along its longer extent.
        const bool alongX = std::fabs(p2.x - p1.x) + std::fabs(q2.x - q1.x) >= std::fabs(p2.y - p1.y) + std::fabs(q2.y - q1.y);
        const auto c = [&](const RingVertex& p) { return alongX ? p.x : p.y; };
        const double overlap = std::min(std::max(c(p1), c(p2)), std::max(c(q1), c(q2)))
                               - std::max(std::min(c(p1), c(p2)), std::min(c(q1), c(q2)));
        return overlap > 0 ? Meeting::Overlap : overlap == 0 ? Meeting::Touch : Meeting::None;
    }
    if ((d1 == 0 && Within(q1, q2, p1)) || (d2 == 0 && Within(q1, q2, p2)) || (d3 == 0 && Within(p1, p2, q1))
        || (d4 == 0 && Within(p1, p2, q2)))
        return Meeting::Touch;
    return Meeting::None;
}

std::string EdgeName(const Plain& ring, std::size_t edge, std::size_t readSize)
{
    const std::size_t from = ring.at[edge] + 1;
    const std::size_t to = edge + 1 == ring.edges() ? readSize : ring.at[edge + 1] + 1;
    return "hrana od vrcholu " + std::to_string(from) + " k vrcholu " + std::to_string(to);
}

} // namespace

std::string CheckPolygon(const CheckedPolygon& polygon)
{
    if (polygon.empty())
        return "polygon nemá žádnou hranici";
    std::vector<Plain> rings(polygon.size());
    for (std::size_t k = 0; k < polygon.size(); ++k) {
        const std::vector<RingVertex>& read = polygon[k];
        const std::string name = RingName(k);
        for (std::size_t i = 0; i < read.size(); ++i)
            if (!std::isfinite(read[i].x) || !std::isfinite(read[i].y))
                return name + ", vrchol " + std::to_string(i + 1) + ": souřadnice není konečné číslo";
        if (read.size() < 4)
            return Capitalised(name) + " má jen " + std::to_string(read.size())
                   + " vrcholy; uzavřená hranice má nejméně čtyři (poslední opakuje první)";
        if (!(read.front() == read.back()))
            return Capitalised(name) + " není uzavřená: poslední vrchol není roven prvnímu";
        Plain& plain = rings[k];
        for (std::size_t i = 0; i < read.size(); ++i)
            if (plain.v.empty() || !(plain.v.back() == read[i])) {
                plain.v.push_back(read[i]);
                plain.at.push_back(i);
            }
        if (plain.v.size() < 4)
            return Capitalised(name) + " nemá tři různé vrcholy";
        // A ring whose signed area is 0 yet has vertices off one line
        // crosses itself, which the sweep below names.
        bool straight = true;
        for (std::size_t i = 2; i + 1 < plain.v.size() && straight; ++i)
            straight = Orient(plain.v[0], plain.v[1], plain.v[i]) == 0;
        if (straight)
            return Capitalised(name) + " nemá plochu: všechny její vrcholy leží na jedné přímce";
    }

    // The sweep axis: the one along which the edges are shortest for the
    // extent of the polygon.
    double sumX = 0, sumY = 0, x0 = INFINITY, x1 = -INFINITY, y0 = INFINITY, y1 = -INFINITY;
    std::size_t edgeCount = 0;
    for (const Plain& ring : rings)
        for (std::size_t i = 0; i < ring.edges(); ++i) {
            sumX += std::fabs(ring.v[i + 1].x - ring.v[i].x);
            sumY += std::fabs(ring.v[i + 1].y - ring.v[i].y);
            x0 = std::min(x0, ring.v[i].x), x1 = std::max(x1, ring.v[i].x);
            y0 = std::min(y0, ring.v[i].y), y1 = std::max(y1, ring.v[i].y);
            ++edgeCount;
        }
    const bool sweepX = sumX * (y1 - y0) <= sumY * (x1 - x0);
    const auto u = [&](const RingVertex& p) { return sweepX ? p.x : p.y; };
    const auto w = [&](const RingVertex& p) { return sweepX ? p.y : p.x; };

    struct Edge {
        double uMin;
        std::uint32_t ring, index;
    };
    std::vector<Edge> edges;
    edges.reserve(edgeCount);
    for (std::size_t k = 0; k < rings.size(); ++k)
        for (std::size_t i = 0; i < rings[k].edges(); ++i)
            edges.push_back({std::min(u(rings[k].v[i]), u(rings[k].v[i + 1])), static_cast<std::uint32_t>(k),
                             static_cast<std::uint32_t>(i)});
    std::sort(edges.begin(), edges.end(), [](const Edge& a, const Edge& b) { return a.uMin < b.uMin; });

    const auto ends = [&](const Edge& e) -> std::pair<const RingVertex&, const RingVertex&> {
        const Plain& r = rings[e.ring];
        return {r.v[e.index], r.v[e.index + 1]};
    };
    struct Active {
        double uMax, wMin, wMax;
        std::uint32_t edge;
    };
    std::vector<Active> active;
    for (std::uint32_t n = 0; n < edges.size(); ++n) {
        const Edge& e = edges[n];
        const auto [p1, p2] = ends(e);
        const double wMin = std::min(w(p1), w(p2)), wMax = std::max(w(p1), w(p2));
        std::erase_if(active, [&](const Active& a) { return a.uMax < e.uMin; });
        for (const Active& a : active) {
            if (a.wMax < wMin || a.wMin > wMax)
                continue;
            const Edge& f = edges[a.edge];
            const auto [q1, q2] = ends(f);
            const Meeting meeting = Meet(p1, p2, q1, q2);
            if (meeting == Meeting::None)
                continue;
            const Plain& ring = rings[e.ring];
            const std::size_t m = ring.edges();
            const std::string here = EdgeName(ring, e.index, polygon[e.ring].size());
            const std::string there = EdgeName(rings[f.ring], f.index, polygon[f.ring].size());
            if (e.ring == f.ring) {
                const bool adjacent = (e.index + 1) % m == f.index || (f.index + 1) % m == e.index;
                if (adjacent && meeting != Meeting::Overlap)
                    continue;
                const std::string name = Capitalised(RingName(e.ring));
                if (adjacent)
                    return name + " se vrací po vlastní hraně: " + here + " a " + there;
                return name + (meeting == Meeting::Cross ? " protíná sama sebe: " : " se sama sebe dotýká: ") + here
                       + " a " + there;
            }
            if (meeting == Meeting::Touch)
                continue; // rings may touch at a point
            const std::uint32_t a1 = std::min(e.ring, f.ring), a2 = std::max(e.ring, f.ring);
            const std::string other = meeting == Meeting::Cross
                                          ? (a1 == 0 ? " protíná vnější hranici" : " protíná díru " + std::to_string(a1))
                                          : (a1 == 0 ? " sdílí kus hrany s vnější hranicí"
                                                     : " sdílí kus hrany s dírou " + std::to_string(a1));
            return Capitalised(RingName(a2)) + other + ": " + (e.ring == a2 ? here + " a " + there : there + " a " + here);
        }
        active.push_back({std::max(u(p1), u(p2)), wMin, wMax, n});
    }

    // Each hole by a point of it (the middle of its first edge, which lies
    // on no other ring now that no two rings cross or share an edge): inside
    // the outer ring, outside every other hole.
    const std::size_t holes = rings.size() - 1;
    if (holes == 0)
        return {};
    struct Probe {
        double x, y;
        std::uint32_t hole;
    };
    std::vector<Probe> probes;
    for (std::uint32_t k = 1; k <= holes; ++k) {
        const RingVertex& a = rings[k].v[0];
        const RingVertex& b = rings[k].v[1];
        probes.push_back({a.x + (b.x - a.x) / 2, a.y + (b.y - a.y) / 2, k});
    }
    std::sort(probes.begin(), probes.end(), [](const Probe& a, const Probe& b) { return a.x < b.x; });
    std::vector<bool> inShell(holes + 1, false);
    std::unordered_set<std::uint64_t> inHole; // hole << 32 | other hole, toggled per crossing
    for (std::uint32_t k = 0; k < rings.size(); ++k) {
        const Plain& ring = rings[k];
        for (std::size_t i = 0; i < ring.edges(); ++i) {
            const RingVertex& a = ring.v[i];
            const RingVertex& b = ring.v[i + 1];
            if (a.x == b.x)
                continue;
            const double lo = std::min(a.x, b.x), hi = std::max(a.x, b.x);
            auto it = std::lower_bound(probes.begin(), probes.end(), lo,
                                       [](const Probe& p, double x) { return p.x < x; });
            for (; it != probes.end() && it->x < hi; ++it) {
                if (it->hole == k)
                    continue;
                // Where the edge crosses the probe's vertical, above the probe?
                const double y = a.y + (it->x - a.x) / (b.x - a.x) * (b.y - a.y);
                if (y <= it->y)
                    continue;
                if (k == 0) {
                    inShell[it->hole] = !inShell[it->hole];
                } else {
                    const std::uint64_t key = static_cast<std::uint64_t>(it->hole) << 32 | k;
                    if (!inHole.erase(key))
                        inHole.insert(key);
                }
            }
        }
    }
    for (std::uint32_t k = 1; k <= holes; ++k)
        if (!inShell[k])
            return Capitalised(RingName(k)) + " neleží uvnitř vnější hranice";
    if (!inHole.empty()) {
        const std::uint64_t key = *std::min_element(inHole.begin(), inHole.end());
        return Capitalised(RingName(key >> 32)) + " leží uvnitř díry " + std::to_string(key & 0xffffffffu);
    }
    return {};
}

} // namespace kladomer
