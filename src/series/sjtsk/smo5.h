#pragma once
// Place names of the SMO-5 blocks (25 km in Y by 20 km in X).
// Y grows westward, X southward; both positive in the territory.

#include <array>
#include <cstddef>
#include <string_view>

namespace kladomer {

inline constexpr std::string_view OutsideTerritoryName = "Bod není na území ČR";

/// One named block: its lower corner in metres (the corner with the lowest Y
/// and X, i.e. the north-eastern one) and its place name.
struct Smo5Block {
    double xb;
    double yb;
    std::string_view name;
};

inline constexpr std::size_t Smo5BlockCount = 202;

/// Every named block, band by band of Xb from north to south, and inside a
/// band from the highest Yb (west) to the lowest (east).  No corner and no
/// name occurs twice.
extern const std::array<Smo5Block, Smo5BlockCount> Smo5BlockTable;

/// Place name of the SMO-5 block holding the S-JTSK point (metres), or
/// OutsideTerritoryName when the block has no name.  A point on a block edge
/// belongs to the block on its higher-Y / higher-X side.
std::string_view Smo5BlockName(double y, double x);

} // namespace kladomer
