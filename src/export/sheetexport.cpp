#include "export/sheetexport.h"

#include <cmath>
#include <memory>
#include <optional>
#include <unordered_map>

#include "export/fieldnames.h"
#include "export/framering.h"
#include "export/jsonwriter.h"
#include "export/sheetrings.h"

namespace kladomer::sheetexport {
namespace {

void OptionalNumber(JsonWriter& json, std::string_view key, const std::optional<double>& value)
{
    json.Key(key);
    if (value)
        json.Number(*value);
    else
        json.Null();
}

// The members of a sheet record: series, scale, designation and the frame,
// the bounds of the kind of frame the sheet has not being null.
void SheetMembers(JsonWriter& json, const SheetRecord& sheet)
{
    json.Key(field::Series);
    json.String(SeriesName(sheet.series));
    json.Key(field::Scale);
    if (sheet.scale != 0)
        json.Integer(sheet.scale);
    else
        json.Null();
    json.Key(field::Sheet);
    if (sheet.placeholder())
        json.Null();
    else
        json.String(sheet.designation);
    const auto values = FrameValues(sheet);
    for (std::size_t i = 0; i < field::Frame.size(); ++i)
        OptionalNumber(json, field::Frame[i], values[i]);
    // The sheets of `sheet` say what each is to the sheet named.
    if (!sheet.role.empty()) {
        json.Key(field::Role), json.String(sheet.role);
        json.Key(field::Direction);
        if (sheet.direction.empty())
            json.Null();
        else
            json.String(sheet.direction);
    }
}

// The members every record of a run starts with: its line, its input and
// the id of a point read from a GIS file.
void RunMembers(JsonWriter& json, const PointResult& result)
{
    json.Key(field::Line), json.Integer(result.line);
    json.Key(field::Input), json.String(result.input);
    if (result.pointId)
        json.Key(field::PointId), json.String(*result.pointId);
}

// The members of the echoed point: S-JTSK, Bessel and WGS 84.
void PointMembers(JsonWriter& json, const PointRecord& p, const std::optional<datum::Wgs84Point>& w)
{
    json.Key(field::Outside), json.Bool(p.outsideTerritory);
    OptionalNumber(json, field::SjtskY, p.y);
    OptionalNumber(json, field::SjtskX, p.x);
    OptionalNumber(json, field::BesselLatitude, p.latitude);
    OptionalNumber(json, field::BesselLongitude, p.longitude);
    OptionalNumber(json, field::BesselLongitudeFerro, p.longitudeFerro);
    OptionalNumber(json, field::Wgs84Latitude, w ? std::optional(w->latitude) : std::nullopt);
    OptionalNumber(json, field::Wgs84Longitude, w ? std::optional(w->longitude) : std::nullopt);
}

// GeoJSON positions with 7 decimal places, about 1 cm on the ground.
constexpr int PositionDecimals = 7;

void Position(std::string& out, datum::Wgs84Point p)
{
    out += '[';
    AppendFixed(out, p.longitude, PositionDecimals);
    out += ',';
    AppendFixed(out, p.latitude, PositionDecimals);
    out += ']';
}

// The GeoJSON Polygon of a ring.  Neighbouring points share the rings of
// their larger sheets, so the text of the rings met lately on this thread is
// kept beside them.
const std::string& PolygonText(const std::shared_ptr<const Ring>& ring)
{
    struct Kept {
        std::weak_ptr<const Ring> ring;
        std::string text;
    };
    thread_local std::unordered_map<const Ring*, Kept> kept;
    if (const auto found = kept.find(ring.get()); found != kept.end() && found->second.ring.lock() == ring)
        return found->second.text;
    if (kept.size() > 1024)
        kept.clear();
    std::string text = "{\"type\":\"Polygon\",\"coordinates\":[[";
    for (std::size_t i = 0; i < ring->size(); ++i) {
        if (i > 0)
            text += ',';
        Position(text, {(*ring)[i].y, (*ring)[i].x});
    }
    text += "]]}";
    Kept& entry = kept[ring.get()];
    entry = {ring, std::move(text)};
    return entry.text;
}

} // namespace

std::string Wgs84Unavailable()
{
    // Any point of the plane shows whether this thread's PROJ is set up.
    // Once set up it stays so for the thread's life; until then each call
    // tries again.
    thread_local bool ready = false;
    if (ready)
        return {};
    const datum::ToWgs84 probe = datum::SjtskToWgs84({743000, 1043000});
    ready = probe.ok;
    return probe.ok ? std::string() : probe.error;
}

std::optional<datum::Wgs84Point> PointInWgs84(const PointRecord& point)
{
    if (point.y && point.x)
        return PlaneToWgs84(*point.y, *point.x);
    if (point.latitude && point.longitudeFerro)
        return BesselToWgs84(*point.latitude, *point.longitudeFerro);
    return std::nullopt;
}

std::optional<datum::Wgs84Point> PositionOf(const PointResult& result)
{
    return result.wgs84Input ? result.wgs84Input : PointInWgs84(result.point);
}

std::array<std::optional<double>, 12> FrameValues(const SheetRecord& sheet)
{
    // field::Frame: Bessel from 0, S-JTSK from 4, Pulkovo 1942(83) from 8.
    std::array<std::optional<double>, 12> values;
    if (const auto& g = sheet.geographicFrame) {
        const std::size_t first = sheet.pulkovo ? 8 : 0;
        values[first] = g->south, values[first + 1] = g->north;
        values[first + 2] = g->west, values[first + 3] = g->east;
    }
    if (const auto& f = sheet.planeFrame) {
        values[4] = f->yMin, values[5] = f->yMax, values[6] = f->xMin, values[7] = f->xMax;
    }
    return values;
}

void UseFullStops(SheetRecord& sheet, const RegionalSeparators& separators)
{
    if (sheet.series != SheetSeries::Sjtsk || separators.decimal == "." || separators.decimal.empty())
        return;
    std::string& text = sheet.designation;
    for (std::size_t at = text.find(separators.decimal); at != std::string::npos;
         at = text.find(separators.decimal, at + 1))
        text.replace(at, separators.decimal.size(), ".");
}

std::string TsvHeader(bool withPointId)
{
    std::string header;
    const auto add = [&header](std::string_view name) {
        if (!header.empty())
            header += '\t';
        header += name;
    };
    for (const std::string_view name : {field::Line, field::Input, field::Series, field::Scale, field::Sheet})
        add(name);
    for (const std::string_view name : field::Frame)
        add(name);
    add(field::Role);
    add(field::Direction);
    if (withPointId) {
        header += '\t';
        header += field::PointId;
    }
    header += '\n';
    return header;
}

void AppendTsvText(std::string& out, std::string_view text)
{
    if (text.find_first_of("\t\r\n\"") == std::string_view::npos) {
        out += text;
        return;
    }
    out += '"';
    for (const char c : text) {
        if (c == '"')
            out += '"';
        out += c;
    }
    out += '"';
}

void AppendTsv(const PointResult& result, std::string& out)
{
    for (const SheetRecord& sheet : result.sheets) {
        out += std::to_string(result.line);
        out += '\t';
        AppendTsvText(out, result.input);
        out += '\t';
        out += SeriesName(sheet.series);
        out += '\t';
        if (sheet.scale != 0)
            out += std::to_string(sheet.scale);
        out += '\t';
        AppendTsvText(out, sheet.designation);
        for (const std::optional<double>& value : FrameValues(sheet)) {
            out += '\t';
            if (value)
                AppendShortest(out, *value);
        }
        out += '\t';
        out += sheet.role;
        out += '\t';
        out += sheet.direction;
        if (result.pointId) {
            out += '\t';
            AppendTsvText(out, *result.pointId);
        }
        out += '\n';
    }
}

void AppendJsonLine(const PointResult& result, std::string& out)
{
    JsonWriter json(out);
    json.BeginObject();
    json.Key(field::Line), json.Integer(result.line);
    json.Key(field::Input), json.String(result.input);
    if (result.pointId)
        json.Key(field::PointId), json.String(*result.pointId);
    PointMembers(json, result.point, PositionOf(result));
    json.Key(field::Sheets);
    json.BeginArray();
    for (const SheetRecord& sheet : result.sheets) {
        json.BeginObject();
        SheetMembers(json, sheet);
        json.EndObject();
    }
    json.EndArray();
    json.EndObject();
    out += '\n';
}

void AppendJsonSheetLines(const PointResult& result, std::string& out)
{
    for (const SheetRecord& sheet : result.sheets) {
        JsonWriter json(out);
        json.BeginObject();
        RunMembers(json, result);
        SheetMembers(json, sheet);
        json.EndObject();
        out += '\n';
    }
}

void AppendGeoJsonSheetFeatures(const PointResult& result, std::string& out)
{
    auto separate = [&] { out += ",\n"; };
    // The members every sheet feature of the run starts with, written once.
    std::string runMembers;
    {
        JsonWriter members(runMembers);
        members.BeginObject();
        members.Key(field::Kind), members.String("sheet");
        RunMembers(members, result);
        runMembers.erase(0, 1); // the brace
    }
    for (const SheetRecord& sheet : result.sheets) {
        if (sheet.placeholder())
            continue;
        std::shared_ptr<const Ring> ring = SheetRing(sheet, RingCrs::Wgs84);
        // An IMW sheet far from the territory is placed as in a GIS file,
        // through the territory's datum shift, and marked approx.
        bool approx = ring && PulkovoFrameAbroad(sheet);
        if (!ring && sheet.geographicFrame && !sheet.pulkovo) {
            if (auto far = MakeDistantRing(*sheet.geographicFrame)) {
                ring = std::make_shared<const Ring>(std::move(*far));
                approx = true;
            }
        }
        separate();
        JsonWriter json(out);
        json.BeginObject();
        json.Key("type"), json.String("Feature");
        json.Key("properties");
        json.BeginObject();
        json.Raw(runMembers);
        SheetMembers(json, sheet);
        if (approx)
            json.Key(field::Approx), json.Bool(true);
        json.EndObject();
        json.Key("geometry");
        if (ring) {
            json.Raw(PolygonText(ring));
        } else {
            json.Null();
        }
        json.EndObject();
    }
}

void AppendGeoJsonFeatures(const PointResult& result, std::string& out)
{
    AppendGeoJsonSheetFeatures(result, out);
    out += ",\n";
    const PointRecord& p = result.point;
    const auto w = PositionOf(result);
    // A point typed on Bessel far from the territory: placed as its sheets.
    const auto far = !w && p.latitude && p.longitudeFerro ? DistantBesselToWgs84(*p.latitude, *p.longitudeFerro)
                                                          : std::nullopt;
    JsonWriter json(out);
    json.BeginObject();
    json.Key("type"), json.String("Feature");
    json.Key("properties");
    json.BeginObject();
    json.Key(field::Kind), json.String("point");
    RunMembers(json, result);
    PointMembers(json, p, w);
    if (far)
        json.Key(field::Approx), json.Bool(true);
    json.EndObject();
    json.Key("geometry");
    if (w || far) {
        std::string point = "{\"type\":\"Point\",\"coordinates\":";
        Position(point, w ? *w : *far);
        point += '}';
        json.Raw(point);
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
