#pragma once
// The GIS formats the sheets and points are written in, one row each, in
// the order the save dialog, its hint and the command line's help list
// them: GDAL's driver, the title a user reads, the file name extensions,
// the coordinate system written when none is asked for, how many layers a
// file holds, whether a feature without geometry can be kept, and the other
// files of a file set.  The GIS module writes by it; the window and the
// command line, which never load GDAL for it, name the formats by it.
//
// Standard C++ only, and constant: the texts made of it are made when the
// program is compiled (FixedText), so they can stand in constant tables.

#include <algorithm>
#include <array>
#include <cstddef>
#include <span>
#include <string_view>

#include "export/sheetrings.h"

namespace kladomer::gisformats {

/// How a format's file holds the sheets and the points.
enum class Layers {
    Many,       ///< "sheets" and "points" are two layers of one file
    OnePerFile, ///< each layer a file of its own ("listy.shp", "listy_points.shp")
    Shared      ///< sheets and points in one layer (DXF: a drawing's entities)
};

struct GisFormat {
    std::string_view driver; ///< GDAL's name of the driver
    std::string_view title;  ///< the name in the dialog, its hint and the help
    /// The extensions a file of the format takes, lower case with the dot;
    /// the first is the one named in lists and added to a bare name.
    std::span<const std::string_view> extensions;
    sheetexport::RingCrs defaultCrs; ///< written when no coordinate system is asked for
    Layers layers;
    /// A feature without a geometry (a sheet of the nomenclature, a frame
    /// or point without a position) is kept as a record of attributes.
    bool keepsRecordsWithoutGeometry;
    /// The endings of the files of one file set, the main one included
    /// (".shp", ".dbf", …); empty for a format of one file.  Those an
    /// earlier file of the name left and the new one has not are removed.
    std::span<const std::string_view> partEndings;
};

namespace detail {
inline constexpr std::string_view GpkgExtensions[] = {".gpkg"};
inline constexpr std::string_view ShapefileExtensions[] = {".shp"};
inline constexpr std::string_view DxfExtensions[] = {".dxf"};
inline constexpr std::string_view KmlExtensions[] = {".kml"};
inline constexpr std::string_view FlatGeobufExtensions[] = {".fgb"};
inline constexpr std::string_view GeoJsonExtensions[] = {".geojson", ".json"};
inline constexpr std::string_view CsvExtensions[] = {".csv"};
// A Shapefile's parts with its spatial indexes (.qix, .sbn/.sbx, which point
// at the old records) and the side files of QGIS and GDAL.
inline constexpr std::string_view ShapefileParts[] = {".shp", ".shx", ".dbf", ".prj", ".cpg", ".qix",
                                                      ".sbn", ".sbx", ".qpj", ".shp.xml", ".aux.xml"};
inline constexpr std::string_view CsvParts[] = {".csv", ".csvt", ".prj"};
} // namespace detail

using sheetexport::RingCrs;

/// KML, GeoJSON and CSV in WGS 84, what readers of those expect; the others
/// in S-JTSK (EPSG:5514).
inline constexpr GisFormat GisFormats[] = {
    {"GPKG", "GeoPackage", detail::GpkgExtensions, RingCrs::Epsg5514, Layers::Many, true, {}},
    {"ESRI Shapefile", "Shapefile", detail::ShapefileExtensions, RingCrs::Epsg5514, Layers::OnePerFile, true,
     detail::ShapefileParts},
    {"DXF", "DXF", detail::DxfExtensions, RingCrs::Epsg5514, Layers::Shared, true, {}},
    {"KML", "KML", detail::KmlExtensions, RingCrs::Wgs84, Layers::Many, true, {}},
    {"FlatGeobuf", "FlatGeobuf", detail::FlatGeobufExtensions, RingCrs::Epsg5514, Layers::OnePerFile, false, {}},
    {"GeoJSON", "GeoJSON", detail::GeoJsonExtensions, RingCrs::Wgs84, Layers::OnePerFile, true, {}},
    {"CSV", "CSV", detail::CsvExtensions, RingCrs::Wgs84, Layers::OnePerFile, true, detail::CsvParts},
};

/// The row of GDAL's driver named exactly so; null for a driver not in the
/// table (one named by --driver).
constexpr const GisFormat* FormatOfDriver(std::string_view driver)
{
    for (const GisFormat& format : GisFormats)
        if (format.driver == driver)
            return &format;
    return nullptr;
}

/// The row of a lower-case extension with its dot (".json"); null for
/// another.
constexpr const GisFormat* FormatOfExtension(std::string_view extension)
{
    for (const GisFormat& format : GisFormats)
        if (std::find(format.extensions.begin(), format.extensions.end(), extension) != format.extensions.end())
            return &format;
    return nullptr;
}

/// A text written part by part when the program is compiled: into `out`,
/// or, with none, only counted.
struct TextSink {
    char* out = nullptr;
    std::size_t size = 0;
    constexpr TextSink& operator<<(std::string_view part)
    {
        for (char c : part) {
            if (out)
                out[size] = c;
            ++size;
        }
        return *this;
    }
};

/// The formats' first extensions: ".gpkg .shp .dxf .kml .fgb .geojson .csv".
constexpr void ExtensionList(TextSink& text)
{
    bool first = true;
    for (const GisFormat& format : GisFormats) {
        text << (first ? "" : " ") << format.extensions.front();
        first = false;
    }
}

/// The formats' titles: "GeoPackage, Shapefile, DXF, KML, FlatGeobuf,
/// GeoJSON, CSV".
constexpr void TitleList(TextSink& text)
{
    bool first = true;
    for (const GisFormat& format : GisFormats) {
        text << (first ? "" : ", ") << format.title;
        first = false;
    }
}

/// The text `write` writes (a constexpr function over a TextSink), made
/// when the program is compiled and kept with a closing null:
/// FixedText<write>::data() is a constant C string, view() its text.
template <void (*write)(TextSink&)>
struct FixedText {
    static constexpr std::size_t size = [] {
        TextSink counted;
        write(counted);
        return counted.size;
    }();
    static constexpr std::array<char, size + 1> text = [] {
        std::array<char, size + 1> chars{};
        TextSink sink{chars.data()};
        write(sink);
        return chars;
    }();
    static constexpr const char* data() { return text.data(); }
    static constexpr std::string_view view() { return {text.data(), size}; }
};

} // namespace kladomer::gisformats
