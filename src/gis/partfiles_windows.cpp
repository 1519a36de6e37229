#include "gis/partfiles_platform.h"

#include <cerrno>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <initializer_list>
#include <string>
#include <string_view>

#include <direct.h>
#include <fcntl.h>
#include <io.h>
#include <utf8path.h>
#include <windows.h>

namespace kladomer::gis::detail {
namespace {

void (*onInterruption)(int) = nullptr;

// The exit statuses are those of the same interruption on Linux, where a
// script that started the program may look at them: Ctrl+C and Ctrl+Break
// end it as SIGINT does (130), the console window closed as a hang-up
// (129), the user logging off or the system shutting down, and SIGTERM
// raised in the process, as SIGTERM (143).
constexpr int Interrupted = 128 + 2;
constexpr int HungUp = 128 + 1;
constexpr int Terminated = 128 + 15;

BOOL WINAPI OnConsoleEvent(DWORD event)
{
    switch (event) {
    case CTRL_C_EVENT:
    case CTRL_BREAK_EVENT:
        // The program goes on when a rename under way holds the end back.
        onInterruption(Interrupted);
        return TRUE;
    case CTRL_CLOSE_EVENT:
        onInterruption(HungUp);
        break;
    case CTRL_LOGOFF_EVENT:
    case CTRL_SHUTDOWN_EVENT:
        onInterruption(Terminated);
        break;
    default:
        return FALSE;
    }
    // Windows ends the process as soon as this handler returns from these
    // three: the renames under way end it themselves once done (the system
    // gives a few seconds).
    Sleep(INFINITE);
    return TRUE;
}

extern "C" void OnCrtSignal(int signal)
{
    onInterruption(signal == SIGTERM ? Terminated : Interrupted);
}

int ErrnoOf(DWORD error)
{
    switch (error) {
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
    case ERROR_INVALID_DRIVE:
    case ERROR_BAD_NETPATH:
        return ENOENT;
    case ERROR_ACCESS_DENIED:
    case ERROR_SHARING_VIOLATION:
    case ERROR_LOCK_VIOLATION:
        return EACCES;
    case ERROR_FILE_EXISTS:
    case ERROR_ALREADY_EXISTS:
        return EEXIST;
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL:
        return ENOSPC;
    case ERROR_WRITE_PROTECT:
        return EROFS;
    case ERROR_NOT_SAME_DEVICE:
        return EXDEV;
    case ERROR_FILENAME_EXCED_RANGE:
        return ENAMETOOLONG;
    case ERROR_NOT_ENOUGH_MEMORY:
    case ERROR_OUTOFMEMORY:
        return ENOMEM;
    default:
        return EIO;
    }
}

} // namespace

void CatchInterruptions(void (*interrupted)(int status))
{
    onInterruption = interrupted;
    // The C library's signals first: its own console handler then comes
    // after ours, which leaves it only a SIGINT raised in the process.
    for (const int signal : {SIGINT, SIGTERM}) {
        const auto old = std::signal(signal, OnCrtSignal);
        if (old != SIG_DFL && old != SIG_ERR)
            std::signal(signal, old);
    }
    SetConsoleCtrlHandler(OnConsoleEvent, TRUE);
}

std::FILE* OpenFile(const char* path, const char* mode)
{
    const std::wstring name = kladomer::windows::Utf16Path(path);
    if (name.empty() || !mode[0]) {
        errno = name.empty() ? ENOENT : EINVAL;
        return nullptr;
    }
    // The C library's fopen shares a file for reading and writing only: a
    // part it holds open could be neither removed nor renamed.
    const bool update = std::string_view(mode).find('+') != std::string_view::npos;
    DWORD access = 0, disposition = 0;
    int flags = _O_BINARY | (update ? _O_RDWR : 0);
    switch (mode[0]) {
    case 'r':
        access = GENERIC_READ | (update ? GENERIC_WRITE : 0);
        disposition = OPEN_EXISTING;
        flags |= update ? 0 : _O_RDONLY;
        break;
    case 'w':
        access = GENERIC_WRITE | (update ? GENERIC_READ : 0);
        disposition = CREATE_ALWAYS;
        flags |= update ? 0 : _O_WRONLY;
        break;
    case 'a':
        access = GENERIC_WRITE | (update ? GENERIC_READ : 0);
        disposition = OPEN_ALWAYS;
        flags |= _O_APPEND | (update ? 0 : _O_WRONLY);
        break;
    default:
        errno = EINVAL;
        return nullptr;
    }
    const HANDLE handle = CreateFileW(name.c_str(), access, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                      nullptr, disposition, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (handle == INVALID_HANDLE_VALUE) {
        errno = ErrnoOf(GetLastError());
        return nullptr;
    }
    const int fd = _open_osfhandle(reinterpret_cast<intptr_t>(handle), flags);
    if (fd < 0) {
        CloseHandle(handle);
        errno = EMFILE;
        return nullptr;
    }
    std::FILE* file = _fdopen(fd, mode);
    if (!file) {
        const int reason = errno;
        _close(fd);
        errno = reason;
    }
    return file;
}

int WriteFailureReason(int error)
{
    // fwrite, fflush and fclose never see a null stream or buffer here, the
    // only EINVAL they are meant to give.
    return error == EINVAL || error == 0 ? ENOSPC : error;
}

void StartWriteback(std::FILE*)
{
    // The system writes a file's pages back on its own; the close's flush
    // waits for what is left.
}

bool NameExists(const char* path)
{
    const std::wstring name = kladomer::windows::Utf16Path(path);
    // The attributes of a symbolic link itself, not of what it points to.
    return !name.empty() && GetFileAttributesW(name.c_str()) != INVALID_FILE_ATTRIBUTES;
}

int MakeFolder(const char* path, long)
{
    const std::wstring name = kladomer::windows::Utf16Path(path);
    if (name.empty()) {
        errno = ENOENT;
        return -1;
    }
    return ::_wmkdir(name.c_str());
}

int RenameReplacing(const char* from, const char* to)
{
    const std::wstring source = kladomer::windows::Utf16Path(from), target = kladomer::windows::Utf16Path(to);
    if (source.empty() || target.empty()) {
        errno = ENOENT;
        return -1;
    }
    // The C library's rename refuses a target that is there.
    if (!MoveFileExW(source.c_str(), target.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
        errno = ErrnoOf(GetLastError());
        return -1;
    }
    return 0;
}

} // namespace kladomer::gis::detail
