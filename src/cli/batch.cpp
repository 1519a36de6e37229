#include "cli/batch.h"

#include <algorithm>
#include <condition_variable>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <exception>
#include <functional>
#include <istream>
#include <memory>
#include <mutex>
#include <string_view>
#include <new>
#include <optional>
#include <system_error>
#include <thread>
#include <vector>

#if defined(__GLIBC__)
#include <malloc.h>
#include <sys/resource.h>
#endif

namespace kladomer::cli {
namespace {

/// One input line as read: its text, or why it is not passed on.
struct InputLine {
    enum class Kind { Text, TooLong, NotText, NotUtf8 };
    Kind kind = Kind::Text;
    std::string text; ///< for NotUtf8: the encoding the line looks like
};

/// Whether `text` is UTF-8 throughout.
bool IsUtf8(std::string_view text)
{
    for (std::size_t i = 0; i < text.size();) {
        const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(text[k]); };
        const unsigned char c = byte(i);
        std::size_t n = 0;
        unsigned code = 0, lowest = 0;
        if (c < 0x80) {
            ++i;
            continue;
        }
        if (c >= 0xC2 && c <= 0xDF)
            n = 2, lowest = 0x80, code = c & 0x1F;
        else if (c >= 0xE0 && c <= 0xEF)
            n = 3, lowest = 0x800, code = c & 0x0F;
        else if (c >= 0xF0 && c <= 0xF4)
            n = 4, lowest = 0x10000, code = c & 0x07;
        else
            return false;
        if (i + n > text.size())
            return false;
        for (std::size_t k = 1; k < n; ++k) {
            if ((byte(i + k) & 0xC0) != 0x80)
                return false;
            code = code << 6 | (byte(i + k) & 0x3F);
        }
        if (code < lowest || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
            return false;
        i += n;
    }
    return true;
}

/// The 8-bit encoding a line that is not UTF-8 looks like, by the bytes
/// that tell the Czech encodings apart: Windows-1250 writes š, ž, ť, Š, Ž,
/// Ť where ISO 8859-2 has C1 controls, and ISO 8859-2 has them where
/// Windows-1250 writes other letters.
std::string EncodingLookedLike(std::string_view text)
{
    bool windows = false, iso = false;
    for (const char ch : text) {
        const auto c = static_cast<unsigned char>(ch);
        if (c == 0x8A || c == 0x8D || c == 0x8E || c == 0x9A || c == 0x9D || c == 0x9E)
            windows = true;
        else if (c == 0xA9 || c == 0xAB || c == 0xAE || c == 0xB9 || c == 0xBB || c == 0xBE)
            iso = true;
    }
    if (iso && !windows)
        return "ISO 8859-2 (Latin 2)";
    if (windows && !iso)
        return "Windows-1250";
    return "Windows-1250 nebo ISO 8859-2";
}

std::string LinePrefix(long number) { return "řádek " + std::to_string(number) + ": "; }

/// The lines of the batch input, read in blocks from the stream's buffer,
/// with at most BatchLineMaxBytes of a line held.
class LineReader {
public:
    explicit LineReader(std::istream& in) : in_(in), block_(64 * 1024) {}

    /// The next line; false at the end of the input, after a read error and
    /// after input that is no text.
    bool Next(InputLine& line)
    {
        line.kind = InputLine::Kind::Text;
        line.text.clear();
        nulInLine_ = false;
        if (encoding_ == Encoding::Unknown)
            ReadByteOrderMark();
        if (encoding_ != Encoding::Utf8)
            return NextUtf16(line);
        if (!NextUtf8(line))
            return false;
        // Text in another encoding (Windows-1250, as older Windows programs
        // save it) fails as a whole at its first such line, not line by line.
        if (line.kind == InputLine::Kind::Text && !IsUtf8(line.text)) {
            line.kind = InputLine::Kind::NotUtf8;
            line.text = EncodingLookedLike(line.text);
            ended_ = true;
            pos_ = end_ = 0;
        }
        return true;
    }

private:
    enum class Encoding { Unknown, Utf8, Utf16Le, Utf16Be };
    using Traits = std::istream::traits_type;

