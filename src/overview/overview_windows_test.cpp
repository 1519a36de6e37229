// The two overview map windows: created hidden, switching between them, the
// marker and the label placed from the main window's fields when a window is
// shown, the error dialog of a bad field, and nothing recomputed while a
// window stays visible.

#include <functional>
#include <memory>

#include <QDir>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QtTest>

#include "platform/prompts.h"
#include "input/readinput.h"
#include "overview/mapwindow.h"
#include "overview/marker.h"

using kladomer::InputMode;
using kladomer::InputPanel;

namespace {

// Stands in for the message boxes so no test blocks on a modal dialog. Error texts are kept in
// order for comparison; other kinds of prompt are only counted.
class FakePrompts final : public kladomer::Prompts {
public:
    QStringList errors;
    int otherPrompts = 0;
    // Runs inside error(), while the code under test is still waiting for the dialog to return. A
    // test uses it to look at the window at that moment.
    std::function<void()> onError;

    void error(QWidget*, const QString& text) override
    {
        // The text is stored before the hook runs, so a hook would already find its own error in
        // the list.
        errors << text;
        if (onError)
            onError();
    }
    void information(QWidget*, const QString&) override { ++otherPrompts; }
    QMessageBox::StandardButton ask(QWidget*, QMessageBox::Icon, const QString&, const QString&,
                                    QMessageBox::StandardButtons) override
    {
        ++otherPrompts;
        return QMessageBox::Cancel;
    }
};

// Holds the two fields as typed text, not numbers, so a case can carry an empty, comma-decimal or
// malformed value. Members not set here keep their InputPanel defaults.
InputPanel Sjtsk(const char* y, const char* x)
{
    InputPanel panel;
    panel.mode = InputMode::Sjtsk;
    panel.yText = y;
    panel.xText = x;
    return panel;
}

// Degrees, minutes and seconds are given without a sign. South and west come from the flags, and
// `ferro` says the longitude is counted from Ferro instead of Greenwich.
InputPanel Geographic(const char* latD, const char* latM, const char* latS, const char* lonD,
                      const char* lonM, const char* lonS, bool south = false, bool west = false,
                      bool ferro = false)
{
    InputPanel panel;
    panel.mode = InputMode::Geographic;
    panel.latDeg = latD;
    panel.latMin = latM;
    panel.latSec = latS;
    panel.lonDeg = lonD;
    panel.lonMin = lonM;
    panel.lonSec = lonS;
    panel.south = south;
    panel.west = west;
    panel.ferro = ferro;
    return panel;
}

// The message for one empty S-JTSK field beside a filled one. Two empty fields, or an empty
// geographic field, mean "no point" and raise no error in the cases below.
const QString NotANumberEmpty = QStringLiteral("Špatně zadaná hodnota: '' is not a valid floating point value");

} // namespace

// Lets QtTest carry an InputPanel in a data column and fetch it back by type. The macro has to
// stand at global scope, outside the anonymous namespace.
Q_DECLARE_METATYPE(InputPanel)

class TestOverviewWindows : public QObject {
    Q_OBJECT

    InputPanel panel_;
    // Counts calls of the read callback. A window that computes its marker when shown adds one, so
    // the count tells a fresh placement from an unchanged one.
    int reads_ = 0;
    FakePrompts prompts_;
    std::unique_ptr<QWidget> mainWindow_;
    // Not owning: both map windows belong to mainWindow_ as child objects. These pointers are
    // invalid after cleanup() until the next init() sets them.
    MapWindow* czechMap_ = nullptr;
    MapWindow* worldMap_ = nullptr;

