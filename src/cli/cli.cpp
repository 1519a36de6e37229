#include "cli/cli.h"

#include <istream>
#include <optional>
#include <ostream>
#include <sstream>
#include <string_view>

#include "cli/batch.h"
#include "cli/descriptorstreams.h"
#include "cli/options.h"
#include "cli/output.h"
#include "cli/sheetcommands.h"
#include "compute/compute.h"
#include "compute/transformedpoint.h"
#include "gis/gisfile.h"
#include "input/pastedpoint.h"
#include "input/readinput.h"
#include "input/typedtext.h"
#include "report/report.h"

namespace kladomer::cli {
namespace {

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
    const std::string& Prefix() const { return prefix_; }

private:
    std::ostream& err_;
    std::string prefix_;
};

/// Runs one compute command; its output is kept only when the run succeeded,
/// so that a failed run prints nothing on standard output.
LineOutput RunOnce(const Request& request, long number, std::string prefix,
                   const Environment& environment, const sheetexport::SheetWriter& writer)
{
    if (request.command != Command::Point) {
        LineOutput output;
        output.failed = !RunSheetCommand(request, number, prefix, environment, writer,
                                         [&](std::string_view piece) {
                                             output.out += piece;
                                             return true;
                                         },
                                         output.err);
        return output;
    }
    const auto failed = [&](std::string_view message) {
        return LineOutput{{}, prefix + std::string(message) + '\n', true};
    };
    if (writer.NeedsWgs84())
        if (std::string reason = sheetexport::Wgs84Unavailable(); !reason.empty())
            return failed(reason);
    InputPanel panel = *request.panel;
    std::optional<datum::Wgs84Point> wgs84Input;
    ComputeOptions options;
    options.wgs84Echo = request.wgs84Echo;
    options.s42Datum = request.s42Datum;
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
            // GIS programs print EPSG:5514 with a full stop under any
            // locale: either decimal mark is taken.
            input = PrepareEpsg5514Input(WithEitherDecimalMark(other.easting, environment.separators),
                                         WithEitherDecimalMark(other.northing, environment.separators),
                                         environment.separators);
            if (!input.ok)
                return failed(std::string(ConversionErrorPrefix) + input.error);
        }
        if (!input.ok)
            return failed(input.error);
        panel = input.panel;
        options.leadingLines = std::move(input.leadingLines);
        wgs84Input = input.wgs84;
    } else {
        // --ferro is for a typed geographic point; a transformed point comes
        // with its own meridian.
        panel.ferro = request.ferro;
    }
    // The points of a GIS file come with full stops, so that their input
    // field is the same under every locale.
    if (request.pointId && panel.mode == InputMode::Sjtsk) {
        panel.editY = WithEitherDecimalMark(panel.editY, environment.separators);
        panel.editX = WithEitherDecimalMark(panel.editX, environment.separators);
    }
    RunCollector report(writer, environment.separators);
    report.SetWgs84Input(wgs84Input);
    std::ostringstream err;
    StreamFeedback feedback(err, std::move(prefix));
    LineOutput output;
    if (RunComputeCommand(panel, request.series, report, feedback, environment.separators, options)) {
        // The report says so in red on screen; the formats for programs
        // carry it in a field, and say it on standard error too, so that a
        // point with no sheets does not pass unnoticed.
        if (!writer.TakesReportLines() && report.PointOutside())
            err << feedback.Prefix() << OutsideTerritoryLine << '\n';
        output.out = report.TakeOutput(number, request.input, request.pointId);
    } else
        output.failed = true;
    output.err = std::move(err).str();
    return output;
}

/// "chybí sjtsk, geo, wgs84 nebo epsg5514": the mode words of the table.
std::optional<std::string> SheetOptionsMisplaced(const Request& request);

std::string MissingModeMessage()
{
    const auto modes = Modes();
    std::string text = "chybí ";
    for (std::size_t i = 0; i < modes.size(); ++i) {
        if (i > 0)
            text += i + 1 == modes.size() ? " nebo " : ", ";
        text += modes[i].word;
    }
    return text;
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

/// The options of `area` given to another mode.
std::optional<std::string> SheetOptionsMisplaced(const Request& request)
{
    if (!request.area.Given() || request.command == Command::Area || request.command == Command::None)
        return std::nullopt;
    return "volba " + QuoteTypedText(request.area.firstGiven) + " platí jen pro area";
}

} // namespace

