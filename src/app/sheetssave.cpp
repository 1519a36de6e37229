#include "app/sheetssave.h"

#include <algorithm>

#include <QAction>
#include <QTextDocument>

#include "app/filedialogs.h"
#include "app/hints.h"
#include "app/reportdocument.h"
#include "app/reportview.h"
#include "export/gisformats.h"
#include "gis/gisfile.h"
#include "platform/prompts.h"

namespace {
constexpr void SaveSheetsHintText(kladomer::gisformats::TextSink& text)
{
    text << "Uložit listy jako|Uloží rámy listů posledního výpočtu nebo nalezeného listu pro GIS nebo CAD (";
    kladomer::gisformats::TitleList(text);
    text << ")";
}
} // namespace

const char* const SheetsSave::Hint = kladomer::gisformats::FixedText<SaveSheetsHintText>::data();

namespace {
const char* const NoSheetsHint =
    "Uložit listy jako|Výpis nemá listy k uložení: po příkazu Nový, Vymazat nebo Otevřít nejdříve spusťte výpočet "
    "nebo najděte list";
} // namespace

SheetsSave::SheetsSave(QWidget* window, ReportView* report, ReportDocument* document, QAction* saveAction)
    : window_(window), report_(report), document_(document), saveAction_(saveAction)
{
    connect(report_->document(), &QTextDocument::undoCommandAdded, this, &SheetsSave::forgetRedone);
    connect(report_, &ReportView::historyMoved, this, &SheetsSave::followHistory);
}

void SheetsSave::show(std::optional<kladomer::sheetexport::PointResult> sheets)
{
    last_ = std::move(sheets);
    saveAction_->setEnabled(last_.has_value());
    kladomer::hints::SetHint(saveAction_, QString::fromUtf8(last_ ? Hint : NoSheetsHint));
}

void SheetsSave::record(std::optional<kladomer::sheetexport::PointResult> sheets)
{
    history_.emplace_back(report_->document()->availableUndoSteps(), sheets);
    show(std::move(sheets));
}

void SheetsSave::runStarted() { show(std::nullopt); }

void SheetsSave::forget()
{
    history_.clear();
    show(std::nullopt);
}

void SheetsSave::forgetRedone()
{
    // A new step after some were taken back: those can no longer be redone,
    // nor can the sheets they brought.
    const int steps = report_->document()->availableUndoSteps();
    history_.erase(std::remove_if(history_.begin(), history_.end(),
                                  [steps](const auto& entry) { return entry.first >= steps; }),
                   history_.end());
}

void SheetsSave::followHistory()
{
    // The sheets of the last run or found sheet (or none after a Clear) at
    // or before the step the report's history now stands at.
    const int steps = report_->document()->availableUndoSteps();
    std::optional<kladomer::sheetexport::PointResult> sheets;
    for (const auto& [step, recorded] : history_)
        if (step <= steps)
            sheets = recorded;
    show(std::move(sheets));
}

bool SheetsSave::saveAs()
{
    if (!last_) {
        kladomer::Prompts::current().error(
            window_, QStringLiteral("Listy se ukládají z posledního výpočtu nebo nalezeného listu: nejdříve spusťte výpočet nebo najděte list."));
        return false;
    }
    const QString path = kladomer::FileDialogs::current().saveSheetsFileName(window_, document_->lastFolder());
    if (path.isEmpty())
        return false;
    document_->rememberFolderOf(path);
    if (!kladomer::MayOverwrite(window_, path))
        return false;
    // The format from the name's extension, the coordinate system the
    // format's readers expect; a failed write leaves an earlier file as it
    // was.
    const kladomer::gis::GisWriteResult result = kladomer::gis::WriteSheetsFile(path.toStdString(), {*last_}, {});
    if (!result.ok) {
        kladomer::Prompts::current().error(window_, QStringLiteral("Listy nelze uložit do souboru '%1': %2.")
                                                        .arg(path, QString::fromStdString(result.error)));
        return false;
    }
    return true;
}
