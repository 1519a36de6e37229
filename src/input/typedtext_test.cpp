/*
 * Checks QuoteTypedText from two sides: ordinary text must come back unchanged, and broken,
 * invisible or overlong text must come back in its visible form. Expected strings for long input
 * are computed from QuotedTextMaxCharacters, so they follow the limit if it changes.
 */
#include "input/typedtext.h"

#include <gtest/gtest.h>

namespace kladomer {
namespace {

// The count is in pieces, not bytes: 200 times "ř" is 200 characters but 400 bytes.
std::string Repeated(std::string_view piece, std::size_t times)
{
    std::string out;
    for (std::size_t i = 0; i < times; ++i)
        out += piece;
    return out;
}

TEST(QuoteTypedText, OrdinaryTextIsKeptByteForByte)
{
    const std::string cases[] = {
        "",
        "743000",
        "743 000,5",
        "1,5e-3",
        "Souřadnice – ČSR, 49° 30′ 15″",
        "\\u0041 isn't a control",
        Repeated("x", QuotedTextMaxCharacters),
        Repeated("ř", QuotedTextMaxCharacters),
    };
    for (const auto& text : cases)
        EXPECT_EQ(QuoteTypedText(text), text);
}

TEST(QuoteTypedText, BrokenControlAndLongTextIsShownVisibly)
{
    struct Case {
        const char* name;
        // A std::string rather than a C string, so that a row can hold NUL bytes; the first row
        // passes its length, 4, for that reason.
        std::string text;
        std::string expected;
    };
    // Some literals are split because a hex escape takes in every hex digit that follows: "\x85b"
    // would be one escape, not a byte and a letter. After a broken byte, decoding resumes one byte
    // later, so the surrogate ED A0 80 gives three U+FFFD. An escape is never cut in half: 197
    // letters plus the 4 characters of "\x1B" make 201, over 200, so only "…" follows. With
    // six-character escapes, 33 fit (198).
    const Case cases[] = {
        {"NUL", std::string("74\0" "3", 4), "74\\x003"},
        {"escape and bell", "\x1b[31m\a", "\\x1B[31m\\x07"},
        {"tab, line feed, carriage return", "1\t2\n3\r", "1\\x092\\x0A3\\x0D"},
        {"delete", "9\x7f", "9\\x7F"},
        {"C1 control", "a\xc2\x85" "b", "a\\u0085b"},
        {"right-to-left override", "1\xe2\x80\xae" "2", "1\\u202E2"},
        {"line separator", "1\xe2\x80\xa8" "2", "1\\u20282"},
        {"byte that is never UTF-8", "7\xff" "4", "7\xEF\xBF\xBD" "4"},
        {"Windows-1250 ř", "Sou\xf8" "adnice", "Sou\xEF\xBF\xBD" "adnice"},
        {"sequence cut short at the end", "x\xc5", "x\xEF\xBF\xBD"},
        {"sequence cut short before ASCII", "\xe2\x80" "1", "\xEF\xBF\xBD\xEF\xBF\xBD" "1"},
        {"overlong slash", "\xc0\xaf", "\xEF\xBF\xBD\xEF\xBF\xBD"},
        {"surrogate", "\xed\xa0\x80", "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD"},
        {"above U+10FFFF", "\xf4\x90\x80\x80", Repeated("\xEF\xBF\xBD", 4)},
        {"one character too long", Repeated("x", QuotedTextMaxCharacters + 1),
         Repeated("x", QuotedTextMaxCharacters) + "\xE2\x80\xA6"},
        {"50 000 Czech letters", Repeated("č", 50000), Repeated("č", QuotedTextMaxCharacters) + "\xE2\x80\xA6"},
        {"long with NULs", std::string(100000, '\0'), Repeated("\\x00", QuotedTextMaxCharacters / 4) + "\xE2\x80\xA6"},
        {"Arabic letter mark", "1\xd8\x9c" "2", "1\\u061C2"},
        {"byte-order mark", "\xef\xbb\xbf" "743000", "\\uFEFF743000"},
        {"zero-width space and joiner", "7\xe2\x80\x8b" "4\xe2\x80\x8d", "7\\u200B4\\u200D"},
        {"soft hyphen", "74\xc2\xad" "3", "74\\u00AD3"},
        {"tag letter beyond U+FFFF", "a\xf3\xa0\x81\x81", "a\\U000E0041"},
        {"escapes count with their characters", Repeated("\xe2\x80\xae", 300),
         Repeated("\\u202E", QuotedTextMaxCharacters / 6) + "\xE2\x80\xA6"},
        {"an escape that no longer fits", Repeated("x", QuotedTextMaxCharacters - 3) + "\x1b",
         Repeated("x", QuotedTextMaxCharacters - 3) + "\xE2\x80\xA6"},
    };
    // The row's name labels a failure, as several of the texts differ only in invisible
    // characters.
    for (const auto& c : cases)
        EXPECT_EQ(QuoteTypedText(c.text), c.expected) << c.name;
}

} // namespace
} // namespace kladomer
