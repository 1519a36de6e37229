// The pinned WGS 84 <-> S-JTSK operation through PROJ.
//
// PROJ offers several candidate operations between EPSG:4326 and EPSG:5514
// (the transformations S-JTSK to WGS 84 (1), (3), (4) and (5), each followed
// by the Křovák conversion) and by itself prefers one by its own ranking,
// which depends on the installed data.  Here the candidates are listed once
// in the process and exactly the one made of the inverse of EPSG:5239 and the
// conversion EPSG:5510 is kept; when the database holds no such candidate
// the transformation is refused rather than replaced.  The operations on
// geographic coordinates (EPSG:5239 alone, EPSG:15998) are made from the
// database by their codes, and refused when their systems are not the ones
// the code names.
//
// Listing the candidates takes some milliseconds of queries to proj.db, and
// PROJ runs the queries of all contexts over one shared database handle, one
// at a time.  So the operations are made once, in a context of their own, and
// each thread gets clones of them in its own context: a clone is made from
// the operation itself, without a query, and gives the same pipeline.

#include "datum/datum.h"

#include <vector>

#include <proj.h>
#include <pthread.h>

#include <cmath>
#include <mutex>
#include <string_view>

namespace kladomer::datum {
namespace {

constexpr const char* HelmertCode = "5239";    // S-JTSK to WGS 84 (5)
constexpr const char* ConversionCode = "5510"; // Krovak East North (Greenwich)
constexpr const char* PulkovoCode = "15998";   // Pulkovo 1942(83) to WGS 84 (5), Czechia

bool HasId(PJ* object, std::string_view authority, std::string_view code)
{
    const char* auth = proj_get_id_auth_name(object, 0);
    const char* id = proj_get_id_code(object, 0);
    return auth && id && authority == auth && code == id;
}

/// PROJ's log text cut to its first line and to 120 bytes (at a character
/// boundary): enough to say why, not a whole SQL statement.
std::string OneLine(std::string text)
{
    const std::size_t end = text.find_first_of("\r\n");
    if (end != std::string::npos)
        text.resize(end);
    constexpr std::size_t MaxBytes = 120;
    if (text.size() > MaxBytes) {
        std::size_t cut = MaxBytes;
        while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80)
            --cut;
        text.resize(cut);
        text += "\u2026";
    }
    return text;
}

/// A PROJ context and the pinned operation: the model's made from the
/// database, a thread's cloned from the model on the thread's first call and
/// made again on a later call while they are missing (the set-up may have run
/// out of memory once).  PROJ's log goes into `lastLog` instead of standard error so
/// that its reason can be quoted in the message.
struct Session {
    PJ_CONTEXT* context = nullptr;
    PJ* operation = nullptr;
    /// EPSG:5239 on its own: S-JTSK latitude and longitude (EPSG:4156) to
    /// WGS 84, and EPSG:15998: Pulkovo 1942(83) (EPSG:4178) to WGS 84; each
    /// made from the database by its code, absent when the database has none.
    PJ* helmert = nullptr;
    PJ* pulkovo = nullptr;
    std::string error;    ///< why `operation` is missing, in Czech
    std::string lastLog;  ///< PROJ's last error text
    double west = 0, south = 0, east = 0, north = 0; ///< area of use, degrees
    std::vector<PJ_COORD> coords; ///< room for the points of one SjtskToWgs84 call

    Session() = default;

    /// This session's own context, its errors kept and no network asked;
    /// false, with the reason, where PROJ cannot start.
    bool OpenContext()
    {
        context = proj_context_create();
        if (!context) {
            error = "Knihovnu PROJ nelze spustit; souřadnice WGS 84 nelze převést.";
            return false;
        }
        proj_log_func(context, this, [](void* self, int level, const char* text) {
            if (level <= PJ_LOG_ERROR && text)
                static_cast<Session*>(self)->lastLog = text;
        });
        proj_context_set_enable_network(context, 0);
        return true;
    }

    void SetUp()
    {
        TearDown();
        error.clear();
        lastLog.clear();
        if (!OpenContext())
            return;
        operation = CreatePinnedOperation();
        if (operation) {
            helmert = CreateByCode(HelmertCode, "4156", "4326");
            pulkovo = CreateByCode(PulkovoCode, "4178", "4326");
        }
        if (!operation) {
            if (error.empty()) {
                error = "Databáze souřadnicových systémů PROJ (proj.db) chybí nebo je nečitelná; "
                        "souřadnice WGS 84 nelze převést";
                if (!lastLog.empty())
                    error += " (PROJ: " + OneLine(lastLog) + ")";
                error += ".";
            }
        }
    }

