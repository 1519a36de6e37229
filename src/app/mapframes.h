#pragma once
// The frames of the Czech overview map and the two map windows the window's
// commands show.
//
// The scales whose sheet frames the Czech overview map can draw around the
// point: sheets large enough on its picture (about a kilometre a pixel) to
// be told apart, each with how many sheets around the point's own are drawn.

#include <array>
#include <functional>
#include <optional>
#include <vector>

#include <QObject>
#include <QPointF>

#include "input/readinput.h"
#include "report/records.h"

class QAction;
class QPainter;
class MapWindow;
namespace kladomer {
struct RegionalSeparators;
struct SheetCell;
} // namespace kladomer

struct MapFrameScale {
    const char* actionName;
    const char* caption;
    const char* hint;
    kladomer::SheetSeries series;
    int scale;
    /// Sheets on each side of the point's own sheet.
    int radius;
};

inline constexpr std::array<MapFrameScale, 3> MapFrameScales{{
    {"frames100000Action", "ZTL, TL, ML 1:&100 000", "1:100 000|Rámy listů ZTL, TL, ML 1:100 000 kolem bodu",
     kladomer::SheetSeries::Sjtsk, 100000, 2},
    {"frames20000Action", "ZTL, TL, ML 1:&20 000", "1:20 000|Rámy listů ZTL, TL, ML 1:20 000 kolem bodu",
     kladomer::SheetSeries::Sjtsk, 20000, 5},
    {"frames5000Action", "ZMVM 1:&5 000", "1:5 000|Rámy listů ZMVM 1:5 000 (bloků SMO-5) kolem bodu",
     kladomer::SheetSeries::LargeScale, 5000, 10},
}};

/// What the Czech map draws over its picture: the sheets of the chosen scale
/// around the last computed point or the found sheet's middle, and the found
/// sheets themselves; and the map windows, made when a command first needs
/// them.
class MapFrames : public QObject {
    Q_OBJECT
public:
    /// `framesAction` turns the frames on and off; `scaleActions` are the
    /// items of "Měřítko rámů", in the order of MapFrameScales.
    MapFrames(QAction* framesAction, std::vector<QAction*> scaleActions);

    /// The map windows, made after the main window.
    void setMapWindows(MapWindow* czechMap, MapWindow* worldMap);
    /// Or how to make them when a command first needs them.
    void setMapWindowsMaker(std::function<void()> make);

    /// Shows the map of the input mode: the Czech one for S-JTSK, the world
    /// map for geographic coordinates.
    void showMap(kladomer::InputMode mode);
    /// The frames around a computed point (none for a point outside the
    /// territory).
    void aroundPoint(const kladomer::PointRecord& point);
    /// The outlines of found sheets, the frames around the first of them;
    /// the Czech map comes up centred on them when they lie on its picture.
    void showFoundSheets(const std::vector<kladomer::SheetCell>& cells,
                         const kladomer::RegionalSeparators& separators);
    /// Draws the map's layers again after a change of the frames or a choice.
    void update();

signals:
    /// The status bar's note on frames left out for being too dense, or an
    /// empty text once they are drawn again.
    void note(const QString& text);

private:
    void paint(QPainter& painter) const;
    /// The frames of the chosen scale around the centre; true when they
    /// stand too close on the screen to be drawn.
    bool paintScaleFrames(QPainter& painter) const;
    /// The status bar's note follows whether the frames were left out.
    void noteDensity(bool tooDense) const;
    /// The found sheets in red, a tiny one ringed.
    void paintFoundSheets(QPainter& painter) const;
    void makeMapWindows();

    /// Frames of a scale are drawn only while they stand this many pixels
    /// apart on the map; a found sheet smaller than the ring's diameter gets
    /// a ring around it.
    static constexpr double MinimumFrameSpacing = 4;
    static constexpr double FoundSheetRingDiameter = 12;

    QAction* framesAction_;
    std::vector<QAction*> scaleActions_;
    MapWindow* czechMap_ = nullptr;
    MapWindow* worldMap_ = nullptr;
    std::function<void()> makeMapWindows_;
    /// In S-JTSK metres, Y and X as the point's x and y.
    std::optional<QPointF> centre_;
    std::vector<std::vector<QPointF>> found_;
    mutable bool tooDense_ = false;
};
