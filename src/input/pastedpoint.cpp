// Reading pasted WGS 84 and EPSG:5514 texts.
//
// A WGS 84 text is cut into tokens (numbers with their degree, minute or
// second marks, hemisphere letters, signs, separators); the numbers are then
// split into the two coordinates.  Letters, signs and separators can stand
// only before, between or after the two coordinates, so where they stand
// between two numbers they fix the split; otherwise every split whose both
// sides are well-formed angles (marks in the order ° ′ ″, whole degrees
// before minutes, whole minutes before seconds, minutes and seconds below
// 60) is tried, and the text is read only when exactly one is.

#include "input/pastedpoint.h"
#include "input/typedtext.h"

#include <cmath>
#include <charconv>
#include <span>
#include <system_error>
#include <vector>

#include "input/texttonumber.h"

namespace kladomer {
namespace {

enum class Mark { None, Degrees, Minutes, Seconds };

/// A hemisphere letter.  `ambiguousS` marks the bare S, north in Czech and
/// south in English.
struct Hemisphere {
    bool latitude = false;  ///< N, S, J or "s. š.", "j. š."
    bool negative = false;  ///< south or west
    bool ambiguousS = false;
    bool english = false;   ///< E or W
};

struct Token {
    enum class Kind { Number, Mark, Letter, Sign, Separator } kind;
    double value = 0;        ///< Number
    bool whole = false;      ///< Number without a decimal part
    Mark mark = Mark::None;  ///< Mark
    Hemisphere hemisphere{}; ///< Letter
    bool minus = false;      ///< Sign
};

/// A number with its mark.
struct Component {
    double value;
    bool whole;
    Mark mark;
};

struct Coordinate {
    /// Degrees, then minutes and seconds where given: one to three numbers.
    std::span<const Component> components;
    std::optional<Hemisphere> hemisphere;
    bool hasSign = false;
    bool minus = false;
};

struct Failure {
    std::string reason;
    /// The reason quotes the part of the text at fault.
    bool quotesText = false;
};

// The message of a refused text.  A reason that quotes the part of the
// text at fault stands without the whole of it, so that the message quotes
// typed text once.
std::string RefusalOf(std::string_view what, std::string_view text, std::string_view reason, bool quotesText)
{
    if (quotesText)
        return std::string(what) + " nelze přečíst: " + std::string(reason) + ".";
    return std::string(what) + " „" + QuoteTypedText(text) + "“ nelze přečíst: " + std::string(reason) + ".";
}

std::string Refusal(std::string_view text, std::string_view reason)
{
    return RefusalOf("Souřadnice WGS 84", text, reason, false);
}

std::string Refusal(std::string_view text, const Failure& failure)
{
    return RefusalOf("Souřadnice WGS 84", text, failure.reason, failure.quotesText);
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

bool StartsWith(std::string_view text, std::size_t i, std::string_view what)
{
    // The first byte decides almost always; most marks are several bytes of
    // UTF-8 and most characters of a text are none of them.
    return i < text.size() && text[i] == what[0] && text.size() - i >= what.size()
           && text.compare(i, what.size(), what) == 0;
}

/// Length of a blank at `i` (space, tab, no-break, thin and narrow spaces), 0 if none.
std::size_t BlankAt(std::string_view text, std::size_t i)
{
    if (text[i] == ' ' || text[i] == '\t' || text[i] == '\r' || text[i] == '\n')
        return 1;
    if (static_cast<unsigned char>(text[i]) < 0x80)
        return 0;
    for (std::string_view blank : {"\u00A0", "\u2009", "\u202F", "\u2007"})
        if (StartsWith(text, i, blank))
            return blank.size();
    return 0;
}

/// Length of a Czech abbreviation "s. š.", "j. š.", "v. d.", "z. d." at `i`
/// (the dots and the blank between optional), 0 if none.
std::size_t CzechAbbreviationAt(std::string_view text, std::size_t i, Hemisphere& hemisphere)
{
    const char first = static_cast<char>(text[i] | 0x20);
    std::string_view second;
    if (first == 's' || first == 'j')
        second = "š";
    else if (first == 'v' || first == 'z')
        second = "d";
    else
        return 0;
    std::size_t j = i + 1;
    if (j < text.size() && text[j] == '.')
        ++j;
    while (j < text.size() && BlankAt(text, j))
        j += BlankAt(text, j);
    if (second == "š") {
        if (!StartsWith(text, j, "š") && !StartsWith(text, j, "Š"))
            return 0;
        j += 2;
    } else {
        if (j >= text.size() || (text[j] | 0x20) != 'd')
            return 0;
        j += 1;
    }
    // Not the start of a longer word.
    if (j < text.size() && ((text[j] | 0x20) >= 'a' && (text[j] | 0x20) <= 'z'))
        return 0;
    if (j < text.size() && text[j] == '.')
        ++j;
    hemisphere = {};
    hemisphere.latitude = second == "š";
    hemisphere.negative = first == 'j' || first == 'z';
    return j - i;
}

/// Positions of the commas that stand between two digits: each may be a
/// decimal mark or the separator of the coordinates.
std::vector<std::size_t> CommasBetweenDigits(std::string_view text)
{
    std::vector<std::size_t> commas;
    for (std::size_t i = 1; i + 1 < text.size(); ++i)
        if (text[i] == ',' && IsDigit(text[i - 1]) && IsDigit(text[i + 1]))
            commas.push_back(i);
    return commas;
}

/// Cuts the text into tokens.  The comma at `commas[k]` is a decimal mark
/// when bit k of `decimalCommas` is set; every other comma is a separator.
std::optional<Failure> Tokenise(std::string_view text, const std::vector<std::size_t>& commas,
                                unsigned decimalCommas, std::vector<Token>& tokens)
{
    auto isDecimalComma = [&](std::size_t at) {
        for (std::size_t k = 0; k < commas.size(); ++k)
            if (commas[k] == at)
                return ((decimalCommas >> k) & 1u) != 0;
        return false;
    };
    std::size_t i = 0;
    while (i < text.size()) {
        const char c = text[i];
        if (const std::size_t blank = BlankAt(text, i)) {
            i += blank;
            continue;
        }
        if (IsDigit(c)) {
            const std::size_t start = i;
            bool whole = true;
            std::size_t mark = std::string_view::npos; // where a decimal comma stands
            while (i < text.size() && IsDigit(text[i]))
                ++i;
            if (i + 1 < text.size() && (text[i] == '.' || (text[i] == ',' && isDecimalComma(i)))
                && IsDigit(text[i + 1])) {
                if (text[i] == ',')
                    mark = i - start;
                whole = false;
                ++i;
                while (i < text.size() && IsDigit(text[i]))
                    ++i;
            }
            // The digits as they stand, with a full stop for a decimal comma.
            std::string number(text.substr(start, i - start));
            if (mark != std::string_view::npos)
                number[mark] = '.';
            if (i < text.size() && (text[i] == '.' || IsDigit(text[i]) || (text[i] == ',' && isDecimalComma(i))))
                return Failure{"číslo „" + QuoteTypedText(text.substr(start, i + 1 - start))
                               + "…“ nemá tvar desetinného čísla", true};
            // Digits with at most one full stop: std::from_chars reads them as
            // the field reader would; only a number it cannot hold goes the
            // field reader's way (a tiny one is zero there, a huge one fails).
            double parsed = 0;
            const auto [end, status] = std::from_chars(number.data(), number.data() + number.size(), parsed);
            const std::optional<double> value = status == std::errc() && end == number.data() + number.size()
                                                    ? std::optional<double>(parsed)
                                                    : TextToNumber(number, RegionalSeparators{".", ""});
            if (!value)
                return Failure{"číslo „" + QuoteTypedText(number) + "“ je příliš velké", true};
            tokens.push_back({Token::Kind::Number, *value, whole});
            continue;
        }
        Token token{Token::Kind::Mark};
        std::size_t length = 0;
        if (StartsWith(text, i, "''")) {
            token.mark = Mark::Seconds;
            length = 2;
        } else if (c == '"' || StartsWith(text, i, "″") || StartsWith(text, i, "”")) {
            token.mark = Mark::Seconds;
            length = c == '"' ? 1 : 3;
        } else if (c == '\'' || StartsWith(text, i, "′") || StartsWith(text, i, "’")) {
            token.mark = Mark::Minutes;
            length = c == '\'' ? 1 : 3;
        } else if (StartsWith(text, i, "´")) {
            token.mark = Mark::Minutes;
            length = 2;
        } else if (StartsWith(text, i, "°") || StartsWith(text, i, "º") || StartsWith(text, i, "˚")) {
            token.mark = Mark::Degrees;
            length = 2;
        } else if (c == '+' || c == '-' || StartsWith(text, i, "−")) {
            token.kind = Token::Kind::Sign;
            token.minus = c != '+';
            length = c == '+' || c == '-' ? 1 : 3;
        } else if (c == ',' || c == ';') {
            token.kind = Token::Kind::Separator;
            length = 1;
        } else if (std::size_t abbreviation = CzechAbbreviationAt(text, i, token.hemisphere)) {
            token.kind = Token::Kind::Letter;
            length = abbreviation;
        } else {
            const char letter = static_cast<char>(c & ~0x20);
            const bool isLetter = (c | 0x20) >= 'a' && (c | 0x20) <= 'z';
            const bool followedByLetter =
                i + 1 < text.size() && (text[i + 1] | 0x20) >= 'a' && (text[i + 1] | 0x20) <= 'z';
            Hemisphere& h = token.hemisphere;
            token.kind = Token::Kind::Letter;
            length = 1;
            switch (isLetter && !followedByLetter ? letter : '\0') {
            case 'N': h.latitude = true; break;
            case 'S': h.latitude = true; h.ambiguousS = true; break;
            case 'J': h.latitude = true; h.negative = true; break;
            case 'E': h.english = true; break;
            case 'V': break;
            case 'W': h.english = true; h.negative = true; break;
            case 'Z': h.negative = true; break;
            default: {
                // Quote the whole UTF-8 character.
                std::size_t end = i + 1;
                while (end < text.size() && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80)
                    ++end;
                return Failure{"nerozumím znaku „" + QuoteTypedText(text.substr(i, end - i)) + "“", true};
            }
            }
        }
        tokens.push_back(token);
        i += length;
    }
    return std::nullopt;
}

/// Checks the numbers of one coordinate: one to three, marked ° ′ ″ in that
/// order or unmarked, whole degrees before minutes, whole minutes before
/// seconds, minutes and seconds below 60.
std::optional<Failure> CheckAngle(std::span<const Component> components)
{
    if (components.empty() || components.size() > 3)
        return Failure{"čekám dvě souřadnice, zeměpisnou šířku a délku"};
    constexpr Mark units[] = {Mark::Degrees, Mark::Minutes, Mark::Seconds};
    for (std::size_t k = 0; k < components.size(); ++k) {
        const Component& part = components[k];
        if (part.mark != Mark::None && part.mark != units[k])
            return Failure{"značky stupňů, minut a vteřin nejsou v pořadí ° ′ ″"};
        if (k + 1 < components.size() && !part.whole)
            return Failure{"před minutami a vteřinami musí stát celé stupně a minuty"};
        if (k > 0 && part.value >= 60)
            return Failure{"minuty a vteřiny musí být menší než 60"};
    }
    return std::nullopt;
}

double AngleValue(std::span<const Component> components)
{
    double value = components[0].value;
    if (components.size() > 1)
        value += components[1].value / 60.0;
    if (components.size() > 2)
        value += components[2].value / 3600.0;
    return value;
}

std::optional<Failure> AddHemisphere(Coordinate& coordinate, const Hemisphere& hemisphere)
{
    if (coordinate.hemisphere)
        return Failure{"u jedné souřadnice stojí dvě označení polokoule"};
    coordinate.hemisphere = hemisphere;
    return std::nullopt;
}

/// Splits the tokens into two coordinates.
std::optional<Failure> SplitCoordinates(const std::vector<Token>& tokens, std::vector<Component>& components,
                                        Coordinate& first, Coordinate& second)
{
    // Components and the boundary token runs around them.  A run holds no
    // marks (a mark after a run is refused), so each run is a stretch of
    // `tokens`: gaps[k] the tokens before component k, the last one after
    // the last component.
    struct Gap {
        std::size_t begin = 0, end = 0;
        bool empty() const { return begin == end; }
    };
    components.clear();
    std::vector<Gap> gaps(1);
    gaps.reserve(8);
    for (std::size_t i = 0; i < tokens.size(); ++i) {
        const Token& token = tokens[i];
        if (token.kind == Token::Kind::Number) {
            components.push_back({token.value, token.whole, Mark::None});
            gaps.push_back({i + 1, i + 1});
        } else if (token.kind == Token::Kind::Mark) {
            if (components.empty() || !gaps.back().empty() || components.back().mark != Mark::None)
                return Failure{"značka stupňů, minut nebo vteřin nestojí za číslem"};
            components.back().mark = token.mark;
            gaps.back() = {i + 1, i + 1};
        } else {
            gaps.back().end = i + 1;
        }
    }
    if (components.size() < 2)
        return Failure{"čekám dvě souřadnice, zeměpisnou šířku a délku"};
    auto tokensOf = [&](const Gap& gap) {
        return std::span<const Token>(tokens.data() + gap.begin, gap.end - gap.begin);
    };
    const std::span<const Token> head = tokensOf(gaps.front());
    const std::span<const Token> tail = tokensOf(gaps.back());

    // Where the coordinates part: the one inner gap holding tokens, or else
    // the one split that gives two well-formed angles.
    std::size_t split = 0;
    for (std::size_t k = 1; k < components.size(); ++k) {
        if (gaps[k].empty())
            continue;
        if (split != 0)
            return Failure{"čekám dvě souřadnice, zeměpisnou šířku a délku"};
        split = k;
    }
    const std::span<const Component> all(components);
    auto part = [&](std::size_t from, std::size_t to) { return all.subspan(from, to - from); };
    if (split == 0) {
        std::optional<Failure> lastFailure;
        int found = 0;
        for (std::size_t k = 1; k < components.size(); ++k) {
            const auto a = CheckAngle(part(0, k));
            const auto b = CheckAngle(part(k, components.size()));
            if (!a && !b) {
                ++found;
                split = k;
            } else {
                lastFailure = a ? a : b;
            }
        }
        if (found > 1)
            return Failure{"nelze rozhodnout, která čísla patří k šířce a která k délce"};
        if (found == 0) {
            bool marked = false;
            for (const Component& c : components)
                marked = marked || c.mark != Mark::None;
            // Plain numbers that fit no split are simply too many.
            return marked ? *lastFailure : Failure{"čekám dvě souřadnice, zeměpisnou šířku a délku"};
        }
    }
    first.components = part(0, split);
    second.components = part(split, components.size());
    if (auto failure = CheckAngle(first.components))
        return failure;
    if (auto failure = CheckAngle(second.components))
        return failure;

    // Before the first coordinate: a letter or a sign.
    for (const Token& token : head) {
        if (token.kind == Token::Kind::Letter && !first.hasSign) {
            if (auto failure = AddHemisphere(first, token.hemisphere))
                return failure;
        } else if (token.kind == Token::Kind::Sign && !first.hasSign) {
            first.hasSign = true;
            first.minus = token.minus;
        } else {
            return Failure{"před první souřadnicí stojí nesrozumitelný znak"};
        }
    }
    // After the last: a letter.
    const bool prefixStyle = !head.empty() && head.front().kind == Token::Kind::Letter;
    const bool suffixStyle = !tail.empty();
    for (const Token& token : tail) {
        if (token.kind != Token::Kind::Letter)
            return Failure{"za poslední souřadnicí stojí nesrozumitelný znak"};
        if (auto failure = AddHemisphere(second, token.hemisphere))
            return failure;
    }
    // Between: letters of the first (before a separator), a separator,
    // letters and a sign of the second.
    bool separated = false;
    std::vector<Hemisphere> looseLetters;
    for (const Token& token : tokensOf(gaps[split])) {
        if (second.hasSign)
            return Failure{"mezi souřadnicemi stojí nesrozumitelný znak"};
        switch (token.kind) {
        case Token::Kind::Separator:
            if (separated)
                return Failure{"mezi souřadnicemi stojí dva oddělovače"};
            separated = true;
            for (const Hemisphere& h : looseLetters)
                if (auto failure = AddHemisphere(first, h))
                    return failure;
            looseLetters.clear();
            break;
        case Token::Kind::Letter:
            looseLetters.push_back(token.hemisphere);
            break;
        case Token::Kind::Sign:
            second.hasSign = true;
            second.minus = token.minus;
            break;
        default:
            break;
        }
    }
    if (separated || looseLetters.size() != 1) {
        // After a separator every letter is the second's; two letters without
        // one are the first's suffix and the second's prefix.
        if (!separated && looseLetters.size() == 2) {
            if (auto failure = AddHemisphere(first, looseLetters[0]))
                return failure;
            looseLetters.erase(looseLetters.begin());
        }
        for (const Hemisphere& h : looseLetters)
            if (auto failure = AddHemisphere(second, h))
                return failure;
    } else {
        // One letter between two numbers: the second's prefix when letters
        // stand before the numbers, the first's suffix when after.
        if (prefixStyle == suffixStyle)
            return Failure{prefixStyle ? "u jedné souřadnice stojí dvě označení polokoule"
                                       : "chybí označení polokoule u jedné ze souřadnic"};
        if (auto failure = AddHemisphere(prefixStyle ? second : first, looseLetters[0]))
            return failure;
    }
    return std::nullopt;
}

/// The point of a tokenised text, or why not.
std::optional<Failure> ReadTokens(const std::vector<Token>& tokens, PastedWgs84& point)
{
    Coordinate first, second;
    std::vector<Component> components;
    components.reserve(8);
    if (auto failure = SplitCoordinates(tokens, components, first, second))
        return failure;
    if (first.hemisphere.has_value() != second.hemisphere.has_value())
        return Failure{"chybí označení polokoule u jedné ze souřadnic"};
    if ((first.hemisphere && first.hasSign) || (second.hemisphere && second.hasSign))
        return Failure{"znaménko a označení polokoule nelze kombinovat"};

    const Coordinate* latitude = &first;
    const Coordinate* longitude = &second;
    bool south = first.minus, west = second.minus;
    if (first.hemisphere) {
        if (first.hemisphere->latitude == second.hemisphere->latitude)
            return Failure{first.hemisphere->latitude ? "obě souřadnice jsou označeny jako šířka"
                                                      : "obě souřadnice jsou označeny jako délka"};
        if (!first.hemisphere->latitude)
            std::swap(latitude, longitude);
        const Hemisphere& lat = *latitude->hemisphere;
        const Hemisphere& lon = *longitude->hemisphere;
        if (lat.ambiguousS && lon.english)
            return Failure{"„S“ u délky označené E nebo W může znamenat jih (anglicky) i sever "
                           "(česky); pište N, J nebo znaménko"};
        south = lat.negative && !lat.ambiguousS;
        west = lon.negative;
    }
    const double phi = AngleValue(latitude->components);
    const double lambda = AngleValue(longitude->components);
    if (phi > 90)
        return Failure{"zeměpisná šířka je větší než 90°"};
    if (lambda > 180)
        return Failure{"zeměpisná délka je větší než 180°"};
    point.latitude = south ? -phi : phi;
    point.longitude = west ? -lambda : lambda;
    return std::nullopt;
}

/// The words of a text parted by blanks (any of the blanks BlankAt knows).
std::vector<std::string_view> BlankSeparatedWords(std::string_view text)
{
    std::vector<std::string_view> words;
    std::size_t i = 0;
    while (i < text.size()) {
        if (const std::size_t blank = BlankAt(text, i)) {
            i += blank;
            continue;
        }
        std::size_t end = i;
        while (end < text.size() && !BlankAt(text, end))
            ++end;
        words.push_back(text.substr(i, end - i));
        i = end;
    }
    return words;
}

/// Two words parted by blanks, each holding exactly one comma between two
/// digits.
bool TwoWordsWithOneCommaEach(std::string_view text)
{
    const std::vector<std::string_view> words = BlankSeparatedWords(text);
    return words.size() == 2 && CommasBetweenDigits(words[0]).size() == 1
           && CommasBetweenDigits(words[1]).size() == 1;
}

char AsciiLower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c; }

bool StartsWithNoCase(std::string_view text, std::size_t i, std::string_view what)
{
    if (text.size() - i < what.size())
        return false;
    for (std::size_t k = 0; k < what.size(); ++k)
        if (AsciiLower(text[i + k]) != what[k])
            return false;
    return true;
}

/// A link's text with %XX sequences decoded.
std::string PercentDecoded(std::string_view text)
{
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '%' && i + 2 < text.size()) {
            unsigned value = 0;
            const auto [end, status] = std::from_chars(text.data() + i + 1, text.data() + i + 3, value, 16);
            if (status == std::errc() && end == text.data() + i + 3) {
                out += static_cast<char>(value);
                i += 2;
                continue;
            }
        }
        out += text[i] == '+' ? ' ' : text[i];
    }
    return out;
}

