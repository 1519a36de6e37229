/*
 * Turns the typed fields of the input panel into an InputPoint and writes the point's echo to the
 * report. ReadInputPoint picks the reader by mode: ReadSjtsk converts plane to angles,
 * ReadGeographic angles to plane. Both send their texts through one FieldReader and append to the
 * report only when the conversions have succeeded, so a refused entry leaves it untouched. Range
 * messages go to the InputFeedback at once, though, and may precede a refusal. The report and its
 * PointRecord get the values as computed, while the InputPoint gets plane coordinates nudged off
 * whole metres.
 */
#include "input/readinput.h"

#include <cmath>
#include <utility>

#include "report/numberformat.h"
#include "geodesy/angles.h"
#include "geodesy/krovak.h"
#include "input/texttonumber.h"

namespace kladomer {
namespace {

// The endings open with the closing seconds mark because AppendDmsLine puts them straight after
// the last digit of the seconds.
constexpr std::string_view NorthEnding = "\" severní šířky";
constexpr std::string_view SouthEnding = "\" jižní šířky";
constexpr std::string_view EastGreenwichEnding = "\" východní délky od Greenwitche";
constexpr std::string_view WestGreenwichEnding = "\" západní délky od Greenwitche";
constexpr std::string_view EastFerroEnding = "\" východní délky od Ferra";
constexpr std::string_view WestFerroEnding = "\" západní délky od Ferra";

// A value that stands in for an exact zero, so that no later division or
// sheet edge meets a zero.
constexpr double TinyValue = 0.00000001;

/// Converts the fields one by one, remembering the first failure.
class FieldReader {
public:
    explicit FieldReader(const RegionalSeparators& separators) : separators_(separators) {}

