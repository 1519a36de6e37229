#pragma once
// Whether a polygon read from a file is drawn as a valid one: every ring
// closed, of finite coordinates, with an area, no ring crossing or touching
// itself, no two rings crossing or sharing a stretch of edge, every hole
// inside the outer ring and none inside another hole.  The sheets of an area
// are found by the area each ring encloses, so a ring that crosses itself
// (whose lobes would cancel) or a hole outside its outer ring (which would
// be taken from it) would lose sheets without a word; such a polygon is
// refused with the place and the reason instead.
//
// Rings may touch one another at single points, as the simple-features
// rules allow.  Consecutive repeated vertices are taken as one.

#include <cstddef>
#include <string>
#include <vector>

namespace kladomer {

/// A vertex as the file gives it: x (longitude or easting), y (latitude or
/// northing).
struct RingVertex {
    double x = 0, y = 0;
    bool operator==(const RingVertex&) const = default;
};

/// The outer ring first, then the holes; each ring as read, its last vertex
/// repeating its first.
using CheckedPolygon = std::vector<std::vector<RingVertex>>;

/// Empty when `polygon` is valid; otherwise why not, in Czech, naming the
/// ring ("vnější hranice", "díra N") and the vertices (numbered from 1 as
/// they stand in the ring).
std::string CheckPolygon(const CheckedPolygon& polygon);

} // namespace kladomer
