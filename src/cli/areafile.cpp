/*
 * Turns a polygon file into rings in the S-JTSK plane, or into one message saying why it cannot.
 * ReadAreaFile checks and reads the file and passes GeoJSON or WKT to ReadAreaText; other content
 * goes to GDAL through gis::ReadPolygonsFile. Both ways end in Finish, which gets polygons in the
 * file's own coordinates with the system the file names, weighs that system against the option,
 * checks the polygons and converts them. The two text readers share TextCursor, which holds the
 * position and the first fault. A failure returns a result made by Failed, with its error text
 * set.
 */
#include "cli/areafile.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>

#include "datum/datum.h"
#include "gis/gispolygons.h"
#include "geodesy/angles.h"
#include "geodesy/krovak.h"
#include "input/typedtext.h"
#include "series/polygoncheck.h"

namespace kladomer::cli {
namespace {

// The coordinates of a geometry as read: every position once, in one
// array, with the ends of the arrays that hold them.  A GeoJSON file of
// millions of vertices costs sixteen bytes a vertex this way, not a value
// of the document tree each.
struct Coordinates {
    int depth = 0; // 1 a position, 2 a ring, 3 a polygon, 4 a multipolygon
    std::vector<RingVertex> positions;
    // The ends are running totals, so a part begins where the one before it ended. A polygon with
    // an outer ring of 5 positions and a hole of 4 gives ringEnds 5, 9 and polygonEnds 2.
    std::vector<std::size_t> ringEnds;    // into positions
    std::vector<std::size_t> polygonEnds; // into ringEnds
    std::vector<std::size_t> multiEnds;   // into polygonEnds
};

// A JSON value, as much of it as an area needs.
struct Json {
    // Other stands for true and false, whose value is not kept. Coords marks an array under
    // "coordinates" read into the compact form, with `items` left empty.
    enum Kind { Null, Number, String, Array, Object, Other, Coords } kind = Null;
    double number = 0;
    std::string text;
    std::vector<Json> items;       // Array, or the values of an Object
    std::vector<std::string> keys; // Object: the names of `items`
    std::unique_ptr<Coordinates> coordinates;
    // Null when the name is missing, and also on a value that is no Object, as its `keys` are
    // empty, so callers need not test the kind first. Of duplicate names the first is found.
    const Json* Member(std::string_view name) const
    {
        for (std::size_t i = 0; i < keys.size(); ++i)
            if (keys[i] == name)
                return &items[i];
        return nullptr;
    }
};

// Where in a text an offset lies, for a message.
std::string Place(std::string_view text, std::size_t offset)
{
    offset = std::min(offset, text.size());
    std::size_t line = 1, column = 1;
    for (std::size_t i = 0; i < offset; ++i) {
        if (text[i] == '\n')
            ++line, column = 1;
        else if ((static_cast<unsigned char>(text[i]) & 0xC0) != 0x80)
            ++column;
    }
    return "řádek " + std::to_string(line) + ", sloupec " + std::to_string(column);
}

// A number as JSON writes it: -?(0|[1-9][0-9]*)(.[0-9]+)?([eE][+-]?[0-9]+)?,
// finite.  Not NaN, not Infinity, not a hexadecimal or a leading plus.
std::size_t JsonNumberLength(std::string_view s, std::size_t i)
{
    // Returns the length of the number starting at i, or 0 when it is not well formed. For
    // "-0.5e3," that is 6; "1." and ".5" give 0, because digits are required on both sides of the
    // point.
    const std::size_t start = i;
    const auto digits = [&] {
        const std::size_t from = i;
        while (i < s.size() && s[i] >= '0' && s[i] <= '9')
            ++i;
        return i > from;
    };
    if (i < s.size() && s[i] == '-')
        ++i;
    if (i < s.size() && s[i] == '0')
        ++i;
    else if (!digits())
        return 0;
    if (i < s.size() && s[i] == '.') {
        ++i;
        if (!digits())
            return 0;
    }
    if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
        ++i;
        if (i < s.size() && (s[i] == '+' || s[i] == '-'))
            ++i;
        if (!digits())
            return 0;
    }
    return i - start;
}

// The text a reader goes through, where it stands in it, and the first
// fault it met there, with its place.
class TextCursor {
public:
    const std::string& Error() const { return error_; }

protected:
    TextCursor(std::string_view text, std::size_t start) : s_(text), i_(start) {}
    bool Fail(const char* what)
    {
        if (error_.empty())
            error_ = std::string(what) + " (" + Place(s_, i_) + ")";
        return false;
    }
    /// Steps over `c` when it stands next.
    bool Take(char c)
    {
        if (i_ < s_.size() && s_[i_] == c) {
            ++i_;
            return true;
        }
        return false;
    }

