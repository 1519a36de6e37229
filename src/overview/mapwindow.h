#pragma once
// An overview map window: the map of the Czech Republic with the point's
// marker and the name of its SMO-5 block, or the map of the world with the
// point's marker.  A non-modal window, created hidden once and then only
// shown and hidden; each change from hidden to visible reads the main
// window's input fields afresh.  Either map can carry drawing layers over
// its picture (sheet frames, grids), painted in the picture's pixels.

#include <functional>
#include <optional>
#include <vector>

#include <QPointF>
#include <QWidget>

#include "input/readinput.h"

class QLabel;
class QPainter;
class QPushButton;

namespace kladomer::overview {
class MapPicture;
}

class MapWindow : public QWidget {
    Q_OBJECT
public:
    enum class Map { Czech, World };

    /// `readMainWindow` returns the main window's input fields as they stand.
    MapWindow(Map map, std::function<kladomer::InputPanel()> readMainWindow, QWidget* parent = nullptr);
    ~MapWindow() override;

    Map map() const { return map_; }
    /// The window the button "Svět" or "ČR" switches to.
    void setOtherMap(MapWindow* other);

    /// A drawing layer: paints over the picture (under the marker) with the
    /// painter's origin at the picture's top-left pixel.  Layers paint in
    /// the order they were added, each time the picture is painted; after a
    /// layer's content changes, call updateLayers().
    using Layer = std::function<void(QPainter& painter)>;
    void addLayer(Layer layer);
    void updateLayers();

    /// Where a point lies in the picture's pixels (the centre of pixel (c, r)
    /// is (c, r)): an S-JTSK point on the Czech map, or latitude and
    /// longitude east of Greenwich in degrees on the world map.  Not rounded.
    static QPointF CzechPicturePoint(double y, double x);
    static QPointF WorldPicturePoint(double latitude, double longitude);

    /// Showing a window that is already visible only brings it to the front.
    void setVisible(bool visible) override;

    /// The view of the picture: the wheel and Ctrl+plus/minus zoom it (to
    /// MaxZoom picture pixels a pixel, where a 1:1 000 sheet of the Czech map
    /// is a rectangle of some 16 pixels), dragging pans it, Ctrl+0 shows it
    /// whole again.  Layers paint through the same view.  A larger window
    /// shows the whole picture larger.
    static constexpr double MaxZoom = 32;
    double zoom() const;
    /// Zooms by `factor` keeping the picture point under `anchor` (in the
    /// picture control's pixels) where it is; the middle when none given.
    void zoomBy(double factor, std::optional<QPointF> anchor = std::nullopt);
    /// Pans the view so that this picture point is in the middle, as far as
    /// the picture reaches; the zoom keys then zoom into it.
    void centreOn(QPointF picturePoint);

protected:
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private slots:
    void showOtherMap();

private:
    void placeMarker();
    /// The marker where the view shows its point.
    void moveMarkerWithView();

    Map map_;
    std::function<kladomer::InputPanel()> readMainWindow_;
    MapWindow* otherMap_ = nullptr;
    kladomer::overview::MapPicture* picture_ = nullptr;
    QLabel* marker_ = nullptr;
    /// The SMO-5 block of the point; on the Czech map only.
    QLabel* blockNameLabel_ = nullptr;
    bool fittedOnScreen_ = false;
    /// The marker's point in the picture's pixels and its top-left corner
    /// from there; no point while the marker is out of sight.
    std::optional<QPointF> markerPoint_;
    QPointF markerOffset_;
    /// The point the view was last centred on.
    std::optional<QPointF> focus_;
    /// Where a drag of the picture last was.
    std::optional<QPointF> dragFrom_;
};