    // The widgets are found by object name, so the names used in these helpers are part of what
    // MapWindow must keep.
    QLabel* marker(QWidget* window) { return window->findChild<QLabel*>(QStringLiteral("marker")); }
    QLabel* label() { return czechMap_->findChild<QLabel*>(QStringLiteral("blockNameLabel")); }
    QPushButton* button(QWidget* window, const char* name)
    {
        return window->findChild<QPushButton*>(QString::fromLatin1(name));
    }

private slots:
    // QtTest runs this before each test function and again before each data row, so every row
    // starts with new windows and a read count of zero.
    void init()
    {
        panel_ = InputPanel{};
        reads_ = 0;
        prompts_.errors.clear();
        prompts_.otherPrompts = 0;
        // Drops a hook left by the previous test, whose captured local variables no longer exist.
        prompts_.onError = nullptr;
        kladomer::Prompts::install(&prompts_);
        // The windows as the start-up creates them: owned by the main
        // window, hidden.
        mainWindow_ = std::make_unique<QWidget>();
        // Returns a copy of panel_ as it is at the moment of the call. Changing panel_ between two
        // shows therefore acts like typing into the main window meanwhile.
        auto read = [this] {
            ++reads_;
            return panel_;
        };
        czechMap_ = new MapWindow(MapWindow::Map::Czech, read, mainWindow_.get());
        worldMap_ = new MapWindow(MapWindow::Map::World, read, mainWindow_.get());
        // The link can only be made once both windows exist, and each needs it for its own switch
        // button.
        czechMap_->setOtherMap(worldMap_);
        worldMap_->setOtherMap(czechMap_);
        mainWindow_->show();
    }

    void cleanup()
    {
        // Deletes the two map windows along with their parent. The fake is uninstalled afterwards,
        // so it is still in place while they are destroyed.
        mainWindow_.reset();
        kladomer::Prompts::install(nullptr);
    }

    void createdHiddenAndLaidOut()
    {
        QVERIFY(!czechMap_->isVisible());
        QVERIFY(!worldMap_->isVisible());
        // Having a parent would normally embed a widget in it. The maps must be separate windows
        // that are merely owned by the main one.
        QVERIFY(czechMap_->isWindow());
        QVERIFY(worldMap_->isWindow());
        QCOMPARE(czechMap_->windowModality(), Qt::NonModal);
        QCOMPARE(worldMap_->windowModality(), Qt::NonModal);
        QCOMPARE(czechMap_->windowTitle(), QStringLiteral("Přehledná mapa České republiky"));
        QCOMPARE(worldMap_->windowTitle(), QStringLiteral("Přehledná mapa světa"));
        // Building the windows must not read the fields; that waits until a window is shown.
        QCOMPARE(reads_, 0);

        QCOMPARE(button(czechMap_, "otherMapButton")->text(), QStringLiteral("Svět"));
        QCOMPARE(button(czechMap_, "okButton")->text(), QStringLiteral("OK"));
        QCOMPARE(button(czechMap_, "otherMapButton")->geometry(), QRect(104, 320, 75, 25));
        QCOMPARE(button(czechMap_, "okButton")->geometry(), QRect(264, 320, 75, 25));
        QCOMPARE(button(worldMap_, "otherMapButton")->text(), QStringLiteral("ČR"));
        QCOMPARE(button(worldMap_, "okButton")->text(), QStringLiteral("OK"));

        auto* crMap = czechMap_->findChild<QLabel*>(QStringLiteral("mapPicture"));
        auto* worldMap = worldMap_->findChild<QLabel*>(QStringLiteral("mapPicture"));
        QCOMPARE(crMap->geometry(), QRect(0, 0, 497, 297));
        QCOMPARE(worldMap->geometry(), QRect(0, 0, 601, 305));
        QCOMPARE(crMap->pixmap().size(), QSize(490, 293));
        QCOMPARE(worldMap->pixmap().size(), QSize(595, 299));
        // Before the first show the marker is parked below the picture, whose label ends at row
        // 297 here and at row 305 in the world window. errorDialogThenMap relies on this place.
        QCOMPARE(marker(czechMap_)->geometry(), QRect(48, 320, 17, 17));
        QCOMPARE(marker(worldMap_)->geometry(), QRect(16, 312, 17, 17));
        QCOMPARE(marker(czechMap_)->pixmap().size(), QSize(10, 10));
        QCOMPARE(label()->pos(), QPoint(280, 16));
        // Seven spaces until the first show, which replaces them with a block name or with an
        // empty text.
        QCOMPARE(label()->text(), QStringLiteral("       "));

        // Stacking: map, marker, label, buttons (later children on top).
        const QObjectList children = czechMap_->children();
        QVERIFY(children.indexOf(crMap) < children.indexOf(marker(czechMap_)));
        QVERIFY(children.indexOf(marker(czechMap_)) < children.indexOf(label()));
        QVERIFY(children.indexOf(label()) < children.indexOf(button(czechMap_, "otherMapButton")));
    }

