#include "app/runcommands.h"

#include <utility>

#include <QAction>
#include <QTextDocument>

#include "app/findsheetdialog.h"
#include "app/inputpanel.h"
#include "app/mapframes.h"
#include "app/reportview.h"
#include "app/sheetssave.h"
#include "app/windowfeedback.h"
#include "compute/compute.h"
#include "platform/prompts.h"
#include "platform/regional.h"
#include "series/sheetreport.h"

namespace {

/// Passes the lines on to the report view and keeps the point and sheet
/// records of the run beside them.  With separators, an ML designation is
/// written with a full stop whatever the locale, as the data files write it.
class SheetsBeside final : public kladomer::ResultsReport {
public:
    SheetsBeside(kladomer::ResultsReport& report, std::optional<kladomer::RegionalSeparators> fullStopsFrom)
        : report_(report), fullStopsFrom_(std::move(fullStopsFrom))
    {
    }
    void AppendLine(std::string_view text, kladomer::ReportColour colour) override
    {
        report_.AppendLine(text, colour);
    }
    void Clear() override { report_.Clear(); }
    void AppendPointRecord(const kladomer::PointRecord& point) override { result.point = point; }
    void AppendSheetRecord(const kladomer::SheetRecord& sheet) override
    {
        result.sheets.push_back(sheet);
        if (fullStopsFrom_)
            kladomer::sheetexport::UseFullStops(result.sheets.back(), *fullStopsFrom_);
    }
    void BeginRun() override { report_.BeginRun(); }

    kladomer::sheetexport::PointResult result;

private:
    kladomer::ResultsReport& report_;
    std::optional<kladomer::RegionalSeparators> fullStopsFrom_;
};

} // namespace

RunCommands::RunCommands(QWidget* window, InputPanelWidget* panel, ReportView* report, SheetsSave* sheets,
                         MapFrames* frames, RunOptionActions options)
    : window_(window), panel_(panel), report_(report), sheets_(sheets), frames_(frames), options_(options)
{
}

int RunCommands::nextLine() const
{
    // The paragraph after the last one, or the first one of an empty report.
    return report_->document()->isEmpty() ? 0 : report_->document()->blockCount();
}

void RunCommands::scrollToRunFrom(int firstLine)
{
    if (report_->document()->blockCount() > firstLine)
        report_->scrollLineToTop(firstLine);
}

void RunCommands::compute() { computeWith({}); }

void RunCommands::computeWith(std::vector<kladomer::ReportLine> leadingLines)
{
    const int firstLine = nextLine();
    std::optional<kladomer::sheetexport::PointResult> result = runCompute(std::move(leadingLines));
    const bool computed = result.has_value();
    // After the run's step of the report's history, so that Undo and Redo
    // find its sheets again.
    sheets_->record(std::move(result));
    if (computed)
        scrollToRunFrom(firstLine);
}

std::optional<kladomer::sheetexport::PointResult>
RunCommands::runCompute(std::vector<kladomer::ReportLine> leadingLines)
{
    WindowFeedback feedback(window_);
    const kladomer::ComputeOptions options{std::move(leadingLines), options_.wgs84Echo->isChecked(),
                                           options_.s42Datum->isChecked()};
    const kladomer::InputPanel panel = panel_->read();
    const ReportView::Batch batch(*report_);
    const kladomer::RegionalSeparators separators = kladomer::SystemSeparators();
    SheetsBeside sheets(*report_, separators);
    sheets_->runStarted();
    if (!kladomer::RunComputeCommand(panel, panel_->series(), sheets, feedback, separators, options))
        return std::nullopt;
    frames_->aroundPoint(sheets.result.point);
    sheets.result.input = kladomer::PanelAsCommandWords(panel);
    return std::move(sheets.result);
}

void RunCommands::findSheet()
{
    FindSheetDialog dialog(window_);
    if (dialog.exec() != QDialog::Accepted || dialog.sheets().empty())
        return;
    const kladomer::RegionalSeparators separators = kladomer::SystemSeparators();
    const int firstLine = nextLine();
    std::string error;
    bool found = false;
    SheetsBeside records(*report_, std::nullopt);
    {
        const ReportView::Batch batch(*report_);
        found = kladomer::AppendSheetReport(dialog.sheetText(), records, separators, error);
    }
    if (!found) {
        kladomer::Prompts::current().error(window_, FromUtf8(error));
        return;
    }
    // The sheets' save writes what the report now shows last: the found
    // sheet with its neighbours, parent and children, as `sheet` does.
    records.result.input = "sheet " + dialog.sheetText();
    sheets_->record(std::move(records.result));
    scrollToRunFrom(firstLine);
    frames_->showFoundSheets(dialog.sheets(), separators);
}
