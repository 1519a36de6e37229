// The sheets of an area against the report sections: over a 10 km block,
// every series and scale, the area gives exactly the sheets that the
// sections name for the points of a 25 m grid over the block and its edges.
// Under AddressSanitizer, which makes each point many times dearer, the
// block is 2.5 km across the point Y 750 000, X 1 100 000, where the lines
// of every S-JTSK series and of the SMO-5 blocks cross; the lines of the
// IMW sheets are crossed in the 10 km block of the plain build.

#include "series/area.h"

#include <gtest/gtest.h>

#include <map>
#include <set>

#include "geodesy/angles.h"
#include "geodesy/krovak.h"
#include "series/imw/imw.h"
#include "series/sjtsk/sections.h"

namespace kladomer {
namespace {

const RegionalSeparators Czech{",", "\u00A0"};

using Key = std::pair<SheetSeries, int>;
using Found = std::map<Key, std::set<std::string>>;

// The block's edges lie off every sheet line of the S-JTSK series (3.7 m
// past a multiple of 6.25 m), so no grid point is on a line.
#if defined(__SANITIZE_ADDRESS__)
constexpr PlaneFrame Block{748753.7, 751253.7, 1098753.7, 1101253.7};
#else
constexpr PlaneFrame Block{740003.7, 750003.7, 1040003.7, 1050003.7};
#endif
constexpr int GridSteps = int((Block.yMax - Block.yMin) / 25.0 + 0.5);

Found ForwardSheets()
{
    Found found;
    for (int i = 0; i <= GridSteps; ++i) {
        for (int j = 0; j <= GridSteps; ++j) {
            InputPoint point;
            point.insideTerritory = true;
            point.y = Block.yMin + 25.0 * i;
            point.x = Block.xMin + 25.0 * j;
            const GeographicCoordinates g = SjtskToGeographic(point.y, point.x);
            point.latitude = g.latitude;
            point.longitude = FerroToGreenwich(g.longitude);
            ReportLinesAndRecords report;
            AppendImwSection(point, report, Czech);
            AppendLargeScaleMapsSection(point, report, Czech);
            AppendSjtskSheetsSection(point, report, Czech);
            AppendNomenclatureSection(point, report, Czech);
            for (const SheetRecord& r : report.sheets())
                if (!r.placeholder())
                    found[{r.series, r.scale}].insert(r.designation);
        }
    }
    return found;
}

// True when no point of the IMW sheet's frame, sampled densely, lies in the
// block shrunk by the grid's diagonal: the sheet meets the block only along
// its edge, where the grid may miss it.
bool OnlyAlongTheEdge(const GeographicFrame& f)
{
    for (int i = 0; i <= 40; ++i)
        for (int j = 0; j <= 40; ++j) {
            const double lat = f.south + (f.north - f.south) * i / 40;
            const double lon = f.west + (f.east - f.west) * j / 40;
            const SjtskCoordinates p = GeographicToSjtsk(lat, GreenwichToFerro(lon));
            if (p.y > Block.yMin + 36 && p.y < Block.yMax - 36 && p.x > Block.xMin + 36 && p.x < Block.xMax - 36)
                return false;
        }
    return true;
}

TEST(SheetArea, BlockGivesTheSheetsOfItsGridPoints)
{
    const Found forward = ForwardSheets();
    const SheetArea rectangle = SheetArea::Rectangle(Block);
    // The same block as a polygon, through the general path.
    const SheetArea polygon = SheetArea::Polygons({AreaPolygon{{{{Block.yMin, Block.xMin}, {Block.yMax, Block.xMin},
                                                                  {Block.yMax, Block.xMax}, {Block.yMin, Block.xMax}}}}});
    for (const SheetSeries series :
         {SheetSeries::Imw, SheetSeries::LargeScale, SheetSeries::Sjtsk, SheetSeries::Nomenclature}) {
        for (const int scale : SeriesScales(series)) {
            const auto it = forward.find({series, scale});
            ASSERT_NE(it, forward.end()) << SeriesName(series) << " " << scale;
            for (const SheetArea* area : {&rectangle, &polygon}) {
                std::set<std::string> got;
                std::vector<SheetCell> order;
                area->ForEachSheet(series, scale, [&](const SheetCell& cell) {
                    const SheetRecord r = SheetRecordOf(cell, Czech);
                    EXPECT_TRUE(got.insert(r.designation).second) << "twice: " << r.designation;
                    if (series == SheetSeries::Imw && !it->second.count(r.designation)) {
                        EXPECT_TRUE(OnlyAlongTheEdge(*r.geographicFrame)) << "not in the block: " << r.designation;
                    }
                    order.push_back(cell);
                    return true;
                });
                for (const std::string& d : it->second)
                    EXPECT_TRUE(got.count(d)) << SeriesName(series) << " " << scale << ": missing " << d;
                if (series != SheetSeries::Imw) {
                    EXPECT_EQ(got, it->second) << SeriesName(series) << " " << scale;
                }
                EXPECT_EQ(area->CountSheets(series, scale), order.size());
                // Rows from the north, each from the west.
                for (std::size_t k = 1; k < order.size(); ++k) {
                    const SheetCell& a = order[k - 1];
                    const SheetCell& b = order[k];
                    if (series == SheetSeries::Imw) {
                        EXPECT_TRUE(a.row > b.row || (a.row == b.row && a.column < b.column));
                    } else {
                        EXPECT_TRUE(a.row < b.row || (a.row == b.row && a.column > b.column));
                    }
                }
            }
        }
    }
}

TEST(SheetArea, SheetsThatOnlyTouchAreLeftOutAndHolesAreHeld)
{
    // A TL sheet exactly: its own frame gives it alone, not the eight
    // around it that share an edge or a corner.
    const SheetArea exact = SheetArea::Rectangle({740000, 750000, 1040000, 1050000});
    std::vector<std::string> names;
    exact.ForEachSheet(SheetSeries::Sjtsk, 20000, [&](const SheetCell& c) {
        names.push_back(SheetRecordOf(c, Czech).designation);
        return true;
    });
    EXPECT_EQ(names, std::vector<std::string>{"750-1050"});

    // A ring of 30 km round a 10 km hole on TL lines: the hole's sheet is
    // not met, the eight round it are.
    const AreaPolygon ring{{{{730000, 1030000}, {760000, 1030000}, {760000, 1060000}, {730000, 1060000}},
                            {{740000, 1040000}, {750000, 1040000}, {750000, 1050000}, {740000, 1050000}}}};
    names.clear();
    SheetArea::Polygons({ring}).ForEachSheet(SheetSeries::Sjtsk, 20000, [&](const SheetCell& c) {
        names.push_back(SheetRecordOf(c, Czech).designation);
        return true;
    });
    EXPECT_EQ(names, (std::vector<std::string>{"760-1040", "750-1040", "740-1040", "760-1050", "740-1050",
                                               "760-1060", "750-1060", "740-1060"}));
}

// A comb of 1 000 teeth 1 m wide at a pitch of 2 m over 2 km, 2 km long:
// every cell of 1:200 (125 m by 100 m) over it holds teeth, so the comb
// gives the sheets of its bounds, by whichever rows and columns it is
// walked, and its walk costs the teeth times the rows they cross, which the
// estimate counts.  A second comb turned by a quarter has its teeth along
// the rows.
TEST(SheetArea, ACombGivesEveryCellItsTeethRunThroughAndItsCostIsCounted)
{
    const auto comb = [](bool alongRows) {
        std::vector<PlaneVertex> ring;
        const auto at = [&](double across, double along) {
            ring.push_back(alongRows ? PlaneVertex{742000.0 + along, 1042000.0 + across}
                                     : PlaneVertex{742000.0 + across, 1042000.0 + along});
        };
        at(0, -30);
        for (int i = 0; i < 1000; ++i) {
            at(2.0 * i, 0);
            at(2.0 * i, 2000);
            at(2.0 * i + 1, 2000);
            at(2.0 * i + 1, 0);
        }
        at(2000, 0);
        at(2000, -30);
        return SheetArea::Polygons({AreaPolygon{{ring}}});
    };
    for (const bool alongRows : {false, true}) {
        const SheetArea area = comb(alongRows);
        const PlaneFrame& b = area.Bounds();
        const SheetArea bounds = SheetArea::Rectangle(b);
        std::set<std::string> got, all;
        area.ForEachSheet(SheetSeries::LargeScale, 200, [&](const SheetCell& c) {
            got.insert(SheetRecordOf(c, Czech).designation);
            return true;
        });
        bounds.ForEachSheet(SheetSeries::LargeScale, 200, [&](const SheetCell& c) {
            all.insert(SheetRecordOf(c, Czech).designation);
            return true;
        });
        EXPECT_GT(all.size(), 300u);
        EXPECT_EQ(got, all) << (alongRows ? "teeth along the rows" : "teeth across the rows");
        // 2 000 edges 2 km long, each through 16 to 20 rows or columns.
        const double cost = area.WalkCost(SheetSeries::LargeScale, 200);
        EXPECT_GT(cost, 2000 * 16.0);
        EXPECT_LT(cost, 2000 * 20.0 * 4);
    }
}

} // namespace
} // namespace kladomer
