// gisfile.h for the programs: each function forwards to the GIS module,
// which is opened on the first call.  Until a GIS file is written or read,
// neither the module nor GDAL is loaded.
//
// The module is looked for, in turn: the file KLADOMER_GIS_MODULE names
// (and no other, when it is set), the program's own folder (a build tree,
// a program unpacked with its module) and the folder the packages install
// it into, relative to the program's.  A module that is missing, cannot be
// loaded or is of another release refuses every GIS command with the
// reason; everything else runs as before.

#include "gis/gisfile.h"
#include "gis/gispolygons.h"

#include <filesystem>

#include "gis/gismodule.h"
#include "loader/sharedlibrary.h"
#include "version.h"

#ifndef KLADOMER_GIS_MODULE_FILE
#define KLADOMER_GIS_MODULE_FILE "kladomer-gis.so"
#endif
#ifndef KLADOMER_GIS_MODULE_INSTALLED
#define KLADOMER_GIS_MODULE_INSTALLED "../lib/kladomer"
#endif

namespace kladomer::gis {
namespace {

using LoadedModule = ModuleTable<GisModuleTable>;

LoadedModule Load()
{
    return OpenModuleTable<GisModuleTable>("KLADOMER_GIS_MODULE", KLADOMER_GIS_MODULE_FILE,
                                           KLADOMER_GIS_MODULE_INSTALLED, GisModuleEntryName, KLADOMER_VERSION,
                                           {"soubory GIS nejsou k dispozici: ", "souborů GIS", ""});
}

const LoadedModule& Module()
{
    static const LoadedModule module = Load();
    return module;
}

} // namespace

std::optional<std::string> DriverForFileName(const std::string& path)
{
    const LoadedModule& module = Module();
    return module.table ? module.table->driverForFileName(path) : std::nullopt;
}

sheetexport::RingCrs DefaultCrs(const std::string& driver)
{
    const LoadedModule& module = Module();
    return module.table ? module.table->defaultCrs(driver) : sheetexport::RingCrs::Epsg5514;
}

std::optional<sheetexport::RingCrs> ParseCrs(const std::string& text)
{
    const LoadedModule& module = Module();
    return module.table ? module.table->parseCrs(text) : std::nullopt;
}

OpenedGisWriter OpenGisWriter(const std::string& path, const GisFileOptions& options)
{
    const LoadedModule& module = Module();
    if (!module.table)
        return {nullptr, module.error, false};
    return module.table->openGisWriter(path, options);
}

GisWriteResult WriteSheetsFile(const std::string& path, const std::vector<sheetexport::PointResult>& results,
                               const GisFileOptions& options)
{
    const LoadedModule& module = Module();
    if (!module.table)
        return {false, module.error};
    return module.table->writeSheetsFile(path, results, options);
}

PointsReading ReadPointsFile(const std::string& path, const std::string& decimal)
{
    const LoadedModule& module = Module();
    if (!module.table)
        return {{}, module.error};
    return module.table->readPointsFile(path, decimal);
}

PolygonsReading ReadPolygonsFile(const std::string& path)
{
    const LoadedModule& module = Module();
    if (!module.table) {
        PolygonsReading reading;
        reading.error = module.error;
        return reading;
    }
    return module.table->readPolygonsFile(path);
}

} // namespace kladomer::gis
