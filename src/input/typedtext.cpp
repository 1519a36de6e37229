#include "input/typedtext.h"

#include <algorithm>
#include <cstdint>

namespace kladomer {
namespace {

// Length of the well-formed UTF-8 sequence at the start of `text`, 0 when
// the first byte does not begin one.
std::size_t SequenceLength(std::string_view text, char32_t& codePoint)
{
    const auto byte = [&](std::size_t i) { return static_cast<std::uint8_t>(text[i]); };
    const std::uint8_t b0 = byte(0);
    if (b0 < 0x80) {
        codePoint = b0;
        return 1;
    }
    std::size_t length = 0;
    char32_t value = 0;
    std::uint8_t low = 0x80, high = 0xBF; // range of the second byte
    if (b0 >= 0xC2 && b0 <= 0xDF) {
        length = 2, value = b0 & 0x1F;
    } else if (b0 >= 0xE0 && b0 <= 0xEF) {
        length = 3, value = b0 & 0x0F;
        if (b0 == 0xE0)
            low = 0xA0; // no overlong forms
        if (b0 == 0xED)
            high = 0x9F; // no surrogates
    } else if (b0 >= 0xF0 && b0 <= 0xF4) {
        length = 4, value = b0 & 0x07;
        if (b0 == 0xF0)
            low = 0x90;
        if (b0 == 0xF4)
            high = 0x8F; // nothing above U+10FFFF
    } else {
        return 0;
    }
    if (text.size() < length)
        return 0;
    for (std::size_t i = 1; i < length; ++i) {
        const std::uint8_t b = byte(i);
        if (b < (i == 1 ? low : 0x80) || b > (i == 1 ? high : 0xBF))
            return 0;
        value = (value << 6) | (b & 0x3F);
    }
    codePoint = value;
    return length;
}

// Control characters, the line and paragraph separators, and the invisible
// format characters (Unicode's Cf: marks of direction, zero-width spaces
// and joiners, the byte-order mark, tags and the like).
bool ShownAsEscape(char32_t c)
{
    struct Range {
        char32_t first, last;
    };
    static constexpr Range Ranges[] = {
        {0x0000, 0x001F},   {0x007F, 0x009F},   {0x00AD, 0x00AD},   {0x0600, 0x0605},   {0x061C, 0x061C},
        {0x06DD, 0x06DD},   {0x070F, 0x070F},   {0x0890, 0x0891},   {0x08E2, 0x08E2},   {0x180E, 0x180E},
        {0x200B, 0x200F},   {0x2028, 0x202E},   {0x2060, 0x2064},   {0x2066, 0x206F},   {0xFEFF, 0xFEFF},
        {0xFFF9, 0xFFFB},   {0x110BD, 0x110BD}, {0x110CD, 0x110CD}, {0x13430, 0x1343F}, {0x1BCA0, 0x1BCA3},
        {0x1D173, 0x1D17A}, {0xE0001, 0xE0001}, {0xE0020, 0xE007F},
    };
    for (const Range& r : Ranges)
        if (c >= r.first && c <= r.last)
            return true;
    return false;
}

// "\x1B" below U+0080, "\u202E" up to U+FFFF, "\U000E0041" above.
void AppendEscape(std::string& out, char32_t c)
{
    constexpr char Hex[] = "0123456789ABCDEF";
    const int digits = c < 0x80 ? 2 : c <= 0xFFFF ? 4 : 8;
    out += c < 0x80 ? "\\x" : c <= 0xFFFF ? "\\u" : "\\U";
    for (int shift = (digits - 1) * 4; shift >= 0; shift -= 4)
        out += Hex[(c >> shift) & 0xF];
}

std::size_t EscapeWidth(char32_t c) { return c < 0x80 ? 4 : c <= 0xFFFF ? 6 : 10; }

} // namespace

std::string QuoteTypedText(std::string_view text)
{
    std::string out;
    out.reserve(std::min(text.size(), QuotedTextMaxCharacters * 4) + 3);
    // Characters as shown: an escape counts with all its characters.
    std::size_t characters = 0;
    std::size_t i = 0;
    while (i < text.size()) {
        char32_t c = 0;
        const std::size_t length = SequenceLength(text.substr(i), c);
        const bool escaped = length != 0 && ShownAsEscape(c);
        const std::size_t width = escaped ? EscapeWidth(c) : 1;
        if (characters + width > QuotedTextMaxCharacters) {
            out += "\u2026";
            break;
        }
        if (length == 0) {
            out += "\uFFFD";
            ++i;
        } else {
            if (escaped)
                AppendEscape(out, c);
            else
                out.append(text.substr(i, length));
            i += length;
        }
        characters += width;
    }
    return out;
}

} // namespace kladomer
