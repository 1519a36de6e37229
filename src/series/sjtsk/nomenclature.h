#pragma once
// Nomenclature of registry units (triangulation sheets): the number of the
// 50 km block (the ZTL grid) followed by the number of the 10 km sheet
// inside it, each at least two digits.

#include <array>
#include <cstddef>
#include <string>
#include <string_view>

#include "report/numberformat.h"

namespace kladomer {

inline constexpr std::string_view NomenclatureHeading =
    "Nomenklatura evidenčních jednotek (triangulačních listů)";

/// Block number given when the block has no number, and sheet number given
/// when the position lies in no sheet of the block.
inline constexpr double NoNomenclatureBlock = 999999;
inline constexpr double NoNomenclatureSheet = 888888;

/// One numbered block, by its higher-X and higher-Y edges in kilometres.
struct NomenclatureBlock {
    double xu;
    double yu;
    int number;
};

inline constexpr std::size_t NomenclatureBlockCount = 68;

/// Every numbered block, by xu from north to south and inside a row from the
/// highest yu (west) to the lowest (east).  1 … 64 follow that order; 79 … 82
/// stand out of it.
extern const std::array<NomenclatureBlock, NomenclatureBlockCount> NomenclatureBlockTable;

/// Number of the block with higher edges xu, yu (km), or NoNomenclatureBlock.
double NomenclatureBlockNumber(double xu, double yu);

/// Number 1 … 25 of the 10 km sheet holding the position py, px (km from the
/// block's lower-Y and lower-X edges, each in (0, 50]): 1 … 5 north to south
/// along the eastern column, 6 … 10 along the next column west, and so on.
/// NoNomenclatureSheet when py or px lies outside (0, 50].
double NomenclatureSheetNumber(double py, double px);

/// "1425": the block and sheet numbers, two digits each, as the report
/// section and the sheet model name a nomenclature sheet.
std::string NomenclatureDesignation(double block, double sheet, const RegionalSeparators& separators);

} // namespace kladomer
