// The GIS module's one exported function: the table of gisfile.h's
// functions as gisfile.cpp and gispoints.cpp define them.

#include "gis/gismodule.h"

#include "loader/moduleentry.h"
#include "version.h"

namespace {

const kladomer::gis::GisModuleTable table = {
    KLADOMER_VERSION,
    sizeof(kladomer::gis::GisModuleTable),
    &kladomer::gis::DriverForFileName,
    &kladomer::gis::DefaultCrs,
    &kladomer::gis::ParseCrs,
    &kladomer::gis::OpenGisWriter,
    &kladomer::gis::WriteSheetsFile,
    &kladomer::gis::ReadPointsFile,
    &kladomer::gis::ReadPolygonsFile,
};

} // namespace

KLADOMER_MODULE_EXPORT const kladomer::gis::GisModuleTable* kladomer_gis_module() { return &table; }
