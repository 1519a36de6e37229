#include "app/filedialogs.h"

#include <QFileDialog>
#include <QStringList>

namespace kladomer {
namespace {

QString RunDialog(QWidget* parent, QFileDialog::AcceptMode mode)
{
    // A plain QFileDialog, without DontUseNativeDialog: Qt hands it to the
    // desktop's dialog when the platform theme has one.
    QFileDialog dialog(parent);
    dialog.setAcceptMode(mode);
    dialog.setFileMode(mode == QFileDialog::AcceptOpen ? QFileDialog::ExistingFile
                                                       : QFileDialog::AnyFile);
    dialog.setDefaultSuffix(QString::fromUtf8(ReportDefaultSuffix));
    dialog.setNameFilter(QString::fromUtf8(ReportDialogFilter));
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
};

QtFileDialogs qtFileDialogs;
FileDialogs* installed = nullptr;

} // namespace

FileDialogs& FileDialogs::current() { return installed ? *installed : qtFileDialogs; }
void FileDialogs::install(FileDialogs* dialogs) { installed = dialogs; }

} // namespace kladomer
