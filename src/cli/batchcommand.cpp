#include "cli/batchcommand.h"

#include <istream>
#include <optional>
#include <ostream>
#include <string_view>

#include "cli/batch.h"
#include "cli/pointcommand.h"
#include "cli/sheetcommands.h"
#include "input/typedtext.h"

namespace kladomer::cli {
namespace {

std::vector<std::string> SplitAtWhiteSpace(std::string_view line)
{
    std::vector<std::string> words;
    words.reserve(8); // a point's words, or a sheet's, without growing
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

/// Runs the command of a point or `sheet` line, its output kept whole (an
/// area line is written in pieces instead, see RunBatchCommand).
LineOutput RunKept(const Request& request, long number, std::string prefix, const Environment& environment,
                   const sheetexport::SheetWriter& writer)
{
    if (request.command == Command::Point)
        return RunPointCommand(request, number, std::move(prefix), environment, writer);
    LineOutput output;
    output.failed = !RunSheetCommand(request, number, prefix, environment, writer,
                                     [&](std::string_view piece) {
                                         output.out += piece;
                                         return true;
                                     },
                                     output.err);
    return output;
}

/// The threads asked for, held to what a batch is given.
int JobCount(const GlobalOptions& globals, std::ostream& err)
{
    const int jobs = globals.jobs > 0 ? globals.jobs : ProcessorCount();
    if (jobs <= MaxJobs())
        return jobs;
    err << "kladomer-cli: --jobs=" << jobs << " je víc vláken, než dávce pomůže; použije se jich " << MaxJobs()
        << '\n';
    return MaxJobs();
}

} // namespace

int RunBatchCommand(const Request& base, const GlobalOptions& globals, std::istream& lines,
                    const std::vector<gis::FilePoint>* filePoints, sheetexport::SheetWriter& writer,
                    std::ostream& out, std::ostream& err, const Environment& environment)
{
    const auto computeLine = [&](long number, const std::string& line) {
        const std::vector<std::string> words = SplitAtWhiteSpace(line);
        if (words.empty())
            return LineOutput{};
        const std::string* pointId = filePoints ? &(*filePoints)[static_cast<std::size_t>(number - 1)].id : nullptr;
        // A point's name as the file has it, shown visibly and short.
        std::string prefix = pointId ? "bod " + QuoteTypedText(*pointId) + ": "
                                     : "řádek " + std::to_string(number) + ": ";
        Request request = base; // options of a line add to those of the command line
        const auto error = ParseArguments(words, request, nullptr);
        std::optional<std::string> message = error ? std::optional(error->message) : MisplacedAreaOption(request);
        if (!message && request.command == Command::None)
            message = MissingModeMessage();
        if (message)
            return LineOutput{{}, prefix + *message + '\n', true};
        if (pointId)
            request.pointId = *pointId;
        // An area's sheets are written as they come, on the writing
        // thread in the line's turn, rather than held for the line.
        if (request.command == Command::Area)
            return LineOutput{{}, {}, false,
                              [&, request = std::move(request), number, prefix = std::move(prefix)](
                                  const LineOutput::Pieces& pieces) {
                                  LineOutput end;
                                  end.failed = !RunSheetCommand(request, number, prefix, environment, writer,
                                                                pieces, end.err);
                                  return end;
                              }};
        return RunKept(request, number, std::move(prefix), environment, writer);
    };
    // The format's opening goes out with the first output, so that a batch
    // whose every line failed prints nothing, as a failed single run.
    bool begun = false;
    const auto begin = [&] {
        if (!begun)
            out << writer.Begin();
        begun = true;
    };
    const auto write = [&](const LineOutput& output) {
        err << output.err;
        if (!output.out.empty())
            begin();
        const std::string_view text = writer.Next(output.out);
        out.write(text.data(), static_cast<std::streamsize>(text.size()));
        // A GIS file that failed ends the batch: nothing more is computed.
        return static_cast<bool>(out) && !writer.Failed();
    };
    const int jobs = JobCount(globals, err);
    const int status = RunBatchLines(lines, jobs, computeLine, write) == BatchOutcome::EveryLineSucceeded
                           ? ExitOk
                           : ExitConversionFailed;
    if (status == ExitOk)
        begin();
    if (begun)
        out << writer.End();
    return status;
}

} // namespace kladomer::cli
