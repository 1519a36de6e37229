// The batch reader and its threads: what reaches each line's computation
// from files of several encodings and from input that is no text, and how
// a computation that throws ends the run.

#include "cli/batch.h"
#include "cli/descriptorstreams.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <istream>
#include <new>
#include <sstream>
#include <stdexcept>

namespace kladomer::cli {
namespace {

// Gathers what one run hands to its writer, both texts in order of arrival, together with the
// result of RunBatchLines.
struct Outcome {
    std::string out, err;
    bool failed = false;
};

// std::bad_alloc made from a text, as the other exceptions are.
struct BadAlloc : std::bad_alloc {
    explicit BadAlloc(const char*) {}
};

// Each line writes its number and text; `throwAt` makes that line's
// computation throw `T`.
template <typename Thrown = BadAlloc>
Outcome Batch(std::istream& in, int jobs, long throwAt = 0)
{
    Outcome outcome;
    const LineFunction compute = [&](long number, const std::string& line) {
        if (number == throwAt)
            throw Thrown("line");
        return LineOutput{std::to_string(number) + ":" + line + "\n", {}, false};
    };
    const LineWriter write = [&](const LineOutput& output) {
        outcome.out += output.out;
        outcome.err += output.err;
        return true;
    };
    outcome.failed = RunBatchLines(in, jobs, compute, write) == BatchOutcome::SomeLineFailed;
    return outcome;
}

// The size is given because the inputs hold NUL bytes, where a string built from the bare pointer
// would end.
std::string Bytes(const char* text, std::size_t size) { return std::string(text, size); }

std::string NotUtf8(int line, const std::string& encoding)
{
    return "řádek " + std::to_string(line) + ": vstup není v UTF-8, vypadá jako " + encoding
           + "; zbytek vstupu se nečte (převeďte ho do UTF-8, např. iconv -f "
           + (encoding.starts_with("ISO") ? "ISO-8859-2" : "WINDOWS-1250") + " -t UTF-8)\n";
}

TEST(BatchReader, EncodingsLineEndsAndBounds)
{
    const std::string tooLong = "řádek 2: řádek je delší než 65 536 bajtů; vynechává se\n";
    const std::string notText =
        "řádek 2: řádek je delší než 65 536 bajtů a obsahuje bajt NUL: vstup není text; zbytek vstupu se nečte\n";
    struct Case {
        const char* name;
        std::string input;
        std::string out;
        std::string err;
    };
    const Case cases[] = {
        {"UTF-8", "a\nb", "1:a\n2:b\n", ""},
        {"UTF-8 byte-order mark skipped", "\xEF\xBB\xBF" "a\nb\n", "1:a\n2:b\n", ""},
        {"nothing but the mark", "\xEF\xBB\xBF", "", ""},
        // Text that is not UTF-8: one message naming the encoding it looks
        // like, at its first such line, and the rest is not read.
        {"start of a mark only", "\xEF\xBBx\n", "", NotUtf8(1, "ISO 8859-2 (Latin 2)")},
        {"Windows-1250", "a\nb \x8Atvanice\nc\n", "1:a\n", NotUtf8(2, "Windows-1250")},
        {"Windows-1250, last line", "a\n\x9E\xE1k", "1:a\n", NotUtf8(2, "Windows-1250")},
        {"ISO 8859-2", "\xA9t\xECp\xE1nek\nb\n", "", NotUtf8(1, "ISO 8859-2 (Latin 2)")},
        {"UTF-8 cut in a letter", "\xC5\n", "", NotUtf8(1, "Windows-1250 nebo ISO 8859-2")},
        {"UTF-8 letters pass", "\xC5\xA0tvanice\n", "1:\xC5\xA0tvanice\n", ""},
        {"mark later in the file kept", "a\n\xEF\xBB\xBF" "b\n", "1:a\n2:\xEF\xBB\xBF" "b\n", ""},
        {"UTF-16LE with its mark", Bytes("\xFF\xFE" "a\0\r\0\n\0\x0D\x01\n\0", 12), "1:a\r\n2:\xC4\x8D\n", ""},
        {"UTF-16BE with its mark", Bytes("\xFE\xFF\0a\0\n\x01\x0D", 8), "1:a\n2:\xC4\x8D\n", ""},
        {"UTF-16 pair and lone halves", Bytes("\xFF\xFE=\xD8\x00\xDE\n\0\x00\xDCx\0=\xD8", 14),
         "1:\xF0\x9F\x98\x80\n2:\xEF\xBF\xBDx\xEF\xBF\xBD\n", ""},
        {"UTF-16 odd last byte", Bytes("\xFF\xFE" "a\0b", 5), "1:a\xEF\xBF\xBD\n", ""},
        {"NUL in a short line passed on", Bytes("a\0b\nc\n", 6), Bytes("1:a\0b\n2:c\n", 10), ""},
        {"line at the bound", std::string(BatchLineMaxBytes, 'x') + "\n", "1:" + std::string(BatchLineMaxBytes, 'x') + "\n", ""},
        {"over-long line skipped, the run goes on", "a\n" + std::string(BatchLineMaxBytes + 1, 'x') + "\nc\n",
         "1:a\n3:c\n", tooLong},
        {"over-long last line", "a\n" + std::string(300000, 'x'), "1:a\n", tooLong},
        {"over-long UTF-16 line", Bytes("\xFF\xFE" "a\0\n\0", 6) + Bytes("y\0", 2).append(std::string(140000, 'y')) + Bytes("\n\0z\0", 4),
         "1:a\n3:z\n", tooLong},
        {"over-long line of NUL bytes ends the input", "a\n" + std::string(200000, '\0') + "\nb\n", "1:a\n", notText},
    };
    for (const auto& c : cases) {
        for (const int jobs : {1, 4}) {
            std::istringstream in(c.input);
            const Outcome outcome = Batch(in, jobs);
            EXPECT_EQ(outcome.out, c.out) << c.name << ", jobs " << jobs;
            EXPECT_EQ(outcome.err, c.err) << c.name << ", jobs " << jobs;
            EXPECT_EQ(outcome.failed, !c.err.empty()) << c.name << ", jobs " << jobs;
        }
    }
}

TEST(BatchReader, EndlessInputOfNulBytesEndsWithAMessage)
{
    // The device gives neither an end nor an LF, so the test returns only because reading stops
    // once the line passes the bound with a NUL in it.
    for (const int jobs : {1, 4}) {
        const int fd = ::open("/dev/zero", O_RDONLY | O_CLOEXEC);
        ASSERT_GE(fd, 0);
        DescriptorInputBuffer buffer(fd);
        std::istream in(&buffer);
        const Outcome outcome = Batch(in, jobs);
        ::close(fd);
        EXPECT_TRUE(outcome.failed);
        EXPECT_EQ(outcome.out, "");
        EXPECT_EQ(outcome.err, "řádek 1: řádek je delší než 65 536 bajtů a obsahuje bajt NUL: vstup není text; "
                               "zbytek vstupu se nečte\n");
    }
}

TEST(BatchReader, ReadErrorEndsTheInputWithItsReason)
{
    // A folder as standard input: the read fails, and the stream says why.
#if defined(_WIN32)
    GTEST_SKIP() << "Windows opens no folder as a file descriptor";
#endif
    const int fd = ::open("/", O_RDONLY | O_CLOEXEC);
    ASSERT_GE(fd, 0);
    DescriptorInputBuffer buffer(fd);
    std::istream in(&buffer);
    const Outcome outcome = Batch(in, 1);
    ::close(fd);
    EXPECT_FALSE(outcome.failed);
    EXPECT_EQ(outcome.out, "");
    EXPECT_TRUE(in.bad());
    // The reason in the system's own words, whatever language they are in.
    EXPECT_EQ(FailureReason(in), std::string(": ") + std::strerror(EISDIR));
}

// A computation that throws (memory running out on one thread) ends the run
// after the lines before it, with a message naming its line; no thread
// terminates the program.
TEST(BatchThreads, ThrowingLineEndsTheRunWithAMessage)
{
    std::string input;
    for (int i = 0; i < 5000; ++i)
        input += "p\n";
    std::string before;
    for (int i = 1; i < 3000; ++i)
        before += std::to_string(i) + ":p\n";
    for (const int jobs : {1, 2, 8}) {
        std::istringstream memory(input);
        const Outcome outOfMemory = Batch<BadAlloc>(memory, jobs, 3000);
        EXPECT_TRUE(outOfMemory.failed) << jobs;
        EXPECT_EQ(outOfMemory.out, before) << jobs;
        EXPECT_EQ(outOfMemory.err, "řádek 3000: nedostatek paměti; dávka končí\n") << jobs;

        std::istringstream other(input);
        // An exception other than std::bad_alloc takes the general message, but ends the run in
        // the same place.
        const Outcome error = Batch<std::out_of_range>(other, jobs, 3000);
        EXPECT_TRUE(error.failed) << jobs;
        EXPECT_EQ(error.out, before) << jobs;
        EXPECT_EQ(error.err, "řádek 3000: výpočet selhal; dávka končí\n") << jobs;
    }
}

// A streamed line (the sheets of an area) goes out in its turn, in the
// pieces it makes, never joined into one text with its neighbours; when the
// output takes nothing more, the line stops making pieces and the run ends.
TEST(BatchThreads, StreamedLinesGoOutInTheirTurnPieceByPiece)
{
    // Every tenth line streams `number` pieces "n.k"; the others write "n".
    const LineFunction compute = [](long number, const std::string&) {
        if (number % 10 != 0)
            return LineOutput{std::to_string(number) + "\n", {}, false};
        return LineOutput{{}, {}, false, [number](const LineOutput::Pieces& pieces) {
                              for (long k = 0; k < number; ++k)
                                  if (!pieces(std::to_string(number) + "." + std::to_string(k) + "\n"))
                                      break;
                              return LineOutput{{}, number == 30 ? "three tens\n" : "", number == 30};
                          }};
    };
    std::string input, expected;
    for (long n = 1; n <= 500; ++n) {
        input += "x\n";
        if (n % 10 != 0)
            expected += std::to_string(n) + "\n";
        for (long k = 0; n % 10 == 0 && k < n; ++k)
            expected += std::to_string(n) + "." + std::to_string(k) + "\n";
    }
    for (const int jobs : {1, 4}) {
        std::istringstream in(input);
        std::string out, err;
        std::size_t longest = 0;
        const bool failed = RunBatchLines(in, jobs, compute, [&](const LineOutput& output) {
            out += output.out;
            err += output.err;
            // A streamed piece, at most "500.499\n", never more lines.
            if (output.out.find('.') != std::string::npos)
                longest = std::max(longest, output.out.size());
            return true;
        }) == BatchOutcome::SomeLineFailed;
        EXPECT_EQ(out, expected) << jobs;
        EXPECT_EQ(err, "three tens\n") << jobs;
        EXPECT_TRUE(failed) << jobs;
        EXPECT_LE(longest, 8u) << jobs;

        // The output full after 1 000 writes: the rest is not computed.
        std::istringstream again(input);
        long writes = 0;
        RunBatchLines(again, jobs, compute, [&](const LineOutput&) { return ++writes < 1000; });
        EXPECT_EQ(writes, 1000) << jobs;
    }
}

TEST(BatchThreads, BoundOfThreadsFollowsTheProcessors)
{
    EXPECT_EQ(MaxJobs(), std::min(256, 4 * ProcessorCount()));
    // Holds on every machine, since ProcessorCount gives at least 1.
    EXPECT_GE(MaxJobs(), 4);
}

} // namespace
} // namespace kladomer::cli
