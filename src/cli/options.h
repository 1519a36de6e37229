#pragma once
// The command line's options and mode words, each declared once in a table
// that drives the parsing, the usage text and the check of the manual page
// and the completion.  Adding an option is one row of the option table and,
// when it carries something new, a typed member of Request, AreaOptions or
// GlobalOptions that its row sets and the command that uses it reads; the
// row's place says where the option may stand and for which command.
//
// The parsing follows GNU tools: a long option's value after "=" or as the
// next word ("--format=tsv", "--format tsv"), a short option's value joined
// or as the next word ("-oFILE", "-o FILE"), and "--" ending the options.
// Options stand before, among and after the mode word and its values, as
// GNU's getopt permutes them; after the mode word a word that starts with a
// dash and a digit or a decimal mark is a negative number, not an option.

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "compute/compute.h"
#include "export/sheetrings.h"
#include "input/readinput.h"
#include "report/numberformat.h"

namespace kladomer::cli {

enum class ColourMode { Auto, Always, Never };

/// The formats of standard output.
enum class OutputFormat { Report, Tsv, Json, GeoJson };

/// A point given in another system, read when the run starts.
struct OtherSystemPoint {
    bool wgs84 = true;   ///< WGS 84 text, otherwise EPSG:5514 E N
    std::string text;    ///< the WGS 84 words joined by single blanks
    std::string easting, northing;
};

/// What the mode word asks for.
enum class Command {
    None,  ///< no mode word: the command line of a batch
    Point, ///< sjtsk, geo, wgs84, epsg5514: the sheets that hold a point
    Sheet, ///< sheet: a sheet by its designation, with its kin
    Area,  ///< area: every sheet that meets an area
};

/// The options of `area`, their values read when the option is.
struct AreaOptions {
    std::vector<int> scales;  ///< --scale: empty for every scale
    std::string polygonFile;  ///< --polygon
    std::string polygonCrs;   ///< --polygon-crs: "", "wgs84" or "epsg5514"
    std::optional<std::uint64_t> maxSheets; ///< --max-sheets
    /// The first of these options as it was typed ("--scale=1000"), for
    /// the message that it belongs to `area` alone; empty when none was.
    std::string firstGiven;

    bool Given() const { return !firstGiven.empty(); }
};

/// What one argument set asks for: the command line, or a batch line on top
/// of the command line's.
struct Request {
    Command command = Command::None;
    SeriesSelection series;
    bool ferro = false;
    bool wgs84Echo = false;
    bool s42Datum = false; ///< the IMW section on Pulkovo 1942(83)
    std::optional<InputPanel> panel;       ///< a point's fields, for Command::Point
    std::optional<OtherSystemPoint> other; ///< a wgs84 or epsg5514 point
    std::string input;                     ///< the mode word and its values, as typed
    std::optional<std::string> pointId;    ///< the name or id of a point read from a file
    /// The words after `sheet` or `area`.
    std::vector<std::string> values;
    AreaOptions area;
};

/// Options that only the command line itself may carry.
struct GlobalOptions {
    ColourMode colour = ColourMode::Auto;
    bool batch = false;
    bool help = false;
    bool version = false;
    std::optional<OutputFormat> format; ///< --format; none: the report
    int jobs = 0; ///< 0: one per processor
    std::string output;  ///< --output: a GIS file instead of standard output
    std::string driver;  ///< --driver: its GDAL driver, otherwise from the name
    /// --crs: EPSG:4326 or EPSG:5514; none: the driver's default
    std::optional<sheetexport::RingCrs> crs;
    bool unique = false; ///< --unique: each sheet once, with the lines in it
    std::string points;  ///< --points: the points read from a GIS file
};

struct ParseError {
    std::string message;
};

/// Where an option may stand.
enum class OptionPlace {
    Anywhere,        ///< on the command line and on a batch line
    CommandLineOnly, ///< on the command line only
    AreaOnly,        ///< anywhere, for `area` alone (AreaOptions)
};

/// One option of the command line.
struct OptionDefinition {
    std::string_view name; ///< the long name with its dashes: "--format"
    char shortName;        ///< 'o' for -o; 0 for none
    /// The value as the usage shows it: a placeholder ("N", "FILE") or the
    /// accepted words joined by '|' ("auto|always|never"); empty for an
    /// option without value.
    std::string_view value;
    /// The usage text; further lines after '\n'.
    std::string_view help;
    OptionPlace place;
    /// Applies the option with its value (empty for an option without
    /// value); an error message, or none.
    std::optional<std::string> (*apply)(std::string_view value, Request& request,
                                        GlobalOptions& globals);

    /// Whether the value is one of listed words rather than a placeholder.
    bool valueIsWordList() const;
};

/// Every option, in the order of the usage text.
std::span<const OptionDefinition> Options();

/// One mode word: the word that ends the options and the values after it.
struct ModeDefinition {
    std::string_view word;   ///< "sjtsk"
    std::string_view values; ///< the values as the usage shows them: "Y X"
    /// Reads the values after the word into `request`; an error, or none.
    std::optional<ParseError> (*read)(const std::vector<std::string>& values, Request& request);
};

/// Every mode word, in the order of the usage text.
std::span<const ModeDefinition> Modes();

/// The "--name[=VALUE]" lines of the options of the usage text.
std::string OptionsUsage();

/// A number typed in the locale's format, or with the other decimal mark
/// (a full stop where the locale has a comma, or the reverse), given back
/// with the locale's mark; the text as it stands when neither reads.  For
/// the EPSG:5514 coordinates GIS programs print with a full stop under any
/// locale.
std::string WithEitherDecimalMark(const std::string& text, const RegionalSeparators& separators);

/// Reads one argument set into `request`; options of `globals` are allowed
/// only when `globals` is given (the command line, not a batch line).
std::optional<ParseError> ParseArguments(const std::vector<std::string>& args, Request& request,
                                         GlobalOptions* globals);

/// The message for an argument set without a mode word: "chybí sjtsk, geo,
/// wgs84, epsg5514, sheet nebo area", the words of the mode table.
std::string MissingModeMessage();

/// The message for an option of `area` given to another command, or none.
std::optional<std::string> MisplacedAreaOption(const Request& request);

} // namespace kladomer::cli
