#include "gis/partfiles_platform.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/types.h>

#include <cstdio>
#include <initializer_list>

namespace kladomer::gis::detail {
namespace {

void (*onInterruption)(int) = nullptr;

extern "C" void OnSignal(int signal)
{
    onInterruption(128 + signal);
}

} // namespace

void CatchInterruptions(void (*interrupted)(int status))
{
    onInterruption = interrupted;
    struct sigaction action {};
    action.sa_handler = OnSignal;
    sigfillset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (const int signal : {SIGINT, SIGTERM, SIGHUP}) {
        struct sigaction old {};
        // A signal the program ignores (a background job's SIGINT) or
        // handles itself is left as it is.
        if (::sigaction(signal, nullptr, &old) == 0 && !(old.sa_flags & SA_SIGINFO) && old.sa_handler == SIG_DFL)
            ::sigaction(signal, &action, nullptr);
    }
}

std::FILE* OpenFile(const char* path, const char* mode) { return std::fopen(path, mode); }

int WriteFailureReason(int error) { return error; }

void StartWriteback([[maybe_unused]] std::FILE* file)
{
#if defined(__linux__)
    // Every dirty page of the file not yet under way; a failure shows at
    // the close's sync, where it is checked.
    ::sync_file_range(::fileno(file), 0, 0, SYNC_FILE_RANGE_WRITE);
#endif
}

bool NameExists(const char* path)
{
    struct stat status {};
    return ::lstat(path, &status) == 0;
}

int MakeFolder(const char* path, long mode) { return ::mkdir(path, static_cast<mode_t>(mode)); }

int RenameReplacing(const char* from, const char* to) { return std::rename(from, to); }

} // namespace kladomer::gis::detail
