#pragma once
// The commands that write into the report: a compute run for the point of
// the input panel, and a sheet found by its designation.  Each run is one
// step of the report's history; its sheets go to "Uložit listy jako…" and
// its frames to the Czech map, and the report scrolls to the run's first
// line.

#include <optional>
#include <vector>

#include <QObject>

#include "export/sheetexport.h"
#include "report/report.h"

class QAction;
class QWidget;
class InputPanelWidget;
class MapFrames;
class ReportView;
class SheetsSave;

/// The view items that change what a run writes.
struct RunOptionActions {
    QAction* wgs84Echo = nullptr;
    QAction* s42Datum = nullptr;
};

class RunCommands : public QObject {
    Q_OBJECT
public:
    RunCommands(QWidget* window, InputPanelWidget* panel, ReportView* report, SheetsSave* sheets, MapFrames* frames,
                RunOptionActions options);

    /// The compute command on the panel's point.
    void compute();
    /// The compute command with these lines before the point's echo.
    void computeWith(std::vector<kladomer::ReportLine> leadingLines);
    /// "Najít list…": a sheet by its designation, written into the report
    /// as the command line's `sheet` writes it, its frame on the Czech map.
    void findSheet();

private:
    /// The report's paragraph a run appended now would start at.
    int nextLine() const;
    /// The new run is what the user looks at, not the run before it.
    void scrollToRunFrom(int firstLine);
    /// Runs the compute command into the report as one step; the sheets of
    /// the run, or none when it failed.
    std::optional<kladomer::sheetexport::PointResult> runCompute(std::vector<kladomer::ReportLine> leadingLines);

    QWidget* window_;
    InputPanelWidget* panel_;
    ReportView* report_;
    SheetsSave* sheets_;
    MapFrames* frames_;
    RunOptionActions options_;
};
