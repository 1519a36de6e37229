#include "app/filedialogs.h"

#include <QFileDialog>
#include <QStringList>

namespace kladomer {
namespace {

QString RunDialog(QWidget* parent, QFileDialog::AcceptMode mode, const char* suffix = ReportDefaultSuffix,
                  const char* filter = ReportDialogFilter)
{
    // A plain QFileDialog, without DontUseNativeDialog: Qt hands it to the
    // desktop's dialog when the platform theme has one.
    QFileDialog dialog(parent);
    dialog.setAcceptMode(mode);
    dialog.setFileMode(mode == QFileDialog::AcceptOpen ? QFileDialog::ExistingFile
                                                       : QFileDialog::AnyFile);
    dialog.setDefaultSuffix(QString::fromUtf8(suffix));
    dialog.setNameFilter(QString::fromUtf8(filter));
    dialog.setOption(QFileDialog::DontConfirmOverwrite);
    if (dialog.exec() != QDialog::Accepted)
        return {};
    const QStringList files = dialog.selectedFiles();
    return files.isEmpty() ? QString() : files.constFirst();
}

class QtFileDialogs final : public FileDialogs {
public:
    QString openFileName(QWidget* parent) override { return RunDialog(parent, QFileDialog::AcceptOpen); }
    QString saveFileName(QWidget* parent) override { return RunDialog(parent, QFileDialog::AcceptSave); }
    QString saveSheetsFileName(QWidget* parent) override
    {
        return RunDialog(parent, QFileDialog::AcceptSave, SheetsDefaultSuffix, SheetsDialogFilter);
    }
};

QtFileDialogs qtFileDialogs;
FileDialogs* installed = nullptr;

} // namespace

FileDialogs& FileDialogs::current() { return installed ? *installed : qtFileDialogs; }
void FileDialogs::install(FileDialogs* dialogs) { installed = dialogs; }

} // namespace kladomer
