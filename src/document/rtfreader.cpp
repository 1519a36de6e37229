/*
 * Reads rich text into paragraphs of uniformly formatted runs and writes such paragraphs into a
 * text document. A single pass goes over the bytes, with a stack that saves the formatting state
 * at each opening brace and restores it at the closing one. Plain bytes gather in a buffer and are
 * decoded when a control word, symbol or brace ends them, so the buffer must be emptied before the
 * state changes. Decoded characters join the current paragraph with the format then in force.
 * Nesting depth and line count are bounded, and the two are reported differently to the caller.
 */
#include "document/rtfreader.h"

#include <limits>

#include "document/codepage.h"

#include <QTextBlock>
#include <QTextCharFormat>
#include <QTextCursor>
#include <QTextDocument>

#include <algorithm>
#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <string_view>
#include <utility>

namespace kladomer {
namespace {

// Destinations whose content is never part of the report text.
constexpr std::array<std::string_view, 37> SkippedDestinations = {
    "annotation", "atnauthor", "atnid", "author", "bkmkend", "bkmkstart", "colorschememapping",
    "comment", "datastore", "fldinst", "filetbl", "footer", "footerf", "footerl",
    "footerr", "footnote", "generator", "header", "headerf", "headerl", "headerr", "info",
    "latentstyles", "listoverridetable", "listtable", "nonshppict", "object", "operator",
    "pgdsctbl", "pict", "private", "revtbl", "rsidtbl", "stylesheet", "themedata", "title",
    "xmlnstbl",
};

// Underline in any of its line styles; \ulnone and \ul0 switch it off.
constexpr std::array<std::string_view, 8> UnderlineWords = {
    "ul", "uld", "uldash", "uldb", "ulhwave", "ulth", "ulw", "ulwave",
};

// The control words that stand for one character of the text.
constexpr std::array<std::pair<std::string_view, char16_t>, 12> CharacterWords = {{
    {"line", u'\u2028'},
    {"tab", u'\t'},
    {"cell", u'\t'},
    {"emdash", u'\u2014'},
    {"endash", u'\u2013'},
    {"bullet", u'\u2022'},
    {"lquote", u'\u2018'},
    {"rquote", u'\u2019'},
    {"ldblquote", u'\u201C'},
    {"rdblquote", u'\u201D'},
    {"emspace", u'\u2003'},
    {"enspace", u'\u2002'},
}};

std::optional<char16_t> CharacterOfWord(std::string_view word)
{
    for (const auto& [name, character] : CharacterWords)
        if (name == word)
            return character;
    return std::nullopt;
}

// The Windows code page of an RTF \fcharset; 0 for the ANSI and default
// charsets, which follow the file's \ansicpg, and for unknown ones.
int CharsetCodePage(int charset)
{
    switch (charset) {
    case 128: return 932;
    case 129: return 949;
    case 134: return 936;
    case 136: return 950;
    case 161: return 1253;
    case 162: return 1254;
    case 163: return 1258;
    case 177: return 1255;
    case 178: return 1256;
    case 186: return 1257;
    case 204: return 1251;
    case 222: return 874;
    case 238: return 1250;
    default: return 0;
    }
}

// Compares whole words and is case sensitive, so the tables must hold each word exactly as it is
// written after the backslash.
template <std::size_t N>
bool Among(const std::array<std::string_view, N>& words, std::string_view word)
{
    return std::find(words.begin(), words.end(), word) != words.end();
}

// What a group carries: the character format and whether its text counts.
struct GroupState {
    bool skip = false;       // inside a destination that is not text
    bool colourTable = false; // inside \colortbl
    bool fontTable = false;   // inside \fonttbl: only the fonts' code pages count
    int font = -1;            // \fN of the text; -1 before any
    int unicodeSkip = 1;     // \ucN: fallback characters after each \uN
    bool bold = false;
    bool italic = false;
    bool underline = false;
    // An index into the colour table, kept as read; Emit checks its range.
    int colourIndex = 0;
};

// Small enough that a parameter can be negated within an int without overflow.
constexpr int MaxParameter = 1 << 30;

// Meant for one run: Run moves the paragraphs out at the end. The bytes are viewed and not copied,
// so they must outlive the reader.
class Reader {
public:
    Reader(QByteArrayView bytes, std::size_t maxLines) : bytes_(bytes), maxLines_(maxLines) {}

