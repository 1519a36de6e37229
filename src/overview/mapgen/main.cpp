// kladomer-mapgen: draws the three pictures of the overview maps.
//
//   kladomer-mapgen <mapdata dir> <output dir>
//
// writes cr.png (490 × 293, the Czech Republic in the S-JTSK plane),
// svet.png (595 × 299, the world in the equirectangular projection) and
// marker.png (10 × 10).  The places on the pictures come from the same
// arithmetic as the marker (overview/marker.h) and, for the Czech map, from
// the program's own geographic-to-S-JTSK conversion, so that the marker's hot
// spot falls on the place it names.
//
// The data files are described in ../mapdata/README.md.  Geographic data on
// WGS 84 are taken as Bessel coordinates: the datum shift is about 100 m, a
// tenth of a pixel of the Czech picture.

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <utility>
#include <vector>

#include <QColor>
#include <QFile>
#include <QFont>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>
#include <QRectF>
#include <QString>
#include <QStringList>
#include <QTextStream>

#include "geodesy/angles.h"
#include "geodesy/krovak.h"
#include "overview/marker.h"

using namespace kladomer;

namespace {

// ---------------------------------------------------------------- reading

/// One piece of a line or ring: its header ("border", "river L2", …) and its
/// points as longitude, latitude in degrees.
struct Segment {
    QString header;
    std::vector<QPointF> points;
};

QStringList ReadLines(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) {
        std::fprintf(stderr, "kladomer-mapgen: cannot read %s: %s\n", qPrintable(path),
                     qPrintable(file.errorString()));
        std::exit(1);
    }
    QTextStream in(&file);
    in.setEncoding(QStringConverter::Utf8);
    QStringList lines;
    while (!in.atEnd())
        lines << in.readLine();
    return lines;
}

/// The tab-separated rows of a data file that hold at least `fields` fields;
/// "#" lines, blank lines and shorter rows are passed over.
std::vector<QStringList> ReadRows(const QString& path, qsizetype fields)
{
    std::vector<QStringList> rows;
    for (const QString& line : ReadLines(path)) {
        if (line.startsWith(u'#') || line.trimmed().isEmpty())
            continue;
        QStringList f = line.split(u'\t');
        if (f.size() >= fields)
            rows.push_back(std::move(f));
    }
    return rows;
}

/// GMT multi-segment text: "> header" starts a segment, then "lon lat" lines.
std::vector<Segment> ReadSegments(const QString& path)
{
    std::vector<Segment> segments;
    for (const QString& line : ReadLines(path)) {
        const QString text = line.trimmed();
        if (text.isEmpty() || text.startsWith(u'#'))
            continue;
        if (text.startsWith(u'>')) {
            segments.push_back(Segment{text.mid(1).trimmed(), {}});
            continue;
        }
        const QStringList parts = text.split(u' ', Qt::SkipEmptyParts);
        if (parts.size() >= 2 && !segments.empty())
            segments.back().points.emplace_back(parts[0].toDouble(), parts[1].toDouble());
    }
    return segments;
}

struct Town {
    QString name;
    int population = 0;
    double latitude = 0;
    double longitude = 0;
    bool labelled = false;
    QChar side; ///< preferred label side N, S, E, W, or null
};

std::vector<Town> ReadTowns(const QString& path)
{
    std::vector<Town> towns;
    for (const QStringList& f : ReadRows(path, 5)) {
        Town town;
        town.name = f[0];
        town.population = f[1].toInt();
        town.latitude = f[2].toDouble();
        town.longitude = f[3].toDouble();
        town.labelled = f[4].trimmed() == u"1";
        if (f.size() > 5 && !f[5].trimmed().isEmpty())
            town.side = f[5].trimmed().at(0);
        towns.push_back(town);
    }
    return towns;
}

struct Road {
    int roadClass = 2; ///< 1 motorway, 2 main road
    QStringList waypoints;
};

