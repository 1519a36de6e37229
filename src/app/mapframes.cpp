#include "app/mapframes.h"

#include <algorithm>
#include <utility>

#include <QAction>
#include <QPainter>
#include <QPen>
#include <QPointer>
#include <QPolygonF>

#include "export/sheetrings.h"
#include "overview/mapwindow.h"
#include "overview/marker.h"
#include "report/report.h"
#include "series/sheets.h"

namespace {

/// An S-JTSK point (Y, X as the point's x and y) in the Czech picture's
/// painter coordinates, where pixel (c, r) covers [c, c + 1) × [r, r + 1).
QPointF OnPicture(QPointF plane)
{
    return MapWindow::CzechPicturePoint(plane.x(), plane.y()) + QPointF(0.5, 0.5);
}

QColor ReportColour(kladomer::ReportColour colour)
{
    const kladomer::Rgb rgb = kladomer::ColourRgb(colour);
    return {rgb.r, rgb.g, rgb.b};
}

QPen Pen(kladomer::ReportColour colour, int width)
{
    QPen pen(ReportColour(colour));
    pen.setWidth(width);
    pen.setCosmetic(true);
    return pen;
}

/// The middle of an outline's bounding box, in S-JTSK metres.
QPointF Middle(const std::vector<QPointF>& outline)
{
    double yMin = outline.front().x(), yMax = yMin, xMin = outline.front().y(), xMax = xMin;
    for (const QPointF& p : outline) {
        yMin = std::min(yMin, p.x()), yMax = std::max(yMax, p.x());
        xMin = std::min(xMin, p.y()), xMax = std::max(xMax, p.y());
    }
    return {(yMin + yMax) / 2, (xMin + xMax) / 2};
}

QPolygonF OnPicture(const std::vector<QPointF>& outline)
{
    QPolygonF polygon;
    for (const QPointF& p : outline)
        polygon << OnPicture(p);
    return polygon;
}

} // namespace

MapFrames::MapFrames(QAction* framesAction, std::vector<QAction*> scaleActions)
    : framesAction_(framesAction), scaleActions_(std::move(scaleActions))
{
    connect(framesAction_, &QAction::triggered, this, &MapFrames::update);
    for (QAction* action : scaleActions_)
        connect(action, &QAction::triggered, this, &MapFrames::update);
}

void MapFrames::setMapWindowsMaker(std::function<void()> make) { makeMapWindows_ = std::move(make); }

void MapFrames::setMapWindows(MapWindow* czechMap, MapWindow* worldMap)
{
    czechMap_ = czechMap;
    worldMap_ = worldMap;
    if (czechMap_)
        czechMap_->addLayer([frames = QPointer<MapFrames>(this)](QPainter& painter) {
            if (frames)
                frames->paint(painter);
        });
}

void MapFrames::makeMapWindows()
{
    if (!czechMap_ && !worldMap_ && makeMapWindows_)
        std::exchange(makeMapWindows_, nullptr)();
}

void MapFrames::showMap(kladomer::InputMode mode)
{
    makeMapWindows();
    QWidget* map = mode == kladomer::InputMode::Sjtsk ? static_cast<QWidget*>(czechMap_)
                                                      : static_cast<QWidget*>(worldMap_);
    if (!map)
        return;
    map->show();
    map->raise();
    map->activateWindow();
}

void MapFrames::aroundPoint(const kladomer::PointRecord& point)
{
    centre_.reset();
    found_.clear();
    if (point.y && point.x && !point.outsideTerritory)
        centre_ = QPointF(*point.y, *point.x);
    update();
}

