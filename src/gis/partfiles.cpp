#include "gis/partfiles.h"
#include "gis/partfiles_platform.h"

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <condition_variable>
#include <deque>
#include <thread>
#include <vector>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <memory>
#include <mutex>
#include <new>
#include <system_error>
#include <string_view>

#include <cpl_conv.h>
#include <cpl_string.h>
#include <cpl_vsi.h>
#include <cpl_vsi_virtual.h>

namespace kladomer::gis::detail {
namespace {

constexpr std::string_view Prefix = "/vsikladomer";

// The table of temporary files: fixed storage a signal handler reads
// without taking a lock or allocating.  A slot is claimed (1) while its
// name is copied in and live (2) while the file may be on disk.
constexpr std::size_t MaxPathBytes = 4096;
struct Slot {
    std::atomic<int> state{0};
    char path[MaxPathBytes];
};
Slot slots[MaxParts];

bool Matches(const Slot& slot, std::string_view path, bool prefix)
{
    const std::size_t length = ::strnlen(slot.path, MaxPathBytes);
    if (prefix ? length < path.size() : length != path.size())
        return false;
    return std::memcmp(slot.path, path.data(), path.size()) == 0;
}

bool Known(const std::string& path)
{
    for (const Slot& slot : slots)
        if (slot.state.load() == 2 && Matches(slot, path, false))
            return true;
    return false;
}

bool Remember(const std::string& path)
{
    if (path.size() >= MaxPathBytes)
        return false;
    if (Known(path))
        return true;
    for (Slot& slot : slots) {
        int free = 0;
        if (!slot.state.compare_exchange_strong(free, 1))
            continue;
        std::memcpy(slot.path, path.c_str(), path.size() + 1);
        slot.state.store(2);
        return true;
    }
    return false;
}

void Forget(std::string_view path, bool prefix, bool remove)
{
    for (Slot& slot : slots) {
        int live = 2;
        if (!Matches(slot, path, prefix) || !slot.state.compare_exchange_strong(live, 1))
            continue;
        if (remove)
            ::unlink(slot.path);
        slot.state.store(0);
    }
}

// Async-signal-safe: unlink(2) on every live name.
void RemoveEveryPart()
{
    for (Slot& slot : slots)
        if (slot.state.load() == 2)
            ::unlink(slot.path);
}

// The first failure of each file, kept after the file is gone (a driver
// removes its own scratch files).
std::mutex failuresMutex;
struct Failure {
    std::string path;
    int error;
};
std::vector<Failure> failures;

void NoteFailure(const std::string& path, int error)
{
    std::lock_guard lock(failuresMutex);
    for (const Failure& failure : failures)
        if (failure.path == path)
            return;
    try {
        failures.push_back({path, error != 0 ? error : EIO});
    } catch (...) {
        // No memory for the note: the file is forgotten in its place, so
        // that it cannot be taken for whole.
        Forget(path, false, true);
    }
}

// The exit status of an interruption that came while renames were under way.
std::atomic<int> pendingSignal{0};
std::atomic<int> committing{0};

// Safe in a signal handler.
void OnInterruption(int status)
{
    pendingSignal.store(status);
    if (committing.load() > 0)
        return; // the renames end the program when they are done
    RemoveEveryPart();
    ::_exit(status);
}

std::terminate_handler previousTerminate = nullptr;

void OnTerminate()
{
    RemoveEveryPart();
    if (previousTerminate)
        previousTerminate();
    std::abort();
}

void InstallHandlers()
{
    CatchInterruptions(OnInterruption);
    previousTerminate = std::set_terminate(OnTerminate);
}

// A path that starts with a drive (C:\…, Windows) follows the file
// system's name after a slash of its own, which goes again here.
bool StartsWithDrive(std::string_view path)
{
    return path.size() >= 2 && path[1] == ':' && ((path[0] >= 'A' && path[0] <= 'Z') || (path[0] >= 'a' && path[0] <= 'z'));
}

std::string RealPath(const char* name)
{
    std::string_view text(name);
    if (text.starts_with(Prefix))
        text.remove_prefix(Prefix.size());
    if (text.size() > 1 && text[0] == '/' && StartsWithDrive(text.substr(1)))
        text.remove_prefix(1);
    return std::string(text);
}

// The writes of one file, made on a thread of their own: the caller's
// bytes are copied into blocks of consecutive bytes, and the thread puts
// each block at its place in the file while the caller goes on.  A file
// written in large amounts (a GeoPackage's pages) then costs the writing
// thread a copy, not the system's work.  The first failure is kept with its
// reason; what follows it is not written.
class WriteBehind {
public:
    explicit WriteBehind(std::FILE* file) : file_(file) {}
    ~WriteBehind() { Stop(); }
    WriteBehind(const WriteBehind&) = delete;
    WriteBehind& operator=(const WriteBehind&) = delete;