/// A signed decimal number with a full stop, as links write them.
bool IsLinkNumber(std::string_view text)
{
    std::size_t i = !text.empty() && (text[0] == '-' || text[0] == '+') ? 1 : 0;
    const std::size_t digits = i;
    while (i < text.size() && IsDigit(text[i]))
        ++i;
    if (i == digits)
        return false;
    if (i < text.size() && text[i] == '.') {
        ++i;
        const std::size_t decimals = i;
        while (i < text.size() && IsDigit(text[i]))
            ++i;
        if (i == decimals)
            return false;
    }
    return i == text.size();
}

/// The value of the parameter `name` of a link (after "?", "&", "#" or ";").
std::optional<std::string> LinkParameter(std::string_view link, std::string_view name)
{
    for (std::size_t at = link.find(name); at != std::string_view::npos; at = link.find(name, at + 1)) {
        const std::size_t equals = at + name.size();
        if (at == 0 || equals >= link.size() || link[equals] != '=')
            continue;
        const char before = link[at - 1];
        if (before != '?' && before != '&' && before != '#' && before != ';')
            continue;
        const std::size_t end = link.find_first_of("&#;", equals + 1);
        return PercentDecoded(link.substr(equals + 1, end == std::string_view::npos ? end : end - equals - 1));
    }
    return std::nullopt;
}

