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

bool ShownAsEscape(char32_t c)
{
    return c < 0x20 || (c >= 0x7F && c <= 0x9F) || c == 0x2028 || c == 0x2029 || c == 0x200E
           || c == 0x200F || (c >= 0x202A && c <= 0x202E) || (c >= 0x2066 && c <= 0x2069);
}

void AppendEscape(std::string& out, char32_t c)
{
    constexpr char Hex[] = "0123456789ABCDEF";
    if (c < 0x80) {
        out += "\\x";
    } else {
        out += "\\u";
        out += Hex[(c >> 12) & 0xF];
        out += Hex[(c >> 8) & 0xF];
    }
    out += Hex[(c >> 4) & 0xF];
    out += Hex[c & 0xF];
}

} // namespace

std::string QuoteTypedText(std::string_view text)
{
    std::string out;
    out.reserve(std::min(text.size(), QuotedTextMaxCharacters * 4) + 3);
    std::size_t characters = 0;
    std::size_t i = 0;
    while (i < text.size()) {
        if (characters == QuotedTextMaxCharacters) {
            out += "\u2026";
            break;
        }
        char32_t c = 0;
        const std::size_t length = SequenceLength(text.substr(i), c);
        if (length == 0) {
            out += "\uFFFD";
            ++i;
        } else {
            if (ShownAsEscape(c))
                AppendEscape(out, c);
            else
                out.append(text.substr(i, length));
            i += length;
        }
        ++characters;
    }
    return out;
}

} // namespace kladomer