    /// Queues `size` bytes for `offset`; false once a write failed.  Never
    /// throws: it is called from within GDAL, also while a file that is
    /// given up is closed when memory has run out.
    bool Write(std::uint64_t offset, const char* bytes, std::size_t size)
    {
        if (Failure() != 0)
            return false;
        try {
            if (!current_.bytes.empty() && current_.offset + current_.bytes.size() != offset)
                Submit();
            if (current_.bytes.empty()) {
                current_.offset = offset;
                current_.bytes.reserve(BlockBytes);
            }
            current_.bytes.insert(current_.bytes.end(), bytes, bytes + size);
            if (current_.bytes.size() >= BlockBytes)
                Submit();
        } catch (const std::bad_alloc&) {
            // No memory for a block: what is queued goes into the file
            // first, then these bytes, here and now.
            WriteQueuedHere();
            Fail(WriteAt(offset, bytes, size));
        }
        return Failure() == 0;
    }

    /// Waits until every byte queued is in the file (or failed); the errno
    /// of the first failure, 0 when none.
    int Drain()
    {
        if (!current_.bytes.empty()) {
            try {
                Submit();
            } catch (const std::bad_alloc&) {
                WriteQueuedHere();
            }
        }
        std::unique_lock lock(mutex_);
        written_.wait(lock, [this] { return queue_.empty() && !busy_; });
        return failure_;
    }

    int Failure()
    {
        std::lock_guard lock(mutex_);
        return failure_;
    }

private:
    struct Block {
        std::uint64_t offset = 0;
        std::vector<char> bytes;
    };
    static constexpr std::size_t BlockBytes = std::size_t(1) << 20;
    static constexpr std::size_t MostBlocks = 16; ///< queued at once: the memory they hold is bounded
    static constexpr std::size_t WritebackBytes = std::size_t(16) << 20;

    void Submit()
    {
        std::unique_lock lock(mutex_);
        if (!thread_.joinable()) {
            bool started = false;
            try {
                thread_ = std::thread([this] { Run(); });
                started = true;
            } catch (const std::system_error&) {
            } catch (const std::bad_alloc&) {
            }
            if (!started) {
                // No thread to be had: the block is written here.
                lock.unlock();
                Fail(WriteBlock(current_));
                current_.bytes.clear();
                return;
            }
        }
        written_.wait(lock, [this] { return queue_.size() < MostBlocks; });
        queue_.push_back(std::move(current_));
        current_ = Block{};
        if (!spare_.empty()) {
            current_.bytes = std::move(spare_.back());
            spare_.pop_back();
        }
        queued_.notify_one();
    }

    void Run()
    {
        std::unique_lock lock(mutex_);
        for (;;) {
            queued_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
            if (queue_.empty())
                return;
            Block block = std::move(queue_.front());
            queue_.pop_front();
            busy_ = true;
            const bool write = failure_ == 0;
            lock.unlock();
            const int failed = write ? WriteBlock(block) : 0;
            // What is in the file goes on to the disk every few blocks.
            sinceWriteback_ += block.bytes.size();
            if (failed == 0 && sinceWriteback_ >= WritebackBytes) {
                StartWriteback(file_);
                sinceWriteback_ = 0;
            }
            block.bytes.clear();
            lock.lock();
            if (failed != 0 && failure_ == 0)
                failure_ = failed;
            busy_ = false;
            if (spare_.size() < 2)
                spare_.push_back(std::move(block.bytes));
            written_.notify_all();
        }
    }

    /// Puts the block in its place; the errno when it failed.
    int WriteBlock(const Block& block) { return WriteAt(block.offset, block.bytes.data(), block.bytes.size()); }

    /// Puts `size` bytes at `offset`; the errno when it failed.
    int WriteAt(std::uint64_t offset, const char* bytes, std::size_t size)
    {
        errno = 0;
        if (::fseeko(file_, static_cast<off_t>(offset), SEEK_SET) != 0)
            return errno != 0 ? errno : EIO;
        errno = 0;
        if (std::fwrite(bytes, 1, size, file_) != size || std::fflush(file_) != 0)
            return WriteFailureReason(errno);
        return 0;
    }

    /// The blocks queued written by the thread, then the one being filled
    /// here, in that order: what asks for no memory when there is none.
    void WriteQueuedHere()
    {
        {
            std::unique_lock lock(mutex_);
            written_.wait(lock, [this] { return queue_.empty() && !busy_; });
        }
        if (!current_.bytes.empty() && Failure() == 0)
            Fail(WriteBlock(current_));
        current_.bytes.clear();
    }

    /// Keeps `failed` (an errno, 0 for none) as the first failure.
    void Fail(int failed)
    {
        std::lock_guard lock(mutex_);
        if (failed != 0 && failure_ == 0)
            failure_ = failed;
    }

