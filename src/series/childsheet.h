#pragma once
// How a scale line picks its sheet among the children of the sheet named by
// the line above it, on one axis; shared by the IMW chains (degrees) and the
// large-scale maps (metres), which differ only in when a child holds the
// point.

#include <cstdint>

namespace kladomer {

/// a / b rounded down (toward minus infinity), as cells are counted on
/// either side of zero.
constexpr std::int64_t FloorDiv(std::int64_t a, std::int64_t b)
{
    const std::int64_t q = a / b;
    return (a % b != 0 && (a < 0) != (b < 0)) ? q - 1 : q;
}

/// The child, counted k = 0 … n − 1 from the lower (southern or western)
/// side, of a sheet split into n on one axis, that the line names: `given`
/// (the grid's own count, −1 for none) when that child holds the point, else
/// the first child that holds it, which on the parent's lower or western
/// edge is its first child, on its upper or eastern edge its last, on an
/// inner line the lower or western one.  `holds(k)` tells whether child k
/// holds the point.  `found` is cleared when no child holds it (a point
/// beyond the ordinary ranges); the given count, or 0, is returned then.
template <class HoldsChild>
int ChildThatHolds(double given, int n, HoldsChild holds, bool& found)
{
    const bool ordinary = given >= 0 && given < n;
    if (ordinary && holds(static_cast<int>(given)))
        return static_cast<int>(given);
    for (int k = 0; k < n; ++k)
        if (holds(k))
            return k;
    found = false;
    return ordinary ? static_cast<int>(given) : 0;
}

/// The half of a sheet of `size` holding the offset d from its lower
/// (western) edge: 1 for the upper (eastern) half, size/2 < d <= size; 0 for
/// the lower (western) half, 0 < d <= size/2; −1 for none.
inline int HalfIndex(double d, double size)
{
    if (size / 2 < d && d <= size)
        return 1;
    if (0 < d && d <= size / 2)
        return 0;
    return -1;
}

} // namespace kladomer
