// The geometry blobs a GeoPackage's features are inserted with, against the
// blobs GDAL's own GeoPackage writer stores for the same geometries: a
// difference in any header bit, the envelope or the WKB shows here, where
// in a written file it would show only as a geometry a reader refuses or
// misplaces.

#include "gis/gpkgblob.h"

#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <unistd.h>

#include <gdal_priv.h>
#include <ogrsf_frmts.h>
#include <sqlite3.h>

namespace kladomer::gis {
namespace {

using sheetexport::Ring;

struct BlobCase {
    const char* name;
    int epsg;
    bool point; ///< the first vertex as a point, else the ring as a polygon
    Ring ring;
};

/// The blob GDAL stores for the case's geometry in a fresh GeoPackage.
std::string GdalBlob(const BlobCase& c, const std::string& path)
{
    GDALAllRegister();
    GDALDriver* driver = GetGDALDriverManager()->GetDriverByName("GPKG");
    EXPECT_NE(driver, nullptr);
    GDALDataset* dataset = driver->Create(path.c_str(), 0, 0, 0, GDT_Unknown, nullptr);
    EXPECT_NE(dataset, nullptr);
    OGRSpatialReference srs;
    srs.importFromEPSG(c.epsg);
    srs.SetAxisMappingStrategy(OAMS_TRADITIONAL_GIS_ORDER);
    char** options = CSLSetNameValue(nullptr, "SPATIAL_INDEX", "NO");
    OGRLayer* layer = dataset->CreateLayer("shapes", &srs, c.point ? wkbPoint : wkbPolygon, options);
    CSLDestroy(options);
    EXPECT_NE(layer, nullptr);
    OGRFeature feature(layer->GetLayerDefn());
    if (c.point) {
        feature.SetGeometryDirectly(new OGRPoint(c.ring.front().x, c.ring.front().y));
    } else {
        auto* line = new OGRLinearRing();
        for (const auto& v : c.ring)
            line->addPoint(v.x, v.y);
        auto* polygon = new OGRPolygon();
        polygon->addRingDirectly(line);
        feature.SetGeometryDirectly(polygon);
    }
    EXPECT_EQ(layer->CreateFeature(&feature), OGRERR_NONE);
    GDALClose(dataset);

    std::string blob;
    sqlite3* db = nullptr;
    EXPECT_EQ(sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
    sqlite3_stmt* query = nullptr;
    EXPECT_EQ(sqlite3_prepare_v2(db, "SELECT geom FROM shapes", -1, &query, nullptr), SQLITE_OK);
    if (sqlite3_step(query) == SQLITE_ROW)
        blob.assign(static_cast<const char*>(sqlite3_column_blob(query, 0)),
                    static_cast<std::size_t>(sqlite3_column_bytes(query, 0)));
    sqlite3_finalize(query);
    sqlite3_close(db);
    return blob;
}

std::string Hex(const std::string& bytes)
{
    static constexpr char digits[] = "0123456789abcdef";
    std::string out;
    for (const char c : bytes) {
        out += digits[static_cast<unsigned char>(c) >> 4];
        out += digits[static_cast<unsigned char>(c) & 15];
    }
    return out;
}

TEST(GeoPackageBlobTest, TheSameBytesAsGdalsWriterStores)
{
    const std::vector<BlobCase> cases = {
        // A 1:5 000 frame in S-JTSK (x = -Y, y = -X), closed.
        {"sjtsk frame", 5514, false,
         {{-742500, -1043000}, {-740000, -1043000}, {-740000, -1041000}, {-742500, -1041000}, {-742500, -1043000}}},
        // A densified frame in WGS 84, its bounds at inner vertices.
        {"wgs84 ring", 4326, false,
         {{14.0, 49.5}, {14.25, 49.4999}, {14.5, 49.5}, {14.5, 50.0}, {14.25, 50.0003}, {14.0, 50.0}, {14.0, 49.5}}},
        // West of Greenwich and south of the equator: negative both ways.
        {"southern ring", 4326, false, {{-3.0, -40.0}, {0.0, -40.0}, {0.0, -36.0}, {-3.0, -36.0}, {-3.0, -40.0}}},
        {"sjtsk point", 5514, true, {{-743000.123, -1043000.456}}},
        {"wgs84 point", 4326, true, {{-161.79300, -60.42648}}},
    };
    const std::string folder = (std::filesystem::temp_directory_path() / ("gpkgblob_test." + std::to_string(getpid())))
                                   .string();
    std::filesystem::create_directories(folder);
    for (std::size_t i = 0; i < cases.size(); ++i) {
        const BlobCase& c = cases[i];
        SCOPED_TRACE(c.name);
        const std::string expected = GdalBlob(c, folder + "/" + std::to_string(i) + ".gpkg");
        ASSERT_FALSE(expected.empty());
        std::string ours = "kept";
        if (c.point)
            detail::AppendPointBlob(ours, c.ring.front().x, c.ring.front().y, c.epsg);
        else
            detail::AppendPolygonBlob(ours, c.ring, c.epsg);
        ASSERT_EQ(ours.substr(0, 4), "kept"); // appended, not replaced
        EXPECT_EQ(Hex(ours.substr(4)), Hex(expected));
    }
    std::filesystem::remove_all(folder);
}

} // namespace
} // namespace kladomer::gis
