#pragma once
// Reading the whole of a file that the user names, bounded and without ever
// waiting: only a regular file is read, never a named pipe, a device, a
// socket or a folder, and never more than a given number of bytes.

#include <QByteArray>
#include <QString>

namespace kladomer {

struct FileBytes {
    bool ok = false;
    /// The file's content when `ok`.
    QByteArray bytes;
    /// When not `ok`: a sentence naming the file and the reason.
    QString error;
};

/// Reads `path` when it is a regular file of at most `maxBytes` bytes.  A
/// path that names anything else fails at once with a message that says
/// what it is; a named pipe with no writer, /dev/zero and the like are
/// neither waited for nor read.  Running out of memory fails as well.
FileBytes ReadFileBytes(const QString& path, qint64 maxBytes);

} // namespace kladomer