    /// Makes this thread's context and clones of `model`'s operations in it.
    /// The thread's context must still reach the database (the pinned
    /// operation's area and the transformations' texts come from it), so a
    /// thread that cannot gets the same refusal as a failed set-up.
    void SetUpFrom(const Session& model)
    {
        TearDown();
        error.clear();
        lastLog.clear();
        if (!model.operation) {
            error = model.error;
            return;
        }
        if (!OpenContext())
            return;
        if (proj_context_get_database_path(context)) {
            operation = proj_clone(context, model.operation);
            if (operation) {
                helmert = model.helmert ? proj_clone(context, model.helmert) : nullptr;
                pulkovo = model.pulkovo ? proj_clone(context, model.pulkovo) : nullptr;
                if ((model.helmert && !helmert) || (model.pulkovo && !pulkovo)) {
                    proj_destroy(operation);
                    operation = nullptr;
                }
            }
        }
        if (!operation) {
            error = "Databáze souřadnicových systémů PROJ (proj.db) chybí nebo je nečitelná; "
                    "souřadnice WGS 84 nelze převést";
            if (!lastLog.empty())
                error += " (PROJ: " + OneLine(lastLog) + ")";
            error += ".";
            return;
        }
        west = model.west;
        south = model.south;
        east = model.east;
        north = model.north;
    }

    ~Session() { TearDown(); }

    void TearDown()
    {
        proj_destroy(pulkovo);
        proj_destroy(helmert);
        proj_destroy(operation);
        pulkovo = helmert = operation = nullptr;
        if (context)
            proj_context_destroy(context);
        context = nullptr;
    }

    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;

    PJ* CreatePinnedOperation()
    {
        PJ* source = proj_create_from_database(context, "EPSG", "4326", PJ_CATEGORY_CRS, 0, nullptr);
        PJ* target = proj_create_from_database(context, "EPSG", "5514", PJ_CATEGORY_CRS, 0, nullptr);
        PJ* helmert = proj_create_from_database(context, "EPSG", HelmertCode,
                                                PJ_CATEGORY_COORDINATE_OPERATION, 0, nullptr);
        PJ* chosen = nullptr;
        if (source && target && helmert) {
            if (!proj_get_area_of_use(context, helmert, &west, &south, &east, &north, nullptr))
                west = south = east = north = 0;
            PJ_OPERATION_FACTORY_CONTEXT* factory = proj_create_operation_factory_context(context, nullptr);
            if (factory) {
                proj_operation_factory_context_set_spatial_criterion(
                    context, factory, PROJ_SPATIAL_CRITERION_PARTIAL_INTERSECTION);
                proj_operation_factory_context_set_grid_availability_use(
                    context, factory, PROJ_GRID_AVAILABILITY_IGNORED);
                PJ_OBJ_LIST* candidates = proj_create_operations(context, source, target, factory);
                const int count = candidates ? proj_list_get_count(candidates) : 0;
                for (int i = 0; i < count && !chosen; ++i) {
                    PJ* candidate = proj_list_get(context, candidates, i);
                    if (candidate && proj_concatoperation_get_step_count(context, candidate) == 2) {
                        PJ* first = proj_concatoperation_get_step(context, candidate, 0);
                        PJ* second = proj_concatoperation_get_step(context, candidate, 1);
                        // The first step is EPSG:5239 run backwards, which
                        // PROJ names by the authority "INVERSE(EPSG)".
                        if (first && second && HasId(first, "INVERSE(EPSG)", HelmertCode)
                            && HasId(second, "EPSG", ConversionCode)) {
                            chosen = candidate;
                            candidate = nullptr;
                        }
                        proj_destroy(first);
                        proj_destroy(second);
                    }
                    proj_destroy(candidate);
                }
                proj_list_destroy(candidates);
                proj_operation_factory_context_destroy(factory);
                if (!chosen && lastLog.empty())
                    error = "Databáze PROJ neobsahuje transformaci EPSG:5239 do EPSG:5514; "
                            "souřadnice WGS 84 nelze převést.";
            }
        }
        proj_destroy(helmert);
        proj_destroy(target);
        proj_destroy(source);
        return chosen;
    }

    // The operation of this EPSG code, kept only when it goes from the
    // geographic system `source` to `target` as the code says.
    PJ* CreateByCode(const char* code, std::string_view source, std::string_view target)
    {
        PJ* op = proj_create_from_database(context, "EPSG", code, PJ_CATEGORY_COORDINATE_OPERATION, 0,
                                           nullptr);
        if (!op)
            return nullptr;
        PJ* from = proj_get_source_crs(context, op);
        PJ* to = proj_get_target_crs(context, op);
        const bool matches = from && to && HasId(from, "EPSG", source) && HasId(to, "EPSG", target);
        proj_destroy(from);
        proj_destroy(to);
        if (!matches) {
            proj_destroy(op);
            return nullptr;
        }
        return op;
    }

