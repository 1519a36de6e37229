#pragma once
// The result of a compute command as data: the point as the echo gives it,
// and one record per report line that names a sheet.  The writers of the
// echo and of the series sections hand these to the report together with the
// line, built from the very values the line renders, so the lines and the
// records of one run always agree.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace kladomer {

/// The four map series, named as in the sheet records.
enum class SheetSeries {
    Imw,          ///< International Map of the World, Gauss and S-42: "imw"
    LargeScale,   ///< basic large-scale map, cadastral map, SMO-5, SMH-5: "largescale"
    Sjtsk,        ///< ZTL, TL, ML on the S-JTSK axes: "sjtsk"
    Nomenclature, ///< nomenclature of registry units: "nomenclature"
};

/// How many series there are; SheetSeries counts 0 … SheetSeriesCount − 1.
inline constexpr std::size_t SheetSeriesCount = 4;

/// "imw", "largescale", "sjtsk" or "nomenclature".
constexpr std::string_view SeriesName(SheetSeries series)
{
    switch (series) {
    case SheetSeries::Imw: return "imw";
    case SheetSeries::LargeScale: return "largescale";
    case SheetSeries::Sjtsk: return "sjtsk";
    case SheetSeries::Nomenclature: return "nomenclature";
    }
    return "";
}

/// A sheet frame on the Bessel ellipsoid of S-JTSK, in decimal degrees,
/// signed: latitudes north of the equator and longitudes east of Greenwich
/// positive (Greenwich as the report counts it from Ferro).  south < north,
/// west < east.
struct GeographicFrame {
    double south = 0, north = 0, west = 0, east = 0;
    friend bool operator==(const GeographicFrame&, const GeographicFrame&) = default;
};

/// A sheet frame in the S-JTSK plane, metres: Y grows westward, X southward,
/// so yMin is the eastern edge and xMin the northern one.
struct PlaneFrame {
    double yMin = 0, yMax = 0, xMin = 0, xMax = 0;
    friend bool operator==(const PlaneFrame&, const PlaneFrame&) = default;
};

/// One scale line of a series section.
struct SheetRecord {
    SheetSeries series = SheetSeries::Imw;
    /// Scale denominator (5000 for 1:5 000); 0 where the line names no scale
    /// (the nomenclature).
    int scale = 0;
    /// The designation as the line writes it; empty for a placeholder line,
    /// where the scale has no sheet for the point (or the sheet above it had
    /// none, so the name would be made up).
    std::string designation;
    /// The frame the line writes: geographic for the IMW family, plane for
    /// the S-JTSK series; neither for the nomenclature.
    std::optional<GeographicFrame> geographicFrame;
    std::optional<PlaneFrame> planeFrame;
    /// The geographic frame lies on Pulkovo 1942(83), the datum of real S-42
    /// maps, in place of the Bessel ellipsoid (the IMW section on that datum).
    bool pulkovo = false;
    /// What the sheet is to the sheet a designation named (the command
    /// line's `sheet`): "sheet" itself, a "neighbour", its "parent" or a
    /// "child"; empty for the sheets of a point or an area.
    std::string role;
    /// A neighbour's compass direction from the named sheet: "N", "NE", "E",
    /// "SE", "S", "SW", "W" or "NW"; empty for any other record.
    std::string direction;

    bool placeholder() const { return designation.empty(); }
    friend bool operator==(const SheetRecord&, const SheetRecord&) = default;
};

/// The point as the echo writes it.
struct PointRecord {
    /// S-JTSK Y, X in metres as echoed (not nudged); absent when the echo
    /// gives none (a point outside the territory).
    std::optional<double> y, x;
    /// Bessel latitude (north positive) and longitude east of Greenwich and
    /// east of Ferro, decimal degrees; absent when the echo gives none.
    std::optional<double> latitude, longitude, longitudeFerro;
    /// The red line "outside the territory" was written.
    bool outsideTerritory = false;
    friend bool operator==(const PointRecord&, const PointRecord&) = default;
};

} // namespace kladomer
