// Number renderings of the report.
//
// Both renderings round on the decimal expansion of the double taken to 18
// significant digits, never on the binary value: a coordinate typed as 0.125
// is held exactly and rounds up to 0,13, while 2.675 is held as
// 2.67499999999999982… and stays 2,67.  The expansion is taken in exact
// integer arithmetic where 128 bits suffice and with std::to_chars elsewhere;
// neither depends on the C locale of the process.

#include "report/numberformat.h"

#include "report/decimalexpansion.h"

#include <array>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <system_error>

namespace kladomer {
namespace detail {

/// "00" to "99", two characters each.
constexpr auto DigitPairs = [] {
    std::array<char, 200> pairs{};
    for (int i = 0; i < 100; ++i) {
        pairs[static_cast<std::size_t>(2 * i)] = static_cast<char>('0' + i / 10);
        pairs[static_cast<std::size_t>(2 * i + 1)] = static_cast<char>('0' + i % 10);
    }
    return pairs;
}();


/// The magnitude of a finite `value` to 18 significant digits, through the
/// general (and slow) decimal conversion of the library.
DecimalDigits ExpandMagnitudeByLibrary(double value)
{
    char buffer[64];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, std::fabs(value),
                                      std::chars_format::scientific, ExpansionDigits - 1);
    // "d.ddddddddddddddddde±xx"
    const char* end = result.ptr;
    DecimalDigits expansion;
    const char* p = buffer;
    bool nonZero = false;
    for (; p < end && *p != 'e'; ++p) {
        if (*p == '.')
            continue;
        if (expansion.count < ExpansionDigits)
            expansion.digits[expansion.count++] = *p;
        nonZero = nonZero || *p != '0';
    }
    int exponent = 0;
    if (p < end) {
        ++p;
        if (p < end && *p == '+')
            ++p;
        std::from_chars(p, end, exponent);
    }
    expansion.exponent = exponent;
    if (!nonZero)
        expansion.count = 0;
    return expansion;
}

namespace {

using Uint128 = unsigned __int128;

/// Writes v (below 10^9) as exactly nine digits.
void WriteNineDigits(std::uint32_t v, char* out)
{
    for (int i = 3; i >= 0; --i) {
        const std::uint32_t pair = v % 100;
        v /= 100;
        out[1 + 2 * i] = DigitPairs[2 * pair];
        out[2 + 2 * i] = DigitPairs[2 * pair + 1];
    }
    out[0] = static_cast<char>('0' + v);
}

/// Writes an 18-digit integer as the digits of an expansion whose first digit has the weight 10^exponent.
void FillDigits(std::uint64_t q, int exponent, DecimalDigits& expansion)
{
    WriteNineDigits(static_cast<std::uint32_t>(q / 1000000000U), expansion.digits);
    WriteNineDigits(static_cast<std::uint32_t>(q % 1000000000U), expansion.digits + 9);
    expansion.count = ExpansionDigits;
    expansion.exponent = exponent;
}

constexpr Uint128 PowerOfTen(int k)
{
    Uint128 p = 1;
    for (int i = 0; i < k; ++i)
        p *= 10;
    return p;
}

/// 10^0 to 10^22, all below 2^74.
constexpr auto PowersOfTen = [] {
    std::array<Uint128, 23> table{};
    for (int k = 0; k < 23; ++k)
        table[static_cast<std::size_t>(k)] = PowerOfTen(k);
    return table;
}();

/// The same expansion in exact integer arithmetic, for the magnitudes the
/// report meets (about 1e-4 to 1e18): the double is m·2^e with an integer m
/// below 2^53, and its 18 leading digits are m·10^k / 2^-e rounded half to
/// even, as the library rounds.  Returns false where 128 bits do not
/// suffice; the caller then asks the library.
bool ExpandMagnitudeExactly(double value, std::uint64_t& digits, int& exponent)
{
    const std::uint64_t bits = std::bit_cast<std::uint64_t>(value);
    const int biased = static_cast<int>((bits >> 52) & 0x7FF);
    if (biased == 0 || biased == 0x7FF)
        return false; // zero, subnormal, infinite or not a number
    const std::uint64_t m = (bits & ((std::uint64_t{1} << 52) - 1)) | (std::uint64_t{1} << 52);
    const int e = biased - 1075;           // |value| = m·2^e, m below 2^53
    const int binaryExponent = e + 53;     // |value| = 0.1xxx₂ · 2^binaryExponent
    // A first guess of the decimal exponent of the leading digit.
    int decimalExponent = static_cast<int>(std::floor((binaryExponent - 1) * 0.30102999566398120));
    constexpr Uint128 Low = PowerOfTen(17);
    constexpr Uint128 High = PowerOfTen(18);
    for (int attempt = 0; attempt < 3; ++attempt) {
        const int k = 17 - decimalExponent; // scale so that 18 digits stand before the point
        // Integers of 2^53 and more, and the extremes, are left to the library.
        if (k < 0 || k > 22 || e > 0 || -e > 127)
            return false;
        const Uint128 scaled = static_cast<Uint128>(m) * PowersOfTen[static_cast<std::size_t>(k)];
        const int shift = -e; // the scaled value is scaled / 2^shift
        Uint128 q = shift == 0 ? scaled : scaled >> shift;
        if (q < Low) {
            --decimalExponent;
            continue;
        }
        if (q >= High) {
            ++decimalExponent;
            continue;
        }
        if (shift > 0) {
            const Uint128 remainder = scaled - (q << shift);
            const Uint128 half = static_cast<Uint128>(1) << (shift - 1);
            if (remainder > half || (remainder == half && (q & 1)))
                ++q;
        }
        digits = static_cast<std::uint64_t>(q);
        exponent = decimalExponent;
        if (digits == 1000000000000000000ULL) { // the rounding carried into a 19th digit
            digits = 100000000000000000ULL;
            ++exponent;
        }
        return true;
    }
    return false;
}

} // namespace

/// The magnitude of a finite `value` to 18 significant digits.
DecimalDigits ExpandMagnitude(double value)
{
    DecimalDigits expansion;
    if (value == 0.0)
        return expansion;
    std::uint64_t digits = 0;
    int exponent = 0;
    if (ExpandMagnitudeExactly(value, digits, exponent)) {
        FillDigits(digits, exponent, expansion);
        return expansion;
    }
    return ExpandMagnitudeByLibrary(value);
}

bool ScaleAndRound(double value, int decimals, std::uint64_t& scaled)
{
    if (value == 0.0) {
        scaled = 0;
        return true;
    }
    // Most values lie far from a tie: then the product in double arithmetic
    // is on the same side of the half as the exact 18-digit expansion (both
    // are within about 1.2e-16 of the true product, relatively), and the
    // whole part of the double product is the answer.
    if (decimals >= 0 && decimals <= 22) {
        static constexpr double Scale[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                           1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15,
                                           1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
        const double product = std::fabs(value) * Scale[decimals];
        if (product < 4503599627370496.0) { // 2^52: whole part and fraction exact
            const double whole = std::floor(product);
            const double fraction = product - whole;
            if (std::fabs(fraction - 0.5) > product * 4e-16 + 1e-300) {
                scaled = static_cast<std::uint64_t>(whole) + (fraction > 0.5 ? 1 : 0);
                return true;
            }
        }
    }
    std::uint64_t digits = 0;
    int exponent = 0;
    if (decimals < 0 || decimals > 19 || !ExpandMagnitudeExactly(value, digits, exponent))
        return false;
    // The number of digits kept: those of weight 10^-decimals and above.
    const int kept = exponent + decimals + 1;
    if (kept <= 0) {
        scaled = kept == 0 && digits >= 500000000000000000ULL ? 1 : 0;
        return true;
    }
    if (kept <= ExpansionDigits) {
        const int dropped = ExpansionDigits - kept;
        if (dropped == 0) {
            scaled = digits;
            return true;
        }
        const std::uint64_t unit = static_cast<std::uint64_t>(PowersOfTen[static_cast<std::size_t>(dropped)]);
        scaled = digits / unit;
        if (digits % unit >= unit / 2)
            ++scaled; // half away from zero on the 18-digit expansion
        return true;
    }
    if (kept == ExpansionDigits + 1) {
        scaled = digits * 10; // below 10^19, within 64 bits
        return true;
    }
    return false;
}

} // namespace detail

namespace {

using detail::DecimalDigits;
using detail::ExpandMagnitude;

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
    if (expansion.count == 0)
        return {};
    const long kept = static_cast<long>(expansion.exponent) - lowestWeight + 1;
    const long available = expansion.count;
    if (kept < 0)
        return {};
    // The first digit of the expansion is never zero, so neither is the
    // first kept digit.
    std::string digits;
    bool roundUp = false;
    if (kept == 0) {
        roundUp = expansion.digits[0] >= '5';
    } else if (kept >= available) {
        digits.reserve(static_cast<std::size_t>(kept));
        digits.append(expansion.digits, static_cast<std::size_t>(available));
        digits.append(static_cast<std::size_t>(kept - available), '0');
    } else {
        digits.assign(expansion.digits, static_cast<std::size_t>(kept));
        roundUp = expansion.digits[kept] >= '5';
    }
    if (roundUp)
        IncrementDigits(digits);
    return digits;
}

std::string NonFiniteText(double value)
{
    if (std::isnan(value))
        return "NAN";
    return value < 0 ? "-INF" : "INF";
}

/// Text built character by character in a buffer on the stack, moved to the
/// heap only when a rendering grows longer than any mask of the report.
class TextBuilder {
public:
    void Put(char c)
    {
        if (size_ < sizeof buffer_)
            buffer_[size_++] = c;
        else
            Spill(std::string_view(&c, 1));
    }
    void Put(std::string_view text)
    {
        if (text.size() <= sizeof buffer_ - size_) {
            std::memcpy(buffer_ + size_, text.data(), text.size());
            size_ += text.size();
        } else {
            Spill(text);
        }
    }
    std::string Take() { return overflow_.empty() ? std::string(buffer_, size_) : std::move(overflow_); }

private:
    void Spill(std::string_view text)
    {
        if (overflow_.empty())
            overflow_.assign(buffer_, size_);
        overflow_ += text;
        size_ = sizeof buffer_; // everything further goes to the heap
    }