    /// Whether the file holds more than the most lines asked for.
    bool tooManyLines() const { return tooManyLines_; }

    // Gives no value only when groups nest too deeply. Too many lines give an empty list, which
    // looks like a file without text, so tooManyLines() has to be asked as well.
    std::optional<std::vector<RtfParagraph>> Run()
    {
        const qsizetype n = bytes_.size();
        while (pos_ < n && !tooManyLines_) {
            const char c = bytes_[pos_];
            if (c == '{') {
                ++pos_;
                // The waiting bytes belong to the outer group and must be decoded before the inner
                // one can change the font or format.
                Flush();
                fallbackLeft_ = 0;
                if (static_cast<int>(stack_.size()) >= RtfMaxGroupDepth)
                    return std::nullopt;
                // The inner group starts with a copy of the outer state; its changes are undone
                // when the saved one comes back.
                stack_.push_back(state_);
            } else if (c == '}') {
                ++pos_;
                Flush();
                fallbackLeft_ = 0;
                // Takes in a last colour that has no ';' after it. After the usual "\blue0;}"
                // nothing is set, so no extra entry appears. It must run before the state is
                // restored, which clears the colourTable flag.
                if (state_.colourTable)
                    EndColourEntry(/*onlyIfSet=*/true);
                if (stack_.empty())
                    break; // the outer group of the file is closed
                state_ = stack_.back();
                stack_.pop_back();
                // Anything after the brace that closes the file's outer group is ignored.
                if (stack_.empty())
                    break;
            } else if (c == '\\') {
                ++pos_;
                Control();
            } else if (c == '\r' || c == '\n') {
                // Line ends in the file only wrap the markup. They are not text and do not count
                // as fallback characters.
                ++pos_;
            } else {
                ++pos_;
                if (fallbackLeft_ > 0) {
                    --fallbackLeft_;
                    continue;
                }
                if (state_.colourTable) {
                    if (c == ';')
                        EndColourEntry(/*onlyIfSet=*/false);
                    continue;
                }
                // Without the cast, bytes from 0x80 up would be negative where char is signed, and
                // accented letters would be dropped as control characters.
                if ((static_cast<std::uint8_t>(c) >= 0x20 || c == '\t') && !state_.skip)
                    pending_.append(c);
            }
        }
        if (tooManyLines_)
            return std::vector<RtfParagraph>{};
        Flush();
        // A last paragraph without \par is kept if it holds text: "a\par b" gives two paragraphs,
        // "a\par" just one and no empty line after it.
        if (!paragraph_.runs.empty())
            paragraphs_.push_back(std::move(paragraph_));
        // Line breaks inside paragraphs are lines of the report as well.
        std::size_t lines = paragraphs_.size();
        for (auto& p : paragraphs_)
            for (auto& run : p.runs) {
                MendSurrogates(run.text);
                lines += std::size_t(run.text.count(QChar::LineSeparator));
            }
        if (lines > maxLines_) {
            tooManyLines_ = true;
            return std::vector<RtfParagraph>{};
        }
        return std::move(paragraphs_);
    }

private:
    void Control()
    {
        const qsizetype n = bytes_.size();
        // A backslash as the last byte of the file is dropped.
        if (pos_ >= n)
            return;
        const char c = bytes_[pos_];
        if (IsLetter(c)) {
            Word();
            return;
        }
        ++pos_;
        if (c == '\'') {
            int value = 0;
            int digits = 0;
            // Takes up to two hex digits: \'e9 gives 14 * 16 + 9 = 233. The digits are consumed
            // before the fallback test, so a skipped escape leaves none of them behind as text.
            while (digits < 2 && pos_ < n && HexValue(bytes_[pos_]) >= 0) {
                value = value * 16 + HexValue(bytes_[pos_]);
                ++pos_;
                ++digits;
            }
            if (fallbackLeft_ > 0) {
                --fallbackLeft_;
                return;
            }
            if (digits == 0 || state_.skip || state_.colourTable)
                return;
            if (value >= 0x20 || value == '\t')
                pending_.append(static_cast<char>(value));
            // Returns without Flush, so that the bytes of one multi-byte character written as two
            // escapes stay together for decoding.
            return;
        }
        Flush();
        if (fallbackLeft_ > 0) {
            --fallbackLeft_;
            return;
        }
        switch (c) {
        // Hides the rest of the group, whatever destination word follows, until the closing brace
        // restores the state.
        case '*': state_.skip = true; break;
        case '\r':
        case '\n': Paragraph(); break;
        case '~': Emit(u'\u00A0'); break;
        case '_': Emit(u'\u2011'); break;
        case '{': Emit(u'{'); break;
        case '}': Emit(u'}'); break;
        case '\\': Emit(u'\\'); break;
        case '\t': Emit(u'\t'); break;
        default: break; // \- (optional hyphen), \| and the rest show nothing
        }
    }

