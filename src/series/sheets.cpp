// The sheet model over the two kinds of grid: the IMW family on the
// graticule and the series on the S-JTSK axes.

#include "series/sheets.h"

#include <cmath>

#include "series/childsheet.h"
#include "series/imw/imwsheets.h"
#include "series/sjtsk/planesheets.h"
#include "series/table.h"

namespace kladomer {
namespace {

const planesheets::PlaneScale& PlaneScaleOf(const SheetCell& cell)
{
    return *planesheets::FindScale(cell.series, cell.scale);
}

} // namespace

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
    if (!HasScale(cell.series, cell.scale))
        return false;
    if (cell.series == SheetSeries::Imw)
        return imwsheets::Exists(imwsheets::ScaleIndex(cell.scale), cell.row, cell.column);
    return planesheets::Exists(cell.series, PlaneScaleOf(cell), cell.row, cell.column);
}

SheetRecord SheetRecordOf(const SheetCell& cell, const RegionalSeparators& separators)
{
    SheetRecord record;
    record.series = cell.series;
    record.scale = cell.scale;
    if (cell.series == SheetSeries::Imw) {
        const int index = imwsheets::ScaleIndex(cell.scale);
        record.designation = imwsheets::Designation(index, cell.row, cell.column);
        record.geographicFrame = imwsheets::Frame(index, cell.row, cell.column);
        return record;
    }
    const planesheets::PlaneScale& scale = PlaneScaleOf(cell);
    record.designation = planesheets::Designation(cell.series, scale, cell.row, cell.column, separators);
    if (SeriesRowOf(cell.series).writesFrame)
        record.planeFrame = planesheets::Frame(cell.series, scale, cell.row, cell.column);
    return record;
}

SheetLine SheetLineOf(const SheetCell& cell, const RegionalSeparators& separators)
{
    // The section itself writes the line, for the middle of the sheet, so
    // the line is the report's to the byte.
    const SeriesRow& row = SeriesRowOf(cell.series);
    InputPoint centre;
    std::size_t record = 0; // index of the scale's record (and line) in the section
    if (cell.series == SheetSeries::Imw) {
        const int index = imwsheets::ScaleIndex(cell.scale);
        centre = imwsheets::Centre(index, cell.row, cell.column);
        record = static_cast<std::size_t>(index);
    } else {
        const planesheets::PlaneScale& scale = PlaneScaleOf(cell);
        centre = planesheets::Centre(scale, cell.row, cell.column);
        record = static_cast<std::size_t>(&scale - planesheets::ScalesOf(cell.series).data());
    }
    ReportLinesAndRecords section;
    row.appendSection(centre, section, separators);
    return {section.lines().at(row.linesBeforeSheets + record).text, section.sheets().at(record)};
}

std::string_view SeriesHeading(SheetSeries series) { return SeriesRowOf(series).heading; }

std::vector<SheetCell> SheetNeighbours(const SheetCell& cell)
{
    // Steps in row and column toward north-west, north, … south-east.  IMW
    // rows grow northward and columns eastward; S-JTSK rows grow southward
    // and columns westward.
    static constexpr int Compass[8][2] = {{1, -1}, {1, 0}, {1, 1}, {0, -1}, {0, 1}, {-1, -1}, {-1, 0}, {-1, 1}};
    const bool plane = cell.series != SheetSeries::Imw;
    std::vector<SheetCell> out;
    for (const auto& step : Compass) {
        SheetCell n = cell;
        n.row += plane ? -step[0] : step[0];
        n.column += plane ? -step[1] : step[1];
        if (!plane) {
            const std::int64_t round = imwsheets::ColumnsRound(imwsheets::ScaleIndex(cell.scale));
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

namespace {


// Ratios of cells of a scale to those of the scale it nests in.
bool Nesting(const SheetCell& cell, int parentScale, std::int64_t& ratioRow, std::int64_t& ratioColumn)
{
    if (cell.series == SheetSeries::Imw) {
        const int child = imwsheets::ScaleIndex(cell.scale);
        const int parent = imwsheets::ScaleIndex(parentScale);
        if (child < 0 || parent < 0)
            return false;
        ratioRow = ratioColumn = ImwScales[static_cast<std::size_t>(child)].cellsPerSheet / ImwScales[static_cast<std::size_t>(parent)].cellsPerSheet;
        return true;
    }
    const auto* child = planesheets::FindScale(cell.series, cell.scale);
    const auto* parent = planesheets::FindScale(cell.series, parentScale);
    if (!child || !parent)
        return false;
    ratioRow = static_cast<std::int64_t>(parent->sizeX / child->sizeX);
    ratioColumn = static_cast<std::int64_t>(parent->sizeY / child->sizeY);
    return true;
}

int ParentScale(const SheetCell& cell)
{
    if (cell.series == SheetSeries::Imw) {
        const int index = imwsheets::ScaleIndex(cell.scale);
        return index > 0 ? ImwScales[static_cast<std::size_t>(index - 1)].denominator : 0;
    }
    const auto* scale = planesheets::FindScale(cell.series, cell.scale);
    return scale ? scale->parent : 0;
}

int ChildScale(const SheetCell& cell)
{
    if (cell.series == SheetSeries::Imw) {
        const int index = imwsheets::ScaleIndex(cell.scale);
        return index >= 0 && index + 1 < ImwScaleCount ? ImwScales[static_cast<std::size_t>(index + 1)].denominator : 0;
    }
    const auto* scale = planesheets::FindScale(cell.series, cell.scale);
    return scale ? scale->children : 0;
}

} // namespace

std::optional<SheetCell> SheetParent(const SheetCell& cell)
{
    const int parentScale = ParentScale(cell);
    std::int64_t rr = 0, rc = 0;
    if (parentScale == 0 || !Nesting(cell, parentScale, rr, rc))
        return std::nullopt;
    SheetCell parent{.series = cell.series,
                     .scale = parentScale,
                     .row = FloorDiv(cell.row, rr),
                     .column = FloorDiv(cell.column, rc)};
    if (!SheetExists(parent))
        return std::nullopt;
    return parent;
}

std::vector<SheetCell> SheetChildren(const SheetCell& cell)
{
    const int childScale = ChildScale(cell);
    std::vector<SheetCell> out;
    if (childScale == 0)
        return out;
    SheetCell probe{.series = cell.series, .scale = childScale, .row = 0, .column = 0};
    std::int64_t rr = 0, rc = 0;
    Nesting(probe, cell.scale, rr, rc);
    const bool plane = cell.series != SheetSeries::Imw;
    // Row by row from the north, each row from the west.
    for (std::int64_t i = 0; i < rr; ++i) {
        for (std::int64_t j = 0; j < rc; ++j) {
            SheetCell child = probe;
            child.row = cell.row * rr + (plane ? i : rr - 1 - i);
            child.column = cell.column * rc + (plane ? rc - 1 - j : j);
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
    return planesheets::Frame(cell.series, PlaneScaleOf(cell), cell.row, cell.column);
}

GeographicFrame GeographicCellFrame(const SheetCell& cell)
{
    return imwsheets::Frame(imwsheets::ScaleIndex(cell.scale), cell.row, cell.column);
}

} // namespace kladomer
