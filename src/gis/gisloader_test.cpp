// The GIS functions the programs link, with no module to forward to: the
// window's "save the sheets as" and the command line's writer and reader
// each refuse with the same Czech reason, and nothing is written.

#include "gis/gisfile.h"

#include <cstdlib>
#include <filesystem>

#include <gtest/gtest.h>
#include <unistd.h>

namespace kladomer::gis {
namespace {

const std::filesystem::path Scratch = std::filesystem::temp_directory_path() / ("kladomer_gisloader_test_" + std::to_string(getpid()));
const std::filesystem::path Missing = Scratch / "no-such-module.so";

// Before the first GIS call, which decides on the module once for the run.
const bool moduleNamed = [] {
    std::filesystem::create_directories(Scratch);
    // The variable holds UTF-8 (path::c_str() is UTF-16 on Windows).
    const std::u8string name = Missing.u8string();
    return setenv("KLADOMER_GIS_MODULE", std::string(name.begin(), name.end()).c_str(), 1) == 0;
}();

TEST(GisWithoutModule, EveryGisCommandGivesTheReasonAndWritesNothing)
{
    ASSERT_TRUE(moduleNamed);
    const std::string reason = "soubory GIS nejsou k dispozici: chybí modul ";
    const std::filesystem::path target = Scratch / "listy.gpkg";
    std::filesystem::remove(target);

    const OpenedGisWriter opened = OpenGisWriter(target.string(), {});
    EXPECT_EQ(opened.writer, nullptr);
    EXPECT_FALSE(opened.usage);
    EXPECT_TRUE(opened.error.starts_with(reason)) << opened.error;
    EXPECT_NE(opened.error.find(Missing.string()), std::string::npos) << opened.error;

    const GisWriteResult saved = WriteSheetsFile(target.string(), {sheetexport::PointResult{}}, {});
    EXPECT_FALSE(saved.ok);
    EXPECT_EQ(saved.error, opened.error);

    const PointsReading read = ReadPointsFile((Scratch / "body.csv").string(), ",");
    EXPECT_TRUE(read.points.empty());
    EXPECT_EQ(read.error, opened.error);

    EXPECT_FALSE(std::filesystem::exists(target));
    // Without the module no file name is taken for a GIS format.
    EXPECT_EQ(DriverForFileName("listy.gpkg"), std::nullopt);
    EXPECT_EQ(ParseCrs("EPSG:4326"), std::nullopt);
}

} // namespace
} // namespace kladomer::gis
