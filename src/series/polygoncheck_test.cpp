/*
 * Feeds small hand-made polygons and one very large comb to CheckPolygon and compares the Czech
 * text it returns. Valid shapes must give an empty string; faulty ones must give a text holding
 * the expected phrase. The polygons are plain vertex lists with the closing vertex written out,
 * since the checker refuses a ring whose last vertex differs from its first. The tests share no
 * state.
 */
#include "series/polygoncheck.h"

#include <cmath>
#include <limits>

#include <gtest/gtest.h>

namespace kladomer {
namespace {

using Ring = std::vector<RingVertex>;

// With x0 < x1 and y0 < y1 the ring runs counter-clockwise. It has five vertices, the fifth
// closing it.
Ring Square(double x0, double y0, double x1, double y1)
{
    return {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}, {x0, y0}};
}

TEST(CheckPolygon, ValidPolygonsPassAndFaultsAreNamedWithTheirPlace)
{
    // NaN differs even from itself, so the checker has to test for finite numbers before it
    // compares vertices.
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    struct Case {
        const char* what;
        CheckedPolygon polygon;
        // Otherwise a part of the expected message, so a case can leave out the edges or the
        // reason.
        const char* says; // empty: valid
    };
    // CheckPolygon returns the first fault it meets, so the order of its checks decides the
    // message. Three vertices fail on the count as read; (0,0), (10,0), (10,0), (0,0) passes that,
    // shrinks to three once the repeat is dropped, and fails as lacking three different vertices.
    // The spike has three edges on x = 10 that start level in the sweep, so the pair reported
    // depends on how the sort orders equals; only the ring is expected.
    const Case cases[] = {
        {"square", {Square(0, 0, 10, 10)}, ""},
        {"square turned the other way", {{{0, 0}, {0, 10}, {10, 10}, {10, 0}, {0, 0}}}, ""},
        {"repeated vertices count once", {{{0, 0}, {10, 0}, {10, 0}, {10, 10}, {0, 10}, {0, 0}, {0, 0}}}, ""},
        {"hole inside", {Square(0, 0, 10, 10), Square(2, 2, 4, 4)}, ""},
        {"hole touching the outer ring at a point", {Square(0, 0, 10, 10), {{0, 5}, {3, 4}, {3, 6}, {0, 5}}}, ""},
        {"two holes touching at a corner", {Square(0, 0, 10, 10), Square(2, 2, 4, 4), Square(4, 4, 6, 6)}, ""},
        {"a comb", {{{0, 0}, {5, 0}, {5, 10}, {4, 10}, {4, 1}, {3, 1}, {3, 10}, {2, 10}, {2, 1}, {1, 1}, {1, 10},
                     {0, 10}, {0, 0}}},
         ""},

        {"NaN", {{{0, 0}, {10, 0}, {nan, 10}, {0, 10}, {0, 0}}}, "vnější hranice, vrchol 3: souřadnice není konečné číslo"},
        {"infinity in a hole", {Square(0, 0, 10, 10), {{2, 2}, {4, 2}, {4, -inf}, {2, 2}}},
         "díra 1, vrchol 3: souřadnice není konečné číslo"},
        {"not closed", {{{0, 0}, {10, 0}, {10, 10}, {0, 10}}}, "Vnější hranice není uzavřená"},
        {"three vertices", {{{0, 0}, {10, 0}, {0, 0}}}, "Vnější hranice má jen 3 vrcholy"},
        {"two distinct vertices", {{{0, 0}, {10, 0}, {10, 0}, {0, 0}}}, "Vnější hranice nemá tři různé vrcholy"},
        {"on one line", {{{0, 0}, {10, 0}, {5, 0}, {0, 0}}}, "nemá plochu"},
        {"bow-tie", {{{0, 0}, {10, 10}, {0, 10}, {10, 0}, {0, 0}}},
         "Vnější hranice protíná sama sebe: hrana od vrcholu 3 k vrcholu 4 a hrana od vrcholu 1 k vrcholu 2"},
        {"figure of eight through a vertex", {{{0, 0}, {5, 5}, {10, 0}, {10, 10}, {5, 5}, {0, 10}, {0, 0}}},
         "Vnější hranice se sama sebe dotýká"},
        {"vertex on an edge of the same ring", {{{0, 0}, {10, 0}, {10, 10}, {5, 0}, {0, 10}, {0, 0}}},
         "Vnější hranice se sama sebe dotýká"},
        {"spike back along an edge", {{{0, 0}, {10, 0}, {10, 10}, {10, 5}, {10, 12}, {0, 10}, {0, 0}}},
         "Vnější hranice"},
        {"hole outside", {Square(0, 0, 10, 10), Square(20, 20, 24, 24)}, "Díra 1 neleží uvnitř vnější hranice"},
        {"hole around the outer ring", {Square(2, 2, 4, 4), Square(0, 0, 10, 10)}, "Díra 1 neleží uvnitř vnější hranice"},
        {"hole crossing the outer ring", {Square(0, 0, 10, 10), Square(8, 2, 12, 4)}, "Díra 1 protíná vnější hranici"},
        {"hole sharing an edge", {Square(0, 0, 10, 10), Square(0, 2, 4, 4)}, "Díra 1 sdílí kus hrany s vnější hranicí"},
        {"hole in a hole", {Square(0, 0, 10, 10), Square(1, 1, 9, 9), Square(3, 3, 5, 5)}, "Díra 2 leží uvnitř díry 1"},
        {"holes crossing", {Square(0, 0, 10, 10), Square(1, 1, 5, 5), Square(3, 3, 7, 7)}, "Díra 2 protíná díru 1"},
        {"second hole bow-tie", {Square(0, 0, 10, 10), Square(1, 1, 2, 2), {{3, 3}, {6, 6}, {3, 6}, {6, 3}, {3, 3}}},
         "Díra 2 protíná sama sebe"},
    };
    for (const Case& c : cases) {
        const std::string fault = CheckPolygon(c.polygon);
        // Kept apart because find("") succeeds on any text and would let a wrongly refused polygon
        // pass.
        if (*c.says == '\0') {
            EXPECT_EQ(fault, "") << c.what;
        } else {
            EXPECT_NE(fault.find(c.says), std::string::npos) << c.what << ": " << fault;
        }
    }
}

TEST(CheckPolygon, LongThinShapesAreCheckedInTimeAndACrossingDeepInsideIsFound)
{
    // A comb of 20 000 teeth, each edge long across, short along: valid;
    // then one tooth bent over its neighbour.
    Ring comb{{0, 0}};
    const int teeth = 20000;
    for (int i = 0; i < teeth; ++i) {
        comb.push_back({1000, 2.0 * i});
        comb.push_back({1000, 2.0 * i + 1});
        comb.push_back({1, 2.0 * i + 1});
        comb.push_back({1, 2.0 * i + 2});
    }
    // Moves the last point from x = 1 to x = 0, so the closing edge runs straight down and leaves
    // a spine one unit wide.
    comb.back() = {0, 2.0 * teeth};
    comb.push_back({0, 0});
    EXPECT_EQ(CheckPolygon({comb}), "");
    // Tooth i fills indices 4i + 1 to 4i + 4, so this is its corner (1000, 24691). Moved to y =
    // 24692.5, it passes the next tooth's lower edge at y = 24692.
    comb[4 * 12345 + 2] = {999, 2.0 * 12345 + 2.5}; // the tooth's far corner over the next tooth
    EXPECT_NE(CheckPolygon({comb}).find("protíná sama sebe"), std::string::npos);
}

} // namespace
} // namespace kladomer
