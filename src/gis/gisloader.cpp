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

#include <cstring>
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

struct LoadedModule {
    const GisModuleTable* table = nullptr;
    std::string error; ///< why there is no table, in Czech
};

LoadedModule Load()
{
    LoadedModule loaded;
    const ModuleSearch search = FindModule("KLADOMER_GIS_MODULE", KLADOMER_GIS_MODULE_FILE, KLADOMER_GIS_MODULE_INSTALLED);
    if (search.found.empty()) {
        loaded.error = "soubory GIS nejsou k dispozici: chybí modul " + std::string(KLADOMER_GIS_MODULE_FILE)
                       + search.Searched();
        return loaded;
    }
    const std::filesystem::path* found = &search.found;
    std::string reason;
    const SharedLibrary library = SharedLibrary::Open(*found, reason);
    if (!library.IsOpen()) {
        loaded.error = "soubory GIS nejsou k dispozici: modul " + Quoted(*found) + " nelze načíst: " + reason;
        return loaded;
    }
    const auto entry = reinterpret_cast<GisModuleEntry>(library.Symbol(GisModuleEntryName, reason));
    const GisModuleTable* table = entry ? entry() : nullptr;
    if (!table) {
        loaded.error = "soubory GIS nejsou k dispozici: " + Quoted(*found) + " není modul souborů GIS tohoto programu";
        return loaded;
    }
    if (!table->release || std::strcmp(table->release, KLADOMER_VERSION) != 0
        || table->tableSize != sizeof(GisModuleTable)) {
        loaded.error = "soubory GIS nejsou k dispozici: modul " + Quoted(*found) + " patří k vydání "
                       + (table->release ? table->release : "?") + ", program je vydání " KLADOMER_VERSION;
        return loaded;
    }
    loaded.table = table;
    return loaded;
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