std::string UsageText()
{
    std::string text = "Použití:\n";
    for (const ModeDefinition& mode : Modes())
        text += "  kladomer-cli [volby] " + std::string(mode.word) + " " + std::string(mode.values) + "\n";
    text += "  kladomer-cli [volby] --batch < soubor\n"
            "Volby:\n";
    text += OptionsUsage();
    text += "Volby mohou stát i za slovem režimu; -743000 je tam číslo, ne volba.\n"
            "Čísla se píší s desetinným oddělovačem podle místního nastavení.\n"
            "wgs84: souřadnice WGS 84 (GPS, webové mapy), šířka první, není-li písmeny\n"
            "  určeno jinak; desetinná tečka, např. 50.0875N, 14.4214E nebo 50°5'15\"N 14°25'17\"E;\n"
            "  polokoule N/S/E/W nebo česky S/J/V/Z (S s E/W se odmítne jako nejednoznačné).\n"
            "  Převod transformací EPSG:5239 (přesnost 1 m; ETRS89 se bere jako WGS 84).\n"
            "epsg5514: S-JTSK / Krovak East North z GIS, E N se znaménkem (Y = -E, X = -N),\n"
            "  s desetinnou tečkou i čárkou.\n"
            "sheet: list podle označení (např. Praha 7-1/41, M-33-65-D-b-3, 743,75-1044,00,\n"
            "  DCCL-ML, 1425), jeho sousedé, list, v němž leží, a listy, na něž se dělí.\n"
            "area: každý list zvolených řad, jehož vnitřek zasahuje do oblasti, jednou;\n"
            "  sjtsk Y X, epsg5514 E N nebo wgs84 šířka délka (desetinná tečka), nejdřív\n"
            "  menší hodnoty. Bez --scale i nomenklatura.\n";
    return text;
}

