#include "document/reportio.h"

#include "document/codepage.h"
#include "document/filebytes.h"
#include "document/rtfreader.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QTextBlock>
#include <QTextDocument>

#include <cerrno>
#include <cstring>
#include <new>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace kladomer {

QByteArray ReportTextCrLf(const QTextDocument& report)
{
    if (report.isEmpty())
        return {};
    QString text;
    for (QTextBlock block = report.begin(); block.isValid(); block = block.next()) {
        for (QChar ch : block.text()) {
            if (ch == QChar::LineSeparator)
                text += QStringLiteral("\r\n");
            else if (ch != QChar::ObjectReplacementCharacter)
                text += ch;
        }
        text += QStringLiteral("\r\n");
    }
    return text.toUtf8();
}

QByteArray ReportFileBytes(const QTextDocument& report)
{
    QByteArray bytes = ReportTextCrLf(report);
    // A report whose text begins with U+FEFF would read as a file with a
    // byte-order mark and lose it: the mark in front keeps the character.
    if (bytes.startsWith("\xEF\xBB\xBF"))
        bytes.prepend("\xEF\xBB\xBF");
    return bytes;
}

namespace {

FileResult SaveFailed(const QString& path, const QString& reason)
{
    // Windows' own words for a failure end with a full stop of their own.
    const QString words = reason.endsWith(QLatin1Char('.')) ? reason.chopped(1) : reason;
    return {false, QStringLiteral("Soubor '%1' nelze uložit: %2.").arg(path, words)};
}

/// The reason of a failed write: the system's own words for `error` (the
/// errno of the failed call) where there is one, since a write that fails
/// inside the device's buffer leaves Qt's text at "Unknown error".
QString WriteReason(const QFileDevice& file, int error)
{
    if (error != 0)
        return QString::fromLocal8Bit(std::strerror(error));
    return file.errorString();
}

/// Writes all of `bytes` and pushes them out of the device's buffer, so
/// that a full disk shows here and not after a commit that cannot tell.
/// Returns 0 on success, else the errno of the failed call (-1 where the
/// call set none).
int WriteAndFlush(QFileDevice& file, const QByteArray& bytes)
{
    errno = 0;
    if (file.write(bytes) == bytes.size() && file.flush())
        return 0;
    return errno != 0 ? errno : -1;
}

/// Writes `bytes` to a device or other file that is not a regular file
/// (/dev/full, a terminal): straight to it, since a device is not replaced
/// by a file.  A named pipe with no reader is refused at once, never
/// waited for.
FileResult WriteToDevice(const QString& path, const QByteArray& bytes)
{
    const int fd = ::open(QFile::encodeName(path).constData(), O_WRONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0)
        return SaveFailed(path, QString::fromLocal8Bit(std::strerror(errno)));
    qsizetype done = 0;
    int error = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.constData() + done, size_t(bytes.size() - done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            error = n < 0 ? errno : ENOSPC;
            break;
        }
        done += n;
    }
    if (::close(fd) != 0 && error == 0 && errno != EINTR)
        error = errno;
    if (error != 0)
        return SaveFailed(path, QString::fromLocal8Bit(std::strerror(error)));
    return {true, {}};
}

/// Writes `bytes` over the existing file itself, for a folder that lets no
/// temporary file be made beside it.  The old content is read first and put
/// back when the new one cannot be written whole (a full disk, a size
/// limit), so a failed save still leaves the file as it was.
FileResult WriteInPlace(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadWrite))
        return SaveFailed(path, file.errorString());
    const QByteArray old = file.readAll();
    if (file.error() != QFileDevice::NoError)
        return SaveFailed(path, file.errorString());
    int error = file.seek(0) ? WriteAndFlush(file, bytes) : -1;
    if (error == 0) {
        errno = 0;
        if (file.resize(bytes.size()))
            return {true, {}};
        error = errno != 0 ? errno : -1;
    }
    const QString reason = WriteReason(file, error > 0 ? error : 0);
    file.unsetError();
    if (file.seek(0) && file.write(old) == old.size())
        file.resize(old.size());
    file.flush();
    return SaveFailed(path, reason);
}

} // namespace