void MapFrames::showFoundSheets(const std::vector<kladomer::SheetCell>& cells,
                                const kladomer::RegionalSeparators& separators)
{
    // The outlines of the found sheets, exact corners for the S-JTSK series
    // and the graticule's curves for IMW; a sheet beyond the reach of the
    // projection has none.
    centre_.reset();
    found_.clear();
    QRectF bounds;
    for (const kladomer::SheetCell& cell : cells) {
        const kladomer::SheetRecord record = kladomer::SheetLineOf(cell, separators).record;
        const auto ring = kladomer::sheetexport::SheetRing(record, kladomer::sheetexport::RingCrs::Epsg5514);
        if (!ring || ring->empty())
            continue;
        std::vector<QPointF> outline;
        for (const auto& vertex : *ring)
            outline.emplace_back(-vertex.x, -vertex.y); // E = −Y, N = −X
        bounds = bounds.united(OnPicture(outline).boundingRect());
        if (!centre_)
            centre_ = Middle(outline);
        found_.push_back(std::move(outline));
    }
    update();
    // The Czech map comes up when the sheet lies on its picture, with the
    // sheet in the middle of its view.
    if (bounds.intersects(QRectF(0, 0, kladomer::CzechMapWidth, kladomer::CzechMapHeight))) {
        makeMapWindows();
        if (czechMap_) {
            czechMap_->show();
            czechMap_->centreOn(bounds.center());
        }
    }
}

void MapFrames::update()
{
    if (czechMap_)
        czechMap_->updateLayers();
}

void MapFrames::paint(QPainter& painter) const
{
    if (!framesAction_->isChecked())
        return;
    noteDensity(paintScaleFrames(painter));
    paintFoundSheets(painter);
}

bool MapFrames::paintScaleFrames(QPainter& painter) const
{
    const auto chosen = std::find_if(scaleActions_.begin(), scaleActions_.end(),
                                     [](const QAction* action) { return action->isChecked(); });
    if (!centre_ || chosen == scaleActions_.end())
        return false;
    const MapFrameScale& scale = MapFrameScales[std::size_t(chosen - scaleActions_.begin())];
    const std::vector<kladomer::SheetCell> cells =
        kladomer::PlaneSheetsAround(scale.series, scale.scale, centre_->x(), centre_->y(), scale.radius);
    std::vector<QRectF> frames;
    for (const kladomer::SheetCell& cell : cells) {
        const kladomer::PlaneFrame frame = kladomer::PlaneCellFrame(cell);
        // East is to the right, toward smaller Y; south down, toward larger X.
        frames.emplace_back(OnPicture({frame.yMax, frame.xMin}), OnPicture({frame.yMin, frame.xMax}));
    }
    // Frames closer than a few pixels on the screen (the painter draws
    // picture pixels through the map's zoom) would only fill the map with
    // blue: they are drawn once the map is zoomed in far enough.
    const double zoom = painter.transform().m11();
    const bool tooDense = std::any_of(frames.begin(), frames.end(), [zoom](const QRectF& frame) {
        return std::min(frame.width(), frame.height()) * zoom < MinimumFrameSpacing;
    });
    if (tooDense)
        return true;
    painter.setPen(Pen(kladomer::ReportColour::Blue, 1));
    painter.setBrush(Qt::NoBrush);
    for (const QRectF& frame : frames)
        painter.drawRect(frame);
    return false;
}

void MapFrames::noteDensity(bool tooDense) const
{
    if (tooDense == tooDense_)
        return;
    tooDense_ = tooDense;
    // Painting is no time to change the status bar: a moment later.
    auto* frames = const_cast<MapFrames*>(this);
    const QString text = tooDense ? QStringLiteral("Rámy listů zvoleného měřítka jsou na mapě příliš hustě, ukážou "
                                                   "se po přiblížení mapy (kolečko myši nebo Ctrl+plus)")
                                  : QString();
    QMetaObject::invokeMethod(frames, [frames, text] { emit frames->note(text); }, Qt::QueuedConnection);
}

void MapFrames::paintFoundSheets(QPainter& painter) const
{
    painter.setPen(Pen(kladomer::ReportColour::Red, 2));
    painter.setBrush(Qt::NoBrush);
    for (const std::vector<QPointF>& outline : found_) {
        const QPolygonF polygon = OnPicture(outline);
        painter.drawPolygon(polygon);
        // A sheet a few pixels across gets a ring around it, so that it is
        // seen at all.
        const QRectF shown = painter.transform().mapRect(polygon.boundingRect());
        if (std::max(shown.width(), shown.height()) < FoundSheetRingDiameter) {
            painter.save();
            painter.resetTransform();
            painter.setRenderHint(QPainter::Antialiasing);
            const double radius = FoundSheetRingDiameter / 2.0;
            painter.drawEllipse(shown.center(), radius, radius);
            painter.restore();
        }
    }
}
