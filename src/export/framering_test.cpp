// The densified frames in WGS 84: how far the straight pieces between the
// vertices stray from the true frame, measured by sampling every piece and
// taking the samples back into the frame's own system.

#include "export/framering.h"
#include "export/sheetrings.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <numbers>
#include <vector>

#include "geodesy/angles.h"
#include "geodesy/krovak.h"

namespace kladomer::sheetexport {
namespace {

constexpr double DegreeOnGround = 6371008.8 * std::numbers::pi / 180; // metres

// Measure only ever raises these values, so one object gathers the worst case over many rings.
struct Stray {
    double worst = 0;     // metres from the true frame, over all samples
    std::size_t vertices = 0;
};

// Samples per straight piece of the ring.
constexpr int Samples = 32;

template <typename Distance>
void Measure(const std::vector<datum::Wgs84Point>& ring, Distance distanceToFrame, Stray& stray)
{
    stray.vertices = std::max(stray.vertices, ring.size());
    for (std::size_t i = 0; i + 1 < ring.size(); ++i) {
        for (int k = 0; k <= Samples; ++k) {
            const double s = static_cast<double>(k) / Samples;
            const datum::Wgs84Point p{ring[i].latitude + (ring[i + 1].latitude - ring[i].latitude) * s,
                                      ring[i].longitude + (ring[i + 1].longitude - ring[i].longitude) * s};
            stray.worst = std::max(stray.worst, distanceToFrame(p));
        }
    }
}

// Takes the point back to the S-JTSK plane and gives the distance to the nearest of the four lines
// that bound the frame. With yMin = 742500, a point at Y = 742501 far from the other bounds is 1 m
// away.
double PlaneDistance(const PlaneFrame& f, datum::Wgs84Point p)
{
    const datum::ToPlane back = datum::Wgs84ToSjtsk(p);
    // EXPECT rather than ASSERT, because a fatal assertion returns without a value and so cannot
    // stand in a function returning double.
    EXPECT_TRUE(back.ok) << back.error;
    const double y = back.point.y, x = back.point.x;
    return std::min({std::fabs(y - f.yMin), std::fabs(y - f.yMax), std::fabs(x - f.xMin), std::fabs(x - f.xMax)});
}

double GeographicDistance(const GeographicFrame& f, datum::Wgs84Point p)
{
    const datum::ToPlane back = datum::Wgs84ToSjtsk(p);
    EXPECT_TRUE(back.ok) << back.error;
    const GeographicCoordinates g = SjtskToGeographic(back.point.y, back.point.x);
    const double lat = g.latitude, lon = FerroToGreenwich(g.longitude);
    const double k = std::cos(lat * std::numbers::pi / 180);
    return DegreeOnGround * std::min({std::fabs(lat - f.south), std::fabs(lat - f.north),
                                       k * std::fabs(lon - f.west), k * std::fabs(lon - f.east)});
}

// A RingVertex in WGS 84 has longitude in x and latitude in y, while Wgs84Point takes latitude
// first, hence the swap.
std::vector<datum::Wgs84Point> AsWgs84(const Ring& ring)
{
    std::vector<datum::Wgs84Point> points;
    for (const RingVertex& v : ring)
        points.push_back({v.y, v.x});
    return points;
}

// The extent of a sheet in plane metres, sizeY from east to west and sizeX from north to south;
// the name serves the messages only.
struct PlaneSize {
    const char* name;
    double sizeY, sizeX;
};

TEST(FrameRing, PlaneFramesStayWithinATenthOfAMetre)
{
    const PlaneSize sizes[] = {{"ZTL", 50000, 50000}, {"SMO-5 block", 25000, 20000}, {"TL", 10000, 10000},
                               {"1:5 000", 2500, 2000}, {"1:2 000", 1250, 1000}, {"1:200", 125, 100}};
    for (const PlaneSize& size : sizes) {
        Stray stray;
        // Sheets over the whole territory window, corners included.
        for (double y = 400000; y <= 950000; y += 50000) {
            for (double x = 900000; x <= 1350000; x += 50000) {
                const PlaneFrame f{y - size.sizeY, y, x, x + size.sizeX};
                const auto ring = MakeRing(f, RingCrs::Wgs84);
                ASSERT_TRUE(ring) << size.name << " " << y << " " << x;
                Measure(AsWgs84(*ring), [&](datum::Wgs84Point p) { return PlaneDistance(f, p); }, stray);
            }
        }
        std::printf("%-12s worst stray %.4f m, at most %zu vertices\n", size.name, stray.worst, stray.vertices);
        EXPECT_LT(stray.worst, 0.1) << size.name;
    }
}

struct GeographicSize {
    const char* name;
    double height, width; // degrees
};

TEST(FrameRing, ImwFramesStayWithinATenthOfAMetre)
{
    const GeographicSize sizes[] = {{"1:1 000 000", 4, 6}, {"1:200 000", 2 / 3.0, 1}, {"1:25 000", 1 / 12.0, 0.125},
                                    {"1:5 000", 1 / 48.0, 1 / 32.0}, {"1:500", 9.375 / 3600, 14.0625 / 3600}};
    for (const GeographicSize& size : sizes) {
        Stray stray;
        // Frames over the territory and around it, 46° to 54° N, 6° to 24° E.
        for (double lat = 46; lat <= 50; lat += 2) {
            for (double lon = 6; lon <= 18; lon += 6) {
                const GeographicFrame f{lat, lat + size.height, lon, lon + size.width};
                const auto ring = MakeRing(f, RingCrs::Wgs84);
                ASSERT_TRUE(ring) << size.name << " " << lat << " " << lon;
                Measure(AsWgs84(*ring), [&](datum::Wgs84Point p) { return GeographicDistance(f, p); }, stray);
            }
        }
        std::printf("%-12s worst stray %.4f m, at most %zu vertices\n", size.name, stray.worst, stray.vertices);
        EXPECT_LT(stray.worst, 0.1) << size.name;
    }
}

// The bound by which a small plane frame skips the densifier's tests: over
// the window it holds, every straight edge of the plane, of any heading and
// of the lengths of the small sheets, strays from its chord in WGS 84 by no
// more than it says (the edge sampled through PROJ itself).
TEST(SheetRings, PlaneEdgeBendBoundsTheStrayOfEveryEdge)
{
    struct Heading {
        const char* name;
        double dy, dx; // per metre of the edge in the plane
    };
    const Heading headings[] = {{"along Y", 1, 0}, {"along X", 0, 1}, {"diagonal", 0.6, 0.8}, {"steep", 0.28, 0.96}};
    double worstRatio = 0;
    for (const Heading& h : headings) {
        for (const double length : {1000.0, 1250.0, 2000.0, 2500.0, 5000.0}) {
            for (double y = 400000 + length; y <= 950000 - length; y += 45000) {
                for (double x = 900000 + length; x <= 1350000 - length; x += 45000) {
                    const auto a = PlaneToWgs84(y, x);
                    const auto b = PlaneToWgs84(y + h.dy * length, x + h.dx * length);
                    ASSERT_TRUE(a && b);
                    double stray = 0;
                    for (int k = 1; k < Samples; ++k) {
                        const double s = static_cast<double>(k) / Samples;
                        const auto p = PlaneToWgs84(y + h.dy * length * s, x + h.dx * length * s);
                        ASSERT_TRUE(p);
                        stray = std::max(stray, DistanceFromChord(*p, *a, *b));
                    }
                    const double ground = DistanceFromChord(*b, *a, *a);
                    const double east = DistanceFromChord({a->latitude, b->longitude}, *a, *a);
                    const double bound =
                        PlaneEdgeBend(std::max(std::fabs(a->latitude), std::fabs(b->latitude)), east / ground, ground);
                    EXPECT_LE(stray, bound) << h.name << " " << length << " m at " << y << " " << x;
                    worstRatio = std::max(worstRatio, stray / bound);
                }
            }
        }
    }
    std::printf("the stray of a plane edge is at most %.2f of its bound\n", worstRatio);
}

TEST(SheetRings, VerticesWithinAMillimetreOfTheTransformation)
{
    // The corners of sheets over the territory window, and around the
    // grid's nodes, against PROJ's transformation of the same plane points.
    double worst = 0;
    for (double y = 400000; y <= 950000; y += 23456.7) {
        for (double x = 900000; x <= 1350000; x += 17654.3) {
            for (const double size : {125.0, 2500.0, 10000.0}) {
                const PlaneFrame f{y - size, y, x, x + size};
                const auto ring = MakeRing(f, RingCrs::Wgs84);
                ASSERT_TRUE(ring) << y << " " << x;
                const datum::PlanePoint corners[4] = {{f.yMax, f.xMax}, {f.yMin, f.xMax}, {f.yMin, f.xMin},
                                                      {f.yMax, f.xMin}};
                std::size_t found = 0;
                for (const datum::PlanePoint& c : corners) {
                    const datum::ToWgs84 exact = datum::SjtskToWgs84(c);
                    ASSERT_TRUE(exact.ok);
                    for (const RingVertex& v : *ring) {
                        const double k = std::cos(exact.point.latitude * std::numbers::pi / 180);
                        const double metres = DegreeOnGround * std::hypot(v.y - exact.point.latitude,
                                                                           k * (v.x - exact.point.longitude));
                        if (metres < 0.01) {
                            worst = std::max(worst, metres);
                            ++found;
                        }
                    }
                }
                EXPECT_GE(found, 4u) << y << " " << x;
            }
        }
    }
    std::printf("worst corner %.6f m from the transformation\n", worst);
    EXPECT_LT(worst, 0.001);
}

// An IMW frame around the territory takes its corners as they stand, with
// no round trip through the plane (their datum shift interpolated in
// latitude and longitude): there the projection returns to every
// point within the 1e-8° that the round trip asks, and the corners lie
// within a millimetre of PROJ's transformation of them.
TEST(SheetRings, BesselCornersWithinAMillimetreWithoutTheRoundTrip)
{
    double worstTrip = 0, worstCorner = 0;
    for (double lat = 46; lat < 53; lat += 0.37) {
        for (double lon = 10; lon < 22; lon += 0.53) {
            const SjtskCoordinates plane = GeographicToSjtsk(lat, GreenwichToFerro(lon));
            const GeographicCoordinates back = SjtskToGeographic(plane.y, plane.x);
            worstTrip = std::max({worstTrip, std::fabs(back.latitude - lat),
                                  std::fabs(FerroToGreenwich(back.longitude) - lon)});
            const GeographicFrame f{lat, lat + 1 / 48.0, lon, lon + 1 / 32.0};
            const auto ring = MakeRing(f, RingCrs::Wgs84);
            ASSERT_TRUE(ring) << lat << " " << lon;
            ASSERT_EQ(ring->size(), 5u);
            const double corners[4][2] = {{f.south, f.west}, {f.south, f.east}, {f.north, f.east}, {f.north, f.west}};
            for (int i = 0; i < 4; ++i) {
                const auto exact = BesselToWgs84(corners[i][0], GreenwichToFerro(corners[i][1]));
                ASSERT_TRUE(exact);
                const double k = std::cos(exact->latitude * std::numbers::pi / 180);
                worstCorner = std::max(worstCorner, DegreeOnGround * std::hypot((*ring)[i].y - exact->latitude,
                                                                                  k * ((*ring)[i].x - exact->longitude)));
            }
        }
    }
    std::printf("round trip within %.2g degrees, corners within %.6f m\n", worstTrip, worstCorner);
    EXPECT_LT(worstTrip, 1e-8);
    EXPECT_LT(worstCorner, 0.001);
}

TEST(FrameRing, RingIsClosedCounterClockwiseFromTheSouthWest)
{
    const auto ring = MakeRing(PlaneFrame{742500, 745000, 1042000, 1044000}, RingCrs::Wgs84);
    ASSERT_TRUE(ring);
    EXPECT_EQ(ring->front(), ring->back());
    // The south-western corner is the one of the highest Y and X.
    const auto corner = PlaneToWgs84(745000, 1044000);
    ASSERT_TRUE(corner);
    const double k = std::cos(corner->latitude * std::numbers::pi / 180);
    EXPECT_LT(DegreeOnGround * std::hypot(ring->front().y - corner->latitude,
                                           k * (ring->front().x - corner->longitude)),
              0.001);
    double area = 0;
    for (std::size_t i = 0; i + 1 < ring->size(); ++i)
        area += (*ring)[i].x * (*ring)[i + 1].y - (*ring)[i + 1].x * (*ring)[i].y;
    EXPECT_GT(area, 0);
}

// Far from the territory the projection has no round trip: no position, and
// no frame, rather than a wrong one.
TEST(FrameRing, NoPositionWhereTheProjectionFails)
{
    EXPECT_TRUE(BesselToWgs84(50, 32));
    EXPECT_FALSE(BesselToWgs84(-60, GreenwichToFerro(-120)));
    EXPECT_FALSE(MakeRing(GeographicFrame{-64, -60, -126, -120}, RingCrs::Wgs84));
}

} // namespace
} // namespace kladomer::sheetexport

