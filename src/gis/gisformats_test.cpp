// The table of GIS formats against GDAL's own drivers, and the writer's
// answers that stand on it: a row whose driver, extensions or layers GDAL
// would not honour is a fault of the table, not of a file written later.

#include "export/gisformats.h"

#include <ostream>
#include <string>
#include <string_view>

#include <gtest/gtest.h>

#include <gdal_priv.h>

#include "gis/gdalsession.h"
#include "gis/gisfile.h"

namespace kladomer::gisformats {

// A row in a test's message: its driver.
void PrintTo(const GisFormat& format, std::ostream* out) { *out << format.driver; }

namespace {

std::string Upper(std::string_view text)
{
    std::string upper(text);
    for (char& c : upper)
        c = static_cast<char>(c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c);
    return upper;
}

/// GDAL's extensions of a driver, space separated, with spaces around.
std::string GdalExtensions(GDALDriver& driver)
{
    std::string list = " ";
    for (const char* key : {GDAL_DMD_EXTENSIONS, GDAL_DMD_EXTENSION})
        if (const char* value = driver.GetMetadataItem(key))
            list.append(value).append(" ");
    return list;
}

class GisFormatRow : public testing::TestWithParam<GisFormat> {
protected:
    static void SetUpTestSuite() { gis::detail::RegisterDrivers(); }
};

TEST_P(GisFormatRow, AgreesWithGdalsDriver)
{
    const GisFormat& format = GetParam();
    GDALDriver* driver = GetGDALDriverManager()->GetDriverByName(std::string(format.driver).c_str());
    ASSERT_NE(driver, nullptr) << format.driver;
    // Named exactly as GDAL names it: the writer compares the name it gets
    // back from GDAL with the table's.
    EXPECT_EQ(driver->GetDescription(), std::string(format.driver));
    EXPECT_NE(driver->GetMetadataItem(GDAL_DCAP_VECTOR), nullptr) << format.driver;
    EXPECT_NE(driver->GetMetadataItem(GDAL_DCAP_CREATE), nullptr) << format.driver;
    ASSERT_FALSE(format.extensions.empty());
    const std::string known = GdalExtensions(*driver);
    for (std::string_view extension : format.extensions) {
        ASSERT_TRUE(extension.starts_with('.')) << extension;
        EXPECT_NE(known.find(" " + std::string(extension.substr(1)) + " "), std::string::npos)
            << format.driver << " does not take " << extension << " (GDAL:" << known << ")";
    }
    // Two layers in one file where GDAL's driver holds several, a file per
    // layer where it holds one; a drawing's shared layer needs several.
    const bool several = driver->GetMetadataItem(GDAL_DCAP_MULTIPLE_VECTOR_LAYERS) != nullptr;
    if (format.layers == Layers::OnePerFile)
        EXPECT_FALSE(several) << format.driver;
    else
        EXPECT_TRUE(several) << format.driver;
}

TEST_P(GisFormatRow, NamesTheDriverAndCrsOfItsFiles)
{
    const GisFormat& format = GetParam();
    for (std::string_view extension : format.extensions) {
        for (const std::string& name : {"listy" + std::string(extension), "Praha 7.1" + Upper(extension)}) {
            const auto driver = gis::DriverForFileName(name);
            ASSERT_TRUE(driver.has_value()) << name;
            EXPECT_EQ(*driver, format.driver) << name;
        }
        const GisFormat* row = FormatOfExtension(extension);
        ASSERT_NE(row, nullptr) << extension;
        EXPECT_EQ(row->driver, format.driver) << extension;
    }
    const GisFormat* row = FormatOfDriver(format.driver);
    ASSERT_NE(row, nullptr) << format.driver;
    EXPECT_EQ(row->title, format.title);
    EXPECT_EQ(gis::DefaultCrs(std::string(format.driver)), format.defaultCrs);
    // A file set names its main file among its parts, which are what is
    // cleared of an earlier set's leftovers.
    if (!format.partEndings.empty()) {
        bool main = false;
        for (std::string_view part : format.partEndings)
            main = main || part == format.extensions.front();
        EXPECT_TRUE(main) << format.driver;
    }
}

INSTANTIATE_TEST_SUITE_P(Table, GisFormatRow, testing::ValuesIn(GisFormats),
                         [](const testing::TestParamInfo<GisFormat>& info) {
                             std::string name;
                             for (char c : info.param.title)
                                 if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9'))
                                     name += c;
                             return name;
                         });

TEST(GisFormats, EachDriverAndExtensionOnce)
{
    for (const GisFormat& format : GisFormats) {
        int drivers = 0;
        for (const GisFormat& other : GisFormats)
            drivers += other.driver == format.driver;
        EXPECT_EQ(drivers, 1) << format.driver;
        for (std::string_view extension : format.extensions) {
            int rows = 0;
            for (const GisFormat& other : GisFormats)
                for (std::string_view taken : other.extensions)
                    rows += taken == extension;
            EXPECT_EQ(rows, 1) << extension;
        }
    }
}

TEST(GisFormats, ADriverOrExtensionNotInTheTable)
{
    struct Case {
        const char* name;
        bool known;
    };
    for (const Case& c : {Case{"listy.tab", false}, Case{"listy", false}, Case{"listy.", false},
                          Case{"listy.gpkg.bak", false}, Case{"listy.shp.xml", false}, Case{"geojson", false},
                          Case{"/tmp/a.json/listy.fgb", true}}) {
        EXPECT_EQ(gis::DriverForFileName(c.name).has_value(), c.known) << c.name;
    }
    EXPECT_EQ(FormatOfDriver("MapInfo File"), nullptr);
    EXPECT_EQ(FormatOfDriver("gpkg"), nullptr); // GDAL's spelling is the writer's to look up
    // Another driver named by --driver: S-JTSK, as the formats of GIS programs.
    EXPECT_EQ(gis::DefaultCrs("MapInfo File"), sheetexport::RingCrs::Epsg5514);
}

} // namespace
} // namespace kladomer::gisformats
