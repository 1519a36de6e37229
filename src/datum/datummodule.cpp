// The datum module's one exported function: the table of datum.h's
// functions as datum.cpp defines them.

#include "datum/datummodule.h"

#include "loader/moduleentry.h"
#include "version.h"

namespace {

using namespace kladomer::datum;

const DatumModuleTable table = {
    KLADOMER_VERSION,
    sizeof(DatumModuleTable),
    static_cast<ToPlane (*)(Wgs84Point)>(&Wgs84ToSjtsk),
    static_cast<ToWgs84 (*)(PlanePoint)>(&SjtskToWgs84),
    &Wgs84ToBessel,
    &BesselToPulkovo,
    &BesselPointToWgs84,
    &PulkovoToWgs84,
    static_cast<bool (*)(std::span<const PlanePoint>, std::span<Wgs84Point>)>(&SjtskToWgs84),
    &PinnedPipeline,
};

} // namespace

KLADOMER_MODULE_EXPORT const DatumModuleTable* kladomer_datum_module() { return &table; }
