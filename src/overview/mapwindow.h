#pragma once
// What the two overview map windows share: the window frame, the picture
// controls and the move of the marker.

#include <QString>

#include "overview/marker.h"

class QLabel;
class QPushButton;
class QWidget;

namespace kladomer::overview {

/// Sets up a map window: caption, outer size at 246,130, white background,
/// closing only hides it and does not keep the program running.
void SetUpMapWindow(QWidget* window, const QString& caption, int outerWidth, int outerHeight);

/// A picture control at (left, top) of the given size, drawing `resource`
/// unscaled from its top-left corner.
QLabel* AddPicture(QWidget* window, const char* objectName, const QString& resource, int left, int top,
                   int width, int height);

/// The 17 × 17 marker control at its design position.
QLabel* AddMarker(QWidget* window, int left, int top);

QPushButton* AddButton(QWidget* window, const char* objectName, const QString& caption, int left, int top);

/// Moves the marker control.  Positions beyond any screen are held at a
/// million pixels, where the marker is out of sight all the same; so is a
/// position that is not a number (a point the projection cannot reach).
void MoveMarker(QLabel* marker, MarkerPosition position);

/// Brings a visible map window to the front (and out of the task bar).
void BringToFront(QWidget* window);

} // namespace kladomer::overview
