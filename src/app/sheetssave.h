#pragma once
// "Uložit listy jako…": the sheets of what the report shows last, a compute
// run or a found sheet, written to a GIS file.  None before the first run,
// after a run that failed, after Vymazat and after Nový or Otevřít; the
// command is enabled only while there are some, its hint saying why not.
// Undo and Redo in the report bring back the sheets of what it then shows.

#include <optional>
#include <utility>
#include <vector>

#include <QObject>

#include "export/sheetexport.h"

class QAction;
class QWidget;
class ReportDocument;
class ReportView;

class SheetsSave : public QObject {
    Q_OBJECT
public:
    /// The hint of the command while there are sheets to save.
    static const char* const Hint;

    /// The sheets of what `report` shows, saved over `window` with
    /// `saveAction`, from the last folder of `document`.
    SheetsSave(QWidget* window, ReportView* report, ReportDocument* document, QAction* saveAction);

    /// The sheets a run, a found sheet (or none after a failed run or a
    /// Vymazat) leaves, noted with the step of the report's history it made.
    void record(std::optional<kladomer::sheetexport::PointResult> sheets);
    /// While a run writes there are no sheets to save, and after a run that
    /// failed none either.
    void runStarted();
    /// The report was replaced as a whole: no sheets, no history of them.
    void forget();
    /// Asks for the file and writes the sheets in the format its name says;
    /// true when the file was written.
    bool saveAs();

private:
    void show(std::optional<kladomer::sheetexport::PointResult> sheets);
    void forgetRedone();
    void followHistory();

    QWidget* window_;
    ReportView* report_;
    ReportDocument* document_;
    QAction* saveAction_;
    std::optional<kladomer::sheetexport::PointResult> last_;
    std::vector<std::pair<int, std::optional<kladomer::sheetexport::PointResult>>> history_;
};
