// Random mutations of rich-text report files, with a fixed seed so that a
// failure repeats.  The reader must finish every input, refuse only files
// that are not rich text or nest too deep, and give well-formed text no
// longer than its input.
#include "document/reportio.h"
#include "document/rtfreader.h"

#include <QTextDocument>

#include "document/test_printers.h"

#include <gtest/gtest.h>

#include <random>

namespace kladomer {
namespace {

const QByteArray Seeds[] = {
    "{\\rtf1\\ansi\\ansicpg1250\\deff0{\\fonttbl{\\f0\\fnil\\fcharset238 MS Sans Serif;}}\r\n"
    "{\\colortbl ;\\red0\\green0\\blue255;\\red0\\green128\\blue0;\\red255\\green0\\blue0;}\r\n"
    "\\viewkind4\\uc1\\pard\\cf1\\f0\\fs17 Sou\\'f8adnice v S-JTSK\\par\r\n"
    "\\cf0 Y = 743 000,000\\tab X = 1 043 000,000\\par\r\n"
    "\\cf3 Bod le\\'9e\\'ed mimo \\'fazem\\'ed \\'c8SR\\par\r\n}\r\n",
    "{\\rtf1\\uc2 \\u269 xy\\u-10179\\u-8704 ab{\\uc0\\u345}\\line\\emdash\\ldblquote}",
    "{\\rtf1{\\*\\generator x;}{\\info{\\title t}}{\\pict\\bin6 {}{}\\'}a{\\field{\\*\\fldinst X}{\\fldrslt y}}}",
    "{\\rtf1 {\\b b{\\i i{\\ul u\\ulnone n}}}\\plain p\\~\\_\\-\\{\\}\\\\\\'e8\\'\r\n}",
};

// Pieces that steer the reader into its less travelled paths.
const QByteArray Tokens[] = {
    "{", "}", "\\", "\\'", "\\'e8", "\\u", "\\u-", "\\uc", "\\uc0", "\\bin", "\\bin3 ", "\\par", "\\line",
    "\\tab", "\\cf", "\\cf2", "{\\colortbl;", "\\red", ";", "{\\*", "{\\pict", "{\\fonttbl", "\\ansicpg",
    "\\ansicpg1252", "\\b", "\\b0", "\\plain", "-", "9", "99999999999", " ", "\r\n", "\xC5", "\x00",
};

QByteArray Mutate(QByteArray bytes, std::mt19937& random)
{
    const int edits = std::uniform_int_distribution<int>(1, 8)(random);
    for (int e = 0; e < edits; ++e) {
        const qsizetype size = bytes.size();
        const qsizetype at = size ? std::uniform_int_distribution<qsizetype>(0, size - 1)(random) : 0;
        switch (std::uniform_int_distribution<int>(0, 5)(random)) {
        case 0: // flip bits of one byte
            if (size)
                bytes[at] = static_cast<char>(bytes[at] ^ (1 << std::uniform_int_distribution<int>(0, 7)(random)));
            break;
        case 1: // put a random byte in
            bytes.insert(at, static_cast<char>(std::uniform_int_distribution<int>(0, 255)(random)));
            break;
        case 2: { // put a token in
            const auto& token = Tokens[std::uniform_int_distribution<std::size_t>(0, std::size(Tokens) - 1)(random)];
            bytes.insert(at, token.isEmpty() ? QByteArray(1, '\0') : token);
            break;
        }
        case 3: // cut a stretch out
            bytes.remove(at, std::uniform_int_distribution<qsizetype>(1, 16)(random));
            break;
        case 4: { // repeat a stretch
            const QByteArray piece = bytes.mid(at, std::uniform_int_distribution<qsizetype>(1, 32)(random));
            const int times = std::uniform_int_distribution<int>(1, 40)(random);
            if (bytes.size() + piece.size() * times < 64 * 1024)
                bytes.insert(at, piece.repeated(times));
            break;
        }
        default: // cut the end off
            bytes.truncate(at);
            break;
        }
    }
    return bytes;
}

TEST(RtfReaderFuzz, RandomMutationsOfReportFiles)
{
    // Under AddressSanitizer, which makes each read many times dearer, a
    // fifth of the inputs (the fuzz target goes on where this stops).
#if defined(__SANITIZE_ADDRESS__)
    constexpr int iterations = 30000;
#else
    constexpr int iterations = 150000;
#endif
    std::mt19937 random(20261220u);
    int read = 0;
    for (int iteration = 0; iteration < iterations; ++iteration) {
        const auto& seed = Seeds[iteration % std::size(Seeds)];
        QByteArray bytes = Mutate(seed, random);
        if (iteration % 3 == 0)
            bytes = Mutate(bytes, random);
        // Keep most inputs rich text, so that the reader itself is tested.
        if (iteration % 10 != 0 && !bytes.startsWith("{\\rtf"))
            bytes.prepend("{\\rtf1 ");

        const auto paragraphs = ReadRtf(bytes);
        if (!paragraphs) {
            ASSERT_TRUE(!LooksLikeRtf(bytes) || bytes.count('{') > RtfMaxGroupDepth)
                << "iteration " << iteration;
            continue;
        }
        ++read;
        qsizetype produced = 0;
        for (const auto& p : *paragraphs) {
            ++produced; // a paragraph break stands for at least one input byte
            for (const auto& run : p.runs) {
                ASSERT_FALSE(run.text.isEmpty()) << "iteration " << iteration;
                ASSERT_TRUE(run.text.isValidUtf16()) << "iteration " << iteration;
                for (QChar ch : run.text)
                    ASSERT_TRUE(ch == u'\t' || ch.unicode() >= 0x20) << "iteration " << iteration;
                produced += run.text.size();
            }
        }
        ASSERT_LE(produced, bytes.size()) << "iteration " << iteration;

        // Now and then through the whole load and save road of the report.
        if (iteration % 100 == 0) {
            QTextDocument document;
            LoadReportBytes(bytes, document);
            const QByteArray text = ReportTextCrLf(document);
            ASSERT_TRUE(QString::fromUtf8(text).toUtf8() == text) << "iteration " << iteration;
        }
    }
    EXPECT_GT(read, iterations / 6 * 5);
}

} // namespace
} // namespace kladomer
