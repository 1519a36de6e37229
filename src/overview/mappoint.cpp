#include "overview/mappoint.h"

#include <string_view>

#include "geodesy/angles.h"
#include "geodesy/krovak.h"
#include "input/texttonumber.h"

namespace kladomer {
namespace {

/// Converts one field; on failure records the message and returns nothing.
std::optional<double> ReadField(const std::string& text, const RegionalSeparators& separators,
                                std::optional<std::string>& conversionError)
{
    // A success leaves conversionError untouched, so callers must stop at the first failure to
    // keep its message from being overwritten.
    std::optional<double> value = TextToNumber(text, separators);
    if (!value)
        conversionError = ConversionFailureMessage(text);
    return value;
}

/// Degrees, minutes and seconds of three fields joined into decimal degrees;
/// exactly 0 becomes 0.00000001 so that the sign of the hemisphere still
/// applies, then negated for the southern or western hemisphere.
std::optional<double> ReadAngle(const std::string& degrees, const std::string& minutes,
                                const std::string& seconds, bool negative,
                                const RegionalSeparators& separators,
                                std::optional<std::string>& conversionError)
{
    // Degrees, minutes and seconds are read in that order, and the first bad one ends the reading,
    // so the message concerns that field alone.
    const std::optional<double> d = ReadField(degrees, separators, conversionError);
    if (!d)
        return std::nullopt;
    const std::optional<double> m = ReadField(minutes, separators, conversionError);
    if (!m)
        return std::nullopt;
    const std::optional<double> s = ReadField(seconds, separators, conversionError);
    if (!s)
        return std::nullopt;
    double angle = DmsToDegrees(*d, *m, *s);
    if (angle == 0)
        angle = 0.00000001;
    return negative ? -angle : angle;
}

// One empty field out of the six is enough to give up without an error message.
bool AnyGeographicFieldEmpty(const InputPanel& panel)
{
    return panel.latDeg.empty() || panel.latMin.empty() || panel.latSec.empty()
           || panel.lonDeg.empty() || panel.lonMin.empty() || panel.lonSec.empty();
}

/// The two numbers of a panel in the S-JTSK mode, Y read first: X is read
/// only when Y was.  Nothing read when both fields are empty.
struct PlaneFields {
    std::optional<double> y, x;
};

PlaneFields ReadPlaneFields(const InputPanel& panel, const RegionalSeparators& separators,
                            std::optional<std::string>& conversionError)
{
    PlaneFields fields;
    if (panel.yText.empty() && panel.xText.empty())
        return fields;
    fields.y = ReadField(panel.yText, separators, conversionError);
    if (fields.y)
        fields.x = ReadField(panel.xText, separators, conversionError);
    return fields;
}

/// The latitude and longitude of a panel in the geographic mode, signed by
/// their hemispheres, the longitude as the panel counts it (from Ferro or
/// Greenwich): the longitude is read only when the latitude was.  Nothing
/// read when any of the six fields is empty.
struct GeographicFields {
    std::optional<double> latitude, longitude;
};

GeographicFields ReadGeographicFields(const InputPanel& panel, const RegionalSeparators& separators,
                                      std::optional<std::string>& conversionError)
{
    GeographicFields fields;
    if (AnyGeographicFieldEmpty(panel))
        return fields;
    fields.latitude = ReadAngle(panel.latDeg, panel.latMin, panel.latSec, panel.south, separators, conversionError);
    if (fields.latitude)
        fields.longitude = ReadAngle(panel.lonDeg, panel.lonMin, panel.lonSec, panel.west, separators,
                                     conversionError);
    return fields;
}

} // namespace

CzechMapPoint ReadCzechMapPoint(const InputPanel& panel, const RegionalSeparators& separators)
{
    CzechMapPoint point;
    if (panel.mode == InputMode::Sjtsk) {
        const PlaneFields fields = ReadPlaneFields(panel, separators, point.conversionError);
        point.y = fields.y.value_or(point.y);
        point.x = fields.x.value_or(point.x);
        return point;
    }

    const GeographicFields fields = ReadGeographicFields(panel, separators, point.conversionError);
    if (!fields.longitude)
        return point;
    const double longitudeFerro = panel.ferro ? *fields.longitude : GreenwichToFerro(*fields.longitude);
    const SjtskCoordinates sjtsk = GeographicToSjtsk(*fields.latitude, longitudeFerro);
    point.y = sjtsk.y;
    point.x = sjtsk.x;
    return point;
}

WorldMapPoint ReadWorldMapPoint(const InputPanel& panel, const RegionalSeparators& separators)
{
    WorldMapPoint point;
    if (panel.mode == InputMode::Sjtsk) {
        // The projection runs only once both numbers are read.
        const PlaneFields fields = ReadPlaneFields(panel, separators, point.conversionError);
        if (!fields.x)
            return point;
        const GeographicCoordinates geographic = SjtskToGeographic(*fields.y, *fields.x);
        point.latitude = geographic.latitude;
        point.longitude = FerroToGreenwich(geographic.longitude);
        return point;
    }

    const GeographicFields fields = ReadGeographicFields(panel, separators, point.conversionError);
    point.latitude = fields.latitude.value_or(point.latitude);
    if (!fields.longitude)
        return point;
    double longitudeGreenwich = panel.ferro ? FerroToGreenwich(*fields.longitude) : *fields.longitude;
    if (longitudeGreenwich < -180)
        longitudeGreenwich += 360;
    point.longitude = longitudeGreenwich;
    return point;
}

} // namespace kladomer
