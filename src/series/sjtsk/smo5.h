#pragma once
// Place names of the SMO-5 blocks (25 km in Y by 20 km in X).

#include <string_view>

namespace kladomer {

inline constexpr std::string_view OutsideTerritoryName = "Bod není na území ČR";

/// Place name of the SMO-5 block holding the S-JTSK point (metres), or
/// OutsideTerritoryName when the block has no name.
std::string_view Smo5BlockName(double y, double x);

} // namespace kladomer
