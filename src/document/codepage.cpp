/*
 * Turns bytes of various encodings into QString. DecodeCodePage follows a code page number given
 * by the caller, while DecodePlainText works out the encoding from the bytes: first a byte order
 * mark, then strict UTF-8 validation, and last Windows-1250. Both use the same table decoder as
 * their fallback, so unknown input still gives text and not an error. The functions keep no state
 * between calls.
 */
#include "document/codepage.h"

#include <QStringDecoder>

#include <array>
#include <cstdint>

namespace kladomer {
namespace {

// Windows-1250, bytes 0x80 to 0xFF (0x00 to 0x7F are ASCII).  The five
// bytes the page leaves undefined map to U+FFFD.
constexpr std::array<char16_t, 128> Windows1250High = {
    0x20AC, 0xFFFD, 0x201A, 0xFFFD, 0x201E, 0x2026, 0x2020, 0x2021, // 80
    0xFFFD, 0x2030, 0x0160, 0x2039, 0x015A, 0x0164, 0x017D, 0x0179, // 88
    0xFFFD, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014, // 90
    0xFFFD, 0x2122, 0x0161, 0x203A, 0x015B, 0x0165, 0x017E, 0x017A, // 98
    0x00A0, 0x02C7, 0x02D8, 0x0141, 0x00A4, 0x0104, 0x00A6, 0x00A7, // A0
    0x00A8, 0x00A9, 0x015E, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x017B, // A8
    0x00B0, 0x00B1, 0x02DB, 0x0142, 0x00B4, 0x00B5, 0x00B6, 0x00B7, // B0
    0x00B8, 0x0105, 0x015F, 0x00BB, 0x013D, 0x02DD, 0x013E, 0x017C, // B8
    0x0154, 0x00C1, 0x00C2, 0x0102, 0x00C4, 0x0139, 0x0106, 0x00C7, // C0
    0x010C, 0x00C9, 0x0118, 0x00CB, 0x011A, 0x00CD, 0x00CE, 0x010E, // C8
    0x0110, 0x0143, 0x0147, 0x00D3, 0x00D4, 0x0150, 0x00D6, 0x00D7, // D0
    0x0158, 0x016E, 0x00DA, 0x0170, 0x00DC, 0x00DD, 0x0162, 0x00DF, // D8
    0x0155, 0x00E1, 0x00E2, 0x0103, 0x00E4, 0x013A, 0x0107, 0x00E7, // E0
    0x010D, 0x00E9, 0x0119, 0x00EB, 0x011B, 0x00ED, 0x00EE, 0x010F, // E8
    0x0111, 0x0144, 0x0148, 0x00F3, 0x00F4, 0x0151, 0x00F6, 0x00F7, // F0
    0x0159, 0x016F, 0x00FA, 0x0171, 0x00FC, 0x00FD, 0x0163, 0x02D9, // F8
};

// Windows-1252, bytes 0x80 to 0x9F; 0xA0 to 0xFF equal Latin-1.
constexpr std::array<char16_t, 32> Windows1252Controls = {
    0x20AC, 0xFFFD, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, // 80
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0xFFFD, 0x017D, 0xFFFD, // 88
    0xFFFD, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014, // 90
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0xFFFD, 0x017E, 0x0178, // 98
};

QString DecodeWindows1252(QByteArrayView bytes)
{
    QString text;
    text.reserve(bytes.size());
    for (char c : bytes) {
        // Plain char may be signed, and a byte above 0x7F would then give a negative index.
        const auto b = static_cast<std::uint8_t>(c);
        // Only 0x80 to 0x9F go through the table, so 0x8A reads index 10; the other bytes equal
        // their code points.
        if (b >= 0x80 && b < 0xA0)
            text.append(QChar(Windows1252Controls[b - 0x80]));
        else
            text.append(QChar(b));
    }
    return text;
}

} // namespace

// Every byte yields exactly one character, so this cannot fail, which is what makes it usable as
// the fallback.
QString DecodeWindows1250(QByteArrayView bytes)
{
    QString text;
    text.reserve(bytes.size());
    for (char c : bytes) {
        const auto b = static_cast<std::uint8_t>(c);
        text.append(b < 0x80 ? QChar(b) : QChar(Windows1250High[b - 0x80]));
    }
    return text;
}

QString DecodeCodePage(QByteArrayView bytes, int codePage)
{
    switch (codePage) {
    case 1250: return DecodeWindows1250(bytes);
    case 1252: return DecodeWindows1252(bytes);
    case 65001: return QString::fromUtf8(bytes);
    default: break;
    }
    // Other pages are looked up by name, for example 1251 as windows-1251. Which names are known
    // depends on the Qt build, so an unknown one falls back to Windows-1250.
    const QByteArray name = "windows-" + QByteArray::number(codePage);
    QStringDecoder decoder(name.constData());
    if (!decoder.isValid())
        return DecodeWindows1250(bytes);
    return decoder.decode(bytes);
}

// Accepts only well-formed UTF-8, and an empty input counts as valid. DecodePlainText relies on
// this strictness to tell UTF-8 from a single-byte page.
bool IsValidUtf8(QByteArrayView bytes)
{
    const auto* p = reinterpret_cast<const std::uint8_t*>(bytes.data());
    const qsizetype n = bytes.size();
    qsizetype i = 0;
    while (i < n) {
        const std::uint8_t b = p[i];
        if (b < 0x80) {
            ++i;
            continue;
        }
        int length = 0;
        // The smallest code point that needs this sequence length. It exposes overlong forms: C0
        // 80 decodes to 0, below 0x80, and is refused.
        std::uint32_t min = 0;
        std::uint32_t cp = 0;
        if ((b & 0xE0) == 0xC0) {
            length = 2; min = 0x80; cp = b & 0x1F;
        } else if ((b & 0xF0) == 0xE0) {
            length = 3; min = 0x800; cp = b & 0x0F;
        } else if ((b & 0xF8) == 0xF0) {
            length = 4; min = 0x10000; cp = b & 0x07;
        } else {
            return false;
        }
        // Checked before the continuation bytes are read, so a sequence cut off at the end is
        // refused without reading past the data.
        if (n - i < length)
            return false;
        for (int k = 1; k < length; ++k) {
            if ((p[i + k] & 0xC0) != 0x80)
                return false;
            // Each continuation byte adds six bits: C5 99 starts with 5 and gives 5 * 64 + 0x19 =
            // 0x159.
            cp = (cp << 6) | (p[i + k] & 0x3F);
        }
        // Surrogate values and anything above 0x10FFFF are not characters in UTF-8, even when the
        // bytes have the right shape.
        if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))
            return false;
        i += length;
    }
    return true;
}

