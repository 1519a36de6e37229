#include "cli/batch.h"

#include <condition_variable>
#include <deque>
#include <istream>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace kladomer::cli {
namespace {

struct Chunk {
    long firstNumber = 1;
    std::vector<std::string> lines;
    std::vector<LineOutput> outputs;
    bool done = false;
};

// Reads up to BatchChunkLines lines; false when none was left.
bool ReadChunk(std::istream& in, long& nextNumber, Chunk& chunk)
{
    chunk.firstNumber = nextNumber;
    chunk.lines.clear();
    std::string line;
    while (chunk.lines.size() < BatchChunkLines && std::getline(in, line)) {
        chunk.lines.push_back(std::move(line));
        ++nextNumber;
    }
    return !chunk.lines.empty();
}

// Computes the lines of a chunk.  A line that writes nothing to standard
// error is joined to the output before it, so that the writing thread has
// few, large pieces to write: the order of everything written stays.
void ComputeChunk(const LineFunction& compute, Chunk& chunk)
{
    chunk.outputs.clear();
    for (std::size_t i = 0; i < chunk.lines.size(); ++i) {
        LineOutput output = compute(chunk.firstNumber + static_cast<long>(i), chunk.lines[i]);
        if (!chunk.outputs.empty() && output.err.empty()) {
            LineOutput& joined = chunk.outputs.back();
            joined.out += output.out;
            joined.failed = joined.failed || output.failed;
        } else {
            chunk.outputs.push_back(std::move(output));
        }
    }
    chunk.lines = {};
}

// Writes the outputs of a chunk; false once the output takes nothing more.
bool WriteChunk(const LineWriter& write, const Chunk& chunk, bool& failed)
{
    for (const LineOutput& output : chunk.outputs) {
        failed = failed || output.failed;
        if (!write(output))
            return false;
    }
    return true;
}

} // namespace

int ProcessorCount()
{
    const unsigned n = std::thread::hardware_concurrency();
    return n == 0 ? 1 : static_cast<int>(n);
}

bool RunBatchLines(std::istream& in, int jobs, const LineFunction& compute, const LineWriter& write)
{
    long nextNumber = 1;
    bool failed = false;
    if (jobs <= 1) {
        Chunk chunk;
        while (ReadChunk(in, nextNumber, chunk)) {
            ComputeChunk(compute, chunk);
            if (!WriteChunk(write, chunk, failed))
                break;
        }
        return failed;
    }

    std::mutex mutex;
    std::condition_variable workReady, chunkDone;
    std::deque<Chunk*> pending;                // read, not yet taken by a worker
    std::deque<std::unique_ptr<Chunk>> flight; // every chunk not yet written, in order
    bool stop = false;

    // The calling thread reads, writes and, while the oldest chunk is not
    // done, computes chunks itself: with the workers that makes `jobs`
    // threads, no more than there are processors to run them by default.
    std::vector<std::jthread> workers;
    for (int i = 1; i < jobs; ++i) {
        workers.emplace_back([&] {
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

    const std::size_t maxInFlight = BatchChunksPerThread * static_cast<std::size_t>(jobs);
    while (writable) {
        auto chunk = std::make_unique<Chunk>();
        if (!ReadChunk(in, nextNumber, *chunk))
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
    // Chunks not yet taken are dropped; the workers finish the ones they
    // hold (still owned by `flight`) and end before it goes.
    {
        std::lock_guard lock(mutex);
        pending.clear();
        stop = true;
    }
    workReady.notify_all();
    return failed;
}

} // namespace kladomer::cli
