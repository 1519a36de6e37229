#include "cli/cli.h"

#include <istream>
#include <optional>
#include <ostream>
#include <sstream>
#include <string_view>

#include "cli/batch.h"
#include "cli/descriptorstreams.h"
#include "cli/output.h"
#include "compute/compute.h"
#include "compute/transformedpoint.h"
#include "input/pastedpoint.h"
#include "input/typedtext.h"
#include "report/report.h"

namespace kladomer::cli {
namespace {

enum class ColourMode { Auto, Always, Never };

/// A point given in another system, read when the run starts.
struct OtherSystemPoint {
    bool wgs84 = true;   ///< WGS 84 text, otherwise EPSG:5514 E N
    std::string text;    ///< the WGS 84 words joined by single blanks
    std::string easting, northing;
};

/// What one argument set asks for.
struct Request {
    SeriesSelection series;
    bool ferro = false;
    bool wgs84Echo = false;
    std::optional<InputPanel> panel; ///< absent when no mode word was given
    std::optional<OtherSystemPoint> other; ///< a wgs84 or epsg5514 point
    std::string input;               ///< the mode word and its values, as typed
};

/// Options that only the command line itself may carry.
struct GlobalOptions {
    ColourMode colour = ColourMode::Auto;
    bool batch = false;
    bool help = false;
    bool version = false;
    OutputFormat format = OutputFormat::Report;
    int jobs = 0; ///< 0: one per processor
};

struct ParseError {
    std::string message;
};

bool Hemisphere(std::string_view word, char first, char second, bool& isSecond)
{
    if (word.size() != 1)
        return false;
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

/// A count of threads: a whole number from 1 to 1024.
std::optional<int> ParseJobs(std::string_view text)
{
    int value = 0;
    if (text.empty() || text.size() > 4)
        return std::nullopt;
    for (const char c : text) {
        if (c < '0' || c > '9')
            return std::nullopt;
        value = value * 10 + (c - '0');
    }
    if (value < 1 || value > 1024)
        return std::nullopt;
    return value;
}

/// Reads one argument set into `request`; options of `globals` are allowed
/// only when `globals` is given (the command line, not a batch line).
std::optional<ParseError> Parse(const std::vector<std::string>& args, Request& request,
                                GlobalOptions* globals)
{
    std::size_t i = 0;
    for (; i < args.size(); ++i) {
        const std::string& a = args[i];
        if (a == "sjtsk" || a == "geo" || a == "wgs84" || a == "epsg5514")
            break;
        if (a == "--gauss")
            request.series.gauss = true;
        else if (a == "--zmvm")
            request.series.smo5 = true;
        else if (a == "--orbeta")
            request.series.sjtskSheets = true;
        else if (a == "--nomenklatura")
            request.series.nomenclature = true;
        else if (a == "--all")
            request.series = {true, true, true, true};
        else if (a == "--ferro")
            request.ferro = true;
        else if (a == "--wgs84")
            request.wgs84Echo = true;
        else if (globals && a == "--batch")
            globals->batch = true;
        else if (globals && a == "--help")
            globals->help = true;
        else if (globals && a == "--version")
            globals->version = true;
        else if (globals && a.starts_with("--color=")) {
            const std::string_view value = std::string_view(a).substr(8);
            if (value == "auto")
                globals->colour = ColourMode::Auto;
            else if (value == "always")
                globals->colour = ColourMode::Always;
            else if (value == "never")
                globals->colour = ColourMode::Never;
            else
                return ParseError{"neznámá hodnota volby --color: " + QuoteTypedText(value)};
        } else if (globals && a.starts_with("--format=")) {
            const auto format = ParseOutputFormat(std::string_view(a).substr(9));
            if (!format)
                return ParseError{"neznámá hodnota volby --format: " + QuoteTypedText(a.substr(9))};
            globals->format = *format;
        } else if (globals && a.starts_with("--jobs=")) {
            const auto jobs = ParseJobs(std::string_view(a).substr(7));
            if (!jobs)
                return ParseError{"volba --jobs čeká kladné celé číslo: " + QuoteTypedText(a.substr(7))};
            globals->jobs = *jobs;
        } else
            return ParseError{"neznámá volba nebo slovo: " + QuoteTypedText(a)};
    }
    if (i == args.size())
        return std::nullopt; // no mode word
    request.input.clear();
    for (std::size_t k = i; k < args.size(); ++k)
        request.input += (k == i ? "" : " ") + args[k];

    InputPanel panel;
    const std::vector<std::string> values(args.begin() + static_cast<std::ptrdiff_t>(i) + 1, args.end());
    if (args[i] == "wgs84") {
        if (values.empty())
            return ParseError{"wgs84 čeká souřadnice, např. 50.0875N 14.4214E"};
        OtherSystemPoint other;
        for (const std::string& value : values)
            other.text += (other.text.empty() ? "" : " ") + value;
        request.panel = panel;
        request.other = other;
        return std::nullopt;
    }
    if (args[i] == "epsg5514") {
        if (values.size() != 2)
            return ParseError{"epsg5514 čeká dvě čísla: E N"};
        request.panel = panel;
        request.other = OtherSystemPoint{false, {}, values[0], values[1]};
        return std::nullopt;
    }
    if (args[i] == "sjtsk") {
        if (values.size() != 2)
            return ParseError{"sjtsk čeká dvě čísla: Y X"};
        panel.mode = InputMode::Sjtsk;
        panel.editY = values[0];
        panel.editX = values[1];
    } else {
        if (values.size() != 8)
            return ParseError{"geo čeká osm hodnot: LAT_D LAT_M LAT_S S|J LON_D LON_M LON_S V|Z"};
        panel.mode = InputMode::Geographic;
        panel.latDeg = values[0];
        panel.latMin = values[1];
        panel.latSec = values[2];
        panel.lonDeg = values[4];
        panel.lonMin = values[5];
        panel.lonSec = values[6];
        if (!Hemisphere(values[3], 'S', 'J', panel.south))
            return ParseError{"polokoule šířky musí být S nebo J: " + QuoteTypedText(values[3])};
        if (!Hemisphere(values[7], 'V', 'Z', panel.west))
            return ParseError{"polokoule délky musí být V nebo Z: " + QuoteTypedText(values[7])};
    }
    request.panel = panel;
    return std::nullopt;
}

/// Range messages and the conversion failure to standard error, one per line,
/// prefixed with the batch line number when there is one.
class StreamFeedback final : public ComputeFeedback {
public:
    StreamFeedback(std::ostream& err, std::string prefix) : err_(err), prefix_(std::move(prefix)) {}
    void RangeMessage(std::string_view text) override { err_ << prefix_ << text << '\n'; }
    void ConversionFailed(std::string_view message) override
    {
        err_ << prefix_ << ConversionErrorPrefix << message << '\n';
    }

private:
    std::ostream& err_;
    std::string prefix_;
};

/// Runs one compute command; its output is kept only when the run succeeded,
/// so that a failed run prints nothing on standard output.
LineOutput RunOnce(const Request& request, long number, std::string prefix,
                   const Environment& environment, OutputFormat format, bool colour)
{
    const auto failed = [&](std::string_view message) {
        return LineOutput{{}, prefix + std::string(message) + '\n', true};
    };
    if (format == OutputFormat::Json || format == OutputFormat::GeoJson)
        if (std::string reason = sheetexport::Wgs84Unavailable(); !reason.empty())
            return failed(reason);
    InputPanel panel = *request.panel;
    ComputeOptions options;
    options.wgs84Echo = request.wgs84Echo;
    if (request.other) {
        const OtherSystemPoint& other = *request.other;
        TransformedInput input;
        if (other.wgs84) {
            const PastedReading reading = ReadWgs84Text(other.text);
            if (!reading.point)
                return failed(reading.error);
            input = PrepareWgs84Input({reading.point->wgs84.latitude, reading.point->wgs84.longitude},
                                      environment.separators);
        } else {
            input = PrepareEpsg5514Input(other.easting, other.northing, environment.separators);
            if (!input.ok)
                return failed(std::string(ConversionErrorPrefix) + input.error);
        }
        if (!input.ok)
            return failed(input.error);
        panel = input.panel;
        options.leadingLines = std::move(input.leadingLines);
    }
    panel.ferro = request.ferro;
    RunCollector report(format, colour);
    std::ostringstream err;
    StreamFeedback feedback(err, std::move(prefix));
    LineOutput output;
    if (RunComputeCommand(panel, request.series, report, feedback, environment.separators, options))
        output.out = report.TakeOutput(number, request.input);
    else
        output.failed = true;
    output.err = std::move(err).str();
    return output;
}

std::vector<std::string> SplitAtWhiteSpace(std::string_view line)
{
    std::vector<std::string> words;
    std::size_t i = 0;
    auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\v' || c == '\f'; };
    while (i < line.size()) {
        while (i < line.size() && blank(line[i]))
            ++i;
        const std::size_t start = i;
        while (i < line.size() && !blank(line[i]))
            ++i;
        if (i > start)
            words.emplace_back(line.substr(start, i - start));
    }
    return words;
}

} // namespace

std::string UsageText()
{
    return "Použití:\n"
           "  kladomer-cli [volby] sjtsk Y X\n"
           "  kladomer-cli [volby] geo LAT_D LAT_M LAT_S S|J LON_D LON_M LON_S V|Z\n"
           "  kladomer-cli [volby] wgs84 TEXT…\n"
           "  kladomer-cli [volby] epsg5514 E N\n"
           "  kladomer-cli [volby] --batch < soubor\n"
           "Volby:\n"
           "  --gauss          Mezinárodní mapa světa, Gaussovo zobrazení a S-42\n"
           "  --zmvm           ZMVM, katastrální mapa, SMO-5 a SMH-5\n"
           "  --orbeta         ZTL, TL, ML v S-JTSK\n"
           "  --nomenklatura   nomenklatura evidenčních jednotek\n"
           "  --all            všechny čtyři řady\n"
           "  --ferro          zeměpisná délka je počítána od Ferra\n"
           "  --wgs84          výpis bodu doplní souřadnicemi WGS 84\n"
           "  --color=auto|always|never   barvy (auto: jen na terminálu)\n"
           "  --batch          jedna sada argumentů na řádek standardního vstupu\n"
           "  --format=report|tsv|json|geojson   výstup: protokol (výchozí), listy jako\n"
           "                   text s tabulátory, JSON Lines nebo GeoJSON (WGS 84)\n"
           "  --jobs=N         počet vláken dávky (výchozí: počet procesorů)\n"
           "  --help, --version\n"
           "Čísla se píší s desetinným oddělovačem podle místního nastavení.\n"
           "wgs84: souřadnice WGS 84 (GPS, webové mapy), šířka první, není-li písmeny\n"
           "  určeno jinak; desetinná tečka, např. 50.0875N, 14.4214E nebo 50°5'15\"N 14°25'17\"E;\n"
           "  polokoule N/S/E/W nebo česky S/J/V/Z (S s E/W se odmítne jako nejednoznačné).\n"
           "  Převod transformací EPSG:5239 (přesnost 1 m; ETRS89 se bere jako WGS 84).\n"
           "epsg5514: S-JTSK / Krovak East North z GIS, E N se znaménkem (Y = -E, X = -N).\n";
}

static int RunCommands(const std::vector<std::string>& args, std::istream& in, std::ostream& out,
                       std::ostream& err, const Environment& environment)
{
    Request base;
    GlobalOptions globals;
    if (const auto error = Parse(args, base, &globals)) {
        err << "kladomer-cli: " << error->message << '\n' << UsageText();
        return ExitUsage;
    }
    if (globals.help) {
        out << UsageText();
        return ExitOk;
    }
    if (globals.version) {
        out << VersionText << '\n';
        return ExitOk;
    }
    const bool colour = globals.colour == ColourMode::Always
                        || (globals.colour == ColourMode::Auto && environment.outputIsTerminal);

    if (!globals.batch) {
        if (!base.panel) {
            err << "kladomer-cli: chybí sjtsk, geo, wgs84 nebo epsg5514\n" << UsageText();
            return ExitUsage;
        }
        FormatWriter writer(globals.format);
        const LineOutput output = RunOnce(base, 1, {}, environment, globals.format, colour);
        err << output.err;
        out << writer.Begin() << writer.Next(output.out) << writer.End();
        return output.failed ? ExitConversionFailed : ExitOk;
    }

    if (base.panel) {
        err << "kladomer-cli: s volbou --batch se souřadnice čtou ze standardního vstupu\n"
            << UsageText();
        return ExitUsage;
    }
    const auto computeLine = [&](long number, const std::string& line) {
        const std::vector<std::string> words = SplitAtWhiteSpace(line);
        if (words.empty())
            return LineOutput{};
        std::string prefix = "řádek " + std::to_string(number) + ": ";
        Request request = base; // options of a line add to those of the command line
        const auto error = Parse(words, request, nullptr);
        if (error || !request.panel)
            return LineOutput{{}, prefix + (error ? error->message : std::string("chybí sjtsk, geo, wgs84 nebo epsg5514")) + '\n', true};
        return RunOnce(request, number, std::move(prefix), environment, globals.format, colour);
    };
    FormatWriter writer(globals.format);
    out << writer.Begin();
    const auto write = [&](const LineOutput& output) {
        err << output.err;
        const std::string_view text = writer.Next(output.out);
        out.write(text.data(), static_cast<std::streamsize>(text.size()));
        return static_cast<bool>(out);
    };
    int jobs = globals.jobs > 0 ? globals.jobs : ProcessorCount();
    if (jobs > MaxJobs()) {
        err << "kladomer-cli: --jobs=" << jobs << " je víc vláken, než dávce pomůže; použije se jich "
            << MaxJobs() << '\n';
        jobs = MaxJobs();
    }
    int status = RunBatchLines(in, jobs, computeLine, write) ? ExitConversionFailed : ExitOk;
    out << writer.End();
    if (in.bad()) {
        err << "kladomer-cli: standardní vstup nelze přečíst" << FailureReason(in) << '\n';
        status = ExitConversionFailed;
    }
    return status;
}

int Run(const std::vector<std::string>& args, std::istream& in, std::ostream& out,
        std::ostream& err, const Environment& environment)
{
    int status = RunCommands(args, in, out, err, environment);
    // Output that did not get written is a failure whatever came before it.
    out.flush();
    if (!out) {
        err << "kladomer-cli: standardní výstup nelze zapsat" << FailureReason(out) << '\n';
        status = ExitConversionFailed;
    }
    return status;
}

} // namespace kladomer::cli