    char buffer_[64];
    std::size_t size_ = 0;
    std::string overflow_;
};

/// What a picture mask asks for, counted before any digit is written.
struct MaskSummary {
    int integerPlaceholders = 0;
    int fractionPlaceholders = 0;
    int fractionZeroPlaceholders = 0;
    bool grouping = false;
};

/// Walks a picture mask element by element: digit placeholders, the decimal
/// point, and literal text (quoted text without its quotes; a "," after the
/// decimal point or a second "." is literal too).  A "," among the integer
/// placeholders is reported as grouping and writes nothing.
template <typename Visitor>
void WalkMask(std::string_view mask, Visitor&& visit)
{
    bool afterPoint = false;
    for (std::size_t i = 0; i < mask.size(); ++i) {
        const char c = mask[i];
        switch (c) {
        case '0':
        case '#':
            visit.Digit(c == '0', afterPoint);
            break;
        case '.':
            if (afterPoint) {
                visit.Literal(mask.substr(i, 1));
            } else {
                afterPoint = true;
                visit.Point();
            }
            break;
        case ',':
            if (afterPoint)
                visit.Literal(mask.substr(i, 1));
            else
                visit.Grouping();
            break;
        case '\'':
        case '"': {
            const std::size_t close = mask.find(c, i + 1);
            const std::size_t end = close == std::string_view::npos ? mask.size() : close;
            visit.Literal(mask.substr(i + 1, end - i - 1));
            i = end;
            break;
        }
        default:
            visit.Literal(mask.substr(i, 1));
            break;
        }
    }
}

MaskSummary SummariseMask(std::string_view mask)
{
    struct Counter {
        MaskSummary summary;
        void Digit(bool zero, bool afterPoint)
        {
            if (!afterPoint) {
                ++summary.integerPlaceholders;
            } else {
                ++summary.fractionPlaceholders;
                if (zero)
                    ++summary.fractionZeroPlaceholders;
            }
        }
        void Point() {}
        void Grouping() { summary.grouping = true; }
        void Literal(std::string_view) {}
    } counter;
    WalkMask(mask, counter);
    return counter.summary;
}

} // namespace

