// The sheet model over the grids of the series: each series' row in the
// series table names its kind of grid, and each kind of grid answers the
// model's questions once.

#include "series/sheets.h"

#include <cmath>

#include "series/childsheet.h"
#include "series/imw/imwsheets.h"
#include "series/sjtsk/planesheets.h"
#include "series/table.h"

namespace kladomer {

// How the sheets of a series are cells of its grid: what the sheet model
// asks of a grid, answered once per kind of grid.
struct CellGrid {
    bool (*exists)(const SheetCell&);
    /// Designation and frame, as the section's record gives them.
    void (*record)(const SheetCell&, const RegionalSeparators&, SheetRecord&);
    /// The middle of the sheet, as the compute command hands it on.
    InputPoint (*centre)(const SheetCell&);
    /// Index of the scale's record in the section.
    std::size_t (*recordIndex)(const SheetCell&);
    /// The scale the cell's scale lies in and the one it splits into (0: none).
    int (*parentScale)(const SheetCell&);
    int (*childScale)(const SheetCell&);
    /// Cells of scale `child` along the rows and the columns of a cell of
    /// scale `parent`; false when either is not a scale of the series.
    bool (*nesting)(SheetSeries series, int child, int parent, std::int64_t& rows, std::int64_t& columns);
    /// Rows grow northward and columns eastward (else southward and
    /// westward, as S-JTSK X and Y do).
    bool northUp;
    /// Columns round the globe, where they wrap at the 180° meridian; 0 for
    /// a plane.
    std::int64_t (*columnsRound)(int scale);
};

namespace {

std::size_t ImwIndex(int scale) { return static_cast<std::size_t>(imwsheets::ScaleIndex(scale)); }

const CellGrid* GridOf(SheetSeries series) { return SeriesRowOf(series).cells; }

// The series and scale must be a pair that FindScale knows, since its result is dereferenced
// unchecked. It returns a reference, not a copy, because SheetLineOf works out the scale's
// position from its address.
const planesheets::PlaneScale& PlaneScaleOf(const SheetCell& cell)
{
    return *planesheets::FindScale(cell.series, cell.scale);
}

} // namespace

// The IMW family on latitude and longitude.
const CellGrid GraticuleCells = {
    .exists = [](const SheetCell& cell) {
        return imwsheets::Exists(imwsheets::ScaleIndex(cell.scale), cell.row, cell.column);
    },
    .record = [](const SheetCell& cell, const RegionalSeparators&, SheetRecord& record) {
        const int index = imwsheets::ScaleIndex(cell.scale);
        record.designation = imwsheets::Designation(index, cell.row, cell.column);
        record.geographicFrame = imwsheets::Frame(index, cell.row, cell.column);
    },
    .centre = [](const SheetCell& cell) {
        return imwsheets::Centre(imwsheets::ScaleIndex(cell.scale), cell.row, cell.column);
    },
    .recordIndex = [](const SheetCell& cell) { return ImwIndex(cell.scale); },
    .parentScale = [](const SheetCell& cell) {
        const std::size_t index = ImwIndex(cell.scale);
        return index > 0 ? ImwScales[index - 1].denominator : 0;
    },
    .childScale = [](const SheetCell& cell) {
        const std::size_t index = ImwIndex(cell.scale);
        return index + 1 < ImwScales.size() ? ImwScales[index + 1].denominator : 0;
    },
    .nesting = [](SheetSeries, int child, int parent, std::int64_t& rows, std::int64_t& columns) {
        const int c = imwsheets::ScaleIndex(child), p = imwsheets::ScaleIndex(parent);
        if (c < 0 || p < 0)
            return false;
        rows = columns = ImwScales[static_cast<std::size_t>(c)].cellsPerSheet
                         / ImwScales[static_cast<std::size_t>(p)].cellsPerSheet;
        return true;
    },
    .northUp = true,
    .columnsRound = [](int scale) { return imwsheets::ColumnsRound(imwsheets::ScaleIndex(scale)); },
};

// The series on the S-JTSK axes.
const CellGrid SjtskPlaneCells = {
    .exists = [](const SheetCell& cell) {
        return planesheets::Exists(cell.series, PlaneScaleOf(cell), cell.row, cell.column);
    },
    .record = [](const SheetCell& cell, const RegionalSeparators& separators, SheetRecord& record) {
        const planesheets::PlaneScale& scale = PlaneScaleOf(cell);
        record.designation = planesheets::Designation(cell.series, scale, cell.row, cell.column, separators);
        if (SeriesRowOf(cell.series).writesFrame)
            record.planeFrame = planesheets::Frame(cell.series, scale, cell.row, cell.column);
    },
    .centre = [](const SheetCell& cell) { return planesheets::Centre(PlaneScaleOf(cell), cell.row, cell.column); },
    .recordIndex = [](const SheetCell& cell) {
        return static_cast<std::size_t>(&PlaneScaleOf(cell) - planesheets::ScalesOf(cell.series).data());
    },
    .parentScale = [](const SheetCell& cell) { return PlaneScaleOf(cell).parent; },
    .childScale = [](const SheetCell& cell) { return PlaneScaleOf(cell).children; },
    .nesting = [](SheetSeries series, int child, int parent, std::int64_t& rows, std::int64_t& columns) {
        const auto* c = planesheets::FindScale(series, child);
        const auto* p = planesheets::FindScale(series, parent);
        if (!c || !p)
            return false;
        rows = static_cast<std::int64_t>(p->sizeX / c->sizeX);
        columns = static_cast<std::int64_t>(p->sizeY / c->sizeY);
        return true;
    },
    .northUp = false,
    .columnsRound = [](int) { return std::int64_t{0}; },
};

std::span<const int> SeriesScales(SheetSeries series) { return SeriesRowOf(series).scales; }

bool HasScale(SheetSeries series, int scale)
{
    for (const int s : SeriesScales(series))
        if (s == scale)
            return true;
    return false;
}

bool SheetExists(const SheetCell& cell)
{
    return HasScale(cell.series, cell.scale) && GridOf(cell.series)->exists(cell);
}

SheetRecord SheetRecordOf(const SheetCell& cell, const RegionalSeparators& separators)
{
    SheetRecord record;
    record.series = cell.series;
    record.scale = cell.scale;
    GridOf(cell.series)->record(cell, separators, record);
    return record;
}

SheetLine SheetLineOf(const SheetCell& cell, const RegionalSeparators& separators)
{
    // The section itself writes the line, for the middle of the sheet, so
    // the line is the report's to the byte.
    const SeriesRow& row = SeriesRowOf(cell.series);
    const std::size_t record = row.cells->recordIndex(cell);
    ReportLinesAndRecords section;
    row.appendSection(row.cells->centre(cell), section, separators);
    return {section.lines().at(row.linesBeforeSheets + record).text, section.sheets().at(record)};
}

std::string_view SeriesHeading(SheetSeries series) { return SeriesRowOf(series).heading; }

std::vector<SheetCell> SheetNeighbours(const SheetCell& cell)
{
    // Steps in rows and columns toward north-west, north, … south-east on a
    // grid whose rows grow northward and columns eastward; turned round on
    // one that grows the other way.
    static constexpr int Compass[8][2] = {{1, -1}, {1, 0}, {1, 1}, {0, -1}, {0, 1}, {-1, -1}, {-1, 0}, {-1, 1}};
    if (!HasScale(cell.series, cell.scale))
        return {};
    const CellGrid& grid = *GridOf(cell.series);
    const int sign = grid.northUp ? 1 : -1;
    const std::int64_t round = grid.columnsRound(cell.scale);
    std::vector<SheetCell> out;
    for (const auto& step : Compass) {
        SheetCell n = cell;
        n.row += sign * step[0];
        n.column += sign * step[1];
        if (round != 0) {
            if (n.column >= round / 2)
                n.column -= round;
            else if (n.column < -round / 2)
                n.column += round;
        }
        if (SheetExists(n))
            out.push_back(n);
    }
    return out;
}

std::optional<SheetCell> SheetParent(const SheetCell& cell)
{
    if (!HasScale(cell.series, cell.scale))
        return std::nullopt;
    const CellGrid& grid = *GridOf(cell.series);
    const int parentScale = grid.parentScale(cell);
    std::int64_t rows = 0, columns = 0;
    if (parentScale == 0 || !grid.nesting(cell.series, cell.scale, parentScale, rows, columns))
        return std::nullopt;
    SheetCell parent{.series = cell.series,
                     .scale = parentScale,
                     .row = FloorDiv(cell.row, rows),
                     .column = FloorDiv(cell.column, columns)};
    if (!SheetExists(parent))
        return std::nullopt;
    return parent;
}

std::vector<SheetCell> SheetChildren(const SheetCell& cell)
{
    std::vector<SheetCell> out;
    if (!HasScale(cell.series, cell.scale))
        return out;
    const CellGrid& grid = *GridOf(cell.series);
    const int childScale = grid.childScale(cell);
    std::int64_t rows = 0, columns = 0;
    if (childScale == 0 || !grid.nesting(cell.series, childScale, cell.scale, rows, columns))
        return out;
    // Row by row from the north, each row from the west.
    for (std::int64_t i = 0; i < rows; ++i) {
        for (std::int64_t j = 0; j < columns; ++j) {
            SheetCell child{.series = cell.series, .scale = childScale, .row = 0, .column = 0};
            child.row = cell.row * rows + (grid.northUp ? rows - 1 - i : i);
            child.column = cell.column * columns + (grid.northUp ? j : columns - 1 - j);
            if (SheetExists(child))
                out.push_back(child);
        }
    }
    return out;
}

SheetCell PlaneCellAt(SheetSeries series, int scale, double y, double x)
{
    const auto* s = planesheets::FindScale(series, scale);
    return {.series = series,
            .scale = scale,
            .row = static_cast<std::int64_t>(std::floor(x / s->sizeX)),
            .column = static_cast<std::int64_t>(std::floor(y / s->sizeY))};
}

SheetCell GeographicCellAt(int scale, double latitude, double longitude)
{
    SheetCell cell{.series = SheetSeries::Imw, .scale = scale, .row = 0, .column = 0};
    imwsheets::CellAt(imwsheets::ScaleIndex(scale), latitude, longitude, cell.row, cell.column);
    return cell;
}

std::vector<SheetCell> PlaneSheetsAround(SheetSeries series, int scale, double y, double x, int radius)
{
    const SheetCell centre = PlaneCellAt(series, scale, y, x);
    std::vector<SheetCell> out;
    for (std::int64_t i = -radius; i <= radius; ++i)
        for (std::int64_t j = radius; j >= -radius; --j) {
            const SheetCell c{.series = series, .scale = scale, .row = centre.row + i, .column = centre.column + j};
            if (SheetExists(c))
                out.push_back(c);
        }
    return out;
}

PlaneFrame PlaneCellFrame(const SheetCell& cell)
{
    // Existence is not tested here, but the scale must still be one of the series' own for
    // PlaneScaleOf.
    return planesheets::Frame(cell.series, PlaneScaleOf(cell), cell.row, cell.column);
}

GeographicFrame GeographicCellFrame(const SheetCell& cell)
{
    return imwsheets::Frame(imwsheets::ScaleIndex(cell.scale), cell.row, cell.column);
}

} // namespace kladomer
