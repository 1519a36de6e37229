#pragma once
// The look of the windows: the desktop's sans-serif at given pixel heights,
// and the program's own pictures for the tool bar, the menus and the icon.

#include <QColor>
#include <QFont>
#include <QIcon>

namespace kladomer {

/// The desktop's general sans-serif font with a character height of
/// `pixels` pixels, regular.
QFont DesktopSansFont(int pixels);

/// A 16-pixel picture of the tool bar and the menus ("new", "open", "save",
/// "print", "compute", "map", ...), read from its file when first drawn.
QIcon Picture(const char* name);

/// The program's icon, in all its sizes, read when first asked for.
QIcon ProgramIcon();

/// How well two colours read on each other: the ratio of their relative
/// luminances (each plus 0.05), 1 to 21; text wants 4.5 or more.
double ContrastRatio(const QColor& a, const QColor& b);

} // namespace kladomer