    std::string_view s_;
    std::size_t i_ = 0;
    std::string error_;
};

// Recursive reader of one JSON value. The caller runs Read, then AtEnd to refuse text after the
// value, and takes the message from Error when either is false. Take does not skip blanks here,
// hence the Blank calls before it.
class JsonReader : public TextCursor {
public:
    JsonReader(std::string_view text, std::size_t start) : TextCursor(text, start) {}
    // `plain` turns off the compact reading of "coordinates" and is handed down to nested values.
    // On false, `value` may be partly filled.
    bool Read(Json& value, bool plain = false, int depth = 0)
    {
        Blank();
        // Each level is a further call on the stack, so a long run of opening brackets has to be
        // stopped early. The root has depth 0, the deepest value accepted 64.
        if (depth > 64)
            return Fail("příliš hluboko vnořené hodnoty");
        if (i_ >= s_.size())
            return Fail("text končí uprostřed hodnoty");
        const char c = s_[i_];
        if (c == '{') {
            value.kind = Json::Object;
            ++i_;
            Blank();
            if (Take('}'))
                return true;
            do {
                Blank();
                std::string key;
                if (!String(key) || (Blank(), !Take(':')))
                    return Fail("čeká se jméno a dvojtečka");
                Json member;
                Blank();
                // Under "properties" a "coordinates" array is the user's own data and may hold
                // anything, so it is read as ordinary values. Without an opening bracket, as in
                // "coordinates": null, the member also goes to Read.
                if (!plain && key == "coordinates" && i_ < s_.size() && s_[i_] == '[') {
                    member.kind = Json::Coords;
                    member.coordinates = std::make_unique<Coordinates>();
                    if (!CoordinateArray(*member.coordinates, member.coordinates->depth, 1))
                        return false;
                } else if (!Read(member, plain || key == "properties", depth + 1)) {
                    return false;
                }
                value.keys.push_back(std::move(key));
                value.items.push_back(std::move(member));
                Blank();
            } while (Take(','));
            return Take('}') || Fail("čeká se čárka nebo }");
        }
        if (c == '[') {
            value.kind = Json::Array;
            ++i_;
            Blank();
            if (Take(']'))
                return true;
            do {
                Json item;
                if (!Read(item, plain, depth + 1))
                    return false;
                value.items.push_back(std::move(item));
                Blank();
            } while (Take(','));
            return Take(']') || Fail("čeká se čárka nebo ]");
        }
        if (c == '"') {
            value.kind = Json::String;
            return String(value.text) || Fail("neukončený řetězec");
        }
        if (c == '-' || (c >= '0' && c <= '9')) {
            value.kind = Json::Number;
            return Number(value.number);
        }
        for (const std::string_view word : {"true", "false", "null"})
            if (s_.substr(i_, word.size()) == word) {
                value.kind = word == "null" ? Json::Null : Json::Other;
                i_ += word.size();
                return true;
            }
        return Fail("neznámá hodnota");
    }
    bool AtEnd()
    {
        Blank();
        return i_ == s_.size() || Fail("za GeoJSON následuje další text");
    }

private:
    bool Number(double& out)
    {
        // The JSON grammar settles the length first, since from_chars by itself also takes forms
        // such as "inf" and "nan". A number too large for a double, such as 1e400, is refused as
        // out of range.
        const std::size_t length = JsonNumberLength(s_, i_);
        if (length == 0)
            return Fail("číslo není zapsáno, jak je JSON píše (NaN a nekonečno nejsou čísla)");
        const auto r = std::from_chars(s_.data() + i_, s_.data() + i_ + length, out);
        if (r.ec != std::errc() || !std::isfinite(out))
            return Fail("číslo mimo rozsah");
        i_ += length;
        return true;
    }
    // An array of coordinates, of `depth` levels (found here); `level` 1
    // is the array under "coordinates".
    bool CoordinateArray(Coordinates& c, int& depth, int level)
    {
        // In a MultiPolygon level 1 holds polygons, level 2 rings, level 3 positions and level 4
        // numbers, so a fifth level has no meaning. The caller has already seen the opening
        // bracket, which is stepped over without a test.
        if (level > 4)
            return Fail("souřadnice vnořené hlouběji než u MultiPolygon");
        ++i_; // '['
        Blank();
        if (i_ < s_.size() && (s_[i_] == '-' || (s_[i_] >= '0' && s_[i_] <= '9'))) {
            // A position: two numbers and up to two more (height, measure).
            double v[4];
            int n = 0;
            do {
                Blank();
                if (n == 4)
                    return Fail("poloha má víc než čtyři čísla");
                if (!Number(v[n++]))
                    return false;
                Blank();
            } while (Take(','));
            if (!Take(']'))
                return Fail("čeká se čárka nebo ] v poloze");
            if (n < 2)
                return Fail("poloha má méně než dvě čísla");
            c.positions.push_back({v[0], v[1]});
            depth = 1;
            return true;
        }
        // An empty array has no depth to report. Refusing it also means that a recorded ring or
        // polygon has at least one member.
        if (Take(']'))
            return Fail("prázdné pole souřadnic");
        int inner = 0;
        do {
            Blank();
            if (i_ >= s_.size() || s_[i_] != '[')
                return Fail("souřadnice jsou pole poloh, poloha pole čísel");
            int d = 0;
            if (!CoordinateArray(c, d, level + 1))
                return false;
            // Zero means that no sibling has been read yet, as a successful call gives a depth of
            // at least 1. Mixed depths would put ends into the wrong lists.
            if (inner != 0 && d != inner)
                return Fail("pole souřadnic různé hloubky");
            inner = d;
            Blank();
        } while (Take(','));
        if (!Take(']'))
            return Fail("čeká se čárka nebo ] v souřadnicích");
        // Depth is known from the inside out, so ends are noted after the members. In
        // [[[1,2],[3,4]]] the positions have depth 1, their list depth 2 with a ringEnds entry of
        // 2, and the whole depth 3 with a polygonEnds entry of 1.
        depth = inner + 1;
        if (depth == 2)
            c.ringEnds.push_back(c.positions.size());
        else if (depth == 3)
            c.polygonEnds.push_back(c.ringEnds.size());
        else if (depth == 4)
            c.multiEnds.push_back(c.polygonEnds.size());
        else
            return Fail("souřadnice vnořené hlouběji než u MultiPolygon");
        return true;
    }
    void Blank()
    {
        while (i_ < s_.size() && (s_[i_] == ' ' || s_[i_] == '\t' || s_[i_] == '\r' || s_[i_] == '\n'))
            ++i_;
    }
    bool String(std::string& out)
    {
        // Leaves the position after the closing quote. It gives no message on failure, as the
        // callers add their own, and it appends to `out`, which has to come in empty.
        if (!Take('"'))
            return false;
        while (i_ < s_.size() && s_[i_] != '"') {
            if (s_[i_] == '\\') {
                if (++i_ >= s_.size())
                    return false;
                out += s_[i_] == 'u' ? '?' : s_[i_]; // names and types need no escapes
                if (s_[i_] == 'u')
                    i_ += 4;
            } else {
                out += s_[i_];
            }
            ++i_;
        }
        return Take('"');
    }
};

using Polygon = CheckedPolygon;

// The polygons of coordinates of `depth` 3 (one) or 4 (several).
void AppendPolygons(const Coordinates& c, std::vector<Polygon>& out)
{
    // Both counters run on across the polygons, since the ends count from the start of the arrays.
    // With ringEnds 5, 9, 14 and polygonEnds 2, 3 the first polygon gets positions 0 to 4 and 5 to
    // 8, the second 9 to 13.
    std::size_t ring = 0, position = 0;
    const auto polygon = [&](std::size_t ringEnd) {
        Polygon p;
        for (; ring < ringEnd; ++ring) {
            const std::size_t end = c.ringEnds[ring];
            p.emplace_back(c.positions.begin() + static_cast<std::ptrdiff_t>(position),
                           c.positions.begin() + static_cast<std::ptrdiff_t>(end));
            position = end;
        }
        out.push_back(std::move(p));
    };
    for (const std::size_t end : c.polygonEnds)
        polygon(end);
}

// Collects the polygons below a GeoJSON object into `out`, calling itself for features and their
// geometries. The first unusable object ends the walk, so a collection with one point in it is
// refused as a whole. The nesting limit of JsonReader::Read bounds the recursion.
bool JsonGeometry(const Json& geometry, std::vector<Polygon>& out, std::string& error)
{
    const Json* type = geometry.Member("type");
    if (!type || type->kind != Json::String) {
        error = "GeoJSON bez \"type\"";
        return false;
    }
    if (type->text == "FeatureCollection") {
        const Json* features = geometry.Member("features");
        if (!features || features->kind != Json::Array)
            return error = "FeatureCollection bez \"features\"", false;
        for (const Json& f : features->items)
            if (!JsonGeometry(f, out, error))
                return false;
        return true;
    }
    if (type->text == "Feature") {
        // A null geometry, which GeoJSON permits for a Feature, is refused as well.
        const Json* g = geometry.Member("geometry");
        if (!g || g->kind != Json::Object)
            return error = "Feature bez geometrie", false;
        return JsonGeometry(*g, out, error);
    }
    const Json* coordinates = geometry.Member("coordinates");
    // Zero when the member is missing or was not an array, which matches neither depth wanted
    // below.
    const int depth = coordinates && coordinates->kind == Json::Coords ? coordinates->coordinates->depth : 0;
    if (type->text == "Polygon" || type->text == "MultiPolygon") {
        const int wanted = type->text == "Polygon" ? 3 : 4;
        if (depth != wanted)
            return error = type->text + " se špatnými souřadnicemi (čeká se "
                           + (wanted == 3 ? "pole hranic, každá pole poloh)" : "pole polygonů, každý pole hranic)"),
                   false;
        AppendPolygons(*coordinates->coordinates, out);
        return true;
    }
    error = "oblast musí být Polygon nebo MultiPolygon, ne " + QuoteTypedText(type->text);
    return false;
}

// WKT: POLYGON ((x y, …), (…)) or MULTIPOLYGON (((x y, …)), …), in 2D or
// with Z, M or ZM (whose third and fourth numbers are not used).
class WktReader : public TextCursor {
public:
    WktReader(std::string_view text, std::size_t start) : TextCursor(text, start) {}
    bool Read(std::vector<Polygon>& out)
    {
        Blank();
        const std::string word = Word();
        if (word != "POLYGON" && word != "MULTIPOLYGON")
            return Fail("čeká se POLYGON nebo MULTIPOLYGON");
        Blank();
        const std::size_t mark = i_;
        const std::string dimension = Word();
        numbers_ = dimension == "ZM" ? 4 : dimension == "Z" || dimension == "M" ? 3 : 2;
        if (dimension == "EMPTY")
            return Fail("prázdný polygon");
        if (numbers_ == 2)
            i_ = mark;
        if (word == "POLYGON") {
            Polygon p;
            if (!PolygonText(p))
                return false;
            out.push_back(std::move(p));
        } else {
            if (!Take('('))
                return Fail("čeká se (");
            do {
                Polygon p;
                if (!PolygonText(p))
                    return false;
                out.push_back(std::move(p));
            } while (Take(','));
            if (!Take(')'))
                return Fail("čeká se čárka nebo )");
        }
        Blank();
        if (i_ < s_.size() && s_[i_] == ';')
            ++i_, Blank();
        return i_ == s_.size() || Fail("za polygonem následuje další text");
    }

private:
    std::string Word()
    {
        std::string word;
        while (i_ < s_.size() && std::isalpha(static_cast<unsigned char>(s_[i_])))
            word += static_cast<char>(std::toupper(static_cast<unsigned char>(s_[i_++])));
        return word;
    }
    bool PolygonText(Polygon& p)
    {
        if (!Take('('))
            return Fail("čeká se (");
        do {
            std::vector<RingVertex> ring;
            if (!Take('('))
                return Fail("čeká se ( hranice");
            do {
                double v[4];
                for (int k = 0; k < numbers_; ++k)
                    if (!Number(v[k]))
                        return false;
                ring.push_back({v[0], v[1]});
            } while (Take(','));
            if (!Take(')'))
                return Fail("čeká se čárka nebo ) hranice");
            p.push_back(std::move(ring));
        } while (Take(','));
        return Take(')') || Fail("čeká se čárka nebo )");
    }
    // A decimal number: an optional sign, digits with an optional full
    // stop, an optional exponent.  Not NaN or infinity, and finite.
    bool Number(double& v)
    {
        Blank();
        // The extent of the number is found first, and from_chars then has to use up exactly that.
        // "1.2.3" and "1e" are scanned whole, but from_chars stops early in them, and the
        // difference is refused.
        std::size_t j = i_;
        if (j < s_.size() && (s_[j] == '-' || s_[j] == '+'))
            ++j;
        const std::size_t digits = j;
        while (j < s_.size() && ((s_[j] >= '0' && s_[j] <= '9') || s_[j] == '.'))
            ++j;
        if (j == digits || (j == digits + 1 && s_[digits] == '.'))
            return Fail("čeká se číslo (NaN a nekonečno nejsou souřadnice)");
        if (j < s_.size() && (s_[j] == 'e' || s_[j] == 'E')) {
            ++j;
            if (j < s_.size() && (s_[j] == '-' || s_[j] == '+'))
                ++j;
            while (j < s_.size() && s_[j] >= '0' && s_[j] <= '9')
                ++j;
        }
        // from_chars takes a minus but not a plus, so a leading plus is left out of its range.
        const std::size_t from = i_ + (s_[i_] == '+' ? 1 : 0);
        const auto r = std::from_chars(s_.data() + from, s_.data() + j, v);
        if (r.ec != std::errc() || r.ptr != s_.data() + j || !std::isfinite(v))
            return Fail("číslo mimo rozsah nebo špatně zapsané");
        i_ = j;
        return true;
    }
    void Blank()
    {
        while (i_ < s_.size() && std::isspace(static_cast<unsigned char>(s_[i_])))
            ++i_;
    }
    /// Steps over `c` when it stands next after blanks.
    bool Take(char c)
    {
        // Hides the base's Take, so that blanks may stand before punctuation without a Blank call
        // at each place.
        Blank();
        return TextCursor::Take(c);
    }
    int numbers_ = 2;
};

// The systems a polygon file may be in.
enum class FileCrs { Unsaid, Wgs84, Etrs89, Bessel, Krovak };

// Three outcomes: a system that can be converted, FileCrs::Unsaid when the file is silent, and no
// value when it names a system that is refused. The last has to be sorted out before Finish is
// called.
struct CrsName {
    std::optional<FileCrs> crs; // none: a system the program does not take
    std::string name;           // "EPSG:3857", or the text as given
};

std::string Lower(std::string_view text)
{
    std::string out(text);
    for (char& c : out)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

CrsName FromEpsgCode(std::string_view code)
{
    CrsName r{std::nullopt, "EPSG:" + std::string(code)};
    if (code == "4326")
        r.crs = FileCrs::Wgs84;
    else if (code == "4258")
        r.crs = FileCrs::Etrs89;
    else if (code == "4156")
        r.crs = FileCrs::Bessel;
    else if (code == "5514")
        r.crs = FileCrs::Krovak;
    return r;
}

// "EPSG:4156", "urn:ogc:def:crs:EPSG::4156", "urn:ogc:def:crs:EPSG:6.6:4156",
// "http://www.opengis.net/def/crs/EPSG/0/4156", "urn:ogc:def:crs:OGC:1.3:CRS84".
CrsName FromCrsText(std::string_view text)
{
    const std::string lower = Lower(text);
    if (lower == "crs84" || lower == "ogc:crs84" || lower == "urn:ogc:def:crs:ogc:1.3:crs84"
        || lower == "urn:ogc:def:crs:ogc::crs84" || lower == "http://www.opengis.net/def/crs/ogc/1.3/crs84"
        || lower == "https://www.opengis.net/def/crs/ogc/1.3/crs84")
        return {FileCrs::Wgs84, "OGC:CRS84"};
    for (const std::string_view prefix :
         {"epsg:", "urn:ogc:def:crs:epsg:", "http://www.opengis.net/def/crs/epsg/", "https://www.opengis.net/def/crs/epsg/"})
        if (lower.starts_with(prefix)) {
            // The code after the last separator; a version may stand between.
            const std::size_t cut = lower.find_last_of(":/");
            // From "urn:ogc:def:crs:epsg:6.6:4156" the cut leaves "4156"; from a bare "epsg:" it
            // leaves nothing, which is refused. The prefixes contain a separator, so one is found.
            const std::string code = lower.substr(cut + 1);
            if (!code.empty() && code.size() <= 9
                && std::all_of(code.begin(), code.end(), [](char c) { return c >= '0' && c <= '9'; }))
                return FromEpsgCode(code);
        }
    return {std::nullopt, QuoteTypedText(text)};
}

std::string CrsRefusal(const std::string& name)
{
    return "je v systému " + name + ", který --polygon nepřevádí (převádí EPSG:5514, EPSG:4326 (WGS 84), "
           "EPSG:4258 (ETRS89) a EPSG:4156 (S-JTSK zeměpisné))";
}

AreaFileReading Failed(std::string message)
{
    AreaFileReading r;
    r.error = std::move(message);
    return r;
}

std::string PolygonPlace(std::size_t polygon, std::size_t count)
{
    return count > 1 ? "polygon " + std::to_string(polygon + 1) + ": " : "";
}

// The polygons of a file, checked and taken to the plane from `crs` (or
// what --polygon-crs says, or WGS 84 for GeoJSON that says nothing).
AreaFileReading Finish(std::vector<Polygon> polygons, const CrsName& crs, bool geojson, const std::string& name,
                       const std::string& option);

// Whether a file's first bytes are those of GeoJSON or WKT text.
bool LooksLikeText(std::string_view head)
{
    // Skips blanks, then a byte order mark, then blanks again, as ReadAreaText does, so that both
    // find the same first character.
    std::size_t i = head.find_first_not_of(" \t\r\n");
    if (i != std::string_view::npos && head.compare(i, 3, "\xEF\xBB\xBF") == 0)
        i = head.find_first_not_of(" \t\r\n", i + 3);
    if (i == std::string_view::npos)
        return true; // blank: said to be empty
    const std::string word = Lower(head.substr(i, 12));
    if (head[i] == '{')
        return true;
    for (const char* wkt : {"srid=", "polygon", "multipolygon", "point", "linestring", "multipoint",
                            "multilinestring", "geometrycollection", "curvepolygon", "multisurface", "triangle"})
        if (word.starts_with(wkt))
            return true;
    return false;
}

} // namespace

AreaFileReading ReadAreaFile(const std::string& path, const std::string& option)
{
    const std::string name = "soubor oblasti '" + QuoteTypedText(path) + "'";
    std::error_code code;
    // The name is UTF-8 text; on Windows a path made from a plain string
    // would read it in the ANSI code page.
    const std::filesystem::path where(std::u8string(path.begin(), path.end()));
    const std::filesystem::file_status status = std::filesystem::status(where, code);
    // Tested before `code`, which may also be set for a missing file, so that such a file gets
    // this plainer message.
    if (status.type() == std::filesystem::file_type::not_found)
        return Failed(name + " neexistuje");
    if (code)
        return Failed(name + " nelze otevřít: " + std::strerror(code.value()));
    if (status.type() != std::filesystem::file_type::regular)
        return Failed(name + " není obyčejný soubor");
    // A size that cannot be told is no failure: the loop below holds the text to the same limit,
    // which also covers a file that grows while it is read.
    const std::uintmax_t size = std::filesystem::file_size(where, code);
    if (!code && size > MaxAreaFileBytes)
        return Failed(name + " je větší než 64 MiB");
    errno = 0;
    std::ifstream file(where, std::ios::binary);
    if (!file)
        return Failed(name + " nelze otevřít" + (errno ? std::string(": ") + std::strerror(errno) : std::string()));
    std::string text;
    if (!code)
        text.reserve(static_cast<std::size_t>(size));
    char buffer[65536];
    // The last read is usually short and makes the stream false, so gcount decides whether there
    // is still data. A file of 100,000 bytes comes in as 65,536 and 34,464.
    while (file.read(buffer, sizeof buffer) || file.gcount() > 0) {
        text.append(buffer, static_cast<std::size_t>(file.gcount()));
        if (text.size() > MaxAreaFileBytes)
            return Failed(name + " je větší než 64 MiB");
        // The sizes agree just after the first block, so the kind is judged on at most 65,536
        // bytes and a large binary file is not read to its end here.
        if (text.size() == static_cast<std::size_t>(file.gcount()) && !LooksLikeText(text))
            break; // not GeoJSON nor WKT: GDAL reads it
    }
    if (file.bad())
        return Failed(name + " nelze přečíst");
    // An empty file comes this way too, since blank text passes LooksLikeText, and ReadAreaText
    // then says that it is empty.
    if (LooksLikeText(text))
        return ReadAreaText(text, name, option);

    // Any other vector source GDAL opens: its rings as the file has them.
    text = {};
    gis::PolygonsReading gis = gis::ReadPolygonsFile(path);
    if (!gis.error.empty())
        return Failed(name + " " + gis.error);
    CrsName crs{FileCrs::Unsaid, ""};
    // A positive code names the system, a negative one marks a system known by name alone, which
    // is refused below, and zero leaves it unsaid for the option to settle.
    if (gis.epsg > 0)
        crs = FromEpsgCode(std::to_string(gis.epsg));
    else if (gis.epsg < 0)
        crs = {std::nullopt, gis.crsName};
    if (!crs.crs)
        return Failed(name + " " + CrsRefusal(crs.name));
    std::vector<Polygon> polygons;
    polygons.reserve(gis.polygons.size());
    for (gis::FilePolygon& read : gis.polygons) {
        Polygon polygon;
        for (const auto& ring : read) {
            std::vector<RingVertex> out;
            out.reserve(ring.size());
            for (const auto& [x, y] : ring)
                out.push_back({x, y});
            polygon.push_back(std::move(out));
        }
        // Released polygon by polygon, so that a large file is not held whole in both forms.
        read = {};
        polygons.push_back(std::move(polygon));
    }
    // With false the WGS 84 default of GeoJSON does not apply, so a file read by GDAL that names
    // no system needs the option.
    return Finish(std::move(polygons), crs, false, name, option);
}

AreaFileReading ReadAreaText(std::string_view text, const std::string& name, const std::string& option)
{
    std::vector<Polygon> polygons;
    CrsName crs{FileCrs::Unsaid, ""};
    std::size_t start = text.find_first_not_of(" \t\r\n");
    if (start != std::string::npos && text.compare(start, 3, "\xEF\xBB\xBF") == 0)
        start = text.find_first_not_of(" \t\r\n", start + 3);
    if (start == std::string::npos)
        return Failed(name + " je prázdný");
    if (text[start] == '{') {
        // The reader gets the whole text and a start, not a shortened text, so that the line and
        // column in a message are those of the file.
        JsonReader reader(text, start);
        Json root;
        if (!reader.Read(root) || !reader.AtEnd() || root.kind != Json::Object)
            return Failed(name + " není platný GeoJSON: "
                          + (reader.Error().empty() ? std::string("čeká se objekt") : reader.Error()));
        std::string error;
        if (!JsonGeometry(root, polygons, error))
            return Failed(name + ": " + error);
        // Looked up in the root object alone; a "crs" set to null counts as not given.
        if (const Json* c = root.Member("crs"); c && c->kind != Json::Null) {
            const Json* type = c->Member("type");
            const Json* properties = c->Member("properties");
            const Json* value = nullptr;
            // Two forms are taken: type "name" with a name, and type "EPSG" with a code as a
            // string or a number. A type that is no string has an empty text and matches neither.
            if (type && properties && type->text == "name")
                value = properties->Member("name");
            else if (type && properties && type->text == "EPSG")
                value = properties->Member("code");
            if (value && value->kind == Json::String)
                crs = type->text == "EPSG" ? FromEpsgCode(value->text) : FromCrsText(value->text);
            else if (value && value->kind == Json::Number && value->number >= 0 && value->number < 1e9
                     && value->number == std::floor(value->number))
                crs = FromEpsgCode(std::to_string(static_cast<long>(value->number)));
            else
                return Failed(name + ": \"crs\" neříká systém jménem ani kódem EPSG");
            if (!crs.crs)
                return Failed(name + " " + CrsRefusal(crs.name));
        }
    } else {
        std::string_view wkt = text.substr(start);
        std::size_t from = start;
        if (wkt.size() > 5 && Lower(wkt.substr(0, 5)) == "srid=") {
            // In "SRID=4326;POLYGON…" the semicolon is at 9, the number is the 4 characters from 5
            // on, and the reader starts 10 characters after `start`.
            const std::size_t semicolon = wkt.find(';');
            if (semicolon == std::string_view::npos)
                return Failed(name + ": SRID bez středníku");
            const std::string_view srid = wkt.substr(5, semicolon - 5);
            if (srid.empty() || srid.size() > 9
                || !std::all_of(srid.begin(), srid.end(), [](char c) { return c >= '0' && c <= '9'; }))
                return Failed(name + ": SRID musí být číslo EPSG: " + QuoteTypedText(srid));
            crs = FromEpsgCode(srid);
            if (!crs.crs)
                return Failed(name + " " + CrsRefusal(crs.name));
            from += semicolon + 1;
        }
        WktReader reader(text, from);
        if (!reader.Read(polygons))
            return Failed(name + " není GeoJSON ani WKT POLYGON či MULTIPOLYGON: " + reader.Error());
    }
    return Finish(std::move(polygons), crs, text[start] == '{', name, option);
}

namespace {

// `crs.crs` has to hold a value: it is read here without a test, as the callers have already
// refused an unsupported system. The work goes from system to shape to coordinates, and the first
// fault ends it.
AreaFileReading Finish(std::vector<Polygon> polygons, const CrsName& crs, bool geojson, const std::string& name,
                       const std::string& option)
{
    // The option names the system of a file that does not; of one that
    // does, it must name the same.
    if (*crs.crs != FileCrs::Unsaid && !option.empty()) {
        // ETRS89 passes for wgs84. A file in EPSG:4156 fits neither branch, so it is refused as
        // soon as an option is given.
        const bool same = option == "epsg5514" ? *crs.crs == FileCrs::Krovak
                                               : *crs.crs == FileCrs::Wgs84 || *crs.crs == FileCrs::Etrs89;
        if (!same)
            return Failed(name + " je v systému " + crs.name + ", ne v tom, který říká --polygon-crs");
    }
    FileCrs system = *crs.crs;
    // The option is tested before the GeoJSON default, so epsg5514 wins for GeoJSON without "crs".
    // WKT without an SRID and without the option is refused, not guessed at.
    if (system == FileCrs::Unsaid) {
        if (option == "epsg5514")
            system = FileCrs::Krovak;
        else if (option == "wgs84" || geojson)
            system = FileCrs::Wgs84; // GeoJSON without "crs" is WGS 84
        else
            return Failed(name + " neříká, v jakém je systému: uveďte --polygon-crs=wgs84 nebo --polygon-crs=epsg5514");
    }
    // A FeatureCollection with an empty list of features, for one, gets this far.
    if (polygons.empty())
        return Failed(name + " neobsahuje žádný polygon");

    // Every polygon as drawn, before any of it is used.
    AreaFileReading reading;
    for (std::size_t n = 0; n < polygons.size(); ++n) {
        if (const std::string fault = CheckPolygon(polygons[n]); !fault.empty())
            return Failed(name + ": " + PolygonPlace(n, polygons.size()) + fault);
        // Counts the vertices as the file has them, closing ones included, without the points that
        // cutting the edges adds later.
        for (const auto& ring : polygons[n])
            reading.vertices += ring.size();
    }

    const bool geographic = system != FileCrs::Krovak;
    const char* const rangeMessage = system == FileCrs::Bessel ? "zeměpisná poloha mimo rozsah" : "poloha WGS 84 mimo rozsah";
    for (std::size_t n = 0; n < polygons.size(); ++n) {
        AreaPolygon area;
        for (std::size_t k = 0; k < polygons[n].size(); ++k) {
            const std::vector<RingVertex>& ring = polygons[n][k];
            // Says which vertex failed. Polygons, holes and vertices are counted from 1, ring 0
            // being the outer one.
            const auto where = [&](std::size_t i) {
                return name + ": " + PolygonPlace(n, polygons.size()) + (k == 0 ? "vnější hranice" : "díra " + std::to_string(k))
                       + ", vrchol " + std::to_string(i + 1) + ": ";
            };
            std::vector<PlaneVertex> out;
            out.reserve(ring.size());
            const std::size_t last = ring.size() - 1; // the closing vertex repeats the first
            // EPSG:5514 is the target plane with both signs turned: (-740000, -1040000) becomes Y
            // 740000, X 1040000. Straight edges stay straight, so they need no cutting.
            if (!geographic) {
                for (std::size_t i = 0; i < last; ++i)
                    out.push_back({-ring[i].x, -ring[i].y}); // Y = −E, X = −N
                area.rings.push_back(std::move(out));
                continue;
            }
            // A pass of its own, so that the cutting below can use ring[i + 1] as well. The first
            // number is taken as longitude and the second as latitude, whichever geographic system
            // the file names.
            for (std::size_t i = 0; i < last; ++i) {
                const auto [x, y] = ring[i];
                if (std::fabs(y) > 90 || std::fabs(x) > 360)
                    return Failed(where(i) + rangeMessage);
                if (!Wgs84AreaVertexUsable(y, x))
                    return Failed(where(i) + Wgs84AreaOutsideMessage);
            }
            // A line that is straight in degrees is in general curved in the plane, so points
            // along it are converted too, not just its ends.
            for (std::size_t i = 0; i < last; ++i) {
                const auto [x0, y0] = ring[i];
                const auto [x1, y1] = ring[i + 1];
                // Pieces of at most 0.001°; both ends are checked and finite.
                const double steps = std::ceil(std::max(std::fabs(x1 - x0), std::fabs(y1 - y0)) / 0.001);
                // An edge from 14° to 14.0025° is cut into 3 pieces. At least 1 keeps the start of
                // an edge of zero length. The limit of 1000, reached at 1°, bounds the work and
                // keeps the cast in range; beyond it the pieces grow longer.
                const int pieces = static_cast<int>(std::clamp(steps, 1.0, 1000.0));
                // p stops short of `pieces`: the end of an edge is the start of the next and would
                // be stored twice. The ring thus comes out without its closing vertex, as in the
                // EPSG:5514 branch.
                for (int p = 0; p < pieces; ++p) {
                    const double t = static_cast<double>(p) / pieces;
                    const double lat = y0 + t * (y1 - y0), lon = x0 + t * (x1 - x0);
                    if (system == FileCrs::Bessel) {
                        // These degrees are already on the S-JTSK datum, so they are projected
                        // without a datum transformation, after EpsgFerroOffset has been added to
                        // the longitude.
                        const SjtskCoordinates s = GeographicToSjtsk(lat, lon + EpsgFerroOffset);
                        out.push_back({s.y, s.x});
                        continue;
                    }
                    const datum::ToPlane plane = datum::Wgs84ToSjtsk({lat, lon});
                    // A point inside an edge that cannot be converted is reported under the vertex
                    // where the edge starts.
                    if (!plane.ok)
                        return Failed(where(i) + plane.error);
                    out.push_back({plane.point.y, plane.point.x});
                }
            }
            area.rings.push_back(std::move(out));
        }
        reading.polygons.push_back(std::move(area));
        polygons[n] = {}; // the read positions are not needed any more
    }
    return reading;
}

} // namespace

} // namespace kladomer::cli
