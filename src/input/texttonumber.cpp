// Text of an input field to a number.
//
// The text is checked against the field grammar here and rewritten into the
// one form std::from_chars reads ("-123.45e-6"), so the result depends only on
// the separators passed in and never on the C locale of the process.
// std::from_chars and strtod would otherwise take "inf", "nan" and hex digits.

#include "input/texttonumber.h"
#include "input/typedtext.h"

#include <charconv>
#include <cstddef>
#include <string>
#include <system_error>

namespace kladomer {
namespace {

bool IsBlank(char c)
{
    return c == ' ' || c == '\t';
}

bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

} // namespace

std::optional<double> TextToNumber(std::string_view text, const RegionalSeparators& separators)
{
    std::size_t i = 0;
    std::size_t end = text.size();
    while (i < end && IsBlank(text[i]))
        ++i;
    while (end > i && IsBlank(text[end - 1]))
        --end;

    // The rewritten text is never longer than the field and its sign: a
    // buffer on the stack holds that of any usual field.
    char local[64];
    std::string longText;
    char* normalised = local;
    if (end - i + 1 > sizeof local) {
        longText.resize(end - i + 1);
        normalised = longText.data();
    }
    std::size_t length = 0;
    const auto put = [&](char c) { normalised[length++] = c; };
    bool negative = false;
    if (i < end && (text[i] == '+' || text[i] == '-')) {
        negative = text[i] == '-';
        ++i;
    }
    if (negative)
        put('-');

    // Mantissa: digits with at most one decimal separator.  The order of
    // magnitude is kept to tell a value too large to hold from one too small,
    // which is read as zero.
    const std::string_view decimal = separators.decimal;
    bool seenDecimal = false;
    bool seenDigit = false;
    bool seenNonZero = false;
    long long magnitude = 0; // the mantissa is 0.ddd… × 10^magnitude
    while (i < end) {
        const char c = text[i];
        if (IsDigit(c)) {
            seenDigit = true;
            if (c != '0')
                seenNonZero = true;
            if (seenNonZero && !seenDecimal)
                ++magnitude;
            else if (!seenNonZero && seenDecimal)
                --magnitude;
            put(c);
            ++i;
        } else if (!seenDecimal && !decimal.empty() && text.substr(i, decimal.size()) == decimal) {
            seenDecimal = true;
            put('.');
            i += decimal.size();
        } else {
            break;
        }
    }
    if (!seenDigit)
        return std::nullopt;

    // Exponent: "E" or "e", an optional sign, digits.
    long long exponent = 0;
    if (i < end && (text[i] == 'e' || text[i] == 'E')) {
        put('e');
        ++i;
        bool negativeExponent = false;
        if (i < end && (text[i] == '+' || text[i] == '-')) {
            negativeExponent = text[i] == '-';
            if (negativeExponent)
                put('-');
            ++i;
        }
        const std::size_t digitsStart = i;
        constexpr long long Saturated = 1'000'000'000LL;
        while (i < end && IsDigit(text[i])) {
            if (exponent < Saturated)
                exponent = exponent * 10 + (text[i] - '0');
            put(text[i]);
            ++i;
        }
        if (i == digitsStart)
            return std::nullopt;
        if (negativeExponent)
            exponent = -exponent;
    }
    if (i != end)
        return std::nullopt;

    double value = 0;
    const char* first = normalised;
    const char* last = first + length;
    const auto result = std::from_chars(first, last, value, std::chars_format::general);
    if (result.ec == std::errc::result_out_of_range) {
        if (seenNonZero && magnitude + exponent > 0)
            return std::nullopt; // too large for a double
        return negative ? -0.0 : 0.0;
    }
    if (result.ec != std::errc() || result.ptr != last)
        return std::nullopt;
    return value;
}

std::string ConversionFailureMessage(std::string_view text)
{
    std::string message = "'";
    message += QuoteTypedText(text);
    message += "' is not a valid floating point value";
    return message;
}

} // namespace kladomer