namespace {

/// The masks of the report ("000 000.000", "0.00000", "00"…) hold only "0"
/// placeholders, at most one "." and plain characters.  They are rendered
/// here in one pass over a buffer on the stack; any other mask, and numbers
/// too long for 64 bits, return false and take the general way.
/// `out` holds PlainMaskRoom characters; returns the number written, or 0
/// where the general way must be taken (no rendering of a mask is empty).
constexpr std::size_t PlainMaskRoom = 128;
std::size_t FormatWithPlainMask(double value, std::string_view mask, const RegionalSeparators& separators,
                                char* out)
{
    int integerPlaceholders = 0;
    int fractionPlaceholders = 0;
    bool point = false;
    for (const char c : mask) {
        if (c == '0') {
            ++(point ? fractionPlaceholders : integerPlaceholders);
        } else if (c == '.') {
            if (point)
                return 0;
            point = true;
        } else if (c == '#' || c == ',' || c == '\'' || c == '"') {
            return 0;
        }
    }
    std::uint64_t n = 0;
    if (!detail::ScaleAndRound(value, fractionPlaceholders, n))
        return 0;

    if (mask.size() + 20 + separators.decimal.size() + 1 > PlainMaskRoom)
        return 0;
    // The digits of n, most significant first, after as many zeros as make
    // them at least one a placeholder; none for zero.  Digits beyond the
    // placeholders are integer digits, written at the first integer
    // placeholder (or at the point when there is none).
    const int placeholders = integerPlaceholders + fractionPlaceholders;
    char digitBuffer[PlainMaskRoom + 24];
    char* const digitsEnd = digitBuffer + sizeof digitBuffer;
    char* digits = digitsEnd;
    std::uint64_t rest = n;
    for (; rest >= 100; rest /= 100) {
        const std::size_t pair = static_cast<std::size_t>(rest % 100);
        *--digits = detail::DigitPairs[2 * pair + 1];
        *--digits = detail::DigitPairs[2 * pair];
    }
    if (rest >= 10) {
        *--digits = detail::DigitPairs[2 * rest + 1];
        *--digits = detail::DigitPairs[2 * rest];
    } else if (rest > 0) {
        *--digits = static_cast<char>('0' + rest);
    }
    const int digitCount = static_cast<int>(digitsEnd - digits);
    const int extra = digitCount > placeholders ? digitCount - placeholders : 0;
    if (digitCount < placeholders) {
        const std::size_t zeros = static_cast<std::size_t>(placeholders - digitCount);
        digits -= zeros;
        std::memset(digits, '0', zeros);
    }

    std::size_t o = 0;
    // A value that rounds to zero is written without a sign, and so is −0.0.
    if (std::signbit(value) && n != 0)
        out[o++] = '-';
    const auto putExtra = [&] {
        std::memcpy(out + o, digits, static_cast<std::size_t>(extra));
        o += static_cast<std::size_t>(extra);
    };
    const char* next = digits + extra;
    bool first = true;
    for (const char c : mask) {
        if (c == '0') {
            if (first && integerPlaceholders > 0)
                putExtra();
            first = false;
            out[o++] = *next++;
        } else if (c == '.') {
            if (integerPlaceholders == 0)
                putExtra();
            if (fractionPlaceholders > 0) {
                std::memcpy(out + o, separators.decimal.data(), separators.decimal.size());
                o += separators.decimal.size();
            }
        } else {
            out[o++] = c;
        }
    }
    return o;
}

} // namespace

