// Number renderings of the report.
//
// Both renderings round on the decimal expansion of the double taken to 18
// significant digits, never on the binary value: a coordinate typed as 0.125
// is held exactly and rounds up to 0,13, while 2.675 is held as
// 2.67499999999999982… and stays 2,67.  The expansion is taken with
// std::to_chars, which does not depend on the C locale of the process.

#include "app/numberformat.h"

#include <charconv>
#include <cmath>
#include <cstddef>
#include <string>
#include <system_error>
#include <vector>

namespace kladomer {
namespace {

constexpr int kExpansionDigits = 18;

/// A non-negative decimal number: the digits with the weight 10^exponent for
/// the first one.  An empty digit string is zero.
struct DecimalDigits {
    std::string digits;
    int exponent = 0;
};

/// The magnitude of a finite `value` to 18 significant digits.
DecimalDigits ExpandMagnitude(double value)
{
    char buffer[64];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, std::fabs(value),
                                      std::chars_format::scientific, kExpansionDigits - 1);
    // "d.ddddddddddddddddde±xx"
    const std::string_view text(buffer, static_cast<std::size_t>(result.ptr - buffer));
    DecimalDigits expansion;
    expansion.digits.reserve(kExpansionDigits);
    std::size_t i = 0;
    for (; i < text.size() && text[i] != 'e'; ++i) {
        if (text[i] != '.')
            expansion.digits.push_back(text[i]);
    }
    int exponent = 0;
    std::from_chars(text.data() + i + 1 + (text[i + 1] == '+' ? 1 : 0), text.data() + text.size(), exponent);
    expansion.exponent = exponent;
    if (expansion.digits.find_first_not_of('0') == std::string::npos)
        expansion.digits.clear();
    return expansion;
}

/// Adds one unit in the last place of a digit string; "999" becomes "1000".
void IncrementDigits(std::string& digits)
{
    for (std::size_t i = digits.size(); i-- > 0;) {
        if (digits[i] != '9') {
            ++digits[i];
            return;
        }
        digits[i] = '0';
    }
    digits.insert(digits.begin(), '1');
}

/// Keeps the digits of `expansion` whose weight is at least 10^lowestWeight
/// and rounds half away from zero on the first digit dropped.  Returns the
/// kept digits as a number without leading zeros (empty for zero); its last
/// digit has the weight 10^lowestWeight.
std::string RoundAtWeight(const DecimalDigits& expansion, int lowestWeight)
{
    if (expansion.digits.empty())
        return {};
    const long kept = static_cast<long>(expansion.exponent) - lowestWeight + 1;
    const long available = static_cast<long>(expansion.digits.size());
    std::string digits;
    bool roundUp = false;
    if (kept < 0) {
        return {};
    } else if (kept == 0) {
        roundUp = expansion.digits[0] >= '5';
    } else if (kept >= available) {
        digits = expansion.digits;
        digits.append(static_cast<std::size_t>(kept - available), '0');
    } else {
        digits = expansion.digits.substr(0, static_cast<std::size_t>(kept));
        roundUp = expansion.digits[static_cast<std::size_t>(kept)] >= '5';
    }
    if (roundUp)
        IncrementDigits(digits);
    const std::size_t first = digits.find_first_not_of('0');
    return first == std::string::npos ? std::string() : digits.substr(first);
}

std::string NonFiniteText(double value)
{
    if (std::isnan(value))
        return "NAN";
    return value < 0 ? "-INF" : "INF";
}

/// One element of a picture mask.
struct MaskItem {
    enum class Kind { ZeroDigit, OptionalDigit, DecimalPoint, Literal };
    Kind kind;
    std::string text; // for literals
};

struct ParsedMask {
    std::vector<MaskItem> items;
    int integerPlaceholders = 0;
    int fractionPlaceholders = 0;
    int fractionZeroPlaceholders = 0;
    bool grouping = false;
    bool hasDecimalPoint = false;
};

ParsedMask ParseMask(std::string_view mask)
{
    ParsedMask parsed;
    auto appendLiteral = [&parsed](std::string_view text) {
        if (text.empty())
            return;
        if (!parsed.items.empty() && parsed.items.back().kind == MaskItem::Kind::Literal)
            parsed.items.back().text.append(text);
        else
            parsed.items.push_back({MaskItem::Kind::Literal, std::string(text)});
    };
    for (std::size_t i = 0; i < mask.size(); ++i) {
        const char c = mask[i];
        switch (c) {
        case '0':
        case '#':
            parsed.items.push_back({c == '0' ? MaskItem::Kind::ZeroDigit : MaskItem::Kind::OptionalDigit, {}});
            if (!parsed.hasDecimalPoint) {
                ++parsed.integerPlaceholders;
            } else {
                ++parsed.fractionPlaceholders;
                if (c == '0')
                    ++parsed.fractionZeroPlaceholders;
            }
            break;
        case '.':
            if (parsed.hasDecimalPoint) {
                appendLiteral(".");
            } else {
                parsed.hasDecimalPoint = true;
                parsed.items.push_back({MaskItem::Kind::DecimalPoint, {}});
            }
            break;
        case ',':
            // Among the integer placeholders a comma only asks for grouping.
            if (parsed.hasDecimalPoint)
                appendLiteral(",");
            else
                parsed.grouping = true;
            break;
        case '\'':
        case '"': {
            const std::size_t close = mask.find(c, i + 1);
            const std::size_t end = close == std::string_view::npos ? mask.size() : close;
            appendLiteral(mask.substr(i + 1, end - i - 1));
            i = end;
            break;
        }
        default:
            appendLiteral(mask.substr(i, 1));
            break;
        }
    }
    return parsed;
}

} // namespace

