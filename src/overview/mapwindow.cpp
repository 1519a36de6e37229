#include "overview/mapwindow.h"

#include <algorithm>
#include <cmath>

#include <QAction>
#include <QFont>
#include <QMouseEvent>
#include <QResizeEvent>
#include <QTransform>
#include <QWheelEvent>
#include <QLabel>
#include <QPainter>
#include <QPalette>
#include <QPixmap>
#include <QPushButton>
#include <QShowEvent>

#include "compute/compute.h"
#include "overview/mappoint.h"
#include "overview/marker.h"
#include "platform/prompts.h"
#include "platform/regional.h"
#include "platform/screenfit.h"

// The pictures live in a static library; this pulls them into the program.
static void InitOverviewPictures() { Q_INIT_RESOURCE(overview); }

using namespace kladomer;

namespace kladomer::overview {

/// The map picture through a view that zooms and pans it, with the
/// window's drawing layers over it through the same view.
class MapPicture final : public QLabel {
public:
    explicit MapPicture(QWidget* parent) : QLabel(parent) {}
    std::vector<MapWindow::Layer> layers;
    /// Picture pixels a screen pixel, and the picture point at the control's
    /// top-left corner.
    double zoom = 1;
    QPointF origin;

    QTransform view() const
    {
        QTransform transform;
        transform.scale(zoom, zoom);
        transform.translate(-origin.x(), -origin.y());
        return transform;
    }
    /// The least zoom: the whole picture as large as the control holds it,
    /// never smaller than its own pixels.
    double fittingZoom() const
    {
        if (designed.isEmpty())
            return 1;
        return std::max(1.0, std::min(double(width()) / designed.width(), double(height()) / designed.height()));
    }
    /// The control's size as designed, where the picture shows whole at
    /// its own pixels.
    QSize designed;
    /// The origin held where the picture still covers the control.
    void clampOrigin()
    {
        const QSizeF seen = QSizeF(size()) / zoom;
        const QSizeF whole = pixmap().deviceIndependentSize();
        origin.setX(std::clamp(origin.x(), 0.0, std::max(0.0, whole.width() - seen.width())));
        origin.setY(std::clamp(origin.y(), 0.0, std::max(0.0, whole.height() - seen.height())));
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setTransform(view());
        // Zoomed in, the picture's pixels grow as squares: nothing is made
        // up between them.
        painter.drawPixmap(QPointF(0, 0), pixmap());
        for (const MapWindow::Layer& layer : layers) {
            painter.save();
            layer(painter);
            painter.restore();
        }
    }
};

} // namespace kladomer::overview

namespace {

/// What tells the two maps apart.
struct MapDesign {
    const char* objectName;
    const char* caption;
    const char* picture;
    QSize outerSize;   ///< window size, frame included, as designed
    QSize pictureSize; ///< the picture control
    QPoint markerAt;   ///< the marker before any point is placed
    const char* otherMapCaption;
};

const MapDesign& DesignOf(MapWindow::Map map)
{
    static const MapDesign czech{"czechMap",     "Přehledná mapa České republiky", ":/overview/cr.png",
                                 QSize(511, 385), QSize(497, 297), QPoint(48, 320), "Svět"};
    static const MapDesign world{"worldMap",     "Přehledná mapa světa", ":/overview/svet.png",
                                 QSize(610, 385), QSize(601, 305), QPoint(16, 312), "ČR"};
    return map == MapWindow::Map::Czech ? czech : world;
}

// The window sizes are outer sizes, frame included.  The client area is
// what is left inside a frame of 4-pixel borders and a 19-pixel caption.
constexpr int FrameWidth = 2 * 4;
constexpr int FrameHeight = 2 * 4 + 19;

constexpr double FarOffScreen = 1'000'000;

QPushButton* AddButton(QWidget* window, const char* objectName, const QString& caption, int left, int top)
{
    auto* button = new QPushButton(caption, window);
    button->setObjectName(QString::fromLatin1(objectName));
    button->setGeometry(left, top, 75, 25);
    return button;
}

/// Moves the marker control.  Positions beyond any screen are held at a
/// million pixels, where the marker is out of sight all the same; so is a
/// position that is not a number (a point the projection cannot reach).
void MoveMarker(QLabel* marker, MarkerPosition position)
{
    const auto toPixels = [](double v) {
        return std::isnan(v) ? int(FarOffScreen) : static_cast<int>(std::clamp(v, -FarOffScreen, FarOffScreen));
    };
    marker->move(toPixels(position.left), toPixels(position.top));
}

} // namespace

