/*
 * Turns a list of words into a Request and, for the command line itself, GlobalOptions, driven by
 * two constant tables: option rows and mode rows. ParseArguments walks the words once, runs the
 * function of each option's row as it meets it, and calls the reader of the mode word only after
 * the last word, so a reader sees the options wherever they stood. Errors travel as finished Czech
 * messages in an optional, where an empty optional means success. Parsing writes straight into the
 * caller's objects, so after an error they still hold what the earlier options set. The usage text
 * and the missing-mode message come from the same tables, and MisplacedAreaOption is a check for
 * after the parse, when the command is known.
 */
#include "cli/options.h"

#include <algorithm>
#include <array>
#include <utility>

#include "export/gisformats.h"
#include "gis/gisfile.h"
#include "input/texttonumber.h"
#include "cli/seriesoptions.h"
#include "input/typedtext.h"
#include "series/table.h"

namespace kladomer::cli {
namespace {

using Apply = std::optional<std::string> (*)(std::string_view, Request&, GlobalOptions&);

// Success in the convention of the table's functions: they return an error message, so an empty
// optional is the good outcome.
constexpr std::optional<std::string> Ok() { return std::nullopt; }

/// A whole number from 1 to `largest`, or the reason why not: not a
/// positive whole number, or too large.
std::optional<std::uint64_t> PositiveInteger(std::string_view option, std::string_view text,
                                             std::uint64_t largest, std::string& error)
{
    // The whole text is scanned even after the number has grown too large, so that "99999x" is
    // reported as not a number rather than as too large.
    std::uint64_t value = 0;
    bool tooLarge = false;
    bool digits = !text.empty();
    for (const char c : text) {
        if (c < '0' || c > '9') {
            digits = false;
            break;
        }
        const auto digit = static_cast<std::uint64_t>(c - '0');
        // The test is made before multiplying, so value * 10 + digit can neither pass `largest`
        // nor wrap around. With 1024 as the limit, "1024" reaches value 102 and digit 4: (1024 -
        // 4) / 10 is 102, so it is taken. For "1025", (1024 - 5) / 10 is 101, less than 102, so it
        // is too large. `largest` must be at least 9, or the unsigned subtraction could wrap.
        if (value > (largest - digit) / 10)
            tooLarge = true;
        else
            value = value * 10 + digit;
    }
    // Empty text, a sign, a blank or a decimal mark all end here, and so does "0" or "000";
    // leading zeros before another digit are accepted, so "007" is 7.
    if (!digits || (!tooLarge && value == 0)) {
        error = "volba " + std::string(option) + " čeká kladné celé číslo: " + QuoteTypedText(text);
        return std::nullopt;
    }
    if (tooLarge) {
        error = "hodnota volby " + std::string(option) + " je příliš velká (nejvýš " + std::to_string(largest)
                + "): " + QuoteTypedText(text);
        return std::nullopt;
    }
    return value;
}

/// The largest count of threads taken.
constexpr std::uint64_t MostJobs = 1024;
/// The largest bound on the sheets of `area`.
constexpr std::uint64_t MostSheets = 1'000'000'000'000;
/// The largest scale denominator.
constexpr int LargestScale = 99'999'999;

std::string UnknownValue(std::string_view option, std::string_view value)
{
    // Quotes only the value and names the option by its long form, whichever form was typed.
    return "neznámá hodnota volby " + std::string(option) + ": " + QuoteTypedText(value);
}

// An option whose value is one of a few words, each standing for a value of
// the setting it fills; any other word is refused, naming the option.
template <typename Value, std::size_t Count, typename Setting>
std::optional<std::string> Choose(std::string_view option, std::string_view value,
                                  const std::array<std::pair<std::string_view, Value>, Count>& words,
                                  Setting& setting)
{
    // The comparison is exact and case matters, so "TSV" is refused where "tsv" is taken. The
    // setting is written only on a match; a refused word leaves the earlier value in place.
    for (const auto& [word, meaning] : words)
        if (value == word) {
            setting = meaning;
            return Ok();
        }
    return UnknownValue(option, value);
}

// The count in the type has to equal the number of rows: a larger one would add an empty word,
// which the empty value of "--color=" would then match. The words are repeated in the value column
// of the option table, so the two have to change together.
constexpr std::array<std::pair<std::string_view, ColourMode>, 3> ColourWords = {{
    {"auto", ColourMode::Auto},
    {"always", ColourMode::Always},
    {"never", ColourMode::Never},
}};

// Goes with the value column of the --format row, which the usage shows; a word added only here
// would be accepted but not listed.
constexpr std::array<std::pair<std::string_view, OutputFormat>, 4> FormatWords = {{
    {"report", OutputFormat::Report},
    {"tsv", OutputFormat::Tsv},
    {"json", OutputFormat::Json},
    {"geojson", OutputFormat::GeoJson},
}};

// An option without value bound to the flag it sets.
template <bool Request::*Flag>
std::optional<std::string> SetFlag(std::string_view, Request& r, GlobalOptions&)
{
    // The flag is only switched on, and no row of the table switches it off again, so repeating
    // the option changes nothing.
    r.*Flag = true;
    return Ok();
}

// The same for a member of GlobalOptions. The member is a template argument so that each flag gets
// a plain function of its own, which a row of the constant table can point to.
template <bool GlobalOptions::*Flag>
std::optional<std::string> SetGlobalFlag(std::string_view, Request&, GlobalOptions& g)
{
    g.*Flag = true;
    return Ok();
}

// The option of a map series, from its row in the command line's table of
// series.
template <std::size_t Row>
constexpr OptionDefinition OptionOfSeries()
{
    // The row number has to be a template argument: the lambda becomes a plain function pointer
    // and so can capture nothing, but it can use a compile-time constant.
    return {SeriesOptions[Row].option, 0, "", SeriesOptions[Row].usage, OptionPlace::Anywhere,
            [](std::string_view, Request& r, GlobalOptions&) {
                Select(r.series, SeriesOptions[Row].series);
                return Ok();
            }};
}

// A scale denominator: digits, optionally after "1:", blanks inside allowed
// as the report writes them ("1:1 000").
std::optional<std::string> ApplyScale(std::string_view value, Request& r, GlobalOptions&)
{
    // Built before the loop because several checks return it; it quotes the whole list, not only
    // the piece that failed.
    const std::string bad = "volba --scale čeká jmenovatele měřítek, např. --scale=1000,2000: " + QuoteTypedText(value);
    std::size_t start = 0;
    // The bound is <= so that an empty piece at the end is still visited and refused: "1000," has
    // size 5, its comma is at 4, and the next start of 5 gives an empty text without digits. The
    // same pass refuses a wholly empty value. After the last piece, `start` is size + 1 and the
    // loop ends.
    while (start <= value.size()) {
        const std::size_t comma = std::min(value.find(',', start), value.size());
        std::string_view text = value.substr(start, comma - start);
        // The prefix counts only at the very start of a piece; a colon anywhere else is refused by
        // the digit check below.
        if (text.starts_with("1:"))
            text.remove_prefix(2);
        long long scale = 0;
        bool any = false;
        for (const char c : text) {
            if (c == ' ')
                continue;
            if (c < '0' || c > '9')
                return bad;
            // Held at one above the limit, so a digit string of any length cannot overflow and
            // still shows as too large after the loop. For "1:1 000" the prefix is gone, the blank
            // is skipped and the digits build 1, 10, 100, 1000.
            scale = std::min<long long>(scale * 10 + (c - '0'), LargestScale + 1LL);
            any = true;
        }
        if (!any)
            return bad;
        if (scale > LargestScale)
            return "měřítko volby --scale je příliš velké (nejvýš 1:" + std::to_string(LargestScale)
                   + "): " + QuoteTypedText(value);
        // Scales are appended, so a second --scale extends the list instead of replacing it. The
        // pieces before a refused one have already been added when the error returns.
        r.area.scales.push_back(static_cast<int>(scale));
        start = comma + 1;
    }
    return Ok();
}

std::optional<std::string> ApplyPolygon(std::string_view value, Request& r, GlobalOptions&)
{
    // An empty polygonFile is also the state without the option, so an empty value has to be
    // refused here to keep the two apart. The file is not opened at this point.
    if (value.empty())
        return std::string("volba --polygon čeká jméno souboru");
    r.area.polygonFile = std::string(value);
    return Ok();
}

std::optional<std::string> ApplyPolygonCrs(std::string_view value, Request& r, GlobalOptions&)
{
    // Lower case only, and stored as typed, so the code that reads polygonCrs can meet just these
    // two words or the empty default.
    if (value != "wgs84" && value != "epsg5514")
        return "volba --polygon-crs čeká wgs84 nebo epsg5514: " + QuoteTypedText(value);
    r.area.polygonCrs = std::string(value);
    return Ok();
}

std::optional<std::string> ApplyMaxSheets(std::string_view value, Request& r, GlobalOptions&)
{
    std::string error;
    const auto bound = PositiveInteger("--max-sheets", value, MostSheets, error);
    if (!bound)
        return error;
    // Set only after the number has passed; without the option the optional stays empty and the
    // default is left to the code that uses it.
    r.area.maxSheets = *bound;
    return Ok();
}

// The rows of the series are written out by number in the option table. A series added to
// SeriesOptions stops the build here until it has its own OptionOfSeries row and this count is
// raised.
static_assert(SeriesOptions.size() == 4, "one option row per series below");

std::optional<std::string> NonEmptyPath(std::string_view option, std::string_view value,
                                        std::string& target)
{
    // Reached by "--output=" or by an empty word after the option. The target strings are empty by
    // default, so an empty name would look like an option that was not given.
    if (value.empty())
        return "volba " + std::string(option) + " čeká jméno souboru";
    target = value;
    return Ok();
}

/// The help of --output: the extensions that choose the driver, from the
/// table of GIS formats.
constexpr void OutputHelp(gisformats::TextSink& text)
{
    // The line break splits the help into lines; OptionsUsage indents each line after the first,
    // so no blanks belong here.
    text << "listy a body do souboru GIS (ovladač podle přípony:\n";
    gisformats::ExtensionList(text);
    text << ")";
}

/// The help of --crs: the formats written in WGS 84 when no system is asked
/// for ("pro .kml, .geojson a .csv EPSG:4326"), the others in S-JTSK.
constexpr void CrsHelp(gisformats::TextSink& text)
{
    // The formats are counted first because the separator depends on whether the one being written
    // is the last. With three of them the separators are nothing, ", " and " a ".
    std::size_t count = 0;
    for (const gisformats::GisFormat& format : gisformats::GisFormats)
        count += format.defaultCrs == sheetexport::RingCrs::Wgs84;
    text << "souřadnicový systém souboru --output (výchozí: EPSG:5514,\npro ";
    std::size_t written = 0;
    for (const gisformats::GisFormat& format : gisformats::GisFormats) {
        if (format.defaultCrs != sheetexport::RingCrs::Wgs84)
            continue;
        // Only the first extension of a format is named, even where it has several.
        text << (written == 0 ? "" : written + 1 == count ? " a " : ", ") << format.extensions.front();
        ++written;
    }
    text << " EPSG:4326)";
}

// The order of the rows is the order of the usage text. Names and short names have to be unique,
// since the lookups return the first match. An empty value column means that the option takes no
// value, and the parser relies on it. The functions are captureless lambdas or plain functions,
// which lets the whole table be a compile-time constant.
constexpr OptionDefinition OptionTable[] = {
    OptionOfSeries<0>(),
    OptionOfSeries<1>(),
    OptionOfSeries<2>(),
    OptionOfSeries<3>(),
    {"--all", 0, "", "všechny čtyři řady", OptionPlace::Anywhere,
     [](std::string_view, Request& r, GlobalOptions&) {
         // Goes through SeriesTable rather than naming the series, so a new row there is covered
         // as well; only the help text states the number.
         for (const SeriesRow& row : SeriesTable)
             Select(r.series, row.series);
         return Ok();
     }},
    {"--ferro", 0, "", "zeměpisná délka je počítána od Ferra", OptionPlace::Anywhere,
     SetFlag<&Request::ferro>},
    {"--wgs84", 0, "", "výpis bodu doplní souřadnicemi WGS 84", OptionPlace::Anywhere,
     SetFlag<&Request::wgs84Echo>},
    {"--s42", 0, "", "listy S-42 na Pulkovo 1942(83) (PROJ, EPSG:5239 a EPSG:15998)", OptionPlace::Anywhere,
     SetFlag<&Request::s42Datum>},
    {"--color", 0, "auto|always|never", "barvy (auto: jen na terminálu)", OptionPlace::CommandLineOnly,
     [](std::string_view v, Request&, GlobalOptions& g) { return Choose("--color", v, ColourWords, g.colour); }},
    {"--batch", 0, "", "jedna sada argumentů na řádek standardního vstupu", OptionPlace::CommandLineOnly,
     SetGlobalFlag<&GlobalOptions::batch>},
    {"--format", 0, "report|tsv|json|geojson",
     "výstup: protokol (výchozí), listy jako\n"
     "text s tabulátory, JSON Lines nebo GeoJSON (WGS 84)",
     OptionPlace::CommandLineOnly,
     [](std::string_view v, Request&, GlobalOptions& g) { return Choose("--format", v, FormatWords, g.format); }},
    {"--output", 'o', "FILE", gisformats::FixedText<OutputHelp>::view(),
     OptionPlace::CommandLineOnly,
     [](std::string_view v, Request&, GlobalOptions& g) { return NonEmptyPath("--output", v, g.output); }},
    {"--driver", 0, "NAME", "ovladač GDAL souboru --output, např. GPKG", OptionPlace::CommandLineOnly,
     [](std::string_view v, Request&, GlobalOptions& g) -> std::optional<std::string> {
         if (v.empty())
             return std::string("volba --driver čeká jméno ovladače");
         g.driver = v;
         return Ok();
     }},
    {"--crs", 0, "EPSG:4326|EPSG:5514", gisformats::FixedText<CrsHelp>::view(),
     OptionPlace::CommandLineOnly,
     [](std::string_view v, Request&, GlobalOptions& g) -> std::optional<std::string> {
         // Refused with a longer message, because these words are valid for --polygon-crs and are
         // easily given to the wrong option.
         if (v == "wgs84" || v == "epsg5514") // the words of the polygon file's system
             return UnknownValue("--crs", v) + " (--crs je systém souboru --output; systém souboru --polygon "
                                              "udává --polygon-crs)";
         // Written as GIS programs write it, in any letter case.
         std::string upper(v);
         // Changes only a to z, independent of the locale, so "epsg:4326" becomes "EPSG:4326" and
         // the bytes of UTF-8 letters stay as they are.
         for (char& c : upper)
             c = static_cast<char>(c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c);
         g.crs = gis::ParseCrs(upper);
         if (!g.crs)
             return UnknownValue("--crs", v);
         return Ok();
     }},
    {"--unique", 0, "", "každý list souboru --output jednou, s řádky bodů v něm",
     OptionPlace::CommandLineOnly,
     SetGlobalFlag<&GlobalOptions::unique>},
    {"--points", 'p', "FILE", "body ze souboru GIS (GeoPackage, Shapefile, GeoJSON,\n"
                            "GPX, CSV se sloupci lat/lon, E/N, X/Y nebo Y/X)",
     OptionPlace::CommandLineOnly,
     [](std::string_view v, Request&, GlobalOptions& g) { return NonEmptyPath("--points", v, g.points); }},
    {"--jobs", 'j', "N", "počet vláken dávky (výchozí: počet procesorů)", OptionPlace::CommandLineOnly,
     [](std::string_view v, Request&, GlobalOptions& g) -> std::optional<std::string> {
         std::string error;
         const auto jobs = PositiveInteger("--jobs", v, MostJobs, error);
         if (!jobs)
             return error;
         // The cast cannot lose anything, as the value is at most MostJobs. Zero is refused above,
         // so in `jobs` it keeps its meaning of no choice made.
         g.jobs = static_cast<int>(*jobs);
         return Ok();
     }},
    {"--scale", 0, "N[,N…]", "area: jen listy těchto měřítek (např. --scale=1000,2000)", OptionPlace::AreaOnly,
     ApplyScale},
    {"--polygon", 0, "SOUBOR", "area: oblast ze souboru GeoJSON, WKT nebo GIS", OptionPlace::AreaOnly,
     ApplyPolygon},
    {"--polygon-crs", 0, "wgs84|epsg5514", "area: systém souboru --polygon, který to sám neříká",
     OptionPlace::AreaOnly, ApplyPolygonCrs},
    {"--max-sheets", 0, "N", "area: nejvýš N listů (výchozí 2000000), jinak odmítnuto", OptionPlace::AreaOnly,
     ApplyMaxSheets},
    {"--help", 'h', "", "tento přehled", OptionPlace::CommandLineOnly,
     SetGlobalFlag<&GlobalOptions::help>},
    {"--version", 0, "", "verze programu", OptionPlace::CommandLineOnly,
     SetGlobalFlag<&GlobalOptions::version>},
};

// Reads a one-letter hemisphere in either case. `isSecond` is written only when the letter is one
// of the two, and becomes true for the second, which the callers use as south or west.
bool Hemisphere(std::string_view word, char first, char second, bool& isSecond)
{
    if (word.size() != 1)
        return false;
    // Clearing bit 0x20 turns 's' (0x73) into 'S' (0x53) and leaves 'S' alone; no other byte gives
    // the same result, so the two comparisons accept just the letter in both cases.
    const char c = static_cast<char>(word[0] & ~0x20); // upper case of an ASCII letter
    if (c == first) {
        isSecond = false;
        return true;
    }
    if (c == second) {
        isSecond = true;
        return true;
    }
    return false;
}

// Checks only the number of values. The texts go into the panel as typed, and whether they are
// numbers is not decided here.
std::optional<ParseError> ReadSjtsk(const std::vector<std::string>& values, Request& request)
{
    if (values.size() != 2)
        return ParseError{"sjtsk čeká dvě čísla: Y X"};
    InputPanel panel;
    panel.mode = InputMode::Sjtsk;
    panel.yText = values[0];
    panel.xText = values[1];
    request.command = Command::Point;
    request.panel = std::move(panel);
    return std::nullopt;
}

std::optional<ParseError> ReadGeographic(const std::vector<std::string>& values, Request& request)
{
    // Five values or seven are refused too: seconds and hemisphere letters cannot be left out,
    // because the fields are taken by position.
    if (values.size() != 8)
        return ParseError{"geo čeká osm hodnot: LAT_D LAT_M LAT_S S|J LON_D LON_M LON_S V|Z"};
    InputPanel panel;
    panel.mode = InputMode::Geographic;
    panel.latDeg = values[0];
    panel.latMin = values[1];
    panel.latSec = values[2];
    panel.lonDeg = values[4];
    panel.lonMin = values[5];
    panel.lonSec = values[6];
    // The panel is a local object until both letters have passed, so a refused hemisphere leaves
    // the command and the panel of the request untouched.
    if (!Hemisphere(values[3], 'S', 'J', panel.south))
        return ParseError{"polokoule šířky musí být S nebo J: " + QuoteTypedText(values[3])};
    if (!Hemisphere(values[7], 'V', 'Z', panel.west))
        return ParseError{"polokoule délky musí být V nebo Z: " + QuoteTypedText(values[7])};
    request.command = Command::Point;
    request.panel = std::move(panel);
    return std::nullopt;
}

std::optional<ParseError> ReadWgs84(const std::vector<std::string>& values, Request& request)
{
    if (values.empty())
        return ParseError{"wgs84 čeká souřadnice, např. 50.0875N 14.4214E"};
    OtherSystemPoint other;
    // Joins the words again, so a coordinate typed with blanks needs no quotes: the words 50.0875N
    // and 14.4214E become "50.0875N 14.4214E". The text is not interpreted here.
    for (const std::string& value : values)
        other.text += (other.text.empty() ? "" : " ") + value;
    request.command = Command::Point;
    // A point request carries a panel even when the point is in another system; it stays blank,
    // and `other` holds what was typed.
    request.panel = InputPanel{};
    request.other = other;
    return std::nullopt;
}

std::optional<ParseError> ReadEpsg5514(const std::vector<std::string>& values, Request& request)
{
    if (values.size() != 2)
        return ParseError{"epsg5514 čeká dvě čísla: E N"};
    request.command = Command::Point;
    request.panel = InputPanel{};
    // Filled by position, so the order of the members of OtherSystemPoint matters: not WGS 84, no
    // text, then easting and northing.
    request.other = OtherSystemPoint{false, {}, values[0], values[1]};
    return std::nullopt;
}

// `sheet` takes the rest as the designation.
std::optional<ParseError> ReadSheet(const std::vector<std::string>& values, Request& request)
{
    if (values.empty())
        return ParseError{"sheet čeká označení listu, např. Praha 7-1/41"};
    request.command = Command::Sheet;
    request.values = values;
    return std::nullopt;
}

// `area` takes a system and four numbers, or none with --polygon (its
// options come through the option table wherever they stand).
std::optional<ParseError> ReadArea(const std::vector<std::string>& values, Request& request)
{
    request.command = Command::Area;
    request.values = values;
    // Given() can be trusted here because the reader runs after all the options have been applied,
    // including those after the word `area`. The system word and the number of values are not
    // checked at this point.
    if (values.empty() && !request.area.Given())
        return ParseError{"area čeká oblast: sjtsk|epsg5514|wgs84 a čtyři čísla, nebo --polygon=SOUBOR"};
    return std::nullopt;
}

// The order is that of the usage and of the word lists in the messages. Each reader gets the
// values without the mode word and sets `command` itself.
constexpr ModeDefinition ModeTable[] = {
    {"sjtsk", "Y X", ReadSjtsk},
    {"geo", "LAT_D LAT_M LAT_S S|J LON_D LON_M LON_S V|Z", ReadGeographic},
    {"wgs84", "TEXT…", ReadWgs84},
    {"epsg5514", "E N", ReadEpsg5514},
    {"sheet", "OZNAČENÍ…", ReadSheet},
    {"area", "sjtsk|epsg5514|wgs84 MIN1 MIN2 MAX1 MAX2 | --polygon=SOUBOR", ReadArea},
};

// The word has to match in full and in lower case; null tells the parser that the word is unknown.
const ModeDefinition* FindMode(std::string_view word)
{
    for (const ModeDefinition& mode : ModeTable)
        if (mode.word == word)
            return &mode;
    return nullptr;
}

// Exact names only: a shortened form such as "--form" finds nothing, unlike with getopt_long.
const OptionDefinition* FindLong(std::string_view name)
{
    for (const OptionDefinition& option : OptionTable)
        if (option.name == name)
            return &option;
    return nullptr;
}

const OptionDefinition* FindShort(char name)
{
    // Rows without a short name hold 0, and the first test keeps a zero character in the input
    // from matching them.
    for (const OptionDefinition& option : OptionTable)
        if (option.shortName != 0 && option.shortName == name)
            return &option;
    return nullptr;
}

/// The column where the text of an option starts in the usage.
constexpr std::size_t HelpColumn = 19;

} // namespace

std::string WithEitherDecimalMark(const std::string& text, const RegionalSeparators& separators)
{
    // The locale's own reading comes first, so a text that already reads as a number is never
    // reinterpreted with the other mark.
    if (TextToNumber(text, separators))
        return text;
    // With a decimal comma, "743000.5" fails as it stands, the full stop is tried, and "743000,5"
    // is returned if it reads. A mark found twice is passed over, since it cannot be a decimal
    // mark. If the locale's mark is neither of the two, both are tried.
    for (const std::string_view mark : {".", ","}) {
        if (mark == separators.decimal)
            continue;
        const std::size_t at = text.find(mark);
        if (at == std::string::npos || text.find(mark, at + 1) != std::string::npos)
            continue;
        std::string local = text;
        local.replace(at, mark.size(), separators.decimal);
        if (TextToNumber(local, separators))
            return local;
    }
    return text;
}

bool OptionDefinition::valueIsWordList() const
{
    // Relies on a rule of the table: a placeholder such as "FILE" or "N[,N…]" contains no '|'. The
    // value of --crs, "EPSG:4326|EPSG:5514", counts as a list.
    return value.find('|') != std::string_view::npos;
}

std::span<const OptionDefinition> Options() { return OptionTable; }

std::span<const ModeDefinition> Modes() { return ModeTable; }

std::string OptionsUsage()
{
    std::string text;
    for (const OptionDefinition& option : OptionTable) {
        std::string left = "  ";
        if (option.shortName != 0) {
            left += '-';
            left += option.shortName;
            left += ", ";
        }
        left += option.name;
        if (!option.value.empty()) {
            left += '=';
            left += option.value;
        }
        // At least two blanks separate the option from its text. "  -j, --jobs=N" has 14
        // characters and gets 5 blanks to reach column 19; "  -o, --output=FILE" has 19, so it
        // takes three blanks and its text starts further right.
        if (left.size() + 2 <= HelpColumn)
            left.append(HelpColumn - left.size(), ' ');
        else
            left += "   ";
        text += left;
        std::string_view help = option.help;
        // Runs once even for a help text without a line break: substr with npos takes all that is
        // left. The indent is added only when another line follows, so no line ends in blanks from
        // here.
        for (;;) {
            const std::size_t end = help.find('\n');
            text += help.substr(0, end);
            text += '\n';
            if (end == std::string_view::npos)
                break;
            help.remove_prefix(end + 1);
            text.append(HelpColumn, ' ');
        }
    }
    return text;
}

namespace {

/// A word after the mode word that is one of its values although it starts
/// with a dash: a negative number ("-743000", "-.5", "-,5").
bool NegativeNumber(std::string_view word)
{
    // Looks only at the second character; the rest is left to the code that reads the value, so
    // "-5abc" also counts as a value.
    return word.size() >= 2 && word[0] == '-' && ((word[1] >= '0' && word[1] <= '9') || word[1] == '.' || word[1] == ',');
}

std::string ModeWords()
{
    // The plain list for the error after "--": "sjtsk, geo, wgs84, epsg5514, sheet, area".
    std::string words;
    for (const ModeDefinition& m : ModeTable)
        words += (words.empty() ? "" : ", ") + std::string(m.word);
    return words;
}

} // namespace

std::string MissingModeMessage()
{
    std::string text = "chybí ";
    for (std::size_t i = 0; i < std::size(ModeTable); ++i) {
        if (i > 0)
            text += i + 1 == std::size(ModeTable) ? " nebo " : ", ";
        text += ModeTable[i].word;
    }
    return text;
}

std::optional<std::string> MisplacedAreaOption(const Request& request)
{
    // Without a mode word the options of `area` are let through, as the command line of a batch
    // may carry them for its lines. The result depends on `command`, so this has to be called
    // after ParseArguments.
    if (!request.area.Given() || request.command == Command::Area || request.command == Command::None)
        return std::nullopt;
    return "volba " + QuoteTypedText(request.area.firstGiven) + " platí jen pro area";
}

std::optional<ParseError> ParseArguments(const std::vector<std::string>& args, Request& request,
                                         GlobalOptions* globals)
{
    // Options and the mode word with its values in any order, as GNU's
    // getopt permutes them: a word that starts with a dash is an option
    // (after the mode word, unless it is a negative number), every other
    // word is the mode word or, after it, one of its values; "--" ends the
    // options.
    GlobalOptions unused;
    // Once set, every further word goes to the mode word or its values, even one that starts with
    // a dash or is a second "--".
    bool optionsEnded = false;
    const ModeDefinition* mode = nullptr;
    std::vector<std::string> words; // the mode word and its values
    words.reserve(args.size());
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        if (!optionsEnded && a == "--") {
            optionsEnded = true;
            continue;
        }
        // A number with a minus is a value only once the mode word has been seen; before it, "-5"
        // is looked up as an option and refused. A single "-" is too short to be an option and is
        // treated as an ordinary word.
        const bool optionLike = a.size() >= 2 && a[0] == '-' && !(mode && NegativeNumber(a));
        if (optionsEnded || !optionLike) {
            // The first ordinary word has to be a mode word, which guarantees that words[0] is the
            // mode word whenever `mode` is set. Later words are not looked up, so a value may be
            // spelled like a mode word.
            if (!mode) {
                mode = FindMode(a);
                if (!mode) {
                    if (optionsEnded)
                        return ParseError{"po -- čeká slovo " + ModeWords() + ": " + QuoteTypedText(a)};
                    return ParseError{"neznámá volba nebo slovo: " + QuoteTypedText(a)};
                }
            }
            words.push_back(a);
            continue;
        }
        const OptionDefinition* option = nullptr;
        std::optional<std::string> value; // given with the option itself
        if (a.starts_with("--")) {
            // Splits at the first '=', so the value may contain more of them. Without one,
            // `equals` is npos and substr takes the whole word as the name.
            const std::size_t equals = a.find('=');
            option = FindLong(std::string_view(a).substr(0, equals));
            if (equals != std::string::npos)
                value = a.substr(equals + 1);
        } else if (a[1] != '-') {
            option = FindShort(a[1]);
            // "-oFILE" gives the value "FILE", and "-o=FILE" gives "=FILE", since everything after
            // the letter belongs to the value. "-hx" is refused as unknown.
            if (option && a.size() > 2) {
                if (option->value.empty())
                    option = nullptr; // no bundles of options without values
                else
                    value = a.substr(2);
            }
        }
        // On a batch line `globals` is null and the options of the command line alone are reported
        // like unknown ones. The rows that get past this test write only to the request, so
        // `unused` merely fills the third parameter.
        if (!option || (option->place == OptionPlace::CommandLineOnly && !globals))
            return ParseError{"neznámá volba nebo slovo: " + QuoteTypedText(a)};
        // An optional is used to tell "--all=" from "--all": the first has a value, though an
        // empty one, and is refused.
        if (option->value.empty() && value)
            return ParseError{"volba " + std::string(option->name) + " nemá hodnotu: " + QuoteTypedText(a)};
        if (!option->value.empty() && !value) {
            if (i + 1 == args.size())
                return ParseError{"volba " + std::string(option->name) + " čeká hodnotu "
                                  + std::string(option->value)};
            // The next word is taken whatever it looks like, as getopt does: in "--jobs --batch"
            // the value of --jobs is "--batch", which its number check then refuses. The increment
            // keeps the loop from reading that word again.
            value = args[++i];
        }
        // Options take effect from left to right, so for a single setting the last one wins. Every
        // AreaOnly row has to take a value, because the record of the first such option below
        // reads `value` directly; it joins the two with '=', even when they were typed as separate
        // words.
        if (auto error = option->apply(value.value_or(std::string()), request, globals ? *globals : unused))
            return ParseError{std::move(*error)};
        // The first option of `area`, as typed, for the message that it
        // belongs to `area` alone.
        if (option->place == OptionPlace::AreaOnly && !request.area.Given())
            request.area.firstGiven = std::string(option->name) + "=" + *value;
    }
    // Not an error here: the options have been applied, and the caller decides whether a missing
    // mode word is allowed. `input` keeps its earlier content in this case.
    if (!mode)
        return std::nullopt; // no mode word
    std::size_t length = words.size();
    for (const std::string& word : words)
        length += word.size();
    // Replaces anything left from an earlier argument set. It is filled before the reader runs, so
    // it holds the typed words even when the reader refuses them. The options are not part of it.
    request.input.clear();
    request.input.reserve(length);
    for (std::size_t k = 0; k < words.size(); ++k) {
        if (k > 0)
            request.input += ' ';
        request.input += words[k];
    }
    // words has at least the mode word at this point, so begin() + 1 is valid; a mode word on its
    // own gives the reader an empty list.
    const std::vector<std::string> values(words.begin() + 1, words.end());
    return mode->read(values, request);
}

} // namespace kladomer::cli
