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

struct AreaRequest {
    std::vector<int> scales;   ///< empty: every scale
    std::string polygonFile;
    std::string crs;           ///< "", "wgs84" or "epsg5514"
    std::uint64_t maxSheets = DefaultMaxSheets;
};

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

std::optional<SheetArea> ReadArea(const std::vector<std::string>& words, const AreaRequest& request,
                                  const Environment& environment, std::string& error)
{
    if (!request.polygonFile.empty()) {
        if (words.size() > 1) {
            error = "area --polygon=SOUBOR nečeká další slova: " + QuoteTypedText(JoinWords(words, 1));
            return std::nullopt;
        }
        AreaFileReading file = ReadAreaFile(request.polygonFile, request.crs);
        if (!file.error.empty()) {
            error = file.error;
            return std::nullopt;
        }
        return SheetArea::Polygons(std::move(file.polygons));
    }
    if (words.size() != 6) {
        error = "area čeká sjtsk|epsg5514|wgs84 a čtyři čísla, nebo --polygon=SOUBOR";
        return std::nullopt;
    }
    const std::string& system = words[1];
    double v[4];
    for (int i = 0; i < 4; ++i) {
        const std::string& text = words[2 + static_cast<std::size_t>(i)];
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
        error = "oblast musí mít první dvojici čísel menší než druhou: " + QuoteTypedText(JoinWords(words, 1));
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

} // namespace

bool RunSheetCommand(const Request& request, long number, const std::string& prefix,
                     const Environment& environment, const sheetexport::SheetWriter& writer,
                     const std::function<bool(std::string_view)>& write, std::string& err)
{
    const auto fail = [&](const std::string& message) {
        err += prefix + message + '\n';
        return false;
    };
    // The formats that carry WGS 84 positions fail, as a point's run does,
    // when PROJ cannot give them, rather than write sheets without them.
    if (writer.NeedsWgs84())
        if (std::string reason = sheetexport::Wgs84Unavailable(); !reason.empty())
            return fail(reason);
    const std::string input = JoinWords(request.sheetWords, 0);
    PieceWriter out(writer, number, input, write, environment.separators);
    const bool reportLines = writer.TakesReportLines();

    if (request.sheetWords.front() == "sheet") {
        if (!request.sheetOptions.empty())
            return fail("sheet nečeká volbu " + QuoteTypedText(request.sheetOptions.front()));
        const std::string text = JoinWords(request.sheetWords, 1);
        const SheetNameReading reading = ReadSheetName(text);
        if (reading.sheets.empty())
            return fail(reading.error);
        for (const SheetCell& cell : reading.sheets) {
            out.NamedSheet(NeighbourDirections(cell));
            AppendSheetReport(cell, out, environment.separators);
        }
        out.Flush();
        return true;
    }

    AreaRequest area;
    area.scales = request.area.scales;
    area.polygonFile = request.area.polygonFile;
    area.crs = request.area.polygonCrs;
    area.maxSheets = request.area.maxSheets.value_or(DefaultMaxSheets);
    std::string error;
    const std::optional<SheetArea> shape = ReadArea(request.sheetWords, area, environment, error);
    if (!shape)
        return fail(error);

    // The series and scales asked for, in the order of the report.
    std::vector<std::pair<SheetSeries, int>> grids;
    for (const SeriesRow& row : SeriesTable) {
        const SheetSeries series = row.series;
        if (!IsSelected(request.series, series))
            continue;
        for (const int scale : SeriesScales(series)) {
            // The nomenclature has no scale: it comes only without a filter.
            bool wanted = area.scales.empty();
            for (const int s : area.scales)
                wanted = wanted || (s == scale && scale != 0);
            if (wanted)
                grids.emplace_back(series, scale);
        }
    }
    if (grids.empty())
        return fail(request.series.gauss || request.series.smo5 || request.series.sjtskSheets
                            || request.series.nomenclature
                        ? "žádná zvolená řada nemá zadané měřítko"
                        : "area čeká řadu: --gauss, --zmvm, --orbeta, --nomenklatura nebo --all");

    // The bound, before anything is written.  An area whose bounds hold
    // well more cells than the bound allows (64 a sheet), or whose walk
    // would take well more steps (the cells of the rows it crosses, the
    // cells its edges run through, its vertices: 64 a sheet, and never less
    // than a hundred million, a second or two of walking), is refused on
    // that figure alone, without walking it; otherwise its sheets are
    // counted by a walk and the count is held to the bound.
    double cells = 0, cost = 0;
    for (const auto& [series, scale] : grids) {
        cells += shape->CellsToWalk(series, scale);
        cost += shape->WalkCost(series, scale);
    }
    const double allowed = 64.0 * static_cast<double>(area.maxSheets);
    if (cells > allowed)
        return fail("oblast by dala až " + FormatGeneral(std::round(cells), {".", ""}) + " listů, víc než dovolených "
                    + std::to_string(area.maxSheets) + " (volba --max-sheets)");
    if (cost > std::max(allowed, 1e8))
        return fail("oblast má tolik vrcholů a hran přes tolik listů, že by její procházení stálo "
                    + FormatGeneral(std::round(cost), {".", ""}) + " kroků, víc než 64 na každý z dovolených "
                    + std::to_string(area.maxSheets) + " listů (volba --max-sheets) a víc než sto milionů");

    // How far a long walk is, on a terminal's standard error: shown after a
    // second, at most four times a second, wiped when the walk ends.
    const bool showProgress = environment.progress && prefix.empty();
    const auto started = std::chrono::steady_clock::now();
    auto shown = started;
    bool progressShown = false;
    const auto tell = [&](const std::string& text) {
        const auto now = std::chrono::steady_clock::now();
        if (!showProgress || now - started < std::chrono::seconds(1) || now - shown < std::chrono::milliseconds(250))
            return;
        shown = now;
        progressShown = true;
        environment.progress("\r\x1b[Klisty oblasti: " + text);
    };
    const auto wipe = [&] {
        if (progressShown)
            environment.progress("\r\x1b[K");
    };
    // The count's walk keeps the sheets it finds as runs of neighbouring
    // columns of a row (a row inside an area is one run), so that they are
    // written without a second walk; an area of more runs than this is
    // walked again instead.
    struct Run {
        std::int64_t row, first, last; // columns from first to last, in the walk's order
    };
    constexpr std::size_t MaxRuns = std::size_t{1} << 20;
    std::vector<std::vector<Run>> runs(grids.size());
    std::size_t runCount = 0;
    bool kept = true;
    std::uint64_t count = 0;
    for (std::size_t g = 0; g < grids.size(); ++g) {
        const auto [series, scale] = grids[g];
        std::vector<Run>& these = runs[g];
        shape->ForEachSheet(
            series, scale,
            [&](const SheetCell& cell) {
                ++count;
                if (!kept)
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
                if (++runCount > MaxRuns) {
                    kept = false;
                    runs = {};
                    return true;
                }
                these.push_back({cell.row, cell.column, cell.column});
                return true;
            },
            [&](double done) {
                tell("počítám, " + std::to_string(static_cast<int>((static_cast<double>(g) + done) * 100
                                                                     / static_cast<double>(grids.size())))
                     + " %");
            });
    }
    if (count > area.maxSheets) {
        wipe();
        return fail("oblast by dala " + std::to_string(count) + " listů, víc než dovolených "
                    + std::to_string(area.maxSheets) + " (volba --max-sheets)");
    }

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
                out.AppendLine(SheetLineOf(cell, environment.separators).text, ReportColour::Black);
            else
                out.Add(SheetRecordOf(cell, environment.separators));
            writing = out.Counted();
            tell(std::to_string(++written) + " z " + std::to_string(count));
            return writing;
        };
        if (!kept) {
            shape->ForEachSheet(series, scale, write);
            continue;
        }
        for (const Run& run : runs[g]) {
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
    wipe();
    if (!writing)
        return true; // the output takes nothing more; the caller reports it
    out.Flush();
    return true;
}

} // namespace kladomer::cli