std::vector<Road> ReadRoads(const QString& path)
{
    std::vector<Road> roads;
    for (const QStringList& f : ReadRows(path, 3))
        roads.push_back(Road{f[0].toInt(), f[2].split(u';')});
    return roads;
}

QImage ReadGrey(const QString& path, int width, int height)
{
    QImage image(path);
    if (image.isNull() || image.width() != width || image.height() != height) {
        std::fprintf(stderr, "kladomer-mapgen: %s is not a %d × %d picture\n", qPrintable(path), width,
                     height);
        std::exit(1);
    }
    return image.convertToFormat(QImage::Format_Grayscale8);
}

void Save(const QImage& image, const QString& path)
{
    if (!image.save(path, "PNG")) {
        std::fprintf(stderr, "kladomer-mapgen: cannot write %s\n", qPrintable(path));
        std::exit(1);
    }
    std::printf("%s: %d × %d, %lld colours\n", qPrintable(path), image.width(), image.height(),
                static_cast<long long>(image.colorCount()));
}

// ---------------------------------------------------------------- marker

/// Red disc with a black outline on white, symmetric about pixel (5, 5).
QImage DrawMarker()
{
    QImage image(MarkerSize, MarkerSize, QImage::Format_Indexed8);
    // The 16 colours of the standard palette; white, black and red are used.
    image.setColorTable({qRgb(255, 255, 255), qRgb(0, 0, 0), qRgb(255, 0, 0), qRgb(128, 0, 0),
                         qRgb(0, 128, 0), qRgb(128, 128, 0), qRgb(0, 0, 128), qRgb(128, 0, 128),
                         qRgb(0, 128, 128), qRgb(128, 128, 128), qRgb(192, 192, 192),
                         qRgb(0, 255, 0), qRgb(255, 255, 0), qRgb(0, 0, 255), qRgb(255, 0, 255),
                         qRgb(0, 255, 255)});
    for (int row = 0; row < MarkerSize; ++row) {
        for (int column = 0; column < MarkerSize; ++column) {
            const double dx = column - MarkerHotSpot;
            const double dy = row - MarkerHotSpot;
            const double distance = std::sqrt(dx * dx + dy * dy);
            const int index = distance <= 3.2 ? 2 : distance <= 4.25 ? 1 : 0;
            image.setPixel(column, row, uint(index));
        }
    }
    return image;
}

// ---------------------------------------------------------------- world

/// Colour of a ramp of stops (position 0..1, colour) at t.
QRgb Ramp(const std::vector<std::pair<double, QColor>>& stops, double t)
{
    t = std::clamp(t, 0.0, 1.0);
    for (size_t i = 1; i < stops.size(); ++i) {
        if (t <= stops[i].first) {
            const double u = (t - stops[i - 1].first) / (stops[i].first - stops[i - 1].first);
            const QColor& a = stops[i - 1].second;
            const QColor& b = stops[i].second;
            return qRgb(int(std::lround(a.red() + u * (b.red() - a.red()))),
                        int(std::lround(a.green() + u * (b.green() - a.green()))),
                        int(std::lround(a.blue() + u * (b.blue() - a.blue()))));
        }
    }
    return stops.back().second.rgb();
}

/// Graticule line k of n over a picture side of `pixels`: the pixel whose
/// centre is nearest to k/n of the side, the lower one on an exact half.
int GraticulePixel(int k, int n, int pixels) { return int(std::ceil(double(k) * pixels / n - 0.5)); }