MapWindow::MapWindow(Map map, std::function<InputPanel()> readMainWindow, QWidget* parent)
    : QWidget(parent), map_(map), readMainWindow_(std::move(readMainWindow))
{
    InitOverviewPictures();
    const MapDesign& design = DesignOf(map);
    setObjectName(QLatin1String(design.objectName));
    setWindowFlag(Qt::Window);
    setWindowTitle(QString::fromUtf8(design.caption));
    // Closing only hides the window, and an open map does not keep the
    // program running.
    setAttribute(Qt::WA_QuitOnClose, false);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, Qt::white);
    setPalette(palette);
    setAutoFillBackground(true);
    move(246, 130);
    resize(design.outerSize.width() - FrameWidth, design.outerSize.height() - FrameHeight);

    // Later controls lie on top: the marker over the map, the label over both.
    picture_ = new overview::MapPicture(this);
    picture_->setObjectName(QStringLiteral("mapPicture"));
    picture_->setGeometry(QRect(QPoint(0, 0), design.pictureSize));
    picture_->designed = design.pictureSize;
    picture_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    picture_->setScaledContents(false);
    picture_->setPixmap(QPixmap(QString::fromLatin1(design.picture)));

    marker_ = new QLabel(this);
    marker_->setObjectName(QStringLiteral("marker"));
    marker_->setGeometry(QRect(design.markerAt, QSize(17, 17)));
    marker_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    marker_->setPixmap(QPixmap(QStringLiteral(":/overview/marker.png")));

    if (map == Map::Czech) {
        blockNameLabel_ = new QLabel(QStringLiteral("       "), this);
        blockNameLabel_->setObjectName(QStringLiteral("blockNameLabel"));
        QFont font(QStringLiteral("MS Sans Serif"));
        font.setStyleHint(QFont::SansSerif);
        font.setPixelSize(13);
        font.setBold(true);
        font.setItalic(true);
        blockNameLabel_->setFont(font);
        QPalette labelPalette = blockNameLabel_->palette();
        labelPalette.setColor(QPalette::WindowText, QColor(0, 0, 128));
        labelPalette.setColor(QPalette::Window, Qt::white);
        blockNameLabel_->setPalette(labelPalette);
        blockNameLabel_->setAutoFillBackground(true);
        blockNameLabel_->move(280, 16);
        blockNameLabel_->adjustSize();
    }

    auto* otherMapButton =
        AddButton(this, "otherMapButton", QString::fromUtf8(design.otherMapCaption), 104, 320);
    auto* okButton = AddButton(this, "okButton", QStringLiteral("OK"), 264, 320);
    connect(otherMapButton, &QPushButton::clicked, this, &MapWindow::showOtherMap);
    connect(okButton, &QPushButton::clicked, this, &QWidget::close);

    // Zooming and panning the picture; Esc closes the map as OK does.
    picture_->installEventFilter(this);
    picture_->setCursor(Qt::OpenHandCursor);
    const auto command = [this](const char* name, QList<QKeySequence> keys, auto run) {
        auto* action = new QAction(this);
        action->setObjectName(QLatin1String(name));
        action->setShortcuts(keys);
        action->setShortcutContext(Qt::WindowShortcut);
        connect(action, &QAction::triggered, this, run);
        addAction(action);
    };
    command("zoomInAction", {QKeySequence(Qt::CTRL | Qt::Key_Plus), QKeySequence(Qt::CTRL | Qt::Key_Equal)},
            [this] { zoomBy(2); });
    command("zoomOutAction", {QKeySequence(Qt::CTRL | Qt::Key_Minus)}, [this] { zoomBy(0.5); });
    command("wholeMapAction", {QKeySequence(Qt::CTRL | Qt::Key_0)},
            [this] { zoomBy(picture_->fittingZoom() / picture_->zoom); });
    command("closeMapAction", {QKeySequence(Qt::Key_Escape)}, [this] { close(); });
    FitIntoAvailableScreen(this);
}

double MapWindow::zoom() const { return picture_->zoom; }

void MapWindow::zoomBy(double factor, std::optional<QPointF> anchor)
{
    // The keys zoom into the point the map was centred on (a found sheet)
    // or its marker while that is in view, otherwise into the middle.
    QPointF at(picture_->width() / 2.0, picture_->height() / 2.0);
    const std::optional<QPointF> focus = focus_ ? focus_ : markerPoint_;
    if (anchor)
        at = *anchor;
    else if (focus && QRectF(picture_->rect()).contains(picture_->view().map(*focus)))
        at = picture_->view().map(*focus);
    const QPointF under = picture_->origin + at / picture_->zoom;
    picture_->zoom = std::clamp(picture_->zoom * factor, picture_->fittingZoom(), MaxZoom);
    picture_->origin = under - at / picture_->zoom;
    picture_->clampOrigin();
    picture_->update();
    moveMarkerWithView();
}

void MapWindow::centreOn(QPointF picturePoint)
{
    focus_ = picturePoint;
    picture_->origin = picturePoint - QPointF(picture_->width() / 2.0, picture_->height() / 2.0) / picture_->zoom;
    picture_->clampOrigin();
    picture_->update();
    moveMarkerWithView();
}

void MapWindow::moveMarkerWithView()
{
    if (!markerPoint_)
        return;
    const QPointF shown = picture_->mapTo(this, picture_->view().map(*markerPoint_).toPoint());
    MoveMarker(marker_, {shown.x() + markerOffset_.x(), shown.y() + markerOffset_.y()});
    // Zoomed in, a point panned out of the picture's control takes its
    // marker out of sight.
    marker_->setVisible(picture_->zoom == 1 || picture_->geometry().contains(shown.toPoint()));
}

