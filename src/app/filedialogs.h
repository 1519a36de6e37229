#pragma once
// The open and save dialogs of the report commands behind one small
// interface, so that tests can choose files instead of a person.  The
// default implementation shows the desktop's own file dialogs where Qt's
// platform theme offers them (GTK, the XDG desktop portal) and Qt's own
// otherwise.

#include <QString>
#include <QStringList>

class QWidget;

namespace kladomer {

/// Extension added to a report's name typed without one while "Všechny
/// soubory" is the chosen filter; under a filter of one extension that
/// extension is added, so that what is saved is listed when opening.
inline constexpr char ReportDefaultSuffix[] = "txt";
/// Filters of both dialogs: text files (selected when a dialog opens), then
/// all files.
inline constexpr char ReportDialogFilter[] = "Textové soubory (*.txt);;Všechny soubory (*.*)";
/// The filters of the dialog that saves the sheets: one per GIS format the
/// sheets are written in, each naming the coordinate system of its files.
/// GeoJSON is chosen when the dialog opens.
QStringList SheetsDialogFilters();
/// The filter chosen when the sheets' dialog opens.
QString SheetsInitialFilter();
/// The file a name chosen in the sheets' dialog stands for: a name ending in
/// one of the formats' extensions as it is (the extension says the format),
/// any other name with the extension of the chosen `filter` added ("listy"
/// or "Praha 7.1" under GeoPackage: "listy.gpkg", "Praha 7.1.gpkg").
QString SheetsFileNameFor(const QString& chosen, const QString& filter);

/// True when `path` does not exist or the user, asked over `parent`, agrees
/// to replace it.
bool MayOverwrite(QWidget* parent, const QString& path);

class FileDialogs {
public:
    virtual ~FileDialogs() = default;
    // Each dialog opens in `folder` (the folder of the last file chosen)
    // unless that is empty.

    /// The file to open, or an empty text when the user cancelled.
    virtual QString openFileName(QWidget* parent, const QString& folder) = 0;
    /// The file to save to, or an empty text when the user cancelled.  Asks
    /// nothing about an existing file: the caller does.
    virtual QString saveFileName(QWidget* parent, const QString& folder) = 0;
    /// The GIS file to save the sheets to (its extension says the format:
    /// SheetsFileNameFor), or an empty text when the user cancelled.  Asks
    /// nothing about an existing file.
    virtual QString saveSheetsFileName(QWidget* parent, const QString& folder) = 0;

    /// The dialogs in use (real dialogs unless a test installed its own).
    static FileDialogs& current();
    /// Installs `dialogs` (nullptr restores the real dialogs).  Not owned.
    static void install(FileDialogs* dialogs);
};

} // namespace kladomer
