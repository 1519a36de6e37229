#pragma once
// Hints of the main window's commands and controls.  A hint is "short
// part|long part": the short part is the tool tip, the long part goes to the
// status bar.  A hint without "|" serves as both.

#include <QAction>
#include <QString>
#include <QWidget>

namespace kladomer::hints {

/// The status bar's text where nothing under the pointer has a hint.
inline const QString WindowHint = QStringLiteral("Připraven");

inline QString ShortHint(const QString& hint) { return hint.section(QLatin1Char('|'), 0, 0); }

inline QString LongHint(const QString& hint)
{
    const int bar = hint.indexOf(QLatin1Char('|'));
    return bar < 0 ? hint : hint.mid(bar + 1);
}

inline void SetHint(QAction* action, const QString& hint)
{
    action->setToolTip(ShortHint(hint));
    action->setStatusTip(LongHint(hint));
}

inline void SetHint(QWidget* widget, const QString& hint)
{
    widget->setToolTip(ShortHint(hint));
    widget->setStatusTip(LongHint(hint));
}

} // namespace kladomer::hints
