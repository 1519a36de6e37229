#include "cli/areafile.h"

#include <cctype>
#include <charconv>
#include <cmath>
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>

#include "datum/datum.h"
#include "input/typedtext.h"

namespace kladomer::cli {
namespace {

constexpr std::size_t MaxFileBytes = 64u << 20;

// A JSON value, as much of it as an area needs.
struct Json {
    enum Kind { Null, Number, String, Array, Object, Other } kind = Null;
    double number = 0;
    std::string text;
    std::vector<Json> items;       // Array, or the values of an Object
    std::vector<std::string> keys; // Object: the names of `items`
    const Json* Member(std::string_view name) const
    {
        for (std::size_t i = 0; i < keys.size(); ++i)
            if (keys[i] == name)
                return &items[i];
        return nullptr;
    }
};

class JsonReader {
public:
    explicit JsonReader(std::string_view text) : s_(text) {}
    bool Read(Json& value, int depth = 0)
    {
        Blank();
        if (depth > 64 || i_ >= s_.size())
            return false;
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
                    return false;
                Json member;
                if (!Read(member, depth + 1))
                    return false;
                value.keys.push_back(std::move(key));
                value.items.push_back(std::move(member));
                Blank();
            } while (Take(','));
            return Take('}');
        }
        if (c == '[') {
            value.kind = Json::Array;
            ++i_;
            Blank();
            if (Take(']'))
                return true;
            do {
                Json item;
                if (!Read(item, depth + 1))
                    return false;
                value.items.push_back(std::move(item));
                Blank();
            } while (Take(','));
            return Take(']');
        }
        if (c == '"') {
            value.kind = Json::String;
            return String(value.text);
        }
        if (c == '-' || (c >= '0' && c <= '9')) {
            value.kind = Json::Number;
            const auto r = std::from_chars(s_.data() + i_, s_.data() + s_.size(), value.number);
            if (r.ec != std::errc())
                return false;
            i_ = static_cast<std::size_t>(r.ptr - s_.data());
            return true;
        }
        for (const std::string_view word : {"true", "false", "null"})
            if (s_.substr(i_, word.size()) == word) {
                value.kind = word == "null" ? Json::Null : Json::Other;
                i_ += word.size();
                return true;
            }
        return false;
    }
    bool AtEnd()
    {
        Blank();
        return i_ == s_.size();
    }

private:
    void Blank()
    {
        while (i_ < s_.size() && std::isspace(static_cast<unsigned char>(s_[i_])))
            ++i_;
    }
    bool Take(char c)
    {
        if (i_ < s_.size() && s_[i_] == c) {
            ++i_;
            return true;
        }
        return false;
    }
    bool String(std::string& out)
    {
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
    std::string_view s_;
    std::size_t i_ = 0;
};

// Positions as read: x (longitude or E), y (latitude or N).
using Ring = std::vector<std::pair<double, double>>;
using Polygon = std::vector<Ring>;

bool JsonRing(const Json& value, Ring& ring)
{
    if (value.kind != Json::Array || value.items.size() < 3)
        return false;
    for (const Json& p : value.items) {
        if (p.kind != Json::Array || p.items.size() < 2 || p.items[0].kind != Json::Number
            || p.items[1].kind != Json::Number)
            return false;
        ring.emplace_back(p.items[0].number, p.items[1].number);
    }
    return true;
}

bool JsonPolygon(const Json& value, std::vector<Polygon>& out)
{
    if (value.kind != Json::Array || value.items.empty())
        return false;
    Polygon polygon;
    for (const Json& r : value.items) {
        Ring ring;
        if (!JsonRing(r, ring))
            return false;
        polygon.push_back(std::move(ring));
    }
    out.push_back(std::move(polygon));
    return true;
}

bool JsonGeometry(const Json& geometry, std::vector<Polygon>& out, std::string& error)
{
    const Json* type = geometry.Member("type");
    const Json* coordinates = geometry.Member("coordinates");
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
        const Json* g = geometry.Member("geometry");
        if (!g || g->kind != Json::Object)
            return error = "Feature bez geometrie", false;
        return JsonGeometry(*g, out, error);
    }
    if (type->text == "Polygon" && coordinates && JsonPolygon(*coordinates, out))
        return true;
    if (type->text == "MultiPolygon" && coordinates && coordinates->kind == Json::Array) {
        for (const Json& p : coordinates->items)
            if (!JsonPolygon(p, out))
                return error = "MultiPolygon se špatnými souřadnicemi", false;
        return true;
    }
    error = "oblast musí být Polygon nebo MultiPolygon, ne " + QuoteTypedText(type->text);
    return false;
}

