#pragma once
// The sheets of compute runs for programs rather than people: tab-separated
// text (one line per sheet), JSON Lines (one object per point) and one
// GeoJSON FeatureCollection (a polygon per sheet frame in WGS 84 and a point
// per input point).  Every number is written with a full stop, no grouping,
// in the shortest fixed-point form that reads back to the same double.

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "datum/datum.h"
#include "report/numberformat.h"
#include "report/records.h"

namespace kladomer::sheetexport {

/// What one compute run gave, with where its input came from.
struct PointResult {
    long line = 1;     ///< input line number (1 for a single run)
    std::string input; ///< the point as typed: the mode word and its values
    /// The identifying field of a point read from a GIS file; none for a
    /// point typed.
    std::optional<std::string> pointId;
    PointRecord point;
    /// The point in WGS 84 when it was given so (or as EPSG:5514 outside the
    /// territory): the position written for the point, in place of one
    /// transformed back from the echo.
    std::optional<datum::Wgs84Point> wgs84Input;
    std::vector<SheetRecord> sheets;
};

/// Empty when the WGS 84 values of the JSON and GeoJSON records can be made
/// (PROJ and its database are there), else the reason, in Czech: without
/// them those formats would write every position as null.
std::string Wgs84Unavailable();

/// The point's WGS 84 position: from its S-JTSK coordinates when the echo
/// gives them, from its Bessel coordinates otherwise; none when neither has
/// a position.
std::optional<datum::Wgs84Point> PointInWgs84(const PointRecord& point);

/// The WGS 84 position written for a result's point: the point as given
/// when it was given in WGS 84, else PointInWgs84 of its echo.
std::optional<datum::Wgs84Point> PositionOf(const PointResult& result);

/// The values of the frame fields of a sheet (field::Frame, in that order):
/// its Bessel, Pulkovo 1942(83) or S-JTSK frame in the four fields of that
/// kind, none in the others.
std::array<std::optional<double>, 12> FrameValues(const SheetRecord& sheet);

/// The record as the data formats write it, the same under every locale:
/// an ML designation made with the locale's decimal mark `separators`
/// ("578,75-1088,00") with a full stop in its place ("578.75-1088.00").
void UseFullStops(SheetRecord& sheet, const RegionalSeparators& separators);

/// The header line of the tab-separated text, with its line feed; the
/// columns role and direction after the frame; with the
/// column "pointId" at its end for points read from a GIS file.
std::string TsvHeader(bool withPointId = false);
/// Appends a text field of the tab-separated text: as it stands, or, when it
/// holds a tab, a CR, a line feed or a quote, in quotes with its quotes
/// doubled.
void AppendTsvText(std::string& out, std::string_view text);
/// One line per sheet record of `result`.
void AppendTsv(const PointResult& result, std::string& out);

/// One JSON object and a line feed: line, input, the echo (S-JTSK, Bessel,
/// WGS 84) and the array of sheets.
void AppendJsonLine(const PointResult& result, std::string& out);

/// The GeoJSON features of one result, each preceded by the separator
/// ",\n": a Polygon per named sheet with a frame, a feature without geometry
/// per named sheet without one (the nomenclature), and the Point of the
/// input.  The features of several results may be joined as they are.
void AppendGeoJsonFeatures(const PointResult& result, std::string& out);

/// The sheets alone, for runs that have no point (a sheet found by its
/// designation, the sheets of an area): one JSON object and a line feed per
/// sheet record (line, input, series, scale, designation, frame) ...
void AppendJsonSheetLines(const PointResult& result, std::string& out);
/// ... and the GeoJSON features of the named sheets, as AppendGeoJsonFeatures
/// writes them, without the point's.
void AppendGeoJsonSheetFeatures(const PointResult& result, std::string& out);

/// Writes a FeatureCollection from the features of results as they come.
class GeoJsonCollection {
public:
    /// The text before the first feature.
    static std::string_view Begin();
    /// `features` as AppendGeoJsonFeatures gave them, without the separator
    /// before the very first feature of the collection.
    std::string_view Next(std::string_view features);
    /// The text after the last feature.
    static std::string_view End();

private:
    bool any_ = false;
};

/// A whole FeatureCollection of `results`.
std::string GeoJsonDocument(const std::vector<PointResult>& results);

} // namespace kladomer::sheetexport
