// The checked file system of the parts of a GIS file: offsets and lengths
// of 2 GiB and more, as a large GeoPackage reaches, and a part that a
// driver still holds open removed when the program is ended.

#include "gis/partfiles.h"

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include <unistd.h>

#include <cpl_vsi.h>
#include <gtest/gtest.h>

namespace kladomer::gis::detail {
namespace {

class PartFilesTest : public ::testing::Test {
protected:
    // The death test's other process runs the test again from its start:
    // it takes the folder of the process that started it, named in the
    // environment, not one of its own.
    void SetUp() override
    {
        const char* given = std::getenv(FolderVariable);
        folder_ = given ? std::filesystem::path(given)
                        : std::filesystem::absolute(std::filesystem::temp_directory_path()
                                                    / ("kladomer_partfiles_test_" + std::to_string(::getpid())));
        std::filesystem::create_directories(folder_);
        ASSERT_EQ(setenv(FolderVariable, folder_.string().c_str(), 1), 0);
    }
    void TearDown() override
    {
        RemoveParts((folder_ / ".").string());
        std::filesystem::remove_all(folder_);
        unsetenv(FolderVariable);
    }
    static constexpr const char* FolderVariable = "KLADOMER_PARTFILES_TEST_FOLDER";
    std::filesystem::path folder_;
};

// A file grown by one byte written far past its end (sparse where the file
// system allows it, so that the case takes no room) and then cut back: a
// 32-bit offset or length would seek short, or cut the file to what the
// length is modulo 4 GiB, or fail.
TEST_F(PartFilesTest, OffsetsAndLengthsBeyondTwoGibibytesHoldWhole)
{
    constexpr vsi_l_offset GiB = vsi_l_offset{1} << 30;
    struct Case {
        vsi_l_offset grownTo, cutTo;
    };
    const Case cases[] = {
        {2 * GiB + 9, 2 * GiB + 5}, // past the sign of a 32-bit length
        {4 * GiB + 9, 4 * GiB + 3}, // past 32 bits: the length would wrap to 3
        {4 * GiB + 9, 2 * GiB - 1}, // from beyond 4 GiB to just under 2 GiB
    };
    const std::string path = (folder_ / ".big.part-0.gpkg").string();
    for (const Case& c : cases) {
        VSILFILE* file = VSIFOpenL(PartPath(path).c_str(), "w+b");
        ASSERT_NE(file, nullptr) << c.grownTo;
        // Closed on a failed assertion too, so that the folder can go.
        std::unique_ptr<VSILFILE, int (*)(VSILFILE*)> closing(file, VSIFCloseL);
        ASSERT_EQ(VSIFSeekL(file, c.grownTo - 1, SEEK_SET), 0) << c.grownTo;
        ASSERT_EQ(VSIFWriteL("x", 1, 1, file), 1u) << c.grownTo;
        EXPECT_EQ(VSIFTellL(file), c.grownTo);
        EXPECT_EQ(VSIFTruncateL(file, c.cutTo), 0) << c.cutTo;
        ASSERT_EQ(VSIFSeekL(file, 0, SEEK_END), 0);
        EXPECT_EQ(VSIFTellL(file), c.cutTo);
        EXPECT_EQ(VSIFCloseL(closing.release()), 0);
        VSIStatBufL status{};
        ASSERT_EQ(VSIStatL(PartPath(path).c_str(), &status), 0);
        EXPECT_EQ(static_cast<vsi_l_offset>(status.st_size), c.cutTo);
        EXPECT_EQ(WriteFailure(path), 0) << c.cutTo;
    }
}

// SIGTERM while a driver holds a part open and written to: the part goes
// all the same and the program ends with 128 + 15.  On Windows a file the C
// library opened cannot be removed while it is open; the parts are opened
// so that they can.
TEST_F(PartFilesTest, SigtermRemovesAPartADriverHoldsOpen)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            const std::string part = (folder_ / ".out.part-0.gpkg").string();
            VSILFILE* file = VSIFOpenL(PartPath(part).c_str(), "wb");
            if (!file || VSIFWriteL("part", 1, 4, file) != 4 || VSIFFlushL(file) != 0
                || PartsUnder((folder_ / ".out").string()).size() != 1)
                std::_Exit(3);
            std::raise(SIGTERM);
            std::_Exit(4);
        },
        ::testing::ExitedWithCode(128 + 15), "");
    EXPECT_TRUE(std::filesystem::is_empty(folder_)) << folder_;
}

} // namespace
} // namespace kladomer::gis::detail