    // Takes the next block of bytes: what the buffer holds, or what one read
    // gives, so that a line typed on a terminal is computed at once.
    bool Fill()
    {
        pos_ = end_ = 0;
        if (ended_)
            return false;
        std::streambuf* buffer = in_.rdbuf();
        if (!buffer || !in_.good()) {
            ended_ = true;
            return false;
        }
        try {
            if (Traits::eq_int_type(buffer->sgetc(), Traits::eof())) {
                in_.setstate(std::ios::eofbit);
                ended_ = true;
                return false;
            }
            const std::streamsize available = std::max<std::streamsize>(buffer->in_avail(), 1);
            end_ = std::size_t(buffer->sgetn(block_.data(), std::min<std::streamsize>(available, std::streamsize(block_.size()))));
        } catch (...) {
            // The buffer throws on a read error (descriptorstreams): the
            // stream is bad, not merely at its end.
            in_.setstate(std::ios::badbit);
            ended_ = true;
            return false;
        }
        return end_ > 0;
    }

    int NextByte()
    {
        if (pos_ == end_ && !Fill())
            return -1;
        return static_cast<unsigned char>(block_[pos_++]);
    }

    // A UTF-8 byte-order mark is skipped, a UTF-16 one chooses UTF-16; any
    // other first bytes are the start of the first line.
    void ReadByteOrderMark()
    {
        unsigned char head[3];
        std::size_t got = 0;
        const auto prefix = [&] {
            static constexpr unsigned char marks[3][3] = {{0xEF, 0xBB, 0xBF}, {0xFF, 0xFE, 0}, {0xFE, 0xFF, 0}};
            static constexpr std::size_t lengths[3] = {3, 2, 2};
            for (std::size_t m = 0; m < 3; ++m)
                if (got <= lengths[m] && std::memcmp(head, marks[m], got) == 0)
                    return true;
            return false;
        };
        while (got < 3) {
            const int byte = NextByte();
            if (byte < 0)
                break;
            head[got++] = static_cast<unsigned char>(byte);
            if (!prefix())
                break;
        }
        std::size_t skip = 0;
        encoding_ = Encoding::Utf8;
        if (got >= 3 && head[0] == 0xEF && head[1] == 0xBB && head[2] == 0xBF) {
            skip = 3;
        } else if (got >= 2 && head[0] == 0xFF && head[1] == 0xFE) {
            encoding_ = Encoding::Utf16Le;
            skip = 2;
        } else if (got >= 2 && head[0] == 0xFE && head[1] == 0xFF) {
            encoding_ = Encoding::Utf16Be;
            skip = 2;
        }
        // The bytes read past the mark go back in front of the block: still
        // in it when the block gave them all, joined to it otherwise.
        const std::size_t back = got - skip;
        if (pos_ >= back) {
            pos_ -= back;
        } else {
            std::vector<char> joined(head + skip, head + got);
            joined.insert(joined.end(), block_.begin() + std::ptrdiff_t(pos_), block_.begin() + std::ptrdiff_t(end_));
            pos_ = 0;
            end_ = joined.size();
            joined.resize(std::max(joined.size(), block_.size()));
            block_ = std::move(joined);
        }
    }

    // Adds bytes to the line while it is within the bound; beyond it only
    // notes a NUL byte.  False once the input is found to be no text.
    bool Append(InputLine& line, const char* bytes, std::size_t size)
    {
        if (std::memchr(bytes, 0, size))
            nulInLine_ = true;
        if (line.kind == InputLine::Kind::Text) {
            if (line.text.size() + size <= BatchLineMaxBytes) {
                line.text.append(bytes, size);
            } else {
                line.kind = InputLine::Kind::TooLong;
                std::string().swap(line.text);
            }
        }
        if (line.kind == InputLine::Kind::TooLong && nulInLine_) {
            line.kind = InputLine::Kind::NotText;
            ended_ = true;
            pos_ = end_ = 0;
            pendingUnit_.reset();
            return false;
        }
        return true;
    }

    bool NextUtf8(InputLine& line)
    {
        bool any = false;
        for (;;) {
            if (pos_ == end_ && !Fill())
                return any;
            any = true;
            const char* start = block_.data() + pos_;
            const std::size_t size = end_ - pos_;
            const auto* lf = static_cast<const char*>(std::memchr(start, '\n', size));
            const std::size_t take = lf ? std::size_t(lf - start) : size;
            pos_ += take + (lf ? 1 : 0);
            if (!Append(line, start, take) || lf)
                return true;
        }
    }

