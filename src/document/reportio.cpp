#include "document/reportio.h"

#include "document/codepage.h"
#include "document/filebytes.h"
#include "document/rtfreader.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QTextBlock>
#include <QTextDocument>

#include <new>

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

namespace {

FileResult SaveFailed(const QString& path, const QString& reason)
{
    return {false, QStringLiteral("Soubor '%1' nelze uložit: %2.").arg(path, reason)};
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
    const bool written = file.seek(0) && file.write(bytes) == bytes.size() && file.resize(bytes.size())
                         && file.flush();
    if (written)
        return {true, {}};
    const QString reason = file.errorString();
    file.unsetError();
    if (file.seek(0) && file.write(old) == old.size())
        file.resize(old.size());
    file.flush();
    return SaveFailed(path, reason);
}

} // namespace

FileResult WriteReportFile(const QString& path, const QByteArray& bytes)
{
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
    if (file.write(bytes) != bytes.size() || !file.commit()) {
        const QString reason = file.errorString();
        file.cancelWriting();
        return SaveFailed(path, reason);
    }
    return {true, {}};
}

FileResult WriteReportFile(const QString& path, const QTextDocument& report)
{
    return WriteReportFile(path, ReportTextCrLf(report));
}

void LoadReportBytes(const QByteArray& bytes, QTextDocument& report, LoadAs as)
{
    if (as == LoadAs::RichOrPlainText && LooksLikeRtf(bytes)) {
        if (const auto paragraphs = ReadRtf(bytes)) {
            FillDocument(report, *paragraphs);
            return;
        }
    }
    QString text = DecodePlainText(bytes);
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    if (text.endsWith(QLatin1Char('\n')))
        text.chop(1);
    const bool undo = report.isUndoRedoEnabled();
    report.setUndoRedoEnabled(false);
    report.setPlainText(text);
    report.setUndoRedoEnabled(undo);
}

FileResult LoadReportFile(const QString& path, QTextDocument& report, LoadAs as)
{
    FileBytes file = ReadFileBytes(path, ReportFileMaxBytes);
    if (!file.ok)
        return {false, file.error};
    try {
        LoadReportBytes(file.bytes, report, as);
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