    // Reads the letters, an optional signed number and one space that ends the word: "\cf1 Klad"
    // gives cf with 1, and the text starts at K.
    void Word()
    {
        const qsizetype n = bytes_.size();
        const qsizetype start = pos_;
        while (pos_ < n && IsLetter(bytes_[pos_]))
            ++pos_;
        const std::string_view word(bytes_.data() + start, static_cast<std::size_t>(pos_ - start));
        bool hasParameter = false;
        bool negative = false;
        int parameter = 0;
        // A hyphen belongs to the word only when a digit follows; otherwise it stays in place and
        // is read as text.
        if (pos_ < n && bytes_[pos_] == '-' && pos_ + 1 < n && IsDigit(bytes_[pos_ + 1])) {
            negative = true;
            ++pos_;
        }
        // Clamped before each multiplication: once at MaxParameter the value
        // stays there however many digits follow, and never wraps around.
        while (pos_ < n && IsDigit(bytes_[pos_])) {
            hasParameter = true;
            const int digit = bytes_[pos_] - '0';
            // For example, 107374182 followed by 9: (1073741824 - 9) / 10 is 107374181, which is
            // less, so the value becomes MaxParameter.
            parameter = parameter > (MaxParameter - digit) / 10 ? MaxParameter : parameter * 10 + digit;
            ++pos_;
        }
        if (negative)
            parameter = -parameter;
        if (pos_ < n && bytes_[pos_] == ' ')
            ++pos_;

        // Text before the word must be decoded and emitted with the old format, before Apply
        // changes it.
        Flush();
        if (word == "bin") {
            // Raw binary data follows; it may hold any byte, braces included.
            if (parameter > 0)
                pos_ += std::min<qsizetype>(parameter, n - pos_);
            return;
        }
        if (fallbackLeft_ > 0) {
            --fallbackLeft_;
            return;
        }
        Apply(word, hasParameter, parameter);
    }

    void Apply(std::string_view word, bool hasParameter, int parameter)
    {
        // A bare \b switches bold on, \b0 switches it off.
        const bool on = !hasParameter || parameter != 0;
        // Inside the font table \f names the font being described, not the font of the text, so
        // this branch comes first and returns. In the example \fcharset238 stores 1250 for font 1;
        // a charset that maps to 0 stores nothing, and the font follows the file's code page.
        if (state_.fontTable) {
            // {\f1\fnil\fcharset238 MS Sans Serif;}: the code page of font 1.
            if (word == "f")
                tableFont_ = parameter;
            else if (word == "fcharset" && CharsetCodePage(parameter) > 0)
                fontCodePages_[tableFont_] = CharsetCodePage(parameter);
            else if (word == "cpg" && parameter > 0)
                fontCodePages_[tableFont_] = parameter;
            return;
        }
        if (word == "fonttbl") {
            state_.fontTable = true;
            state_.skip = true;
        } else if (word == "colortbl") {
            state_.colourTable = true;
            colourSet_ = false;
        } else if (Among(SkippedDestinations, word)) {
            state_.skip = true;
        } else if (state_.colourTable) {
            // Keeps the component within the range that QColor accepts.
            const int component = std::clamp(parameter, 0, 255);
            if (word == "red")
                red_ = component, colourSet_ = true;
            else if (word == "green")
                green_ = component, colourSet_ = true;
            else if (word == "blue")
                blue_ = component, colourSet_ = true;
        } else if (word == "par" || word == "sect" || word == "page" || word == "row") {
            // A table row ends a line and its cells end in tabs, so a row becomes one line of
            // tab-separated text.
            Paragraph();
        } else if (const std::optional<char16_t> character = CharacterOfWord(word)) {
            Emit(*character);
        } else if (word == "b") {
            state_.bold = on;
        } else if (word == "i") {
            state_.italic = on;
        } else if (Among(UnderlineWords, word)) {
            state_.underline = on;
        } else if (word == "ulnone") {
            state_.underline = false;
        } else if (word == "plain") {
            // The font and the fallback count are left as they are; \plain resets here only what a
            // run carries.
            state_.bold = state_.italic = state_.underline = false;
            state_.colourIndex = 0;
        } else if (word == "cf") {
            state_.colourIndex = parameter;
        } else if (word == "uc") {
            state_.unicodeSkip = std::clamp(parameter, 0, 16);
        } else if (word == "u") {
            Unicode(parameter);
            fallbackLeft_ = state_.unicodeSkip;
        } else if (word == "f") {
            state_.font = parameter;
        } else if (word == "deff") {
            // The default font counts only while no font is chosen, so it cannot override an
            // earlier \fN.
            if (state_.font < 0)
                state_.font = parameter;
        } else if (word == "ansicpg") {
            if (parameter > 0)
                codePage_ = parameter;
        }
    }

