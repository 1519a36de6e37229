// libFuzzer target: the reader of `area --polygon` files over fuzzed text,
// then the walk of the area it gives.  The first byte chooses what
// --polygon-crs says and the series walked.  A file is either refused with
// a message or gives polygons of finite vertices whose walk ends.
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "cli/areafile.h"
#include "series/area.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0)
        return 0;
    const char* const systems[] = {"", "wgs84", "epsg5514", ""};
    const std::string_view text(reinterpret_cast<const char*>(data + 1), size - 1);
    kladomer::cli::AreaFileReading reading = kladomer::cli::ReadAreaText(text, "fuzz", systems[data[0] & 3]);
    if (reading.error.empty() == reading.polygons.empty())
        std::abort(); // neither polygons nor a reason, or both
    if (!reading.error.empty())
        return 0;
    for (const kladomer::AreaPolygon& polygon : reading.polygons)
        for (const auto& ring : polygon.rings)
            for (const kladomer::PlaneVertex& v : ring)
                if (!std::isfinite(v.y) || !std::isfinite(v.x))
                    std::abort();
    const kladomer::SheetArea area = kladomer::SheetArea::Polygons(std::move(reading.polygons));
    const kladomer::SheetSeries series[] = {kladomer::SheetSeries::Sjtsk, kladomer::SheetSeries::LargeScale,
                                            kladomer::SheetSeries::Imw, kladomer::SheetSeries::Sjtsk};
    const kladomer::SheetSeries s = series[(data[0] >> 2) & 3];
    const int scales[] = {5000, 2000, 25000, 1000};
    const int scale = s == kladomer::SheetSeries::LargeScale ? 2000 : scales[(data[0] >> 4) & 3];
    // Only walks of a modest cost, as the command line's bound allows.
    if (area.WalkCost(s, scale) > 2e5)
        return 0;
    std::uint64_t sheets = 0;
    area.ForEachSheet(s, scale, [&](const kladomer::SheetCell&) { return ++sheets < 100000; });
    if (sheets > area.CellsToWalk(s, scale) + 1)
        std::abort(); // more sheets than the cells of the area's bounds
    return 0;
}
