// The table of a --unique file: each sheet once in the order it first came,
// its record back as it went in, its lines as runs; the scratch file beside
// the target gone with the table.

#include "gis/uniquesheets.h"

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <tuple>

#include <unistd.h>

#include <gtest/gtest.h>

#include "gis/partfiles.h"

namespace kladomer::gis::detail {
namespace {

SheetRecord Sheet(SheetSeries series, int scale, std::string designation)
{
    SheetRecord sheet;
    sheet.series = series;
    sheet.scale = scale;
    sheet.designation = std::move(designation);
    return sheet;
}

struct Written {
    SheetRecord sheet;
    std::string lines;
    long count;
};

std::vector<Written> All(UniqueSheets& table)
{
    std::vector<Written> all;
    EXPECT_TRUE(table.ForEach([&](const SheetRecord& sheet, const std::string& lines, long count) {
        all.push_back({sheet, lines, count});
        return true;
    }));
    return all;
}

class UniqueSheetsTest : public ::testing::Test {
protected:
    // The death test's other process runs the test again from its start:
    // it takes the folder of the process that started it (named in the
    // environment), or it would look at a folder of its own.
    void SetUp() override
    {
        const char* given = std::getenv("KLADOMER_UNIQUE_TEST_FOLDER");
        folder_ = given ? std::filesystem::path(given)
                        : std::filesystem::absolute(std::filesystem::temp_directory_path()
                                                    / ("kladomer_unique_test_" + std::to_string(::getpid())));
        std::filesystem::create_directories(folder_);
        scratch_ = (folder_ / ".out.part-0.unique").string();
    }
    void TearDown() override { std::filesystem::remove_all(folder_); }
    std::filesystem::path folder_;
    std::string scratch_;
};

TEST_F(UniqueSheetsTest, EachSheetOnceWithItsLinesAndItsRecord)
{
    SheetRecord imw = Sheet(SheetSeries::Imw, 1000000, "M-33");
    imw.geographicFrame = GeographicFrame{48, 52, 12, 18};
    SheetRecord s42 = imw;
    s42.pulkovo = true;
    SheetRecord ml = Sheet(SheetSeries::Sjtsk, 1000, "743,750-1043,500");
    ml.planeFrame = PlaneFrame{743125, 743750, 1043000, 1043500};
    const SheetRecord nomenclature = Sheet(SheetSeries::Nomenclature, 0, "1425");
    // The same designation in another series or scale is another sheet.
    const SheetRecord other = Sheet(SheetSeries::LargeScale, 1000, "M-33");
    {
        UniqueSheets table(PartPath(scratch_));
        const std::vector<std::pair<const SheetRecord*, long>> adds = {
            {&ml, 1},    {&imw, 1}, {&imw, 1}, {&imw, 2}, {&imw, 3}, {&nomenclature, 3}, {&ml, 3},
            {&other, 4}, {&imw, 7}, {&s42, 8}, {&imw, 9}, {&imw, 10}, {&ml, 12}, {&ml, 13}};
        for (const auto& [sheet, line] : adds)
            ASSERT_TRUE(table.Add(*sheet, line));
        EXPECT_EQ(table.size(), 4u);
        EXPECT_EQ(PartsUnder(scratch_), std::vector<std::string>{scratch_});
        const std::vector<Written> all = All(table);
        ASSERT_EQ(all.size(), 4u);
        // The first record of a sheet is the one written (the S-42 frame
        // of line 8 is the same sheet of the same series).
        EXPECT_EQ(all[0].sheet, ml);
        EXPECT_EQ(std::tie(all[0].lines, all[0].count), std::make_tuple(std::string("1,3,12-13"), 4L));
        EXPECT_EQ(all[1].sheet, imw);
        EXPECT_EQ(std::tie(all[1].lines, all[1].count), std::make_tuple(std::string("1-3,7-10"), 7L));
        EXPECT_EQ(all[2].sheet, nomenclature);
        EXPECT_EQ(std::tie(all[2].lines, all[2].count), std::make_tuple(std::string("3"), 1L));
        EXPECT_EQ(all[3].sheet, other);
        EXPECT_EQ(std::tie(all[3].lines, all[3].count), std::make_tuple(std::string("4"), 1L));
    }
    EXPECT_FALSE(std::filesystem::exists(scratch_));
    EXPECT_TRUE(PartsUnder(scratch_).empty());
}

TEST_F(UniqueSheetsTest, ManySheetsKeepTheirOrderAndLines)
{
    // Enough sheets to grow the table many times and fill more than one
    // block of keys (long designations).
    UniqueSheets table(PartPath(scratch_));
    const std::string padding(200, 'x');
    const auto name = [&](int i) { return std::to_string(i) + padding; };
    for (int line = 1; line <= 3; ++line)
        for (int i = 0; i < 20000; ++i)
            ASSERT_TRUE(table.Add(Sheet(SheetSeries::LargeScale, 500, name(i)), line * 2));
    ASSERT_EQ(table.size(), 20000u);
    int i = 0;
    EXPECT_TRUE(table.ForEach([&](const SheetRecord& sheet, const std::string& lines, long count) {
        EXPECT_EQ(sheet.designation, name(i)) << i;
        EXPECT_EQ(lines, "2,4,6") << i;
        EXPECT_EQ(count, 3) << i;
        return ++i < 20000;
    }));
    EXPECT_EQ(i, 20000);
}

// SIGTERM while a part is on disk: the part goes, and the program ends with
// the status a shell gives a program SIGTERM ended (128 + 15), on Windows
// too (the C library's SIGTERM, raised in the process).  The death test
// runs in another process, which takes the folder from the environment
// (on Windows it is the test program started again, with a process id of
// its own).
TEST_F(UniqueSheetsTest, SigtermRemovesThePartsAndEndsAsTheSignalDoes)
{
    ASSERT_EQ(setenv("KLADOMER_UNIQUE_TEST_FOLDER", folder_.string().c_str(), 1), 0);
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            const std::filesystem::path folder = std::getenv("KLADOMER_UNIQUE_TEST_FOLDER");
            UniqueSheets table(PartPath((folder / ".out.part-0.unique").string()));
            if (!table.Add(Sheet(SheetSeries::Imw, 1000000, "M-33"), 1)
                || PartsUnder((folder / ".out").string()).size() != 1)
                std::_Exit(3);
            std::raise(SIGTERM);
            std::_Exit(4);
        },
        ::testing::ExitedWithCode(128 + 15), "");
    EXPECT_TRUE(std::filesystem::is_empty(folder_)) << folder_;
}

} // namespace
} // namespace kladomer::gis::detail
