// The sheet model against the report sections: every sheet a section names
// for a point, looked up by its designation, gives the section's own line
// and record, and its frame holds the point; neighbours, parents and
// children fit together; bad designations say what is wrong.

#include "series/sheetname.h"
#include "series/sheets.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>

#include "geodesy/angles.h"
#include "geodesy/krovak.h"
#include "series/table.h"

namespace kladomer {
namespace {

// Runs points through the report sections and through the sheet lookup and demands that the two
// agree. CheckRoundTrip lets AppendSection write one series for a point, reads the named
// designations back with ReadSheetName and compares the cells they give with the section's lines
// and records. The random round trips only check, while the family test also collects the matched
// cells and measures their neighbours, parents and children as boxes. The separators are part of
// the compared text, so section and lookup must be given the same ones.
const RegionalSeparators Czech{",", "\u00A0"};
const RegionalSeparators English{".", ","};

bool Holds(const SheetRecord& record, const InputPoint& point)
{
    if (record.geographicFrame) {
        const GeographicFrame& f = *record.geographicFrame;
        return f.south <= point.latitude && point.latitude <= f.north && f.west <= point.longitude
               && point.longitude <= f.east;
    }
    if (record.planeFrame) {
        const PlaneFrame& f = *record.planeFrame;
        return f.yMin <= point.y && point.y <= f.yMax && f.xMin <= point.x && point.x <= f.xMax;
    }
    return true; // the nomenclature writes no frame
}

// Every named sheet of the section for `point`, read back by its designation.
void CheckRoundTrip(SheetSeries series, const InputPoint& point, const RegionalSeparators& separators,
                    std::vector<SheetCell>* found = nullptr)
{
    ReportLinesAndRecords section;
    SeriesRowOf(series).appendSection(point, section, separators);
    const std::size_t offset = SeriesRowOf(series).linesBeforeSheets;
    ASSERT_EQ(section.lines().size(), section.sheets().size() + offset);
    for (std::size_t k = 0; k < section.sheets().size(); ++k) {
        const SheetRecord& record = section.sheets()[k];
        if (record.placeholder())
            continue;
        const std::string& line = section.lines()[k + offset].text;
        // An IMW designation south of the equator is read with its "J".
        const bool south = series == SheetSeries::Imw && record.geographicFrame && record.geographicFrame->north <= 0;
        const SheetNameReading reading = ReadSheetName(record.designation + (south ? " J" : ""));
        ASSERT_TRUE(reading.error.empty()) << record.designation << ": " << reading.error;
        bool matched = false;
        for (const SheetCell& cell : reading.sheets) {
            ASSERT_TRUE(SheetExists(cell)) << record.designation;
            EXPECT_EQ(SheetRecordOf(cell, separators).designation, record.designation);
            const SheetLine sheet = SheetLineOf(cell, separators);
            if (sheet.text == line && sheet.record == record) {
                matched = true;
                EXPECT_EQ(SheetRecordOf(cell, separators), record) << line;
                if (found)
                    found->push_back(cell);
            }
        }
        EXPECT_TRUE(matched) << "no sheet named " << record.designation << " gives the line " << line;
        EXPECT_TRUE(Holds(record, point)) << line;
    }
}

InputPoint PlanePoint(double y, double x)
{
    InputPoint point;
    point.insideTerritory = true;
    point.y = y;
    point.x = x;
    return point;
}

InputPoint GlobePoint(double latitude, double longitude)
{
    InputPoint point;
    point.mode = InputMode::Geographic;
    point.latitude = latitude;
    point.longitude = longitude;
    return point;
}

TEST(SheetRoundTrip, RandomPointsOfTheTerritory)
{
    // The fixed seed makes the engine repeat its numbers on every run, so a failing point comes
    // back when the test is run again with the same library.
    std::mt19937_64 random(20);
    std::uniform_real_distribution<double> y(10000, 950000), x(900000, 1400000);
    for (const RegionalSeparators* separators : {&Czech, &English}) {
        for (int i = 0; i < 400; ++i) {
            const InputPoint point = PlanePoint(y(random), x(random));
            for (const SheetSeries series : {SheetSeries::LargeScale, SheetSeries::Sjtsk, SheetSeries::Nomenclature})
                CheckRoundTrip(series, point, *separators);
            // The longitude that comes back counts from Ferro, while the IMW frames count from
            // Greenwich. Without the conversion the points would land in sheets far from the
            // territory that the plane points cover.
            const GeographicCoordinates g = SjtskToGeographic(point.y, point.x);
            CheckRoundTrip(SheetSeries::Imw, GlobePoint(g.latitude, FerroToGreenwich(g.longitude)), *separators);
        }
    }
}

TEST(SheetRoundTrip, RandomPointsOfTheGlobe)
{
    std::mt19937_64 random(21);
    std::uniform_real_distribution<double> latitude(-89.999, 89.999), longitude(-179.999, 179.999);
    // Odd rounds write with the Czech separators and even ones with the English, so both get 750
    // points.
    for (int i = 0; i < 1500; ++i)
        CheckRoundTrip(SheetSeries::Imw, GlobePoint(latitude(random), longitude(random)), i % 2 ? Czech : English);
}

TEST(SheetRoundTrip, WorkedExampleDesignations)
{
    // As people type them: the other decimal mark, '-' for '—', any case,
    // no diacritics, doubled blanks.
    struct Case {
        const char* typed;
        const char* designation;
    };
    const Case cases[] = {
        {"Praha 7-1/41", "Praha 7-1/41"},
        {"  praha   7-1/4/5-2 ", "Praha 7-1/4/5—2"},
        {"Ceske Budejovice 5-8/12", "České Budějovice 5-8/12"},
        {"ČESKÉ BUDĚJOVICE 5-8", "České Budějovice 5-8"},
        {"743.75-1044.00", "743,75-1044,00"},
        {"743,4375-1043,2500", "743,4375-1043,2500"},
        {"dccl-ml", "DCCL-ML"},
        {"750-1050", "750-1050"},
        {"1425", "1425"},
        {"m-33-65-d-b-3", "M-33-65-D-b-3"},
        {"M-33-65-(123)-412", "M-33-65-(123)-412"},
        {"M-33-XX", "M-33-XX"},
        {"M-33-b", "M-33-B"},
        {"Z-60", "Z-60"},
    };
    for (const Case& c : cases) {
        const SheetNameReading reading = ReadSheetName(c.typed);
        ASSERT_TRUE(reading.error.empty()) << c.typed << ": " << reading.error;
        ASSERT_FALSE(reading.sheets.empty()) << c.typed;
        for (const SheetCell& cell : reading.sheets)
            EXPECT_EQ(SheetRecordOf(cell, Czech).designation, c.designation) << c.typed;
    }
    // An IMW designation alone is the northern sheet; the southern one is
    // asked for by "J" after it, the northern one may be by "S".
    struct Hemisphere {
        const char* typed;
        GeographicFrame frame;
    };
    const Hemisphere hemispheres[] = {
        {"M-33", {48, 52, 12, 18}},
        {"M-33 S", {48, 52, 12, 18}},
        {"m-33 s", {48, 52, 12, 18}},
        {"M-33 J", {-52, -48, 12, 18}},
        {" m-33   j ", {-52, -48, 12, 18}},
        {"M-33-XV J", {}},
        {"M-33-65-D-b-3", {}},
        {"M-33-65-D-b-3 J", {}},
    };
    for (const Hemisphere& h : hemispheres) {
        const SheetNameReading reading = ReadSheetName(h.typed);
        ASSERT_EQ(reading.sheets.size(), 1u) << h.typed << ": " << reading.error;
        const GeographicFrame frame = *SheetRecordOf(reading.sheets[0], Czech).geographicFrame;
        if (h.frame.north != 0)
            EXPECT_EQ(frame, h.frame) << h.typed;
        const bool south = std::string_view(h.typed).find_first_of("Jj") != std::string_view::npos;
        EXPECT_EQ(frame.north <= 0, south) << h.typed;
    }
    const SheetNameReading north = ReadSheetName("M-33-65-D-b-3");
    const SheetNameReading south = ReadSheetName("M-33-65-D-b-3 J");
    EXPECT_EQ(SheetRecordOf(south.sheets[0], Czech).designation, SheetRecordOf(north.sheets[0], Czech).designation);
    EXPECT_EQ(SheetRecordOf(south.sheets[0], Czech).geographicFrame->south,
              -SheetRecordOf(north.sheets[0], Czech).geographicFrame->north);
}

TEST(SheetName, BadTextsSayWhatIsWrong)
{
    struct Case {
        const char* text;
        const char* says;
    };
    // Each text is wrong in one step so that the message must name that step: in 7-1/51 the first
    // digit already fails as a 1:2 000 quarter, while in 7-1/45 the 4 is accepted and the 5 fails
    // as a 1:1 000 quarter. 1426 is one past the last sheet of its block, 9925 a fair sheet number
    // in a block that does not exist.
    const Case cases[] = {
        {"", "text je prázdný"},
        {"   ", "text je prázdný"},
        {"Prha 7-1/41", "žádný blok SMO-5 se nejmenuje 'Prha'"},
        {"Praha 7-1/51", "čtvrť 1:2 000 musí být 1 až 4"},
        {"Praha 7-1/45", "čtvrť 1:1 000 musí být 1 až 4"},
        {"Praha 7-1/4/5-x", "pruhy 1:200"},
        {"Praha 7-1/41/5-2", "pruhy 1:200 následují jen za čtvrtí 1:2 000"},
        {"Praha 71", "sloupec a řadu listu 1:5 000"},
        {"W-33", "pás šířky 'W' se nepoužívá"},
        {"Z-33-A", "za pólem"},
        {"M-61", "zóna (pás délky) musí být 1 až 60"},
        {"M-33-145", "list 1:100 000 musí být 1 až 144"},
        {"M-33-65-(257)", "list 1:5 000 musí být (1) až (256)"},
        {"M-33-65-(123)-5", "čtvrť 1:2 000 musí být 1 až 4"},
        {"M-33-65-E", "list 1:50 000 musí být A až D"},
        {"M-33-XL", "není list 1:500 000"},
        {"743,70-1044,00", "čísla nejsou roh listu ML 1:2 000"},
        {"743,75-1044,0", "stejný počet desetinných míst"},
        {"5000-9000", "mimo území"},
        {"DCCX-ML", "není římská číslice listu ZTL v Y"},
        {"9925", "blok nomenklatury 99 neexistuje"},
        {"1426", "list nomenklatury musí být 01 až 25"},
        {"#%&!", "neodpovídá označení listu žádné řady"},
    };
    for (const Case& c : cases) {
        const SheetNameReading reading = ReadSheetName(c.text);
        EXPECT_TRUE(reading.sheets.empty()) << c.text;
        EXPECT_NE(reading.error.find(c.says), std::string::npos) << c.text << " gave: " << reading.error;
        // Position 0 means that the message opens with the text in quotes exactly as typed, blanks
        // included; an empty text gives ''.
        EXPECT_EQ(reading.error.find(std::string("'") + c.text + "'"), 0u) << reading.error;
    }
}

// The first axis runs north to south, latitude or X, and the second east to west, longitude or Y.
// With both kinds of frame in this form, one set of checks serves all the series.
struct Box {
    double a0, a1, b0, b1; // first axis, second axis
};

// IMW frames are formed from sizes in seconds that are not exact doubles, as
// the report forms them, so a sheet's edge and its child's may differ in the
// last place; the S-JTSK frames are exact.
bool Le(double a, double b) { return a <= b + 1e-9; }
// The tolerance is absolute and serves degrees and metres alike. Doubles around 1 000 000 m lie
// about 1e-10 apart, so 1e-9 still absorbs a difference of a few last places there.
bool Same(double a, double b) { return std::fabs(a - b) <= 1e-9; }

Box BoxOf(const SheetRecord& r, const SheetCell& cell)
{
    if (r.geographicFrame)
        return {r.geographicFrame->south, r.geographicFrame->north, r.geographicFrame->west, r.geographicFrame->east};
    // Nomenclature records carry no frame, so theirs is worked out from the cell itself.
    const PlaneFrame f = r.planeFrame ? *r.planeFrame : PlaneCellFrame(cell);
    return {f.xMin, f.xMax, f.yMin, f.yMax};
}

// The middle of a sheet as distances north and east (any unit, any origin),
// from its frame on the globe or in the S-JTSK plane (X grows southward,
// Y westward).
struct NorthEast {
    double north, east;
};
NorthEast MiddleOf(const SheetCell& cell)
{
    if (cell.series == SheetSeries::Imw) {
        const GeographicFrame f = GeographicCellFrame(cell);
        return {(f.south + f.north) / 2, (f.west + f.east) / 2};
    }
    const PlaneFrame f = PlaneCellFrame(cell);
    return {-(f.xMin + f.xMax) / 2, -(f.yMin + f.yMax) / 2};
}

int Sign(double v) { return v > 1e-9 ? 1 : v < -1e-9 ? -1 : 0; }

TEST(SheetFamily, NeighboursAndChildrenComeInCompassOrder)
{
    // Sheets well inside their grids, one of each kind, so that all eight
    // neighbours exist; the command line names each neighbour by its place
    // in this order.
    const char* const designations[] = {"M-33-65-D-b-3", "M-33-65 J", "L-34-65-(200)-23", "Praha 7-1/41",
                                        "Brno 2-7/243", "Praha 3-8/1/4—2", "DCCL-ML", "743,75-1044,00", "750-1050", "1425"};
    // North-west, north, north-east, west, east, south-west, south, south-east.
    constexpr int Compass[8][2] = {{1, -1}, {1, 0}, {1, 1}, {0, -1}, {0, 1}, {-1, -1}, {-1, 0}, {-1, 1}};
    for (const char* designation : designations) {
        const SheetNameReading reading = ReadSheetName(designation);
        ASSERT_TRUE(reading.error.empty()) << designation << ": " << reading.error;
        const SheetCell cell = reading.sheets.front();
        const NorthEast middle = MiddleOf(cell);
        const std::vector<SheetCell> neighbours = SheetNeighbours(cell);
        ASSERT_EQ(neighbours.size(), 8u) << designation;
        for (std::size_t k = 0; k < 8; ++k) {
            const NorthEast n = MiddleOf(neighbours[k]);
            EXPECT_EQ(Sign(n.north - middle.north), Compass[k][0]) << designation << " neighbour " << k;
            EXPECT_EQ(Sign(n.east - middle.east), Compass[k][1]) << designation << " neighbour " << k;
        }
        // Children row by row from the north, each row from the west.
        const std::vector<SheetCell> children = SheetChildren(cell);
        for (std::size_t k = 1; k < children.size(); ++k) {
            const NorthEast before = MiddleOf(children[k - 1]), after = MiddleOf(children[k]);
            const int down = Sign(before.north - after.north);
            EXPECT_TRUE(down == 1 || (down == 0 && Sign(after.east - before.east) == 1))
                << designation << " child " << k;
        }
    }
}

TEST(SheetFamily, NeighboursParentAndChildrenFitTogether)
{
    // Sheets from the round trip of points all over the territory and the
    // globe, at every scale.
    std::vector<SheetCell> cells;
    std::mt19937_64 random(22);
    std::uniform_real_distribution<double> y(10000, 950000), x(900000, 1400000);
    std::uniform_real_distribution<double> latitude(-89.9, 89.9), longitude(-179.9, 179.9);
    for (int i = 0; i < 60; ++i) {
        const InputPoint point = PlanePoint(y(random), x(random));
        for (const SheetSeries series : {SheetSeries::LargeScale, SheetSeries::Sjtsk, SheetSeries::Nomenclature})
            CheckRoundTrip(series, point, Czech, &cells);
        CheckRoundTrip(SheetSeries::Imw, GlobePoint(latitude(random), longitude(random)), Czech, &cells);
    }
    // Across 180° and at the pole's row.
    CheckRoundTrip(SheetSeries::Imw, GlobePoint(-45.5, 179.9999), Czech, &cells);
    CheckRoundTrip(SheetSeries::Imw, GlobePoint(89.9999, -179.9999), Czech, &cells);
    // Guards the loop below against running on next to nothing: the 62 rounds must give more than
    // 16 cells each on average.
    ASSERT_GT(cells.size(), 1000u);

    for (const SheetCell& cell : cells) {
        const Box box = BoxOf(SheetRecordOf(cell, Czech), cell);
        const std::vector<SheetCell> neighbours = SheetNeighbours(cell);
        int sharingEdge = 0;
        for (const SheetCell& n : neighbours) {
            const Box nb = BoxOf(SheetRecordOf(n, Czech), n);
            const bool sameA = Same(nb.a0, box.a0) && Same(nb.a1, box.a1);
            const bool sameB = Same(nb.b0, box.b0) && Same(nb.b1, box.b1);
            // Touching means that one frame ends where the other begins. A neighbour across an
            // edge has the same range on one axis and touches on the other; a neighbour across a
            // corner touches on both.
            const bool touchA = Same(nb.a1, box.a0) || Same(nb.a0, box.a1);
            // Across 180° the longitudes touch at ±180.
            const bool touchB = Same(nb.b1, box.b0) || Same(nb.b0, box.b1) || Same(std::fabs(nb.b1 - box.b0), 360)
                                || Same(std::fabs(nb.b0 - box.b1), 360);
            EXPECT_TRUE((sameA && touchB) || (sameB && touchA) || (touchA && touchB))
                << SheetRecordOf(cell, Czech).designation << " and " << SheetRecordOf(n, Czech).designation;
            sharingEdge += (sameA && touchB) || (sameB && touchA);
        }
        EXPECT_LE(sharingEdge, 4);
        // Eight neighbours make a full ring, four across edges and four across corners. At the
        // border of a series the list may be shorter, and then only the upper limit of four is
        // checked.
        if (neighbours.size() == 8) {
            EXPECT_EQ(sharingEdge, 4) << SheetRecordOf(cell, Czech).designation;
        }

        if (const auto parent = SheetParent(cell)) {
            const Box pb = BoxOf(SheetRecordOf(*parent, Czech), *parent);
            EXPECT_TRUE(Le(pb.a0, box.a0) && Le(box.a1, pb.a1) && Le(pb.b0, box.b0) && Le(box.b1, pb.b1))
                << SheetRecordOf(*parent, Czech).designation << " does not hold "
                << SheetRecordOf(cell, Czech).designation;
            const auto siblings = SheetChildren(*parent);
            if (cell.scale != 200) { // the 1:200 sheets hang on 1:2 000 but split no sheet
                EXPECT_NE(std::find(siblings.begin(), siblings.end(), cell), siblings.end());
            }
        }

        const std::vector<SheetCell> children = SheetChildren(cell);
        if (children.empty())
            continue;
        // The children cover the frame exactly: same outer bounds, areas that
        // add up, no two overlapping.
        double area = 0;
        // Starts inside out, so that the first child sets all four bounds.
        Box hull{INFINITY, -INFINITY, INFINITY, -INFINITY};
        std::vector<Box> boxes;
        for (const SheetCell& child : children) {
            const Box cb = BoxOf(SheetRecordOf(child, Czech), child);
            area += (cb.a1 - cb.a0) * (cb.b1 - cb.b0);
            hull = {std::min(hull.a0, cb.a0), std::max(hull.a1, cb.a1), std::min(hull.b0, cb.b0),
                    std::max(hull.b1, cb.b1)};
            for (const Box& other : boxes) {
                // Two frames overlap only if they do so on both axes by more than the tolerance;
                // children that share an edge or a corner pass. Comparing with the earlier boxes
                // alone takes each pair once.
                EXPECT_FALSE(other.a0 + 1e-9 < cb.a1 && cb.a0 + 1e-9 < other.a1 && other.b0 + 1e-9 < cb.b1
                             && cb.b0 + 1e-9 < other.b1);
            }
            boxes.push_back(cb);
        }
        // At the pole's row and at the edge of the accepted S-JTSK window the
        // series names only the children on the near side.
        const bool atEdge = cell.series == SheetSeries::Imw
                                ? box.a1 > 90 || box.a0 < -90
                                : cell.series == SheetSeries::Sjtsk
                                      && (box.b0 < 10000 || box.b1 > 950000 || box.a0 < 900000 || box.a1 > 1400000);
        // Checked before the edge cases leave, since even an incomplete set of children must stay
        // inside its parent.
        EXPECT_TRUE(Le(box.a0, hull.a0) && Le(hull.a1, box.a1) && Le(box.b0, hull.b0) && Le(hull.b1, box.b1));
        if (atEdge)
            continue;
        const double whole = (box.a1 - box.a0) * (box.b1 - box.b0);
        // The tolerance grows with the sheet: 2 500 × 2 000 m is 5 000 000 m², which allows 0.005
        // m². Equal area alone would not prove cover, as a gap could be offset by an overlap; it
        // does so together with the overlap check and the bounds.
        EXPECT_NEAR(area, whole, whole * 1e-9) << SheetRecordOf(cell, Czech).designation;
        EXPECT_NEAR(hull.a0, box.a0, 1e-9);
        EXPECT_NEAR(hull.a1, box.a1, 1e-9);
        EXPECT_NEAR(hull.b0, box.b0, 1e-9);
        EXPECT_NEAR(hull.b1, box.b1, 1e-9);
    }
}

} // namespace
} // namespace kladomer
