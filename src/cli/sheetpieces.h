#pragma once
// What the `sheet` and `area` commands share: the writer that hands their
// output out in pieces, and the two commands that write into it.

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "cli/cli.h"
#include "cli/options.h"
#include "export/sheetexport.h"
#include "export/sheetwriter.h"
#include "report/report.h"
#include "series/sheetreport.h"

namespace kladomer::cli {

/// Sheets held before they are written out: the output goes in pieces of
/// this many, so memory does not grow with the area.
inline constexpr std::size_t SheetsPerPiece = 4096;

/// The words joined by single blanks, as the messages quote them.
inline std::string JoinWords(const std::vector<std::string>& words)
{
    std::string text;
    for (std::size_t i = 0; i < words.size(); ++i)
        text += (i == 0 ? "" : " ") + words[i];
    return text;
}

/// Hands out the output in pieces, the memory of one piece used again for
/// the next: report lines through the writer at once, sheet records held
/// until a piece is full.  A ResultsReport, so that the report of a found
/// sheet can be written into it.
///
/// The records of a found sheet's report learn from its headings what each
/// sheet is to the sheet named: the sheet itself after the series' green
/// heading, then neighbours (in the order of `directions`), the parent and
/// the children after their blue ones.
class PieceWriter final : public ResultsReport {
public:
    PieceWriter(const sheetexport::SheetWriter& writer, long number, std::string input,
                const std::function<bool(std::string_view)>& write, const RegionalSeparators& separators)
        : writer_(writer), write_(write), separators_(separators)
    {
        records_.line = number;
        records_.input = std::move(input);
    }
    void AppendLine(std::string_view text, ReportColour colour) override
    {
        if (writer_.TakesReportLines())
            writer_.AppendLine(text, colour, text_);
        if (!roles_)
            return;
        if (colour == ReportColour::Green)
            role_ = "sheet";
        else if (text == NeighboursHeading)
            role_ = "neighbour";
        else if (text == ParentHeading)
            role_ = "parent";
        else if (text == ChildrenHeading)
            role_ = "child";
    }
    void Clear() override {}
    /// The output is report lines (not sheet records).
    bool TakesReportLines() const { return writer_.TakesReportLines(); }
    void AppendSheetRecord(const SheetRecord& sheet) override
    {
        if (writer_.TakesReportLines())
            return;
        records_.sheets.push_back(sheet);
        SheetRecord& record = records_.sheets.back();
        if (roles_) {
            record.role = role_;
            if (role_ == "neighbour" && next_ < directions_.size())
                record.direction = directions_[next_++];
        }
        sheetexport::UseFullStops(record, separators_);
    }
    /// The report of one found sheet follows, with its neighbours in these
    /// directions.
    void NamedSheet(std::vector<std::string> directions)
    {
        roles_ = true;
        directions_ = std::move(directions);
        next_ = 0;
    }
    /// One sheet of an area, as a record.
    void Add(SheetRecord record)
    {
        records_.sheets.push_back(std::move(record));
        sheetexport::UseFullStops(records_.sheets.back(), separators_);
    }
    /// Hands the piece held to the output; false once it takes nothing more.
    bool Flush()
    {
        held_ = 0;
        if (!records_.sheets.empty())
            writer_.AppendSheets(records_, text_);
        records_.sheets.clear();
        const bool ok = text_.empty() || write_(text_);
        text_.clear();
        return ok;
    }
    /// One more sheet held: the piece goes out when it is full.
    bool Counted() { return ++held_ < SheetsPerPiece || Flush(); }

private:
    const sheetexport::SheetWriter& writer_;
    const std::function<bool(std::string_view)>& write_;
    RegionalSeparators separators_;
    bool roles_ = false;
    std::string role_;
    std::vector<std::string> directions_;
    std::size_t next_ = 0;
    sheetexport::PointResult records_;
    std::string text_;
    std::size_t held_ = 0;
};

/// `sheet`: every sheet the designation of `request.values` names, each
/// with its report; false with the message in `error` when none is named.
bool LookUpSheet(const Request& request, const Environment& environment, PieceWriter& out, std::string& error);

/// What `area` tells on standard error when the area meets no sheet of the
/// chosen series and scales.  Not a failure: the answer is an empty list.
inline constexpr std::string_view NoSheetInAreaMessage = "Do oblasti nezasahuje žádný list zvolených řad a měřítek";

/// `area`: every sheet of the chosen series and scales that meets the area
/// of `request`; false with the message in `error` when the area cannot be
/// read or would give too many sheets.  True with NoSheetInAreaMessage in
/// `notice` when it meets none.  `showProgress`: tell how far a long walk
/// is through environment.progress.
bool ListAreaSheets(const Request& request, const Environment& environment, bool showProgress, PieceWriter& out,
                    std::string& error, std::string& notice);

} // namespace kladomer::cli