namespace kladomer::sheetexport {
namespace {

// The rings of the cache are made once a thread and handed out again; far
// from the territory a frame has no ring.
TEST(SheetRings, KeptPerThreadAndNoneBeyondTheProjection)
{
    SheetRecord sheet;
    sheet.planeFrame = PlaneFrame{700000, 750000, 1000000, 1050000};
    const auto ring = SheetRing(sheet, RingCrs::Wgs84);
    ASSERT_TRUE(ring);
    // Compares the handles and not the vertices: the second call has to give the very same ring.
    EXPECT_EQ(ring, SheetRing(sheet, RingCrs::Wgs84));
    EXPECT_EQ(*ring, *MakeRing(*sheet.planeFrame, RingCrs::Wgs84));
    // The reference system has to tell cached rings apart, or the second request for this sheet
    // would get degrees instead of metres.
    EXPECT_NE(*ring, *SheetRing(sheet, RingCrs::Epsg5514));
    EXPECT_FALSE(MakeRing(GeographicFrame{0, 4, 100, 106}, RingCrs::Wgs84));
    SheetRecord abroad;
    abroad.geographicFrame = GeographicFrame{0, 4, 100, 106};
    // What MakeRing reports as an empty optional comes out of the cache as a null pointer.
    EXPECT_EQ(SheetRing(abroad, RingCrs::Wgs84), nullptr);
}

// Which rings the cache keeps: those dear to make (a large frame, an IMW
// frame in EPSG:5514 of any size); a small frame made from its corners is
// made anew, the same each time.
TEST(SheetRings, KeptWhereDearToMake)
{
    struct Case {
        const char* name;
        std::optional<PlaneFrame> plane;
        std::optional<GeographicFrame> imw;
        RingCrs crs;
        bool kept;
    };
    const Case cases[] = {
        {"TL in WGS 84", PlaneFrame{740000, 750000, 1040000, 1050000}, std::nullopt, RingCrs::Wgs84, true},
        {"1:2 000 in WGS 84", PlaneFrame{742500, 743750, 1043000, 1044000}, std::nullopt, RingCrs::Wgs84, false},
        {"1:2 000 in EPSG:5514", PlaneFrame{742500, 743750, 1043000, 1044000}, std::nullopt, RingCrs::Epsg5514,
         false},
        {"IMW 1:5 000 in WGS 84", std::nullopt, GeographicFrame{49.5, 49.5 + 1 / 48.0, 14.5, 14.5 + 1 / 32.0},
         RingCrs::Wgs84, false},
        {"IMW 1:5 000 in EPSG:5514", std::nullopt, GeographicFrame{49.5, 49.5 + 1 / 48.0, 14.5, 14.5 + 1 / 32.0},
         RingCrs::Epsg5514, true},
        {"IMW 1:100 000 in WGS 84", std::nullopt, GeographicFrame{49.5, 49.5 + 1 / 3.0, 14.5, 15}, RingCrs::Wgs84,
         true},
    };
    for (const Case& c : cases) {
        SheetRecord sheet;
        sheet.planeFrame = c.plane;
        sheet.geographicFrame = c.imw;
        bool kept = !c.kept;
        const auto first = SheetRing(sheet, c.crs, &kept);
        ASSERT_TRUE(first) << c.name;
        EXPECT_EQ(kept, c.kept) << c.name;
        const auto second = SheetRing(sheet, c.crs);
        ASSERT_TRUE(second) << c.name;
        EXPECT_EQ(first == second, c.kept) << c.name;
        EXPECT_EQ(*first, *second) << c.name;
    }
}

// In EPSG:5514 a plane frame is its four corners, E = -Y and N = -X, and an
// IMW frame stays within the tolerance of its parallels and meridians.
TEST(SheetRings, PlaneFramesAreTheirCornersInEpsg5514)
{
    const PlaneFrame f{742500, 743750, 1043000, 1044000};
    const auto ring = MakeRing(f, RingCrs::Epsg5514);
    ASSERT_TRUE(ring);
    const Ring expected = {{-743750, -1044000}, {-742500, -1044000}, {-742500, -1043000},
                           {-743750, -1043000}, {-743750, -1044000}};
    EXPECT_EQ(*ring, expected);

    const GeographicFrame g{48, 52, 12, 18};
    const auto imw = MakeRing(g, RingCrs::Epsg5514);
    ASSERT_TRUE(imw);
    EXPECT_GT(imw->size(), 5u);
    double worst = 0;
    for (std::size_t i = 0; i + 1 < imw->size(); ++i) {
        for (int k = 0; k <= 16; ++k) {
            const double s = k / 16.0;
            const double e = (*imw)[i].x + ((*imw)[i + 1].x - (*imw)[i].x) * s;
            const double n = (*imw)[i].y + ((*imw)[i + 1].y - (*imw)[i].y) * s;
            const GeographicCoordinates p = SjtskToGeographic(-e, -n);
            const double lat = p.latitude, lon = FerroToGreenwich(p.longitude);
            const double k1 = std::cos(lat * std::numbers::pi / 180);
            worst = std::max(worst, DegreeOnGround * std::min({std::fabs(lat - g.south), std::fabs(lat - g.north),
                                                                k1 * std::fabs(lon - g.west),
                                                                k1 * std::fabs(lon - g.east)}));
        }
    }
    EXPECT_LT(worst, 0.1);
}

} // namespace
} // namespace kladomer::sheetexport
