// datum.h for the window and the command-line programs: each function
// forwards to the datum module, which is opened on the first call.  Until a
// WGS 84 (or Pulkovo) point is transformed, neither the module nor PROJ is
// loaded.  The tests and the GIS module link datum.cpp itself.
//
// The module is looked for as the GIS module is: the file
// KLADOMER_DATUM_MODULE names (and no other, when it is set), the program's
// own folder, and the folder the packages install it into.  A module that
// is missing, cannot be loaded or is of another release makes every
// transformation fail with the reason, as a missing PROJ database does.

#include "datum/datum.h"

#include <filesystem>

#include "datum/datummodule.h"
#include "loader/sharedlibrary.h"
#include "version.h"

#ifndef KLADOMER_DATUM_MODULE_FILE
#define KLADOMER_DATUM_MODULE_FILE "kladomer-datum.so"
#endif
#ifndef KLADOMER_MODULE_INSTALLED
#define KLADOMER_MODULE_INSTALLED "../lib/kladomer"
#endif

namespace kladomer::datum {
namespace {

using LoadedModule = ModuleTable<DatumModuleTable>;

LoadedModule Load()
{
    return OpenModuleTable<DatumModuleTable>("KLADOMER_DATUM_MODULE", KLADOMER_DATUM_MODULE_FILE,
                                             KLADOMER_MODULE_INSTALLED, DatumModuleEntryName, KLADOMER_VERSION,
                                             {"Souřadnice WGS 84 nelze převést: ", "transformací", "."});
}

const LoadedModule& Module()
{
    static const LoadedModule module = Load();
    return module;
}

template <typename Result>
Result Failed()
{
    Result result;
    result.error = Module().error;
    return result;
}

} // namespace

ToPlane Wgs84ToSjtsk(Wgs84Point point)
{
    const LoadedModule& module = Module();
    return module.table ? module.table->wgs84ToSjtsk(point) : Failed<ToPlane>();
}

ToWgs84 SjtskToWgs84(PlanePoint point)
{
    const LoadedModule& module = Module();
    return module.table ? module.table->sjtskToWgs84(point) : Failed<ToWgs84>();
}

ToGeographic Wgs84ToBessel(Wgs84Point point)
{
    const LoadedModule& module = Module();
    return module.table ? module.table->wgs84ToBessel(point) : Failed<ToGeographic>();
}

ToGeographic BesselToPulkovo(double latitude, double longitude)
{
    const LoadedModule& module = Module();
    return module.table ? module.table->besselToPulkovo(latitude, longitude) : Failed<ToGeographic>();
}

ToWgs84 BesselPointToWgs84(double latitude, double longitude)
{
    const LoadedModule& module = Module();
    return module.table ? module.table->besselPointToWgs84(latitude, longitude) : Failed<ToWgs84>();
}

ToGeographic PulkovoToWgs84(double latitude, double longitude)
{
    const LoadedModule& module = Module();
    return module.table ? module.table->pulkovoToWgs84(latitude, longitude) : Failed<ToGeographic>();
}

bool SjtskToWgs84(std::span<const PlanePoint> points, std::span<Wgs84Point> out)
{
    const LoadedModule& module = Module();
    return module.table && module.table->sjtskToWgs84Many(points, out);
}

std::string PinnedPipeline()
{
    const LoadedModule& module = Module();
    return module.table ? module.table->pinnedPipeline() : std::string();
}

} // namespace kladomer::datum
