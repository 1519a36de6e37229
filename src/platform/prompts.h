#pragma once
// Message boxes of the program behind one small interface, so that tests can
// answer them instead of a person.  The default implementation shows real
// QMessageBox dialogs.

#include <QMessageBox>
#include <QString>

class QWidget;

namespace kladomer {

/// Where a message's details begin: the line of a library's own whole text
/// ("podrobnosti GDAL: …") after the reason in the user's terms.  An error
/// box shows what comes before it and keeps the rest for its details.
inline const QString DetailsMarker = QStringLiteral("\npodrobnosti ");

class Prompts {
public:
    virtual ~Prompts() = default;
    /// Error icon, the dialog's standard caption, one OK button; the
    /// details after DetailsMarker under the box's details button.
    virtual void error(QWidget* parent, const QString& text) = 0;
    /// No icon, caption "Kladomer", one OK button.
    virtual void information(QWidget* parent, const QString& text) = 0;
    /// A question with the given icon, caption and buttons; any way of
    /// closing the box other than a button returns Cancel.
    virtual QMessageBox::StandardButton ask(QWidget* parent, QMessageBox::Icon icon,
                                            const QString& caption, const QString& text,
                                            QMessageBox::StandardButtons buttons) = 0;

    /// The prompts in use (real dialogs unless a test installed its own).
    static Prompts& current();
    /// Installs `prompts` (nullptr restores the real dialogs).  Not owned.
    static void install(Prompts* prompts);
};

/// The error dialog of a failed text-to-number conversion:
/// "Špatně zadaná hodnota: " followed by the conversion message.
void ShowConversionError(QWidget* parent, const QString& conversionMessage);

} // namespace kladomer