    void Stop()
    {
        {
            std::lock_guard lock(mutex_);
            stopping_ = true;
        }
        queued_.notify_all();
        if (thread_.joinable())
            thread_.join();
    }

    std::FILE* file_;
    Block current_; ///< being filled by the caller
    std::mutex mutex_;
    std::condition_variable queued_, written_;
    std::deque<Block> queue_;
    std::vector<std::vector<char>> spare_; ///< the storage of written blocks, for new ones
    bool busy_ = false, stopping_ = false;
    int failure_ = 0;
    std::size_t sinceWriteback_ = 0; ///< bytes written since the last StartWriteback (the thread's own)
    std::thread thread_;
};

// A file opened through stdio, every write checked.  A file opened for
// writing has its writes made behind (WriteBehind) at the place the
// handle's own position says; before anything else reads or moves the
// file, what is queued goes to it.  A file only read is read through stdio
// as it is.
class CheckedHandle final : public VSIVirtualHandle {
public:
    CheckedHandle(std::FILE* file, std::string path, bool writable)
        : file_(file), path_(std::move(path)), writable_(writable)
    {
        if (writable_) {
            behind_ = std::make_unique<WriteBehind>(file_);
            position_ = static_cast<std::uint64_t>(::ftello(file_));
        }
    }
    ~CheckedHandle() override
    {
        if (file_)
            Close();
    }

    int Seek(vsi_l_offset offset, int whence) override
    {
        if (!behind_) {
            errno = 0;
            return ::fseeko(file_, static_cast<off_t>(offset), whence) == 0 ? 0 : -1;
        }
        if (whence == SEEK_SET) {
            position_ = offset;
            return 0;
        }
        if (whence == SEEK_CUR) {
            position_ += offset;
            return 0;
        }
        // The end: the file as every queued write leaves it.
        if (!Drained())
            return -1;
        errno = 0;
        if (::fseeko(file_, static_cast<off_t>(offset), whence) != 0)
            return -1;
        position_ = static_cast<std::uint64_t>(::ftello(file_));
        return 0;
    }
    vsi_l_offset Tell() override
    {
        return behind_ ? static_cast<vsi_l_offset>(position_) : static_cast<vsi_l_offset>(::ftello(file_));
    }

    size_t Read(void* buffer, size_t size, size_t count) override
    {
        errno = 0;
        if (behind_) {
            Drained();
            if (::fseeko(file_, static_cast<off_t>(position_), SEEK_SET) != 0)
                return 0;
        }
        const size_t read = std::fread(buffer, size, count, file_);
        if (behind_)
            position_ += read * size;
        // What a short read leaves of the buffer holds line ends, not what
        // was there: a driver that looks for the end of a line in a file
        // cut short by a full disk (DXF's header) stops inside the buffer.
        if (read < count && size > 0)
            std::memset(static_cast<char*>(buffer) + read * size, '\n', (count - read) * size);
        return read;
    }

    size_t Write(const void* buffer, size_t size, size_t count) override
    {
        if (!behind_)
            return 0;
        const std::size_t bytes = size * count;
        if (bytes == 0)
            return count;
        if (!behind_->Write(position_, static_cast<const char*>(buffer), bytes)) {
            NoteFailure(path_, behind_->Failure());
            return 0;
        }
        position_ += bytes;
        return count;
    }

    int Eof() override
    {
        if (behind_)
            Drained();
        return std::feof(file_) ? 1 : 0;
    }

    int Flush() override { return !behind_ || Drained() ? 0 : -1; }

    int Truncate(vsi_l_offset size) override
    {
        errno = 0;
        const bool ok = Drained() && Check(::ftruncate(::fileno(file_), static_cast<off_t>(size)) == 0);
        return ok ? 0 : -1;
    }

    // What is written reaches the disk before the file takes its name.
    int Close() override
    {
        bool ok = true;
        if (writable_) {
            ok = Drained();
            errno = 0;
            ok = ok && Check(::fsync(::fileno(file_)) == 0);
        }
        behind_.reset();
        errno = 0;
        ok = CheckWrite(std::fclose(file_) == 0) && ok;
        file_ = nullptr;
        return ok ? 0 : -1;
    }

private:
    /// Every queued write made; false, the failure noted, when one failed.
    bool Drained()
    {
        if (!behind_)
            return true;
        if (const int failure = behind_->Drain(); failure != 0) {
            NoteFailure(path_, failure);
            errno = failure;
            return false;
        }
        return true;
    }
    bool Check(bool ok)
    {
        if (!ok && writable_)
            NoteFailure(path_, errno);
        return ok;
    }
    // A write that went to the system (fclose).
    bool CheckWrite(bool ok)
    {
        if (!ok && writable_)
            NoteFailure(path_, WriteFailureReason(errno));
        return ok;
    }

