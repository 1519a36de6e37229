// libFuzzer entry for the rich-text reader (built with clang only):
//   cmake -DCMAKE_CXX_COMPILER=clang++ -DKLADOMER_FUZZERS=ON ...
//   ./rtfreader_fuzzer -max_len=65536 -dict=src/document/rtfreader_fuzzer.dict CORPUS_DIR
#include "document/reportio.h"
#include "document/rtfreader.h"

#include <QGuiApplication>
#include <QTextDocument>

#include <cstdint>
#include <cstdlib>

// Aborts when a result breaks what the reader promises: well-formed UTF-16, and no more characters
// than input bytes, with each paragraph counted as one.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static int argc = 1;
    static char name[] = "rtfreader_fuzzer";
    static char* argv[] = {name, nullptr};
    // Built on the first call and kept for the whole process. QGuiApplication refers to argc and
    // argv for its lifetime, so these are static too.
    static QGuiApplication* app = [] {
        // Must be set before the application is constructed, which then needs no display.
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
        return new QGuiApplication(argc, argv);
    }();
    (void)app;

    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    if (const auto paragraphs = kladomer::ReadRtf(bytes)) {
        qsizetype produced = 0;
        for (const auto& p : *paragraphs) {
            ++produced;
            for (const auto& run : p.runs) {
                if (!run.text.isValidUtf16())
                    std::abort();
                produced += run.text.size();
            }
        }
        if (produced > bytes.size())
            std::abort();
    }
    // Runs the load and save path on the same bytes; the text is discarded.
    QTextDocument document;
    kladomer::LoadReportBytes(bytes, document);
    (void)kladomer::ReportTextCrLf(document);
    return 0;
}
