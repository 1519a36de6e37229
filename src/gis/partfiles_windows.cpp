#include "gis/partfiles_platform.h"

#include <cerrno>
#include <csignal>
#include <initializer_list>
#include <string>

#include <direct.h>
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
