#pragma once
// The batch of the command line: lines of standard input computed on several
// threads and written in input order, so the output is the same as that of a
// single thread, byte for byte.  The input is read in chunks and only a few
// chunks per thread are held at a time, so memory stays bounded however long
// the input is.

#include <functional>
#include <iosfwd>
#include <string>
#include <string_view>

namespace kladomer::cli {

/// What one input line writes: to standard output, to standard error, and
/// whether it failed.
struct LineOutput {
    std::string out;
    std::string err;
    bool failed = false;
    /// A line whose output may be too large to hold (the sheets of an
    /// area) comes as this, `out` and `err` empty: it runs on the writing
    /// thread when the line's turn comes, handing its output to `write` in
    /// pieces as it goes (write returns false once the output takes nothing
    /// more), and gives the line's messages and failure.
    using Pieces = std::function<bool(std::string_view)>;
    std::function<LineOutput(const Pieces& write)> streamed = {};
};

/// Computes line `number` (counted from 1) of text `line`.  Called from
/// several threads at once.
using LineFunction = std::function<LineOutput(long number, const std::string& line)>;
/// Takes the outputs in input order, on the calling thread.  The outputs of
/// lines that write nothing to standard error may come joined into one (their
/// texts one after the other), so a format's output of several lines must be
/// the plain sequence of the outputs of each.  Returns false once the output
/// can take nothing more (a full disk, a failed pipe): the batch then stops
/// reading and computing.
using LineWriter = std::function<bool(const LineOutput&)>;

/// The longest input line taken, in bytes of UTF-8: a longer line is
/// refused with a message naming it, and only its first bytes are held.
inline constexpr std::size_t BatchLineMaxBytes = 64 * 1024;

/// Lines read and computed at a time by one thread.
inline constexpr std::size_t BatchChunkLines = 64;
/// Chunks in flight per thread: read, computed or waiting to be written.
inline constexpr std::size_t BatchChunksPerThread = 4;

/// How a batch ended, as its exit status tells it.
enum class BatchOutcome {
    EveryLineSucceeded, ///< no line written failed
    SomeLineFailed,     ///< a line written failed, or the batch ended early
};

/// Runs `compute` over every line of `in` on `jobs` threads (1: on the calling
/// thread alone) and hands the outputs to `write` in input order, until the
/// input ends or `write` says the output can take nothing more.  Says whether
/// any line that was written failed.
///
/// The input is UTF-8, its byte-order mark skipped, or UTF-16 (little or big
/// endian) when it starts with the UTF-16 byte-order mark; every line reaches
/// `compute` as UTF-8 without its LF.  A line longer than BatchLineMaxBytes
/// fails with a message and is skipped, unless it holds a NUL byte: such
/// input is no text (/dev/zero), and reading ends there with a message.  A
/// read error sets the stream's badbit and ends the input.  A line whose
/// computation throws (memory running out) ends the run with a message
/// after the lines before it; fewer threads are used when no more can be
/// started.
BatchOutcome RunBatchLines(std::istream& in, int jobs, const LineFunction& compute, const LineWriter& write);

/// The number of processors, at least 1.
int ProcessorCount();

/// The most threads a batch is given: four per processor, at most 256.
int MaxJobs();

} // namespace kladomer::cli
