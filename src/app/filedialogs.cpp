#include "app/filedialogs.h"

#include <QFileDialog>
#include <QRegularExpression>
#include <QStringList>

namespace kladomer {
namespace {

/// The extension of a filter that names exactly one ("Textové soubory
/// (*.txt)" gives "txt"), otherwise `fallback`.
QString SuffixOfFilter(const QString& filter, const QString& fallback)
{
    static const QRegularExpression single(QStringLiteral("\\(\\*\\.([A-Za-z0-9]+)[ )]"));
    const QRegularExpressionMatch match = single.match(filter);
    return match.hasMatch() ? match.captured(1) : fallback;
}

QString RunDialog(QWidget* parent, const QString& folder, QFileDialog::AcceptMode mode,
                  const char* suffix = ReportDefaultSuffix, const char* filter = ReportDialogFilter)
{
    // A plain QFileDialog, without DontUseNativeDialog: Qt hands it to the
    // desktop's dialog when the platform theme has one.
    QFileDialog dialog(parent);
    dialog.setAcceptMode(mode);
    dialog.setFileMode(mode == QFileDialog::AcceptOpen ? QFileDialog::ExistingFile
                                                       : QFileDialog::AnyFile);
    dialog.setNameFilter(QString::fromUtf8(filter));
    if (!folder.isEmpty())
        dialog.setDirectory(folder);
    const QString fallback = QString::fromUtf8(suffix);
    const auto followFilter = [&dialog, fallback](const QString& chosen) {
        dialog.setDefaultSuffix(SuffixOfFilter(chosen, fallback));
    };
    followFilter(dialog.selectedNameFilter());
    QObject::connect(&dialog, &QFileDialog::filterSelected, &dialog, followFilter);
    dialog.setOption(QFileDialog::DontConfirmOverwrite);
    if (dialog.exec() != QDialog::Accepted)
        return {};
    const QStringList files = dialog.selectedFiles();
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
        return RunDialog(parent, folder, QFileDialog::AcceptSave, SheetsDefaultSuffix, SheetsDialogFilter);
    }
};

QtFileDialogs qtFileDialogs;
FileDialogs* installed = nullptr;

} // namespace

FileDialogs& FileDialogs::current() { return installed ? *installed : qtFileDialogs; }
void FileDialogs::install(FileDialogs* dialogs) { installed = dialogs; }

} // namespace kladomer
