/*
 * Checks how bytes become text, from single Windows-1250 bytes up to whole strings. One table of
 * expected letters is written by hand and a second check compares with Qt's own converter; then
 * come the choice of page by number, the UTF-8 check, and the plain-text decoding whose fallback
 * depends on the same distinction. The tests share no state, so their order does not matter.
 * Non-ASCII input is spelled in hex escapes, while the expected text is mostly written as
 * characters.
 */
#include "document/codepage.h"

#include <QStringDecoder>

#include "document/test_printers.h"

#include <gtest/gtest.h>

namespace kladomer {
namespace {

TEST(Windows1250, CzechLettersAndReportSigns)
{
    struct Case {
        unsigned char byte;
        char16_t expected;
    };
    const Case cases[] = {
        {0x8A, u'Š'}, {0x8D, u'Ť'}, {0x8E, u'Ž'}, {0x9A, u'š'}, {0x9D, u'ť'}, {0x9E, u'ž'},
        {0xC1, u'Á'}, {0xC8, u'Č'}, {0xC9, u'É'}, {0xCC, u'Ě'}, {0xCD, u'Í'}, {0xCF, u'Ď'},
        {0xD2, u'Ň'}, {0xD3, u'Ó'}, {0xD8, u'Ř'}, {0xD9, u'Ů'}, {0xDA, u'Ú'}, {0xDD, u'Ý'},
        {0xE1, u'á'}, {0xE8, u'č'}, {0xE9, u'é'}, {0xEC, u'ě'}, {0xED, u'í'}, {0xEF, u'ď'},
        {0xF2, u'ň'}, {0xF3, u'ó'}, {0xF8, u'ř'}, {0xF9, u'ů'}, {0xFA, u'ú'}, {0xFD, u'ý'},
        {0xB0, u'°'}, {0x96, u'–'}, {0x97, u'—'}, {0xA0, u'\u00A0'}, {0xB7, u'·'},
        {0xAB, u'«'}, {0xBB, u'»'}, {0x8B, u'‹'}, {0x9B, u'›'}, {0x80, u'€'},
        {0x41, u'A'}, {0x7E, u'~'},
        // Undefined in the code page.
        {0x81, u'\uFFFD'}, {0x83, u'\uFFFD'}, {0x88, u'\uFFFD'}, {0x90, u'\uFFFD'}, {0x98, u'\uFFFD'},
    };
    for (const auto& c : cases) {
        const char byte = static_cast<char>(c.byte);
        const QString text = DecodeWindows1250(QByteArrayView(&byte, 1));
        // An assertion that ends the test, because text[0] below must not be read from an empty
        // string.
        ASSERT_EQ(text.size(), 1) << std::hex << int(c.byte);
        EXPECT_EQ(text[0].unicode(), c.expected) << std::hex << int(c.byte);
    }
}

TEST(Windows1250, WholeTableAgreesWithTheSystemConverter)
{
    QStringDecoder system("windows-1250");
    if (!system.isValid())
        GTEST_SKIP() << "this Qt has no Windows-1250 converter to compare with";
    // The counter is an int, since an unsigned char would wrap from 255 to 0 and never end the
    // loop.
    for (int b = 0; b < 256; ++b) {
        // The five bytes the page leaves undefined are mapped differently
        // by different converters.
        if (b == 0x81 || b == 0x83 || b == 0x88 || b == 0x90 || b == 0x98)
            continue;
        const char byte = static_cast<char>(b);
        EXPECT_EQ(DecodeWindows1250(QByteArrayView(&byte, 1)), system.decode(QByteArrayView(&byte, 1)))
            << "byte " << b;
    }
}

TEST(CodePage, OtherPagesOfRichTextFiles)
{
    // 0xE8 tells the two pages apart, "č" in 1250 and "è" in 1252, while 0x8A is "Š" in both.
    EXPECT_EQ(DecodeCodePage("\xE8\x8A", 1250), QStringLiteral("čŠ"));
    EXPECT_EQ(DecodeCodePage("\xE8\x8A\x80", 1252), QStringLiteral("èŠ€"));
    // 65001 is the Windows number for UTF-8: two bytes give one letter, where the 1250 table would
    // give two, "Ä" and "Ť".
    EXPECT_EQ(DecodeCodePage("\xC4\x8D", 65001), QStringLiteral("č"));
    // A page without a converter falls back to 1250.
    EXPECT_EQ(DecodeCodePage("\xE8", 99999), QStringLiteral("č"));
}

TEST(Utf8, WellFormedOrNot)
{
    struct Case {
        const char* bytes;
        bool valid;
    };
    const Case cases[] = {
        {"", true},
        {"Y = 743 000,000", true},
        {"\xC5\x99\xC3\xAD", true},          // ří
        {"\xE2\x80\x94", true},              // em dash
        {"\xF0\x9F\x98\x80", true},          // U+1F600
        {"\xC2\xA0", true},                  // no-break space
        {"\xC0\x80", false},                 // overlong zero
        {"\xE0\x80\xAF", false},             // overlong slash
        {"\xED\xA0\x80", false},             // surrogate
        {"\xF4\x90\x80\x80", false},         // above U+10FFFF
        {"\xC5", false},                     // cut off
        {"abc\xE2\x80", false},              // cut off at the end
        {"\x80", false},                     // lone continuation byte
        {"\xF8\x88\x80\x80\x80", false},     // five-byte form
        {"Sou\xF8" "adnice", false},         // Windows-1250 "ř"
    };
    // The view is built from a C string and ends at the first zero byte, so a case cannot hold a
    // zero byte of its own.
    for (const auto& c : cases)
        EXPECT_EQ(IsValidUtf8(QByteArrayView(c.bytes)), c.valid) << c.bytes;
}

TEST(PlainText, Utf8OrElseWindows1250)
{
    // The literal is split because a hex escape takes in every hex digit after it, here the "ad"
    // of "adnice".
    EXPECT_EQ(DecodePlainText("Sou\xC5\x99" "adnice"), QStringLiteral("Souřadnice"));
    EXPECT_EQ(DecodePlainText("Sou\xF8" "adnice"), QStringLiteral("Souřadnice"));
    EXPECT_EQ(DecodePlainText("\xEF\xBB\xBF" "Klad"), QStringLiteral("Klad"));
    // 0xB0 is a continuation byte with no lead byte before it, so the text is not UTF-8 and
    // becomes a degree sign through 1250.
    EXPECT_EQ(DecodePlainText("49\xB0"), QStringLiteral("49°"));
}

} // namespace
} // namespace kladomer