/// "latitude longitude" of two link numbers, or none.
std::optional<std::string> LinkPair(const std::optional<std::string>& latitude,
                                    const std::optional<std::string>& longitude)
{
    if (latitude && longitude && IsLinkNumber(*latitude) && IsLinkNumber(*longitude))
        return *latitude + " " + *longitude;
    return std::nullopt;
}

/// The coordinates of a link, as the text "latitude longitude", or the
/// reason the link is not read.
struct LinkReading {
    std::optional<std::string> text;
    std::string failure;
};

// geo:50.0875,14.4214 (with an altitude, ";u=…" or "?z=…" after it).
LinkReading ReadGeoUri(std::string_view link)
{
    std::string_view body = link.substr(4);
    body = body.substr(0, body.find_first_of(";?"));
    const std::string decoded = PercentDecoded(body);
    std::vector<std::string> parts;
    std::size_t start = 0;
    for (std::size_t comma = decoded.find(','); ; comma = decoded.find(',', start)) {
        parts.push_back(decoded.substr(start, comma == std::string::npos ? comma : comma - start));
        if (comma == std::string::npos)
            break;
        start = comma + 1;
    }
    if ((parts.size() == 2 || parts.size() == 3) && IsLinkNumber(parts[0]) && IsLinkNumber(parts[1]))
        return {parts[0] + " " + parts[1], {}};
    return {std::nullopt, "odkaz geo: nemá tvar geo:šířka,délka"};
}

