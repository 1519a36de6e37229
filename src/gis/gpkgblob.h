#pragma once
// The geometries of a GeoPackage's feature tables as the blobs SQLite holds
// them in, made straight from a frame's vertices: the header ("GP",
// version 0, the byte order, an XY envelope for a polygon and none for a
// point), the layer's coordinate system, then the geometry as ISO WKB, in
// the machine's (little-endian) byte order, as GDAL makes them from its own
// geometries.

#include <cstdint>
#include <span>
#include <string>

#include "export/sheetrings.h"

namespace kladomer::gis::detail {

/// Appends the blob of a polygon of the one ring `ring` (closed, its first
/// vertex repeated last) to `out`; a ring without vertices is an empty
/// polygon, with no envelope.
void AppendPolygonBlob(std::string& out, std::span<const sheetexport::RingVertex> ring, std::int32_t srsId);

/// Appends the blob of the point (x, y) to `out`.
void AppendPointBlob(std::string& out, double x, double y, std::int32_t srsId);

} // namespace kladomer::gis::detail
