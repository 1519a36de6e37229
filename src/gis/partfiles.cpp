#include "gis/partfiles.h"
#include "gis/partfiles_platform.h"

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <mutex>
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

// A file opened through stdio, every write checked.  Reading and writing
// alternate through a seek, as stdio wants.
class CheckedHandle final : public VSIVirtualHandle {
public:
    CheckedHandle(std::FILE* file, std::string path, bool writable)
        : file_(file), path_(std::move(path)), writable_(writable)
    {
        std::setvbuf(file_, nullptr, _IOFBF, 64 * 1024);
    }
    ~CheckedHandle() override
    {
        if (file_)
            Close();
    }

    // What was written is flushed first, its failure noted with its own
    // reason: a seek that flushes itself may say only that it failed
    // (Windows' C library gives EINVAL for a disk that is full).
    int Seek(vsi_l_offset offset, int whence) override
    {
        errno = 0;
        const bool flushed = last_ != Last::Write || CheckWrite(std::fflush(file_) == 0);
        last_ = Last::None;
        return flushed && ::fseeko(file_, static_cast<off_t>(offset), whence) == 0 ? 0 : -1;
    }
    vsi_l_offset Tell() override { return static_cast<vsi_l_offset>(::ftello(file_)); }

    size_t Read(void* buffer, size_t size, size_t count) override
    {
        errno = 0;
        if (last_ == Last::Write && CheckWrite(std::fflush(file_) == 0))
            Check(::fseeko(file_, 0, SEEK_CUR) == 0);
        last_ = Last::Read;
        const size_t read = std::fread(buffer, size, count, file_);
        // What a short read leaves of the buffer holds line ends, not what
        // was there: a driver that looks for the end of a line in a file
        // cut short by a full disk (DXF's header) stops inside the buffer.
        if (read < count && size > 0)
            std::memset(static_cast<char*>(buffer) + read * size, '\n', (count - read) * size);
        return read;
    }

    size_t Write(const void* buffer, size_t size, size_t count) override
    {
        if (last_ == Last::Read)
            ::fseeko(file_, 0, SEEK_CUR);
        last_ = Last::Write;
        errno = 0;
        const size_t written = std::fwrite(buffer, size, count, file_);
        CheckWrite(written == count);
        return written;
    }

    int Eof() override { return std::feof(file_) ? 1 : 0; }

    int Flush() override
    {
        last_ = Last::None;
        errno = 0;
        return CheckWrite(std::fflush(file_) == 0) ? 0 : -1;
    }

    int Truncate(vsi_l_offset size) override
    {
        last_ = Last::None;
        errno = 0;
        const bool ok = CheckWrite(std::fflush(file_) == 0) && Check(::ftruncate(::fileno(file_), static_cast<off_t>(size)) == 0);
        return ok ? 0 : -1;
    }

    // What is written reaches the disk before the file takes its name.
    int Close() override
    {
        bool ok = true;
        errno = 0;
        if (writable_)
            ok = CheckWrite(std::fflush(file_) == 0) && Check(::fsync(::fileno(file_)) == 0);
        errno = 0;
        ok = CheckWrite(std::fclose(file_) == 0) && ok;
        file_ = nullptr;
        return ok ? 0 : -1;
    }

private:
    enum class Last { None, Read, Write };

    bool Check(bool ok)
    {
        if (!ok && writable_)
            NoteFailure(path_, errno);
        return ok;
    }
    // A write that went to the system (fwrite, fflush, fclose).
    bool CheckWrite(bool ok)
    {
        if (!ok && writable_)
            NoteFailure(path_, WriteFailureReason(errno));
        return ok;
    }

    std::FILE* file_;
    std::string path_;
    bool writable_;
    Last last_ = Last::None;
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