    std::FILE* file_;
    std::string path_;
    bool writable_;
    std::unique_ptr<WriteBehind> behind_; ///< for a file opened for writing
    std::uint64_t position_ = 0;          ///< where the next read or write goes, with behind_
};

class CheckedFilesystem final : public VSIFilesystemHandler {
public:
    VSIVirtualHandle* Open(const char* name, const char* access, bool, CSLConstList) override
    {
        const std::string path = RealPath(name);
        std::string mode = access;
        const bool writable = mode.find_first_of("wa+") != std::string::npos;
        if (mode.find('b') == std::string::npos)
            mode += 'b';
        const bool known = Known(path);
        if (writable && !known && !Remember(path)) {
            errno = EMFILE;
            return nullptr;
        }
        std::FILE* file = OpenFile(path.c_str(), mode.c_str());
        if (!file) {
            const int reason = errno;
            if (writable && !known)
                Forget(path, false, false);
            errno = reason;
            return nullptr;
        }
        return new CheckedHandle(file, path, writable);
    }

    int Stat(const char* name, VSIStatBufL* status, int) override
    {
        return ::stat64(RealPath(name).c_str(), status);
    }

    int Unlink(const char* name) override
    {
        const std::string path = RealPath(name);
        const int result = ::unlink(path.c_str());
        if (result == 0)
            Forget(path, false, false);
        return result;
    }

    int Rename(const char* from, const char* to) override
    {
        const std::string source = RealPath(from), target = RealPath(to);
        const bool knewTarget = Known(target);
        if (!Remember(target)) {
            errno = EMFILE;
            return -1;
        }
        const int result = RenameReplacing(source.c_str(), target.c_str());
        const int reason = errno;
        if (result == 0)
            Forget(source, false, false);
        else if (!knewTarget)
            Forget(target, false, false);
        errno = reason;
        return result;
    }

    int Mkdir(const char* name, long mode) override { return MakeFolder(RealPath(name).c_str(), mode); }
    int Rmdir(const char* name) override { return ::rmdir(RealPath(name).c_str()); }

    char** ReadDirEx(const char* name, int maxFiles) override
    {
        DIR* folder = ::opendir(RealPath(name).c_str());
        if (!folder)
            return nullptr;
        CPLStringList names;
        while (const dirent* entry = ::readdir(folder)) {
            if (std::strcmp(entry->d_name, ".") == 0 || std::strcmp(entry->d_name, "..") == 0)
                continue;
            names.AddString(entry->d_name);
            if (maxFiles > 0 && names.size() > maxFiles)
                break;
        }
        ::closedir(folder);
        return names.StealList();
    }
};

void Install()
{
    static std::once_flag once;
    std::call_once(once, [] {
        VSIFileManager::InstallHandler(std::string(Prefix) + "/", new CheckedFilesystem);
        // GeoPackage builds a large layer's spatial index on a thread of its
        // own through SQLite's own file access, which knows nothing of this
        // file system: the index is built at the end instead.
        CPLSetConfigOption("OGR_GPKG_ALLOW_THREADED_RTREE", "NO");
        InstallHandlers();
    });
}

} // namespace

std::string PartPath(const std::string& path)
{
    Install();
    return std::string(Prefix) + (StartsWithDrive(path) ? "/" : "") + path;
}

std::vector<std::string> PartsUnder(const std::string& stem)
{
    std::vector<std::string> parts;
    for (const Slot& slot : slots) {
        if (slot.state.load() != 2 || !Matches(slot, stem, true))
            continue;
        std::string path(slot.path, ::strnlen(slot.path, MaxPathBytes));
        if (NameExists(path.c_str()))
            parts.push_back(std::move(path));
    }
    return parts;
}

int WriteFailure(const std::string& stem)
{
    std::lock_guard lock(failuresMutex);
    for (const Failure& failure : failures)
        if (failure.path.starts_with(stem))
            return failure.error;
    return 0;
}

void RemoveParts(const std::string& stem)
{
    Forget(stem, true, true);
    std::lock_guard lock(failuresMutex);
    std::erase_if(failures, [&](const Failure& failure) { return failure.path.starts_with(stem); });
}

PartCommit::PartCommit() { ++committing; }

PartCommit::~PartCommit()
{
    if (--committing == 0)
        if (const int status = pendingSignal.load()) {
            RemoveEveryPart();
            ::_exit(status);
        }
}

int PartCommit::Rename(const std::string& from, const std::string& to)
{
    if (RenameReplacing(from.c_str(), to.c_str()) != 0)
        return errno != 0 ? errno : EIO;
    Forget(from, false, false);
    return 0;
}

} // namespace kladomer::gis::detail