    /// The number in `text`, or 0 once a conversion has failed.
    double operator()(const std::string& text)
    {
        // Once a field has failed, later ones are not converted, so the error keeps naming the
        // first bad field in reading order. The 0 is only a filler: callers must ask failed()
        // before using a result.
        if (failed())
            return 0.0;
        if (auto value = TextToNumber(text, separators_))
            return *value;
        error_ = ConversionFailureMessage(text);
        failed_ = true;
        return 0.0;
    }
    bool failed() const { return failed_; }
    const std::string& error() const { return error_; }

private:
    // Held by reference, so the separators must outlive the reader; here it is a local of
    // functions that receive them from their caller.
    const RegionalSeparators& separators_;
    bool failed_ = false;
    std::string error_;
};

/// The bounds of an angle's fields and the range messages for values past
/// them.
struct AngleBounds {
    // Inclusive: exactly 90 or 180 draws no message.
    double largest;
    std::string_view rangeMessage, partsMessage;
};
constexpr AngleBounds Latitude = {90.0, LatitudeRangeMessage, LatitudePartsRangeMessage};
constexpr AngleBounds Longitude = {180.0, LongitudeRangeMessage, LongitudePartsRangeMessage};

/// Degrees, minutes and seconds joined into decimal degrees (an exact 0
/// taken as TinyValue), each bound passed told as a range message; nothing
/// once a field fails to convert.
std::optional<double> ReadAngle(FieldReader& read, const std::string& degreesText, const std::string& minutesText,
                                const std::string& secondsText, const AngleBounds& bounds, InputFeedback& feedback)
{
    // Separate statements fix the order of reading. As arguments of one call the three reads could
    // run in any order, and with two bad fields the error might name either.
    const double degrees = read(degreesText);
    const double minutes = read(minutesText);
    const double seconds = read(secondsText);
    if (read.failed())
        return std::nullopt;
    double angle = DmsToDegrees(degrees, minutes, seconds);
    // The replacement is positive, so the caller's hemisphere sign still shows: a typed 0 becomes
    // +0.00000001 in the north and -0.00000001 in the south.
    if (angle == 0.0)
        angle = TinyValue;
    // Only the upper end is compared, and passing it warns without refusing: -49 is silent, 95
    // draws the message and is still returned.
    if (angle > bounds.largest)
        feedback.RangeMessage(bounds.rangeMessage);
    // Tested apart from the degrees, so one angle can draw both messages: 14° 0' 1000000" adds up
    // to about 291.8° and also has seconds past 60.
    if (minutes >= 60.0 || seconds >= 60.0)
        feedback.RangeMessage(bounds.partsMessage);
    return angle;
}

// Writes one angle line. The hemisphere is told by the ending alone, so callers pass the
// magnitude, with the sign already taken off.
void AppendDmsLine(double magnitude, std::string_view ending, ResultsReport& report,
                   const RegionalSeparators& separators)
{
    const DmsAngle dms = DegreesToDms(magnitude);
    std::string line;
    line.reserve(64); // the line whole, in one allocation
    line += '\t';
    line += FormatGeneral(dms.degrees, separators);
    line += "° ";
    line += FormatGeneral(dms.minutes, separators);
    line += "' ";
    AppendWithMask(line, dms.seconds, "0.00000", separators);
    line += ending;
    report.AppendLine(line);
}

// The mask is the caller's choice: typed coordinates are echoed with grouped digits, computed ones
// without grouping.
void AppendSjtskEcho(double y, double x, std::string_view mask, ResultsReport& report,
                     const RegionalSeparators& separators)
{
    report.AppendLine(SjtskHeading, ReportColour::Blue);
    std::string line;
    line.reserve(40);
    for (const auto& [name, value] : {std::pair{"\tY = ", y}, std::pair{"\tX = ", x}}) {
        line.assign(name);
        AppendWithMask(line, value, mask, separators);
        report.AppendLine(line);
    }
}

/// A whole number of metres goes with the sheet on its higher side.
double NudgeWholeMetre(double v)
{
    // Doubles near 1 400 000 lie about 2E-10 apart, so the added 1E-8 is not lost in rounding:
    // 743000 becomes 743000.00000001.
    return SplitWhole(v).fraction == 0.0 ? v + TinyValue : v;
}

InputReading ReadSjtsk(const InputPanel& panel, ResultsReport& report,
                       const RegionalSeparators& separators)
{
    FieldReader read(separators);
    const double y = read(panel.yText);
    const double x = read(panel.xText);
    if (read.failed())
        return {std::nullopt, read.error()};

    InputPoint point;
    point.mode = InputMode::Sjtsk;
    // The edges belong to the territory: Y 950000 with X 900000 is inside, Y 950000.001 is not.
    if (x < 900000.0 || x > 1400000.0 || y < 10000.0 || y > 950000.0) {
        report.AppendLine(OutsideTerritoryLine, ReportColour::Red);
        // The record of an outside point carries only the flag, and no angles are computed. The
        // reading still counts as a success, with a point and an empty error.
        PointRecord record;
        record.outsideTerritory = true;
        report.AppendPointRecord(record);
        point.insideTerritory = false;
        return {point, {}};
    }

    AppendSjtskEcho(y, x, "000 000.0000", report, separators);
    report.AppendLine(GeographicHeading, ReportColour::Blue);
    // The conversion gives the longitude from Ferro; the Greenwich value is derived from it and is
    // the one handed on in the point.
    const GeographicCoordinates geo = SjtskToGeographic(y, x);
    const double longitudeGreenwich = FerroToGreenwich(geo.longitude);
    // Every point of the window lies north and east of both meridians.
    AppendDmsLine(geo.latitude, NorthEnding, report, separators);
    AppendDmsLine(longitudeGreenwich, EastGreenwichEnding, report, separators);
    AppendDmsLine(geo.longitude, EastFerroEnding, report, separators);
    report.AppendPointRecord(PointRecord{.y = y,
                                         .x = x,
                                         .latitude = geo.latitude,
                                         .longitude = longitudeGreenwich,
                                         .longitudeFerro = geo.longitude,
                                         .outsideTerritory = false});

    point.insideTerritory = true;
    point.latitude = geo.latitude;
    point.longitude = longitudeGreenwich;
    // Nudged only here, after the echo, the angles and the record have used the coordinates as
    // typed.
    point.y = NudgeWholeMetre(y);
    point.x = NudgeWholeMetre(x);
    return {point, {}};
}

InputReading ReadGeographic(const InputPanel& panel, ResultsReport& report,
                            InputFeedback& feedback, const RegionalSeparators& separators)
{
    FieldReader read(separators);
    const std::optional<double> latitude = ReadAngle(read, panel.latDeg, panel.latMin, panel.latSec, Latitude, feedback);
    if (!latitude)
        return {std::nullopt, read.error()};
    const double phi = panel.south ? -*latitude : *latitude;

    const std::optional<double> longitude =
        ReadAngle(read, panel.lonDeg, panel.lonMin, panel.lonSec, Longitude, feedback);
    if (!longitude)
        return {std::nullopt, read.error()};
    double lambda = *longitude;
    // Written as a negated "less than" so that a value that is not a number is refused too; a
    // plain ">=" would let it pass. It stands before the first append, which keeps the report
    // empty on refusal.
    if (!(std::fabs(phi) < SheetDegreesBound) || !(std::fabs(lambda) < SheetDegreesBound))
        return {std::nullopt, std::string(NoSheetMessage)};
    // The sign comes before the choice of meridian, so with Ferro ticked "Z" means west of Ferro.
    if (panel.west)
        lambda = -lambda;
    const double lambdaFerro = panel.ferro ? lambda : GreenwichToFerro(lambda);

    InputPoint point;
    point.mode = InputMode::Geographic;
    PointRecord record;
    // The longitude limits count from Ferro; from Greenwich they are roughly 12.03° to 24.73°. A
    // point outside gets no plane coordinates, but its angles are still echoed below.
    if (phi < 47.6 || phi > 51.1 || lambdaFerro < 29.7 || lambdaFerro > 42.4) {
        report.AppendLine(OutsideTerritoryLine, ReportColour::Red);
        record.outsideTerritory = true;
        point.insideTerritory = false;
    } else {
        const SjtskCoordinates plane = GeographicToSjtsk(phi, lambdaFerro);
        AppendSjtskEcho(plane.y, plane.x, "0.0000", report, separators);
        record.y = plane.y;
        record.x = plane.x;
        point.insideTerritory = true;
        point.y = NudgeWholeMetre(plane.y);
        point.x = NudgeWholeMetre(plane.x);
    }

    report.AppendLine(GeographicHeading, ReportColour::Blue);
    // Taken back from the Ferro value, so entries from either meridian share one path. A typed
    // 200° east comes out as -160 and is shown as 160° west.
    const double lambdaGreenwich = FerroToGreenwich(lambdaFerro);
    if (phi > 0.0)
        AppendDmsLine(phi, NorthEnding, report, separators);
    else
        AppendDmsLine(-phi, SouthEnding, report, separators);
    if (lambdaGreenwich > 0.0)
        AppendDmsLine(lambdaGreenwich, EastGreenwichEnding, report, separators);
    else
        AppendDmsLine(-lambdaGreenwich, WestGreenwichEnding, report, separators);
    if (lambdaFerro > 0.0)
        AppendDmsLine(lambdaFerro, EastFerroEnding, report, separators);
    else
        AppendDmsLine(-lambdaFerro, WestFerroEnding, report, separators);
    record.latitude = phi;
    record.longitude = lambdaGreenwich;
    record.longitudeFerro = lambdaFerro;
    report.AppendPointRecord(record);

    // Southern unless north of the equator: 0 (and a latitude that is not
    // a number) with the sign bit set.
    point.latitude = phi > 0.0 ? phi : -std::fabs(phi);
    point.longitude = lambdaGreenwich;
    return {point, {}};
}

} // namespace

// The fields go in unchanged, even if they do not convert. The S-JTSK form returns before the
// hemisphere flags are looked at, so leftovers of a geographic entry do not show.
std::string PanelAsCommandWords(const InputPanel& panel)
{
    if (panel.mode == InputMode::Sjtsk)
        return "sjtsk " + panel.yText + " " + panel.xText;
    return "geo " + panel.latDeg + " " + panel.latMin + " " + panel.latSec + (panel.south ? " J " : " S ")
           + panel.lonDeg + " " + panel.lonMin + " " + panel.lonSec + (panel.west ? " Z" : " V");
}

// The S-JTSK reader is not given the feedback: a point outside its window is told by the red
// report line, not by a range message.
InputReading ReadInputPoint(const InputPanel& panel, ResultsReport& report,
                            InputFeedback& feedback, const RegionalSeparators& separators)
{
    if (panel.mode == InputMode::Sjtsk)
        return ReadSjtsk(panel, report, separators);
    return ReadGeographic(panel, report, feedback, separators);
}

} // namespace kladomer