// Links of web maps: OpenStreetMap's mlat/mlon and #map=zoom/lat/lon,
// "@lat,lon,zoom" in the path, x= (longitude) and y= (latitude), and a
// q=, ll=, query= or center= "lat,lon".
LinkReading ReadWebLink(std::string_view link)
{
    if (auto pair = LinkPair(LinkParameter(link, "mlat"), LinkParameter(link, "mlon")))
        return {pair, {}};
    if (const std::size_t map = link.find("#map="); map != std::string_view::npos) {
        const std::string value = PercentDecoded(link.substr(map + 5, link.find_first_of("&;", map + 5) - map - 5));
        const std::size_t a = value.find('/');
        const std::size_t b = a == std::string::npos ? a : value.find('/', a + 1);
        if (b != std::string::npos) {
            const std::size_t c = value.find('/', b + 1);
            if (auto pair = LinkPair(value.substr(a + 1, b - a - 1),
                                     value.substr(b + 1, c == std::string::npos ? c : c - b - 1)))
                return {pair, {}};
        }
    }
    if (const std::size_t at = link.find('@'); at != std::string_view::npos) {
        const std::string value = PercentDecoded(link.substr(at + 1, link.find_first_of("/?&#", at + 1) - at - 1));
        const std::size_t comma = value.find(',');
        if (comma != std::string::npos) {
            const std::size_t next = value.find(',', comma + 1);
            if (auto pair = LinkPair(value.substr(0, comma),
                                     value.substr(comma + 1, next == std::string::npos ? next : next - comma - 1)))
                return {pair, {}};
        }
    }
    if (auto pair = LinkPair(LinkParameter(link, "y"), LinkParameter(link, "x")))
        return {pair, {}};
    for (std::string_view name : {"q", "ll", "query", "center"}) {
        if (const auto value = LinkParameter(link, name)) {
            const std::size_t comma = value->find(',');
            if (comma != std::string::npos) {
                std::string lat = value->substr(0, comma), lon = value->substr(comma + 1);
                while (!lon.empty() && lon.front() == ' ')
                    lon.erase(lon.begin());
                if (auto pair = LinkPair(lat, lon))
                    return {pair, {}};
            }
        }
    }
    return {std::nullopt, "odkazům tohoto druhu nerozumím (čtu odkazy geo:, OpenStreetMap a map se "
                          "souřadnicemi @šířka,délka, mlat= a mlon=, x= a y= nebo q=šířka,délka)"};
}

