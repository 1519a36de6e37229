// The main window's sheet finder and the frames of the Czech overview map:
// a sheet found by its designation is written into the report as the
// command line's `sheet` writes it, and the Czech map draws it and the
// sheets of a chosen scale around it, or around the last computed point.

#include "app/mainwindow.h"

#include <algorithm>
#include <utility>

#include <QAction>
#include <QPainter>
#include <QPen>
#include <QPolygonF>
#include <QStatusBar>
#include <QTextDocument>

#include "app/findsheetdialog.h"
#include "app/mapframes.h"
#include "app/reportview.h"
#include "export/sheetrings.h"
#include "overview/mapwindow.h"
#include "overview/marker.h"
#include "platform/prompts.h"
#include "platform/regional.h"
#include "report/report.h"
#include "series/sheetreport.h"
#include "series/sheets.h"

namespace {

QString FromUtf8(std::string_view text) { return QString::fromUtf8(text.data(), qsizetype(text.size())); }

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

/// Passes the lines on to the report and keeps the sheet records beside
/// them.
class SheetRecordsBeside final : public kladomer::ResultsReport {
public:
    explicit SheetRecordsBeside(kladomer::ResultsReport& report) : report_(report) {}
    void AppendLine(std::string_view text, kladomer::ReportColour colour) override
    {
        report_.AppendLine(text, colour);
    }
    void Clear() override { report_.Clear(); }
    void AppendSheetRecord(const kladomer::SheetRecord& sheet) override { result.sheets.push_back(sheet); }

    kladomer::sheetexport::PointResult result;

private:
    kladomer::ResultsReport& report_;
};

} // namespace

void MainWindow::findSheet()
{
    FindSheetDialog dialog(this);
    if (dialog.exec() != QDialog::Accepted || dialog.sheets().empty())
        return;
    const kladomer::RegionalSeparators separators = kladomer::SystemSeparators();
    const int firstLine = report_->document()->isEmpty() ? 0 : report_->document()->blockCount();
    std::string error;
    bool found = false;
    SheetRecordsBeside records(*report_);
    {
        const ReportView::Batch batch(*report_);
        found = kladomer::AppendSheetReport(dialog.sheetText(), records, separators, error);
    }
    if (!found) {
        kladomer::Prompts::current().error(this, FromUtf8(error));
        return;
    }
    // The sheets' save writes what the report now shows last: the found
    // sheet with its neighbours, parent and children, as `sheet` does.
    records.result.input = "sheet " + dialog.sheetText();
    recordSheets(std::move(records.result));
    if (report_->document()->blockCount() > firstLine)
        report_->scrollLineToTop(firstLine);

    // The outlines of the found sheets, exact corners for the S-JTSK series
    // and the graticule's curves for IMW; a sheet beyond the reach of the
    // projection has none.
    mapFrames_ = {};
    QRectF bounds;
    for (const kladomer::SheetCell& cell : dialog.sheets()) {
        const kladomer::SheetRecord record = kladomer::SheetLineOf(cell, separators).record;
        const auto ring = kladomer::sheetexport::SheetRing(record, kladomer::sheetexport::RingCrs::Epsg5514);
        if (!ring || ring->empty())
            continue;
        std::vector<QPointF> outline;
        for (const auto& vertex : *ring)
            outline.emplace_back(-vertex.x, -vertex.y); // E = −Y, N = −X
        QPolygonF polygon;
        for (const QPointF& p : outline)
            polygon << OnPicture(p);
        bounds = bounds.united(polygon.boundingRect());
        if (!mapFrames_.centre) {
            double yMin = outline.front().x(), yMax = yMin, xMin = outline.front().y(), xMax = xMin;
            for (const QPointF& p : outline) {
                yMin = std::min(yMin, p.x()), yMax = std::max(yMax, p.x());
                xMin = std::min(xMin, p.y()), xMax = std::max(xMax, p.y());
            }
            mapFrames_.centre = QPointF((yMin + yMax) / 2, (xMin + xMax) / 2);
        }
        mapFrames_.found.push_back(std::move(outline));
    }
    updateMapFrames();
    // The Czech map comes up when the sheet lies on its picture, with the
    // sheet in the middle of its view.
    if (bounds.intersects(QRectF(0, 0, kladomer::CzechMapWidth, kladomer::CzechMapHeight))) {
        if (!czechMap_ && !worldMap_ && makeMapWindows_)
            std::exchange(makeMapWindows_, nullptr)();
        if (czechMap_) {
            czechMap_->show();
            czechMap_->centreOn(bounds.center());
        }
    }
}

void MainWindow::toggleMapFrames() { updateMapFrames(); }

void MainWindow::updateMapFrames()
{
    if (czechMap_)
        czechMap_->updateLayers();
}

void MainWindow::paintMapFrames(QPainter& painter) const
{
    if (!mapFramesAction_->isChecked())
        return;
    // Lengths on the screen: the painter draws picture pixels through the
    // map's zoom.
    const double zoom = painter.transform().m11();
    bool tooDense = false;
    if (mapFrames_.centre) {
        const auto chosen = std::find_if(frameScaleActions_.begin(), frameScaleActions_.end(),
                                         [](const QAction* action) { return action->isChecked(); });
        if (chosen != frameScaleActions_.end()) {
            const MapFrameScale& scale = MapFrameScales[std::size_t(chosen - frameScaleActions_.begin())];
            QPen pen(ReportColour(kladomer::ReportColour::Blue));
            pen.setCosmetic(true);
            painter.setPen(pen);
            painter.setBrush(Qt::NoBrush);
            const QPointF centre = *mapFrames_.centre;
            const std::vector<kladomer::SheetCell> cells =
                kladomer::PlaneSheetsAround(scale.series, scale.scale, centre.x(), centre.y(), scale.radius);
            // Frames closer than a few pixels would only fill the map with
            // blue: they are drawn once the map is zoomed in far enough.
            std::vector<QRectF> frames;
            for (const kladomer::SheetCell& cell : cells) {
                const kladomer::PlaneFrame frame = kladomer::PlaneCellFrame(cell);
                // East is to the right, toward smaller Y; south down, toward larger X.
                frames.emplace_back(OnPicture({frame.yMax, frame.xMin}), OnPicture({frame.yMin, frame.xMax}));
            }
            for (const QRectF& frame : frames)
                tooDense = tooDense || std::min(frame.width(), frame.height()) * zoom < MinimumFrameSpacing;
            if (!tooDense)
                for (const QRectF& frame : frames)
                    painter.drawRect(frame);
        }
    }
    if (tooDense != framesTooDense_) {
        framesTooDense_ = tooDense;
        // Painting is no time to change the status bar: a moment later.
        auto* window = const_cast<MainWindow*>(this);
        QMetaObject::invokeMethod(window, [window] { window->showFramesNote(); }, Qt::QueuedConnection);
    }
    QPen pen(ReportColour(kladomer::ReportColour::Red));
    pen.setWidth(2);
    pen.setCosmetic(true);
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    for (const std::vector<QPointF>& outline : mapFrames_.found) {
        QPolygonF polygon;
        for (const QPointF& p : outline)
            polygon << OnPicture(p);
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

void MainWindow::showFramesNote()
{
    if (framesTooDense_)
        statusBar()->showMessage(QStringLiteral("Rámy listů zvoleného měřítka jsou na mapě příliš hustě, ukážou se "
                                                "po přiblížení mapy (kolečko myši nebo Ctrl+plus)"));
    else
        statusBar()->clearMessage();
}
