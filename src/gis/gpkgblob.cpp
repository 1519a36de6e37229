/*
 * Builds GeoPackage geometry blobs by appending raw bytes to a caller's string, leaving what it
 * already holds. Both public functions write the header first, then a WKB body; a polygon with
 * vertices gets its envelope between the two. Numbers are copied as they lie in memory, so the
 * type passed to Put fixes the field's width.
 */
#include "gis/gpkgblob.h"

#include <algorithm>
#include <bit>
#include <cstring>

namespace kladomer::gis::detail {

static_assert(std::endian::native == std::endian::little, "the blobs are written in the machine's byte order");

namespace {

constexpr unsigned char LittleEndian = 1;
constexpr std::uint32_t WkbPoint = 1, WkbPolygon = 3;

template <typename T>
void Put(std::string& out, T value)
{
    char bytes[sizeof(T)];
    std::memcpy(bytes, &value, sizeof(T));
    out.append(bytes, sizeof(T));
}

/// "GP", version 0, the flags (byte order; envelope kind in bits 1-3; an
/// empty geometry in bit 4) and the coordinate system.
void PutHeader(std::string& out, unsigned char flags, std::int32_t srsId)
{
    out += 'G';
    out += 'P';
    out += '\0';
    out += static_cast<char>(flags | LittleEndian);
    Put(out, srsId);
}

} // namespace

void AppendPolygonBlob(std::string& out, std::span<const sheetexport::RingVertex> ring, std::int32_t srsId)
{
    const bool empty = ring.empty();
    // Header 8, envelope 32, WKB prefix 13 (order byte and three 4-byte numbers), 16 per vertex: a
    // closed five-vertex frame takes 133 bytes.
    out.reserve(out.size() + 8 + (empty ? 0 : 32) + 13 + 16 * ring.size());
    PutHeader(out, empty ? 1 << 4 : 1 << 1, srsId);
    if (!empty) {
        // Bounds start from the first vertex, not zero, so an all-negative ring gets its true
        // maximum.
        double west = ring.front().x, east = west, south = ring.front().y, north = south;
        for (const auto& v : ring) {
            west = std::min(west, v.x), east = std::max(east, v.x);
            south = std::min(south, v.y), north = std::max(north, v.y);
        }
        Put(out, west), Put(out, east), Put(out, south), Put(out, north);
    }
    out += static_cast<char>(LittleEndian);
    Put(out, WkbPolygon);
    Put(out, std::uint32_t{1});
    Put(out, static_cast<std::uint32_t>(ring.size()));
    const std::size_t at = out.size();
    out.resize(at + 16 * ring.size());
    // Taken after the resize, which may move the buffer.
    char* p = out.data() + at;
    for (const auto& v : ring) {
        std::memcpy(p, &v.x, 8);
        std::memcpy(p + 8, &v.y, 8);
        p += 16;
    }
}

void AppendPointBlob(std::string& out, double x, double y, std::int32_t srsId)
{
    PutHeader(out, 0, srsId);
    out += static_cast<char>(LittleEndian);
    Put(out, WkbPoint);
    Put(out, x), Put(out, y);
}

} // namespace kladomer::gis::detail
