#pragma once
// The parts of a GIS file while it is written: every file a driver makes of
// it sits beside the target under a temporary name, and is known by that
// name until it is renamed into place or removed.
//
// The drivers open them through a file system of our own (the path given
// to GDAL is PartPath of the real one), which
// - notes every file a driver creates, in a fixed table that a signal
//   handler can read: SIGINT, SIGTERM and SIGHUP remove them all and end
//   the program with 128 + the signal, and so does a program ending on an
//   uncaught exception (memory that ran out where nothing caught it);
// - checks every write, flush and close, and keeps the first failure with
//   its reason, so that a full disk is known at the feature that met it
//   even where a driver does not check what it wrote.
// GDAL's headers stay in the implementation.

#include <string>
#include <vector>

namespace kladomer::gis::detail {

/// The name under which GDAL opens the file `path` (an absolute path)
/// through the checked file system.  Installs the file system, and the
/// signal handlers, on first use.
std::string PartPath(const std::string& path);

/// The files created through PartPath whose real names start with `stem`
/// (an absolute path) and that are still there.
std::vector<std::string> PartsUnder(const std::string& stem);

/// The errno of the first write, flush or close that failed on a file whose
/// name starts with `stem`; 0 when none did.
int WriteFailure(const std::string& stem);

/// Removes every part under `stem` and forgets them and their failures.
/// Needs no memory of its own, so that it works when memory has run out.
void RemoveParts(const std::string& stem);

/// Renames parts into place as one step: a signal that comes meanwhile waits
/// until every rename is done (or the table is left as it was for the
/// renames not made), then ends the program as it would have.
class PartCommit {
public:
    PartCommit();
    ~PartCommit();
    PartCommit(const PartCommit&) = delete;
    PartCommit& operator=(const PartCommit&) = delete;

    /// Renames the part `from` to `to`, replacing it; the errno when it
    /// could not (the part then stays known).
    int Rename(const std::string& from, const std::string& to);
};

/// How many temporary files can be known at once; a driver that would make
/// more gets an error in place of the file.
inline constexpr int MaxParts = 64;

} // namespace kladomer::gis::detail
