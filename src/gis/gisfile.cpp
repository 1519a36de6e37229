#include "gis/gisfile.h"

#include <sys/statvfs.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <atomic>
#include <cctype>
#include <filesystem>
#include <mutex>
#include <unordered_map>

#include <cpl_error.h>
#include <cpl_vsi.h>
#include <gdal_priv.h>
#include <ogrsf_frmts.h>

#include "export/fieldnames.h"
#include "gis/gdalerrors.h"
#include "gis/gdalsession.h"

namespace kladomer::gis {

namespace detail {

void RegisterDrivers()
{
    static std::once_flag once;
    std::call_once(once, [] { GDALAllRegister(); });
}

namespace {
void CPL_STDCALL Collect(CPLErr level, CPLErrorNum, const char* message)
{
    if (level < CE_Failure)
        return;
    auto* collected = static_cast<std::string*>(CPLGetErrorHandlerUserData());
    if (collected && message)
        *collected = message;
}
} // namespace

QuietGdal::QuietGdal()
{
    CPLPushErrorHandlerEx(Collect, &messages_);
}

QuietGdal::~QuietGdal()
{
    CPLPopErrorHandler();
}

std::string QuietGdal::LastError() const { return messages_; }

std::string QuietGdal::Reason(const std::string& path, bool writing) const
{
    return ReasonSuffix(messages_, path, writing);
}

} // namespace detail

namespace {

using detail::QuietGdal;
using sheetexport::PointResult;
using sheetexport::Ring;
using sheetexport::RingCrs;
namespace field = sheetexport::field;

std::string Lower(std::string text)
{
    for (char& c : text)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

struct KnownDriver {
    const char* name;
    const char* extension;
};
constexpr KnownDriver KnownDrivers[] = {
    {"GPKG", ".gpkg"},   {"ESRI Shapefile", ".shp"}, {"DXF", ".dxf"},     {"KML", ".kml"},
    {"FlatGeobuf", ".fgb"}, {"GeoJSON", ".geojson"}, {"GeoJSON", ".json"}, {"CSV", ".csv"},
};

/// The field of a sheet whose frame lies beyond the Křovák projection's band
/// and reached WGS 84 through the territory's datum shift used far from it
/// (MakeDistantRing), and of a point placed so: 1 there, 0 for the others
/// with a geometry, none without.
constexpr const char* kApproximate = "approx";

/// A run ready to be written: its records, its rings and its point.
struct PreparedRun {
    PointResult result;
    std::vector<std::shared_ptr<const Ring>> rings; ///< one per sheet of `result`
    std::vector<bool> distant; ///< per sheet: its ring through MakeDistantRing
    bool pointDistant = false; ///< the point placed through DistantBesselToWgs84
    std::optional<sheetexport::RingVertex> point;
    bool hasPoint = true; ///< false for the sheets of a designation or an area
};

/// A sheet written once with the lines of the points in it.
struct UniqueSheet {
    SheetRecord record;
    std::shared_ptr<const Ring> ring;
    bool distant = false;
    std::vector<long> lines;
};

/// "1-3,7,9-10": the lines, ascending runs joined.
std::string LineRanges(const std::vector<long>& lines)
{
    std::string text;
    for (std::size_t i = 0; i < lines.size();) {
        std::size_t k = i;
        while (k + 1 < lines.size() && lines[k + 1] == lines[k] + 1)
            ++k;
        if (!text.empty())
            text += ',';
        text += std::to_string(lines[i]);
        if (k > i)
            text += '-' + std::to_string(lines[k]);
        i = k + 1;
    }
    return text;
}

/// One file being written under a temporary name, and the name it gets.
struct PendingFile {
    GDALDataset* dataset = nullptr;
    std::string temporaryStem; ///< the temporary path without its extension
    std::string finalStem;     ///< the target's path without its extension
    std::vector<std::string> files; ///< what the dataset is made of
    std::vector<std::pair<std::string, OGRLayer*>> layers; ///< the layers made in it, by name
    /// Where a DXF file is drawn in memory before it is copied beside the
    /// target: GDAL's DXF writer overruns a buffer of its own when the disk
    /// fills under it.
    std::string memoryPath;
};

class GisWriter final : public sheetexport::SheetWriter {
public:
    GisWriter(std::string path, std::string driver, RingCrs crs, const GisFileOptions& options)
        : path_(std::move(path)), driverName_(std::move(driver)), crs_(crs), options_(options)
    {
    }
    ~GisWriter() override { Discard(); }

    /// Creates the file(s) and the layers; the reason when it cannot.
    std::string Open();

    bool NeedsWgs84() const override { return crs_ == RingCrs::Wgs84; }

    void AppendRun(const PointResult& result, std::string& out) const override;
    void AppendSheets(const PointResult& result, std::string& out) const override;
    std::string_view Next(std::string_view output) override;
    std::optional<std::string> Finish() override;

private:
    bool dxf() const { return driverName_ == "DXF"; }
    std::string Create(const std::string& finalPath, PendingFile& file);
    OGRLayer* CreateLayer(PendingFile& file, const char* name, OGRwkbGeometryType type, bool sheets);
    void Write(PreparedRun& run);
    void WriteSheet(const SheetRecord& sheet, const std::shared_ptr<const Ring>& ring, bool distant,
                    const PointResult* run, const std::vector<long>* lines);
    void WritePoint(const PreparedRun& run);
    /// Whether the driver holds a feature without geometry: FlatGeobuf
    /// leaves it out without a word, so a file that would lose one is
    /// refused instead.
    bool KeepsRecordsWithoutGeometry() const;
    void RefuseWithoutGeometry(const std::string& what);
    OGRGeometry* Polygon(const Ring& ring) const;
    bool Check(OGRErr error, const char* what);
    /// Writes `feature` to `layer`, counting it; false once anything failed.
    bool Add(OGRLayer* layer, OGRFeature& feature, const char* what);
    /// Reads the closed files back: a driver that meets a full disk may
    /// close a file short without saying so.
    void CheckWrittenFiles();
    /// Writes the file drawn in memory to its temporary name on disk.
    void CopyFromMemory(PendingFile& file);
    void Discard();
    void Prepare(std::unique_ptr<PreparedRun> run, std::string& out) const;
    /// The rings of the run's sheets in the file's system.
    void AddRings(PreparedRun& run) const;

    std::string path_, driverName_;
    RingCrs crs_;
    GisFileOptions options_;
    GDALDriver* driver_ = nullptr;
    OGRSpatialReference srs_;
    std::vector<PendingFile> files_;
    OGRLayer* sheets_ = nullptr;
    OGRLayer* points_ = nullptr;
    bool transaction_ = false;
    /// The points wait for the end where the file takes the features of
    /// one layer after those of the other only (KML).
    bool pointsAtEnd_ = false;
    std::vector<PreparedRun> waitingPoints_;
    /// Features written to each layer, and those of them with a geometry
    /// (all that GDAL's plain KML reader reads back).
    std::unordered_map<const OGRLayer*, GIntBig> written_, drawn_;
    std::string error_;
    /// `error_` says what failed but not yet why: GDAL's reason follows.
    bool needsReason_ = false;
    std::vector<UniqueSheet> unique_;
    std::unordered_map<std::string, std::size_t> uniqueIndex_;

    // Runs prepared on the computing threads, waiting for Next.
    mutable std::mutex mutex_;
    mutable std::unordered_map<std::uint64_t, std::unique_ptr<PreparedRun>> prepared_;
    mutable std::atomic<std::uint64_t> nextToken_{1};
};

/// The files whose names start with the temporary stem: every part the
/// driver made of the file.
std::vector<std::string> PartsOf(const std::string& temporaryStem)
{
    std::vector<std::string> parts;
    const std::filesystem::path stem(temporaryStem);
    const std::string prefix = stem.filename().string() + ".";
    std::error_code failure;
    for (const auto& entry : std::filesystem::directory_iterator(stem.parent_path().empty() ? "." : stem.parent_path(), failure))
        if (entry.path().filename().string().starts_with(prefix))
            parts.push_back((stem.parent_path() / entry.path().filename()).string());
    return parts;
}

/// Removes the parts that an earlier file of the stem had and the new one
/// has not (a Shapefile's spatial index .qix, which points at the old
/// records), as deleting the layer before writing it anew does.
void RemoveStaleParts(const std::string& finalStem, const std::vector<std::string>& kept, const std::string& driver)
{
    static const std::vector<std::string> shapefile = {".shp", ".shx", ".dbf", ".prj", ".cpg", ".qix", ".sbn",
                                                       ".sbx", ".qpj", ".shp.xml", ".aux.xml"};
    static const std::vector<std::string> csv = {".csv", ".csvt", ".prj"};
    const std::vector<std::string>* parts = driver == "ESRI Shapefile" ? &shapefile : driver == "CSV" ? &csv : nullptr;
    if (!parts)
        return;
    const std::filesystem::path stem(finalStem);
    const std::filesystem::path folder = stem.parent_path().empty() ? "." : stem.parent_path();
    const std::string prefix = stem.filename().string();
    std::error_code failure;
    std::vector<std::filesystem::path> stale;
    for (const auto& entry : std::filesystem::directory_iterator(folder, failure)) {
        const std::string name = entry.path().filename().string();
        if (!name.starts_with(prefix + "."))
            continue;
        std::string tail = name.substr(prefix.size());
        for (char& c : tail)
            c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        const bool part = std::find(parts->begin(), parts->end(), tail) != parts->end();
        const bool fresh = std::any_of(kept.begin(), kept.end(), [&](const std::string& k) {
            return std::filesystem::path(k).filename() == entry.path().filename();
        });
        if (part && !fresh)
            stale.push_back(entry.path());
    }
    for (const auto& path : stale)
        std::filesystem::remove(path, failure);
}

std::string StemOf(const std::string& path)
{
    const std::filesystem::path p(path);
    return (p.parent_path() / p.stem()).string();
}

std::string ExtensionOf(const std::string& path) { return std::filesystem::path(path).extension().string(); }

std::string WithoutGeometryReason(const std::string& driver)
{
    return "formát " + driver + " neukládá záznamy bez geometrie a žádný se nesmí ztratit; zvolte jiný formát, "
           "například GeoPackage (.gpkg)";
}

std::string GisWriter::Create(const std::string& finalPath, PendingFile& file)
{
    const std::filesystem::path target(finalPath);
    std::filesystem::path folder = target.parent_path();
    if (folder.empty())
        folder = ".";
    static std::atomic<int> serial{0};
    file.finalStem = StemOf(finalPath);
    file.temporaryStem = (folder / ("." + target.stem().string() + ".part" + std::to_string(getpid()) + "-"
                                    + std::to_string(serial++)))
                             .string();
    std::string temporary = file.temporaryStem + target.extension().string();
    if (dxf()) {
        file.memoryPath = "/vsimem/kladomer-" + std::to_string(getpid()) + "-" + std::to_string(serial++)
                          + target.extension().string();
        temporary = file.memoryPath;
    }
    QuietGdal quiet;
    char** creation = nullptr;
    if (driverName_ == "KML")
        creation = CSLSetNameValue(creation, "NameField", std::string(field::Sheet).c_str());
    file.dataset = driver_->Create(temporary.c_str(), 0, 0, 0, GDT_Unknown, creation);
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
    OGRLayer* layer = file.dataset->CreateLayer(name, &srs_, dxf() ? wkbUnknown : type, options);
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
        add(kApproximate, OFTInteger, 1, OFSTBoolean);
        if (!unique) {
            add(field::Role, OFTString, 10);
            add(field::Direction, OFTString, 2);
        }
    } else {
        add(field::Outside, OFTInteger, 1, OFSTBoolean);
        for (const auto name2 : {field::SjtskY, field::SjtskX, field::BesselLatitude, field::BesselLongitude,
                                 field::BesselLongitudeFerro, field::Wgs84Latitude, field::Wgs84Longitude})
            add(name2, OFTReal, 24);
        add(kApproximate, OFTInteger, 1, OFSTBoolean);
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

    const bool oneLayer = dxf() || !driver_->GetMetadataItem(GDAL_DCAP_MULTIPLE_VECTOR_LAYERS);
    files_.emplace_back();
    if (std::string error = Create(path_, files_.back()); !error.empty())
        return error;
    if (oneLayer && !dxf()) {
        files_.emplace_back();
        const std::string pointsPath = StemOf(path_) + "_points" + ExtensionOf(path_);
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
    for (PendingFile& file : files_)
        if (file.dataset->TestCapability(ODsCTransactions) && file.dataset->StartTransaction() == OGRERR_NONE)
            transaction_ = true;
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
        if (const auto far = sheetexport::DistantBesselToWgs84(*p.latitude, *p.longitudeFerro)) {
            run->point = sheetexport::RingVertex{far->longitude, far->latitude};
            run->pointDistant = true;
        }
    }
    Prepare(std::move(run), out);
}

void GisWriter::AppendSheets(const PointResult& result, std::string& out) const
{
    auto run = std::make_unique<PreparedRun>();
    run->result = result;
    run->hasPoint = false;
    run->rings.reserve(result.sheets.size());
    AddRings(*run);
    Prepare(std::move(run), out);
}

void GisWriter::AddRings(PreparedRun& run) const
{
    for (const SheetRecord& sheet : run.result.sheets) {
        std::shared_ptr<const Ring> ring = sheet.placeholder() ? nullptr : sheetexport::SheetRing(sheet, crs_);
        // An IMW sheet far from the territory still has a place in WGS 84.
        const bool distant = !ring && !sheet.placeholder() && crs_ == RingCrs::Wgs84 && sheet.geographicFrame
                             && !sheet.pulkovo;
        if (distant) {
            if (auto far = sheetexport::MakeDistantRing(*sheet.geographicFrame))
                ring = std::make_shared<const Ring>(std::move(*far));
        }
        // A Pulkovo frame there has its WGS 84 ring through EPSG:15998, a
        // shift of the territory too: as approximate.
        const bool pulkovoAbroad = ring && crs_ == RingCrs::Wgs84 && sheetexport::PulkovoFrameAbroad(sheet);
        run.distant.push_back((distant && ring) || pulkovoAbroad);
        run.rings.push_back(std::move(ring));
    }
}

// The run waits for Next under a token, which is all `out` gets.
void GisWriter::Prepare(std::unique_ptr<PreparedRun> run, std::string& out) const
{
    const std::uint64_t token = nextToken_++;
    {
        std::lock_guard lock(mutex_);
        prepared_.emplace(token, std::move(run));
    }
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
        if (error_.empty())
            Write(*run);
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

bool GisWriter::Add(OGRLayer* layer, OGRFeature& feature, const char* what)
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
        if (feature.GetGeometryRef())
            ++drawn_[layer];
    }
    return Check(error, what);
}

void GisWriter::CopyFromMemory(PendingFile& file)
{
    vsi_l_offset length = 0;
    const GByte* data = VSIGetMemFileBuffer(file.memoryPath.c_str(), &length, FALSE);
    const std::string temporary = file.temporaryStem + ExtensionOf(path_);
    std::FILE* out = data ? std::fopen(temporary.c_str(), "wb") : nullptr;
    bool written = out != nullptr;
    if (out) {
        written = std::fwrite(data, 1, static_cast<std::size_t>(length), out) == length && std::fflush(out) == 0
                  && ::fsync(::fileno(out)) == 0;
        const int reason = errno;
        written = std::fclose(out) == 0 && written;
        if (!written && reason != 0)
            errno = reason;
    }
    if (!written)
        error_ = "soubor " + path_ + " nelze zapsat: " + std::strerror(errno);
    VSIUnlink(file.memoryPath.c_str());
    file.memoryPath.clear();
}

void GisWriter::CheckWrittenFiles()
{
    QuietGdal quiet;
    for (const PendingFile& file : files_) {
        const std::string temporary = file.temporaryStem + ExtensionOf(path_);
        const char* const drivers[] = {driverName_.c_str(), nullptr};
        GDALDatasetUniquePtr back(GDALDataset::Open(temporary.c_str(), GDAL_OF_VECTOR | GDAL_OF_READONLY, drivers));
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
        const std::filesystem::path folder = std::filesystem::path(temporary).parent_path();
        const bool full = ::statvfs(folder.empty() ? "." : folder.c_str(), &room) == 0
                          && room.f_bfree * room.f_frsize < 65536;
        error_ = "soubor " + path_ + " nelze zapsat: "
                 + (full ? std::string(std::strerror(ENOSPC)) : std::string("zapsaný soubor se nepřečte zpět celý"));
        return;
    }
}

OGRGeometry* GisWriter::Polygon(const Ring& ring) const
{
    auto* line = new OGRLinearRing();
    line->setNumPoints(static_cast<int>(ring.size()), false);
    for (std::size_t i = 0; i < ring.size(); ++i)
        line->setPoint(static_cast<int>(i), ring[i].x, ring[i].y);
    auto* polygon = new OGRPolygon();
    polygon->addRingDirectly(line);
    return polygon;
}

void GisWriter::WriteSheet(const SheetRecord& sheet, const std::shared_ptr<const Ring>& ring, bool distant,
                           const PointResult* run, const std::vector<long>* lines)
{
    OGRFeature feature(sheets_->GetLayerDefn());
    if (dxf()) {
        feature.SetField("Layer", std::string(SeriesName(sheet.series)).c_str());
        if (!ring)
            return; // a DXF file holds drawn frames only
        feature.SetGeometryDirectly(Polygon(*ring));
        if (!Add(sheets_, feature, "rám listu"))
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
    if (lines) {
        feature.SetField(std::string(field::Lines).c_str(), LineRanges(*lines).c_str());
        feature.SetField(std::string(field::Count).c_str(), static_cast<int>(lines->size()));
    } else {
        feature.SetField(std::string(field::Line).c_str(), static_cast<GIntBig>(run->line));
        feature.SetField(std::string(field::Input).c_str(), run->input.c_str());
        if (options_.withPointId)
            feature.SetField(std::string(field::PointId).c_str(), run->pointId.value_or(std::string()).c_str());
    }
    feature.SetField(std::string(field::Series).c_str(), std::string(SeriesName(sheet.series)).c_str());
    if (sheet.scale != 0)
        feature.SetField(std::string(field::Scale).c_str(), sheet.scale);
    feature.SetField(std::string(field::Sheet).c_str(), sheet.designation.c_str());
    const auto values = sheetexport::FrameValues(sheet);
    for (std::size_t i = 0; i < field::Frame.size(); ++i) {
        if (values[i])
            feature.SetField(std::string(field::Frame[i]).c_str(), *values[i]);
    }
    if (!lines && !sheet.role.empty()) {
        feature.SetField(std::string(field::Role).c_str(), sheet.role.c_str());
        if (!sheet.direction.empty())
            feature.SetField(std::string(field::Direction).c_str(), sheet.direction.c_str());
    }
    if (ring) {
        feature.SetGeometryDirectly(Polygon(*ring));
        feature.SetField(kApproximate, distant ? 1 : 0);
    } else if (!KeepsRecordsWithoutGeometry())
        return RefuseWithoutGeometry("list " + sheet.designation
                                     + (sheet.series == SheetSeries::Nomenclature
                                            ? " nemá rám"
                                            : " nemá v souřadnicovém systému souboru polohu"));
    Add(sheets_, feature, "list");
}

void GisWriter::WritePoint(const PreparedRun& run)
{
    const PointResult& r = run.result;
    OGRFeature feature(points_->GetLayerDefn());
    if (dxf()) {
        if (!run.point)
            return;
        feature.SetField("Layer", "points");
        feature.SetGeometryDirectly(new OGRPoint(run.point->x, run.point->y));
        Add(points_, feature, "bod");
        return;
    }
    feature.SetField(std::string(field::Line).c_str(), static_cast<GIntBig>(r.line));
    feature.SetField(std::string(field::Input).c_str(), r.input.c_str());
    if (options_.withPointId)
        feature.SetField(std::string(field::PointId).c_str(), r.pointId.value_or(std::string()).c_str());
    const PointRecord& p = r.point;
    feature.SetField(std::string(field::Outside).c_str(), p.outsideTerritory ? 1 : 0);
    const auto set = [&](std::string_view name, const std::optional<double>& value) {
        if (value)
            feature.SetField(std::string(name).c_str(), *value);
    };
    set(field::SjtskY, p.y), set(field::SjtskX, p.x);
    set(field::BesselLatitude, p.latitude), set(field::BesselLongitude, p.longitude);
    set(field::BesselLongitudeFerro, p.longitudeFerro);
    if (const auto w = sheetexport::PointInWgs84(p)) {
        set(field::Wgs84Latitude, w->latitude), set(field::Wgs84Longitude, w->longitude);
    }
    if (run.point) {
        feature.SetGeometryDirectly(new OGRPoint(run.point->x, run.point->y));
        feature.SetField(kApproximate, run.pointDistant ? 1 : 0);
    } else if (!KeepsRecordsWithoutGeometry())
        return RefuseWithoutGeometry("bod řádku " + std::to_string(r.line)
                                     + " nemá v souřadnicovém systému souboru polohu");
    Add(points_, feature, "bod");
}

bool GisWriter::KeepsRecordsWithoutGeometry() const { return driverName_ != "FlatGeobuf"; }

void GisWriter::RefuseWithoutGeometry(const std::string& what)
{
    if (error_.empty())
        error_ = "soubor " + path_ + " nelze zapsat: " + WithoutGeometryReason(driverName_) + " (" + what + ")";
}

void GisWriter::Write(PreparedRun& run)
{
    QuietGdal quiet;
    for (std::size_t i = 0; i < run.result.sheets.size() && error_.empty(); ++i) {
        const SheetRecord& sheet = run.result.sheets[i];
        if (sheet.placeholder())
            continue;
        if (options_.unique) {
            std::string key = std::string(SeriesName(sheet.series)) + '\t' + std::to_string(sheet.scale) + '\t'
                              + sheet.designation;
            const auto [at, added] = uniqueIndex_.emplace(std::move(key), unique_.size());
            if (added)
                unique_.push_back({sheet, run.rings[i], run.distant[i], {}});
            std::vector<long>& lines = unique_[at->second].lines;
            if (lines.empty() || lines.back() != run.result.line)
                lines.push_back(run.result.line);
        } else {
            WriteSheet(sheet, run.rings[i], run.distant[i], &run.result, nullptr);
        }
    }
    if (error_.empty() && run.hasPoint) {
        if (pointsAtEnd_) {
            run.result.sheets.clear();
            run.rings.clear();
            waitingPoints_.push_back(std::move(run));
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
        for (const UniqueSheet& sheet : unique_) {
            if (!error_.empty())
                break;
            WriteSheet(sheet.record, sheet.ring, sheet.distant, nullptr, &sheet.lines);
        }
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
    if (error_.empty()) {
        QuietGdal quiet;
        for (PendingFile& file : files_) {
            if (transaction_ && file.dataset->TestCapability(ODsCTransactions)
                && file.dataset->CommitTransaction() != OGRERR_NONE) {
                error_ = "soubor " + path_ + " nelze zapsat" + quiet.Reason(path_);
                break;
            }
        }
        for (PendingFile& file : files_) {
            if (!file.dataset)
                continue;
            GDALClose(file.dataset);
            file.dataset = nullptr;
            if (!file.memoryPath.empty() && error_.empty())
                CopyFromMemory(file);
            file.files = PartsOf(file.temporaryStem);
        }
        if (error_.empty() && !quiet.LastError().empty())
            error_ = "soubor " + path_ + " nelze zapsat" + quiet.Reason(path_);
    }
    if (error_.empty()) {
        CheckWrittenFiles();
        // Whatever reading back left beside the parts goes with them.
        for (PendingFile& file : files_)
            file.files = PartsOf(file.temporaryStem);
    }
    if (!error_.empty()) {
        Discard();
        return error_;
    }
    // Every part written: the files take their names, replacing the old.
    for (PendingFile& file : files_) {
        std::vector<std::string> targets;
        for (const std::string& part : file.files) {
            if (!part.starts_with(file.temporaryStem))
                continue;
            const std::string target = file.finalStem + part.substr(file.temporaryStem.size());
            targets.push_back(target);
            std::error_code failure;
            std::filesystem::rename(part, target, failure);
            if (failure) {
                error_ = "soubor " + target + " nelze zapsat: " + failure.message();
                Discard();
                return error_;
            }
        }
        RemoveStaleParts(file.finalStem, targets, driverName_);
        file.files.clear();
    }
    files_.clear();
    return std::nullopt;
}

void GisWriter::Discard()
{
    QuietGdal quiet;
    for (PendingFile& file : files_) {
        if (file.dataset) {
            GDALClose(file.dataset);
            file.dataset = nullptr;
        }
        if (!file.memoryPath.empty()) {
            VSIUnlink(file.memoryPath.c_str());
            file.memoryPath.clear();
        }
        if (!file.temporaryStem.empty())
            file.files = PartsOf(file.temporaryStem);
        for (const std::string& part : file.files) {
            std::error_code ignored;
            if (part.starts_with(file.temporaryStem))
                std::filesystem::remove(part, ignored);
        }
        file.files.clear();
    }
    files_.clear();
}

} // namespace

std::optional<std::string> DriverForFileName(const std::string& path)
{
    const std::string extension = Lower(ExtensionOf(path));
    for (const KnownDriver& known : KnownDrivers)
        if (extension == known.extension)
            return known.name;
    return std::nullopt;
}

RingCrs DefaultCrs(const std::string& driver)
{
    if (driver == "KML" || driver == "GeoJSON" || driver == "CSV")
        return RingCrs::Wgs84;
    return RingCrs::Epsg5514;
}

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
                           + " nelze určit z přípony (.gpkg .shp .dxf .kml .fgb .geojson .csv); zvolte ho volbou --driver";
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
    if (options.nomenclature && driver == "FlatGeobuf") {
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
