#pragma once
// Reading a sheet designation back to the sheet: any designation of any
// series as the report writes it, and as people type it.

#include <string>
#include <string_view>
#include <vector>

#include "series/sheets.h"

namespace kladomer {

struct SheetNameReading {
    /// The sheets the text names, or none.  An IMW designation names the
    /// northern sheet, or the southern one when " J" follows it; a
    /// large-scale designation whose block name two blocks share names both.
    std::vector<SheetCell> sheets;
    /// Why the text names no sheet, saying which part is wrong where it can
    /// (Czech, the text quoted as typed).
    std::string error;
};

/// Reads a designation: IMW ("M-33-65-D-b-3", "M-33-65-(123)-412", the
/// hemisphere after a blank where it matters: "M-33-65-D-b-3 J" south,
/// "M-33 S" north as without it),
/// large-scale ("Praha 7-1/41", "Praha 7-1/4/5—2"), ZTL/TL/ML ("DCCL-ML",
/// "750-1050", "743,75-1044,00"), nomenclature ("1425").  Forgiving as people
/// type: blanks around and doubled, either decimal mark in ML designations,
/// "-" or "–" for "—", any letter case, SMO-5 block names with or without
/// diacritics.
SheetNameReading ReadSheetName(std::string_view text);

} // namespace kladomer
