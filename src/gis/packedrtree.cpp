#include "gis/packedrtree.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <stdexcept>

namespace kladomer::gis::detail {
namespace {

// SQLite's rounding of a double that no float equals: the float towards
// the outside of the bounds, by a factor of one unit in the last place.
constexpr double RoundTowards = 1.0 - 1.0 / 8388608.0;
constexpr double RoundAway = 1.0 + 1.0 / 8388608.0;

constexpr std::size_t CellBytes = 8 + 4 * 4;

using Box = std::array<float, 4>; // minX, maxX, minY, maxY

struct Cell {
    std::int64_t ref = 0; ///< the entry's id in a leaf, the child's index on the level below otherwise
    Box box{};
};

struct Node {
    std::vector<Cell> cells;
    Box box{};
};

void Grow(Box& box, const Box& by, bool first)
{
    if (first) {
        box = by;
        return;
    }
    box[0] = std::min(box[0], by[0]), box[1] = std::max(box[1], by[1]);
    box[2] = std::min(box[2], by[2]), box[3] = std::max(box[3], by[3]);
}

// The cells of one level grouped into nodes of at most `capacity`: sorted
// by the middle of their boxes west to east, cut into vertical slices of
// whole nodes, each slice sorted south to north and cut into nodes.  Ties
// go by the cell's reference, so the same cells always give the same nodes.
std::vector<Node> Pack(std::vector<Cell> cells, std::size_t capacity)
{
    const std::size_t count = cells.size();
    const std::size_t nodes = (count + capacity - 1) / capacity;
    const auto slices = static_cast<std::size_t>(std::ceil(std::sqrt(static_cast<double>(nodes))));
    const std::size_t perSlice = slices * capacity;
    const auto middle = [](const Cell& c, int axis) {
        return static_cast<double>(c.box[2 * axis]) + static_cast<double>(c.box[2 * axis + 1]);
    };
    const auto by = [&](int axis) {
        return [&, axis](const Cell& a, const Cell& b) {
            const double ma = middle(a, axis), mb = middle(b, axis);
            return ma != mb ? ma < mb : a.ref < b.ref;
        };
    };
    std::sort(cells.begin(), cells.end(), by(0));
    std::vector<Node> packed;
    packed.reserve(nodes);
    for (std::size_t start = 0; start < count; start += perSlice) {
        const std::size_t end = std::min(count, start + perSlice);
        std::sort(cells.begin() + std::ptrdiff_t(start), cells.begin() + std::ptrdiff_t(end), by(1));
        for (std::size_t first = start; first < end; first += capacity) {
            Node node;
            const std::size_t last = std::min(end, first + capacity);
            node.cells.assign(cells.begin() + std::ptrdiff_t(first), cells.begin() + std::ptrdiff_t(last));
            for (std::size_t i = 0; i < node.cells.size(); ++i)
                Grow(node.box, node.cells[i].box, i == 0);
            packed.push_back(std::move(node));
        }
    }
    return packed;
}

void PutBigEndian(char* out, std::uint64_t value, int bytes)
{
    for (int i = bytes - 1; i >= 0; --i, value >>= 8)
        out[i] = static_cast<char>(value & 0xFF);
}

std::string NodeData(const Node& node, std::size_t nodeBytes, int depth,
                     const std::vector<std::int64_t>* childNumbers)
{
    std::string data(nodeBytes, '\0');
    PutBigEndian(&data[0], static_cast<std::uint64_t>(depth), 2);
    PutBigEndian(&data[2], node.cells.size(), 2);
    char* cell = &data[4];
    for (const Cell& c : node.cells) {
        const std::int64_t id = childNumbers ? (*childNumbers)[static_cast<std::size_t>(c.ref)] : c.ref;
        PutBigEndian(cell, static_cast<std::uint64_t>(id), 8);
        for (int k = 0; k < 4; ++k) {
            std::uint32_t bits;
            std::memcpy(&bits, &c.box[static_cast<std::size_t>(k)], sizeof bits);
            PutBigEndian(cell + 8 + 4 * k, bits, 4);
        }
        cell += CellBytes;
    }
    return data;
}

} // namespace

float IndexFloatDown(double value)
{
    float f = static_cast<float>(value);
    if (static_cast<double>(f) > value)
        f = static_cast<float>(value * (value < 0 ? RoundAway : RoundTowards));
    return f;
}

float IndexFloatUp(double value)
{
    float f = static_cast<float>(value);
    if (static_cast<double>(f) < value)
        f = static_cast<float>(value * (value < 0 ? RoundTowards : RoundAway));
    return f;
}

IndexEntry MakeIndexEntry(std::int64_t id, double minX, double maxX, double minY, double maxY)
{
    return {id, IndexFloatDown(minX), IndexFloatUp(maxX), IndexFloatDown(minY), IndexFloatUp(maxY)};
}

PackedIndex PackIndex(std::vector<IndexEntry> entries, std::size_t nodeBytes)
{
    if (nodeBytes < 4 + 2 * CellBytes || nodeBytes > 65535)
        throw std::invalid_argument("index node size");
    const std::size_t capacity = std::min<std::size_t>((nodeBytes - 4) / CellBytes, 65535);
    PackedIndex index;
    if (entries.empty()) {
        index.nodes.push_back({1, 0, std::string(nodeBytes, '\0')});
        return index;
    }
    std::vector<Cell> cells;
    cells.reserve(entries.size());
    for (const IndexEntry& e : entries)
        cells.push_back({e.id, {e.minX, e.maxX, e.minY, e.maxY}});
    std::vector<IndexEntry>().swap(entries);

    // Levels from the leaves up, until one node holds them all.
    std::vector<std::vector<Node>> levels;
    levels.push_back(Pack(std::move(cells), capacity));
    while (levels.back().size() > 1) {
        std::vector<Cell> up;
        up.reserve(levels.back().size());
        for (std::size_t i = 0; i < levels.back().size(); ++i)
            up.push_back({static_cast<std::int64_t>(i), levels.back()[i].box});
        levels.push_back(Pack(std::move(up), capacity));
    }

    // Numbers from the root down, level by level.
    std::vector<std::vector<std::int64_t>> numbers(levels.size());
    std::int64_t next = 1;
    for (std::size_t l = levels.size(); l-- > 0;) {
        numbers[l].resize(levels[l].size());
        for (auto& number : numbers[l])
            number = next++;
    }
    std::vector<std::vector<std::int64_t>> parents(levels.size());
    for (std::size_t l = 0; l < levels.size(); ++l)
        parents[l].assign(levels[l].size(), 0);
    for (std::size_t l = 1; l < levels.size(); ++l)
        for (std::size_t i = 0; i < levels[l].size(); ++i)
            for (const Cell& c : levels[l][i].cells)
                parents[l - 1][static_cast<std::size_t>(c.ref)] = numbers[l][i];

    const int depth = static_cast<int>(levels.size() - 1);
    index.nodes.reserve(static_cast<std::size_t>(next - 1));
    for (std::size_t l = levels.size(); l-- > 0;) {
        for (std::size_t i = 0; i < levels[l].size(); ++i) {
            const bool root = l + 1 == levels.size();
            index.nodes.push_back({numbers[l][i], parents[l][i],
                                   NodeData(levels[l][i], nodeBytes, root ? depth : 0, l == 0 ? nullptr : &numbers[l - 1])});
        }
        if (l > 0)
            std::vector<Node>().swap(levels[l]);
    }
    for (std::size_t i = 0; i < levels[0].size(); ++i)
        for (const Cell& c : levels[0][i].cells)
            index.leafOf.emplace_back(c.ref, numbers[0][i]);
    std::sort(index.leafOf.begin(), index.leafOf.end());
    return index;
}

} // namespace kladomer::gis::detail
