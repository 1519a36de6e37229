// The writer the window calls to save the sheets of a run as a GIS file:
// the file read back through GDAL, and a failed write that keeps the file
// it would have replaced.

#include "gis/gisfile.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

#include <gtest/gtest.h>
#include <unistd.h>

#include <gdal_priv.h>
#include <ogrsf_frmts.h>

#include "compute/compute.h"
#include "document/test_fulldisk.h"
#include "gis/gdalerrors.h"

namespace kladomer::gis {
namespace {

// Runs real compute commands, saves their records with WriteSheetsFile and checks what lands on
// disk. ComputeRun fills an input panel and collects the reported records through Records, while
// Silent swallows the messages; the resulting PointResult is what the writer gets. The fixture
// gives each test an empty folder of its own and removes it afterwards. One test reads the written
// layers back through GDAL, the other provokes failures and looks at what remains in the folder.
struct Silent final : ComputeFeedback {
    void RangeMessage(std::string_view) override {}
    void ConversionFailed(std::string_view) override {}
};

struct Records final : ResultsReport {
    sheetexport::PointResult result;
    void AppendLine(std::string_view, ReportColour) override {}
    void Clear() override {}
    // A later point record overwrites the earlier one while sheet records pile up, so one Records
    // object serves one run only.
    void AppendPointRecord(const PointRecord& p) override { result.point = p; }
    void AppendSheetRecord(const SheetRecord& s) override { result.sheets.push_back(s); }
};

sheetexport::PointResult ComputeRun(const char* y, const char* x, SeriesSelection series = {true, true, true, true})
{
    InputPanel panel;
    panel.yText = y;
    panel.xText = x;
    Records records;
    Silent feedback;
    EXPECT_TRUE(RunComputeCommand(panel, series, records, feedback, {".", ","}));
    records.result.input = std::string("sjtsk ") + y + " " + x;
    return records.result;
}

class GisFileTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        folder_ = std::filesystem::temp_directory_path()
                  / ("kladomer_gisfile_test_" + std::to_string(getpid()) + "_"
                     + ::testing::UnitTest::GetInstance()->current_test_info()->name());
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
        // The inner block closes the stream, so the text is on disk before the writer is called.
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
    // Only the first case aims at the existing file; the others must fail on names that do not
    // exist yet.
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
    // A failed write must also clear away its temporary file, recognised here by ".part" in the
    // name.
    for (const auto& entry : std::filesystem::directory_iterator(folder_))
        EXPECT_EQ(entry.path().filename().string().find(".part"), std::string::npos) << entry.path();
}

std::map<std::string, std::string> Contents(const kladomer::test::FullDisk& disk)
{
    std::map<std::string, std::string> contents;
    for (const QString& name : disk.files()) {
        std::ifstream in(disk.path(name).toStdString(), std::ios::binary);
        std::stringstream bytes;
        bytes << in.rdbuf();
        contents[name.toStdString()] = bytes.str();
    }
    return contents;
}

// A GeoPackage and a Shapefile saved onto a full disk: the message is one
// line that names the lack of space as the system words it (GDAL's own
// text, SQL and all, only on a second line), and the earlier files stay
// byte for byte with nothing beside them.
TEST_F(GisFileTest, AFullDiskIsNamedInOneLineAndKeepsTheEarlierFiles)
{
    const sheetexport::PointResult small = ComputeRun("743210.5", "1043210.75", {false, false, true, false});
    struct Case {
        const char* name;
        bool earlierWritten; ///< the earlier file written by the program, else a few bytes of its name
    };
    for (const Case c : {Case{"sheets.gpkg", false}, Case{"sheets.shp", true}}) {
        kladomer::test::FullDisk disk;
        if (!disk.mounted())
            GTEST_SKIP() << disk.reason.toStdString();
        const std::string path = disk.path(QString::fromLatin1(c.name)).toStdString();
        if (c.earlierWritten)
            ASSERT_TRUE(WriteSheetsFile(path, {small}, {}).ok) << c.name;
        else
            ASSERT_TRUE(disk.put(QString::fromLatin1(c.name), "the earlier file"));
        ASSERT_TRUE(disk.fill());
        const auto before = Contents(disk);
        const GisWriteResult written = WriteSheetsFile(path, {small}, {});
        EXPECT_FALSE(written.ok) << c.name;
        const std::string first = written.error.substr(0, written.error.find('\n'));
        EXPECT_TRUE(first.ends_with(std::string(": ") + std::strerror(ENOSPC))) << c.name << ": " << written.error;
        EXPECT_LT(first.size(), 200u) << first;
        EXPECT_LE(std::count(written.error.begin(), written.error.end(), '\n'), 1) << written.error;
        EXPECT_EQ(Contents(disk), before) << c.name;
    }
}

// GDAL's messages as the user reads them.
TEST(GdalReasonTest, TheUsersReasonFirstAndGdalsTextAsDetails)
{
    using detail::ExplainGdal;
    const std::string sql = "sqlite3_exec(CREATE TABLE gpkg_spatial_ref_sys (srs_name TEXT NOT NULL,\n"
                            "srs_id INTEGER NOT NULL PRIMARY KEY)) failed: database or disk is full";
    struct Case {
        std::string message;
        std::string path; ///< empty: GDAL's text alone
        bool writing;
        std::string reason;
        bool details;
    };
    // Names of this process alone: ctest runs other tests, and other trees, beside it.
    const std::string own = std::to_string(getpid());
    const auto utf8 = [](const std::filesystem::path& path) {
        const std::u8string text = path.u8string();
        return std::string(text.begin(), text.end());
    };
    const std::string missing = utf8(std::filesystem::temp_directory_path() / ("kladomer-no-such-source-" + own + ".gpkg"));
    const std::string junk = utf8(std::filesystem::temp_directory_path() / ("kladomer-junk-source-" + own + ".gpkg"));
    std::ofstream(junk) << "not a GeoPackage\n";
    const std::string longText(300, 'x');
    const Case cases[] = {
        {sql, "", true, std::strerror(ENOSPC), true},
        // A driver passes the system's own words on, in the language of its
        // messages.
        {std::string("open failed: ") + std::strerror(EACCES), "", true, std::strerror(EACCES), true},
        {"", missing, false, std::strerror(ENOENT), false},
        {"", junk, false, "není to soubor GIS, který GDAL přečte", false},
        {"sqlite3_open(x.gpkg) failed: unable to open database file", missing + "/x.gpkg", true,
         std::strerror(ENOENT), true}, // no such folder
        {"", junk + "/x.gpkg", true, std::strerror(ENOTDIR), false},
        {"`a.gpkg' not recognized as a supported file format.", "", false, "není to soubor GIS, který GDAL přečte",
         true},
        {"Layer sheets already exists", "", true, "Layer sheets already exists", false},
        {longText, "", true, std::string(120, 'x') + "…", true},
        {"", "", true, "", false},
    };
    for (const Case& c : cases) {
        const auto explained = ExplainGdal(c.message, c.path, c.writing);
        EXPECT_EQ(explained.reason, c.reason) << c.message;
        EXPECT_EQ(explained.details.empty(), !c.details) << c.message;
        EXPECT_EQ(explained.reason.find('\n'), std::string::npos);
        EXPECT_EQ(explained.details.find('\n'), std::string::npos);
    }
    std::filesystem::remove(junk);
}

} // namespace
} // namespace kladomer::gis