/// The text with the decorations of a pair taken away: brackets around it,
/// and labels such as "Lat:", "Lon:", "latitude =" before the numbers.
std::string Undecorated(std::string_view text)
{
    std::string out(text);
    constexpr std::string_view labels[] = {"latitude", "longitude", "lat", "long", "lon", "lng"};
    for (std::size_t i = 0; i < out.size(); ++i) {
        const char c = out[i];
        if (c == '(' || c == ')' || c == '[' || c == ']' || c == '{' || c == '}') {
            out[i] = ' ';
            continue;
        }
        const bool wordStart = i == 0 || out[i - 1] == ' ' || out[i - 1] == ',' || out[i - 1] == ';';
        if (!wordStart)
            continue;
        for (std::string_view label : labels) {
            if (!StartsWithNoCase(out, i, label))
                continue;
            std::size_t j = i + label.size();
            while (j < out.size() && out[j] == ' ')
                ++j;
            if (j < out.size() && (out[j] == ':' || out[j] == '=')) {
                for (std::size_t k = i; k <= j; ++k)
                    out[k] = ' ';
                i = j;
            }
            break;
        }
    }
    return out;
}

// Reads the text of the two coordinates `text`, quoting `typed` (the text
// as pasted) in a refusal.
PastedReading ReadCoordinateText(std::string_view text, std::string_view typed)
{
    PastedReading reading;
    // Every comma between two digits is tried both as a decimal mark and as
    // the separator; the text is read when all readings that give a point
    // give the same one.
    const std::vector<std::size_t> commas = CommasBetweenDigits(text);
    if (commas.size() > 8) {
        reading.error = Refusal(typed, "čekám dvě souřadnice, zeměpisnou šířku a délku");
        return reading;
    }
    const unsigned allDecimal = (1u << commas.size()) - 1;
    // Two numbers that each hold one comma, with a blank between them, are
    // two numbers with decimal commas ("50,1 14,5"): the blank separates.
    const unsigned firstAssignment = TwoWordsWithOneCommaEach(text) ? allDecimal : 0;
    std::optional<PastedWgs84> found;
    std::optional<Failure> decimalFailure, separatorFailure;
    std::vector<Token> tokens;
    tokens.reserve(16);
    for (unsigned assignment = firstAssignment; assignment <= allDecimal; ++assignment) {
        tokens.clear();
        PastedWgs84 point;
        std::optional<Failure> failure = Tokenise(text, commas, assignment, tokens);
        if (!failure)
            failure = ReadTokens(tokens, point);
        if (failure) {
            if (assignment == allDecimal)
                decimalFailure = failure;
            if (assignment == firstAssignment)
                separatorFailure = failure;
            continue;
        }
        if (found && (found->latitude != point.latitude || found->longitude != point.longitude)) {
            reading.error = Refusal(typed, "čárka může být desetinná i oddělovat souřadnice");
            return reading;
        }
        found = point;
    }
    if (!found) {
        // The reason of the reading with decimal commas, unless it failed on
        // the shape of a number (then the commas were not meant so).
        const bool shape = decimalFailure->reason.find("nemá tvar") != std::string::npos;
        reading.error = Refusal(typed, shape ? *separatorFailure : *decimalFailure);
        return reading;
    }
    reading.point = PastedPoint{PastedPoint::System::Wgs84, *found, {}};
    return reading;
}

} // namespace