bool MapWindow::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != picture_)
        return QWidget::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::Wheel: {
        const auto* wheel = static_cast<QWheelEvent*>(event);
        const double notches = wheel->angleDelta().y() / 120.0;
        if (notches != 0)
            zoomBy(std::pow(1.25, notches), wheel->position());
        return true;
    }
    case QEvent::MouseButtonPress:
        if (static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
            dragFrom_ = static_cast<QMouseEvent*>(event)->position();
            picture_->setCursor(Qt::ClosedHandCursor);
            return true;
        }
        break;
    case QEvent::MouseMove:
        if (dragFrom_) {
            const QPointF now = static_cast<QMouseEvent*>(event)->position();
            picture_->origin -= (now - *dragFrom_) / picture_->zoom;
            picture_->clampOrigin();
            dragFrom_ = now;
            picture_->update();
            moveMarkerWithView();
            return true;
        }
        break;
    case QEvent::MouseButtonRelease:
        if (dragFrom_) {
            dragFrom_.reset();
            picture_->setCursor(Qt::OpenHandCursor);
            return true;
        }
        break;
    default:
        break;
    }
    return QWidget::eventFilter(watched, event);
}

void MapWindow::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // A larger window shows more of a zoomed picture: the picture's control
    // takes the room, the buttons stay under it.
    const MapDesign& design = DesignOf(map_);
    const int designedHeight = design.outerSize.height() - FrameHeight;
    const int strip = designedHeight - design.pictureSize.height();
    picture_->resize(std::max(design.pictureSize.width(), width()),
                     std::max(design.pictureSize.height(), height() - strip));
    const int buttonTop = picture_->height() + (320 - design.pictureSize.height());
    for (QPushButton* button : findChildren<QPushButton*>())
        button->move(button->x(), buttonTop);
    // Never less of the picture than the control can show.
    picture_->zoom = std::clamp(picture_->zoom, picture_->fittingZoom(), MaxZoom);
    picture_->clampOrigin();
    moveMarkerWithView();
}

MapWindow::~MapWindow() = default;

void MapWindow::setOtherMap(MapWindow* other) { otherMap_ = other; }

void MapWindow::addLayer(Layer layer)
{
    picture_->layers.push_back(std::move(layer));
    picture_->update();
}

void MapWindow::updateLayers() { picture_->update(); }

QPointF MapWindow::CzechPicturePoint(double y, double x)
{
    // Columns grow eastward, toward smaller Y, from Y 431804 m at column 486.
    return {486 - CzechMapScaledY(y), CzechMapScaledX(x)};
}

QPointF MapWindow::WorldPicturePoint(double latitude, double longitude)
{
    return {WorldMapScaledLongitude(longitude), WorldMapScaledLatitude(latitude)};
}

void MapWindow::setVisible(bool visible)
{
    if (visible && isVisible()) {
        if (isMinimized())
            setWindowState(windowState() & ~Qt::WindowMinimized);
        raise();
        activateWindow();
        return;
    }
    QWidget::setVisible(visible);
}

void MapWindow::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // The spontaneous show events of a window that comes back from the task
    // bar change nothing.
    if (event->spontaneous())
        return;
    if (!fittedOnScreen_) {
        fittedOnScreen_ = true;
        FitIntoAvailableScreen(this);
    }
    placeMarker();
}

void MapWindow::placeMarker()
{
    // The marker's place on the whole picture, kept as its point and its
    // corner from there, so that it follows the view.
    const auto place = [this](MarkerPosition position, QPointF point) {
        MoveMarker(marker_, position);
        marker_->setVisible(true);
        markerPoint_.reset();
        if (std::isfinite(point.x()) && std::isfinite(point.y()) && std::abs(position.left) < FarOffScreen
            && std::abs(position.top) < FarOffScreen) {
            markerPoint_ = point;
            markerOffset_ = QPointF(position.left, position.top) - picture_->mapTo(this, point.toPoint());
            moveMarkerWithView();
        }
    };
    if (map_ == Map::World) {
        const WorldMapPoint point = ReadWorldMapPoint(readMainWindow_(), SystemSeparators());
        if (point.conversionError)
            ShowConversionError(this, QString::fromStdString(*point.conversionError));
        place(WorldMapMarker(point.latitude, point.longitude), WorldPicturePoint(point.latitude, point.longitude));
        return;
    }
    const CzechMapPoint point = ReadCzechMapPoint(readMainWindow_(), SystemSeparators());
    if (point.conversionError)
        ShowConversionError(this, QString::fromStdString(*point.conversionError));
    place(CzechMapMarker(point.y, point.x), CzechPicturePoint(point.y, point.x));
    blockNameLabel_->setText(QString::fromStdString(BlockNameAt(point.y, point.x)));
    blockNameLabel_->adjustSize();
}

void MapWindow::showOtherMap()
{
    if (otherMap_)
        otherMap_->show();
    close();
}
