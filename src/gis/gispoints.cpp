// Points read from GIS files: each point feature becomes the argument set of
// a compute run in the system it is given in, so that it gives exactly the
// sheets of the same point typed.

#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <string_view>
#include <system_error>

#include <gdal_priv.h>
#include <ogrsf_frmts.h>

#include "export/jsonwriter.h"
#include "gis/gdalsession.h"
#include "gis/gisfile.h"

namespace kladomer::gis {
namespace {

using detail::QuietGdal;

// Turns the features of a vector source into argument texts for compute runs, without transforming
// any coordinate. ReadPointsFile settles the system once per layer, by SystemOf from its
// coordinate system or, for a table without geometry, from the column names. It then brings each
// feature to one x, y pair, with longitude, easting or S-JTSK Y in x, and Arguments writes the
// pair in the order its keyword needs. The first problem ends the reading and drops the points
// gathered so far, so a caller gets either the whole file or a reason.
enum class PointSystem { Wgs84, Epsg5514, SjtskYX };

std::string Lower(std::string_view text)
{
    std::string out(text);
    // The cast matters: std::tolower is undefined for the negative values a plain char can take
    // for UTF-8 bytes.
    for (char& c : out)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

/// Decimals of the numbers handed on: plane metres to a micrometre, degrees
/// to 1e-10° (about 0.01 mm); more digits name no other sheet, and a number
/// such as 1e-300 would otherwise be echoed with hundreds of them.
constexpr int PlaneDecimals = 6;
constexpr int DegreeDecimals = 10;

/// `value` with at most PlaneDecimals decimals, with `decimal` as its
/// decimal separator.
std::string Number(double value, const std::string& decimal)
{
    std::string text;
    sheetexport::AppendFixed(text, value, PlaneDecimals);
    if (decimal != ".") {
        if (const std::size_t dot = text.find('.'); dot != std::string::npos)
            text.replace(dot, 1, decimal);
    }
    return text;
}

/// The system of a layer's coordinate system, or none for one this program
/// does not take.
std::optional<PointSystem> SystemOf(const OGRSpatialReference& srs)
{
    // AutoIdentifyEPSG writes the code it finds into the object, so it works on a copy and leaves
    // the layer's own system alone.
    OGRSpatialReference copy(srs);
    copy.AutoIdentifyEPSG();
    const char* authority = copy.GetAuthorityName(nullptr);
    const char* code = copy.GetAuthorityCode(nullptr);
    // Either pointer may be null, from which std::string cannot be built. A system without a code
    // becomes ":", which matches none of the codes below.
    const std::string id = std::string(authority ? authority : "") + ":" + (code ? code : "");
    if (srs.IsGeographic()) {
        // WGS 84 and ETRS89 (the realisations alike at the 1 m of the
        // transformation), in 2D or 3D.
        if (id == "EPSG:4326" || id == "EPSG:4258" || id == "EPSG:4979" || id == "EPSG:4937" || id == "OGC:CRS84")
            return PointSystem::Wgs84;
        // Files often carry a system without a code, so the datum name decides next: "D_WGS_1984"
        // in lower case contains "wgs_1984".
        const char* datum = srs.GetAttrValue("DATUM");
        const std::string name = datum ? Lower(datum) : std::string();
        if (name.find("wgs_1984") != std::string::npos || name.find("wgs 84") != std::string::npos
            || name.find("world geodetic system 1984") != std::string::npos
            || name.find("european_terrestrial_reference_system_1989") != std::string::npos
            || name.find("european terrestrial reference system 1989") != std::string::npos)
            return PointSystem::Wgs84;
        // Any other geographic datum is refused rather than shifted, since its degrees would be
        // taken as WGS 84.
        return std::nullopt;
    }
    // A plane system is accepted only by comparison with EPSG:5514. If that definition cannot be
    // loaded, the layer is refused, even when its code matches.
    OGRSpatialReference krovak;
    if (krovak.importFromEPSG(5514) == OGRERR_NONE) {
        // Equivalence lets a system with different names but the same parameters pass. The axis
        // mapping is left out of the comparison because ReadPointsFile deals with the axis order
        // itself. The null pointer ends the list.
        const char* options[] = {"IGNORE_DATA_AXIS_TO_SRS_AXIS_MAPPING=YES", "CRITERION=EQUIVALENT", nullptr};
        if (id == "EPSG:5514" || srs.IsSame(&krovak, options))
            return PointSystem::Epsg5514;
    }
    return std::nullopt;
}

std::string SrsName(const OGRSpatialReference& srs)
{
    const char* name = srs.GetName();
    return name ? name : "bez jména";
}

std::optional<double> ReadNumber(const char* text)
{
    // A null text counts as empty and so gives no number.
    std::string_view view(text ? text : "");
    while (!view.empty() && std::isspace(static_cast<unsigned char>(view.front())))
        view.remove_prefix(1);
    while (!view.empty() && std::isspace(static_cast<unsigned char>(view.back())))
        view.remove_suffix(1);
    // std::from_chars takes a minus but no plus, so "+50.1" is read from "50.1".
    if (!view.empty() && view.front() == '+')
        view.remove_prefix(1);
    double value = 0;
    const auto [end, error] = std::from_chars(view.data(), view.data() + view.size(), value);
    // The whole text must be used up: "50,1" stops at the comma and is refused, not read as 50.
    // The finite check is needed because std::from_chars also accepts "inf" and "nan".
    if (view.empty() || error != std::errc() || end != view.data() + view.size() || !std::isfinite(value))
        return std::nullopt;
    return value;
}

/// The index of the first field named one of `names` (either case), or -1.
int FieldNamed(OGRFeatureDefn& definition, std::initializer_list<std::string_view> names)
{
    // The names form the outer loop, so their order is the priority: with the columns "id" and
    // "name", a list starting with "name" picks the second column. The names must be given in
    // lower case, as only the field's name is converted.
    for (const std::string_view name : names)
        for (int i = 0; i < definition.GetFieldCount(); ++i)
            if (Lower(definition.GetFieldDefn(i)->GetNameRef()) == name)
                return i;
    return -1;
}

/// The field that names a point: its name, id or label, or else the first
/// text field other than the coordinate columns `a` and `b`; -1 when there
/// is none (the feature's number is used).
int IdentifyingField(OGRFeatureDefn& definition, int a, int b)
{
    const int named = FieldNamed(definition, {"name", "id", "pointid", "nazev", "název", "label", "cislo", "číslo",
                                              "bod", "point", "fid"});
    if (named >= 0)
        return named;
    // For a layer with geometry `a` and `b` are -1 and exclude nothing.
    for (int i = 0; i < definition.GetFieldCount(); ++i)
        if (i != a && i != b && definition.GetFieldDefn(i)->GetType() == OFTString)
            return i;
    return -1;
}

/// The largest plane coordinate taken, in metres: ten times the size of the
/// territory, beyond which a number is no S-JTSK position but a mistake.
constexpr double LargestPlaneCoordinate = 10'000'000;

/// Why a point's numbers do not fit its system, or empty: WGS 84 degrees
/// within ±90 and ±180, plane metres within LargestPlaneCoordinate.
/// (x, y): longitude and latitude, E and N, or Y and X.
std::string OutOfRange(PointSystem system, double x, double y)
{
    if (system == PointSystem::Wgs84) {
        if (std::fabs(y) > 90 || std::fabs(x) > 180)
            return "souřadnice WGS 84 leží mimo rozsah (šířka od -90 do 90, délka od -180 do 180)";
        return {};
    }
    if (std::fabs(x) > LargestPlaneCoordinate || std::fabs(y) > LargestPlaneCoordinate)
        return std::string(system == PointSystem::Epsg5514 ? "souřadnice EPSG:5514" : "souřadnice S-JTSK")
               + " leží mimo rozsah soustavy (nejvýš 10 000 km od počátku)";
    return {};
}

/// A number in a message: ten significant digits at most.
std::string Brief(double value)
{
    char text[32];
    std::snprintf(text, sizeof text, "%.10g", value);
    return text;
}

/// How the coordinate columns of a table without geometry (CSV) are read.
enum class Columns {
    Wgs84,    ///< lat and lon
    EastNorth,///< E and N: EPSG:5514, negative
    Sjtsk,    ///< SJTSKY and SJTSKX: S-JTSK, positive
    XY        ///< X and Y: EPSG:5514 E, N when negative, S-JTSK X, Y when positive
};

std::string Arguments(PointSystem system, double x, double y, const std::string& decimal)
{
    switch (system) {
    case PointSystem::Wgs84: {
        // x longitude, y latitude; the reader takes a full stop and a sign.
        std::string text = "wgs84 ";
        sheetexport::AppendFixed(text, y, DegreeDecimals);
        text += ' ';
        sheetexport::AppendFixed(text, x, DegreeDecimals);
        return text;
    }
    case PointSystem::Epsg5514: return "epsg5514 " + Number(x, decimal) + " " + Number(y, decimal);
    case PointSystem::SjtskYX: return "sjtsk " + Number(x, decimal) + " " + Number(y, decimal);
    }
    return {};
}

} // namespace

PointsReading ReadPointsFile(const std::string& path, const std::string& decimal)
{
    detail::RegisterDrivers();
    QuietGdal quiet;
    PointsReading reading;
    const auto fail = [&](std::string message) {
        reading.points.clear();
        reading.error = "body ze souboru " + path + ": " + std::move(message);
        return reading;
    };
    // A named pipe or a device would be read until it ends (or never),
    // a folder is no file of points; a missing file is called missing.
    // GDAL's virtual file systems (/vsizip/…) are GDAL's to open.
    if (!path.starts_with("/vsi")) {
        std::error_code code;
        const std::filesystem::file_status status = std::filesystem::status(path, code);
        if (status.type() == std::filesystem::file_type::not_found)
            return fail("soubor neexistuje");
        if (status.type() == std::filesystem::file_type::directory)
            return fail("je to složka, ne soubor");
        if (!code && status.type() != std::filesystem::file_type::regular)
            return fail("není obyčejný soubor (roura nebo zařízení se nečte)");
    }
    GDALDatasetUniquePtr dataset(GDALDataset::Open(path.c_str(), GDAL_OF_VECTOR | GDAL_OF_READONLY));
    if (!dataset)
        return fail("soubor nelze otevřít jako zdroj GIS" + quiet.Reason(path, false));
    const std::string driver = dataset->GetDriverName();
    std::vector<OGRLayer*> layers;
    if (driver == "GPX") {
        if (OGRLayer* waypoints = dataset->GetLayerByName("waypoints"))
            layers.push_back(waypoints);
    } else {
        for (OGRLayer* layer : dataset->GetLayers())
            layers.push_back(layer);
    }
    if (layers.empty())
        return fail("nemá žádnou vrstvu");

    for (OGRLayer* layer : layers) {
        OGRFeatureDefn& definition = *layer->GetLayerDefn();
        const std::string layerName = layer->GetName();
        const OGRSpatialReference* srs = layer->GetSpatialRef();
        std::optional<PointSystem> system;
        // A table without geometry (CSV): the coordinates from its columns.
        // The columns: `longitudeField` holds the first number of the
        // point's arguments (longitude, E, S-JTSK Y), `latitudeField` the
        // second (latitude, N, S-JTSK X).
        int latitudeField = -1, longitudeField = -1;
        Columns kind = Columns::Wgs84;
        const bool columns = definition.GetGeomFieldCount() == 0;
        if (columns) {
            latitudeField = FieldNamed(definition, {"lat", "latitude", "sirka", "šířka", "wgs84lat"});
            longitudeField = FieldNamed(definition, {"lon", "lng", "long", "longitude", "delka", "délka", "wgs84lon"});
            if (latitudeField >= 0 && longitudeField >= 0) {
                kind = Columns::Wgs84;
                system = PointSystem::Wgs84;
            } else if ((longitudeField = FieldNamed(definition, {"e", "easting"})) >= 0
                       && (latitudeField = FieldNamed(definition, {"n", "northing"})) >= 0) {
                kind = Columns::EastNorth;
                system = PointSystem::Epsg5514;
            } else if ((longitudeField = FieldNamed(definition, {"sjtsky"})) >= 0
                       && (latitudeField = FieldNamed(definition, {"sjtskx"})) >= 0) {
                kind = Columns::Sjtsk;
                system = PointSystem::SjtskYX;
            } else {
                // X and Y as GIS programs write them: X the easting and Y
                // the northing of EPSG:5514 (negative), or S-JTSK Y and X
                // (positive), which the first row's signs tell apart.
                kind = Columns::XY;
                longitudeField = FieldNamed(definition, {"x"});
                latitudeField = FieldNamed(definition, {"y"});
                if (longitudeField < 0 || latitudeField < 0)
                    return fail("vrstva " + layerName
                                + " nemá geometrii ani sloupce lat a lon (WGS 84), E a N nebo X a Y (EPSG:5514), "
                                  "Y a X (S-JTSK)");
            }
        } else {
            if (!srs)
                return fail("vrstva " + layerName + " nemá souřadnicový systém");
            system = SystemOf(*srs);
            if (!system)
                return fail("souřadnicový systém vrstvy " + layerName + " (" + SrsName(*srs)
                            + ") není WGS 84, ETRS89 ani EPSG:5514");
        }
        // Longitude (easting) first, whatever the axis order of the system.
        OGRSpatialReference traditional;
        if (srs) {
            traditional = *srs;
            traditional.SetAxisMappingStrategy(OAMS_TRADITIONAL_GIS_ORDER);
        }
        const bool swapAxes = srs && srs->GetDataAxisToSRSAxisMapping() != traditional.GetDataAxisToSRSAxisMapping();
        const int idField = IdentifyingField(definition, latitudeField, longitudeField);
        layer->ResetReading();
        long number = 0;
        for (auto& feature : *layer) {
            ++number;
            const std::string where = "prvek " + std::to_string(number) + " vrstvy " + layerName;
            double x = 0, y = 0;
            if (columns) {
                const auto a = ReadNumber(feature->GetFieldAsString(longitudeField));
                const auto b = ReadNumber(feature->GetFieldAsString(latitudeField));
                if (!a || !b)
                    return fail(where + ": souřadnice nejsou čísla s desetinnou tečkou");
                x = *a, y = *b;
                const bool negative = x < 0 && y < 0, positive = x > 0 && y > 0;
                if (kind == Columns::XY) {
                    if (!system) {
                        if (!negative && !positive)
                            return fail(where + ": čísla X a Y nejsou obě záporná (EPSG:5514, X = E, Y = N) "
                                                "ani obě kladná (S-JTSK Y a X)");
                        system = negative ? PointSystem::Epsg5514 : PointSystem::SjtskYX;
                    }
                    if (*system == PointSystem::Epsg5514 && !negative)
                        return fail(where + ": čísla X a Y nejsou záporná jako v prvním řádku (EPSG:5514)");
                    if (*system == PointSystem::SjtskYX) {
                        if (!positive)
                            return fail(where + ": čísla X a Y nejsou kladná jako v prvním řádku (S-JTSK)");
                        std::swap(x, y); // Y first
                    }
                } else if (kind == Columns::EastNorth && !negative) {
                    return fail(where + ": čísla E a N (EPSG:5514) mají být záporná, jsou "
                                + Brief(x) + " a " + Brief(y));
                } else if (kind == Columns::Sjtsk && !positive) {
                    return fail(where + ": čísla Y a X (S-JTSK) mají být kladná, jsou "
                                + Brief(x) + " a " + Brief(y));
                }
            } else {
                const OGRGeometry* geometry = feature->GetGeometryRef();
                if (!geometry)
                    return fail(where + " nemá geometrii");
                const OGRPoint* point = nullptr;
                const auto type = wkbFlatten(geometry->getGeometryType());
                if (type == wkbPoint)
                    point = geometry->toPoint();
                else if (type == wkbMultiPoint && geometry->toMultiPoint()->getNumGeometries() == 1)
                    point = geometry->toMultiPoint()->getGeometryRef(0);
                if (!point)
                    return fail(where + " není bod, ale " + OGRGeometryTypeToName(geometry->getGeometryType()));
                if (point->IsEmpty())
                    return fail(where + " je prázdný bod");
                x = point->getX(), y = point->getY();
                if (swapAxes)
                    std::swap(x, y);
            }
            if (const std::string range = OutOfRange(*system, x, y); !range.empty())
                return fail(where + ": " + range);
            FilePoint filePoint;
            filePoint.arguments = Arguments(*system, x, y, decimal);
            if (idField >= 0 && feature->IsFieldSetAndNotNull(idField))
                filePoint.id = feature->GetFieldAsString(idField);
            else
                filePoint.id = std::to_string(feature->GetFID());
            reading.points.push_back(std::move(filePoint));
        }
    }
    if (reading.points.empty())
        return fail("nemá žádné body");
    return reading;
}

} // namespace kladomer::gis
