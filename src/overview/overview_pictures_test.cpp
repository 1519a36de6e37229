// The committed overview pictures against the arithmetic that places the
// marker on them: the anchors of the Czech map (border extent, towns under
// the marker's hot spot), the graticule of the world map, the marker's hot
// spot.  Pixel equality of the drawing is not tested.

#include <cmath>

#include <QImage>
#include <QtTest>

#include "geodesy/angles.h"
#include "geodesy/krovak.h"
#include "overview/marker.h"

using namespace kladomer;

namespace {

// Colours the Czech map is drawn with.
const QColor BorderColour(120, 40, 140);

double Distance(QRgb a, QRgb b)
{
    const double dr = qRed(a) - qRed(b), dg = qGreen(a) - qGreen(b), db = qBlue(a) - qBlue(b);
    return std::sqrt(dr * dr + dg * dg + db * db);
}

bool Dark(QRgb c) { return qGray(c) < 110; }
bool Light(QRgb c) { return qGray(c) > 200; }

/// Picture pixel under the marker's hot spot for an S-JTSK point.
QPoint CzechHotSpot(double y, double x)
{
    const MarkerPosition m = CzechMapMarker(y, x);
    return QPoint(int(m.left) + MarkerHotSpot, int(m.top) + MarkerHotSpot);
}

} // namespace

class TestOverviewPictures : public QObject {
    Q_OBJECT

    QImage cr_, world_, marker_;

    bool darkNear(const QImage& image, int x, int y)
    {
        for (int dx = -1; dx <= 1; ++dx)
            for (int dy = -1; dy <= 1; ++dy)
                if (image.valid(x + dx, y + dy) && Dark(image.pixel(x + dx, y + dy)))
                    return true;
        return false;
    }

private slots:
    void initTestCase()
    {
        Q_INIT_RESOURCE(overview);
        cr_ = QImage(QStringLiteral(":/overview/cr.png"));
        world_ = QImage(QStringLiteral(":/overview/svet.png"));
        marker_ = QImage(QStringLiteral(":/overview/marker.png"));
        QVERIFY(!cr_.isNull());
        QVERIFY(!world_.isNull());
        QVERIFY(!marker_.isNull());
    }

    void sizesAndPalettes()
    {
        QCOMPARE(cr_.size(), QSize(490, 293));
        QCOMPARE(world_.size(), QSize(595, 299));
        QCOMPARE(marker_.size(), QSize(10, 10));
        for (const QImage* image : {&cr_, &world_, &marker_}) {
            QCOMPARE(image->format(), QImage::Format_Indexed8);
            QVERIFY(image->colorCount() <= 256);
        }
        QVERIFY(marker_.colorCount() <= 16);
    }

    void markerIsCentredOnItsHotSpot()
    {
        const QRgb red = qRgb(255, 0, 0), black = qRgb(0, 0, 0), white = qRgb(255, 255, 255);
        QCOMPARE(marker_.pixel(5, 5), red);
        for (const QPoint corner : {QPoint(0, 0), QPoint(9, 0), QPoint(0, 9), QPoint(9, 9)})
            QCOMPARE(marker_.pixel(corner), white);
        // The black outline one pixel in from the edges, through the hot spot.
        for (const QPoint rim : {QPoint(1, 5), QPoint(9, 5), QPoint(5, 1), QPoint(5, 9)})
            QCOMPARE(marker_.pixel(rim), black);
        // Symmetric about column 5 and row 5; row 0 and column 0 stay white.
        for (int a = 0; a < 10; ++a) {
            QCOMPARE(marker_.pixel(a, 0), white);
            QCOMPARE(marker_.pixel(0, a), white);
            for (int b = 1; b < 10; ++b) {
                QCOMPARE(marker_.pixel(a == 0 ? 0 : 10 - a, b), marker_.pixel(a == 0 ? 0 : a, b));
                QCOMPARE(marker_.pixel(b, a == 0 ? 0 : 10 - a), marker_.pixel(b, a == 0 ? 0 : a));
            }
        }
        for (int c = 0; c < 10; ++c)
            for (int r = 0; r < 10; ++r) {
                const QRgb p = marker_.pixel(c, r);
                QVERIFY(p == red || p == black || p == white);
            }
    }

