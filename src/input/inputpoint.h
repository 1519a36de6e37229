#pragma once
// The point of one compute command, as the input step hands it to the sheet
// series.

namespace kladomer {

/// How the point is typed: S-JTSK plane coordinates, or latitude and
/// longitude in degrees, minutes and seconds.
enum class InputMode { Sjtsk, Geographic };

struct InputPoint {
    InputMode mode = InputMode::Sjtsk;
    /// Inside the territory window (S-JTSK 900000 <= X <= 1400000,
    /// 10000 <= Y <= 950000; geographic 47.6 <= φ <= 51.1,
    /// 29.7 <= λ east of Ferro <= 42.4).
    bool insideTerritory = false;
    /// S-JTSK Y in metres (grows westward), nudged by 0.00000001 when whole.
    /// Defined only when `insideTerritory`.
    double y = 0;
    /// S-JTSK X in metres (grows southward), nudged like `y`.
    double x = 0;
    /// Latitude in decimal degrees, north positive; its magnitude may exceed
    /// 90 after a dismissed range message.  The sign bit (std::signbit)
    /// tells the hemisphere as the report's "S" and "J" do: a latitude not
    /// north of the equator (0, or one that is not a number) has it set.
    double latitude = 0;
    /// Longitude in decimal degrees east of Greenwich, west negative;
    /// normally −180 to 180.
    double longitude = 0;
};

} // namespace kladomer
