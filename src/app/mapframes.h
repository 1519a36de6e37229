#pragma once
// The scales whose sheet frames the Czech overview map can draw around the
// point: sheets large enough on its picture (about a kilometre a pixel) to
// be told apart, each with how many sheets around the point's own are drawn.

#include <array>

#include "report/records.h"

struct MapFrameScale {
    const char* actionName;
    const char* caption;
    const char* hint;
    kladomer::SheetSeries series;
    int scale;
    /// Sheets on each side of the point's own sheet.
    int radius;
};

inline constexpr std::array<MapFrameScale, 3> MapFrameScales{{
    {"frames100000Action", "ZTL, TL, ML 1:&100 000", "1:100 000|Rámy listů ZTL, TL, ML 1:100 000 kolem bodu",
     kladomer::SheetSeries::Sjtsk, 100000, 2},
    {"frames20000Action", "ZTL, TL, ML 1:&20 000", "1:20 000|Rámy listů ZTL, TL, ML 1:20 000 kolem bodu",
     kladomer::SheetSeries::Sjtsk, 20000, 5},
    {"frames5000Action", "ZMVM 1:&5 000", "1:5 000|Rámy listů ZMVM 1:5 000 (bloků SMO-5) kolem bodu",
     kladomer::SheetSeries::LargeScale, 5000, 10},
}};
