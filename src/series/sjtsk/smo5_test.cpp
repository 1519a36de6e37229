#include "series/sjtsk/smo5.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <set>
#include <string>
#include <utility>

namespace kladomer {
namespace {

TEST(Smo5BlockTable, HoldsEachCornerAndEachNameOnce)
{
    EXPECT_EQ(Smo5BlockTable.size(), 202u);
    std::set<std::pair<double, double>> corners;
    std::set<std::string_view> names;
    for (const Smo5Block& block : Smo5BlockTable) {
        SCOPED_TRACE(std::string(block.name));
        EXPECT_TRUE(corners.insert({block.xb, block.yb}).second) << "corner listed twice";
        EXPECT_TRUE(names.insert(block.name).second) << "name listed twice";
        EXPECT_FALSE(block.name.empty());
        EXPECT_EQ(std::fmod(block.xb, 20000), 0);
        EXPECT_EQ(std::fmod(block.yb, 25000), 0);
        EXPECT_GE(block.xb, 920000);
        EXPECT_LE(block.xb, 1220000);
        EXPECT_GE(block.yb, 425000);
        EXPECT_LE(block.yb, 900000);
    }
}

TEST(Smo5BlockTable, BandsRunNorthToSouthAndWestToEast)
{
    // Blocks per band of Xb, as the block map counts them.
    const std::map<double, int> expectedBands = {
        {920000, 2},   {940000, 5},   {960000, 8},   {980000, 14},  {1000000, 14}, {1020000, 15},
        {1040000, 16}, {1060000, 17}, {1080000, 19}, {1100000, 18}, {1120000, 18}, {1140000, 17},
        {1160000, 15}, {1180000, 14}, {1200000, 9},  {1220000, 1},
    };
    std::map<double, int> bands;
    for (std::size_t i = 0; i < Smo5BlockTable.size(); ++i) {
        const Smo5Block& block = Smo5BlockTable[i];
        ++bands[block.xb];
        if (i > 0) {
            const Smo5Block& previous = Smo5BlockTable[i - 1];
            EXPECT_TRUE(previous.xb < block.xb || (previous.xb == block.xb && previous.yb > block.yb))
                << block.name << " out of order";
        }
    }
    EXPECT_EQ(bands, expectedBands);
}

struct NameCase {
    double y, x;
    std::string_view name;
};

class Smo5BlockNameTest : public ::testing::TestWithParam<NameCase> {};

TEST_P(Smo5BlockNameTest, NamesTheBlockHoldingThePoint)
{
    const NameCase& c = GetParam();
    EXPECT_EQ(Smo5BlockName(c.y, c.x), c.name) << "Y " << c.y << " X " << c.x;
}

INSTANTIATE_TEST_SUITE_P(
    Blocks, Smo5BlockNameTest,
    ::testing::Values(
        // Around the corner of Praha (lower corner Y 725 000, X 1 040 000).
        NameCase{743210.5, 1043210.75, "Praha"},
        NameCase{725000, 1040000, "Praha"}, // on both edges: the higher side
        NameCase{725000.00000001, 1040000.00000001, "Praha"},
        NameCase{749999.99, 1059999.99, "Praha"},
        NameCase{724999.99, 1040000, "Český Brod"},
        NameCase{750000, 1040000, "Beroun"},
        NameCase{725000, 1039999.99, "Kralupy nad Vltavou"},
        NameCase{725000, 1060000, "Benešov"},
        // The ends of the table and names with abbreviations and Czech letters.
        NameCase{725000, 920000, "Lobendava"},
        NameCase{575000, 1220000, "Moravský Ján"},
        NameCase{425000, 1080000, "Dolní Marklovice"},
        NameCase{900000, 980000, "Pastviny"},
        NameCase{875000, 1000000, "Aš"},
        NameCase{800000, 960000, "Hora Sv. Kateřiny"},
        NameCase{575000, 1040000, "Rokytnice V Orl. Horách"},
        NameCase{437500.5, 1150000.5, "Čadca"},
        NameCase{777000, 1213000, "Přední Výtoň"},
        // One unit in the last place below the corner of Manětín: the scaled
        // coordinates round up onto the block lines.
        NameCase{824999.9999999999, 1039999.9999999999, "Manětín"},
        // Blocks without a name inside the table's range, and points beyond it.
        NameCase{850000, 920000, OutsideTerritoryName},
        NameCase{650000, 1200000, OutsideTerritoryName}, // gap in the band 1 200 000
        NameCase{925000, 1040000, OutsideTerritoryName},
        NameCase{400000, 1100000, OutsideTerritoryName},
        NameCase{725000, 900000, OutsideTerritoryName},
        NameCase{575000, 1240000, OutsideTerritoryName},
        NameCase{10000, 1400000, OutsideTerritoryName},
        NameCase{0, 0, OutsideTerritoryName},
        NameCase{-725000, -1040000, OutsideTerritoryName},
        NameCase{1e18, 1e18, OutsideTerritoryName}));

} // namespace
} // namespace kladomer
