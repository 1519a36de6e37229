#include "export/sheetexport.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <optional>
#include <unordered_map>

#include "export/fieldnames.h"
#include "export/framering.h"
#include "export/jsonwriter.h"
#include "export/perthread.h"
#include "export/sheetrings.h"

namespace kladomer::sheetexport {
namespace {

// The members are written as text: their names are plain ASCII, and a
// record writes each of them for each of its sheets.

// The opening of a member: the comma before it unless it is the first, and
// its quoted name with the colon.
void Name(std::string& out, std::string_view name, bool first = false)
{
    // In one piece: a feature writes some twenty names.
    char text[64];
    if (name.size() > sizeof text - 4) {
        if (!first)
            out += ',';
        out += '"';
        out += name;
        out += "\":";
        return;
    }
    char* p = text;
    if (!first)
        *p++ = ',';
    *p++ = '"';
    std::memcpy(p, name.data(), name.size());
    p += name.size();
    *p++ = '"';
    *p++ = ':';
    out.append(text, static_cast<std::size_t>(p - text));
}

void NumberValue(std::string& out, double value)
{
    if (std::isfinite(value))
        AppendShortest(out, value);
    else
        out += "null";
}

void OptionalNumber(std::string& out, std::string_view name, const std::optional<double>& value)
{
    Name(out, name);
    if (value)
        NumberValue(out, *value);
    else
        out += "null";
}

// The twelve frame members, of which a sheet has four (or eight) and the
// rest are null: the text of each run of null members is made once.
void FrameMembers(std::string& out, const std::array<std::optional<double>, 12>& values)
{
    constexpr std::size_t n = field::Frame.size();
    static const auto nullRuns = [] {
        // nullRuns[i][j]: the members i … j - 1, all null.
        std::array<std::array<std::string, n + 1>, n> runs;
        for (std::size_t i = 0; i < n; ++i)
            for (std::size_t j = i + 1; j <= n; ++j)
                for (std::size_t k = i; k < j; ++k) {
                    Name(runs[i][j], field::Frame[k]);
                    runs[i][j] += "null";
                }
        return runs;
    }();
    for (std::size_t i = 0; i < n;) {
        if (values[i]) {
            Name(out, field::Frame[i]);
            NumberValue(out, *values[i]);
            ++i;
            continue;
        }
        std::size_t j = i + 1;
        while (j < n && !values[j])
            ++j;
        out += nullRuns[i][j];
        i = j;
    }
}

// The members of a sheet record: series, scale, designation and the frame,
// the bounds of the kind of frame the sheet has not being null.
void SheetMembers(std::string& out, const SheetRecord& sheet)
{
    Name(out, field::Series, true);
    AppendJsonString(out, SeriesName(sheet.series));
    Name(out, field::Scale);
    if (sheet.scale != 0)
        AppendInteger(out, sheet.scale);
    else
        out += "null";
    Name(out, field::Sheet);
    if (sheet.placeholder())
        out += "null";
    else
        AppendJsonString(out, sheet.designation);
    FrameMembers(out, FrameValues(sheet));
    // The sheets of `sheet` say what each is to the sheet named.
    if (!sheet.role.empty()) {
        Name(out, field::Role);
        AppendJsonString(out, sheet.role);
        Name(out, field::Direction);
        if (sheet.direction.empty())
            out += "null";
        else
            AppendJsonString(out, sheet.direction);
    }
}

void SheetMembers(JsonWriter& json, const SheetRecord& sheet) { SheetMembers(json.MemberText(), sheet); }

// The members every record of a run starts with: its line, its input and
// the id of a point read from a GIS file.
void RunMembers(JsonWriter& json, const PointResult& result)
{
    json.Key(field::Line), json.Integer(result.line);
    json.Key(field::Input), json.String(result.input);
    // The comma operator keeps both calls under the `if`; with a semicolon the value would be
    // written, or the empty optional read, outside it.
    if (result.pointId)
        json.Key(field::PointId), json.String(*result.pointId);
}

// The members of the echoed point: S-JTSK, Bessel and WGS 84.
void PointMembers(std::string& out, const PointRecord& p, const std::optional<datum::Wgs84Point>& w)
{
    Name(out, field::Outside, true);
    out += p.outsideTerritory ? "true" : "false";
    OptionalNumber(out, field::SjtskY, p.y);
    OptionalNumber(out, field::SjtskX, p.x);
    OptionalNumber(out, field::BesselLatitude, p.latitude);
    OptionalNumber(out, field::BesselLongitude, p.longitude);
    OptionalNumber(out, field::BesselLongitudeFerro, p.longitudeFerro);
    OptionalNumber(out, field::Wgs84Latitude, w ? std::optional(w->latitude) : std::nullopt);
    OptionalNumber(out, field::Wgs84Longitude, w ? std::optional(w->longitude) : std::nullopt);
}

void PointMembers(JsonWriter& json, const PointRecord& p, const std::optional<datum::Wgs84Point>& w)
{
    PointMembers(json.MemberText(), p, w);
}

// The members of the run as text, without braces: its line, its input and
// the id of a point read from a GIS file.
std::string RunText(const PointResult& result)
{
    std::string text;
    JsonWriter members(text);
    members.BeginObject();
    RunMembers(members, result);
    text.erase(0, 1); // the brace
    return text;
}

// GeoJSON positions with 7 decimal places, about 1 cm on the ground.
constexpr int PositionDecimals = 7;

void Position(std::string& out, datum::Wgs84Point p)
{
    AppendPosition(out, p.longitude, p.latitude, PositionDecimals);
}

// The GeoJSON Polygon of a ring.
void AppendPolygon(std::string& out, const Ring& ring)
{
    out += "{\"type\":\"Polygon\",\"coordinates\":[[";
    for (std::size_t i = 0; i < ring.size(); ++i) {
        if (i > 0)
            out += ',';
        Position(out, {ring[i].y, ring[i].x});
    }
    out += "]]}";
}

// A sheet's own part of its feature: its members and its geometry, the
// text after the members of the run.  Neighbouring points share their
// larger sheets (the ZTL sheet, the IMW sheets down to 1:50 000, the
// nomenclature), so the text of the sheets met lately on this thread is
// kept whole, by the record it is made from; a sheet met again costs a
// copy.  The small sheets, whose rings are made anew each time, are not
// kept: almost every point meets new ones.
class SheetTexts {
public:
    /// The text kept for `sheet`, or null.
    const std::string* Find(const SheetRecord& sheet)
    {
        const std::size_t hash = Hash(sheet);
        // The hash beside the entry's place: a sheet not kept costs no
        // visit to an entry.
        const Slot& slot = slots_[hash & (Slots - 1)];
        if (slot.entry && slot.hash == hash && Same(slot.entry->sheet, sheet))
            return &slot.entry->text;
        return nullptr;
    }
    /// Keeps `text` for `sheet`, in place of what its slot held.
    void Keep(const SheetRecord& sheet, std::string_view text)
    {
        const std::size_t hash = Hash(sheet);
        Slot& slot = slots_[hash & (Slots - 1)];
        if (!slot.entry)
            slot.entry = std::make_unique<Entry>();
        slot.hash = hash;
        slot.entry->sheet = sheet;
        slot.entry->text.assign(text);
    }

private:
    static constexpr std::size_t Slots = 16384;

