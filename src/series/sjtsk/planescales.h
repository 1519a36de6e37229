#pragma once
// The scales of the series laid on the S-JTSK axes, written once: the report
// sections cut a point's sheets by them, and the sheet model names, frames
// and reads sheets by them.
//
// - The large-scale maps (basic large-scale map, cadastral map, SMO-5,
//   SMH-5): the SMO-5 block (25 km in Y by 20 km in X) holds 10 × 10 sheets
//   1:5 000, each sheet quarters down to 1:250, and the 1:2 000 sheet also
//   10 × 10 strips 1:200.
// - ZTL 1:100 000 (50 km), TL 1:20 000 (10 km) and ML 1:2 000 to 1:500,
//   named by their corners in kilometres.
// - The nomenclature of registry units: 10 km sheets in 50 km blocks.

#include <array>
#include <span>
#include <string_view>

#include "report/records.h"

namespace kladomer {

/// How a large-scale sheet is cut from its parent's.
enum class PlaneCut {
    Corners,  ///< ZTL, TL, ML and the nomenclature: by whole(coordinate / size) alone
    Block,    ///< 1:5 000: 10 × 10 sheets of the SMO-5 block
    Quarters, ///< 1:2 000 to 1:250: halves of the parent on each axis
    Strips,   ///< 1:200: 10 × 10 strips of the 1:2 000 sheet
};

/// One scale of a plane series.
struct PlaneScale {
    int scale; ///< denominator; 0 for the nomenclature
    /// Sheet size in metres.
    double sizeY, sizeX;
    /// The scale the sheet lies in and the one it splits into (0: none).
    int parent;
    int children;
    /// The report line's text before the designation and before the frame.
    std::string_view label;
    std::string_view frameLead;
    /// The reciprocal sizes (1 / metres) the section multiplies by, as the
    /// report has always written them.
    double factorY, factorX;
    /// ZTL, TL and ML: kilometres per sheet along Y and X, and the mask of
    /// the corner values of ML.
    double stepY, stepX;
    std::string_view cornerMask;
    /// Large-scale maps: how the sheet is cut from the sheet of its parent
    /// and what goes between the parent's designation and its own part.
    PlaneCut cut = PlaneCut::Corners;
    std::string_view joint = "";
};

inline constexpr std::array<PlaneScale, 6> LargeScalePlaneScales = {{
    {.scale = 5000, .sizeY = 2500, .sizeX = 2000, .parent = 0, .children = 2000, .label = "\t1:5 000\t\t",
     .frameLead = "\t\ty: ", .factorY = 0.0004, .factorX = 0.0005, .stepY = 0, .stepX = 0, .cornerMask = "", .cut = PlaneCut::Block, .joint = " "},
    {.scale = 2000, .sizeY = 1250, .sizeX = 1000, .parent = 5000, .children = 1000, .label = "\t1:2 000\t\t",
     .frameLead = "\t\ty: ", .factorY = 0.0008, .factorX = 0.001, .stepY = 0, .stepX = 0, .cornerMask = "", .cut = PlaneCut::Quarters, .joint = "/"},
    {.scale = 1000, .sizeY = 625, .sizeX = 500, .parent = 2000, .children = 500, .label = "\t1:1 000\t\t",
     .frameLead = "\t\ty: ", .factorY = 0.0016, .factorX = 0.002, .stepY = 0, .stepX = 0, .cornerMask = "", .cut = PlaneCut::Quarters, .joint = ""},
    {.scale = 500, .sizeY = 312.5, .sizeX = 250, .parent = 1000, .children = 250, .label = "\t1:500\t\t",
     .frameLead = "\t\ty: ", .factorY = 0.0032, .factorX = 0.004, .stepY = 0, .stepX = 0, .cornerMask = "", .cut = PlaneCut::Quarters, .joint = ""},
    {.scale = 250, .sizeY = 156.25, .sizeX = 125, .parent = 500, .children = 0, .label = "\t1:250\t\t",
     .frameLead = "\ty: ", .factorY = 0.0064, .factorX = 0.008, .stepY = 0, .stepX = 0, .cornerMask = "", .cut = PlaneCut::Quarters, .joint = ""},
    // Strips of the 1:2 000 sheet; 1:250 sheets do not hold them.
    {.scale = 200, .sizeY = 125, .sizeX = 100, .parent = 2000, .children = 0, .label = "\t1:200\t\t",
     .frameLead = "\ty: ", .factorY = 0.008, .factorX = 0.01, .stepY = 0, .stepX = 0, .cornerMask = "", .cut = PlaneCut::Strips, .joint = "/"},
}};

inline constexpr std::array<PlaneScale, 5> SjtskPlaneScales = {{
    {.scale = 100000, .sizeY = 50000, .sizeX = 50000, .parent = 0, .children = 20000,
     .label = "\tZTL 1:100 000\t", .frameLead = "\t\ty: ", .factorY = 0.00002, .factorX = 0.00002,
     .stepY = 50, .stepX = 50, .cornerMask = ""},
    {.scale = 20000, .sizeY = 10000, .sizeX = 10000, .parent = 100000, .children = 2000,
     .label = "\tTL 1:20 000\t", .frameLead = "\t\ty: ", .factorY = 0.0001, .factorX = 0.0001, .stepY = 10,
     .stepX = 10, .cornerMask = ""},
    {.scale = 2000, .sizeY = 1250, .sizeX = 1000, .parent = 20000, .children = 1000,
     .label = "\tML 1:2 000\t", .frameLead = "\t\ty: ", .factorY = 0.0008, .factorX = 0.001, .stepY = 1.25,
     .stepX = 1, .cornerMask = "0.00"},
    {.scale = 1000, .sizeY = 625, .sizeX = 500, .parent = 2000, .children = 500, .label = "\tML 1:1 000\t",
     .frameLead = "\ty: ", .factorY = 0.0016, .factorX = 0.002, .stepY = 0.625, .stepX = 0.5,
     .cornerMask = "0.000"},
    {.scale = 500, .sizeY = 312.5, .sizeX = 250, .parent = 1000, .children = 0, .label = "\tML 1:500\t",
     .frameLead = "\ty: ", .factorY = 0.0032, .factorX = 0.004, .stepY = 0.3125, .stepX = 0.25,
     .cornerMask = "0.0000"},
}};

inline constexpr std::array<PlaneScale, 1> NomenclaturePlaneScales = {{
    {.scale = 0, .sizeY = 10000, .sizeX = 10000, .parent = 0, .children = 0, .label = "", .frameLead = "",
     .factorY = 0, .factorX = 0, .stepY = 0, .stepX = 0, .cornerMask = ""},
}};

/// Every row's factors are the reciprocals of its sizes (metres), and its
/// kilometre steps its sizes, to far below a millimetre.
template <std::size_t N>
constexpr bool PlaneScalesFit(const std::array<PlaneScale, N>& scales)
{
    const auto near = [](double a, double b) { return a - b < 1e-9 && b - a < 1e-9; };
    for (const PlaneScale& s : scales) {
        if (s.factorY != 0 && !(near(s.factorY * s.sizeY, 1) && near(s.factorX * s.sizeX, 1)))
            return false;
        if (s.stepY != 0 && !(near(s.stepY * 1000, s.sizeY) && near(s.stepX * 1000, s.sizeX)))
            return false;
    }
    return true;
}
static_assert(PlaneScalesFit(LargeScalePlaneScales) && PlaneScalesFit(SjtskPlaneScales),
              "a plane scale's factors or steps do not match its sheet size");

/// The denominators of a table, in its order.
template <std::size_t N>
constexpr std::array<int, N> DenominatorsOf(const std::array<PlaneScale, N>& scales)
{
    std::array<int, N> denominators{};
    for (std::size_t i = 0; i < N; ++i)
        denominators[i] = scales[i].scale;
    return denominators;
}

inline constexpr auto LargeScaleDenominators = DenominatorsOf(LargeScalePlaneScales);
inline constexpr auto SjtskDenominators = DenominatorsOf(SjtskPlaneScales);
inline constexpr auto NomenclatureDenominators = DenominatorsOf(NomenclaturePlaneScales);

} // namespace kladomer
