#pragma once
// Qt's own texts (the standard buttons of message boxes, the file, print
// and page-setup dialogs) in the language of the user's locale.

#include <QLocale>

class QCoreApplication;

namespace kladomer {

/// Installs Qt's translation for `locale` (qtbase_<lang> from Qt's
/// translations folder) into `application`.  Under a Czech translation the
/// Cancel button reads "Storno", as on Czech desktops of old, and the texts
/// Qt's Czech catalogue lacks (in the print dialog: "Pages", "Double Sided
/// Printing", "Off", "Long side binding", "Short side binding", "Advanced")
/// come from a small table of the program's own, asked first.  Returns false,
/// and leaves Qt's English texts, where no translation for the locale is
/// installed.
bool InstallQtTranslations(QCoreApplication& application, const QLocale& locale = QLocale());

} // namespace kladomer