static int RunCommands(const std::vector<std::string>& args, std::istream& in, std::ostream& out,
                       std::ostream& err, const Environment& environment)
{
    Request base;
    GlobalOptions globals;
    if (const auto error = ParseArguments(args, base, &globals)) {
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
    const auto usage = [&](std::string_view message) {
        err << "kladomer-cli: " << message << '\n' << UsageText();
        return ExitUsage;
    };
    if (globals.output.empty()) {
        if (globals.unique || !globals.driver.empty() || globals.crs)
            return usage("volby --unique, --driver a --crs platí pro soubor --output");
    } else if (globals.format) {
        return usage("výstup do souboru --output a volba --format se vylučují");
    }
    const bool fromFile = !globals.points.empty();
    if (fromFile && (globals.batch || base.command != Command::None))
        return usage("s volbou --points se body čtou ze souboru, bez --batch a bez souřadnic");

    if (const auto error = SheetOptionsMisplaced(base))
        return usage(*error);

    // The points of a GIS file are the lines of a batch.
    gis::PointsReading filePoints;
    std::istringstream fileLines;
    if (fromFile) {
        filePoints = gis::ReadPointsFile(globals.points, ".");
        if (!filePoints.error.empty()) {
            err << "kladomer-cli: " << filePoints.error << '\n';
            return ExitConversionFailed;
        }
        std::string text;
        for (const gis::FilePoint& point : filePoints.points)
            text += point.arguments + '\n';
        fileLines.str(std::move(text));
    }

    std::unique_ptr<sheetexport::SheetWriter> writer;
    if (globals.output.empty()) {
        writer = MakeWriter(globals.format.value_or(OutputFormat::Report), colour, fromFile);
    } else {
        gis::GisFileOptions options;
        options.driver = globals.driver;
        options.crs = globals.crs;
        options.unique = globals.unique;
        options.withPointId = fromFile;
        // The runs that name nomenclature sheets: a point's with the series
        // ticked, an area's unless --scale leaves them out.
        options.nomenclature = IsSelected(base.series, SheetSeries::Nomenclature)
                               && (base.command == Command::None || base.command == Command::Point
                                   || (base.command == Command::Area && base.area.scales.empty()));
        gis::OpenedGisWriter opened = gis::OpenGisWriter(globals.output, options);
        if (!opened.writer) {
            if (opened.usage)
                return usage(opened.error);
            err << "kladomer-cli: " << opened.error << '\n';
            return ExitConversionFailed;
        }
        writer = std::move(opened.writer);
    }
    // A GIS file is put in place only once everything was computed and
    // written; its failure is a failure of the run.
    const auto finish = [&](int status) {
        if (const auto error = writer->Finish()) {
            err << "kladomer-cli: " << *error << '\n';
            return ExitConversionFailed;
        }
        return status;
    };

    if (!globals.batch && !fromFile) {
        if (base.command == Command::None)
            return usage(MissingModeMessage());
        if (base.command != Command::Point) {
            // Streamed: an area's sheets go out as they come, the format's
            // opening with the first of them, so that a run refused before
            // any sheet prints nothing.
            bool begun = false;
            const auto begin = [&] {
                if (!begun)
                    out << writer->Begin();
                begun = true;
            };
            std::string messages;
            const bool ok = RunSheetCommand(base, 1, {}, environment, *writer,
                                            [&](std::string_view piece) {
                                                begin();
                                                const std::string_view text = writer->Next(piece);
                                                out.write(text.data(), static_cast<std::streamsize>(text.size()));
                                                return static_cast<bool>(out);
                                            },
                                            messages);
            err << messages;
            if (ok)
                begin();
            if (begun)
                out << writer->End();
            if (!ok)
                return ExitConversionFailed;
            return finish(ExitOk);
        }
        const LineOutput output = RunOnce(base, 1, {}, environment, *writer);
        err << output.err;
        if (output.failed)
            return ExitConversionFailed; // nothing printed, and a GIS file not made (nor replaced)
        out << writer->Begin() << writer->Next(output.out) << writer->End();
        return finish(ExitOk);
    }

    if (base.command != Command::None)
        return usage("s volbou --batch se souřadnice čtou ze standardního vstupu");
    const auto computeLine = [&](long number, const std::string& line) {
        const std::vector<std::string> words = SplitAtWhiteSpace(line);
        if (words.empty())
            return LineOutput{};
        // A point's name as the file has it, shown visibly and short.
        std::string prefix = fromFile ? "bod " + QuoteTypedText(filePoints.points[static_cast<std::size_t>(number - 1)].id)
                                            + ": "
                                      : "řádek " + std::to_string(number) + ": ";
        Request request = base; // options of a line add to those of the command line
        const auto error = ParseArguments(words, request, nullptr);
        std::optional<std::string> message = error ? std::optional(error->message) : SheetOptionsMisplaced(request);
        if (!message && request.command == Command::None)
            message = MissingModeMessage();
        if (message)
            return LineOutput{{}, prefix + *message + '\n', true};
        if (fromFile)
            request.pointId = filePoints.points[static_cast<std::size_t>(number - 1)].id;
        return RunOnce(request, number, std::move(prefix), environment, *writer);
    };
    // The format's opening goes out with the first output, so that a batch
    // whose every line failed prints nothing, as a failed single run.
    bool begun = false;
    const auto begin = [&] {
        if (!begun)
            out << writer->Begin();
        begun = true;
    };
    const auto write = [&](const LineOutput& output) {
        err << output.err;
        if (!output.out.empty())
            begin();
        const std::string_view text = writer->Next(output.out);
        out.write(text.data(), static_cast<std::streamsize>(text.size()));
        return static_cast<bool>(out);
    };
    int jobs = globals.jobs > 0 ? globals.jobs : ProcessorCount();
    if (jobs > MaxJobs()) {
        err << "kladomer-cli: --jobs=" << jobs << " je víc vláken, než dávce pomůže; použije se jich "
            << MaxJobs() << '\n';
        jobs = MaxJobs();
    }
    std::istream& lines = fromFile ? static_cast<std::istream&>(fileLines) : in;
    int status = RunBatchLines(lines, jobs, computeLine, write) == BatchOutcome::EveryLineSucceeded
                     ? ExitOk
                     : ExitConversionFailed;
    if (status == ExitOk)
        begin();
    if (begun)
        out << writer->End();
    if (in.bad()) {
        err << "kladomer-cli: standardní vstup nelze přečíst" << FailureReason(in) << '\n';
        status = ExitConversionFailed;
    }
    return finish(status);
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
