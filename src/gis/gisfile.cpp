#include "gis/gisfile.h"

#include <sys/statvfs.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <atomic>
#include <cctype>
#include <filesystem>
#include <limits>
#include <memory>
#include <mutex>
#include <new>
#include <span>
#include <unordered_map>

#include <cpl_error.h>
#include <cpl_vsi.h>
#include <gdal_priv.h>
#include <ogrsf_frmts.h>
#include <sqlite3.h>

#include "export/fieldnames.h"
#include "export/gisformats.h"
#include "gis/gdalerrors.h"
#include "gis/gdalsession.h"
#include "gis/gpkgblob.h"
#include "gis/packedrtree.h"
#include "gis/partfiles.h"
#include "gis/uniquesheets.h"

namespace kladomer::gis {

namespace detail {

// Threads that arrive during the first registration wait in call_once until it is done. Open
// relies on this: it looks its driver up by name straight afterwards.
void RegisterDrivers()
{
    static std::once_flag once;
    std::call_once(once, [] { GDALAllRegister(); });
}

namespace {
// The handler QuietGdal installs. A later failure overwrites an earlier one, so what remains is
// the last message.
void CPL_STDCALL Collect(CPLErr level, CPLErrorNum, const char* message)
{
    // Warnings and debug messages are dropped. Finish takes a non-empty LastError as a failed
    // write, so letting warnings through would reject files that were written whole.
    if (level < CE_Failure)
        return;
    auto* collected = static_cast<std::string*>(CPLGetErrorHandlerUserData());
    if (collected && message)
        *collected = message;
}
} // namespace

QuietGdal::QuietGdal()
{
    // GDAL keeps the address of messages_ as the handler's user data until the pop, so the object
    // must stay where it is; this is why it cannot be copied.
    CPLPushErrorHandlerEx(Collect, &messages_);
}

QuietGdal::~QuietGdal()
{
    // Pops the top handler of this thread, so QuietGdal objects must end in reverse order of their
    // creation, as local variables do. With two nested, messages reach the inner one.
    CPLPopErrorHandler();
}

std::string QuietGdal::LastError() const { return messages_; }

std::string QuietGdal::Reason(const std::string& path, bool writing) const
{
    return ReasonSuffix(messages_, path, writing);
}

} // namespace detail

namespace {

/// A feature of `definition`.  GDAL's constructor leaves a feature without
/// its fields when their memory cannot be had, and its setters then write
/// through nothing; its factory gives no feature then, which is taken here
/// for what it is, memory run out.
std::unique_ptr<OGRFeature> NewFeature(OGRFeatureDefn* definition)
{
    std::unique_ptr<OGRFeature> feature(OGRFeature::CreateFeature(definition));
    if (!feature)
        throw std::bad_alloc();
    return feature;
}

using detail::QuietGdal;
using sheetexport::PointResult;
using sheetexport::Ring;
using sheetexport::RingCrs;
namespace field = sheetexport::field;

std::string Lower(std::string text)
{
    // The cast to unsigned char matters: std::tolower is undefined for the negative values a plain
    // char may hold in UTF-8 text.
    for (char& c : text)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

using gisformats::FormatOfDriver;
using gisformats::GisFormat;

/// The field of a sheet whose frame lies beyond the Křovák projection's band
/// and reached WGS 84 through the territory's datum shift used far from it
/// (MakeDistantRing), and of a point placed so: 1 there, 0 for the others
/// with a geometry, none without.
constexpr const char* ApproximateValue = "approx";

/// A run ready to be written: its records, its rings and its point.
struct PreparedRun {
    PointResult result;
    std::vector<std::shared_ptr<const Ring>> rings; ///< one per sheet of `result`
    std::vector<bool> distant; ///< per sheet: its ring through MakeDistantRing
    bool pointDistant = false; ///< the point placed through DistantBesselToWgs84
    std::optional<sheetexport::RingVertex> point;
    bool hasPoint = true; ///< false for the sheets of a designation or an area
    /// The features of the sheets (one per sheet, null where the writer
    /// makes it itself) and of the point, made on the computing thread so
    /// that the writing thread only hands them to the driver.
    std::vector<std::unique_ptr<OGRFeature>> features;
    std::unique_ptr<OGRFeature> pointFeature;
    /// The bounds of each feature's geometry (west, east, south, north).
    std::vector<std::array<double, 4>> bounds;
    std::array<double, 4> pointBounds{};
    /// For a GeoPackage, in place of the features: each sheet's row (empty
    /// where the writer makes it itself) and the point's, as RowBuilder
    /// lays them out for the layer's statement.
    std::vector<std::string> rows;
    std::string pointRow;
    std::size_t featureBytes = 0; ///< what the features hold, about
};

/// The most bytes of features the computing threads make ahead of the
/// writing thread; of a GeoPackage's rows, which its writing thread takes
/// faster than GDAL takes features, as many as the runs in flight at
/// --jobs=8 make.
constexpr std::size_t FeaturesAheadBytes = std::size_t(64) << 20, RowsAheadBytes = std::size_t(128) << 20;

/// The indexes of a layer's fields by the names the writer gave them, found
/// by the name's own storage (the field names are constants): a feature's
/// fields set without a search of the layer's names each.
class FieldIndexes {
public:
    void Add(std::string_view name, int index) { byName_.emplace_back(name.data(), index); }
    /// The field's index, -1 for a field the layer does not have.
    int operator()(std::string_view name) const
    {
        for (const auto& [storage, index] : byName_)
            if (storage == name.data())
                return index;
        return -1;
    }

private:
    std::vector<std::pair<const char*, int>> byName_;
};

/// The spatial index of a GeoPackage layer, packed at the end from the
/// bounds of the features written (detail::PackIndex) rather than grown a
/// feature at a time.  The index's table is made empty when the layer is
/// (GDAL's own), its triggers, which would insert each feature, are taken
/// off until it is filled and then put back as they were.
struct PackedLayerIndex {
    GDALDataset* dataset = nullptr;
    OGRLayer* layer = nullptr;
    std::string table;                 ///< the index's table, rtree_<layer>_<geometry column>
    std::vector<std::string> triggers; ///< their statements, to make them again
    std::size_t nodeBytes = 0;         ///< SQLite's node size for the table
    std::vector<detail::IndexEntry> entries;
    /// More features than PackedIndexEntries: their bounds are not held,
    /// and SQLite fills the index from the layer at the end, as GDAL does.
    bool filledBySqlite = false;
};

/// A feature of a GeoPackage layer as its statement takes it, in one
/// buffer: the geometry's blob, then each field in the layer's order, null,
/// a whole number, a real number or a text.  Set as an OGRFeature's fields
/// are set, with the same conversions to the field's type.
class RowBuilder {
public:
    explicit RowBuilder(const std::vector<OGRFieldType>& types) : types_(types), slots_(types.size()) {}

    void SetField(int index, int value) { SetField(index, static_cast<GIntBig>(value)); }
    void SetField(int index, GIntBig value)
    {
        Slot& slot = slots_[static_cast<std::size_t>(index)];
        if (types_[static_cast<std::size_t>(index)] == OFTReal) {
            slot = {Kind::Real, 0, static_cast<double>(value), {}};
            return;
        }
        // A 32-bit field holds the value as OGRFeature keeps it: clamped.
        if (types_[static_cast<std::size_t>(index)] == OFTInteger)
            value = std::clamp<GIntBig>(value, std::numeric_limits<int>::min(), std::numeric_limits<int>::max());
        slot = {Kind::Whole, value, 0, {}};
    }
    void SetField(int index, double value) { slots_[static_cast<std::size_t>(index)] = {Kind::Real, 0, value, {}}; }
    void SetField(int index, const char* value)
    {
        slots_[static_cast<std::size_t>(index)] = {Kind::Text, 0, 0, std::string(value)};
    }

    /// The row: `blob` (the geometry; empty for none) and the fields set.
    std::string Take(const std::string& blob)
    {
        std::size_t size = 4 + blob.size();
        for (const Slot& slot : slots_)
            size += 1 + (slot.kind == Kind::Text ? 4 + slot.text.size() : slot.kind == Kind::Null ? 0 : 8);
        std::string row;
        row.reserve(size);
        Put(row, static_cast<std::uint32_t>(blob.size()));
        row += blob;
        for (const Slot& slot : slots_) {
            row += static_cast<char>(slot.kind);
            if (slot.kind == Kind::Whole)
                Put(row, static_cast<std::int64_t>(slot.whole));
            else if (slot.kind == Kind::Real)
                Put(row, slot.real);
            else if (slot.kind == Kind::Text) {
                Put(row, static_cast<std::uint32_t>(slot.text.size()));
                row += slot.text;
            }
        }
        return row;
    }

    enum class Kind : char { Null, Whole, Real, Text };

    template <typename T>
    static void Put(std::string& out, T value)
    {
        char bytes[sizeof(T)];
        std::memcpy(bytes, &value, sizeof(T));
        out.append(bytes, sizeof(T));
    }
    template <typename T>
    static T Get(const char*& at)
    {
        T value;
        std::memcpy(&value, at, sizeof(T));
        at += sizeof(T);
        return value;
    }

private:
    struct Slot {
        Kind kind = Kind::Null;
        GIntBig whole = 0;
        double real = 0;
        std::string text;
    };
    const std::vector<OGRFieldType>& types_;
    std::vector<Slot> slots_;
};

/// A GeoPackage layer whose features go to its table through a statement
/// of our own on the connection GDAL made the file with: the writing
/// thread binds the fields and the geometry's blob made on a computing
/// thread, and SQLite inserts them; no feature of GDAL's on the way.  The
/// layer's extent and count, which GDAL keeps of the features it writes
/// itself, are written at the end (FinishDirectLayers).
struct DirectLayer {
    OGRLayer* layer = nullptr;
    /// The statements that insert 1, 2, … rows at once, made when first
    /// needed from `insertHead` and one `insertValues` a row.
    std::vector<sqlite3_stmt*> inserts;
    std::string insertHead, insertValues;
    std::vector<OGRFieldType> types; ///< of the fields, bound in their order after the geometry
    std::int32_t srsId = 0;
    bool hasExtent = false;
    std::array<double, 4> extent{}; ///< west, east, south, north of the geometries written
    GIntBig* written = nullptr;     ///< the layer's counts in the writer's tables
    GIntBig* drawn = nullptr;
    PackedLayerIndex* index = nullptr; ///< the layer's packed index
    /// GDAL's triggers that count the layer's features in
    /// gpkg_ogr_contents, one update per feature: taken off at the first
    /// feature, and put back after the count is written, as GDAL does for
    /// its own.  A layer that gets no feature keeps them, and its count
    /// stays unknown, as GDAL leaves it.
    std::vector<std::pair<std::string, std::string>> countTriggers; ///< name, statement
    bool countTriggersOff = false;
};

/// The most features a layer's index is packed for; beyond, the memory the
/// bounds would take (some 60 bytes a feature at the end) is not spent.
constexpr std::size_t PackedIndexEntries = 4'000'000;

/// One file being written under a temporary name, and the name it gets.
/// The temporary name is the target's folder, a dot, the target's name,
/// ".part", the process and a serial number, then the driver's own
/// extension (so that a driver never takes the name for a folder): every
/// part the driver makes starts with `temporaryStem` and a dot, and the file whose
/// name is `temporaryPath` takes the target's name as it was given.
struct PendingFile {
    GDALDataset* dataset = nullptr;
    std::string temporaryStem; ///< the temporary path without the driver's extension (absolute)
    std::string temporaryPath; ///< the main part: temporaryStem and the driver's extension
    std::string target;        ///< the name the main part takes
    std::string finalStem;     ///< the target less the driver's extension: the name of the other parts
    std::vector<std::string> files; ///< what the dataset is made of
    std::vector<std::pair<std::string, OGRLayer*>> layers; ///< the layers made in it, by name
};

class GisWriter final : public sheetexport::SheetWriter {
public:
    GisWriter(std::string path, std::string driver, RingCrs crs, const GisFileOptions& options)
        : path_(std::move(path)), driverName_(std::move(driver)), crs_(crs), options_(options)
    {
    }
    // A writer dropped before Finish succeeds leaves no temporary files behind; after a success
    // files_ is empty and there is nothing to discard.
    ~GisWriter() override { Discard(); }

    /// Creates the file(s) and the layers; the reason when it cannot.
    std::string Open();

    bool NeedsWgs84() const override { return crs_ == RingCrs::Wgs84; }

    void AppendRun(const PointResult& result, std::string& out) const override;
    void AppendSheets(const PointResult& result, std::string& out) const override;
    std::string_view Next(std::string_view output) override;
    std::optional<std::string> Finish() override;
    bool Failed() const override { return !error_.empty(); }

private:
    bool dxf() const { return driverName_ == "DXF"; }
    std::string Create(const std::string& finalPath, PendingFile& file);
    /// Whether `path` ends in an extension of the driver (.json and
    /// .geojson for GeoJSON; either case).
    bool HasDriverExtension(const std::string& path) const { return DriverForFileName(path) == driverName_; }
    OGRLayer* CreateLayer(PendingFile& file, const char* name, OGRwkbGeometryType type, bool sheets);
    void Write(PreparedRun& run);
    /// A sheet of `run`, or of a --unique file with its `lines` ("1-3,7")
    /// and their `count`; `distant`: its ring placed far from the territory.
    void WriteSheet(const SheetRecord& sheet, const std::shared_ptr<const Ring>& ring, bool distant,
                    const PointResult* run, const std::string* lines = nullptr, long count = 0);
    void WritePoint(const PreparedRun& run);
    /// The feature of a sheet in the sheets layer, fields and frame; null
    /// when it has no geometry and the driver keeps none without (the
    /// writer refuses it).  Made on any thread: it reads the layer's
    /// definition only.
    std::unique_ptr<OGRFeature> SheetFeature(const SheetRecord& sheet, const std::shared_ptr<const Ring>& ring,
                                             bool distant, const PointResult* run, const std::string* lines,
                                             long count) const;
    /// The fields of a sheet's feature set on `target` (an OGRFeature or a
    /// RowBuilder); `drawn`: the sheet has a frame.
    template <class Target>
    void SetSheetFields(Target& target, const SheetRecord& sheet, bool drawn, bool distant, const PointResult* run,
                        const std::string* lines, long count) const;
    template <class Target>
    void SetPointFields(Target& target, const PreparedRun& run) const;
    /// A sheet's row for the GeoPackage's statement (SheetFeature's
    /// fields and frame), with the frame's bounds in `bounds`; empty when
    /// the sheet has no feature.
    std::string SheetRow(const SheetRecord& sheet, const std::shared_ptr<const Ring>& ring, bool distant,
                         const PointResult* run, const std::string* lines, long count,
                         std::array<double, 4>& bounds) const;
    std::string PointRow(const PreparedRun& run, std::array<double, 4>& bounds) const;
    /// The feature of the run's point in the points layer, on any thread;
    /// null as SheetFeature's.
    std::unique_ptr<OGRFeature> PointFeature(const PreparedRun& run) const;
    /// Makes the features of `run` where the writing thread would make them
    /// the same way: every layer there, no DXF entities, no --unique sheets.
    void MakeFeatures(PreparedRun& run) const;
    /// Whether the driver holds a feature without geometry: FlatGeobuf
    /// leaves it out without a word, so a file that would lose one is
    /// refused instead.
    bool KeepsRecordsWithoutGeometry() const;
    void RefuseWithoutGeometry(const std::string& what);
    OGRGeometry* Polygon(const Ring& ring) const;
    bool Check(OGRErr error, const char* what);
    /// Writes `feature` to `layer`, counting it; false once anything failed.
    /// `bounds`: the geometry's bounds when known already (west, east,
    /// south, north).
    bool Add(OGRLayer* layer, OGRFeature& feature, const char* what, const std::array<double, 4>* bounds = nullptr);
    /// Reads the closed files back: a driver that meets a full disk may
    /// close a file short without saying so.
    void CheckWrittenFiles();
    /// Sets the error when a write to the parts of `file` failed.
    bool WritesHeld(const PendingFile& file);
    void Discard();
    /// Frees the runs prepared and not written, with their features.
    void DropPrepared();
    /// A GeoPackage layer's spatial index made empty, to be packed at the
    /// end; the reason when it cannot be.
    std::string StartPackedIndex(GDALDataset* dataset, OGRLayer* layer);
    /// Fills the packed indexes and puts their triggers back; false (and
    /// the error set) when that failed.
    bool FinishPackedIndexes();
    /// Fills a packed index through SQLite's own interface: its nodes, parents
    /// and leaves bound to prepared statements, no text to parse; false (and
    /// the error set) when that failed.
    bool FillPackedIndex(PackedLayerIndex& index);
    /// The statement that inserts the features of a GeoPackage layer; the
    /// reason when it cannot be made.
    std::string StartDirectLayer(OGRLayer* layer, DirectLayer& direct);
    DirectLayer* DirectOf(const OGRLayer* layer)
    {
        if (!db_)
            return nullptr;
        return layer == directSheets_.layer ? &directSheets_ : layer == directPoints_.layer ? &directPoints_ : nullptr;
    }
    /// Inserts `row` (RowBuilder's), whose geometry has `bounds` (west,
    /// east, south, north), into the table of `direct`, counting it as Add
    /// does.
    bool Insert(DirectLayer& direct, const std::string& row, const std::array<double, 4>& bounds, const char* what);
    /// A row and its geometry's bounds, for InsertRows.
    struct DirectRow {
        const std::string* row;
        const std::array<double, 4>* bounds;
    };
    /// Inserts `rows` (no more than MostRowsAStatement) by one statement:
    /// SQLite's work for a statement, the layer's next id among it, is
    /// then done once for them all.
    bool InsertRows(DirectLayer& direct, std::span<const DirectRow> rows, const char* what);
    static constexpr std::size_t MostRowsAStatement = 64;
    /// Writes the extents, counts and time stamps of the directly written
    /// layers, as GDAL does for its own, and lets their statements go;
    /// false (and the error set) when that failed.
    bool FinishDirectLayers();
    void EndDirectLayers();
    void Prepare(std::unique_ptr<PreparedRun> run, std::string& out) const;
    /// The rings of the run's sheets in the file's system.
    void AddRings(PreparedRun& run) const;
    /// The ring of `sheet` in the file's system, or none; `distant` says
    /// that it was placed far from the territory, through the datum shift.
    std::shared_ptr<const Ring> RingOf(const SheetRecord& sheet, bool& distant) const;

    std::string path_, driverName_;
    RingCrs crs_;
    GisFileOptions options_;
    GDALDriver* driver_ = nullptr;
    OGRSpatialReference srs_;
    std::vector<PendingFile> files_;
    OGRLayer* sheets_ = nullptr;
    OGRLayer* points_ = nullptr;
    /// The layers' definitions, taken once on the writing thread for the
    /// computing threads' features (null: no features made there).
    OGRFeatureDefn* sheetsDefinition_ = nullptr;
    OGRFeatureDefn* pointsDefinition_ = nullptr;
    FieldIndexes sheetFields_, pointFields_;
    bool transaction_ = false;
    /// The points wait for the end where the file takes the features of
    /// one layer after those of the other only (KML).
    bool pointsAtEnd_ = false;
    std::vector<PreparedRun> waitingPoints_;
    /// Features written to each layer, and those of them with a geometry
    /// (all that GDAL's plain KML reader reads back).
    std::unordered_map<const OGRLayer*, GIntBig> written_, drawn_;
    std::vector<PackedLayerIndex> packedIndexes_;
    /// A GeoPackage's connection, and its two layers written through it
    /// (db_ null: every feature through GDAL).
    sqlite3* db_ = nullptr;
    DirectLayer directSheets_, directPoints_;
    std::string error_;
    /// `error_` says what failed but not yet why: GDAL's reason follows.
    bool needsReason_ = false;
    /// The sheets of a --unique file until the end; their scratch file is
    /// a part of the first file.
    std::unique_ptr<detail::UniqueSheets> unique_;

    // Runs prepared on the computing threads, waiting for Next.
    mutable std::mutex mutex_;
    mutable std::unordered_map<std::uint64_t, std::unique_ptr<PreparedRun>> prepared_;
    /// Runs written, their memory left to a computing thread to free.
    mutable std::vector<std::unique_ptr<PreparedRun>> spent_;
    mutable std::atomic<std::uint64_t> nextToken_{1};
    /// The bytes of the features made ahead of the writing thread and not
    /// yet written; beyond FeaturesAheadBytes (RowsAheadBytes) a run
    /// leaves its features to the writing thread, so that the memory of the
    /// runs in flight stays bounded however many threads compute.
    mutable std::atomic<std::size_t> featureBytesAhead_{0};
};

/// A path of the program's (UTF-8 text) as the file system's, and back:
/// on Windows std::filesystem would otherwise read and write the text in
/// the ANSI code page and lose a Czech name.
std::filesystem::path FsPath(const std::string& utf8)
{
    return std::filesystem::path(std::u8string(utf8.begin(), utf8.end()));
}

std::string Utf8(const std::filesystem::path& path)
{
    const std::u8string text = path.u8string();
    return std::string(text.begin(), text.end());
}

/// The extension GDAL's driver gives its files.
std::string DriverExtension(const std::string& driver)
{
    const GisFormat* format = FormatOfDriver(driver);
    return format ? std::string(format->extensions.front()) : std::string();
}

/// What keeps `path` from being a target: a folder that is not there, an
/// existing name that is not a regular file (a folder, a device such as
/// /dev/full, a pipe).
std::string TargetProblem(const std::string& path)
{
    std::error_code failure;
    const std::filesystem::path folder = FsPath(path).parent_path();
    if (!folder.empty() && !std::filesystem::is_directory(folder, failure))
        return "soubor " + path + " nelze vytvořit: "
               + std::strerror(std::filesystem::exists(folder, failure) ? ENOTDIR : ENOENT);
    const auto status = std::filesystem::status(FsPath(path), failure);
    if (failure || !std::filesystem::exists(status) || std::filesystem::is_regular_file(status))
        return {};
    if (std::filesystem::is_directory(status))
        return "soubor " + path + " nelze zapsat: " + std::strerror(EISDIR);
    return "soubor " + path + " nelze zapsat: není obyčejný soubor";
}

/// Removes the parts that an earlier file of the stem had and the new one
/// has not (a Shapefile's spatial index .qix, which points at the old
/// records), as deleting the layer before writing it anew does.
void RemoveStaleParts(const std::string& finalStem, const std::vector<std::string>& kept, const std::string& driver)
{
    const GisFormat* format = FormatOfDriver(driver);
    if (!format || format->partEndings.empty())
        return;
    const std::span<const std::string_view>* parts = &format->partEndings;
    const std::filesystem::path stem = FsPath(finalStem);
    const std::filesystem::path folder = stem.parent_path().empty() ? "." : stem.parent_path();
    const std::string prefix = Utf8(stem.filename());
    std::error_code failure;
    std::vector<std::filesystem::path> stale;
    for (const auto& entry : std::filesystem::directory_iterator(folder, failure)) {
        const std::string name = Utf8(entry.path().filename());
        if (!name.starts_with(prefix + "."))
            continue;
        std::string tail = name.substr(prefix.size());
        for (char& c : tail)
            c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        const bool part = std::find(parts->begin(), parts->end(), tail) != parts->end();
        const bool fresh = std::any_of(kept.begin(), kept.end(), [&](const std::string& k) {
            return FsPath(k).filename() == entry.path().filename();
        });
        if (part && !fresh)
            stale.push_back(entry.path());
    }
    for (const auto& path : stale)
        std::filesystem::remove(path, failure);
}

std::string StemOf(const std::string& path)
{
    const std::filesystem::path p = FsPath(path);
    return Utf8(p.parent_path() / p.stem());
}

std::string ExtensionOf(const std::string& path) { return Utf8(FsPath(path).extension()); }

std::string WithoutGeometryReason(const std::string& driver)
{
    return "formát " + driver + " neukládá záznamy bez geometrie a žádný se nesmí ztratit; zvolte jiný formát, "
           "například GeoPackage (.gpkg)";
}

std::string GisWriter::Create(const std::string& finalPath, PendingFile& file)
{
    if (std::string problem = TargetProblem(finalPath); !problem.empty())
        return problem;
    const std::filesystem::path target = FsPath(finalPath);
    std::error_code failure;
    std::filesystem::path folder = std::filesystem::absolute(target, failure).parent_path();
    if (failure || target.filename().empty())
        return "soubor " + finalPath + " nelze vytvořit: chybí jméno souboru";
    static std::atomic<int> serial{0};
    const std::string extension = DriverExtension(driverName_);
    file.target = finalPath;
    file.finalStem = HasDriverExtension(finalPath) ? StemOf(finalPath) : finalPath;
    file.temporaryStem = Utf8(folder / FsPath("." + Utf8(target.filename()) + ".part" + std::to_string(getpid()) + "-"
                                              + std::to_string(serial++)));
    file.temporaryPath = file.temporaryStem + extension;
    QuietGdal quiet;
    char** creation = nullptr;
    if (driverName_ == "KML")
        creation = CSLSetNameValue(creation, "NameField", std::string(field::Sheet).c_str());
    // A GeoPackage in SQLite's largest pages: a sheet's row (some 1.7 KB)
    // then costs SQLite a sixteenth of the page handling it costs in the
    // 4 KB pages GDAL makes, on the one thread that inserts them.  Pragmas
    // the user gave GDAL come after, and win.
    const bool pages = driverName_ == "GPKG";
    std::string pragmas;
    if (pages) {
        const char* given = CPLGetConfigOption("OGR_SQLITE_PRAGMA", nullptr);
        pragmas = std::string("page_size=65536") + (given && *given ? std::string(",") + given : std::string());
        CPLSetThreadLocalConfigOption("OGR_SQLITE_PRAGMA", pragmas.c_str());
    }
    file.dataset = driver_->Create(detail::PartPath(file.temporaryPath).c_str(), 0, 0, 0, GDT_Unknown, creation);
    if (pages)
        CPLSetThreadLocalConfigOption("OGR_SQLITE_PRAGMA", nullptr);
    CSLDestroy(creation);
    if (!file.dataset)
        return "soubor " + finalPath + " nelze vytvořit" + quiet.Reason(finalPath);
    return {};
}

OGRLayer* GisWriter::CreateLayer(PendingFile& file, const char* name, OGRwkbGeometryType type, bool sheets)
{
    QuietGdal quiet;
    char** options = nullptr;
    if (driverName_ == "ESRI Shapefile")
        options = CSLSetNameValue(options, "ENCODING", "UTF-8");
    // The spatial index is made empty at once and packed at the end
    // (StartPackedIndex), not left to GDAL to grow at the close.
    if (driverName_ == "GPKG")
        options = CSLSetNameValue(options, "SPATIAL_INDEX", "NO");
    if (driverName_ == "GeoJSON") {
        if (crs_ == RingCrs::Wgs84)
            options = CSLSetNameValue(options, "RFC7946", "YES");
        options = CSLSetNameValue(options, "WRITE_NAME", "NO");
    }
    if (driverName_ == "CSV") {
        options = CSLSetNameValue(options, "GEOMETRY", "AS_WKT");
        // The types of the fields in a .csvt and the coordinate system in a
        // .prj beside the file, read by GDAL and the GIS programs on it.
        options = CSLSetNameValue(options, "CREATE_CSVT", "YES");
    }
    // A DXF polygon is a closed polyline per ring, not a hatched area.
    if (dxf())
        CPLSetThreadLocalConfigOption("DXF_WRITE_HATCH", "FALSE");
    // FlatGeobuf keeps the features in a scratch file until it writes the
    // spatial index, named after the file and put in CPL_TMPDIR (else the
    // current folder): beside the file, through the checked file system,
    // so that its writes are checked and a signal removes it too.
    const bool flatGeobuf = driverName_ == "FlatGeobuf";
    if (flatGeobuf)
        CPLSetThreadLocalConfigOption(
            "CPL_TMPDIR", detail::PartPath(Utf8(FsPath(file.temporaryStem).parent_path())).c_str());
    OGRLayer* layer = file.dataset->CreateLayer(name, &srs_, dxf() ? wkbUnknown : type, options);
    if (flatGeobuf)
        CPLSetThreadLocalConfigOption("CPL_TMPDIR", nullptr);
    if (dxf())
        CPLSetThreadLocalConfigOption("DXF_WRITE_HATCH", nullptr);
    CSLDestroy(options);
    if (!layer) {
        error_ = "vrstvu " + std::string(name) + " souboru " + path_ + " nelze vytvořit" + quiet.Reason(path_);
        return nullptr;
    }
    file.layers.emplace_back(name, layer);
    if (dxf())
        return layer; // a DXF file has its own fixed fields: the layer and the text
    const auto add = [&](std::string_view fieldName, OGRFieldType t, int width = 0, OGRFieldSubType sub = OFSTNone) {
        OGRFieldDefn definition(std::string(fieldName).c_str(), t);
        definition.SetWidth(width);
        // A Shapefile's table writes a real number with exactly this many
        // decimals (none unless told): 15 keep a frame's degrees to far below
        // a millimetre and leave seven digits before the point for S-JTSK.
        if (t == OFTReal)
            definition.SetPrecision(15);
        definition.SetSubType(sub);
        if (error_.empty() && layer->CreateField(&definition) != OGRERR_NONE)
            error_ = "pole " + std::string(fieldName) + " souboru " + path_ + " nelze vytvořit" + quiet.Reason(path_);
        (sheets ? sheetFields_ : pointFields_)
            .Add(fieldName, layer->GetLayerDefn()->GetFieldIndex(std::string(fieldName).c_str()));
    };
    // Widths for the Shapefile's table (254 bytes at most); other drivers
    // take text of any length.
    const bool unique = sheets && options_.unique;
    if (unique) {
        add(field::Lines, OFTString, 254);
        add(field::Count, OFTInteger);
    } else {
        add(field::Line, OFTInteger);
        add(field::Input, OFTString, 254);
        if (options_.withPointId)
            add(field::PointId, OFTString, 254);
    }
    if (sheets) {
        add(field::Series, OFTString, 12);
        add(field::Scale, OFTInteger);
        add(field::Sheet, OFTString, 80);
        for (const auto name2 : field::Frame)
            add(name2, OFTReal, 24);
        add(ApproximateValue, OFTInteger, 1, OFSTBoolean);
        if (!unique) {
            add(field::Role, OFTString, 10);
            add(field::Direction, OFTString, 2);
        }
    } else {
        add(field::Outside, OFTInteger, 1, OFSTBoolean);
        for (const auto name2 : {field::SjtskY, field::SjtskX, field::BesselLatitude, field::BesselLongitude,
                                 field::BesselLongitudeFerro, field::Wgs84Latitude, field::Wgs84Longitude})
            add(name2, OFTReal, 24);
        add(ApproximateValue, OFTInteger, 1, OFSTBoolean);
    }
    return error_.empty() ? layer : nullptr;
}

std::string GisWriter::Open()
{
    detail::RegisterDrivers();
    QuietGdal quiet;
    driver_ = GetGDALDriverManager()->GetDriverByName(driverName_.c_str());
    if (!driver_ || !driver_->GetMetadataItem(GDAL_DCAP_VECTOR) || !driver_->GetMetadataItem(GDAL_DCAP_CREATE))
        return "ovladač GDAL " + driverName_ + " nezapisuje vektorová data";
    const int code = crs_ == RingCrs::Wgs84 ? 4326 : 5514;
    if (srs_.importFromEPSG(code) != OGRERR_NONE)
        return "souřadnicový systém EPSG:" + std::to_string(code) + " nelze založit (chybí data PROJ?)"
               + quiet.Reason();
    srs_.SetAxisMappingStrategy(OAMS_TRADITIONAL_GIS_ORDER);

    const GisFormat* format = FormatOfDriver(driverName_);
    const bool oneLayer = format ? format->layers != gisformats::Layers::Many
                                 : !driver_->GetMetadataItem(GDAL_DCAP_MULTIPLE_VECTOR_LAYERS);
    // A Shapefile is a set of files named by their stem and extensions:
    // without .shp there is no name for the set.
    if (driverName_ == "ESRI Shapefile" && Lower(ExtensionOf(path_)) != ".shp")
        return "soubor " + path_ + " nelze zapsat: Shapefile potřebuje jméno s příponou .shp";
    files_.emplace_back();
    if (std::string error = Create(path_, files_.back()); !error.empty())
        return error;
    if (oneLayer && !dxf()) {
        files_.emplace_back();
        // NAME_points.ext beside NAME.ext; NAME_points beside a name
        // without the driver's extension.
        const std::string pointsPath = HasDriverExtension(path_) ? StemOf(path_) + "_points" + ExtensionOf(path_)
                                                                 : path_ + "_points";
        if (std::string error = Create(pointsPath, files_.back()); !error.empty())
            return error;
    }
    // A file that takes the features of one layer after those of the other
    // only (KML) gets its points layer at the end.
    pointsAtEnd_ = files_.size() == 1 && !dxf() && !files_.front().dataset->TestCapability(ODsCRandomLayerWrite);
    sheets_ = CreateLayer(files_.front(), "sheets", wkbPolygon, true);
    if (!sheets_)
        return error_;
    if (!pointsAtEnd_) {
        points_ = dxf() ? sheets_ : CreateLayer(files_.back(), "points", wkbPoint, false);
        if (!points_)
            return error_;
    }
    if (driverName_ == "GPKG") {
        for (OGRLayer* layer : {sheets_, points_}) {
            if (!layer)
                continue;
            if (std::string error = StartPackedIndex(files_.front().dataset, layer); !error.empty())
                return error;
        }
        // The features go to the tables through our own statements where
        // GDAL hands out its connection to the file.
        db_ = static_cast<sqlite3*>(files_.front().dataset->GetInternalHandle("SQLITE_HANDLE"));
        for (const auto& [layer, direct] : {std::pair(sheets_, &directSheets_), std::pair(points_, &directPoints_)}) {
            if (!db_ || !layer)
                continue;
            if (std::string error = StartDirectLayer(layer, *direct); !error.empty())
                return error;
        }
    }
    for (PendingFile& file : files_)
        if (file.dataset->TestCapability(ODsCTransactions) && file.dataset->StartTransaction() == OGRERR_NONE)
            transaction_ = true;
    // The computing threads make the features of the layers whose
    // definitions no longer change: not a DXF file's entities, and not the
    // sheets of a --unique file, which are made at the end.
    if (!dxf()) {
        if (!options_.unique)
            sheetsDefinition_ = sheets_->GetLayerDefn();
        if (points_)
            pointsDefinition_ = points_->GetLayerDefn();
    }
    if (options_.unique)
        unique_ = std::make_unique<detail::UniqueSheets>(detail::PartPath(files_.front().temporaryStem + ".unique"));
    return {};
}

void GisWriter::AppendRun(const PointResult& result, std::string& out) const
{
    auto run = std::make_unique<PreparedRun>();
    run->result = result;
    run->rings.reserve(result.sheets.size());
    AddRings(*run);
    const PointRecord& p = result.point;
    if (crs_ == RingCrs::Epsg5514) {
        if (p.y && p.x)
            run->point = sheetexport::RingVertex{-*p.y, -*p.x};
    } else if (const auto w = sheetexport::PointInWgs84(p)) {
        run->point = sheetexport::RingVertex{w->longitude, w->latitude};
    } else if (result.wgs84Input) {
        run->point = sheetexport::RingVertex{result.wgs84Input->longitude, result.wgs84Input->latitude};
    } else if (p.latitude && p.longitudeFerro) {
        // A point far from the territory, placed as its sheets are.
        if (const auto placed = sheetexport::DistantBesselToWgs84(*p.latitude, *p.longitudeFerro)) {
            run->point = sheetexport::RingVertex{placed->longitude, placed->latitude};
            run->pointDistant = true;
        }
    }
    MakeFeatures(*run);
    Prepare(std::move(run), out);
}

void GisWriter::AppendSheets(const PointResult& result, std::string& out) const
{
    auto run = std::make_unique<PreparedRun>();
    run->result = result;
    run->hasPoint = false;
    run->rings.reserve(result.sheets.size());
    AddRings(*run);
    MakeFeatures(*run);
    Prepare(std::move(run), out);
}

void GisWriter::MakeFeatures(PreparedRun& run) const
{
    {
        std::vector<std::unique_ptr<PreparedRun>> spent;
        {
            std::lock_guard lock(mutex_);
            spent.swap(spent_);
        }
    }
    if ((!sheetsDefinition_ && !pointsDefinition_)
        || featureBytesAhead_.load(std::memory_order_relaxed) >= (db_ ? RowsAheadBytes : FeaturesAheadBytes))
        return;
    // A feature's fields and objects, and its vertices, with the
    // allocator's own share as measured on large batches; a GeoPackage's
    // row is its geometry's blob and the fields' values in one buffer.
    const std::size_t perFeature = db_ ? 512 : 2048, perVertex = db_ ? 16 : 32;
    run.featureBytes = perFeature;
    for (const auto& ring : run.rings)
        run.featureBytes += perFeature + (ring ? ring->size() * perVertex : 0);
    featureBytesAhead_ += run.featureBytes;
    if (sheetsDefinition_) {
        if (db_)
            run.rows.resize(run.result.sheets.size());
        else
            run.features.resize(run.result.sheets.size());
        run.bounds.resize(run.result.sheets.size());
        for (std::size_t i = 0; i < run.result.sheets.size(); ++i) {
            const SheetRecord& sheet = run.result.sheets[i];
            if (sheet.placeholder())
                continue;
            if (db_) {
                if (run.rings[i] || KeepsRecordsWithoutGeometry())
                    run.rows[i] = SheetRow(sheet, run.rings[i], run.distant[i], &run.result, nullptr, 0, run.bounds[i]);
                run.rings[i].reset();
                continue;
            }
            run.features[i] = SheetFeature(sheet, run.rings[i], run.distant[i], &run.result, nullptr, 0);
            if (const auto& ring = run.rings[i]; run.features[i] && ring && !ring->empty()) {
                std::array<double, 4> box{ring->front().x, ring->front().x, ring->front().y, ring->front().y};
                for (const auto& v : *ring) {
                    box[0] = std::min(box[0], v.x), box[1] = std::max(box[1], v.x);
                    box[2] = std::min(box[2], v.y), box[3] = std::max(box[3], v.y);
                }
                run.bounds[i] = box;
            }
            // The feature holds its own copy of the frame.
            if (run.features[i])
                run.rings[i].reset();
        }
    }
    if (pointsDefinition_ && run.hasPoint) {
        if (db_) {
            if (run.point || KeepsRecordsWithoutGeometry())
                run.pointRow = PointRow(run, run.pointBounds);
        } else {
            run.pointFeature = PointFeature(run);
            if (run.pointFeature && run.point)
                run.pointBounds = {run.point->x, run.point->x, run.point->y, run.point->y};
        }
    }
}

std::shared_ptr<const Ring> GisWriter::RingOf(const SheetRecord& sheet, bool& distant) const
{
    std::shared_ptr<const Ring> ring = sheet.placeholder() ? nullptr : sheetexport::SheetRing(sheet, crs_);
    // An IMW sheet far from the territory still has a place in WGS 84.
    distant = !ring && !sheet.placeholder() && crs_ == RingCrs::Wgs84 && sheet.geographicFrame && !sheet.pulkovo;
    if (distant) {
        if (auto placed = sheetexport::MakeDistantRing(*sheet.geographicFrame))
            ring = std::make_shared<const Ring>(std::move(*placed));
        else
            distant = false;
    }
    // A Pulkovo frame there has its WGS 84 ring through EPSG:15998, a
    // shift of the territory too: as approximate.
    if (ring && crs_ == RingCrs::Wgs84 && sheetexport::PulkovoFrameAbroad(sheet))
        distant = true;
    return ring;
}

void GisWriter::AddRings(PreparedRun& run) const
{
    for (const SheetRecord& sheet : run.result.sheets) {
        bool distant = false;
        run.rings.push_back(RingOf(sheet, distant));
        run.distant.push_back(distant);
    }
}

// The run waits for Next under a token, which is all `out` gets.
void GisWriter::Prepare(std::unique_ptr<PreparedRun> run, std::string& out) const
{
    // The atomic counter gives each run its own token, whichever thread prepares it.
    const std::uint64_t token = nextToken_++;
    {
        std::lock_guard lock(mutex_);
        prepared_.emplace(token, std::move(run));
    }
    // The token's eight bytes in the machine's own order, which is enough as Next reads them in
    // the same process. Two runs in one buffer make 16 bytes, and Next takes them one after the
    // other.
    out.append(reinterpret_cast<const char*>(&token), sizeof token);
}

std::string_view GisWriter::Next(std::string_view output)
{
    while (output.size() >= sizeof(std::uint64_t)) {
        std::uint64_t token;
        std::memcpy(&token, output.data(), sizeof token);
        output.remove_prefix(sizeof token);
        std::unique_ptr<PreparedRun> run;
        {
            std::lock_guard lock(mutex_);
            const auto found = prepared_.find(token);
            if (found == prepared_.end())
                continue;
            run = std::move(found->second);
            prepared_.erase(found);
        }
        featureBytesAhead_ -= run->featureBytes;
        if (error_.empty())
            Write(*run);
        // Freed by a computing thread (FreeSpent), not this one.
        std::lock_guard lock(mutex_);
        spent_.push_back(std::move(run));
    }
    return {};
}

bool GisWriter::Check(OGRErr error, const char* what)
{
    if (error != OGRERR_NONE && error_.empty()) {
        error_ = std::string(what) + " nelze zapsat do souboru " + path_;
        needsReason_ = true;
    }
    return error_.empty();
}

bool GisWriter::Add(OGRLayer* layer, OGRFeature& feature, const char* what, const std::array<double, 4>* bounds)
{
    // A Shapefile's table cuts a text longer than its field (254 bytes at
    // most) with no more than a warning, and a cut list of lines reads as
    // whole: such a text is refused with its length.
    if (driverName_ == "ESRI Shapefile" && error_.empty()) {
        const OGRFeatureDefn* definition = feature.GetDefnRef();
        for (int i = 0; i < definition->GetFieldCount(); ++i) {
            const OGRFieldDefn* f = definition->GetFieldDefn(i);
            if (f->GetType() != OFTString || f->GetWidth() <= 0 || !feature.IsFieldSetAndNotNull(i))
                continue;
            const std::size_t length = std::strlen(feature.GetFieldAsString(i));
            if (length <= static_cast<std::size_t>(f->GetWidth()))
                continue;
            const int sheet = definition->GetFieldIndex(std::string(field::Sheet).c_str());
            const std::string owner = sheet >= 0 && feature.IsFieldSetAndNotNull(sheet)
                                          ? " listu " + std::string(feature.GetFieldAsString(sheet))
                                          : std::string();
            error_ = "soubor " + path_ + " nelze zapsat: pole " + f->GetNameRef() + owner + " má "
                     + std::to_string(length) + " bajtů, tabulka Shapefile jich v poli udrží nejvýš "
                     + std::to_string(f->GetWidth()) + "; zvolte jiný formát, například GeoPackage (.gpkg)";
            return false;
        }
    }
    const OGRErr error = layer->CreateFeature(&feature);
    if (error == OGRERR_NONE) {
        ++written_[layer];
        if (const OGRGeometry* geometry = feature.GetGeometryRef()) {
            ++drawn_[layer];
            for (PackedLayerIndex& index : packedIndexes_) {
                if (index.layer != layer || index.filledBySqlite || geometry->IsEmpty())
                    continue;
                if (index.entries.size() >= PackedIndexEntries) {
                    index.filledBySqlite = true;
                    std::vector<detail::IndexEntry>().swap(index.entries);
                    continue;
                }
                std::array<double, 4> box{};
                if (bounds) {
                    box = *bounds;
                } else {
                    OGREnvelope envelope;
                    geometry->getEnvelope(&envelope);
                    box = {envelope.MinX, envelope.MaxX, envelope.MinY, envelope.MaxY};
                }
                index.entries.push_back(detail::MakeIndexEntry(feature.GetFID(), box[0], box[1], box[2], box[3]));
            }
        }
    }
    // A write that failed ends the file at once, whether the driver saw
    // it or not.
    for (const PendingFile& file : files_)
        if (!WritesHeld(file))
            return false;
    return Check(error, what);
}

bool GisWriter::WritesHeld(const PendingFile& file)
{
    if (!error_.empty())
        return false;
    int failure = detail::WriteFailure(file.temporaryStem + ".");
    if (!failure)
        failure = detail::WriteFailure(file.temporaryStem + "_"); // a driver's scratch file
    if (failure) {
        error_ = "soubor " + file.target + " nelze zapsat: " + std::strerror(failure);
        return false;
    }
    return true;
}

void GisWriter::CheckWrittenFiles()
{
    QuietGdal quiet;
    for (const PendingFile& file : files_) {
        // GDAL's KML reader holds the whole document in memory: a KML file
        // rests on its checked writes alone.
        if (driverName_ == "KML")
            continue;
        const std::string& temporary = file.temporaryPath;
        const char* const drivers[] = {driverName_.c_str(), nullptr};
        GDALDatasetUniquePtr back(GDALDataset::Open(detail::PartPath(temporary).c_str(),
                                                    GDAL_OF_VECTOR | GDAL_OF_READONLY, drivers));
        // GDAL's plain KML reader (under half of LIBKML's memory on a large
        // file) leaves out the placemarks without geometry, and a folder
        // without placemarks (the points of a designation or an area).
        const bool plainKml = driverName_ == "KML";
        bool whole = back != nullptr;
        if (whole && dxf()) {
            // Every frame, text and point an entity of the one layer.
            GIntBig expected = 0;
            for (const auto& [name, layer] : file.layers)
                expected += written_[layer];
            whole = back->GetLayerCount() == 1 && back->GetLayer(0)->GetFeatureCount(TRUE) == expected;
        } else if (whole) {
            for (const auto& [name, layer] : file.layers) {
                OGRLayer* read = file.layers.size() == 1 && back->GetLayerCount() == 1 ? back->GetLayer(0)
                                                                                        : back->GetLayerByName(name.c_str());
                if (!read && plainKml && drawn_[layer] == 0)
                    continue;
                const GIntBig count = read ? read->GetFeatureCount(TRUE) : -1;
                if (count != (plainKml ? drawn_[layer] : written_[layer])) {
                    whole = false;
                    break;
                }
            }
        }
        if (whole)
            continue;
        // The likely cause: no room left where the file went.
        struct statvfs room {};
        const std::string folder = Utf8(FsPath(temporary).parent_path());
        const bool full = ::statvfs(folder.empty() ? "." : folder.c_str(), &room) == 0
                          && room.f_bfree * room.f_frsize < 65536;
        error_ = "soubor " + path_ + " nelze zapsat: "
                 + (full ? std::string(std::strerror(ENOSPC)) : std::string("zapsaný soubor se nepřečte zpět celý"));
        return;
    }
}

OGRGeometry* GisWriter::Polygon(const Ring& ring) const
{
    // GDAL keeps a ring short, and a polygon without it, when their memory
    // cannot be had: that is no frame to write.
    auto line = std::make_unique<OGRLinearRing>();
    line->setNumPoints(static_cast<int>(ring.size()), false);
    if (line->getNumPoints() != static_cast<int>(ring.size()))
        throw std::bad_alloc();
    for (std::size_t i = 0; i < ring.size(); ++i)
        line->setPoint(static_cast<int>(i), ring[i].x, ring[i].y);
    auto polygon = std::make_unique<OGRPolygon>();
    if (polygon->addRingDirectly(line.get()) != OGRERR_NONE)
        throw std::bad_alloc();
    line.release();
    return polygon.release();
}

void GisWriter::WriteSheet(const SheetRecord& sheet, const std::shared_ptr<const Ring>& ring, bool distant,
                           const PointResult* run, const std::string* lines, long count)
{
    if (dxf()) {
        if (!ring)
            return; // a DXF file holds drawn frames only
        const std::unique_ptr<OGRFeature> feature = NewFeature(sheets_->GetLayerDefn());
        feature->SetField("Layer", std::string(SeriesName(sheet.series)).c_str());
        feature->SetGeometryDirectly(Polygon(*ring));
        if (!Add(sheets_, *feature, "rám listu"))
            return;
        // The designation as a text in the middle of the frame, a twentieth
        // of the frame's height tall.
        double x = 0, y = 0, south = ring->front().y, north = ring->front().y;
        for (std::size_t i = 0; i + 1 < ring->size(); ++i) {
            x += (*ring)[i].x, y += (*ring)[i].y;
            south = std::min(south, (*ring)[i].y), north = std::max(north, (*ring)[i].y);
        }
        const double n = static_cast<double>(ring->size() - 1);
        OGRFeature text(sheets_->GetLayerDefn());
        text.SetField("Layer", std::string(SeriesName(sheet.series)).c_str());
        text.SetField("Text", sheet.designation.c_str());
        std::string quoted;
        for (const char c : sheet.designation) {
            if (c == '"' || c == '\\')
                quoted += '\\';
            quoted += c;
        }
        char size[64];
        std::snprintf(size, sizeof size, "%.9g", (north - south) / 20);
        text.SetStyleString(("LABEL(f:\"Arial\",t:\"" + quoted + "\",s:" + size + "g,p:5)").c_str());
        text.SetGeometryDirectly(new OGRPoint(x / n, y / n));
        Add(sheets_, text, "označení listu");
        return;
    }
    if (!ring && !KeepsRecordsWithoutGeometry())
        return RefuseWithoutGeometry("list " + sheet.designation
                                     + (sheet.series == SheetSeries::Nomenclature
                                            ? " nemá rám"
                                            : " nemá v souřadnicovém systému souboru polohu"));
    if (DirectLayer* direct = DirectOf(sheets_)) {
        std::array<double, 4> bounds{};
        const std::string row = SheetRow(sheet, ring, distant, run, lines, count, bounds);
        Insert(*direct, row, bounds, "list");
        return;
    }
    std::unique_ptr<OGRFeature> made = SheetFeature(sheet, ring, distant, run, lines, count);
    Add(sheets_, *made, "list");
}

template <class Target>
void GisWriter::SetSheetFields(Target& target, const SheetRecord& sheet, bool drawn, bool distant,
                               const PointResult* run, const std::string* lines, long count) const
{
    const auto set = [&](std::string_view name, const auto& value) {
        if (const int index = sheetFields_(name); index >= 0)
            target.SetField(index, value);
    };
    if (lines) {
        set(field::Lines, lines->c_str());
        set(field::Count, static_cast<int>(count));
    } else {
        set(field::Line, static_cast<GIntBig>(run->line));
        set(field::Input, run->input.c_str());
        if (options_.withPointId)
            set(field::PointId, run->pointId.value_or(std::string()).c_str());
    }
    set(field::Series, std::string(SeriesName(sheet.series)).c_str());
    if (sheet.scale != 0)
        set(field::Scale, sheet.scale);
    set(field::Sheet, sheet.designation.c_str());
    const auto values = sheetexport::FrameValues(sheet);
    for (std::size_t i = 0; i < field::Frame.size(); ++i) {
        if (values[i])
            set(field::Frame[i], *values[i]);
    }
    if (!lines && !sheet.role.empty()) {
        set(field::Role, sheet.role.c_str());
        if (!sheet.direction.empty())
            set(field::Direction, sheet.direction.c_str());
    }
    if (drawn)
        set(ApproximateValue, distant ? 1 : 0);
}

std::unique_ptr<OGRFeature> GisWriter::SheetFeature(const SheetRecord& sheet, const std::shared_ptr<const Ring>& ring,
                                                    bool distant, const PointResult* run, const std::string* lines,
                                                    long count) const
{
    if (!ring && !KeepsRecordsWithoutGeometry())
        return nullptr;
    auto made = NewFeature(sheetsDefinition_ ? sheetsDefinition_ : sheets_->GetLayerDefn());
    SetSheetFields(*made, sheet, ring != nullptr, distant, run, lines, count);
    if (ring)
        made->SetGeometryDirectly(Polygon(*ring));
    return made;
}

std::string GisWriter::SheetRow(const SheetRecord& sheet, const std::shared_ptr<const Ring>& ring, bool distant,
                                const PointResult* run, const std::string* lines, long count,
                                std::array<double, 4>& bounds) const
{
    RowBuilder row(directSheets_.types);
    SetSheetFields(row, sheet, ring != nullptr, distant, run, lines, count);
    std::string blob;
    bounds = {};
    if (ring) {
        detail::AppendPolygonBlob(blob, *ring, directSheets_.srsId);
        if (!ring->empty()) {
            bounds = {ring->front().x, ring->front().x, ring->front().y, ring->front().y};
            for (const auto& v : *ring) {
                bounds[0] = std::min(bounds[0], v.x), bounds[1] = std::max(bounds[1], v.x);
                bounds[2] = std::min(bounds[2], v.y), bounds[3] = std::max(bounds[3], v.y);
            }
        }
    }
    return row.Take(blob);
}

void GisWriter::WritePoint(const PreparedRun& run)
{
    const PointResult& r = run.result;
    if (dxf()) {
        if (!run.point)
            return;
        const std::unique_ptr<OGRFeature> feature = NewFeature(points_->GetLayerDefn());
        feature->SetField("Layer", "points");
        feature->SetGeometryDirectly(new OGRPoint(run.point->x, run.point->y));
        Add(points_, *feature, "bod");
        return;
    }
    if (!run.point && !KeepsRecordsWithoutGeometry())
        return RefuseWithoutGeometry("bod řádku " + std::to_string(r.line)
                                     + " nemá v souřadnicovém systému souboru polohu");
    if (DirectLayer* direct = DirectOf(points_)) {
        std::array<double, 4> bounds{};
        const std::string row = PointRow(run, bounds);
        Insert(*direct, row, bounds, "bod");
        return;
    }
    std::unique_ptr<OGRFeature> made = PointFeature(run);
    Add(points_, *made, "bod");
}

template <class Target>
void GisWriter::SetPointFields(Target& target, const PreparedRun& run) const
{
    const PointResult& r = run.result;
    const auto put = [&](std::string_view name, const auto& value) {
        if (const int index = pointFields_(name); index >= 0)
            target.SetField(index, value);
    };
    put(field::Line, static_cast<GIntBig>(r.line));
    put(field::Input, r.input.c_str());
    if (options_.withPointId)
        put(field::PointId, r.pointId.value_or(std::string()).c_str());
    const PointRecord& p = r.point;
    put(field::Outside, p.outsideTerritory ? 1 : 0);
    const auto set = [&](std::string_view name, const std::optional<double>& value) {
        if (value)
            put(name, *value);
    };
    set(field::SjtskY, p.y), set(field::SjtskX, p.x);
    set(field::BesselLatitude, p.latitude), set(field::BesselLongitude, p.longitude);
    set(field::BesselLongitudeFerro, p.longitudeFerro);
    if (const auto w = sheetexport::PointInWgs84(p)) {
        set(field::Wgs84Latitude, w->latitude), set(field::Wgs84Longitude, w->longitude);
    }
    if (run.point)
        put(ApproximateValue, run.pointDistant ? 1 : 0);
}

std::unique_ptr<OGRFeature> GisWriter::PointFeature(const PreparedRun& run) const
{
    if (!run.point && !KeepsRecordsWithoutGeometry())
        return nullptr;
    auto made = NewFeature(pointsDefinition_ ? pointsDefinition_ : points_->GetLayerDefn());
    SetPointFields(*made, run);
    if (run.point)
        made->SetGeometryDirectly(new OGRPoint(run.point->x, run.point->y));
    return made;
}

std::string GisWriter::PointRow(const PreparedRun& run, std::array<double, 4>& bounds) const
{
    RowBuilder row(directPoints_.types);
    SetPointFields(row, run);
    std::string blob;
    bounds = {};
    if (run.point) {
        detail::AppendPointBlob(blob, run.point->x, run.point->y, directPoints_.srsId);
        bounds = {run.point->x, run.point->x, run.point->y, run.point->y};
    }
    return row.Take(blob);
}

bool GisWriter::KeepsRecordsWithoutGeometry() const
{
    const GisFormat* format = FormatOfDriver(driverName_);
    return !format || format->keepsRecordsWithoutGeometry;
}

void GisWriter::RefuseWithoutGeometry(const std::string& what)
{
    if (error_.empty())
        error_ = "soubor " + path_ + " nelze zapsat: " + WithoutGeometryReason(driverName_) + " (" + what + ")";
}

void GisWriter::Write(PreparedRun& run)
{
    QuietGdal quiet;
    // A GeoPackage's rows made ahead go in by one statement for many.
    DirectLayer* direct = DirectOf(sheets_);
    std::vector<DirectRow> group;
    const auto flush = [&] {
        if (!group.empty() && error_.empty())
            InsertRows(*direct, group, "list");
        group.clear();
    };
    for (std::size_t i = 0; i < run.result.sheets.size() && error_.empty(); ++i) {
        const SheetRecord& sheet = run.result.sheets[i];
        if (sheet.placeholder())
            continue;
        if (unique_) {
            if (!unique_->Add(sheet, run.result.line))
                error_ = "soubor " + path_ + " nelze zapsat: " + std::strerror(errno);
            else
                WritesHeld(files_.front());
        } else if (direct && i < run.rows.size() && !run.rows[i].empty()) {
            group.push_back({&run.rows[i], &run.bounds[i]});
            if (group.size() == MostRowsAStatement)
                flush();
        } else if (i < run.features.size() && run.features[i]) {
            Add(sheets_, *run.features[i], "list", run.features[i]->GetGeometryRef() ? &run.bounds[i] : nullptr);
        } else {
            flush();
            WriteSheet(sheet, run.rings[i], run.distant[i], &run.result, nullptr);
        }
    }
    flush();
    if (error_.empty() && run.hasPoint) {
        if (pointsAtEnd_) {
            run.result.sheets.clear();
            run.rings.clear();
            waitingPoints_.push_back(std::move(run));
        } else if (DirectLayer* points = DirectOf(points_); points && !run.pointRow.empty()) {
            Insert(*points, run.pointRow, run.pointBounds, "bod");
        } else if (run.pointFeature) {
            Add(points_, *run.pointFeature, "bod", run.pointFeature->GetGeometryRef() ? &run.pointBounds : nullptr);
        } else {
            WritePoint(run);
        }
    }
    if (needsReason_) {
        error_ += quiet.Reason(path_);
        needsReason_ = false;
    }
}

std::optional<std::string> GisWriter::Finish()
{
    {
        QuietGdal quiet;
        if (unique_ && error_.empty()) {
            const bool read = unique_->ForEach([&](const SheetRecord& sheet, const std::string& lines, long count) {
                bool distant = false;
                std::shared_ptr<const Ring> ring = RingOf(sheet, distant);
                WriteSheet(sheet, ring, distant, nullptr, &lines, count);
                return error_.empty();
            });
            if (!read && error_.empty())
                error_ = "soubor " + path_ + " nelze zapsat: " + std::strerror(errno);
        }
        // The scratch file goes before the parts are gathered.
        unique_.reset();
        if (pointsAtEnd_ && error_.empty())
            points_ = CreateLayer(files_.back(), "points", wkbPoint, false);
        for (const PreparedRun& run : waitingPoints_) {
            if (!error_.empty())
                break;
            WritePoint(run);
        }
        if (needsReason_) {
            error_ += quiet.Reason(path_);
            needsReason_ = false;
        }
    }
    // Features of runs never written (a batch cut short) go before their
    // layers do.
    DropPrepared();
    // The counts and extents first, then the index, as GDAL writes them.
    if (error_.empty())
        FinishDirectLayers();
    EndDirectLayers();
    if (error_.empty())
        FinishPackedIndexes();
    packedIndexes_.clear();
    // A write that failed under SQLite (a full disk, a file-size limit)
    // may leave it with no transaction to commit: the reason is the write's.
    for (const PendingFile& file : files_)
        WritesHeld(file);
    if (error_.empty()) {
        QuietGdal quiet;
        for (PendingFile& file : files_) {
            if (transaction_ && file.dataset->TestCapability(ODsCTransactions)
                && file.dataset->CommitTransaction() != OGRERR_NONE) {
                // The write that failed names the reason, where it is known.
                for (const PendingFile& part : files_)
                    WritesHeld(part);
                if (error_.empty())
                    error_ = "soubor " + path_ + " nelze zapsat" + quiet.Reason(path_);
                break;
            }
        }
        for (PendingFile& file : files_) {
            if (!file.dataset)
                continue;
            GDALClose(file.dataset);
            file.dataset = nullptr;
        }
        if (error_.empty() && !quiet.LastError().empty())
            error_ = "soubor " + path_ + " nelze zapsat" + quiet.Reason(path_);
        for (const PendingFile& file : files_)
            WritesHeld(file);
    }
    if (error_.empty())
        CheckWrittenFiles();
    // Every part of every file is there, the main one among them.
    for (PendingFile& file : files_) {
        file.files = detail::PartsUnder(file.temporaryStem + ".");
        if (error_.empty() && std::find(file.files.begin(), file.files.end(), file.temporaryPath) == file.files.end())
            error_ = "soubor " + file.target + " nelze zapsat: ovladač " + driverName_ + " ho nevytvořil";
    }
    if (!error_.empty()) {
        Discard();
        return error_;
    }
    // Every part written: the files take their names, replacing the old,
    // as one step that a signal does not cut short.
    {
        detail::PartCommit commit;
        std::vector<std::vector<std::string>> targets(files_.size());
        for (std::size_t i = 0; i < files_.size() && error_.empty(); ++i) {
            const PendingFile& file = files_[i];
            for (const std::string& part : file.files) {
                const std::string target = part == file.temporaryPath
                                               ? file.target
                                               : file.finalStem + part.substr(file.temporaryStem.size());
                if (const int failure = commit.Rename(part, target)) {
                    error_ = "soubor " + target + " nelze zapsat: " + std::strerror(failure);
                    break;
                }
                targets[i].push_back(target);
            }
        }
        // The parts an earlier file of the same name had and the new one
        // has not (a Shapefile's old spatial index) go with it.
        if (error_.empty())
            for (std::size_t i = 0; i < files_.size(); ++i)
                RemoveStaleParts(files_[i].finalStem, targets[i], driverName_);
    }
    if (!error_.empty()) {
        Discard();
        return error_;
    }
    for (PendingFile& file : files_) {
        detail::RemoveParts(file.temporaryStem + ".");
        detail::RemoveParts(file.temporaryStem + "_");
    }
    files_.clear();
    return std::nullopt;
}

namespace {

/// Runs a statement of SQLite's on `dataset`; its result's rows as text,
/// field by field; false when it failed.
bool Sql(GDALDataset* dataset, const std::string& statement, std::vector<std::vector<std::string>>* rows = nullptr)
{
    CPLErrorReset();
    OGRLayer* result = dataset->ExecuteSQL(statement.c_str(), nullptr, nullptr);
    if (result) {
        if (rows) {
            result->ResetReading();
            while (OGRFeature* row = result->GetNextFeature()) {
                std::vector<std::string> fields;
                for (int i = 0; i < row->GetFieldCount(); ++i)
                    fields.emplace_back(row->IsFieldSetAndNotNull(i) ? row->GetFieldAsString(i) : "");
                rows->push_back(std::move(fields));
                OGRFeature::DestroyFeature(row);
            }
        }
        dataset->ReleaseResultSet(result);
    }
    return CPLGetLastErrorType() < CE_Failure;
}

/// A name of SQLite's in double quotes, for a statement.
std::string Quoted(const std::string& name)
{
    std::string quoted = "\"";
    for (const char c : name) {
        if (c == '"')
            quoted += '"';
        quoted += c;
    }
    return quoted + '"';
}

void AppendHex(std::string& out, const std::string& bytes)
{
    static constexpr char digits[] = "0123456789ABCDEF";
    out += "X'";
    for (const char c : bytes) {
        const auto b = static_cast<unsigned char>(c);
        out += digits[b >> 4];
        out += digits[b & 15];
    }
    out += '\'';
}

} // namespace

std::string GisWriter::StartPackedIndex(GDALDataset* dataset, OGRLayer* layer)
{
    QuietGdal quiet;
    PackedLayerIndex index;
    index.dataset = dataset;
    index.layer = layer;
    const std::string name = layer->GetName();
    const std::string column = layer->GetGeometryColumn();
    index.table = "rtree_" + name + "_" + column;
    const auto quote = [](const std::string& text) {
        std::string quoted = "'";
        for (const char c : text) {
            if (c == '\'')
                quoted += '\'';
            quoted += c;
        }
        return quoted + "'";
    };
    std::vector<std::vector<std::string>> triggers, size;
    const bool made =
        Sql(dataset, "SELECT CreateSpatialIndex(" + quote(name) + ", " + quote(column) + ")")
        && Sql(dataset, "SELECT name, sql FROM sqlite_master WHERE type = 'trigger' AND tbl_name = " + quote(name)
                            + " AND name LIKE " + quote(index.table + "_%"),
               &triggers)
        && Sql(dataset, "SELECT length(data) FROM " + Quoted(index.table + "_node") + " WHERE nodeno = 1", &size)
        && !triggers.empty() && size.size() == 1;
    if (made) {
        index.nodeBytes = static_cast<std::size_t>(std::strtoul(size[0][0].c_str(), nullptr, 10));
        for (const auto& trigger : triggers) {
            if (trigger.size() != 2 || trigger[1].empty() || !Sql(dataset, "DROP TRIGGER " + Quoted(trigger[0])))
                return "prostorový index vrstvy " + name + " souboru " + path_ + " nelze založit" + quiet.Reason(path_);
            index.triggers.push_back(trigger[1]);
        }
    }
    if (!made || index.nodeBytes < 4 + 2 * 24)
        return "prostorový index vrstvy " + name + " souboru " + path_ + " nelze založit" + quiet.Reason(path_);
    packedIndexes_.push_back(std::move(index));
    return {};
}

bool GisWriter::FinishPackedIndexes()
{
    QuietGdal quiet;
    // Each statement's writes checked as it ends.
    const auto Sql = [this](GDALDataset* dataset, const std::string& statement) {
        const bool ran = gis::Sql(dataset, statement);
        for (const PendingFile& file : files_)
            if (!WritesHeld(file))
                return false;
        return ran;
    };
    for (PackedLayerIndex& index : packedIndexes_) {
        if (db_ && !index.filledBySqlite) {
            if (!FillPackedIndex(index))
                return false;
            continue;
        }
        if (index.filledBySqlite) {
            const std::string table = Quoted(index.layer->GetName()), fid = Quoted(index.layer->GetFIDColumn()),
                              geometry = Quoted(index.layer->GetGeometryColumn());
            bool ok = Sql(index.dataset, "INSERT INTO " + Quoted(index.table) + " SELECT " + fid + ", ST_MinX(" + geometry
                                             + "), ST_MaxX(" + geometry + "), ST_MinY(" + geometry + "), ST_MaxY("
                                             + geometry + ") FROM " + table + " WHERE " + geometry + " NOT NULL AND NOT ST_IsEmpty("
                                             + geometry + ")");
            for (const std::string& trigger : index.triggers)
                if (ok)
                    ok = Sql(index.dataset, trigger);
            if (!ok) {
                if (error_.empty())
                    error_ = "prostorový index souboru " + path_ + " nelze zapsat" + quiet.Reason(path_);
                return false;
            }
            continue;
        }
        detail::PackedIndex packed = detail::PackIndex(std::move(index.entries), index.nodeBytes);
        std::vector<detail::IndexEntry>().swap(index.entries);
        GDALDataset* dataset = index.dataset;
        // Statements of some hundred kilobytes each.
        constexpr std::size_t batch = 256 * 1024;
        std::string statement;
        bool ok = true;
        const auto flush = [&] {
            if (!statement.empty() && ok)
                ok = Sql(dataset, statement);
            statement.clear();
        };
        const std::string nodes = Quoted(index.table + "_node"), rowids = Quoted(index.table + "_rowid"),
                          parents = Quoted(index.table + "_parent");
        for (const detail::PackedNode& node : packed.nodes) {
            if (!ok)
                break;
            if (node.number == 1) {
                // The root is there already, empty.
                statement = "UPDATE " + nodes + " SET data = ";
                AppendHex(statement, node.data);
                statement += " WHERE nodeno = 1";
                flush();
                continue;
            }
            statement += statement.empty() ? "INSERT INTO " + nodes + " (nodeno, data) VALUES " : std::string(",");
            statement += "(" + std::to_string(node.number) + ",";
            AppendHex(statement, node.data);
            statement += ")";
            if (statement.size() >= batch)
                flush();
        }
        flush();
        for (const detail::PackedNode& node : packed.nodes) {
            if (!ok || node.parent == 0)
                continue;
            statement += statement.empty() ? "INSERT INTO " + parents + " (nodeno, parentnode) VALUES " : std::string(",");
            statement += "(" + std::to_string(node.number) + "," + std::to_string(node.parent) + ")";
            if (statement.size() >= batch)
                flush();
        }
        flush();
        std::vector<detail::PackedNode>().swap(packed.nodes);
        // The leaf of each feature.  The ids of a layer written here run
        // from its first on without a gap: the leaves alone then, as a JSON
        // array SQLite reads much faster than rows of values (an SQLite
        // without JSON takes the rows).
        const auto& leaves = packed.leafOf;
        bool json = true;
        for (std::size_t start = 0; ok && start < leaves.size();) {
            std::size_t end = start + 1;
            while (end < leaves.size() && leaves[end].first == leaves[end - 1].first + 1 && end - start < 500000)
                ++end;
            if (json && end - start > 1) {
                statement = "INSERT INTO " + rowids + " (rowid, nodeno) SELECT key + "
                            + std::to_string(leaves[start].first) + ", value FROM json_each('[";
                for (std::size_t i = start; i < end; ++i) {
                    if (i > start)
                        statement += ',';
                    statement += std::to_string(leaves[i].second);
                }
                statement += "]')";
                json = Sql(dataset, statement);
                statement.clear();
                if (json) {
                    start = end;
                    continue;
                }
            }
            for (std::size_t i = start; i < end; ++i) {
                statement += statement.empty() ? "INSERT INTO " + rowids + " (rowid, nodeno) VALUES " : std::string(",");
                statement += "(" + std::to_string(leaves[i].first) + "," + std::to_string(leaves[i].second) + ")";
                if (statement.size() >= batch)
                    flush();
            }
            flush();
            start = end;
        }
        for (const std::string& trigger : index.triggers)
            if (ok)
                ok = Sql(dataset, trigger);
        if (!ok) {
            if (error_.empty())
                error_ = "prostorový index souboru " + path_ + " nelze zapsat" + quiet.Reason(path_);
            return false;
        }
    }
    return true;
}

std::string GisWriter::StartDirectLayer(OGRLayer* layer, DirectLayer& direct)
{
    direct.layer = layer;
    direct.written = &written_[layer];
    direct.drawn = &drawn_[layer];
    for (PackedLayerIndex& index : packedIndexes_)
        if (index.layer == layer)
            direct.index = &index;
    const std::string name = layer->GetName();
    const std::string failed = "vrstvu " + name + " souboru " + path_ + " nelze zapsat";
    const OGRFeatureDefn* definition = layer->GetLayerDefn();
    std::string columns = Quoted(layer->GetGeometryColumn()), values = "?";
    for (int i = 0; i < definition->GetFieldCount(); ++i) {
        columns += ", " + Quoted(definition->GetFieldDefn(i)->GetNameRef());
        values += ", ?";
        direct.types.push_back(definition->GetFieldDefn(i)->GetType());
    }
    // The coordinate system the layer's geometries name in their blobs.
    sqlite3_stmt* query = nullptr;
    bool found = sqlite3_prepare_v2(db_, "SELECT srs_id FROM gpkg_geometry_columns WHERE lower(table_name) = lower(?)",
                                    -1, &query, nullptr) == SQLITE_OK
                 && sqlite3_bind_text(query, 1, name.c_str(), -1, SQLITE_TRANSIENT) == SQLITE_OK
                 && sqlite3_step(query) == SQLITE_ROW;
    if (found)
        direct.srsId = sqlite3_column_int(query, 0);
    std::string reason = found ? std::string() : sqlite3_errmsg(db_);
    sqlite3_finalize(query);
    if (!found)
        return failed + detail::ReasonSuffix(reason, path_, true);
    {
        auto& triggers = direct.countTriggers;
        found = sqlite3_prepare_v2(db_, "SELECT name, sql FROM sqlite_master WHERE type = 'trigger' AND name IN (?, ?)",
                                   -1, &query, nullptr) == SQLITE_OK;
        const std::string insert = "trigger_insert_feature_count_" + name, remove = "trigger_delete_feature_count_" + name;
        found = found && sqlite3_bind_text(query, 1, insert.c_str(), -1, SQLITE_TRANSIENT) == SQLITE_OK
                && sqlite3_bind_text(query, 2, remove.c_str(), -1, SQLITE_TRANSIENT) == SQLITE_OK;
        int status = SQLITE_ROW;
        while (found && (status = sqlite3_step(query)) == SQLITE_ROW)
            triggers.emplace_back(reinterpret_cast<const char*>(sqlite3_column_text(query, 0)),
                                  reinterpret_cast<const char*>(sqlite3_column_text(query, 1)));
        found = found && status == SQLITE_DONE;
        reason = found ? std::string() : sqlite3_errmsg(db_);
        sqlite3_finalize(query);
        // The one that adds first, as GDAL makes them.
        std::sort(triggers.begin(), triggers.end(), [&](const auto& a, const auto& b) {
            return (a.first == insert) > (b.first == insert);
        });
        if (!found)
            return failed + detail::ReasonSuffix(reason, path_, true);
    }
    direct.insertHead = "INSERT INTO " + Quoted(name) + " (" + columns + ") VALUES ";
    direct.insertValues = "(" + values + ")";
    direct.inserts.assign(MostRowsAStatement, nullptr);
    sqlite3_stmt*& one = direct.inserts[0];
    if (sqlite3_prepare_v2(db_, (direct.insertHead + direct.insertValues).c_str(), -1, &one, nullptr) != SQLITE_OK) {
        reason = sqlite3_errmsg(db_);
        EndDirectLayers();
        return failed + detail::ReasonSuffix(reason, path_, true);
    }
    return {};
}

bool GisWriter::Insert(DirectLayer& direct, const std::string& row, const std::array<double, 4>& bounds,
                       const char* what)
{
    const DirectRow one{&row, &bounds};
    return InsertRows(direct, std::span<const DirectRow>(&one, 1), what);
}

bool GisWriter::InsertRows(DirectLayer& direct, std::span<const DirectRow> rows, const char* what)
{
    if (!error_.empty())
        return false;
    if (!direct.countTriggersOff) {
        direct.countTriggersOff = true;
        for (const auto& [trigger, sql] : direct.countTriggers) {
            if (sqlite3_exec(db_, ("DROP TRIGGER " + Quoted(trigger)).c_str(), nullptr, nullptr, nullptr) != SQLITE_OK) {
                const std::string reason = sqlite3_errmsg(db_);
                for (const PendingFile& file : files_)
                    if (!WritesHeld(file))
                        return false;
                error_ = std::string(what) + " nelze zapsat do souboru " + path_ + detail::ReasonSuffix(reason, path_, true);
                return false;
            }
        }
    }
    sqlite3_stmt*& statement = direct.inserts[rows.size() - 1];
    int status = SQLITE_OK;
    if (!statement) {
        std::string text = direct.insertHead;
        for (std::size_t i = 0; i < rows.size(); ++i)
            text += (i ? ", " : "") + direct.insertValues;
        status = sqlite3_prepare_v2(db_, text.c_str(), -1, &statement, nullptr);
    }
    const int columns = 1 + static_cast<int>(direct.types.size());
    for (std::size_t r = 0; status == SQLITE_OK && r < rows.size(); ++r) {
        const int first = 1 + static_cast<int>(r) * columns;
        const char* at = rows[r].row->data();
        const auto blobSize = RowBuilder::Get<std::uint32_t>(at);
        status = blobSize == 0 ? sqlite3_bind_null(statement, first)
                               : sqlite3_bind_blob(statement, first, at, static_cast<int>(blobSize), SQLITE_STATIC);
        at += blobSize;
        for (int i = 0; status == SQLITE_OK && i < static_cast<int>(direct.types.size()); ++i) {
            const int parameter = first + 1 + i;
            switch (static_cast<RowBuilder::Kind>(*at++)) {
            case RowBuilder::Kind::Null:
                status = sqlite3_bind_null(statement, parameter);
                break;
            case RowBuilder::Kind::Whole:
                status = sqlite3_bind_int64(statement, parameter, RowBuilder::Get<std::int64_t>(at));
                break;
            case RowBuilder::Kind::Real:
                status = sqlite3_bind_double(statement, parameter, RowBuilder::Get<double>(at));
                break;
            case RowBuilder::Kind::Text: {
                const auto size = RowBuilder::Get<std::uint32_t>(at);
                status = sqlite3_bind_text(statement, parameter, at, static_cast<int>(size), SQLITE_STATIC);
                at += size;
                break;
            }
            }
        }
    }
    if (status == SQLITE_OK)
        status = sqlite3_step(statement);
    const std::string reason = status == SQLITE_DONE ? std::string() : sqlite3_errmsg(db_);
    if (statement)
        sqlite3_reset(statement);
    if (status == SQLITE_DONE) {
        // The rows took consecutive ids, the last one's known.
        const GIntBig firstId = sqlite3_last_insert_rowid(db_) - static_cast<GIntBig>(rows.size()) + 1;
        for (std::size_t r = 0; r < rows.size(); ++r) {
            ++*direct.written;
            const std::string& row = *rows[r].row;
            const std::array<double, 4>& bounds = *rows[r].bounds;
            std::uint32_t blobSize = 0;
            std::memcpy(&blobSize, row.data(), sizeof blobSize);
            if (blobSize == 0)
                continue;
            ++*direct.drawn;
            // An empty geometry (flag 4 of its header) has no bounds.
            if (static_cast<unsigned char>(row[4 + 3]) & 0x10)
                continue;
            if (!direct.hasExtent) {
                direct.extent = bounds;
                direct.hasExtent = true;
            } else {
                direct.extent[0] = std::min(direct.extent[0], bounds[0]);
                direct.extent[1] = std::max(direct.extent[1], bounds[1]);
                direct.extent[2] = std::min(direct.extent[2], bounds[2]);
                direct.extent[3] = std::max(direct.extent[3], bounds[3]);
            }
            if (PackedLayerIndex* index = direct.index; index && !index->filledBySqlite) {
                if (index->entries.size() >= PackedIndexEntries) {
                    index->filledBySqlite = true;
                    std::vector<detail::IndexEntry>().swap(index->entries);
                } else {
                    index->entries.push_back(detail::MakeIndexEntry(firstId + static_cast<GIntBig>(r), bounds[0],
                                                                    bounds[1], bounds[2], bounds[3]));
                }
            }
        }
    }
    // A write that failed ends the file at once, whether SQLite saw it or
    // not.
    for (const PendingFile& file : files_)
        if (!WritesHeld(file))
            return false;
    if (status != SQLITE_DONE && error_.empty())
        error_ = std::string(what) + " nelze zapsat do souboru " + path_ + detail::ReasonSuffix(reason, path_, true);
    return error_.empty();
}

bool GisWriter::FinishDirectLayers()
{
    if (!db_)
        return true;
    const char* date = CPLGetConfigOption("OGR_CURRENT_DATE", nullptr);
    for (const DirectLayer* direct : {&directSheets_, &directPoints_}) {
        // A layer without features is left as GDAL leaves it.
        if (!direct->layer || !direct->countTriggersOff || !error_.empty())
            continue;
        const char* table = direct->layer->GetName();
        std::vector<char*> statements;
        if (direct->hasExtent)
            statements.push_back(sqlite3_mprintf("UPDATE gpkg_contents SET min_x = %.18g, min_y = %.18g, max_x = %.18g, "
                                                 "max_y = %.18g WHERE lower(table_name) = lower('%q') AND "
                                                 "lower(data_type) = 'features'",
                                                 direct->extent[0], direct->extent[2], direct->extent[1],
                                                 direct->extent[3], table));
        statements.push_back(
            date ? sqlite3_mprintf("UPDATE gpkg_contents SET last_change = '%q' WHERE table_name = '%q'", date, table)
                 : sqlite3_mprintf("UPDATE gpkg_contents SET last_change = strftime('%%Y-%%m-%%dT%%H:%%M:%%fZ','now') "
                                   "WHERE table_name = '%q'",
                                   table));
        statements.push_back(sqlite3_mprintf("UPDATE gpkg_ogr_contents SET feature_count = %lld WHERE "
                                             "lower(table_name) = lower('%q')",
                                             static_cast<long long>(*direct->written), table));
        for (const auto& [trigger, sql] : direct->countTriggers)
            statements.push_back(sqlite3_mprintf("%s", sql.c_str()));
        for (char* statement : statements) {
            char* message = nullptr;
            if (error_.empty() && sqlite3_exec(db_, statement, nullptr, nullptr, &message) != SQLITE_OK) {
                const std::string reason = message ? message : sqlite3_errmsg(db_);
                for (const PendingFile& file : files_)
                    WritesHeld(file);
                if (error_.empty())
                    error_ = "soubor " + path_ + " nelze zapsat" + detail::ReasonSuffix(reason, path_, true);
            }
            sqlite3_free(message);
            sqlite3_free(statement);
        }
    }
    EndDirectLayers();
    for (const PendingFile& file : files_)
        WritesHeld(file);
    return error_.empty();
}

void GisWriter::EndDirectLayers()
{
    for (DirectLayer* direct : {&directSheets_, &directPoints_}) {
        for (sqlite3_stmt*& statement : direct->inserts) {
            sqlite3_finalize(statement);
            statement = nullptr;
        }
    }
}

bool GisWriter::FillPackedIndex(PackedLayerIndex& index)
{
    detail::PackedIndex packed = detail::PackIndex(std::move(index.entries), index.nodeBytes);
    std::vector<detail::IndexEntry>().swap(index.entries);
    std::string reason;
    bool ok = true;
    // Runs `text` once for each row `bind` binds (until it says there are
    // no more); false on the first failure.
    const auto run = [&](const std::string& text, const auto& bind) {
        sqlite3_stmt* statement = nullptr;
        ok = ok && sqlite3_prepare_v2(db_, text.c_str(), -1, &statement, nullptr) == SQLITE_OK;
        for (std::size_t row = 0; ok; ++row) {
            const int bound = bind(statement, row);
            if (bound < 0)
                break;
            ok = bound == SQLITE_OK && sqlite3_step(statement) == SQLITE_DONE;
            sqlite3_reset(statement);
        }
        if (!ok && reason.empty())
            reason = sqlite3_errmsg(db_);
        sqlite3_finalize(statement);
    };
    const std::string nodes = Quoted(index.table + "_node"), rowids = Quoted(index.table + "_rowid"),
                      parents = Quoted(index.table + "_parent");
    // The root is there already, empty; the other nodes are new.
    std::vector<const detail::PackedNode*> root, others;
    for (const detail::PackedNode& node : packed.nodes)
        (node.number == 1 ? root : others).push_back(&node);
    const auto nodeData = [](const std::vector<const detail::PackedNode*>& list, bool numbered) {
        return [&list, numbered](sqlite3_stmt* statement, std::size_t row) {
            if (row >= list.size())
                return -1;
            const detail::PackedNode& node = *list[row];
            int status = sqlite3_bind_blob(statement, 1, node.data.data(), static_cast<int>(node.data.size()),
                                           SQLITE_STATIC);
            if (numbered && status == SQLITE_OK)
                status = sqlite3_bind_int64(statement, 2, node.number);
            return status;
        };
    };
    run("UPDATE " + nodes + " SET data = ? WHERE nodeno = 1", nodeData(root, false));
    run("INSERT INTO " + nodes + " (data, nodeno) VALUES (?, ?)", nodeData(others, true));
    std::vector<const detail::PackedNode*> children;
    for (const detail::PackedNode& node : packed.nodes)
        if (node.parent != 0)
            children.push_back(&node);
    run("INSERT INTO " + parents + " (nodeno, parentnode) VALUES (?, ?)", [&](sqlite3_stmt* statement, std::size_t row) {
        if (row >= children.size())
            return -1;
        const int status = sqlite3_bind_int64(statement, 1, children[row]->number);
        return status == SQLITE_OK ? sqlite3_bind_int64(statement, 2, children[row]->parent) : status;
    });
    std::vector<detail::PackedNode>().swap(packed.nodes);
    // The leaf of each entry, many entries a statement: SQLite's work for a
    // statement is then done once for them.
    const auto& leaves = packed.leafOf;
    constexpr std::size_t leavesAStatement = 256;
    // The entries from `first` to `end`, `count` a statement.
    const auto leafRows = [&](std::size_t first, std::size_t end, std::size_t count) {
        std::string text = "INSERT INTO " + rowids + " (rowid, nodeno) VALUES (?, ?)";
        for (std::size_t i = 1; i < count; ++i)
            text += ", (?, ?)";
        run(text, [&, first, end, count](sqlite3_stmt* statement, std::size_t row) {
            const std::size_t start = first + row * count;
            if (start + count > end)
                return -1;
            int status = SQLITE_OK;
            for (std::size_t i = 0; i < count && status == SQLITE_OK; ++i) {
                status = sqlite3_bind_int64(statement, static_cast<int>(2 * i + 1), leaves[start + i].first);
                if (status == SQLITE_OK)
                    status = sqlite3_bind_int64(statement, static_cast<int>(2 * i + 2), leaves[start + i].second);
            }
            return status;
        });
    };
    const std::size_t whole = leaves.size() - leaves.size() % leavesAStatement;
    if (whole > 0)
        leafRows(0, whole, leavesAStatement);
    if (whole < leaves.size())
        leafRows(whole, leaves.size(), 1);
    for (const std::string& trigger : index.triggers)
        if (ok && sqlite3_exec(db_, trigger.c_str(), nullptr, nullptr, nullptr) != SQLITE_OK)
            ok = false, reason = sqlite3_errmsg(db_);
    for (const PendingFile& file : files_)
        if (!WritesHeld(file))
            return false;
    if (!ok && error_.empty())
        error_ = "prostorový index souboru " + path_ + " nelze zapsat" + detail::ReasonSuffix(reason, path_, true);
    return error_.empty();
}

void GisWriter::DropPrepared()
{
    std::lock_guard lock(mutex_);
    prepared_.clear();
    spent_.clear();
}

void GisWriter::Discard()
{
    QuietGdal quiet;
    DropPrepared();
    EndDirectLayers();
    unique_.reset();
    for (PendingFile& file : files_) {
        if (file.dataset) {
            GDALClose(file.dataset);
            file.dataset = nullptr;
        }
        if (!file.temporaryStem.empty()) {
            detail::RemoveParts(file.temporaryStem + ".");
            detail::RemoveParts(file.temporaryStem + "_");
        }
        file.files.clear();
    }
    files_.clear();
}

} // namespace

std::optional<std::string> DriverForFileName(const std::string& path)
{
    const GisFormat* format = gisformats::FormatOfExtension(Lower(ExtensionOf(path)));
    if (!format)
        return std::nullopt;
    return std::string(format->driver);
}

RingCrs DefaultCrs(const std::string& driver)
{
    const GisFormat* format = FormatOfDriver(driver);
    return format ? format->defaultCrs : RingCrs::Epsg5514;
}

// Accepts exactly these two spellings, upper case included; other text gives nothing.
std::optional<RingCrs> ParseCrs(const std::string& text)
{
    if (text == "EPSG:4326")
        return RingCrs::Wgs84;
    if (text == "EPSG:5514")
        return RingCrs::Epsg5514;
    return std::nullopt;
}

OpenedGisWriter OpenGisWriter(const std::string& path, const GisFileOptions& options)
{
    OpenedGisWriter opened;
    std::string driver = options.driver;
    if (driver.empty()) {
        const auto known = DriverForFileName(path);
        if (!known) {
            opened.error = "ovladač souboru " + path
                           + " nelze určit z přípony (" + std::string(gisformats::FixedText<gisformats::ExtensionList>::view())
                           + "); zvolte ho volbou --driver";
            opened.usage = true;
            return opened;
        }
        driver = *known;
    }
    // GDAL takes a driver's name in any case; the writer compares its own.
    detail::RegisterDrivers();
    if (const GDALDriver* known = GetGDALDriverManager()->GetDriverByName(driver.c_str()))
        driver = known->GetDescription();
    // MapInfo's tables hold no empty value: the frame fields a sheet has
    // not (the S-JTSK bounds of an IMW sheet) would read back as 0.
    if (driver == "MapInfo File") {
        opened.error = "soubor " + path + " nelze zapsat: formát MapInfo nemá prázdnou hodnotu a meze rámu, které "
                       "list nemá, by četl jako 0; zvolte jiný formát, například GeoPackage (.gpkg)";
        return opened;
    }
    if (const GisFormat* format = FormatOfDriver(driver);
        options.nomenclature && format && !format->keepsRecordsWithoutGeometry) {
        opened.error = "soubor " + path + " nelze zapsat: " + WithoutGeometryReason(driver)
                       + ", nebo vynechte --nomenklatura: listy nomenklatury rám nemají";
        return opened;
    }
    const RingCrs crs = options.crs.value_or(DefaultCrs(driver));
    if (driver == "KML" && crs != RingCrs::Wgs84) {
        opened.error = "soubor KML je vždy v WGS 84 (EPSG:4326)";
        opened.usage = true;
        return opened;
    }
    auto writer = std::make_unique<GisWriter>(path, driver, crs, options);
    if (std::string error = writer->Open(); !error.empty()) {
        opened.usage = error.starts_with("ovladač");
        opened.error = std::move(error);
        return opened;
    }
    opened.writer = std::move(writer);
    return opened;
}

// Runs on one thread, with a single run prepared at a time. Failures in Next are not looked at in
// the loop: they stay in the writer, which skips the remaining runs and reports them from Finish.
GisWriteResult WriteSheetsFile(const std::string& path, const std::vector<PointResult>& results,
                               const GisFileOptions& options)
{
    OpenedGisWriter opened = OpenGisWriter(path, options);
    if (!opened.writer)
        return {false, opened.error};
    for (const PointResult& result : results) {
        std::string out;
        opened.writer->AppendRun(result, out);
        opened.writer->Next(out);
    }
    opened.writer->End();
    if (auto error = opened.writer->Finish())
        return {false, std::move(*error)};
    return {true, {}};
}

} // namespace kladomer::gis
