// libFuzzer target: the number renderings.  The input is a double (8
// bytes), a byte choosing the separators and a picture mask.  The general
// form of a finite value reads back within its 15 significant digits; a
// masked rendering stays within what its mask and the value's digits need.
#include "input/texttonumber.h"
#include "report/numberformat.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 9)
        return 0;
    double value = 0;
    std::memcpy(&value, data, sizeof value);
    static const kladomer::RegionalSeparators czech{",", "\xC2\xA0"};
    static const kladomer::RegionalSeparators c{".", ","};
    const auto& separators = data[8] & 1 ? czech : c;
    const std::string_view mask(reinterpret_cast<const char*>(data + 9), size - 9);

    const std::string general = kladomer::FormatGeneral(value, separators);
    // Near the largest double the 15 digits round up beyond it and no
    // longer read back, as any 15-digit rendering would.
    if (std::isfinite(value) && std::fabs(value) < 1.79769313486231e308) {
        const auto back = kladomer::TextToNumber(general, separators);
        if (!back)
            std::abort();
        const double tolerance = std::fabs(value) * 1e-14;
        if (std::fabs(*back - value) > tolerance && !(std::fabs(value) < 1e-300))
            std::abort();
    }

    const std::string masked = kladomer::FormatWithMask(value, mask, separators);
    // Each mask byte gives at most a separator (two bytes) and its digit;
    // the integer part adds at most 309 digits and their group separators.
    if (masked.size() > 3 * mask.size() + 4 * 310 + 16)
        std::abort();
    return 0;
}
