#pragma once
// The open and save dialogs of the report commands behind one small
// interface, so that tests can choose files instead of a person.  The
// default implementation shows the desktop's own file dialogs where Qt's
// platform theme offers them (GTK, the XDG desktop portal) and Qt's own
// otherwise.

#include <QString>

class QWidget;

namespace kladomer {

/// Extension added to a report's name typed without one while "Všechny
/// soubory" is the chosen filter; under a filter of one extension that
/// extension is added, so that what is saved is listed when opening.
inline constexpr char ReportDefaultSuffix[] = "txt";
/// Filters of both dialogs: text files (selected when a dialog opens), then
/// all files.
inline constexpr char ReportDialogFilter[] = "Textové soubory (*.txt);;Všechny soubory (*.*)";
/// Default extension and filters of the dialog that saves the sheets.
inline constexpr char SheetsDefaultSuffix[] = "geojson";
inline constexpr char SheetsDialogFilter[] = "GeoJSON (*.geojson *.json);;Všechny soubory (*.*)";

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
    /// The GeoJSON file to save the sheets to, or an empty text when the
    /// user cancelled.  Asks nothing about an existing file.
    virtual QString saveSheetsFileName(QWidget* parent, const QString& folder) = 0;

    /// The dialogs in use (real dialogs unless a test installed its own).
    static FileDialogs& current();
    /// Installs `dialogs` (nullptr restores the real dialogs).  Not owned.
    static void install(FileDialogs* dialogs);
};

} // namespace kladomer