    void czechMarker_data()
    {
        QTest::addColumn<InputPanel>("panel");
        QTest::addColumn<QPoint>("topLeft");
        // Two empty fields count as Y = X = 0. The scaled Y is −437.53, cut to −437, so left = 481
        // + 437 = 918; the scaled X is cut to −950, so top = −955.
        QTest::newRow("S-JTSK fields empty") << Sjtsk("", "") << QPoint(918, -955);
        QTest::newRow("eastern and northern anchors") << Sjtsk("431804", "935199") << QPoint(481, -5);
        QTest::newRow("western anchor, row 281") << Sjtsk("904534", "1211636") << QPoint(2, 276);
        // The decimal separator is the comma. A point is refused, as errorDialogThenMap shows with
        // 1043000.5.
        QTest::newRow("Czech decimal comma") << Sjtsk("431804,0", "935199,0") << QPoint(481, -5);
        // One empty field out of six is enough for "no point", and no dialog appears.
        QTest::newRow("geographic field empty")
            << Geographic("50", "5", "17", "", "25", "11") << QPoint(918, -955);
        // Prague: 743000, 1043000 is 315.32 columns west of the eastern
        // anchor and 109.58 rows down.
        QTest::newRow("Prague in S-JTSK") << Sjtsk("743000", "1043000") << QPoint(481 - 315, 110 - 5);
        QTest::newRow("Prague in degrees")
            << Geographic("50", "5", "17,26562", "14", "25", "11,13642") << QPoint(481 - 315, 110 - 5);
        // The same meridian as in the row above: 32°5′10.87182″ less 14°25′11.13642″ leaves
        // 17°39′59.7354″ between Ferro and Greenwich.
        QTest::newRow("Prague from Ferro")
            << Geographic("50", "5", "17,26562", "32", "5", "10,87182", false, false, true)
            << QPoint(481 - 315, 110 - 5);
    }

    // The position is checked straight after show() with no event processing between, so the
    // marker must be placed before show() returns, from a single read.
    void czechMarker()
    {
        QFETCH(InputPanel, panel);
        QFETCH(QPoint, topLeft);
        panel_ = panel;
        czechMap_->show();
        QVERIFY(czechMap_->isVisible());
        QCOMPARE(marker(czechMap_)->pos(), topLeft);
        QCOMPARE(prompts_.errors, QStringList());
        QCOMPARE(reads_, 1);
    }

    void worldMarker_data()
    {
        QTest::addColumn<InputPanel>("panel");
        QTest::addColumn<QPoint>("topLeft");
        // Without a point the world map uses latitude 100 and longitude 200. Row −16.61 is cut to
        // −16, giving top −21; column 628.06 gives left 623.
        QTest::newRow("S-JTSK fields empty") << Sjtsk("", "") << QPoint(623, -21);
        QTest::newRow("geographic field empty") << Geographic("0", "0", "0", "0", "0", "") << QPoint(623, -21);
        // An exact zero latitude would be row 149.5, rounded up to 150 and top 145. The expected
        // 144 shows that the window moves the point slightly north, to just under the half.
        QTest::newRow("Greenwich on the equator") << Geographic("0", "0", "0", "0", "0", "0") << QPoint(293, 144);
        // Longitude 180° is column 595, one past the last, so the hot spot lies just outside the
        // picture and left is 590.
        QTest::newRow("90 N 180 E") << Geographic("90", "0", "0", "180", "0", "0") << QPoint(590, -5);
        QTest::newRow("90 S 180 W")
            << Geographic("90", "0", "0", "180", "0", "0", true, true) << QPoint(-5, 294);
        // −200° comes round to 160°: column 561.94, row 149.5 − 0.00000002.
        QTest::newRow("200 W") << Geographic("0", "0", "0", "200", "0", "0", false, true) << QPoint(557, 144);
        // Left equals the "no point" value because the longitude is 200° in both; only top, 144
        // against −21, tells the two apart.
        QTest::newRow("200 E off the right edge") << Geographic("0", "0", "0", "200", "0", "0") << QPoint(623, 144);
        // 17°40′ east of Ferro is 0.00007° east of Greenwich: column 297.5001.
        QTest::newRow("Ferro 17 40 near Greenwich")
            << Geographic("0", "0", "0", "17", "40", "0", false, false, true) << QPoint(293, 144);
        // Prague: 50.0881° N, 14.4198° E: row 66.30, column 321.33.
        QTest::newRow("Prague in S-JTSK") << Sjtsk("743000", "1043000") << QPoint(316, 61);
    }

