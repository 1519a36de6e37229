/*
 * Checks the outward rounding of bounds and the tree of nodes PackIndex makes from them. Node
 * bytes are decoded here by small readers of their own, so the layout is tested apart from the
 * code that writes it. One test walks down from node 1 and compares what it meets with the entries
 * put in, the parent numbers and the leaf table. The last compares whole nodes byte for byte
 * between two orders of input.
 */
#include "gis/packedrtree.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <limits>
#include <map>
#include <random>
#include <set>
#include <tuple>

namespace kladomer::gis::detail {
namespace {

TEST(PackedIndexTest, BoundsRoundOutwardsToFloats)
{
    const double values[] = {0.0, 1.0, -1.0, 0.1, -0.1, -742123.4567, -1043210.987654, 16.6068, 1e-30, -3.4e38};
    for (const double value : values) {
        const float down = IndexFloatDown(value), up = IndexFloatUp(value);
        // Compared as doubles: widening a float is exact, while narrowing the value would round it
        // first.
        EXPECT_LE(static_cast<double>(down), value) << value;
        EXPECT_GE(static_cast<double>(up), value) << value;
        // Within two units in the last place of a float.
        EXPECT_LE(value - static_cast<double>(down), std::abs(value) * 0x1p-22 + 1e-44) << value;
        // The 1e-44 leaves room for a few of the smallest float steps (about 1.4e-45) where the
        // relative part shrinks to nothing.
        EXPECT_LE(static_cast<double>(up) - value, std::abs(value) * 0x1p-22 + 1e-44) << value;
        // A value a float holds exactly, such as 1.0, must not be moved outwards at all.
        if (static_cast<double>(static_cast<float>(value)) == value) {
            EXPECT_TRUE(down == up && static_cast<double>(down) == value) << value;
        }
    }
}

// Big-endian: each byte shifts the earlier ones up, so 04 CC gives 4 * 256 + 204 = 1228. Without
// the cast to unsigned char, a byte from 0x80 up could be sign-extended over the bytes already
// read. The caller keeps the range inside the data.
std::int64_t Read(const std::string& data, std::size_t at, int bytes)
{
    std::uint64_t value = 0;
    for (int i = 0; i < bytes; ++i)
        value = value << 8 | static_cast<unsigned char>(data[at + static_cast<std::size_t>(i)]);
    return static_cast<std::int64_t>(value);
}

float ReadFloat(const std::string& data, std::size_t at)
{
    const auto bits = static_cast<std::uint32_t>(Read(data, at, 4));
    float f;
    // The bits are put together as an integer first, so the result does not depend on the byte
    // order of the machine.
    std::memcpy(&f, &bits, sizeof f);
    return f;
}

struct Decoded {
    int depth = 0;
    // Id, then minX, maxX, minY, maxY, in the order of the node's bytes.
    std::vector<std::pair<std::int64_t, std::array<float, 4>>> cells;
};

Decoded Decode(const std::string& data)
{
    Decoded node;
    node.depth = static_cast<int>(Read(data, 0, 2));
    const auto count = static_cast<std::size_t>(Read(data, 2, 2));
    for (std::size_t i = 0; i < count; ++i) {
        // A 4-byte header, then 24 bytes a cell (8 for the id, 4 for each bound): cell 50, the
        // last of a full node, starts at 1204 and ends at 1228.
        const std::size_t at = 4 + i * 24;
        node.cells.push_back({Read(data, at, 8),
                              {ReadFloat(data, at + 8), ReadFloat(data, at + 12), ReadFloat(data, at + 16),
                               ReadFloat(data, at + 20)}});
    }
    return node;
}

// Walks the packed tree from its root as SQLite reads it: every entry is
// found in exactly one leaf, under boxes that hold its own, at the depth the
// root gives; the tables of leaves and parents say what the nodes say.
TEST(PackedIndexTest, EveryEntryIsFoundOnceUnderBoxesThatHoldIt)
{
    constexpr std::size_t nodeBytes = 1228; // SQLite's size for pages of 4 KiB: 51 cells
    // 51 entries fill a single leaf and 52 need a level above; 2601 = 51 * 51 is the most two
    // levels hold, so 2602 needs a third.
    for (const std::size_t count : {0, 1, 2, 51, 52, 2601, 2602, 20000}) {
        std::mt19937 random(static_cast<unsigned>(count));
        std::uniform_real_distribution<double> x(-900000, -430000), y(-1230000, -930000), size(0, 30000);
        std::vector<IndexEntry> entries;
        std::map<std::int64_t, IndexEntry> byId;
        for (std::size_t i = 0; i < count; ++i) {
            const double x0 = x(random), y0 = y(random);
            // Ids as a layer gives them, one a feature, from 1.
            entries.push_back(MakeIndexEntry(static_cast<std::int64_t>(i + 1), x0, x0 + size(random), y0,
                                             y0 + size(random)));
            // Kept after the rounding to floats, so the leaf's boxes can be compared for equality.
            byId[entries.back().id] = entries.back();
        }
        const PackedIndex index = PackIndex(entries, nodeBytes);
        SCOPED_TRACE(count);
        ASSERT_FALSE(index.nodes.empty());
        std::map<std::int64_t, const PackedNode*> nodes;
        for (const PackedNode& node : index.nodes) {
            EXPECT_EQ(node.data.size(), nodeBytes);
            EXPECT_TRUE(nodes.emplace(node.number, &node).second) << "node " << node.number << " twice";
        }
        ASSERT_EQ(index.nodes.front().number, 1);
        EXPECT_EQ(index.nodes.front().parent, 0);
        // Node numbers 1..n, as the table of nodes is filled.
        EXPECT_EQ(nodes.rbegin()->first, static_cast<std::int64_t>(index.nodes.size()));

        std::map<std::int64_t, std::int64_t> foundIn; // entry -> leaf
        std::map<std::int64_t, std::int64_t> parentOf;
        const int depth = Decode(index.nodes.front().data).depth;
        // Node number, levels left down to the leaves, and the box its parent gives it. The root
        // has no parent, so an infinite box lets any bounds pass.
        std::vector<std::tuple<std::int64_t, int, std::array<float, 4>>> stack{
            {1, depth, {-INFINITY, INFINITY, -INFINITY, INFINITY}}};
        while (!stack.empty()) {
            // A copy, since pop_back destroys the element.
            const auto [number, level, outer] = stack.back();
            stack.pop_back();
            // Stops here because the lookup below would otherwise add a null pointer for the
            // missing number and follow it.
            ASSERT_TRUE(nodes.count(number)) << "node " << number << " missing";
            const Decoded node = Decode(nodes[number]->data);
            EXPECT_LE(node.cells.size(), 51u);
            if (count > 0) {
                EXPECT_GT(node.cells.size(), 0u) << "empty node " << number;
            }
            for (const auto& [id, box] : node.cells) {
                EXPECT_TRUE(box[0] >= outer[0] && box[1] <= outer[1] && box[2] >= outer[2] && box[3] <= outer[3])
                    << "a box of node " << number << " outside its parent's";
                if (level == 0) {
                    EXPECT_TRUE(foundIn.emplace(id, number).second) << "entry " << id << " twice";
                    const IndexEntry& e = byId[id];
                    EXPECT_TRUE(box[0] == e.minX && box[1] == e.maxX && box[2] == e.minY && box[3] == e.maxY)
                        << "entry " << id;
                } else {
                    parentOf[id] = number;
                    // The level falls with each step down, so the walk ends even if the nodes form
                    // a loop.
                    stack.emplace_back(id, level - 1, box);
                }
            }
        }
        // With no id met twice, an equal count means that none was lost.
        EXPECT_EQ(foundIn.size(), count);
        ASSERT_EQ(index.leafOf.size(), count);
        for (const auto& [id, leaf] : index.leafOf)
            EXPECT_EQ(foundIn[id], leaf) << "entry " << id;
        for (const PackedNode& node : index.nodes)
            if (node.number != 1) {
                // A node that no cell named reads as parent 0 here, which only the root may have.
                EXPECT_EQ(parentOf[node.number], node.parent) << "node " << node.number;
            }
        EXPECT_EQ(parentOf.size() + 1, index.nodes.size());
    }
}

TEST(PackedIndexTest, TheSameEntriesInAnyOrderGiveTheSameNodes)
{
    std::vector<IndexEntry> entries;
    // The two remainders repeat together every 70 entries, so 3000 entries share 70 boxes, 42 or
    // 43 to each. Ties broken by order of input would put different ids into the leaves once the
    // input is reversed.
    for (int i = 0; i < 3000; ++i) // many ties: a grid of equal boxes
        entries.push_back(MakeIndexEntry(i + 1, i % 10, i % 10 + 1, i % 7, i % 7 + 1));
    // The entries are passed by value, so the reversal starts from the order built above.
    const PackedIndex first = PackIndex(entries, 1228);
    std::reverse(entries.begin(), entries.end());
    const PackedIndex second = PackIndex(entries, 1228);
    ASSERT_EQ(first.nodes.size(), second.nodes.size());
    for (std::size_t i = 0; i < first.nodes.size(); ++i)
        EXPECT_EQ(first.nodes[i].data, second.nodes[i].data) << "node " << first.nodes[i].number;
}

} // namespace
} // namespace kladomer::gis::detail
