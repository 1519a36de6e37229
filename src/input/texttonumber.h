#pragma once
// Text of an input field to a number, with the user's decimal separator.

#include <optional>
#include <string>
#include <string_view>

#include "report/numberformat.h"

namespace kladomer {

/// Accepts optional leading blanks, an optional "+" or "-", digits with at
/// most one regional decimal separator, an optional exponent ("E"/"e", an
/// optional sign, digits) and optional trailing blanks.  Anything else fails:
/// an empty text, a thousands separator, the other decimal mark, letters
/// ("inf", "nan", hex) and values too large for a double.
std::optional<double> TextToNumber(std::string_view text, const RegionalSeparators& separators);

/// "'%s' is not a valid floating point value" with `text` as typed, quoted
/// by QuoteTypedText (cut when very long, control characters and broken
/// UTF-8 shown visibly).
std::string ConversionFailureMessage(std::string_view text);

} // namespace kladomer
