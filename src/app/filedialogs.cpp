#include "app/filedialogs.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStringList>

#include "export/gisformats.h"
#include "gis/gisfile.h"
#include "platform/prompts.h"

namespace kladomer {
namespace {

/// The extension of a filter that names exactly one ("Textové soubory
/// (*.txt)" gives "txt"), otherwise `fallback`.
QString SuffixOfFilter(const QString& filter, const QString& fallback)
{
    // The extension must follow "(*." and end at a space or bracket: "(*.geojson *.json)" gives
    // "geojson", the first pattern, while "(*)" and "(*.*)" give the fallback.
    static const QRegularExpression single(QStringLiteral("\\(\\*\\.([A-Za-z0-9]+)[ )]"));
    const QRegularExpressionMatch match = single.match(filter);
    return match.hasMatch() ? match.captured(1) : fallback;
}

/// The formats of the sheets' dialog, in the order of its filters.
using gisformats::GisFormat;
using gisformats::GisFormats;

QString FromView(std::string_view text) { return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())); }

/// "GeoJSON, WGS 84 – EPSG:4326 (*.geojson *.json)": the format, the
/// coordinate system its files are written in, its extensions.
QString SheetsFilter(const GisFormat& format)
{
    const bool wgs84 = format.defaultCrs == kladomer::sheetexport::RingCrs::Wgs84;
    QStringList patterns;
    for (std::string_view extension : format.extensions)
        patterns << QLatin1Char('*') + FromView(extension);
    return QStringLiteral("%1, %2 (%3)")
        .arg(FromView(format.title),
             wgs84 ? QStringLiteral("WGS 84 – EPSG:4326") : QStringLiteral("S-JTSK – EPSG:5514"),
             patterns.join(QLatin1Char(' ')));
}

// On cancel the result is empty and `chosenFilter` is left untouched.
QString RunDialog(QWidget* parent, const QString& folder, QFileDialog::AcceptMode mode,
                  const QStringList& filters = QString::fromUtf8(ReportDialogFilter).split(QStringLiteral(";;")),
                  const QString& initialFilter = {}, const char* suffix = ReportDefaultSuffix,
                  QString* chosenFilter = nullptr)
{
    // A plain QFileDialog, without DontUseNativeDialog: Qt hands it to the
    // desktop's dialog when the platform theme has one.
    QFileDialog dialog(parent);
    dialog.setAcceptMode(mode);
    dialog.setFileMode(mode == QFileDialog::AcceptOpen ? QFileDialog::ExistingFile
                                                       : QFileDialog::AnyFile);
    dialog.setNameFilters(filters);
    if (!initialFilter.isEmpty())
        dialog.selectNameFilter(initialFilter);
    if (!folder.isEmpty())
        dialog.setDirectory(folder);
    const QString fallback = QString::fromUtf8(suffix);
    const auto followFilter = [&dialog, fallback](const QString& chosen) {
        dialog.setDefaultSuffix(SuffixOfFilter(chosen, fallback));
    };
    // The signal comes only when the filter changes, so the suffix for the initial filter is set
    // by hand.
    followFilter(dialog.selectedNameFilter());
    QObject::connect(&dialog, &QFileDialog::filterSelected, &dialog, followFilter);
    // The dialog does not ask about an existing file. For sheets the name may still gain an
    // extension after it closes.
    dialog.setOption(QFileDialog::DontConfirmOverwrite);
    if (dialog.exec() != QDialog::Accepted)
        return {};
    const QStringList files = dialog.selectedFiles();
    if (chosenFilter)
        *chosenFilter = dialog.selectedNameFilter();
    return files.isEmpty() ? QString() : files.constFirst();
}

class QtFileDialogs final : public FileDialogs {
public:
    QString openFileName(QWidget* parent, const QString& folder) override
    {
        return RunDialog(parent, folder, QFileDialog::AcceptOpen);
    }
    QString saveFileName(QWidget* parent, const QString& folder) override
    {
        return RunDialog(parent, folder, QFileDialog::AcceptSave);
    }
    QString saveSheetsFileName(QWidget* parent, const QString& folder) override
    {
        QString filter;
        const QString chosen = RunDialog(parent, folder, QFileDialog::AcceptSave, SheetsDialogFilters(),
                                         SheetsInitialFilter(), "geojson", &filter);
        // A desktop's own dialog may leave a name with a dot of its own
        // ("Praha 7.1") without the filter's extension.
        return chosen.isEmpty() ? chosen : SheetsFileNameFor(chosen, filter);
    }
};

QtFileDialogs qtFileDialogs;
// Not owned; null stands for the Qt dialogs.
FileDialogs* installed = nullptr;

} // namespace

QStringList SheetsDialogFilters()
{
    QStringList filters;
    for (const GisFormat& format : GisFormats)
        filters << SheetsFilter(format);
    return filters;
}

QString SheetsInitialFilter()
{
    // GeoJSON in WGS 84, what the command wrote before it took other formats.
    if (const GisFormat* format = gisformats::FormatOfDriver("GeoJSON"))
        return SheetsFilter(*format);
    return {};
}

// A name that already leads to a driver is kept, whatever the filter says. Otherwise "Praha 7.1"
// under a "(*.gpkg)" filter becomes "Praha 7.1.gpkg".
QString SheetsFileNameFor(const QString& chosen, const QString& filter)
{
    if (kladomer::gis::DriverForFileName(chosen.toStdString()))
        return chosen;
    return chosen + QLatin1Char('.') + SuffixOfFilter(filter, QStringLiteral("geojson"));
}

FileDialogs& FileDialogs::current() { return installed ? *installed : qtFileDialogs; }
// The caller keeps ownership, so the object must outlive its use here; passing null brings the Qt
// dialogs back.
void FileDialogs::install(FileDialogs* dialogs) { installed = dialogs; }

bool MayOverwrite(QWidget* parent, const QString& path)
{
    if (!QFileInfo::exists(path))
        return true;
    const QMessageBox::StandardButton answer = Prompts::current().ask(
        parent, QMessageBox::Question, QStringLiteral("Potvrzení"),
        QStringLiteral("Soubor '%1' již existuje\nPřepsat?").arg(path),
        QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
    return answer == QMessageBox::Yes;
}

} // namespace kladomer
