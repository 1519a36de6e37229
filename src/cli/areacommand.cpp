// The `area` command: every sheet of the chosen series and scales that
// meets an area, a rectangle in S-JTSK, EPSG:5514 or WGS 84 or polygons
// from a file; refused, before anything is written, when it would give more
// sheets than allowed.

#include <algorithm>
#include <charconv>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <optional>

#include "cli/areafile.h"
#include "cli/sheetcommands.h"
#include "cli/sheetpieces.h"
#include "compute/compute.h"
#include "datum/datum.h"
#include "input/texttonumber.h"
#include "input/typedtext.h"
#include "series/area.h"
#include "series/sheets.h"
#include "series/table.h"

namespace kladomer::cli {
namespace {

// A WGS 84 degree value: signed decimal with a full stop.
std::optional<double> ParseDegrees(const std::string& text)
{
    double value = 0;
    const char* end = text.data() + text.size();
    const auto result = std::from_chars(text.data(), end, value);
    if (result.ec != std::errc() || result.ptr != end || !std::isfinite(value))
        return std::nullopt;
    return value;
}

// The WGS 84 rectangle's edges, cut into pieces of at most 0.001°, taken
// to the plane through the pinned transformation.
std::optional<SheetArea> Wgs84Rectangle(double lat0, double lon0, double lat1, double lon1, std::string& error)
{
    std::vector<PlaneVertex> ring;
    const double corners[5][2] = {{lat0, lon0}, {lat0, lon1}, {lat1, lon1}, {lat1, lon0}, {lat0, lon0}};
    for (int e = 0; e < 4; ++e) {
        const double dLat = corners[e + 1][0] - corners[e][0], dLon = corners[e + 1][1] - corners[e][1];
        const int pieces = static_cast<int>(
            std::clamp(std::ceil(std::max(std::fabs(dLat), std::fabs(dLon)) / 0.001), 1.0, 1000.0));
        for (int k = 0; k < pieces; ++k) {
            const double t = static_cast<double>(k) / pieces;
            const datum::ToPlane p = datum::Wgs84ToSjtsk({corners[e][0] + t * dLat, corners[e][1] + t * dLon});
            if (!p.ok) {
                error = p.error;
                return std::nullopt;
            }
            ring.push_back({p.point.y, p.point.x});
        }
    }
    return SheetArea::Polygons({AreaPolygon{{std::move(ring)}}});
}

// The area of `area`: a polygon file, or a system and four numbers.
std::optional<SheetArea> ReadArea(const std::vector<std::string>& values, const AreaOptions& options,
                                  const Environment& environment, std::string& error)
{
    if (!options.polygonFile.empty()) {
        if (!values.empty()) {
            error = "area --polygon=SOUBOR nečeká další slova: " + QuoteTypedText(JoinWords(values));
            return std::nullopt;
        }
        AreaFileReading file = ReadAreaFile(options.polygonFile, options.polygonCrs);
        if (!file.error.empty()) {
            error = file.error;
            return std::nullopt;
        }
        return SheetArea::Polygons(std::move(file.polygons));
    }
    if (values.size() != 5) {
        error = "area čeká sjtsk|epsg5514|wgs84 a čtyři čísla, nebo --polygon=SOUBOR";
        return std::nullopt;
    }
    const std::string& system = values[0];
    double v[4];
    for (int i = 0; i < 4; ++i) {
        const std::string& text = values[1 + static_cast<std::size_t>(i)];
        // EPSG:5514 as GIS programs print it: either decimal mark.
        const auto number = system == "wgs84" ? ParseDegrees(text)
                            : system == "epsg5514"
                                ? TextToNumber(WithEitherDecimalMark(text, environment.separators), environment.separators)
                                : TextToNumber(text, environment.separators);
        if (!number) {
            error = std::string(ConversionErrorPrefix) + ConversionFailureMessage(text);
            return std::nullopt;
        }
        if (!std::isfinite(*number)) {
            error = "souřadnice oblasti musí být konečné číslo: " + QuoteTypedText(text);
            return std::nullopt;
        }
        v[i] = *number;
    }
    if (!(v[0] < v[2] && v[1] < v[3])) {
        error = "oblast musí mít první dvojici čísel menší než druhou: " + QuoteTypedText(JoinWords(values));
        return std::nullopt;
    }
    if (system == "sjtsk")
        return SheetArea::Rectangle({v[0], v[2], v[1], v[3]});
    if (system == "epsg5514") // Y = −E, X = −N
        return SheetArea::Rectangle({-v[2], -v[0], -v[3], -v[1]});
    if (system == "wgs84") {
        if (v[0] < -90 || v[2] > 90) {
            error = "zeměpisná šířka WGS 84 leží mezi -90 a 90";
            return std::nullopt;
        }
        if (!Wgs84AreaVertexUsable(v[0], v[1]) || !Wgs84AreaVertexUsable(v[2], v[3])) {
            error = Wgs84AreaOutsideMessage;
            return std::nullopt;
        }
        return Wgs84Rectangle(v[0], v[1], v[2], v[3], error);
    }
    error = "area čeká sjtsk, epsg5514 nebo wgs84: " + QuoteTypedText(system);
    return std::nullopt;
}

/// One grid an area is walked over: a series at one of its scales.
struct Grid {
    SheetSeries series;
    int scale;
};

// The series and scales asked for, in the order of the report.  The
// nomenclature has no scale: it comes only without a filter.
std::vector<Grid> ChosenGrids(const SeriesSelection& selection, const std::vector<int>& scales)
{
    std::vector<Grid> grids;
    for (const SeriesRow& row : SeriesTable) {
        const SheetSeries series = row.series;
        if (!IsSelected(selection, series))
            continue;
        for (const int scale : SeriesScales(series)) {
            bool wanted = scales.empty();
            for (const int s : scales)
                wanted = wanted || (s == scale && scale != 0);
            if (wanted)
                grids.push_back({series, scale});
        }
    }
    return grids;
}

// Why no grid is left: no series at all, or none with the scales asked for.
std::string NoGridMessage(const SeriesSelection& selection)
{
    const bool anySeries = AnySelected(selection);
    return anySeries ? "žádná zvolená řada nemá zadané měřítko"
                     : "area čeká řadu: --gauss, --zmvm, --orbeta, --nomenklatura nebo --all";
}

// The bound, before anything is walked or written.  An area whose bounds
// hold well more cells than the bound allows (64 a sheet), or whose walk
// would take well more steps (the cells of the rows it crosses, the cells
// its edges run through, its vertices: 64 a sheet, and never less than a
// hundred million, a second or two of walking), is refused on that figure
// alone; otherwise its sheets are counted by a walk and the count is held
// to the bound.
std::optional<std::string> RefusedUnwalked(const SheetArea& shape, const std::vector<Grid>& grids,
                                           std::uint64_t maxSheets)
{
    double cells = 0, cost = 0;
    for (const Grid& grid : grids) {
        cells += shape.CellsToWalk(grid.series, grid.scale);
        cost += shape.WalkCost(grid.series, grid.scale);
    }
    const double allowed = 64.0 * static_cast<double>(maxSheets);
    if (cells > allowed)
        return "oblast by dala až " + FormatGeneral(std::round(cells), {".", ""}) + " listů, víc než dovolených "
               + std::to_string(maxSheets) + " (volba --max-sheets)";
    if (cost > std::max(allowed, 1e8))
        return "oblast má tolik vrcholů a hran přes tolik listů, že by její procházení stálo "
               + FormatGeneral(std::round(cost), {".", ""}) + " kroků, víc než 64 na každý z dovolených "
               + std::to_string(maxSheets) + " listů (volba --max-sheets) a víc než sto milionů";
    return std::nullopt;
}

// How far a long walk is, on a terminal's standard error: shown after a
// second, at most four times a second, wiped when the walk ends.
class WalkProgress {
public:
    WalkProgress(const Environment& environment, bool shown)
        : environment_(environment), showing_(shown && environment.progress)
    {
    }
    void Tell(const std::string& text)
    {
        const auto now = std::chrono::steady_clock::now();
        if (!showing_ || now - started_ < std::chrono::seconds(1) || now - shown_ < std::chrono::milliseconds(250))
            return;
        shown_ = now;
        anyShown_ = true;
        environment_.progress("\r\x1b[Klisty oblasti: " + text);
    }
    void Wipe()
    {
        if (anyShown_)
            environment_.progress("\r\x1b[K");
    }

private:
    const Environment& environment_;
    bool showing_;
    std::chrono::steady_clock::time_point started_ = std::chrono::steady_clock::now();
    std::chrono::steady_clock::time_point shown_ = started_;
    bool anyShown_ = false;
};

// The sheets an area meets, counted by a walk over every grid.  The walk
// keeps them as runs of neighbouring columns of a row (a row inside an area
// is one run), so that they are written without a second walk; an area of
// more runs than MaxRuns is walked again instead.
struct CountedSheets {
    struct Run {
        std::int64_t row, first, last; // columns from first to last, in the walk's order
    };
    static constexpr std::size_t MaxRuns = std::size_t{1} << 20;

