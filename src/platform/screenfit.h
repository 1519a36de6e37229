#pragma once
// Windows open inside the screen: at a large scale factor a window's
// designed size may exceed the screen, and a remembered or designed place
// may lie partly off it.

#include <QSize>
#include <QString>

class QWidget;

namespace kladomer {

/// Shrinks `window` (not below its minimum size) so that it, its frame
/// included, fits the available area of its screen (without panels and
/// docks), and moves it so that as much of it as fits lies inside that area,
/// its title bar always.  Before the window is first shown its frame is not
/// known yet; then the frame is taken as none, and the fit is made once more
/// after showing.
void FitIntoAvailableScreen(QWidget* window);

/// The room a window's client area has on its screen: the available area
/// less the window's frame (as far as it is known; before the window is
/// framed a title bar of twice the font's line is assumed).
QSize ClientRoomOnScreen(const QWidget* window);

/// Keeps a dialog inside the available area of its screen for as long as
/// it lives: it may never grow wider or taller than that area, and whenever
/// it is shown or changes its size it is moved (its top-left corner kept
/// where the area allows) to lie inside it.
void KeepInsideScreen(QWidget* dialog);

/// A text for a message box whose long unbroken runs (paths, a library's
/// reason) may break at their slashes, dots, underscores and colons; the
/// text reads the same.
QString BreakableText(const QString& text);

} // namespace kladomer
