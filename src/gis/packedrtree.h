#pragma once
// The spatial index of a GeoPackage layer (SQLite's R*Tree of two
// dimensions) packed in one pass from every feature's bounds, in place of
// one insertion a feature: the features are sorted into leaves tile by tile
// (sort-tile-recursive), the leaves into the nodes above them the same way,
// up to a root.  The nodes are SQLite's own: a 2-byte depth (the root's is
// the tree's), a 2-byte number of cells, then per cell a 64-bit id (the
// feature's, or the child node's number) and the bounds as 32-bit floats,
// minimum rounded down and maximum up, as SQLite stores a double; all
// big-endian, the node padded with zeros to its size.  The root is node 1.

#include <cstdint>
#include <string>
#include <vector>

namespace kladomer::gis::detail {

/// The bounds as the index holds them: the float at or below a minimum, at
/// or above a maximum.
float IndexFloatDown(double value);
float IndexFloatUp(double value);

/// A feature's id and its bounds as the index holds them.
struct IndexEntry {
    std::int64_t id = 0;
    float minX = 0, maxX = 0, minY = 0, maxY = 0;
};
IndexEntry MakeIndexEntry(std::int64_t id, double minX, double maxX, double minY, double maxY);

struct PackedNode {
    std::int64_t number = 0; ///< 1 for the root
    std::int64_t parent = 0; ///< 0 for the root
    std::string data;        ///< the node as SQLite reads it, `nodeBytes` long
};

struct PackedIndex {
    std::vector<PackedNode> nodes; ///< the root first, then by number
    /// Per entry: its id and the number of the leaf that holds it, by id.
    std::vector<std::pair<std::int64_t, std::int64_t>> leafOf;
};

/// The nodes of the index of `entries` for nodes of `nodeBytes` bytes
/// (SQLite's size for the layer's index, that of its root node).  No entry:
/// the empty root.  `nodeBytes` must hold at least two cells.
PackedIndex PackIndex(std::vector<IndexEntry> entries, std::size_t nodeBytes);

} // namespace kladomer::gis::detail
