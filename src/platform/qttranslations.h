#pragma once
// Qt's own texts (the standard buttons of message boxes, the file, print
// and page-setup dialogs) in the language of the user's locale.

#include <QLocale>

class QCoreApplication;

namespace kladomer {

/// Installs Qt's translation for `locale` (qtbase_<lang> from Qt's
/// translations folder) into `application`.  Under a Czech translation the
/// Cancel button reads "Storno", as on Czech desktops of old.  Returns false,
/// and leaves Qt's English texts, where no translation for the locale is
/// installed.
bool InstallQtTranslations(QCoreApplication& application, const QLocale& locale = QLocale());

} // namespace kladomer