std::string FormatWithMask(double value, std::string_view mask, const RegionalSeparators& separators)
{
    if (!std::isfinite(value))
        return NonFiniteText(value);
    char out[PlainMaskRoom];
    if (const std::size_t length = FormatWithPlainMask(value, mask, separators, out))
        return std::string(out, length);
    return detail::FormatWithAnyMask(value, mask, separators);
}

void AppendWithMask(std::string& text, double value, std::string_view mask, const RegionalSeparators& separators)
{
    char out[PlainMaskRoom];
    if (!std::isfinite(value))
        text += NonFiniteText(value);
    else if (const std::size_t length = FormatWithPlainMask(value, mask, separators, out))
        text.append(out, length);
    else
        text += detail::FormatWithAnyMask(value, mask, separators);
}

namespace detail {

std::string FormatWithAnyMask(double value, std::string_view mask, const RegionalSeparators& separators)
{
    if (!std::isfinite(value))
        return NonFiniteText(value);

    const MaskSummary summary = SummariseMask(mask);
    const int decimals = summary.fractionPlaceholders;

    // The value scaled by 10^decimals, rounded: its last `decimals` digits are
    // the fraction, the others the integer digits.
    char digitBuffer[24];
    std::string slowDigits;
    std::string_view scaled;
    if (std::uint64_t n = 0; detail::ScaleAndRound(value, decimals, n)) {
        // The digits of n without leading zeros; none for zero.
        char* end = digitBuffer + sizeof digitBuffer;
        char* p = end;
        for (; n != 0; n /= 10)
            *--p = static_cast<char>('0' + n % 10);
        scaled = std::string_view(p, static_cast<std::size_t>(end - p));
    } else {
        slowDigits = RoundAtWeight(ExpandMagnitude(value), -decimals);
        scaled = slowDigits;
    }
    std::string_view integerDigits;
    std::string padded;
    std::string_view fractionDigits;
    if (scaled.size() > static_cast<std::size_t>(decimals)) {
        integerDigits = scaled.substr(0, scaled.size() - static_cast<std::size_t>(decimals));
        fractionDigits = scaled.substr(integerDigits.size());
    } else {
        padded.assign(static_cast<std::size_t>(decimals) - scaled.size(), '0');
        padded += scaled;
        fractionDigits = padded;
    }
    // The fraction digits that "#" still shows: up to the last non-zero one.
    const std::size_t significantFraction = fractionDigits.find_last_not_of('0') + 1; // npos + 1 == 0
    // The separator goes only before fraction digits that are written.
    const bool fractionShown = summary.fractionZeroPlaceholders > 0 || significantFraction > 0;

    struct Writer {
        const MaskSummary& summary;
        const RegionalSeparators& separators;
        std::string_view integerDigits;
        std::string_view fractionDigits;
        std::size_t significantFraction;
        bool fractionShown;
        TextBuilder out;
        int integerSeen = 0;
        int fractionSeen = 0;
        bool integerDigitsPlaced = summary.integerPlaceholders > 0;

        long Length() const { return static_cast<long>(integerDigits.size()); }
        void PutIntegerDigit(long position, char digit)
        {
            out.Put(digit);
            if (summary.grouping && position > 0 && position % 3 == 0)
                out.Put(separators.thousands);
        }
        char IntegerDigitAt(long position) const
        {
            return integerDigits[static_cast<std::size_t>(Length() - 1 - position)];
        }
        void Literal(std::string_view text) { out.Put(text); }
        void Grouping() {}
        void Point()
        {
            if (!integerDigitsPlaced) {
                // A mask without integer placeholders still shows the integer digits.
                for (long p = Length() - 1; p >= 0; --p)
                    PutIntegerDigit(p, IntegerDigitAt(p));
                integerDigitsPlaced = true;
            }
            if (fractionShown)
                out.Put(separators.decimal);
        }
        void Digit(bool zero, bool)
        {
            if (integerSeen < summary.integerPlaceholders) {
                const long position = summary.integerPlaceholders - 1 - integerSeen;
                if (integerSeen == 0) {
                    // Digits beyond the placeholders all go at the first one.
                    for (long p = Length() - 1; p > position; --p)
                        PutIntegerDigit(p, IntegerDigitAt(p));
                }
                if (position < Length())
                    PutIntegerDigit(position, IntegerDigitAt(position));
                else if (zero)
                    PutIntegerDigit(position, '0');
                ++integerSeen;
            } else {
                const std::size_t index = static_cast<std::size_t>(fractionSeen);
                if (zero || index < significantFraction)
                    out.Put(fractionDigits[index]);
                ++fractionSeen;
            }
        }
    } writer{summary, separators, integerDigits, fractionDigits, significantFraction, fractionShown, {}};

    // A value that rounds to zero is written without a sign, and so is −0.0.
    if (std::signbit(value) && !scaled.empty())
        writer.out.Put('-');
    WalkMask(mask, writer);
    return writer.out.Take();
}

} // namespace detail

std::string FormatGeneral(double value, const RegionalSeparators& separators)
{
    if (!std::isfinite(value))
        return NonFiniteText(value);

    // Whole degrees, minutes and sheet numbers: up to 15 digits are written
    // exactly as they are, without a separator.
    if (std::fabs(value) < 1e15 && value == std::trunc(value)) {
        if (value == 0.0)
            return "0";
        char buffer[24];
        const auto result = std::to_chars(buffer, buffer + sizeof buffer, static_cast<long long>(value));
        return std::string(buffer, result.ptr);
    }

    constexpr int SignificantDigits = 15;
    DecimalDigits expansion = ExpandMagnitude(value);
    if (expansion.count == 0)
        return "0";

    std::string digits = RoundAtWeight(expansion, expansion.exponent - SignificantDigits + 1);
    int exponent = expansion.exponent;
    if (digits.size() > static_cast<std::size_t>(SignificantDigits)) {
        // 9.99…95 rounded up to 10: one order of magnitude more.
        ++exponent;
        digits.resize(SignificantDigits);
    }
    digits.erase(digits.find_last_not_of('0') + 1);

    std::string out = std::signbit(value) ? "-" : "";
    if (exponent >= -4 && exponent < SignificantDigits) {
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