    // The next UTF-16 code unit; -1 at the end, -2 for a last odd byte.
    int NextUnit()
    {
        if (pendingUnit_) {
            const int unit = *pendingUnit_;
            pendingUnit_.reset();
            return unit;
        }
        const int first = NextByte();
        if (first < 0)
            return -1;
        const int second = NextByte();
        if (second < 0)
            return -2;
        return encoding_ == Encoding::Utf16Le ? first | second << 8 : first << 8 | second;
    }

    bool NextUtf16(InputLine& line)
    {
        bool any = false;
        for (;;) {
            const int unit = NextUnit();
            if (unit == -1)
                return any;
            any = true;
            if (unit == '\n')
                return true;
            char32_t code = 0xFFFD;
            if (unit >= 0xD800 && unit < 0xDC00) {
                const int low = NextUnit();
                if (low >= 0xDC00 && low < 0xE000)
                    code = 0x10000 + (char32_t(unit - 0xD800) << 10) + char32_t(low - 0xDC00);
                else
                    pendingUnit_ = low;
            } else if (unit >= 0 && (unit < 0xDC00 || unit >= 0xE000)) {
                code = char32_t(unit);
            }
            char utf8[4];
            std::size_t size = 0;
            if (code < 0x80) {
                utf8[size++] = char(code);
            } else if (code < 0x800) {
                utf8[size++] = char(0xC0 | code >> 6);
                utf8[size++] = char(0x80 | (code & 0x3F));
            } else if (code < 0x10000) {
                utf8[size++] = char(0xE0 | code >> 12);
                utf8[size++] = char(0x80 | (code >> 6 & 0x3F));
                utf8[size++] = char(0x80 | (code & 0x3F));
            } else {
                utf8[size++] = char(0xF0 | code >> 18);
                utf8[size++] = char(0x80 | (code >> 12 & 0x3F));
                utf8[size++] = char(0x80 | (code >> 6 & 0x3F));
                utf8[size++] = char(0x80 | (code & 0x3F));
            }
            if (!Append(line, utf8, size))
                return true;
        }
    }

