#include "platform/screenfit.h"

#include <algorithm>

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

namespace kladomer {

void FitIntoAvailableScreen(QWidget* window)
{
    QScreen* screen = window->screen();
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    if (!screen)
        return;
    const QRect available = screen->availableGeometry();
    // The frame's parts around the client area (zero before the window
    // manager has framed the window).
    const QRect frame = window->frameGeometry();
    const QRect client = window->geometry();
    const int frameWidth = frame.width() - client.width();
    const int frameHeight = frame.height() - client.height();

    const QSize room(available.width() - frameWidth, available.height() - frameHeight);
    const QSize size = client.size().boundedTo(room).expandedTo(window->minimumSize());
    if (size != client.size())
        window->resize(size);

    // The frame's top-left corner, moved so that the frame lies inside the
    // available area; a window larger than the area keeps its top-left
    // corner (and title bar) in it.  A top-level window's move() places its
    // frame.
    const int outerWidth = size.width() + frameWidth;
    const int outerHeight = size.height() + frameHeight;
    const int left = std::max(available.left(), std::min(frame.left(), available.right() + 1 - outerWidth));
    const int top = std::max(available.top(), std::min(frame.top(), available.bottom() + 1 - outerHeight));
    if (left != frame.left() || top != frame.top())
        window->move(left, top);
}

} // namespace kladomer
