#pragma once
// The input step of the compute command: the panel's texts to numbers, the
// territory check, the echo of the point in both systems, and the InputPoint.

#include <optional>
#include <string>
#include <string_view>

#include "input/inputpoint.h"
#include "report/numberformat.h"
#include "report/report.h"

namespace kladomer {

/// The input panel as the user left it: every field's text as typed, and the
/// hemisphere and meridian choices (these matter only in geographic mode).
struct InputPanel {
    InputMode mode = InputMode::Sjtsk;
    std::string yText, xText;             ///< S-JTSK Y and X, as typed
    std::string latDeg, latMin, latSec;   ///< degrees, minutes, seconds of the latitude
    std::string lonDeg, lonMin, lonSec;   ///< degrees, minutes, seconds of the longitude
    bool south = false;                   ///< "J" chosen: the latitude is southern
    bool west = false;                    ///< "Z" chosen: the longitude is western
    bool ferro = false;                   ///< "Ferro" ticked: the longitude counts from Ferro
};

/// The point of `panel` in the words the command line takes it, the fields
/// as typed: "sjtsk Y X" or "geo D M S S|J D M S V|Z" (the Ferro tick is an
/// option there, not a word of the point).  The input field of the window's
/// sheet records, as the command line writes its own there.
std::string PanelAsCommandWords(const InputPanel& panel);

/// How the input step talks to the user: the window shows message boxes,
/// the command line writes to standard error.
class InputFeedback {
public:
    virtual ~InputFeedback() = default;
    /// An informational range message ("Zeměpisná šířka by měla být …").
    virtual void RangeMessage(std::string_view text) = 0;
};

/// The first lines of the echo: the red line of a point outside the
/// territory, and the blue headings of the two systems.
inline constexpr std::string_view OutsideTerritoryLine = "Bod leží mimo území ČSR";
inline constexpr std::string_view SjtskHeading = "Souřadnice v S-JTSK";
inline constexpr std::string_view GeographicHeading = "Zeměpisné souřadnice";

inline constexpr std::string_view LatitudeRangeMessage =
    "Zeměpisná šířka by měla být v intervalu 0° až 90°";
inline constexpr std::string_view LongitudeRangeMessage =
    "Zeměpisná délka by měla být v intervalu 0° až 180°";
/// Minutes or seconds of 60 and more, which the D/M/S sum takes as they
/// stand, draw a message as degrees beyond the interval do.
inline constexpr std::string_view LatitudePartsRangeMessage =
    "Minuty a vteřiny zeměpisné šířky by měly být menší než 60";
inline constexpr std::string_view LongitudePartsRangeMessage =
    "Minuty a vteřiny zeměpisné délky by měly být menší než 60";

/// The largest magnitude of a latitude or longitude, in degrees, for which
/// sheets are named: a frame writes whole degrees with at most 15 digits, so
/// from 1E15° on (and for a value that is not finite) no frame or
/// designation can show the sheet, and the input step refuses the point
/// with NoSheetMessage as it refuses a field that does not convert.
inline constexpr double SheetDegreesBound = 1e15;
inline constexpr std::string_view NoSheetMessage =
    "zeměpisná šířka nebo délka od 1E15° výše neoznačuje žádný mapový list";

/// Result of the input step: the point, or the conversion failure message
/// ("'%s' is not a valid floating point value").  On failure nothing has been
/// appended to the report.
struct InputReading {
    std::optional<InputPoint> point;
    std::string conversionError;
};

/// What goes before a conversion message wherever it is shown: the
/// window's error dialog and the command line's standard error.
inline constexpr std::string_view ConversionErrorPrefix = "Špatně zadaná hodnota: ";

InputReading ReadInputPoint(const InputPanel& panel, ResultsReport& report,
                            InputFeedback& feedback, const RegionalSeparators& separators);

} // namespace kladomer
