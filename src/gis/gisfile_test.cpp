// The writer the window calls to save the sheets of a run as a GIS file:
// the file read back through GDAL, and a failed write that keeps the file
// it would have replaced.

#include "gis/gisfile.h"

#include <filesystem>
#include <fstream>
#include <sstream>

#include <gtest/gtest.h>

#include <gdal_priv.h>
#include <ogrsf_frmts.h>

#include "compute/compute.h"

namespace kladomer::gis {
namespace {

struct Silent final : ComputeFeedback {
    void RangeMessage(std::string_view) override {}
    void ConversionFailed(std::string_view) override {}
};

struct Records final : ResultsReport {
    sheetexport::PointResult result;
    void AppendLine(std::string_view, ReportColour) override {}
    void Clear() override {}
    void AppendPointRecord(const PointRecord& p) override { result.point = p; }
    void AppendSheetRecord(const SheetRecord& s) override { result.sheets.push_back(s); }
};

sheetexport::PointResult ComputeRun(const char* y, const char* x)
{
    InputPanel panel;
    panel.editY = y;
    panel.editX = x;
    Records records;
    Silent feedback;
    EXPECT_TRUE(RunComputeCommand(panel, {true, true, true, true}, records, feedback, {".", ","}));
    records.result.input = std::string("sjtsk ") + y + " " + x;
    return records.result;
}

class GisFileTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        folder_ = std::filesystem::temp_directory_path()
                  / ("kladomer_gisfile_test_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()));
        std::filesystem::remove_all(folder_);
        std::filesystem::create_directories(folder_);
    }
    void TearDown() override { std::filesystem::remove_all(folder_); }
    std::filesystem::path folder_;
};

TEST_F(GisFileTest, TheWindowsSaveWritesBothLayersInTheAskedSystem)
{
    const auto path = (folder_ / "sheets.gpkg").string();
    const GisWriteResult written = WriteSheetsFile(path, {ComputeRun("743210.5", "1043210.75")}, {});
    ASSERT_TRUE(written.ok) << written.error;
    EXPECT_TRUE(written.error.empty());

    GDALDatasetUniquePtr dataset(GDALDataset::Open(path.c_str(), GDAL_OF_VECTOR));
    ASSERT_TRUE(dataset);
    OGRLayer* sheets = dataset->GetLayerByName("sheets");
    OGRLayer* points = dataset->GetLayerByName("points");
    ASSERT_TRUE(sheets && points);
    EXPECT_EQ(points->GetFeatureCount(), 1);
    EXPECT_STREQ(sheets->GetSpatialRef()->GetAuthorityCode(nullptr), "5514");
    bool found = false;
    for (auto& feature : *sheets) {
        if (std::string(feature->GetFieldAsString("sheet")) != "Praha 7-1/4/5—2")
            continue;
        found = true;
        // A sheet of the S-JTSK axes: its four corners exactly, E = -Y, N = -X.
        const OGRLinearRing* ring = feature->GetGeometryRef()->toPolygon()->getExteriorRing();
        ASSERT_EQ(ring->getNumPoints(), 5);
        OGREnvelope box;
        ring->getEnvelope(&box);
        EXPECT_EQ(box.MinX, -feature->GetFieldAsDouble("sjtskYMax"));
        EXPECT_EQ(box.MaxX, -feature->GetFieldAsDouble("sjtskYMin"));
        EXPECT_EQ(box.MinY, -feature->GetFieldAsDouble("sjtskXMax"));
        EXPECT_EQ(box.MaxY, -feature->GetFieldAsDouble("sjtskXMin"));
    }
    EXPECT_TRUE(found);

    // In WGS 84 the file says so, and the point lies at its WGS 84 position.
    // The file read above is closed first: Windows replaces no open file.
    dataset.reset();
    GisFileOptions wgs;
    wgs.crs = sheetexport::RingCrs::Wgs84;
    ASSERT_TRUE(WriteSheetsFile(path, {ComputeRun("743210.5", "1043210.75")}, wgs).ok);
    GDALDatasetUniquePtr again(GDALDataset::Open(path.c_str(), GDAL_OF_VECTOR));
    ASSERT_TRUE(again);
    OGRLayer* wgsPoints = again->GetLayerByName("points");
    EXPECT_STREQ(wgsPoints->GetSpatialRef()->GetAuthorityCode(nullptr), "4326");
    auto point = std::unique_ptr<OGRFeature>(wgsPoints->GetNextFeature());
    ASSERT_TRUE(point);
    const OGRPoint* p = point->GetGeometryRef()->toPoint();
    EXPECT_NEAR(p->getY(), point->GetFieldAsDouble("wgs84Lat"), 1e-12);
    EXPECT_NEAR(p->getX(), point->GetFieldAsDouble("wgs84Lon"), 1e-12);
}

TEST_F(GisFileTest, AFailedWriteKeepsThePreviousFileAndSaysWhy)
{
    const auto path = (folder_ / "kept.gpkg").string();
    {
        std::ofstream previous(path);
        previous << "the previous file";
    }
    struct Case {
        std::string path;
        GisFileOptions options;
    };
    GisFileOptions unknownDriver;
    unknownDriver.driver = "NoSuchDriver";
    GisFileOptions kmlInPlane;
    kmlInPlane.crs = sheetexport::RingCrs::Epsg5514;
    const Case cases[] = {
        {path, unknownDriver},
        {(folder_ / "kept.txt").string(), {}},          // no driver for the name
        {(folder_ / "no/such/folder.gpkg").string(), {}}, // nowhere to write
        {(folder_ / "plane.kml").string(), kmlInPlane},   // KML holds WGS 84 only
    };
    for (const Case& c : cases) {
        const GisWriteResult written = WriteSheetsFile(c.path, {ComputeRun("743210.5", "1043210.75")}, c.options);
        EXPECT_FALSE(written.ok) << c.path;
        EXPECT_FALSE(written.error.empty()) << c.path;
    }
    std::ifstream previous(path);
    std::stringstream text;
    text << previous.rdbuf();
    EXPECT_EQ(text.str(), "the previous file");
    for (const auto& entry : std::filesystem::directory_iterator(folder_))
        EXPECT_EQ(entry.path().filename().string().find(".part"), std::string::npos) << entry.path();
}

} // namespace
} // namespace kladomer::gis
