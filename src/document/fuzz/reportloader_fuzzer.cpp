// libFuzzer target: loading a report file in all its forms (rich text,
// UTF-8 text, Windows-1250 text; the first byte also chooses reading every
// file as plain text).  What is loaded saves as UTF-8, and a saved report
// loads back line for line.
#include "document/fuzz/qtapp.h"
#include "document/codepage.h"
#include "document/reportio.h"

#include <QTextBlock>
#include <QTextDocument>

#include <cstdint>
#include <cstdlib>

namespace {

QStringList Lines(const QTextDocument& document)
{
    // An empty document is one empty line, as the report shows it.
    QStringList lines;
    for (QTextBlock b = document.begin(); b.isValid(); b = b.next())
        for (const QString& line : b.text().split(QChar::LineSeparator))
            lines << line;
    return lines;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    kladomer::fuzz::EnsureApplication();
    if (size == 0)
        return 0;
    const auto as = data[0] & 1 ? kladomer::LoadAs::PlainText : kladomer::LoadAs::RichOrPlainText;
    const QByteArray bytes(reinterpret_cast<const char*>(data + 1), static_cast<qsizetype>(size - 1));
    QTextDocument document;
    if (!kladomer::LoadReportBytes(bytes, document, as))
        return 0;
    const QByteArray saved = kladomer::ReportFileBytes(document);
    if (!kladomer::IsValidUtf8(saved))
        std::abort();

    QTextDocument again;
    kladomer::LoadReportBytes(saved, again, kladomer::LoadAs::PlainText);
    // Only the object replacement character is dropped when saving.
    QStringList expected = Lines(document);
    for (QString& line : expected)
        line.remove(QChar::ObjectReplacementCharacter);
    if (!saved.isEmpty() && Lines(again) != expected)
        std::abort();
    return 0;
}