    // Works as czechMarker() does, but S-JTSK input must first be converted to latitude and
    // longitude.
    void worldMarker()
    {
        QFETCH(InputPanel, panel);
        QFETCH(QPoint, topLeft);
        panel_ = panel;
        worldMap_->show();
        QVERIFY(worldMap_->isVisible());
        QCOMPARE(marker(worldMap_)->pos(), topLeft);
        QCOMPARE(prompts_.errors, QStringList());
        QCOMPARE(reads_, 1);
    }

    // The caption depends on the point and not on how it was entered, so both forms of Prague give
    // the same name.
    void labelCaption_data()
    {
        QTest::addColumn<InputPanel>("panel");
        QTest::addColumn<QString>("caption");
        QTest::newRow("Prague") << Sjtsk("743000", "1043000") << QStringLiteral("Praha");
        QTest::newRow("Prague in degrees")
            << Geographic("50", "5", "17,26562", "14", "25", "11,13642") << QStringLiteral("Praha");
        QTest::newRow("no point") << Sjtsk("", "") << QString();
        // X 1300000 lies beyond the southern anchor at 1211636, at about row 371 of a picture 293
        // rows high.
        QTest::newRow("south of the territory") << Sjtsk("743000", "1300000") << QString();
        QTest::newRow("Vienna") << Geographic("48", "12", "30", "16", "22", "20") << QString();
    }

    void labelCaption()
    {
        QFETCH(InputPanel, panel);
        QFETCH(QString, caption);
        panel_ = panel;
        czechMap_->show();
        QCOMPARE(label()->text(), caption);
        QCOMPARE(label()->pos(), QPoint(280, 16));
        // The text width depends on the font in use, so the test asks only that the label has
        // grown enough to show the whole name.
        if (!caption.isEmpty())
            QVERIFY(label()->width() >= label()->fontMetrics().horizontalAdvance(caption));
    }

    // No range checks: a point far off the picture puts the marker far off
    // the window, however far.
    void farAwayPoints()
    {
        // The values are valid numbers, so none may raise a dialog. 1E300 scales to about 1E297
        // columns, far more than an integer widget coordinate can hold.
        const struct {
            InputPanel panel;
            bool world;
        } cases[] = {
            {Sjtsk("1E300", "-1E300"), false},
            {Geographic("400", "0", "0", "14", "0", "0"), false},
            // Beyond the reach of the projection: no number at all.
            {Geographic("1E308", "0", "0", "1E308", "0", "0"), false},
            {Geographic("1E200", "0", "0", "1E200", "0", "0", true, true), true},
        };
        for (const auto& c : cases) {
            panel_ = c.panel;
            QWidget* window = c.world ? static_cast<QWidget*>(worldMap_) : czechMap_;
            window->show();
            QVERIFY(window->isVisible());
            // Only the absence of overlap is checked, not an exact place. Both rectangles are in
            // the window's coordinates.
            QVERIFY(!window->rect().intersects(marker(window)->geometry()));
            // Three cases share the Czech window, and a window left visible would not read the
            // next panel.
            window->close();
        }
        QCOMPARE(prompts_.errors, QStringList());
    }