// WKT: POLYGON ((x y, …), (…)) or MULTIPOLYGON (((x y, …)), …).
class WktReader {
public:
    explicit WktReader(std::string_view text) : s_(text) {}
    bool Read(std::vector<Polygon>& out)
    {
        std::string word;
        Blank();
        while (i_ < s_.size() && std::isalpha(static_cast<unsigned char>(s_[i_])))
            word += static_cast<char>(std::toupper(static_cast<unsigned char>(s_[i_++])));
        if (word == "POLYGON") {
            Polygon p;
            if (!PolygonText(p))
                return false;
            out.push_back(std::move(p));
        } else if (word == "MULTIPOLYGON") {
            if (!Take('('))
                return false;
            do {
                Polygon p;
                if (!PolygonText(p))
                    return false;
                out.push_back(std::move(p));
            } while (Take(','));
            if (!Take(')'))
                return false;
        } else {
            return false;
        }
        Blank();
        return i_ == s_.size() || (s_[i_] == ';' && ++i_ && (Blank(), i_ == s_.size()));
    }

private:
    bool PolygonText(Polygon& p)
    {
        if (!Take('('))
            return false;
        do {
            Ring ring;
            if (!Take('('))
                return false;
            do {
                double x = 0, y = 0;
                if (!Number(x) || !Number(y))
                    return false;
                ring.emplace_back(x, y);
            } while (Take(','));
            if (!Take(')') || ring.size() < 3)
                return false;
            p.push_back(std::move(ring));
        } while (Take(','));
        return Take(')');
    }
    bool Number(double& v)
    {
        Blank();
        const auto r = std::from_chars(s_.data() + i_, s_.data() + s_.size(), v);
        if (r.ec != std::errc())
            return false;
        i_ = static_cast<std::size_t>(r.ptr - s_.data());
        return true;
    }
    void Blank()
    {
        while (i_ < s_.size() && std::isspace(static_cast<unsigned char>(s_[i_])))
            ++i_;
    }
    bool Take(char c)
    {
        Blank();
        if (i_ < s_.size() && s_[i_] == c) {
            ++i_;
            return true;
        }
        return false;
    }
    std::string_view s_;
    std::size_t i_ = 0;
};

AreaFileReading Failed(std::string message)
{
    AreaFileReading r;
    r.error = std::move(message);
    return r;
}

} // namespace

