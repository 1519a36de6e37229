#pragma once
// Whole part and fraction as the S-JTSK sheet grids use them: truncation
// toward zero, both parts exact.

#include "geodesy/angles.h"

namespace kladomer::sjtskgrid {

inline double Whole(double v) { return SplitWhole(v).whole; }
inline double Fraction(double v) { return SplitWhole(v).fraction; }

} // namespace kladomer::sjtskgrid
