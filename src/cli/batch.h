#pragma once
// The batch of the command line: lines of standard input computed on several
// threads and written in input order, so the output is the same as that of a
// single thread, byte for byte.  The input is read in chunks and only a few
// chunks per thread are held at a time, so memory stays bounded however long
// the input is.

#include <functional>
#include <iosfwd>
#include <string>

namespace kladomer::cli {

/// What one input line writes: to standard output, to standard error, and
/// whether it failed.
struct LineOutput {
    std::string out;
    std::string err;
    bool failed = false;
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

/// Lines read and computed at a time by one thread.
inline constexpr std::size_t BatchChunkLines = 64;
/// Chunks in flight per thread: read, computed or waiting to be written.
inline constexpr std::size_t BatchChunksPerThread = 4;

/// Runs `compute` over every line of `in` on `jobs` threads (1: on the calling
/// thread alone) and hands the outputs to `write` in input order, until the
/// input ends or `write` says the output can take nothing more.  Returns true
/// when any line that was written failed.
bool RunBatchLines(std::istream& in, int jobs, const LineFunction& compute, const LineWriter& write);

/// The number of processors, at least 1.
int ProcessorCount();

} // namespace kladomer::cli
