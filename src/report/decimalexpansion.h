#pragma once
// The decimal expansion of a double taken to 18 significant digits, on which
// both number renderings of the report round.

#include <cstdint>
#include <string>
#include <string_view>

#include "report/numberformat.h"

namespace kladomer::detail {

inline constexpr int ExpansionDigits = 18;

/// A non-negative decimal number: `count` digits (18, or 0 for zero) with the
/// weight 10^exponent for the first one.
struct DecimalDigits {
    char digits[ExpansionDigits];
    int count = 0;
    int exponent = 0;
};

/// The magnitude of a finite value to 18 significant digits, rounded half to
/// even.  Exact integer arithmetic for the magnitudes the report meets, the
/// library's decimal conversion for the rest; both give the same digits.
DecimalDigits ExpandMagnitude(double value);

/// The same through std::to_chars alone (slower; the reference).
DecimalDigits ExpandMagnitudeByLibrary(double value);

/// |value| · 10^decimals rounded half away from zero on the 18-digit
/// expansion, when the result fits 64 bits and the expansion can be taken
/// exactly; false otherwise (the caller then rounds the digit string).
bool ScaleAndRound(double value, int decimals, std::uint64_t& scaled);

/// FormatWithMask by the general way that serves every mask; the report's
/// plain masks take a shorter way with the same result.
std::string FormatWithAnyMask(double value, std::string_view mask, const RegionalSeparators& separators);

} // namespace kladomer::detail
