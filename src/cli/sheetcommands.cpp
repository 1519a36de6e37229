#include "cli/sheetcommands.h"

#include <charconv>
#include <chrono>
#include <algorithm>
#include <cmath>

#include "cli/areafile.h"
#include "datum/datum.h"
#include "input/texttonumber.h"
#include "input/typedtext.h"
#include "export/sheetexport.h"
#include "series/area.h"
#include "series/sheetname.h"
#include "series/sheetreport.h"
#include "series/sheets.h"
#include "series/table.h"

namespace kladomer::cli {
namespace {

// Sheets held before they are written out: the output goes in pieces of
// this many, so memory does not grow with the area.
constexpr std::size_t SheetsPerPiece = 4096;

std::string JoinWords(const std::vector<std::string>& words, std::size_t from)
{
    std::string text;
    for (std::size_t i = from; i < words.size(); ++i)
        text += (i == from ? "" : " ") + words[i];
    return text;
}

// The compass directions of a sheet's neighbours, in the order SheetNeighbours
// gives them: IMW rows grow northward and columns eastward (round the 180°
// meridian), S-JTSK rows southward and columns westward.
std::vector<std::string> NeighbourDirections(const SheetCell& cell)
{
    std::vector<std::string> directions;
    for (const SheetCell& n : SheetNeighbours(cell)) {
        std::int64_t north = n.row - cell.row, east = n.column - cell.column;
        if (cell.series == SheetSeries::Imw) {
            if (east > 1 || east < -1)
                east = east > 0 ? -1 : 1; // across the 180° meridian
        } else {
            north = -north, east = -east;
        }
        std::string direction = north > 0 ? "N" : north < 0 ? "S" : "";
        direction += east > 0 ? "E" : east < 0 ? "W" : "";
        directions.push_back(direction);
    }
    return directions;
}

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
            error = "area --polygon=SOUBOR nečeká další slova: " + QuoteTypedText(JoinWords(values, 0));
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
        error = "oblast musí mít první dvojici čísel menší než druhou: " + QuoteTypedText(JoinWords(values, 0));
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

// Hands out the output in pieces, the memory of one piece used again for
// the next: report lines through the writer at once, sheet records held
// until a piece is full.  A ResultsReport, so that the report of a found
// sheet can be written into it.
//
// The records of a found sheet's report learn from its headings what each
// sheet is to the sheet named: the sheet itself after the series' green
// heading, then neighbours (in the order of `directions`), the parent and
// the children after their blue ones.
class PieceWriter final : public ResultsReport {
public:
    PieceWriter(const sheetexport::SheetWriter& writer, long number, std::string input,
                const std::function<bool(std::string_view)>& write, const RegionalSeparators& separators)
        : writer_(writer), write_(write), separators_(separators)
    {
        records_.line = number;
        records_.input = std::move(input);
    }
    void AppendLine(std::string_view text, ReportColour colour) override
    {
        if (writer_.TakesReportLines())
            writer_.AppendLine(text, colour, text_);
        if (!roles_)
            return;
        if (colour == ReportColour::Green)
            role_ = "sheet";
        else if (text == NeighboursHeading)
            role_ = "neighbour";
        else if (text == ParentHeading)
            role_ = "parent";
        else if (text == ChildrenHeading)
            role_ = "child";
    }
    void Clear() override {}
    bool TakesReportLines() const { return writer_.TakesReportLines(); }
    void AppendSheetRecord(const SheetRecord& sheet) override
    {
        if (writer_.TakesReportLines())
            return;
        records_.sheets.push_back(sheet);
        SheetRecord& record = records_.sheets.back();
        if (roles_) {
            record.role = role_;
            if (role_ == "neighbour" && next_ < directions_.size())
                record.direction = directions_[next_++];
        }
        sheetexport::UseFullStops(record, separators_);
    }
    /// The report of one found sheet follows, with its neighbours in these
    /// directions.
    void NamedSheet(std::vector<std::string> directions)
    {
        roles_ = true;
        directions_ = std::move(directions);
        next_ = 0;
    }
    void Add(SheetRecord record)
    {
        records_.sheets.push_back(std::move(record));
        sheetexport::UseFullStops(records_.sheets.back(), separators_);
    }
    bool Flush()
    {
        held_ = 0;
        if (!records_.sheets.empty())
            writer_.AppendSheets(records_, text_);
        records_.sheets.clear();
        const bool ok = text_.empty() || write_(text_);
        text_.clear();
        return ok;
    }
    bool Counted() { return ++held_ < SheetsPerPiece || Flush(); }

private:
    const sheetexport::SheetWriter& writer_;
    const std::function<bool(std::string_view)>& write_;
    RegionalSeparators separators_;
    bool roles_ = false;
    std::string role_;
    std::vector<std::string> directions_;
    std::size_t next_ = 0;
    sheetexport::PointResult records_;
    std::string text_;
    std::size_t held_ = 0;
};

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
    const bool anySeries = selection.gauss || selection.smo5 || selection.sjtskSheets || selection.nomenclature;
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

/// `sheet`: every sheet the designation names, each with its report.
bool LookUpSheet(const Request& request, const Environment& environment, PieceWriter& out, std::string& error)
{
    if (request.area.Given()) {
        error = "sheet nečeká volbu " + QuoteTypedText(request.area.firstGiven);
        return false;
    }
    const SheetNameReading reading = ReadSheetName(JoinWords(request.values, 0));
    if (reading.sheets.empty()) {
        error = reading.error;
        return false;
    }
    for (const SheetCell& cell : reading.sheets) {
        out.NamedSheet(NeighbourDirections(cell));
        AppendSheetReport(cell, out, environment.separators);
    }
    out.Flush();
    return true;
}

/// `area`: the area read, its grids chosen, the bound held, the sheets
/// counted and then written.
bool ListAreaSheets(const Request& request, const Environment& environment, bool showProgress, PieceWriter& out,
                    std::string& error)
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
    // Output that took nothing more is no failure of the command: the
    // caller reports it.
    return true;
}

} // namespace

bool RunSheetCommand(const Request& request, long number, const std::string& prefix,
                     const Environment& environment, const sheetexport::SheetWriter& writer,
                     const std::function<bool(std::string_view)>& write, std::string& err)
{
    std::string error;
    // The formats that carry WGS 84 positions fail, as a point's run does,
    // when PROJ cannot give them, rather than write sheets without them.
    if (writer.NeedsWgs84())
        error = sheetexport::Wgs84Unavailable();
    if (error.empty()) {
        PieceWriter out(writer, number, request.input, write, environment.separators);
        const bool ok = request.command == Command::Sheet
                            ? LookUpSheet(request, environment, out, error)
                            : ListAreaSheets(request, environment, prefix.empty(), out, error);
        if (ok)
            return true;
    }
    err += prefix + error + '\n';
    return false;
}

} // namespace kladomer::cli