QImage DrawWorld(const QImage& relief, const QImage& landMask)
{
    constexpr int seaLevels = 90;
    constexpr int landLevels = 160;
    // Grey levels of the relief: sea level lies at about 97; lighter is
    // higher land, darker is deeper sea.
    constexpr int seaLevelGrey = 97;

    const std::vector<std::pair<double, QColor>> sea = {
        {0.0, QColor(18, 42, 110)}, {0.55, QColor(40, 90, 170)}, {0.85, QColor(90, 150, 215)},
        {1.0, QColor(160, 205, 240)}};
    const std::vector<std::pair<double, QColor>> land = {
        {0.0, QColor(70, 150, 70)},   {0.12, QColor(130, 180, 85)}, {0.28, QColor(215, 205, 120)},
        {0.45, QColor(195, 145, 80)}, {0.65, QColor(150, 100, 70)}, {0.85, QColor(200, 195, 190)},
        {1.0, QColor(255, 255, 255)}};

    QList<QRgb> colours = {qRgb(0, 0, 0), qRgb(255, 0, 0)};
    const int seaBase = int(colours.size());
    for (int i = 0; i < seaLevels; ++i)
        colours << Ramp(sea, double(i) / (seaLevels - 1));
    const int landBase = int(colours.size());
    for (int i = 0; i < landLevels; ++i)
        colours << Ramp(land, double(i) / (landLevels - 1));
    // The ice sheets of Antarctica and Greenland in white, lighter higher up.
    constexpr int iceLevels = 4;
    const int iceBase = int(colours.size());
    for (int i = 0; i < iceLevels; ++i)
        colours << qRgb(228 + 9 * i, 236 + 6 * i, 242 + 4 * i);
    // Greenland by a rough outline (longitude, latitude) that keeps clear of
    // Ellesmere and Baffin Island in the west and of Iceland in the east.
    const QPolygonF greenland({{-73, 78}, {-60, 82.5}, {-30, 84}, {-12, 82}, {-18, 75}, {-22, 70},
                               {-40, 65}, {-43, 59.5}, {-50, 61}, {-54, 67}, {-58, 75}, {-66, 77}});
    auto onIceSheet = [&](int column, int row) {
        const double latitude = 90 - (row + 0.5) * 180 / WorldMapHeight;
        const double longitude = (column + 0.5) * 360 / WorldMapWidth - 180;
        return latitude < -60 || greenland.containsPoint(QPointF(longitude, latitude), Qt::OddEvenFill);
    };

    QImage image(WorldMapWidth, WorldMapHeight, QImage::Format_Indexed8);
    image.setColorTable(colours);
    for (int row = 0; row < WorldMapHeight; ++row) {
        for (int column = 0; column < WorldMapWidth; ++column) {
            const int grey = qGray(relief.pixel(column, row));
            const bool isLand = qGray(landMask.pixel(column, row)) >= 128;
            int index;
            if (isLand) {
                const double t = double(std::max(grey - seaLevelGrey, 0)) / (255 - seaLevelGrey);
                index = onIceSheet(column, row) ? iceBase + int(std::lround(t * (iceLevels - 1)))
                                                : landBase + int(std::lround(t * (landLevels - 1)));
            } else {
                const double t = double(std::min(grey, seaLevelGrey)) / seaLevelGrey;
                index = seaBase + int(std::lround(t * (seaLevels - 1)));
            }
            image.setPixel(column, row, uint(index));
        }
    }

    // A black line every 15°, the equator and the Greenwich meridian in red.
    for (int k = 0; k < 24; ++k) {
        const int column = GraticulePixel(k, 24, WorldMapWidth);
        for (int row = 0; row < WorldMapHeight; ++row)
            image.setPixel(column, row, k == 12 ? 1u : 0u);
    }
    for (int k = 0; k < 12; ++k) {
        const int row = GraticulePixel(k, 12, WorldMapHeight);
        for (int column = 0; column < WorldMapWidth; ++column) {
            if (k == 6)
                image.setPixel(column, row, 1u);
            else if (image.pixelIndex(column, row) != 1)
                image.setPixel(column, row, 0u);
        }
    }
    return image;
}

// ---------------------------------------------------------------- Czech Republic

/// Painter position of a geographic point (degrees, Greenwich) on the Czech
/// picture.  The point lies on the centre of pixel (486 − scaled Y, scaled X).
QPointF CzechPicturePoint(double longitude, double latitude)
{
    const SjtskCoordinates sjtsk = GeographicToSjtsk(latitude, GreenwichToFerro(longitude));
    return QPointF(486 - CzechMapScaledY(sjtsk.y) + 0.5, CzechMapScaledX(sjtsk.x) + 0.5);
}