    struct Entry {
        SheetRecord sheet;
        std::string text;
    };
    struct Slot {
        std::size_t hash = 0;
        std::unique_ptr<Entry> entry;
    };

    static std::uint64_t Bits(double value)
    {
        std::uint64_t bits;
        std::memcpy(&bits, &value, sizeof bits);
        return bits;
    }

    // The frame's numbers by their bits: 0 and -0 are written apart.
    static std::size_t Hash(const SheetRecord& sheet)
    {
        std::uint64_t h = (static_cast<std::uint64_t>(sheet.series) * 31 + static_cast<std::uint64_t>(sheet.scale)) * 2
                          + (sheet.pulkovo ? 1 : 0);
        const auto mix = [&h](std::uint64_t v) { h = (h ^ v) * 0x9E3779B97F4A7C15u; };
        if (const auto& g = sheet.geographicFrame)
            mix(Bits(g->south)), mix(Bits(g->north)), mix(Bits(g->west)), mix(Bits(g->east));
        if (const auto& f = sheet.planeFrame)
            mix(Bits(f->yMin)), mix(Bits(f->yMax)), mix(Bits(f->xMin)), mix(Bits(f->xMax));
        for (const char c : sheet.designation)
            h = (h ^ static_cast<unsigned char>(c)) * 0x100000001B3u;
        return static_cast<std::size_t>(h ^ (h >> 29));
    }

    static bool Same(const SheetRecord& a, const SheetRecord& b)
    {
        if (a.series != b.series || a.scale != b.scale || a.pulkovo != b.pulkovo || a.designation != b.designation
            || a.role != b.role || a.direction != b.direction)
            return false;
        return SameBits(a.geographicFrame, b.geographicFrame) && SameBits(a.planeFrame, b.planeFrame);
    }

    // Two frames of four numbers each, both none or alike bit for bit.
    template <typename Frame>
    static bool SameBits(const std::optional<Frame>& a, const std::optional<Frame>& b)
    {
        static_assert(sizeof(Frame) == 4 * sizeof(double));
        return a.has_value() == b.has_value() && (!a || std::memcmp(&*a, &*b, sizeof(Frame)) == 0);
    }