AreaFileReading ReadAreaFile(const std::string& path, const std::string& option)
{
    const std::string name = "'" + QuoteTypedText(path) + "'";
    std::error_code code;
    // The name is UTF-8 text; on Windows a path made from a plain string
    // would read it in the ANSI code page.
    const std::filesystem::path where(std::u8string(path.begin(), path.end()));
    if (!std::filesystem::is_regular_file(where, code))
        return Failed("soubor oblasti " + name + " není obyčejný soubor");
    std::ifstream file(where, std::ios::binary);
    if (!file)
        return Failed("soubor oblasti " + name + " nelze otevřít");
    std::string text;
    char buffer[65536];
    while (file.read(buffer, sizeof buffer) || file.gcount() > 0) {
        text.append(buffer, static_cast<std::size_t>(file.gcount()));
        if (text.size() > MaxFileBytes)
            return Failed("soubor oblasti " + name + " je větší než 64 MiB");
    }
    if (file.bad())
        return Failed("soubor oblasti " + name + " nelze přečíst");

    std::vector<Polygon> polygons;
    std::string crs; // what the file says
    std::size_t start = text.find_first_not_of(" \t\r\n");
    if (start != std::string::npos && text.compare(start, 3, "\xEF\xBB\xBF") == 0)
        start = text.find_first_not_of(" \t\r\n", start + 3);
    if (start == std::string::npos)
        return Failed("soubor oblasti " + name + " je prázdný");
    if (text[start] == '{') {
        JsonReader reader(std::string_view(text).substr(start));
        Json root;
        if (!reader.Read(root) || !reader.AtEnd() || root.kind != Json::Object)
            return Failed("soubor oblasti " + name + " není platný GeoJSON");
        std::string error;
        if (!JsonGeometry(root, polygons, error))
            return Failed("soubor oblasti " + name + ": " + error);
        crs = "wgs84";
        if (const Json* c = root.Member("crs"))
            if (const Json* p = c->Member("properties"))
                if (const Json* n = p->Member("name"); n && n->text.find("5514") != std::string::npos)
                    crs = "epsg5514";
        if (!option.empty() && option != crs && root.Member("crs"))
            return Failed("soubor oblasti " + name + " je v jiném systému, než říká --polygon-crs");
        if (!option.empty() && !root.Member("crs"))
            crs = option;
    } else {
        std::string_view wkt = std::string_view(text).substr(start);
        if (wkt.size() > 5 && (wkt.substr(0, 5) == "SRID=" || wkt.substr(0, 5) == "srid=")) {
            const std::size_t semicolon = wkt.find(';');
            if (semicolon == std::string_view::npos)
                return Failed("soubor oblasti " + name + ": SRID bez středníku");
            const std::string_view srid = wkt.substr(5, semicolon - 5);
            crs = srid == "5514" ? "epsg5514" : srid == "4326" ? "wgs84" : "?";
            if (crs == "?")
                return Failed("soubor oblasti " + name + ": SRID musí být 4326 (WGS 84) nebo 5514");
            if (!option.empty() && option != crs)
                return Failed("soubor oblasti " + name + " je v jiném systému, než říká --polygon-crs");
            wkt.remove_prefix(semicolon + 1);
        } else {
            crs = option;
        }
        WktReader reader(wkt);
        if (!reader.Read(polygons))
            return Failed("soubor oblasti " + name + " není GeoJSON ani WKT POLYGON či MULTIPOLYGON");
        if (crs.empty())
            return Failed("soubor oblasti " + name + " neříká, v jakém je systému: uveďte --polygon-crs=wgs84 nebo --polygon-crs=epsg5514");
    }
    if (polygons.empty())
        return Failed("soubor oblasti " + name + " neobsahuje žádný polygon");

    AreaFileReading reading;
    for (const Polygon& polygon : polygons) {
        AreaPolygon area;
        for (const Ring& ring : polygon) {
            std::vector<PlaneVertex> out;
            const std::size_t n = ring.size() - (ring.front() == ring.back() ? 1 : 0);
            for (std::size_t i = 0; i < n; ++i) {
                const auto [x0, y0] = ring[i];
                if (crs == "epsg5514") {
                    out.push_back({-x0, -y0});
                    continue;
                }
                const auto [x1, y1] = ring[(i + 1) % n];
                if (!std::isfinite(x0) || !std::isfinite(y0) || std::fabs(y0) > 90 || std::fabs(x0) > 360)
                    return Failed("soubor oblasti " + name + ": poloha WGS 84 mimo rozsah");
                if (!Wgs84AreaVertexUsable(y0, x0))
                    return Failed("soubor oblasti " + name + ": " + Wgs84AreaOutsideMessage);
                // Pieces of at most 0.001°, and no more than 1 000 to an edge.
                const int pieces = static_cast<int>(std::clamp(
                    std::ceil(std::max(std::fabs(x1 - x0), std::fabs(y1 - y0)) / 0.001), 1.0, 1000.0));
                for (int k = 0; k < pieces; ++k) {
                    const double t = static_cast<double>(k) / pieces;
                    const datum::ToPlane p = datum::Wgs84ToSjtsk({y0 + t * (y1 - y0), x0 + t * (x1 - x0)});
                    if (!p.ok)
                        return Failed("soubor oblasti " + name + ": " + p.error);
                    out.push_back({p.point.y, p.point.x});
                }
            }
            area.rings.push_back(std::move(out));
        }
        reading.polygons.push_back(std::move(area));
    }
    return reading;
}

} // namespace kladomer::cli