    // The dialog comes first, before the marker moves; the map is shown all
    // the same, placed from the values read before the failure.
    void errorDialogThenMap()
    {
        // Y is read before X, so 600000 is kept and X stays 0 when its empty field fails.
        panel_ = Sjtsk("600000", "");
        QPoint markerDuringDialog;
        prompts_.onError = [&] { markerDuringDialog = marker(czechMap_)->pos(); };
        czechMap_->show();
        QCOMPARE(prompts_.errors, QStringList{NotANumberEmpty});
        // The parked position proves the marker had not yet moved when the dialog came up.
        QCOMPARE(markerDuringDialog, QPoint(48, 320));
        QVERIFY(czechMap_->isVisible());
        // Y 600000: 170.43 columns west of the eastern anchor; X 0: −950.65 rows.
        QCOMPARE(marker(czechMap_)->pos(), QPoint(481 - 170, -950 - 5));
        // A point made of one good value and one zero gets no block name.
        QCOMPARE(label()->text(), QString());

        // The world map runs the projection only after both numbers: no point.
        prompts_.errors.clear();
        panel_ = Sjtsk("743000", "1043000.5");
        // The Czech window is still visible from the first part and reads nothing now, so the
        // single error comes from the world map.
        worldMap_->show();
        QCOMPARE(prompts_.errors,
                 QStringList{QStringLiteral("Špatně zadaná hodnota: '1043000.5' is not a valid floating point value")});
        QVERIFY(worldMap_->isVisible());
        // The Y that was read correctly is of no use alone, because latitude and longitude each
        // need both numbers. The marker goes to the "no point" place.
        QCOMPARE(marker(worldMap_)->pos(), QPoint(623, -21));

        // A bad longitude keeps the latitude read before it: 50.5° S is row 233.39.
        prompts_.errors.clear();
        // Needed so that the next show() reads the fields again.
        worldMap_->close();
        panel_ = Geographic("50", "30", "0", "14", "x", "0", true);
        worldMap_->show();
        QCOMPARE(prompts_.errors,
                 QStringList{QStringLiteral("Špatně zadaná hodnota: 'x' is not a valid floating point value")});
        // Longitude keeps its "no point" value of 200°, hence 623. Latitude −50.5° gives row 140.5
        // × 299 / 180 = 233.39, so top is 228.
        QCOMPARE(marker(worldMap_)->pos(), QPoint(623, 233 - 5));
        QCOMPARE(prompts_.otherPrompts, 0);
    }

    void switchingBetweenTheMaps()
    {
        panel_ = Sjtsk("743000", "1043000");
        czechMap_->show();
        QCOMPARE(reads_, 1);

        // One click must show the other map, hide this one and read the fields once.
        QTest::mouseClick(button(czechMap_, "otherMapButton"), Qt::LeftButton); // "Svět"
        QVERIFY(worldMap_->isVisible());
        QVERIFY(!czechMap_->isVisible());
        QCOMPARE(reads_, 2);
        QCOMPARE(marker(worldMap_)->pos(), QPoint(316, 61));

        // "ČR" reads the main window afresh, whatever changed meanwhile.
        panel_ = Sjtsk("904534", "1211636");
        QTest::mouseClick(button(worldMap_, "otherMapButton"), Qt::LeftButton); // "ČR"
        QVERIFY(czechMap_->isVisible());
        QVERIFY(!worldMap_->isVisible());
        QCOMPARE(reads_, 3);
        QCOMPARE(marker(czechMap_)->pos(), QPoint(2, 276));

        QTest::mouseClick(button(czechMap_, "okButton"), Qt::LeftButton); // "OK"
        QVERIFY(!czechMap_->isVisible());
        worldMap_->show();
        QTest::mouseClick(button(worldMap_, "okButton"), Qt::LeftButton);
        QVERIFY(!worldMap_->isVisible());

        // The frame's close button only hides: the window comes back.
        czechMap_->show();
        QVERIFY(czechMap_->close());
        QVERIFY(!czechMap_->isVisible());
        QVERIFY(mainWindow_->isVisible());
        // A QPointer becomes null when its object is destroyed, which the plain member pointer
        // could not show.
        QPointer<MapWindow> stillThere(czechMap_);
        QCoreApplication::processEvents();
        QVERIFY(stillThere);
        czechMap_->show();
        QVERIFY(czechMap_->isVisible());
        // Three reads up to the second switch, then one for the world map and two for the Czech
        // map. Clicking OK and closing add none.
        QCOMPARE(reads_, 6);
    }

    void secondShowRecomputesNothing()
    {
        panel_ = Sjtsk("743000", "1043000");
        czechMap_->show();
        worldMap_->show();
        QCOMPARE(reads_, 2);

        // These fields would raise an error and clear the caption if they were read, so unchanged
        // results prove that they were not.
        panel_ = Sjtsk("", "X");
        czechMap_->show();
        worldMap_->show();
        QCOMPARE(reads_, 2);
        QCOMPARE(prompts_.errors, QStringList());
        // Prague's place again: 481 − 315 = 166 and 110 − 5 = 105.
        QCOMPARE(marker(czechMap_)->pos(), QPoint(166, 105));
        QCOMPARE(label()->text(), QStringLiteral("Praha"));
        QCOMPARE(marker(worldMap_)->pos(), QPoint(316, 61));

        // Closed and shown anew, the window reads the fields again.
        czechMap_->close();
        panel_ = Sjtsk("431804", "935199");
        czechMap_->show();
        QCOMPARE(reads_, 3);
        QCOMPARE(marker(czechMap_)->pos(), QPoint(481, -5));
        // The anchor point has no block name, so the earlier "Praha" has to be cleared and not
        // left standing.
        QCOMPARE(label()->text(), QString());
    }

