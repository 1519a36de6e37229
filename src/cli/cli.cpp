#include "cli/cli.h"

#include <istream>
#include <memory>
#include <optional>
#include <ostream>
#include <sstream>
#include <string_view>

#include "cli/batchcommand.h"
#include "cli/descriptorstreams.h"
#include "cli/options.h"
#include "cli/output.h"
#include "cli/pointcommand.h"
#include "cli/sheetcommands.h"
#include "gis/gisfile.h"

namespace kladomer::cli {
namespace {

// The options that go together, checked before anything is read or
// opened; the message when they do not.
std::optional<std::string> MisusedOptions(const Request& base, const GlobalOptions& globals)
{
    if (globals.output.empty()) {
        if (globals.unique || !globals.driver.empty() || globals.crs)
            return "volby --unique, --driver a --crs platí pro soubor --output";
    } else if (globals.format) {
        return "výstup do souboru --output a volba --format se vylučují";
    }
    if (!globals.points.empty() && (globals.batch || base.command != Command::None))
        return "s volbou --points se body čtou ze souboru, bez --batch a bez souřadnic";
    return MisplacedAreaOption(base);
}

/// The writer of the run's output, or what keeps it from being made.
struct OpenedWriter {
    std::unique_ptr<sheetexport::SheetWriter> writer;
    std::string error;
    bool usage = false; ///< the error is one of the command line
};

// The writer of standard output's format, or of the GIS file of --output.
OpenedWriter OpenWriter(const Request& base, const GlobalOptions& globals, const Environment& environment)
{
    const bool fromFile = !globals.points.empty();
    if (globals.output.empty()) {
        const bool colour = globals.colour == ColourMode::Always
                            || (globals.colour == ColourMode::Auto && environment.outputIsTerminal);
        return {MakeWriter(globals.format.value_or(OutputFormat::Report), colour, fromFile), {}, false};
    }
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
    return {std::move(opened.writer), std::move(opened.error), opened.usage};
}

// A `sheet` or `area` run of the command line, streamed: an area's sheets
// go out as they come, the format's opening with the first of them, so
// that a run refused before any sheet prints nothing.
bool RunSheetQuestion(const Request& request, sheetexport::SheetWriter& writer, std::ostream& out,
                      std::ostream& err, const Environment& environment)
{
    bool begun = false;
    const auto begin = [&] {
        if (!begun)
            out << writer.Begin();
        begun = true;
    };
    std::string messages;
    const bool ok = RunSheetCommand(request, 1, {}, environment, writer,
                                    [&](std::string_view piece) {
                                        begin();
                                        const std::string_view text = writer.Next(piece);
                                        out.write(text.data(), static_cast<std::streamsize>(text.size()));
                                        return static_cast<bool>(out) && !writer.Failed();
                                    },
                                    messages);
    err << messages;
    if (ok)
        begin();
    if (begun)
        out << writer.End();
    return ok;
}

// The compute command of one point of the command line: nothing printed
// when it fails, and a GIS file not made (nor replaced).
bool RunPoint(const Request& request, sheetexport::SheetWriter& writer, std::ostream& out, std::ostream& err,
              const Environment& environment)
{
    const LineOutput output = RunPointCommand(request, 1, {}, environment, writer);
    err << output.err;
    if (output.failed)
        return false;
    out << writer.Begin() << writer.Next(output.out) << writer.End();
    return true;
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
    const auto usage = [&](std::string_view message) {
        err << "kladomer-cli: " << message << '\n' << UsageText();
        return ExitUsage;
    };
    Request base;
    GlobalOptions globals;
    if (const auto error = ParseArguments(args, base, &globals))
        return usage(error->message);
    if (globals.help) {
        out << UsageText();
        return ExitOk;
    }
    if (globals.version) {
        out << VersionText << '\n';
        return ExitOk;
    }
    if (const auto message = MisusedOptions(base, globals))
        return usage(*message);

    // The points of a GIS file are the lines of a batch.
    const bool fromFile = !globals.points.empty();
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

    OpenedWriter opened = OpenWriter(base, globals, environment);
    if (!opened.writer) {
        if (opened.usage)
            return usage(opened.error);
        err << "kladomer-cli: " << opened.error << '\n';
        return ExitConversionFailed;
    }
    sheetexport::SheetWriter& writer = *opened.writer;
    // A GIS file is put in place only once everything was computed and
    // written; its failure is a failure of the run.
    const auto finish = [&](int status) {
        if (const auto error = writer.Finish()) {
            err << "kladomer-cli: " << *error << '\n';
            return ExitConversionFailed;
        }
        return status;
    };

    if (!globals.batch && !fromFile) {
        switch (base.command) {
        case Command::None:
            return usage(MissingModeMessage());
        case Command::Point:
            return RunPoint(base, writer, out, err, environment) ? finish(ExitOk) : ExitConversionFailed;
        case Command::Sheet:
        case Command::Area:
            return RunSheetQuestion(base, writer, out, err, environment) ? finish(ExitOk) : ExitConversionFailed;
        }
    }

    if (base.command != Command::None)
        return usage("s volbou --batch se souřadnice čtou ze standardního vstupu");
    std::istream& lines = fromFile ? static_cast<std::istream&>(fileLines) : in;
    int status = RunBatchCommand(base, globals, lines, fromFile ? &filePoints.points : nullptr, writer, out, err,
                                 environment);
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
    // Tested after the flush, because buffered text may fail only when it is really written. This
    // also covers the help and version texts, and replaces whatever status the run had.
    if (!out) {
        err << "kladomer-cli: standardní výstup nelze zapsat" << FailureReason(out) << '\n';
        status = ExitConversionFailed;
    }
    return status;
}

} // namespace kladomer::cli