PastedReading ReadWgs84Text(std::string_view text)
{
    std::string_view trimmed = text;
    while (!trimmed.empty() && BlankAt(trimmed, 0))
        trimmed.remove_prefix(BlankAt(trimmed, 0));
    while (!trimmed.empty() && (trimmed.back() == ' ' || trimmed.back() == '\t' || trimmed.back() == '\n'
                                || trimmed.back() == '\r'))
        trimmed.remove_suffix(1);
    const bool geoUri = StartsWithNoCase(trimmed, 0, "geo:");
    const bool webLink = trimmed.find("://") != std::string_view::npos || StartsWithNoCase(trimmed, 0, "www.");
    if (geoUri || webLink) {
        const LinkReading link = geoUri ? ReadGeoUri(trimmed) : ReadWebLink(trimmed);
        if (!link.text) {
            PastedReading reading;
            reading.error = Refusal(text, link.failure);
            return reading;
        }
        return ReadCoordinateText(*link.text, text);
    }
    return ReadCoordinateText(Undecorated(text), text);
}

namespace {

// One reading of an "E N" pair with the decimal mark of `separators`.
PastedReading ReadEpsg5514With(std::string_view text, const RegionalSeparators& separators)
{
    PastedReading reading;
    const auto refuse = [&](std::string_view reason, bool quotesText = false) {
        reading.error = RefusalOf("Souřadnice EPSG:5514", text, reason, quotesText);
        return reading;
    };
    std::vector<std::string> words;
    for (const std::string_view word : BlankSeparatedWords(text))
        words.emplace_back(word);
    // "E, N" or "E; N": the mark after the first number separates.
    if (words.size() == 2) {
        std::string& firstWord = words[0];
        if (!firstWord.empty() && (firstWord.back() == ';' || (firstWord.back() == ',' && separators.decimal != ",")))
            firstWord.pop_back();
    } else if (words.size() == 3 && (words[1] == ";" || (words[1] == "," && separators.decimal != ","))) {
        words.erase(words.begin() + 1);
    }
    if (words.size() != 2)
        return refuse("čekám dvě čísla, E a N");
    const std::optional<double> easting = TextToNumber(words[0], separators);
    const std::optional<double> northing = TextToNumber(words[1], separators);
    if (!easting)
        return refuse("„" + QuoteTypedText(words[0]) + "“ není číslo", true);
    if (!northing)
        return refuse("„" + QuoteTypedText(words[1]) + "“ není číslo", true);
    PastedPoint point;
    point.system = PastedPoint::System::Epsg5514;
    point.epsg5514 = {*easting, *northing};
    reading.point = point;
    return reading;
}

// E and N of the window of the territory: Y = −E from 10 000 to 950 000 m,
// X = −N from 900 000 to 1 400 000 m.
bool WithinSjtskWindow(const PastedEpsg5514& p)
{
    return p.easting >= -950000.0 && p.easting <= -10000.0 && p.northing >= -1400000.0
           && p.northing <= -900000.0;
}

} // namespace

