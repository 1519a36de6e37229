#pragma once
// Points and separators shared by the tests of the S-JTSK sections.

#include <cmath>

#include "input/inputpoint.h"
#include "report/numberformat.h"

namespace kladomer::testing {

inline const RegionalSeparators Czech{",", "\u00A0"};

/// A coordinate as the input step hands it on when it was typed as `v`:
/// a whole number of metres gets 0.00000001 m added.
inline double Typed(double v) { return std::trunc(v) == v ? v + 0.00000001 : v; }

/// An accepted S-JTSK point typed as y, x.
inline InputPoint TypedPoint(double y, double x)
{
    InputPoint point;
    point.insideTerritory = true;
    point.y = Typed(y);
    point.x = Typed(x);
    return point;
}

/// An accepted point with exactly these coordinates (no nudge).
inline InputPoint ExactPoint(double y, double x)
{
    InputPoint point;
    point.insideTerritory = true;
    point.y = y;
    point.x = x;
    return point;
}

} // namespace kladomer::testing
