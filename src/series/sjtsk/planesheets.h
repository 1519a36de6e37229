#pragma once
// The sheets of the series laid on the S-JTSK axes as grid cells: the
// large-scale maps on the SMO-5 blocks (1:5 000 to 1:200), ZTL, TL and ML
// (1:100 000 to 1:500) and the nomenclature of registry units (10 km).
//
// A cell is column = whole(Y / sheet width in Y) and row = whole(X / sheet
// height in X); columns grow westward and rows southward, as Y and X do.

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "input/inputpoint.h"
#include "report/numberformat.h"
#include "report/records.h"
#include "series/sjtsk/planescales.h"

namespace kladomer::planesheets {

using kladomer::PlaneScale;

/// The scales of a series in the order of its report section; empty for the
/// IMW family.
std::span<const PlaneScale> ScalesOf(SheetSeries series);
/// The scale of a series, or nullptr.
const PlaneScale* FindScale(SheetSeries series, int scale);

bool Exists(SheetSeries series, const PlaneScale& scale, std::int64_t row, std::int64_t column);

/// Designation as the report writes it; only for a cell that Exists.
std::string Designation(SheetSeries series, const PlaneScale& scale, std::int64_t row, std::int64_t column,
                        const RegionalSeparators& separators);

/// The frame as the report writes it (the nomenclature writes none, but its
/// cells have one all the same).
PlaneFrame Frame(SheetSeries series, const PlaneScale& scale, std::int64_t row, std::int64_t column);

/// The point in the middle of the cell, as the compute command hands it on.
InputPoint Centre(const PlaneScale& scale, std::int64_t row, std::int64_t column);

/// A designation read back: the series, the scale and the cells it names.
struct Reading {
    SheetSeries series = SheetSeries::Sjtsk;
    int scale = 0;
    std::vector<std::pair<std::int64_t, std::int64_t>> cells; ///< row, column
    std::string error;
};

/// "DCCL-ML", "750-1050", "743,75-1044,00" / "743.75-1044.00" (either
/// decimal mark), any letter case: the cell the designation names, whether
/// or not it meets the territory window.
Reading ReadSjtskDesignation(std::string_view text);
/// "1425": block number and sheet number, two digits each.
Reading ReadNomenclature(std::string_view text);
/// "Praha 7-1/41", "Praha 7-1/4/5—2" ('-' for '—'), the block name in any
/// letter case, with or without diacritics.  A name two blocks share gives
/// both.
Reading ReadLargeScale(std::string_view text);

/// The SMO-5 block name folded for comparison: lower case, Czech and Slovak
/// letters without their diacritics, blanks collapsed.
std::string FoldName(std::string_view name);

} // namespace kladomer::planesheets