QPolygonF CzechPolyline(const std::vector<QPointF>& points)
{
    QPolygonF polygon;
    for (const QPointF& p : points)
        polygon << CzechPicturePoint(p.x(), p.y());
    return polygon;
}

// Colours of the Czech map.
const QColor Abroad(232, 231, 224);
const QColor Country(255, 252, 236);
const QColor River(70, 130, 200);
const QColor MainRoad(225, 150, 40);
const QColor Motorway(200, 40, 40);
const QColor Border(120, 40, 140);
const QColor TownInk(25, 25, 25);
const QColor Halo(255, 255, 255);
const QColor NeighbourInk(150, 150, 150);

/// Text with a one-pixel halo, so it stays legible over lines.
void DrawHaloText(QPainter& painter, const QPointF& baseline, const QString& text, const QColor& ink)
{
    painter.setPen(Halo);
    for (int dx = -1; dx <= 1; ++dx)
        for (int dy = -1; dy <= 1; ++dy)
            if (dx != 0 || dy != 0)
                painter.drawText(baseline + QPointF(dx, dy), text);
    painter.setPen(ink);
    painter.drawText(baseline, text);
}

struct PlacedTown {
    const Town* town;
    QPointF at;
    double radius;
};

/// Names next to their towns: the preferred side first, then east, west,
/// north, south and the four corners; the first place that overlaps no other
/// name or town symbol and stays on the picture wins.  A small town with no
/// free place goes without its name; a big one takes its first place anyway.
void DrawTownNames(QPainter& painter, const std::vector<PlacedTown>& towns)
{
    std::vector<QRectF> taken;
    for (const PlacedTown& t : towns)
        taken.emplace_back(t.at.x() - t.radius, t.at.y() - t.radius, 2 * t.radius, 2 * t.radius);

    // The last column of a name's advance is blank side bearing.
    const QRectF picture(-1, 0, CzechMapWidth + 2, CzechMapHeight);
    for (const PlacedTown& t : towns) {
        if (!t.town->labelled)
            continue;
        const bool capital = t.town->population > 1'000'000;
        const bool big = t.town->population >= 90'000;
        QFont font(QStringLiteral("DejaVu Sans"));
        font.setPixelSize(capital ? 11 : 9);
        font.setBold(big);
        font.setHintingPreference(QFont::PreferFullHinting);
        painter.setFont(font);
        const QFontMetricsF metrics(font);
        const double width = metrics.horizontalAdvance(t.town->name);
        const double cap = metrics.capHeight();
        const double above = cap + 2; // accents over capitals
        const double below = metrics.descent();
        const double gap = t.radius + 1.5;

        // Baseline origin of the name for each side.
        auto origin = [&](const QString& side) {
            double x = t.at.x() + gap;
            if (side.contains(u'W'))
                x = t.at.x() - gap - width;
            else if (side == u"N" || side == u"S")
                x = t.at.x() - width / 2;
            double y = t.at.y() + cap / 2;
            if (side.startsWith(u'N'))
                y = t.at.y() - gap - (side.size() == 1 ? 0 : -2);
            else if (side.startsWith(u'S'))
                y = t.at.y() + gap + cap + (side.size() == 1 ? 0 : -2);
            return QPointF(std::round(x), std::round(y));
        };
        QStringList sides = {QStringLiteral("E"), QStringLiteral("W"), QStringLiteral("N"), QStringLiteral("S"),
                             QStringLiteral("NE"), QStringLiteral("SE"), QStringLiteral("NW"), QStringLiteral("SW")};
        if (!t.town->side.isNull()) {
            sides.removeAll(QString(t.town->side));
            sides.prepend(QString(t.town->side));
        }
        // Each side with small shifts: along the side first, then away
        // from the town.
        std::vector<QPointF> candidates;
        for (const QString& side : sides) {
            const QPointF base = origin(side);
            const bool horizontal = side == u"N" || side == u"S";
            const double away = side.contains(u'N') ? -1 : side.contains(u'S') ? 1 : 0;
            const double outward = side.contains(u'W') ? -1 : 1;
            for (int step = 0; step <= 2; ++step) {
                if (horizontal) {
                    for (int shift = 0; shift <= int(width / 2); shift += 2) {
                        candidates.push_back(base + QPointF(shift, away * step));
                        if (shift > 0)
                            candidates.push_back(base + QPointF(-shift, away * step));
                    }
                } else {
                    for (int shift : {0, 2, -2, 4, -4})
                        candidates.push_back(base + QPointF(outward * step, shift + away * step));
                }
            }
        }
        bool placed = false;
        QPointF chosen = origin(sides.front());
        for (const QPointF& at : candidates) {
            const QRectF box(at.x(), at.y() - above, width, above + below);
            const bool free = picture.contains(box)
                              && std::none_of(taken.begin(), taken.end(),
                                              [&](const QRectF& r) { return r.intersects(box); });
            if (free) {
                chosen = at;
                placed = true;
                taken.push_back(box);
                break;
            }
        }
        if (!placed && !big) {
            std::printf("no room for the name of %s\n", qPrintable(t.town->name));
            continue;
        }
        if (!placed)
            taken.emplace_back(chosen.x(), chosen.y() - above, width, above + below);
        DrawHaloText(painter, chosen, t.town->name, TownInk);
    }
}

