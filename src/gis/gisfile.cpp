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

std::string QuietGdal::Reason() const { return messages_.empty() ? std::string() : ": " + messages_; }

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

/// A run ready to be written: its records, its rings and its point.
struct PreparedRun {
    PointResult result;
    std::vector<std::shared_ptr<const Ring>> rings; ///< one per sheet of `result`
    std::optional<sheetexport::RingVertex> point;
    bool hasPoint = true; ///< false for the sheets of a designation or an area
};

/// A sheet written once with the lines of the points in it.
struct UniqueSheet {
    SheetRecord record;
    std::shared_ptr<const Ring> ring;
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
    void WriteSheet(const SheetRecord& sheet, const std::shared_ptr<const Ring>& ring, const PointResult* run,
                    const std::vector<long>* lines);
    void WritePoint(const PreparedRun& run);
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
    /// (all that FlatGeobuf and KML read back).
    std::unordered_map<const OGRLayer*, GIntBig> written_, drawn_;
    std::string error_;
    std::vector<UniqueSheet> unique_;
    std::unordered_map<std::string, std::size_t> uniqueIndex_;

    // Runs prepared on the computing threads, waiting for Next.
    mutable std::mutex mutex_;
    mutable std::unordered_map<std::uint64_t, std::unique_ptr<PreparedRun>> prepared_;
    mutable std::atomic<std::uint64_t> nextToken_{1};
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

/// The files whose names start with the temporary stem: every part the
/// driver made of the file.
std::vector<std::string> PartsOf(const std::string& temporaryStem)
{
    std::vector<std::string> parts;
    const std::filesystem::path stem = FsPath(temporaryStem);
    const std::string prefix = Utf8(stem.filename()) + ".";
    std::error_code failure;
    for (const auto& entry : std::filesystem::directory_iterator(stem.parent_path().empty() ? "." : stem.parent_path(), failure))
        if (Utf8(entry.path().filename()).starts_with(prefix))
            parts.push_back(Utf8(stem.parent_path() / entry.path().filename()));
    return parts;
}

std::string StemOf(const std::string& path)
{
    const std::filesystem::path p = FsPath(path);
    return Utf8(p.parent_path() / p.stem());
}

std::string ExtensionOf(const std::string& path) { return Utf8(FsPath(path).extension()); }

std::string GisWriter::Create(const std::string& finalPath, PendingFile& file)
{
    const std::filesystem::path target = FsPath(finalPath);
    std::filesystem::path folder = target.parent_path();
    if (folder.empty())
        folder = ".";
    static std::atomic<int> serial{0};
    file.finalStem = StemOf(finalPath);
    file.temporaryStem = Utf8(folder / FsPath("." + Utf8(target.stem()) + ".part" + std::to_string(getpid()) + "-"
                                              + std::to_string(serial++)));
    std::string temporary = file.temporaryStem + Utf8(target.extension());
    if (dxf()) {
        file.memoryPath = "/vsimem/kladomer-" + std::to_string(getpid()) + "-" + std::to_string(serial++)
                          + Utf8(target.extension());
        temporary = file.memoryPath;
    }
    QuietGdal quiet;
    char** creation = nullptr;
    if (driverName_ == "KML")
        creation = CSLSetNameValue(creation, "NameField", std::string(field::Sheet).c_str());
    file.dataset = driver_->Create(temporary.c_str(), 0, 0, 0, GDT_Unknown, creation);
    CSLDestroy(creation);
    if (!file.dataset)
        return "soubor " + finalPath + " nelze vytvořit" + quiet.Reason();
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
    if (driverName_ == "CSV")
        options = CSLSetNameValue(options, "GEOMETRY", "AS_WKT");
    // FlatGeobuf's spatial index leaves out the features without geometry
    // (the nomenclature), so it is made without one.
    if (driverName_ == "FlatGeobuf")
        options = CSLSetNameValue(options, "SPATIAL_INDEX", "NO");
    // A DXF polygon is a closed polyline per ring, not a hatched area.
    if (dxf())
        CPLSetThreadLocalConfigOption("DXF_WRITE_HATCH", "FALSE");
    OGRLayer* layer = file.dataset->CreateLayer(name, &srs_, dxf() ? wkbUnknown : type, options);
    if (dxf())
        CPLSetThreadLocalConfigOption("DXF_WRITE_HATCH", nullptr);
    CSLDestroy(options);
    if (!layer) {
        error_ = "vrstvu " + std::string(name) + " souboru " + path_ + " nelze vytvořit" + quiet.Reason();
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
            error_ = "pole " + std::string(fieldName) + " souboru " + path_ + " nelze vytvořit" + quiet.Reason();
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
    } else {
        add(field::Outside, OFTInteger, 1, OFSTBoolean);
        for (const auto name2 : {field::SjtskY, field::SjtskX, field::BesselLatitude, field::BesselLongitude,
                                 field::BesselLongitudeFerro, field::Wgs84Latitude, field::Wgs84Longitude})
            add(name2, OFTReal, 24);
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
    for (const SheetRecord& sheet : result.sheets)
        run->rings.push_back(sheet.placeholder() ? nullptr : sheetexport::SheetRing(sheet, crs_));
    const PointRecord& p = result.point;
    if (crs_ == RingCrs::Epsg5514) {
        if (p.y && p.x)
            run->point = sheetexport::RingVertex{-*p.y, -*p.x};
    } else if (const auto w = sheetexport::PointInWgs84(p)) {
        run->point = sheetexport::RingVertex{w->longitude, w->latitude};
    }
    Prepare(std::move(run), out);
}

void GisWriter::AppendSheets(const PointResult& result, std::string& out) const
{
    auto run = std::make_unique<PreparedRun>();
    run->result = result;
    run->hasPoint = false;
    run->rings.reserve(result.sheets.size());
    for (const SheetRecord& sheet : result.sheets)
        run->rings.push_back(sheet.placeholder() ? nullptr : sheetexport::SheetRing(sheet, crs_));
    Prepare(std::move(run), out);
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
    if (error != OGRERR_NONE && error_.empty())
        error_ = std::string(what) + " nelze zapsat do souboru " + path_;
    return error_.empty();
}

bool GisWriter::Add(OGRLayer* layer, OGRFeature& feature, const char* what)
{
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
                const GIntBig count = read ? read->GetFeatureCount(TRUE) : -1;
                if (count != written_[layer] && count != drawn_[layer]) {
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
    auto* line = new OGRLinearRing();
    line->setNumPoints(static_cast<int>(ring.size()), false);
    for (std::size_t i = 0; i < ring.size(); ++i)
        line->setPoint(static_cast<int>(i), ring[i].x, ring[i].y);
    auto* polygon = new OGRPolygon();
    polygon->addRingDirectly(line);
    return polygon;
}

void GisWriter::WriteSheet(const SheetRecord& sheet, const std::shared_ptr<const Ring>& ring, const PointResult* run,
                           const std::vector<long>* lines)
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
    if (ring)
        feature.SetGeometryDirectly(Polygon(*ring));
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
    if (run.point)
        feature.SetGeometryDirectly(new OGRPoint(run.point->x, run.point->y));
    Add(points_, feature, "bod");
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
                unique_.push_back({sheet, run.rings[i], {}});
            std::vector<long>& lines = unique_[at->second].lines;
            if (lines.empty() || lines.back() != run.result.line)
                lines.push_back(run.result.line);
        } else {
            WriteSheet(sheet, run.rings[i], &run.result, nullptr);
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
    if (!error_.empty())
        error_ += quiet.Reason();
}

std::optional<std::string> GisWriter::Finish()
{
    {
        QuietGdal quiet;
        for (const UniqueSheet& sheet : unique_) {
            if (!error_.empty())
                break;
            WriteSheet(sheet.record, sheet.ring, nullptr, &sheet.lines);
        }
        if (pointsAtEnd_ && error_.empty())
            points_ = CreateLayer(files_.back(), "points", wkbPoint, false);
        for (const PreparedRun& run : waitingPoints_) {
            if (!error_.empty())
                break;
            WritePoint(run);
        }
        if (!error_.empty())
            error_ += quiet.Reason();
    }
    if (error_.empty()) {
        QuietGdal quiet;
        for (PendingFile& file : files_) {
            if (transaction_ && file.dataset->TestCapability(ODsCTransactions)
                && file.dataset->CommitTransaction() != OGRERR_NONE) {
                error_ = "soubor " + path_ + " nelze zapsat" + quiet.Reason();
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
            error_ = "soubor " + path_ + " nelze zapsat" + quiet.Reason();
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
        for (const std::string& part : file.files) {
            if (!part.starts_with(file.temporaryStem))
                continue;
            const std::string target = file.finalStem + part.substr(file.temporaryStem.size());
            std::error_code failure;
            std::filesystem::rename(FsPath(part), FsPath(target), failure);
            if (failure) {
                error_ = "soubor " + target + " nelze zapsat: " + failure.message();
                Discard();
                return error_;
            }
        }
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
                std::filesystem::remove(FsPath(part), ignored);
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
