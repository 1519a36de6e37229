#include "export/jsonwriter.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstring>
#include <cmath>
#include <cstdint>

namespace kladomer::sheetexport {
namespace {

constexpr char HexDigits[] = "0123456789abcdef";

// Length of the valid UTF-8 sequence at the start of `s`, or 0.
std::size_t Utf8SequenceLength(std::string_view s)
{
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(s[i]); };
    const unsigned char c = byte(0);
    std::size_t n = 0;
    unsigned lowest = 0;
    if (c < 0x80)
        return 1;
    if (c >= 0xC2 && c <= 0xDF)
        n = 2, lowest = 0x80;
    else if (c >= 0xE0 && c <= 0xEF)
        n = 3, lowest = 0x800;
    else if (c >= 0xF0 && c <= 0xF4)
        n = 4, lowest = 0x10000;
    else
        return 0;
    if (s.size() < n)
        return 0;
    unsigned code = c & (0x7F >> n);
    for (std::size_t i = 1; i < n; ++i) {
        if ((byte(i) & 0xC0) != 0x80)
            return 0;
        code = (code << 6) | (byte(i) & 0x3F);
    }
    if (code < lowest || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
        return 0;
    return n;
}

} // namespace

void AppendShortest(std::string& out, double value)
{
    // Fixed notation, never an exponent: a sheet edge of 700 km stays
    // "700000", not "7e+05".  A whole number below 2^53 is its own digits;
    // the rest, mostly the same few thousand frame bounds again and again
    // (49.333333333333336), are kept per thread by their bits.
    if (value == std::trunc(value) && std::fabs(value) < 9007199254740992.0 && !(value == 0 && std::signbit(value))) {
        AppendInteger(out, static_cast<long long>(value));
        return;
    }
    struct Kept {
        std::uint64_t bits;
        std::uint8_t length; ///< 0: empty
        char text[31];
    };
    thread_local std::array<Kept, 4096> kept{};
    std::uint64_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    Kept& entry = kept[((bits * 0x9E3779B97F4A7C15u) >> 52) & 0xFFF];
    if (entry.length != 0 && entry.bits == bits) {
        out.append(entry.text, entry.length);
        return;
    }
    char buffer[400];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed);
    const std::size_t length = static_cast<std::size_t>(result.ptr - buffer);
    if (length <= sizeof entry.text) {
        entry.bits = bits;
        entry.length = static_cast<std::uint8_t>(length);
        std::memcpy(entry.text, buffer, length);
    }
    out.append(buffer, length);
}

namespace {

/// AppendFixed's text from the value scaled to whole units of the last
/// place, where that scaling cannot change the rounding, written backwards
/// to end at `end` (room for 32 characters before it): its start, or null
/// for a value too large for it or too near a tie between two results
/// (std::to_chars then rounds the exact binary value).
char* FixedBackwards(double value, int decimals, char* end)
{
    static constexpr double PowersOfTen[] = {1, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6, 1e7, 1e8, 1e9};
    if (decimals < 0 || decimals > 9)
        return nullptr;
    const double scaled = std::fabs(value) * PowersOfTen[decimals];
    // Below 2^43 the product is within 2^-10 of the exact one.
    if (!(scaled < 8.0e12))
        return nullptr;
    // The floor of a positive number below 2^63 by the conversion, which
    // truncates, without a call.
    const double whole = static_cast<double>(static_cast<std::uint64_t>(scaled));
    const double fraction = scaled - whole;
    if (std::fabs(fraction - 0.5) < 0.01)
        return nullptr;
    std::uint64_t units = static_cast<std::uint64_t>(whole) + (fraction > 0.5 ? 1 : 0);
    int places = decimals;
    while (places > 0 && units % 10 == 0) {
        units /= 10;
        --places;
    }
    // The digits after the point, the point, the whole part, the sign; two
    // digits at a time.
    static constexpr char DigitPairs[] = "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
                                     "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
                                     "8081828384858687888990919293949596979899";
    char* p = end;
    int left = places;
    for (; left >= 2; left -= 2) {
        p -= 2;
        std::memcpy(p, DigitPairs + 2 * (units % 100), 2);
        units /= 100;
    }
    if (left == 1) {
        *--p = static_cast<char>('0' + units % 10);
        units /= 10;
    }
    if (places > 0)
        *--p = '.';
    while (units >= 100) {
        p -= 2;
        std::memcpy(p, DigitPairs + 2 * (units % 100), 2);
        units /= 100;
    }
    if (units >= 10) {
        p -= 2;
        std::memcpy(p, DigitPairs + 2 * units, 2);
    } else {
        *--p = static_cast<char>('0' + units);
    }
    if (std::signbit(value) && !(end - p == 1 && *p == '0'))
        *--p = '-';
    return p;
}

bool AppendFixedFast(std::string& out, double value, int decimals)
{
    char text[32];
    char* const end = text + sizeof text;
    const char* begin = FixedBackwards(value, decimals, end);
    if (!begin)
        return false;
    out.append(begin, static_cast<std::size_t>(end - begin));
    return true;
}

} // namespace

