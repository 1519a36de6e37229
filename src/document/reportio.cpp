#include "document/reportio.h"

#include "document/codepage.h"
#include "document/filebytes.h"
#include "document/rtfreader.h"

#include <QFile>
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

FileResult WriteReportFile(const QString& path, const QTextDocument& report)
{
    const QByteArray bytes = ReportTextCrLf(report);
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        return {false, QStringLiteral("Soubor '%1' nelze uložit: %2.").arg(path, file.errorString())};
    }
    if (file.write(bytes) != bytes.size() || !file.commit()) {
        const QString reason = file.errorString();
        file.cancelWriting();
        return {false, QStringLiteral("Soubor '%1' nelze uložit: %2.").arg(path, reason)};
    }
    return {true, {}};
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
