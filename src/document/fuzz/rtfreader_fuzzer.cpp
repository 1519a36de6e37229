// libFuzzer target: the rich-text reader.  Every input must be read to its
// end or refused; what is read is well-formed text, no longer than the file.
#include "document/fuzz/qtapp.h"
#include "document/rtfreader.h"

#include <QTextDocument>

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    kladomer::fuzz::EnsureApplication();
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    const auto paragraphs = kladomer::ReadRtf(bytes);
    if (!paragraphs)
        return 0;
    qsizetype produced = 0;
    for (const auto& p : *paragraphs) {
        ++produced;
        for (const auto& run : p.runs) {
            if (!run.text.isValidUtf16())
                std::abort();
            for (QChar ch : run.text)
                if (ch.unicode() < 0x20 && ch != u'\t')
                    std::abort();
            produced += run.text.size();
        }
    }
    if (produced > bytes.size())
        std::abort();
    QTextDocument document;
    kladomer::FillDocument(document, *paragraphs);
    return 0;
}
