#pragma once
// A small reader of rich-text (RTF) report files: the text with its
// paragraphs, line breaks and tabs, its colours and bold, italic and
// underline.  Fonts, sizes, page layout, pictures and every other
// destination are skipped.
//
// Understood: groups, \par, \line, \tab, \'hh in the file's \ansicpg
// (Windows-1250 when the file names none), \uN with \ucN fallback skipping,
// \colortbl with \cfN, \b \i \ul (and their 0 forms, \ulnone, \plain),
// \binN, the symbols \~ \_ \- \{ \} \\, and the quote and dash words.
// A font whose \fcharset (or \cpg) in the font table names a code page
// decodes the \'hh of its text in that page (a Czech file written on a
// Western system: \ansicpg1252 with \fcharset238 fonts).
// Skipped: {\* ...} and the table, header, info and picture destinations.
//
// Hostile input is harmless: reading is one pass over the bytes, the group
// nesting is bounded (deeper files are refused), and the result never holds
// more characters than the file has bytes.

#include <QByteArrayView>
#include <QColor>
#include <QString>

#include <optional>
#include <vector>

class QTextDocument;

namespace kladomer {

/// Deepest group nesting accepted; a deeper file is not read as rich text.
inline constexpr int RtfMaxGroupDepth = 256;

/// A piece of text in one character format.
struct RtfRun {
    /// May hold tabs and U+2028 (a line break inside the paragraph); never
    /// a paragraph break.
    QString text;
    /// Text colour; invalid for the automatic (default) colour.
    QColor colour;
    bool bold = false;
    bool italic = false;
    bool underline = false;
    friend bool operator==(const RtfRun&, const RtfRun&) = default;
};

struct RtfParagraph {
    std::vector<RtfRun> runs;
    /// The paragraph's text without formatting.
    QString text() const;
};

/// True when `bytes` start as a rich-text file ("{\rtf").
bool LooksLikeRtf(QByteArrayView bytes);

/// Reads a rich-text file into paragraphs.  Adjacent runs of one format are
/// joined.  A \par closes a paragraph, so a file whose text ends with \par
/// has no empty paragraph after it.  Empty optional when the bytes are not
/// rich text or nest groups deeper than RtfMaxGroupDepth.  A file cut off
/// before its closing braces gives what it holds.
std::optional<std::vector<RtfParagraph>> ReadRtf(QByteArrayView bytes);

/// As above, but reading stops once the file holds more than `maxLines`
/// lines (paragraphs and line breaks inside them): `tooManyLines` is then
/// set and the paragraphs are none.
std::optional<std::vector<RtfParagraph>> ReadRtf(QByteArrayView bytes, std::size_t maxLines, bool& tooManyLines);

/// Replaces the content of `document` with the paragraphs (colours and
/// bold, italic, underline as character formats; the automatic colour
/// leaves the document's default).
void FillDocument(QTextDocument& document, const std::vector<RtfParagraph>& paragraphs);

} // namespace kladomer
