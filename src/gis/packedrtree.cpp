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

// A cell is an entry: a leaf's holds a feature's id, a node's above the
// leaves the index of its child on the level below.
using Cell = IndexEntry;

/// A node: its cells, a range of its level's cells, and their bounds.
struct Node {
    std::size_t first = 0, count = 0;
    float minX = 0, maxX = 0, minY = 0, maxY = 0;
};

// The cells of one level sorted into nodes of at most `capacity`, in place:
// by the middle of their boxes west to east, cut into vertical slices of
// whole nodes, each slice sorted south to north and cut into nodes.  Ties
// go by the cell's id, so the same cells always give the same nodes.
std::vector<Node> Pack(std::vector<Cell>& cells, std::size_t capacity)
{
    const std::size_t count = cells.size();
    const std::size_t nodes = (count + capacity - 1) / capacity;
    const auto slices = static_cast<std::size_t>(std::ceil(std::sqrt(static_cast<double>(nodes))));
    const std::size_t perSlice = slices * capacity;
    const auto byX = [](const Cell& a, const Cell& b) {
        const double ma = double(a.minX) + double(a.maxX), mb = double(b.minX) + double(b.maxX);
        return ma != mb ? ma < mb : a.id < b.id;
    };
    const auto byY = [](const Cell& a, const Cell& b) {
        const double ma = double(a.minY) + double(a.maxY), mb = double(b.minY) + double(b.maxY);
        return ma != mb ? ma < mb : a.id < b.id;
    };
    std::sort(cells.begin(), cells.end(), byX);
    std::vector<Node> packed;
    packed.reserve(nodes);
    for (std::size_t start = 0; start < count; start += perSlice) {
        const std::size_t end = std::min(count, start + perSlice);
        std::sort(cells.begin() + std::ptrdiff_t(start), cells.begin() + std::ptrdiff_t(end), byY);
        for (std::size_t first = start; first < end; first += capacity) {
            Node node;
            node.first = first;
            node.count = std::min(end, first + capacity) - first;
            const Cell& c0 = cells[first];
            node.minX = c0.minX, node.maxX = c0.maxX, node.minY = c0.minY, node.maxY = c0.maxY;
            for (std::size_t i = first + 1; i < first + node.count; ++i) {
                const Cell& c = cells[i];
                node.minX = std::min(node.minX, c.minX), node.maxX = std::max(node.maxX, c.maxX);
                node.minY = std::min(node.minY, c.minY), node.maxY = std::max(node.maxY, c.maxY);
            }
            packed.push_back(node);
        }
    }
    return packed;
}

void PutBigEndian(char* out, std::uint64_t value, int bytes)
{
    for (int i = bytes - 1; i >= 0; --i, value >>= 8)
        out[i] = static_cast<char>(value & 0xFF);
}

void PutFloat(char* out, float value)
{
    std::uint32_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    PutBigEndian(out, bits, 4);
}

std::string NodeData(const Node& node, const std::vector<Cell>& cells, std::size_t nodeBytes, int depth,
                     const std::vector<std::int64_t>* childNumbers)
{
    std::string data(nodeBytes, '\0');
    PutBigEndian(&data[0], static_cast<std::uint64_t>(depth), 2);
    PutBigEndian(&data[2], node.count, 2);
    char* out = &data[4];
    for (std::size_t i = node.first; i < node.first + node.count; ++i) {
        const Cell& c = cells[i];
        const std::int64_t id = childNumbers ? (*childNumbers)[static_cast<std::size_t>(c.id)] : c.id;
        PutBigEndian(out, static_cast<std::uint64_t>(id), 8);
        PutFloat(out + 8, c.minX), PutFloat(out + 12, c.maxX), PutFloat(out + 16, c.minY), PutFloat(out + 20, c.maxY);
        out += CellBytes;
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
    // Levels from the leaves up, until one node holds them all; each
    // level's cells are the nodes of the one below.
    std::vector<std::vector<Cell>> cells;
    std::vector<std::vector<Node>> levels;
    cells.push_back(std::move(entries));
    levels.push_back(Pack(cells.back(), capacity));
    while (levels.back().size() > 1) {
        std::vector<Cell> up;
        up.reserve(levels.back().size());
        for (std::size_t i = 0; i < levels.back().size(); ++i) {
            const Node& n = levels.back()[i];
            up.push_back({static_cast<std::int64_t>(i), n.minX, n.maxX, n.minY, n.maxY});
        }
        cells.push_back(std::move(up));
        levels.push_back(Pack(cells.back(), capacity));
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
            for (std::size_t k = 0; k < levels[l][i].count; ++k)
                parents[l - 1][static_cast<std::size_t>(cells[l][levels[l][i].first + k].id)] = numbers[l][i];

    const int depth = static_cast<int>(levels.size() - 1);
    index.nodes.reserve(static_cast<std::size_t>(next - 1));
    for (std::size_t l = levels.size(); l-- > 0;) {
        const bool root = l + 1 == levels.size();
        for (std::size_t i = 0; i < levels[l].size(); ++i)
            index.nodes.push_back({numbers[l][i], parents[l][i],
                                   NodeData(levels[l][i], cells[l], nodeBytes, root ? depth : 0,
                                            l == 0 ? nullptr : &numbers[l - 1])});
    }
    index.leafOf.reserve(cells[0].size());
    for (std::size_t i = 0; i < levels[0].size(); ++i)
        for (std::size_t k = 0; k < levels[0][i].count; ++k)
            index.leafOf.emplace_back(cells[0][levels[0][i].first + k].id, numbers[0][i]);
    std::vector<Cell>().swap(cells[0]);
    std::sort(index.leafOf.begin(), index.leafOf.end());
    return index;
}

} // namespace kladomer::gis::detail
