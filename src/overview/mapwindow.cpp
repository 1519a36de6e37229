#include "overview/mapwindow.h"

#include <algorithm>
#include <cmath>

#include <QLabel>
#include <QPalette>
#include <QPixmap>
#include <QPushButton>
#include <QWidget>

// The pictures live in a static library; this pulls them into the program.
static void InitOverviewPictures() { Q_INIT_RESOURCE(overview); }

namespace kladomer::overview {
namespace {

// The window sizes are outer sizes, frame included.  The client area is
// what is left inside a frame of 4-pixel borders and a 19-pixel caption.
constexpr int FrameWidth = 2 * 4;
constexpr int FrameHeight = 2 * 4 + 19;

constexpr double FarOffScreen = 1'000'000;

} // namespace

void SetUpMapWindow(QWidget* window, const QString& caption, int outerWidth, int outerHeight)
{
    InitOverviewPictures();
    window->setWindowFlag(Qt::Window);
    window->setWindowTitle(caption);
    window->setAttribute(Qt::WA_QuitOnClose, false);
    QPalette palette = window->palette();
    palette.setColor(QPalette::Window, Qt::white);
    window->setPalette(palette);
    window->setAutoFillBackground(true);
    window->move(246, 130);
    window->resize(outerWidth - FrameWidth, outerHeight - FrameHeight);
}

QLabel* AddPicture(QWidget* window, const char* objectName, const QString& resource, int left, int top,
                   int width, int height)
{
    auto* picture = new QLabel(window);
    picture->setObjectName(QString::fromLatin1(objectName));
    picture->setGeometry(left, top, width, height);
    picture->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    picture->setScaledContents(false);
    picture->setPixmap(QPixmap(resource));
    return picture;
}

QLabel* AddMarker(QWidget* window, int left, int top)
{
    return AddPicture(window, "marker", QStringLiteral(":/overview/marker.png"), left, top, 17, 17);
}

QPushButton* AddButton(QWidget* window, const char* objectName, const QString& caption, int left, int top)
{
    auto* button = new QPushButton(caption, window);
    button->setObjectName(QString::fromLatin1(objectName));
    button->setGeometry(left, top, 75, 25);
    return button;
}

void MoveMarker(QLabel* marker, MarkerPosition position)
{
    // A point beyond what the projection can reach gives no number at all;
    // its marker goes out of sight as well.
    const auto toPixels = [](double v) {
        return std::isnan(v) ? int(FarOffScreen) : static_cast<int>(std::clamp(v, -FarOffScreen, FarOffScreen));
    };
    marker->move(toPixels(position.left), toPixels(position.top));
}

void BringToFront(QWidget* window)
{
    if (window->isMinimized())
        window->setWindowState(window->windowState() & ~Qt::WindowMinimized);
    window->raise();
    window->activateWindow();
}

} // namespace kladomer::overview