QImage DrawCzechRepublic(const QString& dataDir)
{
    const std::vector<Segment> border = ReadSegments(dataDir + QStringLiteral("/cz_border.txt"));
    const std::vector<Segment> rivers = ReadSegments(dataDir + QStringLiteral("/cz_rivers.txt"));
    const std::vector<Town> towns = ReadTowns(dataDir + QStringLiteral("/cz_towns.tsv"));
    const std::vector<Road> roads = ReadRoads(dataDir + QStringLiteral("/cz_roads.txt"));

    std::map<QString, QPointF> townAt;
    for (const Town& town : towns)
        townAt[town.name] = CzechPicturePoint(town.longitude, town.latitude);

    QImage image(CzechMapWidth, CzechMapHeight, QImage::Format_RGB32);
    image.fill(Abroad);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);

    QPainterPath territory;
    for (const Segment& s : border) {
        territory.addPolygon(CzechPolyline(s.points));
        territory.closeSubpath();
    }
    painter.fillPath(territory, Country);

    // Neighbours' names in the corners of the picture that lie abroad.
    {
        QFont font(QStringLiteral("DejaVu Sans"));
        font.setPixelSize(10);
        font.setItalic(true);
        font.setLetterSpacing(QFont::AbsoluteSpacing, 2);
        painter.setFont(font);
        painter.setPen(NeighbourInk);
        const struct {
            const char* name;
            double longitude, latitude;
        } neighbours[] = {
            {"NĚMECKO", 12.35, 50.75}, {"NĚMECKO", 12.8, 48.95}, {"POLSKO", 16.95, 50.82},
            {"RAKOUSKO", 15.35, 48.62}, {"SLOVENSKO", 18.38, 48.84},
        };
        for (const auto& n : neighbours) {
            const QString name = QString::fromUtf8(n.name);
            const QPointF at = CzechPicturePoint(n.longitude, n.latitude);
            const double width = QFontMetricsF(font).horizontalAdvance(name);
            painter.drawText(QPointF(std::round(at.x() - width / 2), std::round(at.y())), name);
        }
    }

    // Rivers, thicker the more important (levels L1 to L4).
    for (const Segment& s : rivers) {
        double width = 0.9;
        if (s.header.endsWith(QStringLiteral("L1")))
            width = 1.7;
        else if (s.header.endsWith(QStringLiteral("L2")) || s.header.contains(QStringLiteral("typed")))
            width = 1.3;
        else if (s.header.endsWith(QStringLiteral("L3")))
            width = 1.0;
        else
            width = 0.8;
        painter.setPen(QPen(River, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        painter.drawPolyline(CzechPolyline(s.points));
    }

    // Main roads under the motorways.
    for (int roadClass : {2, 1}) {
        painter.setPen(QPen(roadClass == 1 ? Motorway : MainRoad, roadClass == 1 ? 1.6 : 1.1, Qt::SolidLine,
                            Qt::RoundCap, Qt::RoundJoin));
        for (const Road& road : roads) {
            if (road.roadClass != roadClass)
                continue;
            QPolygonF line;
            for (const QString& waypoint : road.waypoints) {
                const auto found = townAt.find(waypoint.trimmed());
                if (found == townAt.end()) {
                    std::fprintf(stderr, "kladomer-mapgen: road waypoint %s is not a town\n",
                                 qPrintable(waypoint));
                    std::exit(1);
                }
                line << found->second;
            }
            painter.drawPolyline(line);
        }
    }

    painter.setPen(QPen(Border, 1.6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(territory);

    // Town symbols: the capital largest, towns of 90 000 people and more as
    // rings, the others as dots; the biggest towns choose their names' places
    // first.
    std::vector<PlacedTown> placed;
    for (const Town& town : towns) {
        if (!town.labelled)
            continue;
        const double radius = town.population > 1'000'000 ? 3.5 : town.population >= 90'000 ? 2.5 : 1.6;
        placed.push_back(PlacedTown{&town, townAt[town.name], radius});
    }
    std::stable_sort(placed.begin(), placed.end(),
                     [](const PlacedTown& a, const PlacedTown& b) { return a.town->population > b.town->population; });
    for (const PlacedTown& t : placed) {
        if (t.radius > 2) {
            painter.setPen(QPen(TownInk, 1.2));
            painter.setBrush(Halo);
        } else {
            painter.setPen(Qt::NoPen);
            painter.setBrush(TownInk);
        }
        painter.drawEllipse(t.at, t.radius, t.radius);
    }
    DrawTownNames(painter, placed);
    painter.end();

    // Up to 256 colours: the map's own colours first, then the most frequent
    // blends of the anti-aliased edges; every pixel takes the nearest.
    std::map<QRgb, int> counts;
    for (int row = 0; row < image.height(); ++row)
        for (int column = 0; column < image.width(); ++column)
            ++counts[image.pixel(column, row) | 0xff000000u];
    QList<QRgb> palette;
    for (const QColor& c : {Abroad, Country, River, MainRoad, Motorway, Border, TownInk, Halo, NeighbourInk})
        palette << c.rgb();
    std::vector<std::pair<int, QRgb>> byCount;
    for (const auto& [colour, count] : counts)
        byCount.emplace_back(count, colour);
    std::sort(byCount.begin(), byCount.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
    for (const auto& [count, colour] : byCount) {
        if (palette.size() >= 256)
            break;
        if (!palette.contains(colour))
            palette << colour;
    }
    return image.convertToFormat(QImage::Format_Indexed8, palette, Qt::ThresholdDither);
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    if (argc != 3) {
        std::fprintf(stderr, "usage: kladomer-mapgen <mapdata dir> <output dir>\n");
        return 2;
    }
    const QString dataDir = QString::fromLocal8Bit(argv[1]);
    const QString outputDir = QString::fromLocal8Bit(argv[2]);

    Save(DrawMarker(), outputDir + QStringLiteral("/marker.png"));
    Save(DrawWorld(ReadGrey(dataDir + QStringLiteral("/world_relief_595x299.png"), WorldMapWidth, WorldMapHeight),
                   ReadGrey(dataDir + QStringLiteral("/world_landmask_595x299.png"), WorldMapWidth,
                            WorldMapHeight)),
         outputDir + QStringLiteral("/svet.png"));
    Save(DrawCzechRepublic(dataDir), outputDir + QStringLiteral("/cr.png"));
    return 0;
}