    std::uint64_t count = 0;
    bool kept = true;                   ///< the runs below hold every sheet
    std::vector<std::vector<Run>> runs; ///< per grid
};

CountedSheets CountSheets(const SheetArea& shape, const std::vector<Grid>& grids, WalkProgress& progress)
{
    using Run = CountedSheets::Run;
    CountedSheets counted;
    counted.runs.resize(grids.size());
    std::size_t runCount = 0;
    for (std::size_t g = 0; g < grids.size(); ++g) {
        std::vector<Run>& these = counted.runs[g];
        shape.ForEachSheet(
            grids[g].series, grids[g].scale,
            [&](const SheetCell& cell) {
                ++counted.count;
                if (!counted.kept)
                    return true;
                if (!these.empty()) {
                    Run& run = these.back();
                    const std::int64_t step = run.last - run.first;
                    const std::int64_t next = cell.column - run.last;
                    if (run.row == cell.row && (next == 1 || next == -1) && (step == 0 || (step > 0) == (next > 0))) {
                        run.last = cell.column;
                        return true;
                    }
                }
                if (++runCount > CountedSheets::MaxRuns) {
                    counted.kept = false;
                    counted.runs = {};
                    return true;
                }
                these.push_back({cell.row, cell.column, cell.column});
                return true;
            },
            [&](double done) {
                progress.Tell("počítám, " + std::to_string(static_cast<int>((static_cast<double>(g) + done) * 100
                                                                              / static_cast<double>(grids.size())))
                              + " %");
            });
    }
    return counted;
}

// Writes the counted sheets, grid by grid, each series under its heading in
// the report; false once the output takes nothing more.
bool WriteSheets(const SheetArea& shape, const std::vector<Grid>& grids, const CountedSheets& counted,
                 PieceWriter& out, const RegionalSeparators& separators, WalkProgress& progress)
{
    const bool reportLines = out.TakesReportLines();
    bool writing = true;
    std::uint64_t written = 0;
    std::optional<SheetSeries> heading;
    for (std::size_t g = 0; g < grids.size() && writing; ++g) {
        const auto [series, scale] = grids[g];
        if (reportLines && heading != series) {
            out.AppendLine(SeriesHeading(series), ReportColour::Green);
            heading = series;
        }
        const auto write = [&](const SheetCell& cell) {
            if (reportLines)
                out.AppendLine(SheetLineOf(cell, separators).text, ReportColour::Black);
            else
                out.Add(SheetRecordOf(cell, separators));
            writing = out.Counted();
            progress.Tell(std::to_string(++written) + " z " + std::to_string(counted.count));
            return writing;
        };
        if (!counted.kept) {
            shape.ForEachSheet(series, scale, write);
            continue;
        }
        for (const CountedSheets::Run& run : counted.runs[g]) {
            const std::int64_t step = run.last >= run.first ? 1 : -1;
            for (std::int64_t c = run.first;; c += step) {
                if (!write(SheetCell{series, scale, run.row, c}))
                    break;
                if (c == run.last)
                    break;
            }
            if (!writing)
                break;
        }
    }
    return writing;
}

} // namespace

// The area read, its grids chosen, the bound held, the sheets counted and
// then written.
bool ListAreaSheets(const Request& request, const Environment& environment, bool showProgress, PieceWriter& out,
                    std::string& error, std::string& notice)
{
    const std::optional<SheetArea> shape = ReadArea(request.values, request.area, environment, error);
    if (!shape)
        return false;
    const std::vector<Grid> grids = ChosenGrids(request.series, request.area.scales);
    if (grids.empty()) {
        error = NoGridMessage(request.series);
        return false;
    }
    const std::uint64_t maxSheets = request.area.maxSheets.value_or(DefaultMaxSheets);
    if (auto refusal = RefusedUnwalked(*shape, grids, maxSheets)) {
        error = std::move(*refusal);
        return false;
    }
    WalkProgress progress(environment, showProgress);
    const CountedSheets counted = CountSheets(*shape, grids, progress);
    if (counted.count > maxSheets) {
        progress.Wipe();
        error = "oblast by dala " + std::to_string(counted.count) + " listů, víc než dovolených "
                + std::to_string(maxSheets) + " (volba --max-sheets)";
        return false;
    }
    const bool writing = WriteSheets(*shape, grids, counted, out, environment.separators, progress);
    progress.Wipe();
    if (writing)
        out.Flush();
    if (counted.count == 0)
        notice = NoSheetInAreaMessage;
    // Output that took nothing more is no failure of the command: the
    // caller reports it.
    return true;
}


} // namespace kladomer::cli