PastedReading ReadEpsg5514Text(std::string_view text, const RegionalSeparators& separators)
{
    PastedReading reading = ReadEpsg5514With(text, separators);
    if (reading.point)
        return reading;
    // GIS programs print a full stop whatever the locale; a text from a
    // Czech source has a comma.
    const RegionalSeparators other{separators.decimal == "," ? "." : ",", ""};
    PastedReading again = ReadEpsg5514With(text, other);
    return again.point ? again : reading;
}

PastedReading ReadPastedText(std::string_view text, const RegionalSeparators& separators)
{
    PastedReading wgs84 = ReadWgs84Text(text);
    if (wgs84.point)
        return wgs84;
    PastedReading epsg5514 = ReadEpsg5514Text(text, separators);
    if (epsg5514.point) {
        const PastedEpsg5514& plane = epsg5514.point->epsg5514;
        if (WithinSjtskWindow(plane))
            return epsg5514;
        // Numbers that cannot be degrees: say the pair is neither.
        if (std::fabs(plane.easting) > 180 || std::fabs(plane.northing) > 180)
            wgs84.error = "Souřadnice „" + QuoteTypedText(text)
                      + "“ nelze přečíst: nejsou to zeměpisné souřadnice WGS 84 ani souřadnice EPSG:5514 "
                        "na území (E od −950 000 do −10 000 m, N od −1 400 000 do −900 000 m).";
    }
    return wgs84;
}

} // namespace kladomer