    void worldGraticule()
    {
        // Every 15°: the pixel nearest to k × 24.79 columns and k × 24.92
        // rows, the lower one on an exact half.
        const int columns[] = {0,   25,  50,  74,  99,  124, 149, 174, 198, 223, 248, 273,
                               297, 322, 347, 372, 397, 421, 446, 471, 496, 521, 545, 570};
        const int rows[] = {0, 25, 50, 75, 100, 125, 149, 174, 199, 224, 249, 274};
        const QRgb black = qRgb(0, 0, 0), red = qRgb(255, 0, 0);
        for (int column : columns) {
            for (int row = 0; row < world_.height(); ++row) {
                const QRgb expected = column == 297 || row == 149 ? red : black;
                QCOMPARE(world_.pixel(column, row), expected);
            }
            // One pixel wide: the neighbours are not a line.
            for (int side : {column - 1, column + 1}) {
                if (side < 0)
                    continue;
                int lineColoured = 0;
                for (int row = 0; row < world_.height(); ++row)
                    lineColoured += world_.pixel(side, row) == black || world_.pixel(side, row) == red;
                QVERIFY2(lineColoured < 20, qPrintable(QStringLiteral("column %1").arg(side)));
            }
        }
        for (int row : rows) {
            for (int column = 0; column < world_.width(); ++column) {
                const QRgb expected = column == 297 || row == 149 ? red : black;
                QCOMPARE(world_.pixel(column, row), expected);
            }
        }
    }

    void worldLandAndSea_data()
    {
        QTest::addColumn<double>("latitude");
        QTest::addColumn<double>("longitude");
        QTest::addColumn<bool>("land");
        QTest::newRow("Sahara") << 23.0 << 10.0 << true;
        QTest::newRow("Amazonia") << -5.0 << -62.0 << true;
        QTest::newRow("Siberia") << 62.0 << 100.0 << true;
        QTest::newRow("central Australia") << -24.0 << 133.0 << true;
        QTest::newRow("Pacific") << -10.0 << -140.0 << false;
        QTest::newRow("Atlantic") << 32.0 << -42.0 << false;
        QTest::newRow("Indian Ocean") << -22.0 << 73.0 << false;
    }

    void worldLandAndSea()
    {
        QFETCH(double, latitude);
        QFETCH(double, longitude);
        QFETCH(bool, land);
        const MarkerPosition m = WorldMapMarker(latitude, longitude);
        const QRgb c = world_.pixel(int(m.left) + MarkerHotSpot, int(m.top) + MarkerHotSpot);
        const bool blue = qBlue(c) > qRed(c) + 40 && qBlue(c) > qGreen(c);
        QCOMPARE(!blue, land);
    }

    // The border spans the picture between the anchors: the eastern extreme
    // (Y 431804) on column 486, the western (Y 904534) on column 7, the
    // northern (X 935199) on row 0; the southern tip runs off the last row.
    void czechBorderExtent()
    {
        int minColumn = cr_.width(), maxColumn = -1, minRow = cr_.height(), maxRow = -1;
        for (int row = 0; row < cr_.height(); ++row)
            for (int column = 0; column < cr_.width(); ++column)
                if (Distance(cr_.pixel(column, row), BorderColour.rgb()) < 60) {
                    minColumn = std::min(minColumn, column);
                    maxColumn = std::max(maxColumn, column);
                    minRow = std::min(minRow, row);
                    maxRow = std::max(maxRow, row);
                }
        QVERIFY2(minColumn >= 5 && minColumn <= 8, qPrintable(QString::number(minColumn)));
        QVERIFY2(maxColumn >= 485 && maxColumn <= 488, qPrintable(QString::number(maxColumn)));
        QVERIFY2(minRow >= 0 && minRow <= 2, qPrintable(QString::number(minRow)));
        QCOMPARE(maxRow, cr_.height() - 1);
    }

    // The big towns are rings; the marker's hot spot must fall in the ring's
    // light centre with the ring around it.
    void czechTownsUnderTheHotSpot_data()
    {
        QTest::addColumn<double>("y");
        QTest::addColumn<double>("x");
        QTest::addColumn<int>("radius");
        auto geographic = [](double latitude, double longitude) {
            return GeographicToSjtsk(latitude, GreenwichToFerro(longitude));
        };
        // Prague's centre, Old Town, in S-JTSK.
        QTest::newRow("Praha") << 743000.0 << 1043000.0 << 3;
        const SjtskCoordinates brno = geographic(49.1952, 16.6080);
        QTest::newRow("Brno") << brno.y << brno.x << 2;
        const SjtskCoordinates ostrava = geographic(49.8347, 18.2820);
        QTest::newRow("Ostrava") << ostrava.y << ostrava.x << 2;
        const SjtskCoordinates plzen = geographic(49.7475, 13.3776);
        QTest::newRow("Plzeň") << plzen.y << plzen.x << 2;
    }

    void czechTownsUnderTheHotSpot()
    {
        QFETCH(double, y);
        QFETCH(double, x);
        QFETCH(int, radius);
        const QPoint spot = CzechHotSpot(y, x);
        QVERIFY(Light(cr_.pixel(spot)));
        QVERIFY(darkNear(cr_, spot.x() + radius, spot.y()));
        QVERIFY(darkNear(cr_, spot.x() - radius, spot.y()));
        QVERIFY(darkNear(cr_, spot.x(), spot.y() + radius));
        QVERIFY(darkNear(cr_, spot.x(), spot.y() - radius));
    }
};

QTEST_MAIN(TestOverviewPictures)
#include "overview_pictures_test.moc"