    std::array<Slot, Slots> slots_;
};

// The sheet's own part of its feature, as SheetTexts keeps it; whether it
// may be kept (its ring is kept, or it has none).
bool AppendSheetText(std::string& out, const SheetRecord& sheet)
{
    bool kept = false;
    std::shared_ptr<const Ring> ring = SheetRing(sheet, RingCrs::Wgs84, &kept);
    // An IMW sheet far from the territory is placed as in a GIS file,
    // through the territory's datum shift, and marked approx.
    bool approx = ring && PulkovoFrameAbroad(sheet);
    if (!ring && sheet.geographicFrame && !sheet.pulkovo) {
        if ((ring = DistantSheetRing(sheet, &kept)))
            approx = true;
    }
    SheetMembers(out, sheet);
    if (approx) {
        Name(out, field::Approx);
        out += "true";
    }
    out += "},\"geometry\":";
    if (!ring)
        out += "null";
    else
        AppendPolygon(out, *ring);
    out += '}';
    return !ring || kept;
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
    // Half a pair counts as none: Y without X falls through to the Bessel pair. When both are
    // there, the result of PlaneToWgs84 is final, with no second try from the Bessel values.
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
    // A quoted field keeps its line feeds, so one record may span several lines of text. Example:
    // the three characters a"b become the six characters "a""b".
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
    // A new writer has no open object or array, so it puts no comma before the brace although
    // `out` may already hold earlier lines.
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

namespace {

// The features of the run's named sheets, `run` being the run's members as
// RunText writes them.
void SheetFeatures(const PointResult& result, std::string_view run, std::string& out)
{
    // The features of a point take up to some 740 bytes each on the
    // average, the ZTL sheet's long ring among them; the text grows by
    // doubling at least, for a caller that appends run after run.
    if (const std::size_t needed = out.size() + 768 * (result.sheets.size() + 1); out.capacity() < needed)
        out.reserve(std::max(needed, 2 * out.capacity()));
    // What every sheet feature of the run starts with, written once:
    // {"type":"Feature","properties":{"kind":"sheet",…,
    std::string opening = ",\n{\"type\":\"Feature\",\"properties\":{";
    Name(opening, field::Kind, true);
    AppendJsonString(opening, "sheet");
    opening += ',';
    opening += run;
    opening += ',';
    SheetTexts* const texts = &PerThread<SheetTexts>([] {});
    for (const SheetRecord& sheet : result.sheets) {
        if (sheet.placeholder())
            continue;
        out += opening;
        // A small sheet, whose ring is made anew, is neither looked for nor
        // kept: a batch meets new ones at almost every point.
        const bool mayBeKept = !RingMadeAnew(sheet, RingCrs::Wgs84);
        if (const std::string* text = mayBeKept ? texts->Find(sheet) : nullptr) {
            out += *text;
            continue;
        }
        const std::size_t start = out.size();
        if (AppendSheetText(out, sheet) && mayBeKept)
            texts->Keep(sheet, std::string_view(out).substr(start));
    }
}

} // namespace

void AppendGeoJsonSheetFeatures(const PointResult& result, std::string& out)
{
    SheetFeatures(result, RunText(result), out);
}

void AppendGeoJsonFeatures(const PointResult& result, std::string& out)
{
    const std::string run = RunText(result);
    SheetFeatures(result, run, out);
    const PointRecord& p = result.point;
    const auto w = PositionOf(result);
    // A point typed on Bessel far from the territory: placed as its sheets.
    const auto far = !w && p.latitude && p.longitudeFerro ? DistantBesselToWgs84(*p.latitude, *p.longitudeFerro)
                                                          : std::nullopt;
    // {"type":"Feature","properties":{"kind":"point",…},"geometry":…}
    out += ",\n{\"type\":\"Feature\",\"properties\":{";
    Name(out, field::Kind, true);
    AppendJsonString(out, "point");
    out += ',';
    out += run;
    out += ',';
    PointMembers(out, p, w);
    if (far) {
        Name(out, field::Approx);
        out += "true";
    }
    out += "},\"geometry\":";
    if (w || far) {
        out += "{\"type\":\"Point\",\"coordinates\":";
        Position(out, w ? *w : *far);
        out += '}';
    } else {
        out += "null";
    }
    out += '}';
}

std::string_view GeoJsonCollection::Begin() { return "{\"type\":\"FeatureCollection\",\"features\":[\n"; }

// The returned view points into `features`, which must outlive it. Empty text leaves any_ false,
// so results without features do not use up the one removal: "", ",\nA", ",\nB" come back as "",
// "A", ",\nB".
std::string_view GeoJsonCollection::Next(std::string_view features)
{
    if (!any_ && features.starts_with(",\n")) {
        any_ = true;
        features.remove_prefix(2);
    }
    return features;
}

std::string_view GeoJsonCollection::End() { return "\n]}\n"; }

// With no results the text is still a valid collection, its list holding just line feeds.
std::string GeoJsonDocument(const std::vector<PointResult>& results)
{
    GeoJsonCollection collection;
    std::string text(GeoJsonCollection::Begin());
    for (const PointResult& result : results) {
        std::string features;
        AppendGeoJsonFeatures(result, features);
        // The view is copied into `text` before `features` goes out of scope at the end of the
        // turn.
        text += collection.Next(features);
    }
    text += GeoJsonCollection::End();
    return text;
}

} // namespace kladomer::sheetexport
