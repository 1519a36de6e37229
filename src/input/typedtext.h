#pragma once
// Typed text as it is quoted inside a message: what the user typed or a
// script piped in may hold bytes that are not UTF-8, control characters and
// any length, none of which a message box or a terminal should be handed.

#include <cstddef>
#include <string>
#include <string_view>

namespace kladomer {

/// Characters of typed text kept in a message; a longer text is cut after
/// them and "…" marks the cut.
inline constexpr std::size_t QuotedTextMaxCharacters = 200;

/// `text` fit for a message.  Bytes that are not UTF-8 become U+FFFD, one
/// for each byte of a broken sequence.  Control characters (U+0000 to
/// U+001F, U+007F, U+0080 to U+009F), the line and paragraph separators and
/// the invisible format characters that move, join or hide text (marks of
/// direction U+061C, U+200E, U+202A to U+202E, U+2066 to U+2069; U+200B,
/// U+FEFF, U+00AD, the tags and the rest of Unicode's format characters) are
/// written as "\x1B" for the first 128, "\u202E" up to U+FFFF and
/// "\U000E0041" above.  Once QuotedTextMaxCharacters characters are shown
/// (an escape counting with all its characters) the text is cut and ends
/// with "…".  Any other text comes back byte for byte.
std::string QuoteTypedText(std::string_view text);

} // namespace kladomer