    bool Within(double latitude, double longitude) const
    {
        return latitude >= south && latitude <= north && longitude >= west && longitude <= east;
    }

    std::string Failure(std::string_view what)
    {
        std::string text(what);
        const int code = proj_errno(operation);
        if (code != 0) {
            const char* reason = proj_context_errno_string(context, code);
            if (reason)
                text += " (PROJ: " + OneLine(reason) + ")";
        }
        text += ".";
        proj_errno_reset(operation);
        return text;
    }
};

// Each thread's session lives on the heap behind a thread key, whose
// destructor frees it when the thread ends.  Not a thread_local object:
// MinGW's emulated thread-local storage is freed before the destructors of
// such objects run, which then read freed memory and hand PROJ a context
// that is none.
pthread_key_t SessionKey()
{
    static const pthread_key_t key = [] {
        pthread_key_t made{};
        pthread_key_create(&made, [](void* session) { delete static_cast<Session*>(session); });
        return made;
    }();
    return key;
}

// The operations every thread's session is cloned from, made on the first
// call of any thread and made again while they are missing.  Guarded by
// ModelLock: PROJ objects are for one thread at a time, and the clones share
// the model's description of the operation.  Never destroyed, so no thread
// ending after the program's exit clones from a freed model.
std::mutex ModelLock;

Session& Model()
{
    static Session* const model = new Session;
    return *model;
}

Session* ThreadSessionIfAny() { return static_cast<Session*>(pthread_getspecific(SessionKey())); }

Session& ThisThreadSession()
{
    Session* session = ThreadSessionIfAny();
    if (!session) {
        session = new Session;
        pthread_setspecific(SessionKey(), session);
    }
    if (!session->operation) {
        const std::lock_guard<std::mutex> lock(ModelLock);
        Session& model = Model();
        if (!model.operation)
            model.SetUp();
        session->SetUpFrom(model);
    }
    return *session;
}

/// Whether PROJ gave both numbers of a transformed point: it marks one it
/// could not transform with HUGE_VAL, and no non-finite number is a place.
bool Transformed(const PJ_COORD& c)
{
    return std::isfinite(c.v[0]) && std::isfinite(c.v[1]) && c.v[0] != HUGE_VAL && c.v[1] != HUGE_VAL;
}

/// Whether this thread's pinned operation was made; if not, why not in
/// `error`.
bool Opened(const Session& session, std::string& error)
{
    if (session.operation)
        return true;
    error = session.error;
    return false;
}

double RoundToTenthMillimetre(double metres)
{
    return std::round(metres * 1e4) / 1e4;
}

} // namespace

ToPlane Wgs84ToSjtsk(Wgs84Point point)
{
    ToPlane result;
    Session& session = ThisThreadSession();
    if (!Opened(session, result.error))
        return result;
    if (!std::isfinite(point.latitude) || !std::isfinite(point.longitude)
        || std::fabs(point.latitude) > 90) {
        result.error = "Zeměpisná šířka WGS 84 musí být v intervalu −90° až 90°.";
        return result;
    }
    PJ_COORD c = proj_coord(point.latitude, point.longitude, 0, 0);
    c = proj_trans(session.operation, PJ_FWD, c);
    const double easting = c.v[0], northing = c.v[1];
    if (!Transformed(c)) {
        result.error = session.Failure("Bod WGS 84 nelze převést do S-JTSK");
        return result;
    }
    // EPSG:5514 counts east and north; the program's Y grows westward and X
    // southward.
    result.point.y = RoundToTenthMillimetre(-easting);
    result.point.x = RoundToTenthMillimetre(-northing);
    result.withinAreaOfUse = session.Within(point.latitude, point.longitude);
    result.ok = true;
    return result;
}

ToWgs84 SjtskToWgs84(PlanePoint point)
{
    ToWgs84 result;
    Session& session = ThisThreadSession();
    if (!Opened(session, result.error))
        return result;
    if (!std::isfinite(point.y) || !std::isfinite(point.x)) {
        result.error = "Bod S-JTSK nelze převést do WGS 84.";
        return result;
    }
    PJ_COORD c = proj_coord(-point.y, -point.x, 0, 0);
    c = proj_trans(session.operation, PJ_INV, c);
    const double latitude = c.v[0], longitude = c.v[1];
    if (!Transformed(c)) {
        result.error = session.Failure("Bod S-JTSK nelze převést do WGS 84");
        return result;
    }
    result.point = {latitude, longitude};
    result.withinAreaOfUse = session.Within(latitude, longitude);
    result.ok = true;
    return result;
}

