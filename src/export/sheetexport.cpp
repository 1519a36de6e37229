#include "export/sheetexport.h"

#include <cmath>
#include <optional>

#include "export/framering.h"
#include "export/jsonwriter.h"

namespace kladomer::sheetexport {
namespace {

void Field(std::string& out, double value)
{
    out += '\t';
    AppendShortest(out, value);
}

void EmptyFields(std::string& out, int count) { out.append(static_cast<std::size_t>(count), '\t'); }

// The WGS 84 position of the echoed point: from its S-JTSK coordinates when
// the echo gives them, from its Bessel coordinates otherwise.
std::optional<datum::Wgs84Point> EchoInWgs84(const PointRecord& point)
{
    if (point.y && point.x)
        return PlaneToWgs84(*point.y, *point.x);
    if (point.latitude && point.longitudeFerro)
        return BesselToWgs84(*point.latitude, *point.longitudeFerro);
    return std::nullopt;
}

void OptionalNumber(JsonWriter& json, std::string_view key, const std::optional<double>& value)
{
    json.Key(key);
    if (value)
        json.Number(*value);
    else
        json.Null();
}

// The members of a sheet record: series, scale, designation and the frame.
void SheetMembers(JsonWriter& json, const SheetRecord& sheet)
{
    json.Key("series");
    json.String(SeriesName(sheet.series));
    json.Key("scale");
    if (sheet.scale != 0)
        json.Integer(sheet.scale);
    else
        json.Null();
    json.Key("designation");
    if (sheet.placeholder())
        json.Null();
    else
        json.String(sheet.designation);
}

void FrameObject(JsonWriter& json, const SheetRecord& sheet)
{
    json.Key("frame");
    if (sheet.geographicFrame) {
        const GeographicFrame& f = *sheet.geographicFrame;
        json.BeginObject();
        json.Key("south"), json.Number(f.south);
        json.Key("north"), json.Number(f.north);
        json.Key("west"), json.Number(f.west);
        json.Key("east"), json.Number(f.east);
        json.EndObject();
    } else if (sheet.planeFrame) {
        const PlaneFrame& f = *sheet.planeFrame;
        json.BeginObject();
        json.Key("yMin"), json.Number(f.yMin);
        json.Key("yMax"), json.Number(f.yMax);
        json.Key("xMin"), json.Number(f.xMin);
        json.Key("xMax"), json.Number(f.xMax);
        json.EndObject();
    } else {
        json.Null();
    }
}

void Position(JsonWriter& json, datum::Wgs84Point p)
{
    json.BeginArray();
    json.Number(p.longitude);
    json.Number(p.latitude);
    json.EndArray();
}

} // namespace

std::string Wgs84Unavailable()
{
    // Any point of the plane shows whether this thread's PROJ is set up.
    const datum::ToWgs84 probe = datum::SjtskToWgs84({743000, 1043000});
    return probe.ok ? std::string() : probe.error;
}

std::string TsvHeader()
{
    return "line\tinput\tseries\tscale\tdesignation\tsouth\tnorth\twest\teast\tymin\tymax\txmin\txmax\n";
}

void AppendTsv(const PointResult& result, std::string& out)
{
    for (const SheetRecord& sheet : result.sheets) {
        out += std::to_string(result.line);
        out += '\t';
        out += result.input;
        out += '\t';
        out += SeriesName(sheet.series);
        out += '\t';
        if (sheet.scale != 0)
            out += std::to_string(sheet.scale);
        out += '\t';
        out += sheet.designation;
        if (const auto& f = sheet.geographicFrame) {
            Field(out, f->south), Field(out, f->north), Field(out, f->west), Field(out, f->east);
        } else {
            EmptyFields(out, 4);
        }
        if (const auto& f = sheet.planeFrame) {
            Field(out, f->yMin), Field(out, f->yMax), Field(out, f->xMin), Field(out, f->xMax);
        } else {
            EmptyFields(out, 4);
        }
        out += '\n';
    }
}

void AppendJsonLine(const PointResult& result, std::string& out)
{
    const PointRecord& p = result.point;
    JsonWriter json(out);
    json.BeginObject();
    json.Key("line"), json.Integer(result.line);
    json.Key("input"), json.String(result.input);
    json.Key("outsideTerritory"), json.Bool(p.outsideTerritory);
    json.Key("sjtsk");
    if (p.y && p.x) {
        json.BeginObject();
        json.Key("y"), json.Number(*p.y);
        json.Key("x"), json.Number(*p.x);
        json.EndObject();
    } else {
        json.Null();
    }
    json.Key("bessel");
    if (p.latitude) {
        json.BeginObject();
        OptionalNumber(json, "latitude", p.latitude);
        OptionalNumber(json, "longitude", p.longitude);
        OptionalNumber(json, "longitudeFerro", p.longitudeFerro);
        json.EndObject();
    } else {
        json.Null();
    }
    json.Key("wgs84");
    if (const auto w = EchoInWgs84(p)) {
        json.BeginObject();
        json.Key("latitude"), json.Number(w->latitude);
        json.Key("longitude"), json.Number(w->longitude);
        json.EndObject();
    } else {
        json.Null();
    }
    json.Key("sheets");
    json.BeginArray();
    for (const SheetRecord& sheet : result.sheets) {
        json.BeginObject();
        SheetMembers(json, sheet);
        FrameObject(json, sheet);
        json.EndObject();
    }
    json.EndArray();
    json.EndObject();
    out += '\n';
}

void AppendGeoJsonFeatures(const PointResult& result, std::string& out)
{
    auto separate = [&] { out += ",\n"; };
    auto common = [&](JsonWriter& json) {
        json.Key("line"), json.Integer(result.line);
        json.Key("input"), json.String(result.input);
    };
    for (const SheetRecord& sheet : result.sheets) {
        if (sheet.placeholder())
            continue;
        std::optional<std::vector<datum::Wgs84Point>> ring;
        if (sheet.planeFrame)
            ring = FrameRing(*sheet.planeFrame);
        else if (sheet.geographicFrame)
            ring = FrameRing(*sheet.geographicFrame);
        separate();
        JsonWriter json(out);
        json.BeginObject();
        json.Key("type"), json.String("Feature");
        json.Key("properties");
        json.BeginObject();
        json.Key("kind"), json.String("sheet");
        common(json);
        SheetMembers(json, sheet);
        const GeographicFrame* g = sheet.geographicFrame ? &*sheet.geographicFrame : nullptr;
        const PlaneFrame* f = sheet.planeFrame ? &*sheet.planeFrame : nullptr;
        OptionalNumber(json, "south", g ? std::optional(g->south) : std::nullopt);
        OptionalNumber(json, "north", g ? std::optional(g->north) : std::nullopt);
        OptionalNumber(json, "west", g ? std::optional(g->west) : std::nullopt);
        OptionalNumber(json, "east", g ? std::optional(g->east) : std::nullopt);
        OptionalNumber(json, "ymin", f ? std::optional(f->yMin) : std::nullopt);
        OptionalNumber(json, "ymax", f ? std::optional(f->yMax) : std::nullopt);
        OptionalNumber(json, "xmin", f ? std::optional(f->xMin) : std::nullopt);
        OptionalNumber(json, "xmax", f ? std::optional(f->xMax) : std::nullopt);
        json.EndObject();
        json.Key("geometry");
        if (ring) {
            json.BeginObject();
            json.Key("type"), json.String("Polygon");
            json.Key("coordinates");
            json.BeginArray();
            json.BeginArray();
            for (const datum::Wgs84Point& p : *ring)
                Position(json, p);
            json.EndArray();
            json.EndArray();
            json.EndObject();
        } else {
            json.Null();
        }
        json.EndObject();
    }

    separate();
    const PointRecord& p = result.point;
    JsonWriter json(out);
    json.BeginObject();
    json.Key("type"), json.String("Feature");
    json.Key("properties");
    json.BeginObject();
    json.Key("kind"), json.String("point");
    common(json);
    OptionalNumber(json, "y", p.y);
    OptionalNumber(json, "x", p.x);
    OptionalNumber(json, "latitude", p.latitude);
    OptionalNumber(json, "longitude", p.longitude);
    json.EndObject();
    json.Key("geometry");
    if (const auto w = EchoInWgs84(p)) {
        json.BeginObject();
        json.Key("type"), json.String("Point");
        json.Key("coordinates");
        Position(json, *w);
        json.EndObject();
    } else {
        json.Null();
    }
    json.EndObject();
}

std::string_view GeoJsonCollection::Begin() { return "{\"type\":\"FeatureCollection\",\"features\":[\n"; }

std::string_view GeoJsonCollection::Next(std::string_view features)
{
    if (!any_ && features.starts_with(",\n")) {
        any_ = true;
        features.remove_prefix(2);
    }
    return features;
}

std::string_view GeoJsonCollection::End() { return "\n]}\n"; }

std::string GeoJsonDocument(const std::vector<PointResult>& results)
{
    GeoJsonCollection collection;
    std::string text(GeoJsonCollection::Begin());
    for (const PointResult& result : results) {
        std::string features;
        AppendGeoJsonFeatures(result, features);
        text += collection.Next(features);
    }
    text += GeoJsonCollection::End();
    return text;
}

} // namespace kladomer::sheetexport
