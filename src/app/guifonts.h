#pragma once
// Fonts of the windows: the desktop's sans-serif at a given pixel height.

#include <QFont>

namespace kladomer {

/// The desktop's general sans-serif font with a character height of
/// `pixels` pixels, regular.
QFont DesktopSansFont(int pixels);

} // namespace kladomer