    // Pictures of both windows for a person to look at; only when
    // OVERVIEW_SHOTS_DIR names a folder.
    void layersPaintOverThePictureUnderTheMarker()
    {
        // A layer marks Prague's point in both maps; its pixel is where the
        // marker's hot spot goes for the same point.
        const QColor ink(255, 0, 255);
        // Each case gives the same place twice: as a picture position for the layer and as typed
        // fields for the marker.
        struct Case {
            MapWindow* window;
            QPointF point;
            InputPanel panel;
        } cases[] = {
            {czechMap_, MapWindow::CzechPicturePoint(743000, 1043000), Sjtsk("743000", "1043000")},
            {worldMap_, MapWindow::WorldPicturePoint(50.0875, 14.4214), Geographic("50", "5", "15", "14", "25", "17")},
        };
        for (Case& c : cases) {
            int painted = 0;
            c.window->addLayer([&painted, ink, at = c.point](QPainter& painter) {
                ++painted;
                // The square reaches 1.5 pixels each way from the point. Rounding moves the tested
                // pixel by at most half a pixel, so it stays inside the ink.
                painter.fillRect(QRectF(at - QPointF(1.5, 1.5), QSizeF(3, 3)), ink);
            });
            panel_ = c.panel;
            c.window->show();
            QVERIFY(QTest::qWaitForWindowExposed(c.window));
            auto* picture = c.window->findChild<QLabel*>(QStringLiteral("mapPicture"));
            // Grabs the picture label alone. The marker is a child of the window and not of this
            // label, so it cannot cover the ink being tested.
            const QImage image = picture->grab().toImage();
            QTRY_VERIFY(painted > 0);
            const QPoint pixel = c.point.toPoint();
            QCOMPARE(image.pixelColor(pixel), ink);
            // The marker stands over the layer, its hot spot on the point.
            const QPoint hotSpot = marker(c.window)->pos() + QPoint(kladomer::MarkerHotSpot, kladomer::MarkerHotSpot);
            // The layer's point and the marker are rounded separately, so a difference of one
            // pixel on each axis is accepted. mapTo brings the picture pixel into window
            // coordinates first.
            QVERIFY2((hotSpot - picture->mapTo(c.window, pixel)).manhattanLength() <= 2,
                     qPrintable(c.window->objectName()));
            // The layer writes to `painted`, a local of this loop pass, so the window must stop
            // painting before the pass ends.
            c.window->hide();
        }
    }

    void screenshots()
    {
        const QString dir = qEnvironmentVariable("OVERVIEW_SHOTS_DIR");
        // An ordinary run reports this test as skipped, not failed, and writes no files.
        if (dir.isEmpty())
            QSKIP("OVERVIEW_SHOTS_DIR not set");
        QDir().mkpath(dir);
        const struct {
            const char* file;
            InputPanel panel;
            bool world;
        } shots[] = {
            {"cr_praha.png", Geographic("50", "5", "17", "14", "25", "15"), false},
            {"cr_brno.png", Geographic("49", "11", "43", "16", "36", "29"), false},
            {"cr_ostrava.png", Geographic("49", "50", "5", "18", "16", "55"), false},
            {"svet_greenwich.png", Geographic("0", "0", "0", "0", "0", "0"), true},
            {"svet_tokyo.png", Geographic("35", "41", "22", "139", "41", "30"), true},
            {"svet_praha_sjtsk.png", Sjtsk("743000", "1043000"), true},
        };
        for (const auto& shot : shots) {
            panel_ = shot.panel;
            QWidget* window = shot.world ? static_cast<QWidget*>(worldMap_) : czechMap_;
            window->show();
            QVERIFY(window->grab().save(dir + u'/' + QString::fromLatin1(shot.file)));
            // Closing makes the next show() of the same window read the next panel; otherwise the
            // following picture would repeat this marker.
            window->close();
        }
    }
};

// Supplies main() with a QApplication, which widgets need. The moc file included after it is
// required because the Q_OBJECT class is defined in a .cpp file.
QTEST_MAIN(TestOverviewWindows)
#include "overview_windows_test.moc"
