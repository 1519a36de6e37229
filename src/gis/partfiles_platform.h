#pragma once
// What the parts of a GIS file need of the system beside the C library:
// catching the interruptions that end the program, opening a part so that
// it can be removed while open, the name of a file on disk, a new folder,
// and a rename that replaces the target.
// partfiles_posix.cpp and partfiles_windows.cpp.  Paths are UTF-8.

#include <cstdio>

namespace kladomer::gis::detail {

/// Calls `interrupted` with the exit status the program ends with when it is
/// interrupted (128 + the signal's number on POSIX systems).  `interrupted`
/// must be safe to call from a signal handler; it may return, in which case
/// the program goes on until it ends itself.  Interruptions the program
/// ignores or handles otherwise are left as they are.
void CatchInterruptions(void (*interrupted)(int status));

/// Opens `path` as std::fopen does (`mode` as there, with 'b').  On Windows
/// the file is opened so that it can be removed and renamed while it is
/// open, as on POSIX systems: an interruption that comes while a driver
/// holds a part open removes it all the same (it goes from the disk when
/// the program ends, a moment later).
std::FILE* OpenFile(const char* path, const char* mode);

/// The reason to give for a write, flush or close that failed with `error`
/// (errno).  Windows' C library says EINVAL, or nothing, when the system took
/// only part of a write, which on a file on disk means that the disk is
/// full; elsewhere `error` itself.
int WriteFailureReason(int error);

/// Asks the system to start putting what was written to `file` (flushed)
/// on the disk now, without waiting for it: the sync at the close then has
/// little left to wait for.  Where the system has no such request, nothing.
void StartWriteback(std::FILE* file);

/// Whether a file of the name `path` is there (the name itself: a symbolic
/// link to nothing counts).
bool NameExists(const char* path);

/// Makes the folder `path` (`mode` where the system has modes); 0, or -1
/// with errno.
int MakeFolder(const char* path, long mode);

/// Renames `from` to `to`, replacing `to` when it is there; 0, or -1 with
/// errno.
int RenameReplacing(const char* from, const char* to);

} // namespace kladomer::gis::detail