void AppendPosition(std::string& out, double x, double y, int decimals)
{
    // Both numbers in one piece of text: a ring writes many.
    char text[72];
    char* const end = text + sizeof text;
    char* p = end;
    *--p = ']';
    char* yStart = FixedBackwards(y, decimals, p);
    if (yStart) {
        p = yStart;
        *--p = ',';
        if (char* xStart = FixedBackwards(x, decimals, p)) {
            p = xStart;
            *--p = '[';
            out.append(p, static_cast<std::size_t>(end - p));
            return;
        }
    }
    out += '[';
    AppendFixed(out, x, decimals);
    out += ',';
    AppendFixed(out, y, decimals);
    out += ']';
}

void AppendFixed(std::string& out, double value, int decimals)
{
    // std::to_chars in fixed notation is slow where the geometry of a sheet
    // writes hundreds of coordinates; the exact path remains for the rest.
    if (AppendFixedFast(out, value, decimals))
        return;
    char buffer[400];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, decimals);
    const char* begin = buffer;
    const char* end = result.ptr;
    const char* point = std::find(begin, end, '.');
    if (point != end) {
        while (end[-1] == '0')
            --end;
        if (end[-1] == '.')
            --end;
    }
    // A value that rounds to zero is "0", not "-0".
    if (end - buffer == 2 && buffer[0] == '-' && buffer[1] == '0')
        out += '0';
    else
        out.append(begin, end);
}

std::string& JsonWriter::MemberText()
{
    BeforeValue();
    return out_;
}

void AppendInteger(std::string& out, long long value)
{
    char buffer[24];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    out.append(buffer, static_cast<std::size_t>(result.ptr - buffer));
}

void AppendJsonString(std::string& out, std::string_view text)
{
    // Most text (designations, series, the input) is plain printable ASCII
    // and goes as it stands.
    for (const char ch : text) {
        const unsigned char c = static_cast<unsigned char>(ch);
        if (c < 0x20 || c >= 0x7F || c == '"' || c == '\\') {
            JsonWriter(out).String(text);
            return;
        }
    }
    const std::size_t at = out.size();
    out.resize(at + text.size() + 2);
    char* p = out.data() + at;
    *p = '"';
    std::memcpy(p + 1, text.data(), text.size());
    p[text.size() + 1] = '"';
}

void JsonWriter::Raw(std::string_view json)
{
    BeforeValue();
    out_ += json;
}

void JsonWriter::BeforeValue()
{
    if (afterKey_) {
        afterKey_ = false;
        return;
    }
    if (depth_ == 0)
        return;
    if (depth_ > 64) {
        if (deeper_.back())
            out_ += ',';
        deeper_.back() = true;
        return;
    }
    const std::uint64_t bit = std::uint64_t(1) << (depth_ - 1);
    if (hasMember_ & bit)
        out_ += ',';
    hasMember_ |= bit;
}

void JsonWriter::Open()
{
    ++depth_;
    if (depth_ > 64)
        deeper_.push_back(false);
    else
        hasMember_ &= ~(std::uint64_t(1) << (depth_ - 1));
}

void JsonWriter::Close()
{
    if (depth_ > 64)
        deeper_.pop_back();
    --depth_;
}

void JsonWriter::BeginObject()
{
    BeforeValue();
    out_ += '{';
    Open();
}

void JsonWriter::EndObject()
{
    out_ += '}';
    Close();
}

void JsonWriter::BeginArray()
{
    BeforeValue();
    out_ += '[';
    Open();
}

void JsonWriter::EndArray()
{
    out_ += ']';
    Close();
}

void JsonWriter::Key(std::string_view name)
{
    String(name);
    out_ += ':';
    afterKey_ = true;
}

void JsonWriter::String(std::string_view text)
{
    BeforeValue();
    out_ += '"';
    while (!text.empty()) {
        // A run of plain printable ASCII goes as it stands.
        std::size_t plain = 0;
        while (plain < text.size()) {
            const unsigned char p = static_cast<unsigned char>(text[plain]);
            if (p < 0x20 || p >= 0x7F || p == '"' || p == '\\')
                break;
            ++plain;
        }
        if (plain > 0) {
            out_.append(text.substr(0, plain));
            text.remove_prefix(plain);
            continue;
        }
        const unsigned char c = static_cast<unsigned char>(text[0]);
        const std::size_t n = Utf8SequenceLength(text);
        if (n == 0) {
            out_ += "\xEF\xBF\xBD"; // U+FFFD
            text.remove_prefix(1);
            continue;
        }
        if (c == '"' || c == '\\') {
            out_ += '\\';
            out_ += static_cast<char>(c);
        } else if (c == '\n') {
            out_ += "\\n";
        } else if (c == '\t') {
            out_ += "\\t";
        } else if (c == '\r') {
            out_ += "\\r";
        } else if (c < 0x20 || c == 0x7F) {
            out_ += "\\u00";
            out_ += HexDigits[c >> 4];
            out_ += HexDigits[c & 0xF];
        } else {
            out_.append(text.substr(0, n));
        }
        text.remove_prefix(n);
    }
    out_ += '"';
}

void JsonWriter::Number(double value)
{
    BeforeValue();
    if (std::isfinite(value))
        AppendShortest(out_, value);
    else
        out_ += "null";
}

void JsonWriter::Integer(long long value)
{
    BeforeValue();
    AppendInteger(out_, value);
}

void JsonWriter::Bool(bool value)
{
    BeforeValue();
    out_ += value ? "true" : "false";
}

void JsonWriter::Null()
{
    BeforeValue();
    out_ += "null";
}

} // namespace kladomer::sheetexport