// Expects the bytes without their order mark. In little-endian order 59 01 gives 0x0159.
QString DecodeUtf16(QByteArrayView bytes, bool littleEndian)
{
    QString text;
    text.reserve(bytes.size() / 2 + 1);
    const auto* data = reinterpret_cast<const unsigned char*>(bytes.data());
    for (qsizetype i = 0; i + 1 < bytes.size(); i += 2)
        text += QChar(littleEndian ? char16_t(data[i] | data[i + 1] << 8) : char16_t(data[i] << 8 | data[i + 1]));
    // A lone half of a surrogate pair, and a last odd byte, become U+FFFD.
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        // Steps over the low half of a proper pair, which would otherwise be visited next and
        // replaced as a lone one.
        if (c.isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate())
            ++i;
        else if (c.isSurrogate())
            text[i] = QChar::ReplacementCharacter;
    }
    if (bytes.size() % 2 != 0)
        text += QChar::ReplacementCharacter;
    return text;
}

// The marks are tested first because FF and FE never occur in valid UTF-8, and such text would end
// up as Windows-1250.
QString DecodePlainText(QByteArrayView bytes)
{
    if (bytes.startsWith("\xFF\xFE"))
        return DecodeUtf16(bytes.sliced(2), true);
    if (bytes.startsWith("\xFE\xFF"))
        return DecodeUtf16(bytes.sliced(2), false);
    // QString::fromUtf8 would drop a U+FEFF at the start of the text as a
    // second mark: the decoder here keeps it.
    QStringDecoder utf8(QStringDecoder::Utf8, QStringConverter::Flag::ConvertInitialBom);
    // A UTF-8 mark settles the encoding, so the text after it is decoded without the validity
    // check.
    if (bytes.startsWith("\xEF\xBB\xBF"))
        return utf8(bytes.sliced(3));
    // Pure ASCII passes as UTF-8 and reads the same in either encoding.
    if (!IsValidUtf8(bytes))
        return DecodeWindows1250(bytes);
    return utf8(bytes);
}

} // namespace kladomer
