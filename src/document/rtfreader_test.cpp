/*
 * Checks the RTF reader through its public functions, mostly with tables of small inputs and the
 * paragraphs expected from them. Read and Texts reduce a result to plain strings where only the
 * text matters; the colour tests compare whole runs. Further tests cover the nesting limit,
 * overlong or odd parameters and the transfer into a QTextDocument.
 */
#include "document/rtfreader.h"

#include <QTextBlock>
#include <QTextDocument>

#include "document/test_printers.h"

#include <gtest/gtest.h>

namespace kladomer {
namespace {

// For expected texts with characters that are hard to see in a literal, such as U+2028 or a
// no-break space.
QString Q(const char16_t* text)
{
    return QString::fromUtf16(text);
}

QStringList Texts(const std::vector<RtfParagraph>& paragraphs)
{
    QStringList out;
    for (const auto& p : paragraphs)
        out << p.text();
    return out;
}

// Texts of the paragraphs read from `rtf`, or "<not rich text>".
QStringList Read(const QByteArray& rtf)
{
    const auto paragraphs = ReadRtf(rtf);
    // The marker lets a refused file be compared in the same tables as a file that was read; an
    // empty document gives an empty list instead.
    if (!paragraphs)
        return {QStringLiteral("<not rich text>")};
    return Texts(*paragraphs);
}

TEST(RtfReader, TextOfTheDocument)
{
    struct Case {
        const char* name;
        QByteArray rtf;
        QStringList expected;
    };
    // In the font charset case font 0 has charset 238 and decodes \'e8 as č, while font 1 has
    // charset 0 and follows \ansicpg1252, giving è; the closing brace brings font 1 back. In the
    // binary picture case \bin4 jumps over "}}{{", so the next brace closes the picture and b is
    // text again.
    const Case cases[] = {
        {"empty document", R"({\rtf1})", {}},
        {"one line without \\par", R"({\rtf1 Klad})", {"Klad"}},
        {"\\par ends a paragraph", R"({\rtf1 abc\par def\par})", {"abc", "def"}},
        {"empty paragraph between", R"({\rtf1 a\par\par b})", {"a", "", "b"}},
        {"delimiting space eaten, others kept", R"({\rtf1 a\par  b})", {"a", " b"}},
        {"\\line inside a paragraph", R"({\rtf1 a\line b})", {Q(u"a\u2028b")}},
        {"\\tab", R"({\rtf1 Y\tab 743})", {"Y\t743"}},
        {"raw tab between letters", "{\\rtf1 a\tb\\'e8\tc}", {"a\tbč\tc"}},
        {"raw line ends are not text", "{\\rtf1 ab\r\ncd\n}", {"abcd"}},
        {"backslash before a line end is \\par", "{\\rtf1 a\\\nb}", {"a", "b"}},
        {"escaped symbols", R"({\rtf1 \{\}\\\~x\-y})", {Q(u"{}\\\u00A0xy")}},
        {"\\'hh in Windows-1250 by default", R"({\rtf1 Sou\'f8adnice \'e8\'ed\'b0})", {"Souřadnice čí°"}},
        {"\\ansicpg1250", R"({\rtf1\ansi\ansicpg1250 \'8a\'9e})", {"Šž"}},
        {"\\ansicpg1252", R"({\rtf1\ansi\ansicpg1252 \'e8\'8a})", {"èŠ"}},
        {"font charset decides over \\ansicpg",
         R"({\rtf1\ansi\ansicpg1252\deff0{\fonttbl{\f0\fswiss\fcharset238 Arial CE;}{\f1\fcharset0 Arial;}})"
         R"(\'e8\f1\'e8{\f0\'e8}\'e8\par})",
         {"čèčè"}},
        {"default font of the file", R"({\rtf1\ansicpg1252\deff1{\fonttbl{\f0 A;}{\f1\fcharset238 B;}}\'f8})", {"ř"}},
        {"code page of a font by \\cpg", R"({\rtf1\ansicpg1250{\fonttbl{\f2\cpg1252 A;}}\f2\'e8})", {"è"}},
        {"\\u with one fallback character", R"({\rtf1 \u269?\u345?})", {"čř"}},
        {"\\uc2 skips two", R"({\rtf1\uc2 \u269 xyz})", {"čz"}},
        {"\\uc0 skips none", R"({\rtf1\uc0 \u269 x})", {"čx"}},
        {"fallback \\'hh counts as one", R"({\rtf1 \u269\'e8x})", {"čx"}},
        {"\\uc ends with its group", R"({\rtf1 {\uc0 \u269}\u269?})", {"čč"}},
        {"negative \\u", R"({\rtf1 \u-3913?})", {Q(u"\uF0B7")}},
        {"surrogate pair", R"({\rtf1\uc0 \u-10179\u-8704})", {Q(u"\U0001F600")}},
        {"lone surrogate mended", R"({\rtf1\uc0 \u-10179 x})", {Q(u"\uFFFDx")}},
        {"quote and dash words", R"({\rtf1 \ldblquote a\rdblquote \emdash \endash \bullet})",
         {Q(u"\u201Ca\u201D\u2014\u2013\u2022")}},
        {"font, style and info tables skipped",
         R"({\rtf1{\fonttbl{\f0\fnil\fcharset238 MS Sans Serif;}}{\stylesheet{\s0 Normal;}})"
         R"({\info{\title Titulek}{\author Autor}}{\*\generator Riched20;}Text})",
         {"Text"}},
        {"unknown starred destination skipped", R"({\rtf1 a{\*\unknownthing hidden{\x more}}b})", {"ab"}},
        {"picture with binary braces skipped", "{\\rtf1 a{\\pict\\wmetafile8\\bin4 }}{{}b}", {"ab"}},
        {"picture as hex skipped", R"({\rtf1 {\*\shppict{\pict\pngblip 89504e47}}{\nonshppict{\pict 00}}x})",
         {"x"}},
        {"field result shown, instruction skipped",
         R"({\rtf1 {\field{\*\fldinst HYPERLINK "x"}{\fldrslt odkaz}}})", {"odkaz"}},
        {"text after the closing brace ignored", R"({\rtf1 a}b\par c)", {"a"}},
        {"file cut off inside a group", R"({\rtf1 a{\b b)", {"ab"}},
        {"not rich text", "Klad mapových listů", {"<not rich text>"}},
        {"rich text mark not at the start", " {\\rtf1 a}", {"<not rich text>"}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Read(c.rtf), c.expected) << c.name;
}

// Formats set inside a group end with it, but those set outside carry on, also across \par.
TEST(RtfReader, ColoursAndStyles)
{
    // The table has entries 0 to 3, the first one empty. \plain inside the group clears colour and
    // styles for "prostý" only; after the brace the bold and italic of \b\i are back, so \b0\i0
    // has to switch them off before "a".
    const QByteArray rtf = R"({\rtf1{\colortbl ;\red0\green0\blue255;\red0\green128\blue0;\red255\green0\blue0;})"
                           R"(\cf1 modr\'e1\cf2 zelen\'e1\cf3 {\b\i\ul \'e8erven\'e1}\cf0 \b auto\b0\par)"
                           R"(\cf2\b\i zelen\'fd{\plain prost\'fd}\cf7\b0\i0\ul a\ulnone b\par})";
    const auto paragraphs = ReadRtf(rtf);
    ASSERT_TRUE(paragraphs);
    ASSERT_EQ(paragraphs->size(), 2u);
    // A default QColor is invalid, which is how the reader marks the automatic colour.
    const QColor automatic;
    const std::vector<RtfRun> first = {
        {"modrá", QColor(0, 0, 255), false, false, false},
        {"zelená", QColor(0, 128, 0), false, false, false},
        {"červená", QColor(255, 0, 0), true, true, true},
        {"auto", automatic, true, false, false},
    };
    const std::vector<RtfRun> second = {
        {"zelený", QColor(0, 128, 0), true, true, false},
        {"prostý", automatic, false, false, false},
        // \cf7 names no colour of the table: the automatic colour.
        {"a", automatic, false, false, true},
        {"b", automatic, false, false, false},
    };
    EXPECT_EQ((*paragraphs)[0].runs, first);
    EXPECT_EQ((*paragraphs)[1].runs, second);
}

// Layout words such as \viewkind4, \pard and \fs17 match nothing in the reader and must leave no
// trace in the text. The line ends after \par and before the last brace must not add paragraphs.
TEST(RtfReader, ReportSavedByARichEditControl)
{
    // The shape of a coloured report as a Windows rich-edit control writes it.
    const QByteArray rtf =
        "{\\rtf1\\ansi\\ansicpg1250\\deff0\\deflang1029{\\fonttbl{\\f0\\fnil\\fcharset238 MS Sans Serif;}}\r\n"
        "{\\colortbl ;\\red0\\green0\\blue255;\\red0\\green128\\blue0;}\r\n"
        "\\viewkind4\\uc1\\pard\\cf1\\lang1029\\f0\\fs17 Sou\\'f8adnice v S-JTSK\\par\r\n"
        "\\cf0 Y = 743 000,000\\tab X = 1 043 000,000\\par\r\n"
        "\\cf2 Z\\'e1kladn\\'ed mapa\\par\r\n"
        "}\r\n";
    const auto paragraphs = ReadRtf(rtf);
    ASSERT_TRUE(paragraphs);
    EXPECT_EQ(Texts(*paragraphs),
              (QStringList{"Souřadnice v S-JTSK", "Y = 743 000,000\tX = 1 043 000,000", "Základní mapa"}));
    // at() throws on a missing run, so the test fails cleanly where an index operator would be
    // undefined.
    EXPECT_EQ((*paragraphs)[0].runs.at(0).colour, QColor(0, 0, 255));
    // \cf0 points to the empty entry before the first semicolon.
    EXPECT_FALSE((*paragraphs)[1].runs.at(0).colour.isValid());
    EXPECT_EQ((*paragraphs)[2].runs.at(0).colour, QColor(0, 128, 0));
}

TEST(RtfReader, NestingDepthIsBounded)
{
    // The outer group counts as one level, hence depth - 1 further braces. The b sits in the
    // innermost group, so "ab" shows that the deepest level was really read.
    const auto nested = [](int depth) {
        QByteArray rtf = "{\\rtf1 a";
        rtf += QByteArray(depth - 1, '{') + "b" + QByteArray(depth - 1, '}') + "}";
        return rtf;
    };
    EXPECT_EQ(Read(nested(RtfMaxGroupDepth)), QStringList{"ab"});
    EXPECT_EQ(Read(nested(RtfMaxGroupDepth + 1)), QStringList{"<not rich text>"});
    // The limit stops this input early; the rest of the million braces is never looked at.
    EXPECT_EQ(Read("{\\rtf1" + QByteArray(1'000'000, '{')), QStringList{"<not rich text>"});
}

// These inputs must be read and not refused, must give no control characters except tab, and must
// not give more characters than they have bytes.
TEST(RtfReader, HostileParametersAreHarmless)
{
    const QByteArray cases[] = {
        "{\\rtf1 a\\bin999999999999999999 b}",
        "{\\rtf1 a\\bin-5 b}",
        "{\\rtf1\\uc99999999 \\u65 abc}",
        "{\\rtf1\\uc-4 \\u65 abc}",
        "{\\rtf1\\cf99999999999999999999 a\\cf-3 b}",
        "{\\rtf1\\ansicpg-1250 \\'e8}",
        "{\\rtf1\\ansicpg0 \\'e8}",
        "{\\rtf1 \\u99999999999 \\u-99999999 }",
        "{\\rtf1{\\colortbl" + QByteArray(100000, ';') + "}\\cf99999 a}",
        "{\\rtf1 \\'",
        "{\\rtf1 \\'e",
        "{\\rtf1 \\",
        "{\\rtf1 \\" + QByteArray(100000, 'a') + " x}",
        "{\\rtf1 \\u0 \\'00\\'01\x01\x02x}",
    };
    for (const auto& rtf : cases) {
        const auto paragraphs = ReadRtf(rtf);
        // Some inputs are 100000 bytes long, so only the start goes into the message.
        ASSERT_TRUE(paragraphs) << rtf.left(60).constData();
        qsizetype chars = 0;
        for (const auto& p : *paragraphs)
            for (const auto& run : p.runs) {
                chars += run.text.size();
                for (QChar ch : run.text)
                    EXPECT_TRUE(ch == u'\t' || ch.unicode() >= 0x20) << rtf.left(60).constData();
            }
        EXPECT_LE(chars, rtf.size());
    }
    EXPECT_EQ(Read("{\\rtf1 \\u0 \\'00\\'01\x01\x02x}"), QStringList{"x"});
    // The number is clamped to 2^30, which is above the last code point U+10FFFF, and the question
    // mark is its fallback.
    EXPECT_EQ(Read("{\\rtf1 \\u99999999999 ?}"), QStringList{Q(u"\uFFFD")});
}

// Parameters of ten digits and more are clamped as they are read: the value
// never wraps around into a small character, colour or code page.
TEST(RtfReader, OverlongParametersAreClampedNotWrapped)
{
    struct Case {
        const char* name;
        QByteArray rtf;
        QStringList expected;
    };
    // The fallback count is clamped to 16, so a to p are dropped after the A and the text goes on
    // with q. The overlong font number has no entry in the font table, so the file's code page
    // applies. The binary length is cut to what is left of the file, so only the a before it
    // remains.
    const Case cases[] = {
        {"font number", "{\\rtf1 \\f9999999999 x}", {"x"}},
        {"character above the last code point", "{\\rtf1 \\u1000000000655 x}", {Q(u"\uFFFD")}},
        {"negative character below the first", "{\\rtf1 \\u-99999999999 x}", {Q(u"\uFFFD")}},
        {"negative character that would wrap to a letter", "{\\rtf1 \\u-1000000000655 x}", {Q(u"\uFFFD")}},
        {"fallback count", "{\\rtf1\\uc10000000000002 \\u65 abcdefghijklmnopqrstuvwxyz}", {"Aqrstuvwxyz"}},
        {"colour index", "{\\rtf1{\\colortbl;\\red255\\green0\\blue0;}\\cf1000000000001 a}", {"a"}},
        {"code page", "{\\rtf1\\ansicpg100000000001252 \\'e8}", {Q(u"\u010D")}},
        {"binary length", "{\\rtf1 a\\bin10000000000005 bcdefgh}", {"a"}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Read(c.rtf), c.expected) << c.name;

    // The colour index must not wrap to the table's red entry either.
    const auto paragraphs = ReadRtf("{\\rtf1{\\colortbl;\\red255\\green0\\blue0;}\\cf1000000000001 a}");
    // The tests run from left to right, so front() is reached only when there is exactly one
    // paragraph with one run.
    ASSERT_TRUE(paragraphs && paragraphs->size() == 1 && paragraphs->front().runs.size() == 1);
    EXPECT_FALSE(paragraphs->front().runs.front().colour.isValid());
}

TEST(RtfReader, FillsATextDocumentWithColours)
{
    QTextDocument document;
    // Old content of two lines shows that filling replaces the text and does not append to it.
    document.setPlainText("old content\nthat must go");
    const auto paragraphs = ReadRtf(R"({\rtf1{\colortbl ;\red0\green0\blue255;})"
                                    R"(\cf1 Klad mapov\'fdch list\'f9 pro:\par\cf0 a\line b\tab c\par})");
    ASSERT_TRUE(paragraphs);
    FillDocument(document, *paragraphs);
    // The last \par closes the second paragraph and opens no third block.
    ASSERT_EQ(document.blockCount(), 2);
    const QTextBlock header = document.firstBlock();
    EXPECT_EQ(header.text(), "Klad mapových listů pro:");
    EXPECT_EQ(header.begin().fragment().charFormat().foreground().color(), QColor(0, 0, 255));
    const QTextBlock line = header.next();
    // \line stays inside the block as U+2028 and does not start a new one.
    EXPECT_EQ(line.text(), Q(u"a\u2028b\tc"));
    // Asks whether the property is set at all: the automatic colour must leave it out and not
    // store black.
    EXPECT_FALSE(line.begin().fragment().charFormat().hasProperty(QTextFormat::ForegroundBrush));
    EXPECT_FALSE(document.isUndoAvailable());
}

} // namespace
} // namespace kladomer