    void Unicode(int value)
    {
        // Values above 32767 may be written as negative 16-bit numbers: -4051 + 65536 = 61485,
        // which is U+F02D.
        if (value < 0 && value >= -32768)
            value += 65536;
        if (value >= 0 && value <= 0xFFFF) {
            Emit(static_cast<char16_t>(value));
        } else if (value > 0xFFFF && value <= 0x10FFFF) {
            // Written as a surrogate pair: 128512 (U+1F600) becomes D83D and DE00.
            const char32_t cp = static_cast<char32_t>(value);
            const QString pair = QString::fromUcs4(&cp, 1);
            for (QChar unit : pair)
                Emit(unit.unicode());
        } else {
            Emit(u'\uFFFD');
        }
    }

    // Each ';' adds exactly one entry, an invalid colour if no component was given, so positions
    // in the list match the numbers of \cfN.
    void EndColourEntry(bool onlyIfSet)
    {
        if (onlyIfSet && !colourSet_)
            return;
        colours_.push_back(colourSet_ ? QColor(red_, green_, blue_) : QColor());
        red_ = green_ = blue_ = 0;
        colourSet_ = false;
    }

    void Paragraph()
    {
        if (state_.skip || state_.colourTable)
            return;
        // Empty paragraphs are kept, since they are the empty lines of the report.
        paragraphs_.push_back(std::move(paragraph_));
        paragraph_ = RtfParagraph{};
        // Stopped here, before a file of nothing but \par makes millions
        // of paragraphs.
        if (paragraphs_.size() > maxLines_)
            tooManyLines_ = true;
    }

    // Bytes of text wait in pending_ until a control word or group ends
    // them, so that a multi-byte code page decodes them together.
    void Flush()
    {
        if (pending_.isEmpty())
            return;
        // Uses the font of the current state, hence the need to flush before that changes. A font
        // without a code page of its own, or no font at all, falls back to codePage_.
        const auto font = fontCodePages_.find(state_.font);
        const QString text = DecodeCodePage(pending_, font != fontCodePages_.end() ? font->second : codePage_);
        pending_.clear();
        for (QChar ch : text)
            Emit(ch.unicode());
    }

    void Emit(char16_t ch)
    {
        if (state_.skip || state_.colourTable)
            return;
        if (ch < 0x20 && ch != u'\t')
            return;
        // An index outside the table gives an invalid colour, which FillDocument leaves unset.
        const QColor colour = state_.colourIndex >= 0 && state_.colourIndex < static_cast<int>(colours_.size())
                                  ? colours_[static_cast<std::size_t>(state_.colourIndex)]
                                  : QColor();
        auto& runs = paragraph_.runs;
        // A new run starts only when the format differs, so neighbouring text of one format shares
        // a run.
        if (runs.empty() || runs.back().colour != colour || runs.back().bold != state_.bold
            || runs.back().italic != state_.italic || runs.back().underline != state_.underline) {
            runs.push_back(RtfRun{QString(), colour, state_.bold, state_.italic, state_.underline});
        }
        runs.back().text.append(QChar(ch));
    }