    std::istream& in_;
    std::vector<char> block_;
    std::size_t pos_ = 0, end_ = 0;
    bool ended_ = false;
    bool nulInLine_ = false;
    Encoding encoding_ = Encoding::Unknown;
    std::optional<int> pendingUnit_;
};

struct Chunk {
    long firstNumber = 1;
    std::vector<InputLine> lines;
    std::vector<LineOutput> outputs;
    bool done = false;
    /// A line's computation threw: the run ends after this chunk's outputs.
    bool aborted = false;
};

// Reads up to BatchChunkLines lines; false when none was left.
bool ReadChunk(LineReader& reader, long& nextNumber, Chunk& chunk)
{
    chunk.firstNumber = nextNumber;
    chunk.lines.clear();
    InputLine line;
    while (chunk.lines.size() < BatchChunkLines && reader.Next(line)) {
        chunk.lines.push_back(std::move(line));
        ++nextNumber;
    }
    return !chunk.lines.empty();
}

LineOutput ComputeLine(const LineFunction& compute, long number, const InputLine& line)
{
    switch (line.kind) {
    case InputLine::Kind::TooLong:
        return {{}, LinePrefix(number) + "řádek je delší než 65 536 bajtů; vynechává se\n", true};
    case InputLine::Kind::NotText:
        return {{},
                LinePrefix(number)
                    + "řádek je delší než 65 536 bajtů a obsahuje bajt NUL: vstup není text; "
                      "zbytek vstupu se nečte\n",
                true};
    case InputLine::Kind::NotUtf8:
        return {{},
                LinePrefix(number) + "vstup není v UTF-8, vypadá jako " + line.text
                    + "; zbytek vstupu se nečte (převeďte ho do UTF-8, např. iconv -f "
                    + (line.text.starts_with("ISO") ? "ISO-8859-2" : "WINDOWS-1250") + " -t UTF-8)\n",
                true};
    case InputLine::Kind::Text:
        break;
    }
    return compute(number, line.text);
}

// The largest output of a line that is joined to the one before it: a
// larger one (the features of a point's sheets, some 14 KB) is written as
// it stands, since copying it costs more than writing it apart.
constexpr std::size_t JoinedOutputMaxBytes = 4096;

// Computes the lines of a chunk.  A line that writes nothing to standard
// error and little to standard output is joined to the output before it,
// so that the writing thread has few pieces to write: the order of
// everything written stays.  A line whose computation throws ends the chunk
// with a message, and the run with it.
void ComputeChunk(const LineFunction& compute, Chunk& chunk) noexcept
{
    chunk.outputs.clear();
    for (std::size_t i = 0; i < chunk.lines.size(); ++i) {
        const long number = chunk.firstNumber + static_cast<long>(i);
        try {
            LineOutput output = ComputeLine(compute, number, chunk.lines[i]);
            if (!chunk.outputs.empty() && output.err.empty() && output.out.size() <= JoinedOutputMaxBytes
                && !output.streamed && !chunk.outputs.back().streamed) {
                LineOutput& joined = chunk.outputs.back();
                joined.out += output.out;
                joined.failed = joined.failed || output.failed;
            } else {
                chunk.outputs.push_back(std::move(output));
            }
        } catch (...) {
            chunk.aborted = true;
            std::string reason = "výpočet selhal";
            try {
                throw;
            } catch (const std::bad_alloc&) {
                reason = "nedostatek paměti";
            } catch (...) {
            }
            try {
                chunk.outputs.push_back({{}, LinePrefix(number) + reason + "; dávka končí\n", true});
            } catch (...) {
                // Not even the message fits: the run still ends, and fails.
                chunk.outputs.clear();
                chunk.outputs.emplace_back();
                chunk.outputs.back().failed = true;
            }
            break;
        }
    }
    chunk.lines = {};
}

// Writes the outputs of a chunk; false once the output takes nothing more
// or the chunk ended the run.
bool WriteChunk(const LineWriter& write, const Chunk& chunk, bool& failed)
{
    for (const LineOutput& output : chunk.outputs) {
        if (output.streamed) {
            // Computed now, its pieces written as they come: the output of
            // the line is never held whole.
            bool writable = true;
            LineOutput piece;
            const LineOutput end = output.streamed([&](std::string_view text) {
                piece.out.assign(text);
                return writable = write(piece);
            });
            failed = failed || end.failed;
            if (!writable || !write(end))
                return false;
            continue;
        }
        failed = failed || output.failed;
        if (!write(output))
            return false;
    }
    return !chunk.aborted;
}

// Every thread of a batch allocates as it computes, and glibc gives each
// its own arena, reserving address space 64 MiB at a time.  Without a limit
// on address space that costs nothing, and no thread waits for another's
// arena.  Under a limit (ulimit -v) the arenas are as many as fit in half
// of it beside the threads' stacks, at least one and at most one a thread,
// so that the batch stays within the limit with every thread computing.
void SizeMallocArenas([[maybe_unused]] std::size_t threads)
{
#if defined(__GLIBC__)
    rlimit space{};
    if (getrlimit(RLIMIT_AS, &space) != 0 || space.rlim_cur == RLIM_INFINITY)
        return;
    std::size_t stack = std::size_t(8) << 20;
    if (rlimit limit{}; getrlimit(RLIMIT_STACK, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY)
        stack = std::size_t(limit.rlim_cur);
    constexpr std::size_t arena = std::size_t(64) << 20;
    const std::size_t budget = std::size_t(space.rlim_cur / 2);
    const std::size_t stacks = threads * stack;
    const std::size_t arenas = std::clamp<std::size_t>(budget > stacks ? (budget - stacks) / arena : 1, 1, threads);
    mallopt(M_ARENA_MAX, static_cast<int>(arenas));
#endif
}

// A batch makes and frees its chunks' text all through the run, up to a
// megabyte or so a chunk.  glibc would give the top of its heap back to the
// system after each (its bound for that follows the largest block freed)
// and fault the pages in again for the next; freed memory up to 32 MiB now
// stays for the next chunk, and blocks up to 4 MiB come from the heap.
void KeepFreedMemory()
{
#if defined(__GLIBC__)
    mallopt(M_MMAP_THRESHOLD, 4 << 20);
    mallopt(M_TRIM_THRESHOLD, 32 << 20);
#endif
}

// The batch's worker threads: started as a batch first needs them and kept,
// parked, for the rest of the process, so that a thread that has computed
// never ends while the program runs.  Ending one would run the destructors
// of its thread-local caches (the sheet rings' buffers among them), which
// MinGW's emulated thread-local storage runs on memory it has already
// freed; on Windows the threads last until the process exits and end
// without them, and the pool is never destroyed.  Elsewhere the threads are
// stopped and joined as the program exits, their caches released as usual,
// so that nothing of the batch is left running when the process ends (a
// leak checker then meets no thread still parked).
class WorkerPool {
public:
    static WorkerPool& Shared()
    {
        static WorkerPool* const pool = [] {
            auto* made = new WorkerPool;
#if !defined(_WIN32)
            std::atexit([] { Shared().Stop(); });
#endif
            return made;
        }();
        return *pool;
    }

    /// Starts threads until there are `count`; how many there are, fewer
    /// when no more can be started.
    std::size_t Reserve(std::size_t count)
    {
        std::lock_guard lock(mutex_);
        try {
            while (threads_.size() < count)
                threads_.emplace_back([this] { Run(); });
        } catch (const std::system_error&) {
        } catch (const std::bad_alloc&) {
        }
        return threads_.size();
    }

    void Submit(std::function<void()> task)
    {
        {
            std::lock_guard lock(mutex_);
            tasks_.push_back(std::move(task));
        }
        ready_.notify_one();
    }

private:
    WorkerPool() = default;

    /// Ends every thread once its task is done, tasks not yet begun left
    /// undone (the program is exiting), and joins them.
    void Stop()
    {
        std::vector<std::thread> threads;
        {
            std::lock_guard lock(mutex_);
            stopping_ = true;
            tasks_.clear();
            threads.swap(threads_);
        }
        ready_.notify_all();
        for (std::thread& thread : threads)
            if (thread.joinable())
                thread.join();
    }

    void Run()
    {
        for (;;) {
            std::function<void()> task;
            {
                std::unique_lock lock(mutex_);
                ready_.wait(lock, [this] { return stopping_ || !tasks_.empty(); });
                if (stopping_)
                    return;
                task = std::move(tasks_.front());
                tasks_.pop_front();
            }
            task();
        }
    }

    std::mutex mutex_;
    std::condition_variable ready_;
    std::deque<std::function<void()>> tasks_;
    std::vector<std::thread> threads_;
    bool stopping_ = false;
};

/// The tasks one batch gave the pool; going out of scope it waits until
/// every one of them has ended, as joining threads would.
class WorkerGroup {
public:
    WorkerGroup() = default;
    WorkerGroup(const WorkerGroup&) = delete;
    WorkerGroup& operator=(const WorkerGroup&) = delete;
    ~WorkerGroup()
    {
        std::unique_lock lock(mutex_);
        ended_.wait(lock, [this] { return running_ == 0; });
    }

    /// Hands `work` to a thread of the pool.
    void Start(std::function<void()> work)
    {
        {
            std::lock_guard lock(mutex_);
            ++running_;
        }
        WorkerPool::Shared().Submit([this, work = std::move(work)] {
            work();
            // Told under the lock: once it is released the group may be gone.
            std::lock_guard lock(mutex_);
            --running_;
            ended_.notify_all();
        });
    }

private:
    std::mutex mutex_;
    std::condition_variable ended_;
    std::size_t running_ = 0;
};

} // namespace

int ProcessorCount()
{
    const unsigned n = std::thread::hardware_concurrency();
    return n == 0 ? 1 : static_cast<int>(n);
}

int MaxJobs() { return std::min(256, 4 * ProcessorCount()); }

BatchOutcome RunBatchLines(std::istream& in, int jobs, const LineFunction& compute, const LineWriter& write)
{
    KeepFreedMemory();
    LineReader reader(in);
    long nextNumber = 1;
    bool failed = false;
    if (jobs <= 1) {
        try {
            Chunk chunk;
            while (ReadChunk(reader, nextNumber, chunk)) {
                ComputeChunk(compute, chunk);
                if (!WriteChunk(write, chunk, failed))
                    break;
            }
        } catch (const std::bad_alloc&) {
            write({{}, "kladomer-cli: nedostatek paměti; dávka končí\n", true});
            failed = true;
        }
        return failed ? BatchOutcome::SomeLineFailed : BatchOutcome::EveryLineSucceeded;
    }
    SizeMallocArenas(std::size_t(jobs));

    std::mutex mutex;
    std::condition_variable workReady, chunkDone;
    std::deque<Chunk*> pending;                // read, not yet taken by a worker
    std::deque<std::unique_ptr<Chunk>> flight; // every chunk not yet written, in order
    bool stop = false;

    // The calling thread reads, writes and, while the oldest chunk is not
    // done, computes chunks itself: with the workers that makes `jobs`
    // threads, no more than there are processors to run them by default.
    // When no more threads can be started (a limit on threads or on address
    // space), the batch runs on those it has.
    WorkerGroup workers;
    std::size_t workerCount = 0;
    // Declared after the workers so that it goes first: however the run
    // ends, the workers are told to stop before they are waited for.
    struct StopWorkers {
        std::mutex& mutex;
        std::deque<Chunk*>& pending;
        bool& stop;
        std::condition_variable& workReady;
        ~StopWorkers()
        {
            {
                std::lock_guard lock(mutex);
                pending.clear();
                stop = true;
            }
            workReady.notify_all();
        }
    } stopWorkers{mutex, pending, stop, workReady};
    workerCount = WorkerPool::Shared().Reserve(std::size_t(jobs - 1));
    if (workerCount > std::size_t(jobs - 1))
        workerCount = std::size_t(jobs - 1);
    for (std::size_t i = 0; i < workerCount; ++i) {
        workers.Start([&] {
            for (;;) {
                Chunk* chunk = nullptr;
                {
                    std::unique_lock lock(mutex);
                    workReady.wait(lock, [&] { return stop || !pending.empty(); });
                    if (pending.empty())
                        return;
                    chunk = pending.front();
                    pending.pop_front();
                }
                ComputeChunk(compute, *chunk);
                {
                    std::lock_guard lock(mutex);
                    chunk->done = true;
                }
                chunkDone.notify_all();
            }
        });
    }

    // Writes the oldest chunk once it is computed.  Once the output takes
    // nothing more, nothing else is read or written.
    bool writable = true;
    auto writeOldest = [&] {
        std::unique_ptr<Chunk> oldest;
        std::unique_lock lock(mutex);
        while (!flight.front()->done) {
            if (pending.empty()) {
                chunkDone.wait(lock);
                continue;
            }
            Chunk* chunk = pending.front();
            pending.pop_front();
            lock.unlock();
            ComputeChunk(compute, *chunk);
            lock.lock();
            chunk->done = true;
        }
        oldest = std::move(flight.front());
        flight.pop_front();
        lock.unlock();
        writable = WriteChunk(write, *oldest, failed);
    };

    const std::size_t maxInFlight = BatchChunksPerThread * (workerCount + 1);
    try {
        while (writable) {
            auto chunk = std::make_unique<Chunk>();
            if (!ReadChunk(reader, nextNumber, *chunk))
                break;
            {
                std::lock_guard lock(mutex);
                pending.push_back(chunk.get());
                flight.push_back(std::move(chunk));
            }
            workReady.notify_one();
            // Whatever is done at the front goes out at once; a full flight waits.
            for (;;) {
                bool frontDone = false;
                std::size_t size = 0;
                {
                    std::lock_guard lock(mutex);
                    size = flight.size();
                    frontDone = size > 0 && flight.front()->done;
                }
                if (writable && (size >= maxInFlight || frontDone))
                    writeOldest();
                else
                    break;
            }
        }
        while (writable) {
            {
                std::lock_guard lock(mutex);
                if (flight.empty())
                    break;
            }
            writeOldest();
        }
    } catch (const std::bad_alloc&) {
        // Reading ran out of memory: the run ends with the message; the
        // chunks not yet written are dropped.
        write({{}, "kladomer-cli: nedostatek paměti; dávka končí\n", true});
        failed = true;
    }
    // Chunks not yet taken are dropped (stopWorkers); the workers finish the
    // ones they hold (still owned by `flight`) and end before it goes.
    return failed ? BatchOutcome::SomeLineFailed : BatchOutcome::EveryLineSucceeded;
}

} // namespace kladomer::cli
