// libFuzzer target: reading a typed number and quoting typed text in its
// message.  The first byte chooses the separators (Czech or C).  A number
// read is finite; the quoted text is valid UTF-8 without control
// characters, and short.
#include "input/texttonumber.h"
#include "input/typedtext.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string_view>

namespace {

bool ValidUtf8WithoutControls(std::string_view text)
{
    std::size_t i = 0;
    while (i < text.size()) {
        const auto b = static_cast<std::uint8_t>(text[i]);
        std::size_t length = b < 0x80 ? 1 : b >= 0xF0 ? 4 : b >= 0xE0 ? 3 : b >= 0xC2 ? 2 : 0;
        if (length == 0 || i + length > text.size() || b > 0xF4 || b == 0x7F || b < 0x20)
            return false;
        for (std::size_t k = 1; k < length; ++k)
            if ((static_cast<std::uint8_t>(text[i + k]) & 0xC0) != 0x80)
                return false;
        if (length == 2 && b == 0xC2 && static_cast<std::uint8_t>(text[i + 1]) < 0xA0)
            return false; // a C1 control
        i += length;
    }
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0)
        return 0;
    static const kladomer::RegionalSeparators czech{",", "\xC2\xA0"};
    static const kladomer::RegionalSeparators c{".", ","};
    const auto& separators = data[0] & 1 ? czech : c;
    const std::string_view text(reinterpret_cast<const char*>(data + 1), size - 1);

    if (const auto value = kladomer::TextToNumber(text, separators); value && !std::isfinite(*value))
        std::abort();
    const std::string quoted = kladomer::QuoteTypedText(text);
    if (!ValidUtf8WithoutControls(quoted))
        std::abort();
    if (quoted.size() > kladomer::QuotedTextMaxCharacters * 6 + 3)
        std::abort();
    // Short printable ASCII is quoted as it is.
    bool printable = text.size() <= kladomer::QuotedTextMaxCharacters;
    for (char ch : text)
        printable = printable && ch >= 0x20 && ch < 0x7F;
    if (printable && quoted != text)
        std::abort();
    const std::string message = kladomer::ConversionFailureMessage(text);
    if (message.compare(0, quoted.size() + 2, "'" + quoted + "'") != 0)
        std::abort();
    return 0;
}