namespace {

// One geographic point through `op` (latitude and longitude in degrees, in
// the order of the systems' axes) in the direction given.
ToGeographic Through(Session& session, PJ* op, PJ_DIRECTION direction, double latitude,
                     double longitude, std::string_view missing, std::string_view failed)
{
    ToGeographic result;
    if (!Opened(session, result.error))
        return result;
    if (!op) {
        result.error = std::string(missing);
        return result;
    }
    if (!std::isfinite(latitude) || !std::isfinite(longitude) || std::fabs(latitude) > 90) {
        result.error = "Zeměpisná šířka musí být v intervalu −90° až 90°.";
        return result;
    }
    PJ_COORD c = proj_coord(latitude, longitude, 0, 0);
    c = proj_trans(op, direction, c);
    if (!Transformed(c)) {
        result.error = session.Failure(failed);
        return result;
    }
    result.latitude = c.v[0];
    result.longitude = c.v[1];
    result.ok = true;
    return result;
}

} // namespace

ToGeographic Wgs84ToBessel(Wgs84Point point)
{
    Session& session = ThisThreadSession();
    return Through(session, session.helmert, PJ_INV, point.latitude, point.longitude,
                   "Databáze PROJ neobsahuje transformaci EPSG:5239; souřadnice WGS 84 nelze převést.",
                   "Bod WGS 84 nelze převést na Besselův elipsoid");
}

ToGeographic BesselToPulkovo(double latitude, double longitude)
{
    Session& session = ThisThreadSession();
    const ToGeographic wgs84 =
        Through(session, session.helmert, PJ_FWD, latitude, longitude,
                "Databáze PROJ neobsahuje transformaci EPSG:5239; bod nelze převést do S-42.",
                "Bod nelze převést do WGS 84");
    if (!wgs84.ok)
        return wgs84;
    return Through(session, session.pulkovo, PJ_INV, wgs84.latitude, wgs84.longitude,
                   "Databáze PROJ neobsahuje transformaci EPSG:15998 (Pulkovo 1942(83) do WGS 84); "
                   "bod nelze převést do S-42.",
                   "Bod nelze převést do systému Pulkovo 1942(83)");
}

ToWgs84 BesselPointToWgs84(double latitude, double longitude)
{
    Session& session = ThisThreadSession();
    const ToGeographic w = Through(session, session.helmert, PJ_FWD, latitude, longitude,
                                   "Databáze PROJ neobsahuje transformaci EPSG:5239.",
                                   "Bod nelze převést do WGS 84");
    ToWgs84 result;
    result.ok = w.ok;
    result.error = w.error;
    result.point = {w.latitude, w.longitude};
    result.withinAreaOfUse = w.ok && session.Within(w.latitude, w.longitude);
    return result;
}

ToGeographic PulkovoToWgs84(double latitude, double longitude)
{
    Session& session = ThisThreadSession();
    return Through(session, session.pulkovo, PJ_FWD, latitude, longitude,
                   "Databáze PROJ neobsahuje transformaci EPSG:15998 (Pulkovo 1942(83) do WGS 84).",
                   "Bod Pulkovo 1942(83) nelze převést do WGS 84");
}

bool SjtskToWgs84(std::span<const PlanePoint> points, std::span<Wgs84Point> out)
{
    Session& session = ThisThreadSession();
    if (!session.operation || out.size() != points.size())
        return false;
    std::vector<PJ_COORD>& coords = session.coords;
    coords.resize(points.size());
    for (std::size_t i = 0; i < points.size(); ++i) {
        if (!std::isfinite(points[i].y) || !std::isfinite(points[i].x))
            return false;
        coords[i] = proj_coord(-points[i].y, -points[i].x, 0, 0);
    }
    if (proj_trans_array(session.operation, PJ_INV, coords.size(), coords.data()) != 0)
        return false;
    for (std::size_t i = 0; i < points.size(); ++i) {
        if (!Transformed(coords[i]))
            return false;
        out[i] = {coords[i].v[0], coords[i].v[1]};
    }
    return true;
}

std::string PinnedPipeline()
{
    Session& session = ThisThreadSession();
    if (!session.operation)
        return {};
    // The text is written from the description the clone shares with the model.
    const std::lock_guard<std::mutex> lock(ModelLock);
    const char* text = proj_as_proj_string(session.context, session.operation, PJ_PROJ_5, nullptr);
    return text ? text : std::string();
}

void ReleaseThreadSession()
{
    if (Session* session = ThreadSessionIfAny()) {
        pthread_setspecific(SessionKey(), nullptr);
        delete session;
    }
}

bool ThreadHasSession()
{
    const Session* session = ThreadSessionIfAny();
    return session && session->context;
}

} // namespace kladomer::datum
