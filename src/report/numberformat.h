#pragma once
// Number renderings of the report: picture masks ("000 000.000", "0.00000",
// "00", "#,###' KB'") and the shortest general form.  The regional decimal and
// thousands separators are always passed in; nothing here reads the locale.

#include <string>
#include <string_view>

namespace kladomer {

/// The user's regional separators, as UTF-8 text (Czech: "," and U+00A0;
/// C locale: "." and ",").
struct RegionalSeparators {
    std::string decimal;
    std::string thousands;
};

/// Renders `value` with a picture mask.
/// "0" always gives a digit, "#" a digit only where the number has one, the
/// first "." is the decimal separator, a "," among the integer placeholders
/// groups the integer digits by three, text in '…' or "…" is copied without
/// the quotes, any other character is copied where it stands.  The value is
/// rounded half away from zero to the number of decimal placeholders, on its
/// decimal expansion taken to 18 significant digits (2.675 with "0.00" gives
/// 2,67; 0.125 gives 0,13).  Extra integer digits go at the first placeholder.
std::string FormatWithMask(double value, std::string_view mask, const RegionalSeparators& separators);

/// FormatWithMask's rendering added to the end of `text`, without a string
/// of its own for the masks of the report.
void AppendWithMask(std::string& text, double value, std::string_view mask, const RegionalSeparators& separators);

/// Renders `value` in the shortest general form with 15 significant digits:
/// fixed notation for magnitudes from 0.0001 with at most 15 integer digits,
/// otherwise d,dddE±x (no plus sign).  Whole values print as plain digits;
/// −0.0 prints as 0.
std::string FormatGeneral(double value, const RegionalSeparators& separators);

} // namespace kladomer
