#pragma once
// The datum module as the window and the command-line programs see it: a
// library opened at run time, whose one exported function hands back a
// table of the functions of datum.h.  PROJ and the libraries under it are
// loaded with it, so a run that transforms no WGS 84 point never loads them.
//
// As for the GIS module, the table passes C++ objects: a module is taken
// only from the same release and build of the programs.

#include <cstddef>
#include <span>
#include <string>

#include "datum/datum.h"

namespace kladomer::datum {

struct DatumModuleTable {
    const char* release;   ///< KLADOMER_VERSION of the module's build
    std::size_t tableSize; ///< sizeof(DatumModuleTable) of the module's build
    ToPlane (*wgs84ToSjtsk)(Wgs84Point);
    ToWgs84 (*sjtskToWgs84)(PlanePoint);
    ToGeographic (*wgs84ToBessel)(Wgs84Point);
    ToGeographic (*besselToPulkovo)(double latitude, double longitude);
    ToWgs84 (*besselPointToWgs84)(double latitude, double longitude);
    ToGeographic (*pulkovoToWgs84)(double latitude, double longitude);
    bool (*sjtskToWgs84Many)(std::span<const PlanePoint> points, std::span<Wgs84Point> out);
    std::string (*pinnedPipeline)();
};

/// The name of the module's exported function.
inline constexpr const char* DatumModuleEntryName = "kladomer_datum_module";
using DatumModuleEntry = const DatumModuleTable* (*)();

} // namespace kladomer::datum
