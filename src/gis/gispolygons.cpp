// Polygons read from GIS files: every polygon feature's rings as the file
// gives them, longitude or easting first whatever the axis order of the
// layer's system, and the EPSG code of that system.

#include "gis/gispolygons.h"

#include <optional>

#include <gdal_priv.h>
#include <ogrsf_frmts.h>

#include "gis/gdalsession.h"

namespace kladomer::gis {
namespace {

using detail::QuietGdal;

/// The EPSG code of a system: its own authority code, or one of the four
/// systems the polygons may be in that it is the same as; 0 when it has no
/// code at all.
int EpsgOf(const OGRSpatialReference& srs)
{
    // Identification changes the object it is called on, so it runs on a copy and the layer's own
    // system stays as it was.
    OGRSpatialReference copy(srs);
    copy.AutoIdentifyEPSG();
    const char* authority = copy.GetAuthorityName(nullptr);
    const char* code = copy.GetAuthorityCode(nullptr);
    const std::string id = std::string(authority ? authority : "") + ":" + (code ? code : "");
    if (id == "OGC:CRS84")
        return 4326;
    // A layer may map its data longitude first while a system fresh from importFromEPSG keeps the
    // authority's axis order, so the mapping is left out of the comparison; otherwise the same
    // system could fail to match.
    const char* options[] = {"IGNORE_DATA_AXIS_TO_SRS_AXIS_MAPPING=YES", "CRITERION=EQUIVALENT", nullptr};
    for (const int known : {5514, 4326, 4258, 4156}) {
        if (id == "EPSG:" + std::to_string(known))
            return known;
        OGRSpatialReference other;
        if (other.importFromEPSG(known) == OGRERR_NONE && srs.IsSame(&other, options))
            return known;
    }
    if (authority && std::string(authority) == "EPSG" && code)
        return std::atoi(code);
    // Kept apart from 0, which ReadPolygonsFile uses for a layer with no system.
    return -1; // a system without an EPSG code
}

// Gives the authority and code, such as "EPSG:5514", when both are known, else the system's own
// name in quotes; the text goes into error messages and crsName.
std::string SrsName(const OGRSpatialReference& srs)
{
    OGRSpatialReference copy(srs);
    copy.AutoIdentifyEPSG();
    const char* authority = copy.GetAuthorityName(nullptr);
    const char* code = copy.GetAuthorityCode(nullptr);
    if (authority && code)
        return std::string(authority) + ":" + code;
    const char* name = srs.GetName();
    return name ? "'" + std::string(name) + "'" : "bez jména";
}

// Copies only x and y, so heights are dropped; `swap` exchanges the two for a layer that gives
// latitude or northing first.
void AppendRing(const OGRLinearRing& ring, bool swap, FilePolygon& polygon)
{
    std::vector<std::pair<double, double>> out;
    out.reserve(static_cast<std::size_t>(ring.getNumPoints()));
    for (int i = 0; i < ring.getNumPoints(); ++i) {
        double x = ring.getX(i), y = ring.getY(i);
        if (swap)
            std::swap(x, y);
        out.emplace_back(x, y);
    }
    polygon.push_back(std::move(out));
}

void AppendPolygon(const OGRPolygon& p, bool swap, std::vector<FilePolygon>& out)
{
    FilePolygon polygon;
    if (const OGRLinearRing* exterior = p.getExteriorRing())
        AppendRing(*exterior, swap, polygon);
    for (int k = 0; k < p.getNumInteriorRings(); ++k)
        AppendRing(*p.getInteriorRing(k), swap, polygon);
    out.push_back(std::move(polygon));
}

} // namespace

PolygonsReading ReadPolygonsFile(const std::string& path)
{
    detail::RegisterDrivers();
    QuietGdal quiet;
    PolygonsReading reading;
    // Polygons gathered before the fault are dropped, so an error never comes with a partial
    // result; epsg and crsName still have their defaults, being set only at the end.
    const auto fail = [&](std::string message) {
        reading.polygons.clear();
        reading.error = std::move(message);
        return reading;
    };
    GDALDatasetUniquePtr dataset(GDALDataset::Open(path.c_str(), GDAL_OF_VECTOR | GDAL_OF_READONLY));
    if (!dataset)
        return fail("není GeoJSON, WKT ani zdroj GIS, který GDAL otevře" + quiet.Reason());
    // Unset until the first layer, which differs from 0: a layer in 5514 followed by one without a
    // system compares 5514 with 0 and is refused, even if either has no features.
    std::optional<int> system;
    std::string systemName;
    for (OGRLayer* layer : dataset->GetLayers()) {
        const std::string layerName = layer->GetName();
        const OGRSpatialReference* srs = layer->GetSpatialRef();
        const int epsg = srs ? EpsgOf(*srs) : 0;
        const std::string name = srs ? SrsName(*srs) : "";
        if (system && *system != epsg)
            return fail("vrstvy jsou v různých systémech (" + (systemName.empty() ? "žádný" : systemName) + " a "
                        + (name.empty() ? "žádný" : name) + ")");
        system = epsg;
        systemName = name;
        OGRSpatialReference traditional;
        if (srs) {
            traditional = *srs;
            traditional.SetAxisMappingStrategy(OAMS_TRADITIONAL_GIS_ORDER);
        }
        // The traditional mapping of EPSG:4326 is 2,1; a layer mapped 1,2 delivers latitude as x,
        // the mappings differ and its pairs are exchanged. Without a system the pairs stay as
        // read.
        const bool swap = srs && srs->GetDataAxisToSRSAxisMapping() != traditional.GetDataAxisToSRSAxisMapping();
        layer->ResetReading();
        long number = 0;
        for (auto& feature : *layer) {
            ++number;
            const std::string where = "prvek " + std::to_string(number) + " vrstvy " + layerName;
            const OGRGeometry* geometry = feature->GetGeometryRef();
            if (!geometry)
                return fail(where + " nemá geometrii");
            std::unique_ptr<OGRGeometry> linear;
            // Curves are made linear before the type test, so a curve polygon passes as a plain
            // one. `linear` owns the new geometry and is declared outside this branch because
            // `geometry` points to it for the rest of the iteration.
            if (geometry->hasCurveGeometry()) {
                linear.reset(geometry->getLinearGeometry());
                geometry = linear.get();
            }
            const auto type = wkbFlatten(geometry->getGeometryType());
            if (geometry->IsEmpty())
                return fail(where + " je prázdný");
            if (type == wkbPolygon) {
                AppendPolygon(*geometry->toPolygon(), swap, reading.polygons);
            } else if (type == wkbMultiPolygon) {
                // Each part becomes a polygon of its own, so the result can hold more polygons
                // than the source has features.
                for (const OGRPolygon* p : *geometry->toMultiPolygon())
                    AppendPolygon(*p, swap, reading.polygons);
            } else {
                return fail(where + " není polygon, ale " + OGRGeometryTypeToName(geometry->getGeometryType()));
            }
        }
    }
    if (reading.polygons.empty())
        return fail("neobsahuje žádný polygon");
    reading.epsg = system.value_or(0);
    reading.crsName = systemName;
    return reading;
}

} // namespace kladomer::gis
