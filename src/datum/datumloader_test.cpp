// The datum functions the window and the command line link, with no module
// to forward to: every transformation fails with the same Czech reason
// naming the module, and nothing is made up.

#include "datum/datum.h"

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace kladomer::datum {
namespace {

const std::filesystem::path Missing = std::filesystem::temp_directory_path() / "kladomer_no_datum_module.so";

// Before the first transformation, which decides on the module once a run.
// The variable holds UTF-8 (path::c_str() is UTF-16 on Windows).
const bool moduleNamed = [] {
    const std::u8string name = Missing.u8string();
    return setenv("KLADOMER_DATUM_MODULE", std::string(name.begin(), name.end()).c_str(), 1) == 0;
}();

struct Outcome {
    bool ok;
    std::string error;
};

TEST(DatumWithoutModule, EveryTransformationGivesTheReason)
{
    ASSERT_TRUE(moduleNamed);
    const std::string reason = "Souřadnice WGS 84 nelze převést: chybí modul ";
    const std::vector<std::pair<const char*, std::function<Outcome()>>> cases = {
        {"Wgs84ToSjtsk", [] { const auto r = Wgs84ToSjtsk({50, 14.4}); return Outcome{r.ok, r.error}; }},
        {"SjtskToWgs84", [] { const auto r = SjtskToWgs84(PlanePoint{743000, 1043000}); return Outcome{r.ok, r.error}; }},
        {"Wgs84ToBessel", [] { const auto r = Wgs84ToBessel({50, 14.4}); return Outcome{r.ok, r.error}; }},
        {"BesselToPulkovo", [] { const auto r = BesselToPulkovo(50, 14.4); return Outcome{r.ok, r.error}; }},
        {"BesselPointToWgs84", [] { const auto r = BesselPointToWgs84(50, 14.4); return Outcome{r.ok, r.error}; }},
        {"PulkovoToWgs84", [] { const auto r = PulkovoToWgs84(50, 14.4); return Outcome{r.ok, r.error}; }},
    };
    for (const auto& [name, transform] : cases) {
        const Outcome outcome = transform();
        EXPECT_FALSE(outcome.ok) << name;
        EXPECT_TRUE(outcome.error.starts_with(reason)) << name << ": " << outcome.error;
        EXPECT_NE(outcome.error.find(Missing.string()), std::string::npos) << name << ": " << outcome.error;
    }
    const PlanePoint points[] = {{743000, 1043000}, {743100, 1043100}};
    Wgs84Point out[2];
    EXPECT_FALSE(SjtskToWgs84(points, out));
    EXPECT_EQ(PinnedPipeline(), "");
}

} // namespace
} // namespace kladomer::datum