FileResult WriteReportFile(const QString& path, const QByteArray& bytes)
{
    struct stat existing {};
    if (::stat(QFile::encodeName(path).constData(), &existing) == 0 && !S_ISREG(existing.st_mode)
        && !S_ISDIR(existing.st_mode))
        return WriteToDevice(path, bytes);
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        // The folder refuses the temporary file, but an existing file that
        // the user may write is written in place.
        const QFileInfo target(path);
        const QFileInfo folder(target.absolutePath());
        if (target.isFile() && target.isWritable() && folder.isDir() && !folder.isWritable())
            return WriteInPlace(path, bytes);
        return SaveFailed(path, file.errorString());
    }
    // The buffered bytes are flushed and checked before the commit: a
    // commit whose last write failed still renames the cut temporary file
    // over the old one and says it succeeded.
    const int error = WriteAndFlush(file, bytes);
    if (error != 0) {
        const QString reason = WriteReason(file, error > 0 ? error : 0);
        file.cancelWriting();
        return SaveFailed(path, reason);
    }
    // Every byte reached the file (flush() checked above); the commit only
    // renames it over the old one.
    errno = 0;
    if (!file.commit()) {
        const int commitError = errno;
        const QString reason = WriteReason(file, commitError);
        return SaveFailed(path, reason);
    }
    return {true, {}};
}

FileResult WriteReportFile(const QString& path, const QTextDocument& report)
{
    return WriteReportFile(path, ReportFileBytes(report));
}

bool LoadReportBytes(const QByteArray& bytes, QTextDocument& report, LoadAs as)
{
    // Rich text saved with a byte-order mark, in UTF-8 or in UTF-16, is
    // still rich text.
    QByteArrayView rich = bytes;
    QByteArray fromUtf16;
    if (rich.startsWith("\xEF\xBB\xBF")) {
        rich = rich.sliced(3);
    } else if (as == LoadAs::RichOrPlainText && (rich.startsWith("\xFF\xFE") || rich.startsWith("\xFE\xFF"))
               && DecodeUtf16(rich.sliced(2, std::min<qsizetype>(rich.size() - 2, 10)), rich[0] == '\xFF')
                      .startsWith(QLatin1String("{\\rtf"))) {
        fromUtf16 = DecodePlainText(bytes).toUtf8();
        rich = fromUtf16;
    }
    if (as == LoadAs::RichOrPlainText && LooksLikeRtf(rich)) {
        bool tooManyLines = false;
        const auto paragraphs = ReadRtf(rich, std::size_t(ReportFileMaxLines), tooManyLines);
        if (tooManyLines)
            return false;
        if (paragraphs) {
            FillDocument(report, *paragraphs);
            return true;
        }
    }
    // Lines counted in the bytes first, so that a file of millions of line
    // ends is refused before it is decoded; UTF-16 is counted once decoded.
    if (!bytes.startsWith("\xFF\xFE") && !bytes.startsWith("\xFE\xFF")) {
        qsizetype lineEnds = 0;
        for (qsizetype i = 0; i < bytes.size(); ++i)
            if (bytes[i] == '\n' || (bytes[i] == '\r' && (i + 1 == bytes.size() || bytes[i + 1] != '\n')))
                ++lineEnds;
        if (lineEnds > ReportFileMaxLines)
            return false;
    }
    QString text = DecodePlainText(bytes);
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    if (text.endsWith(QLatin1Char('\n')))
        text.chop(1);
    if (text.count(QLatin1Char('\n')) >= ReportFileMaxLines)
        return false;
    const bool undo = report.isUndoRedoEnabled();
    report.setUndoRedoEnabled(false);
    report.setPlainText(text);
    report.setUndoRedoEnabled(undo);
    return true;
}

FileResult LoadReportFile(const QString& path, QTextDocument& report, LoadAs as)
{
    FileBytes file = ReadFileBytes(path, ReportFileMaxBytes);
    if (!file.ok)
        return {false, file.error};
    try {
        if (!LoadReportBytes(file.bytes, report, as))
            return {false, QStringLiteral("Soubor '%1' nelze otevřít: má víc než 400 000 řádků, "
                                          "a tak dlouhý soubor zpráva nepojme.").arg(path)};
    } catch (const std::bad_alloc&) {
        // The text is decoded before the report is touched; only when memory
        // runs out while the report itself is being filled is it emptied
        // rather than left half filled.
        if (!report.isEmpty())
            report.clear();
        return {false, QStringLiteral("Soubor '%1' nelze přečíst: nedostatek paměti.").arg(path)};
    }
    return {true, {}};
}

} // namespace kladomer
