#pragma once
// Windows open inside the screen: at a large scale factor a window's
// designed size may exceed the screen, and a remembered or designed place
// may lie partly off it.

class QWidget;

namespace kladomer {

/// Shrinks `window` (not below its minimum size) so that it, its frame
/// included, fits the available area of its screen (without panels and
/// docks), and moves it so that as much of it as fits lies inside that area,
/// its title bar always.  Before the window is first shown its frame is not
/// known yet; then the frame is taken as none, and the fit is made once more
/// after showing.
void FitIntoAvailableScreen(QWidget* window);

} // namespace kladomer