    // A \uN pair may be cut in half by hostile input; a lone half becomes
    // U+FFFD so that the text stays well-formed UTF-16.
    static void MendSurrogates(QString& text)
    {
        const qsizetype n = text.size();
        for (qsizetype i = 0; i < n; ++i) {
            const QChar ch = text[i];
            // A complete pair is stepped over as a whole, so its second half is not taken for a
            // lone one.
            if (ch.isHighSurrogate() && i + 1 < n && text[i + 1].isLowSurrogate()) {
                ++i;
            } else if (ch.isSurrogate()) {
                text[i] = QChar(0xFFFD);
            }
        }
    }

    static bool IsLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
    static bool IsDigit(char c) { return c >= '0' && c <= '9'; }
    static int HexValue(char c)
    {
        if (c >= '0' && c <= '9')
            return c - '0';
        if (c >= 'a' && c <= 'f')
            return c - 'a' + 10;
        if (c >= 'A' && c <= 'F')
            return c - 'A' + 10;
        return -1;
    }

    QByteArrayView bytes_;
    qsizetype pos_ = 0;
    GroupState state_;
    std::vector<GroupState> stack_;
    int fallbackLeft_ = 0;
    // Used until \ansicpg names another; it belongs to the whole file, not to a group.
    int codePage_ = 1250;
    std::map<int, int> fontCodePages_; // fonts whose charset names a code page
    int tableFont_ = 0;
    QByteArray pending_;
    std::vector<QColor> colours_;
    int red_ = 0, green_ = 0, blue_ = 0;
    bool colourSet_ = false;
    RtfParagraph paragraph_;
    std::vector<RtfParagraph> paragraphs_;
    std::size_t maxLines_;
    bool tooManyLines_ = false;
};

} // namespace

QString RtfParagraph::text() const
{
    QString out;
    for (const auto& run : runs)
        out += run.text;
    return out;
}

// The markup must start at the first byte, so a byte-order mark has to be removed beforehand.
bool LooksLikeRtf(QByteArrayView bytes)
{
    return bytes.startsWith("{\\rtf");
}

// The limit is the largest possible count, so the flag is of no interest and is dropped.
std::optional<std::vector<RtfParagraph>> ReadRtf(QByteArrayView bytes)
{
    bool tooManyLines = false;
    return ReadRtf(bytes, std::numeric_limits<std::size_t>::max(), tooManyLines);
}

// No value means that the bytes do not start as rich text or nest too deeply. With tooManyLines
// set the result is an empty list.
std::optional<std::vector<RtfParagraph>> ReadRtf(QByteArrayView bytes, std::size_t maxLines, bool& tooManyLines)
{
    tooManyLines = false;
    if (!LooksLikeRtf(bytes))
        return std::nullopt;
    Reader reader(bytes, maxLines);
    auto paragraphs = reader.Run();
    tooManyLines = reader.tooManyLines();
    return paragraphs;
}

void FillDocument(QTextDocument& document, const std::vector<RtfParagraph>& paragraphs)
{
    const bool undo = document.isUndoRedoEnabled();
    // Switched off while filling, so the load is not recorded as steps to undo; the caller's
    // setting returns at the end.
    document.setUndoRedoEnabled(false);
    document.clear();
    QTextCursor cursor(&document);
    // Groups the insertions into one edit, so the document reports its change once and not after
    // each run.
    cursor.beginEditBlock();
    bool first = true;
    for (const auto& paragraph : paragraphs) {
        // The cleared document already has a block for the first paragraph. Later ones get default
        // formats, so nothing carries over from the paragraph before.
        if (!first)
            cursor.insertBlock(QTextBlockFormat(), QTextCharFormat());
        first = false;
        for (const auto& run : paragraph.runs) {
            // Only what the run carries is set, so text without a colour gets no foreground
            // property and keeps the default colour of the view.
            QTextCharFormat format;
            if (run.colour.isValid())
                format.setForeground(run.colour);
            if (run.bold)
                format.setFontWeight(QFont::Bold);
            if (run.italic)
                format.setFontItalic(true);
            if (run.underline)
                format.setFontUnderline(true);
            cursor.insertText(run.text, format);
        }
    }
    cursor.endEditBlock();
    document.setUndoRedoEnabled(undo);
}

} // namespace kladomer
