// The checked file system of the parts of a GIS file: offsets and lengths
// of 2 GiB and more, as a large GeoPackage reaches, and a part that a
// driver still holds open removed when the program is ended.

#include "gis/partfiles.h"

#include <csignal>
#include <cstdlib>
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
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

// Writes made behind the driver, as SQLite makes them: pages out of order,
// a write over bytes still queued, reads of bytes not yet in the file,
// more than the queue holds at once, the end and a cut.  Every read and
// the file at its close must be what the writes made, byte for byte.
TEST_F(PartFilesTest, WritesMadeBehindReadBackAsWritten)
{
    constexpr vsi_l_offset MiB = vsi_l_offset{1} << 20;
    enum class Op { Write, Read, End, Cut };
    struct Step {
        Op op;
        vsi_l_offset offset; ///< where (the size for a cut)
        std::size_t size;    ///< bytes written or read
    };
    const Step steps[] = {
        {Op::Write, 0, 3 * MiB},                 // blocks of a megabyte, and a part of one
        {Op::Write, 8 * MiB, 4096},              // past the end: a hole between
        {Op::Write, MiB - 50, 100},              // over queued bytes, across a block's end
        {Op::Read, MiB - 100, 200},              // partly queued, partly overwritten
        {Op::Read, 3 * MiB - 10, 4096},          // across the end of what was written, into the hole
        {Op::Write, 4 * MiB, 4096},              // pages backwards
        {Op::Write, 4 * MiB - 4096, 4096},
        {Op::End, 0, 0},
        {Op::Write, 9 * MiB, 20 * MiB},          // more than the queue holds
        {Op::Read, 8 * MiB, 4096},
        {Op::Read, 28 * MiB, 2 * MiB},           // the last of it, and past the end
        {Op::Cut, 10 * MiB + 7, 0},
        {Op::End, 0, 0},
        {Op::Write, 10 * MiB + 7, 4096},         // on from the cut
    };
    const std::string path = (folder_ / ".behind.part-0.gpkg").string();
    VSILFILE* file = VSIFOpenL(PartPath(path).c_str(), "w+b");
    ASSERT_NE(file, nullptr);
    std::unique_ptr<VSILFILE, int (*)(VSILFILE*)> closing(file, VSIFCloseL);
    std::string model;
    unsigned seed = 1;
    for (std::size_t i = 0; i < std::size(steps); ++i) {
        const Step& step = steps[i];
        SCOPED_TRACE("step " + std::to_string(i));
        switch (step.op) {
        case Op::Write: {
            std::string bytes(step.size, '\0');
            for (char& c : bytes)
                c = static_cast<char>((seed = seed * 1103515245u + 12345u) >> 24);
            if (model.size() < step.offset + step.size)
                model.resize(step.offset + step.size, '\0');
            model.replace(step.offset, step.size, bytes);
            ASSERT_EQ(VSIFSeekL(file, step.offset, SEEK_SET), 0);
            ASSERT_EQ(VSIFWriteL(bytes.data(), 1, bytes.size(), file), bytes.size());
            EXPECT_EQ(VSIFTellL(file), step.offset + step.size);
            break;
        }
        case Op::Read: {
            std::string read(step.size, '\0');
            ASSERT_EQ(VSIFSeekL(file, step.offset, SEEK_SET), 0);
            const std::size_t got = VSIFReadL(read.data(), 1, read.size(), file);
            const std::size_t expected = step.offset >= model.size()
                                             ? 0
                                             : std::min<std::size_t>(step.size, model.size() - step.offset);
            ASSERT_EQ(got, expected);
            EXPECT_TRUE(read.compare(0, got, model, step.offset, got) == 0);
            EXPECT_EQ(VSIFTellL(file), step.offset + got);
            break;
        }
        case Op::End:
            ASSERT_EQ(VSIFSeekL(file, 0, SEEK_END), 0);
            EXPECT_EQ(VSIFTellL(file), model.size());
            break;
        case Op::Cut:
            ASSERT_EQ(VSIFTruncateL(file, step.offset), 0);
            model.resize(step.offset, '\0');
            break;
        }
    }
    ASSERT_EQ(VSIFCloseL(closing.release()), 0);
    EXPECT_EQ(WriteFailure(path), 0);
    std::ifstream back(path, std::ios::binary);
    const std::string written((std::istreambuf_iterator<char>(back)), std::istreambuf_iterator<char>());
    ASSERT_EQ(written.size(), model.size());
    EXPECT_TRUE(written == model);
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