std::string FormatWithMask(double value, std::string_view mask, const RegionalSeparators& separators)
{
    if (!std::isfinite(value))
        return NonFiniteText(value);

    const ParsedMask parsed = ParseMask(mask);
    const int decimals = parsed.fractionPlaceholders;

    // The value scaled by 10^decimals, rounded: its last `decimals` digits are
    // the fraction, the others the integer digits.
    const std::string scaled = RoundAtWeight(ExpandMagnitude(value), -decimals);
    std::string integerDigits;
    std::string fractionDigits;
    if (scaled.size() > static_cast<std::size_t>(decimals)) {
        integerDigits = scaled.substr(0, scaled.size() - static_cast<std::size_t>(decimals));
        fractionDigits = scaled.substr(integerDigits.size());
    } else {
        fractionDigits = std::string(static_cast<std::size_t>(decimals) - scaled.size(), '0') + scaled;
    }
    // The fraction digits that "#" still shows: up to the last non-zero one.
    const std::size_t significantFraction = fractionDigits.find_last_not_of('0') + 1; // npos + 1 == 0
    // The separator goes only before fraction digits that are written.
    const bool fractionShown = parsed.fractionZeroPlaceholders > 0 || significantFraction > 0;

    std::string out;
    // A value that rounds to zero is written without a sign, and so is −0.0.
    if (std::signbit(value) && !scaled.empty())
        out += '-';

    const long length = static_cast<long>(integerDigits.size());
    auto putIntegerDigit = [&](long position, char digit) {
        out += digit;
        if (parsed.grouping && position > 0 && position % 3 == 0)
            out += separators.thousands;
    };

    int integerSeen = 0;
    int fractionSeen = 0;
    bool integerDigitsPlaced = parsed.integerPlaceholders > 0;
    for (const MaskItem& item : parsed.items) {
        switch (item.kind) {
        case MaskItem::Kind::Literal:
            out += item.text;
            break;
        case MaskItem::Kind::DecimalPoint:
            if (!integerDigitsPlaced) {
                // A mask without integer placeholders still shows the integer digits.
                for (long p = length - 1; p >= 0; --p)
                    putIntegerDigit(p, integerDigits[static_cast<std::size_t>(length - 1 - p)]);
                integerDigitsPlaced = true;
            }
            if (fractionShown)
                out += separators.decimal;
            break;
        case MaskItem::Kind::ZeroDigit:
        case MaskItem::Kind::OptionalDigit:
            if (integerSeen < parsed.integerPlaceholders) {
                const long position = parsed.integerPlaceholders - 1 - integerSeen;
                if (integerSeen == 0) {
                    // Digits beyond the placeholders all go at the first one.
                    for (long p = length - 1; p > position; --p)
                        putIntegerDigit(p, integerDigits[static_cast<std::size_t>(length - 1 - p)]);
                }
                if (position < length)
                    putIntegerDigit(position, integerDigits[static_cast<std::size_t>(length - 1 - position)]);
                else if (item.kind == MaskItem::Kind::ZeroDigit)
                    putIntegerDigit(position, '0');
                ++integerSeen;
            } else {
                const std::size_t index = static_cast<std::size_t>(fractionSeen);
                if (item.kind == MaskItem::Kind::ZeroDigit || index < significantFraction)
                    out += fractionDigits[index];
                ++fractionSeen;
            }
            break;
        }
    }
    return out;
}

std::string FormatGeneral(double value, const RegionalSeparators& separators)
{
    if (!std::isfinite(value))
        return NonFiniteText(value);

    constexpr int kSignificantDigits = 15;
    DecimalDigits expansion = ExpandMagnitude(value);
    if (expansion.digits.empty())
        return "0";

    std::string digits = RoundAtWeight(expansion, expansion.exponent - kSignificantDigits + 1);
    int exponent = expansion.exponent;
    if (digits.size() > static_cast<std::size_t>(kSignificantDigits)) {
        // 9.99…95 rounded up to 10: one order of magnitude more.
        ++exponent;
        digits.resize(kSignificantDigits);
    }
    digits.erase(digits.find_last_not_of('0') + 1);

    std::string out = std::signbit(value) ? "-" : "";
    if (exponent >= -4 && exponent < kSignificantDigits) {
        if (exponent < 0) {
            out += '0';
            out += separators.decimal;
            out.append(static_cast<std::size_t>(-exponent - 1), '0');
            out += digits;
        } else {
            const std::size_t integerCount = static_cast<std::size_t>(exponent) + 1;
            if (digits.size() <= integerCount) {
                out += digits;
                out.append(integerCount - digits.size(), '0');
            } else {
                out += digits.substr(0, integerCount);
                out += separators.decimal;
                out += digits.substr(integerCount);
            }
        }
    } else {
        out += digits[0];
        if (digits.size() > 1) {
            out += separators.decimal;
            out += digits.substr(1);
        }
        out += 'E';
        out += std::to_string(exponent);
    }
    return out;
}

} // namespace kladomer
