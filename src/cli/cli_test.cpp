#include "cli/batch.h"
#include "cli/cli.h"
#include "cli/options.h"
#include "input/readinput.h"
#include "input/typedtext.h"

#include <algorithm>

#include <cstdlib>
#include <sstream>
#include <thread>

#include <gtest/gtest.h>

namespace kladomer::cli {
namespace {

// What one run left behind. The two streams stay separate so that a test can require a message on
// one and silence on the other.
struct Result {
    int status;
    std::string out, err;
};

// The defaults describe a run with no input, output that is not a terminal, and a full stop as the
// decimal mark, independent of the locale of the machine running the tests.
Result Invoke(std::vector<std::string> args, std::string input = {}, bool terminal = false,
              RegionalSeparators separators = {".", ","})
{
    std::istringstream in(input);
    std::ostringstream out, err;
    const int status = Run(args, in, out, err, Environment{separators, terminal});
    return {status, out.str(), err.str()};
}

TEST(Cli, MalformedCommandLinesPrintUsageAndExitTwo)
{
    const std::vector<std::vector<std::string>> cases = {
        {},
        {"--gauss"},
        {"--bogus", "sjtsk", "743000", "1043000"},
        {"sjtsk", "743000"},
        {"sjtsk", "743000", "1043000", "--gauss=yes"}, // after the mode word an option still
        {"sjtsk", "743000", "--bogus", "1043000"},
        {"sjtsk", "743000", "--", "-x", "1043000"},   // after "--" a value, even "-x"
        {"-743000", "sjtsk", "1043000"},              // a number only after the mode word
        {"geo", "50", "4", "10", "N", "14", "26", "20", "V"},
        {"geo", "50", "4", "10", "S", "14", "26", "20", "E"},
        {"geo", "50", "4", "10", "S", "14", "26", "20"},
        {"--color=sometimes", "sjtsk", "743000", "1043000"},
        {"--batch", "sjtsk", "743000", "1043000"},
        {"wgs84"},
        {"epsg5514", "-742798.75"},
        {"epsg5514", "-742798.75", "-1043010.48", "0"},
        {"--format=xml", "sjtsk", "743000", "1043000"},
        {"--jobs=0", "--batch"},
        {"--jobs=two", "--batch"},
        {"--jobs=", "--batch"},
        {"--gauss=yes", "sjtsk", "743000", "1043000"}, // an option without value given one
        {"--format"},                                  // the value missing at the end
        {"--", "--gauss", "sjtsk", "743000", "1043000"}, // after "--" only the mode word
        {"-x", "sjtsk", "743000", "1043000"},
        {"-hj", "sjtsk", "743000", "1043000"},
        {"--form=tsv", "sjtsk", "743000", "1043000"}, // no abbreviations
        // The options of GIS files: only with --output, a known CRS, and
        // points from a file neither with --batch nor with a point typed.
        {"--unique", "sjtsk", "743000", "1043000"},
        {"--crs=EPSG:5514", "sjtsk", "743000", "1043000"},
        {"--output=sheets.gpkg", "--crs=EPSG:3857", "sjtsk", "743000", "1043000"},
        {"-o", "sheets.gpkg", "--format=tsv", "sjtsk", "743000", "1043000"},
        {"-o", "sheets.unknown", "sjtsk", "743000", "1043000"},
        {"--output="},
        {"--points=points.gpkg", "--batch"},
        {"-p", "points.gpkg", "sjtsk", "743000", "1043000"},
    };
    for (const auto& args : cases) {
        const Result r = Invoke(args);
        std::string joined;
        for (const auto& a : args)
            joined += a + " ";
        EXPECT_EQ(r.status, ExitUsage) << joined;
        EXPECT_TRUE(r.out.empty()) << joined;
        EXPECT_NE(r.err.find("kladomer-cli [volby] sjtsk Y X"), std::string::npos) << joined;
    }
}

TEST(Cli, HelpAndVersionGoToStandardOutput)
{
    const Result help = Invoke({"--help"});
    EXPECT_EQ(help.status, ExitOk);
    EXPECT_EQ(help.out, UsageText());
    const Result version = Invoke({"--version"});
    EXPECT_EQ(version.status, ExitOk);
    EXPECT_EQ(version.out, "kladomer-cli " KLADOMER_VERSION "\n");
}

// A value after "=" or as the next word, a short option's value joined or
// not, "-h" for "--help" and "--" before the mode word give the same run.
TEST(Cli, OptionsWrittenAsGnuToolsTakeThem)
{
    const std::vector<std::pair<std::vector<std::string>, std::vector<std::string>>> cases = {
        {{"--format", "tsv", "--orbeta", "sjtsk", "743000", "1043000"},
         {"--format=tsv", "--orbeta", "sjtsk", "743000", "1043000"}},
        {{"--color", "always", "sjtsk", "743000", "1043000"},
         {"--color=always", "sjtsk", "743000", "1043000"}},
        {{"--orbeta", "--", "sjtsk", "743000", "1043000"}, {"--orbeta", "sjtsk", "743000", "1043000"}},
        {{"-h"}, {"--help"}},
        {{"--jobs", "2", "--batch"}, {"--jobs=2", "--batch"}},
        {{"-j", "2", "--batch"}, {"--jobs=2", "--batch"}},
        {{"-j2", "--batch"}, {"--jobs=2", "--batch"}},
        // Options after the mode word and among its values, as GNU's getopt
        // permutes them; negative numbers there stay numbers.
        {{"sjtsk", "743000", "1043000", "--orbeta", "--format", "tsv"},
         {"--format=tsv", "--orbeta", "sjtsk", "743000", "1043000"}},
        {{"epsg5514", "-742798.75", "--orbeta", "-1043010.48"},
         {"--orbeta", "epsg5514", "-742798.75", "-1043010.48"}},
        {{"--zmvm", "area", "sjtsk", "742000", "1042000", "744000", "1044000", "--scale", "5000"},
         {"--zmvm", "--scale=5000", "area", "sjtsk", "742000", "1042000", "744000", "1044000"}},
        {{"area", "epsg5514", "-744000", "-1044000", "-742000", "-1042000", "--scale=2000", "--orbeta"},
         {"--orbeta", "--scale=2000", "area", "epsg5514", "-744000", "-1044000", "-742000", "-1042000"}},
        {{"sheet", "Praha", "--format=json", "7-1/41"}, {"--format=json", "sheet", "Praha", "7-1/41"}},
        {{"--batch", "-j", "1", "--orbeta"}, {"--orbeta", "--jobs=1", "--batch"}},
    };
    const std::string batch = "--orbeta sjtsk 743000 1043000\nsjtsk 743000 1043000\n";
    for (const auto& [written, canonical] : cases) {
        const Result a = Invoke(written, batch);
        const Result b = Invoke(canonical, batch);
        EXPECT_EQ(a.status, ExitOk) << written[0] << " " << a.err;
        EXPECT_EQ(a.out, b.out) << written[0];
        EXPECT_EQ(a.err, b.err) << written[0];
        EXPECT_FALSE(a.out.empty()) << written[0];
    }
    // A value that looks like an option or a mode word is still the value.
    const Result value = Invoke({"--format", "sjtsk", "743000", "1043000"});
    EXPECT_EQ(value.status, ExitUsage);
    EXPECT_TRUE(value.err.starts_with("kladomer-cli: neznámá hodnota volby --format: sjtsk\n")) << value.err;
    // A batch line takes the long and the "--" forms of its own options.
    const Result line = Invoke({"--batch"}, "--orbeta -- sjtsk 743000 1043000\n");
    EXPECT_EQ(line.out, Invoke({"--orbeta", "sjtsk", "743000", "1043000"}).out);
    const Result after = Invoke({"--batch"}, "sjtsk 743000 1043000 --orbeta\nsjtsk -- 743000 1043000\n");
    EXPECT_EQ(after.status, ExitOk) << after.err;
    EXPECT_EQ(after.out, line.out + Invoke({"sjtsk", "743000", "1043000"}).out);
    // Negative numbers after the mode word, with a digit or a decimal mark
    // after the dash: the point lies outside, the run is no usage error.
    for (const std::vector<std::string>& args : std::vector<std::vector<std::string>>{
             {"--format=tsv", "sjtsk", "-743000", "-1043000"}, {"--format=tsv", "sjtsk", "-.5", "-1043000"}}) {
        const Result negative = Invoke(args);
        EXPECT_EQ(negative.status, ExitOk) << args[2] << negative.err;
        EXPECT_EQ(negative.err, "Bod leží mimo území ČSR\n") << args[2];
    }
}

TEST(Cli, EchoWithFullStopSeparatorsAndNoColourOffTerminal)
{
    // With no options the report is the echo of the point alone. The two longitudes differ by the
    // 17° 39' 59.73540" between Greenwich and Ferro: 14° 25' 11.13642" plus that is 32° 5'
    // 10.87182".
    const Result r = Invoke({"sjtsk", "743000", "1043000"});
    EXPECT_EQ(r.status, ExitOk);
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(r.out,
              "Souřadnice v S-JTSK\n"
              "\tY = 743 000.0000\n"
              "\tX = 1043 000.0000\n"
              "Zeměpisné souřadnice\n"
              "\t50° 5' 17.26562\" severní šířky\n"
              "\t14° 25' 11.13642\" východní délky od Greenwitche\n"
              "\t32° 5' 10.87182\" východní délky od Ferra\n");
}

TEST(Cli, ColourWrapsColouredLinesOnly)
{
    // The first case gives no --color and is coloured on a terminal, so it pins the default to the
    // behaviour of auto. The last two set the terminal flag against the option to show that the
    // option wins.
    struct Case { std::vector<std::string> args; bool terminal; bool coloured; };
    const Case cases[] = {
        {{"sjtsk", "743000", "1043000"}, true, true},
        {{"--color=auto", "sjtsk", "743000", "1043000"}, false, false},
        {{"--color=always", "sjtsk", "743000", "1043000"}, false, true},
        {{"--color=never", "sjtsk", "743000", "1043000"}, true, false},
    };
    for (const auto& c : cases) {
        const Result r = Invoke(c.args, {}, c.terminal);
        ASSERT_EQ(r.status, ExitOk);
        // The reset sequence comes before the line feed, so colour never runs over into the next
        // line.
        const bool blueWrapped = r.out.starts_with("\x1b[34mSouřadnice v S-JTSK\x1b[0m\n");
        EXPECT_EQ(blueWrapped, c.coloured) << c.args[0] << " terminal " << c.terminal;
        EXPECT_NE(r.out.find("\n\tY = 743 000.0000\n"), std::string::npos); // black stays plain
    }
    // A point outside the territory is still a successful run: its message is a red report line on
    // standard output, not an error.
    const Result red = Invoke({"--color=always", "sjtsk", "9999", "1043000"});
    EXPECT_EQ(red.out, "\x1b[31mBod leží mimo území ČSR\x1b[0m\n");
    const Result green = Invoke({"--color=always", "--orbeta", "sjtsk", "743000", "1043000"});
    EXPECT_NE(green.out.find("\x1b[32mOrbeta v S-JTSK\x1b[0m\n"), std::string::npos);
}

// The comma is refused because the default separators make the full stop the decimal mark. Even
// --all prints no partial report, although the second coordinate is readable.
TEST(Cli, ConversionFailurePrintsNothingToStandardOutput)
{
    const Result r = Invoke({"--all", "sjtsk", "743000,5", "1043000"});
    EXPECT_EQ(r.status, ExitConversionFailed);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err, "Špatně zadaná hodnota: '743000,5' is not a valid floating point value\n");
}

TEST(Cli, RangeMessagesGoToStandardError)
{
    // Positional arguments may start with "-".
    const Result r = Invoke({"geo", "95", "0", "0", "S", "-200", "0", "0", "V"});
    // Angles out of range bring a warning but not a failure, so the status stays 0. Both angles
    // are out of range here, yet only the latitude is reported.
    EXPECT_EQ(r.status, ExitOk);
    EXPECT_EQ(r.err, "Zeměpisná šířka by měla být v intervalu 0° až 90°\n");
    EXPECT_TRUE(r.out.starts_with("Bod leží mimo území ČSR\n")) << r.out;
    // The latitude is valid this time, so that the longitude message can appear. The lower-case s
    // and z also show that the hemisphere letters are accepted in either case.
    const Result lon = Invoke({"geo", "50", "0", "0", "s", "200", "0", "0", "z"});
    EXPECT_EQ(lon.err, "Zeměpisná délka by měla být v intervalu 0° až 180°\n");
}

TEST(Cli, FerroOptionCountsTheLongitudeFromFerro)
{
    // Typed as 10° east of Ferro, the point lies at 10° − 17° 39' 59.73540" = −7° 39' 59.73540"
    // from Greenwich, hence the western longitude in the first line.
    const Result r = Invoke({"--ferro", "geo", "50", "0", "0", "S", "10", "0", "0", "V"});
    EXPECT_NE(r.out.find("\t7° 39' 59.73540\" západní délky od Greenwitche\n"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("\t10° 0' 0.00000\" východní délky od Ferra\n"), std::string::npos) << r.out;
}

TEST(Cli, BatchRunsEveryLineAndNamesTheFailingOnes)
{
    const std::string input =
        "sjtsk 743000 1043000\n"
        "\n"
        "--orbeta   sjtsk\t743000 1043000\n"
        "sjtsk 743000 abc\n"
        "--help sjtsk 1 2\n"
        "sjtsk 9999 1043000\n";
    const Result r = Invoke({"--batch"}, input);
    EXPECT_EQ(r.status, ExitConversionFailed);
    EXPECT_EQ(r.err,
              "řádek 4: Špatně zadaná hodnota: 'abc' is not a valid floating point value\n"
              "řádek 5: neznámá volba nebo slovo: --help\n");

    const Result first = Invoke({"sjtsk", "743000", "1043000"});
    const Result third = Invoke({"--orbeta", "sjtsk", "743000", "1043000"});
    // Reports of good lines follow one another in input order with nothing between them, and a
    // failed line leaves no trace in standard output.
    EXPECT_EQ(r.out, first.out + third.out + "Bod leží mimo území ČSR\n");
}

// What a message quotes of the input is fit for a terminal: a 60 000 byte
// token gives a short line, a NUL or an escape is shown, not passed on,
// and broken UTF-8 becomes U+FFFD.  Ordinary input is quoted as it is.
TEST(Cli, MessagesQuoteTypedTextVisiblyAndShort)
{
    const std::string input = std::string("sjtsk 74\0" "3000 1043000\n", 22)
                              + "sjtsk 743000 " + std::string(60000, '9') + "x\n"
                              + "--b\x1b[2Jogus sjtsk 1 2\n"
                              + "geo 50 4 10 \xc8 14 26 20 V\n"
                              + "sjtsk 743000 abc\n";
    const Result r = Invoke({"--batch"}, input);
    EXPECT_EQ(r.status, ExitConversionFailed);
    EXPECT_EQ(r.out, "");
    const std::string expected =
        "řádek 1: Špatně zadaná hodnota: '74\\x003000' is not a valid floating point value\n"
        "řádek 2: Špatně zadaná hodnota: '" + std::string(200, '9') + "\u2026' is not a valid floating point value\n"
        "řádek 3: neznámá volba nebo slovo: --b\\x1B[2Jogus\n"
        "řádek 4: vstup není v UTF-8, vypadá jako Windows-1250 nebo ISO 8859-2; zbytek vstupu se nečte "
        "(převeďte ho do UTF-8, např. iconv -f WINDOWS-1250 -t UTF-8)\n";
    EXPECT_EQ(r.err, expected);
    // On the command line a byte that is not UTF-8 is shown as U+FFFD.
    const Result typed = Invoke({"geo", "50", "4", "10", "\xc8", "14", "26", "20", "V"});
    EXPECT_EQ(typed.status, ExitUsage);
    EXPECT_TRUE(typed.err.starts_with("kladomer-cli: polokoule šířky musí být S nebo J: \uFFFD\n")) << typed.err;
}

// Typed text that is long or made of invisible characters is quoted once
// per message and cut: no message grows past 300 characters.
TEST(Cli, MessagesOfLongOrInvisibleTextStayShort)
{
    // 400 nines are twice what a quotation keeps, so every case built on them has to be cut.
    const std::string digits = std::string(400, '9');
    std::string overrides;
    // U+202E turns the direction of the text after it and has no glyph of its own, so the
    // quotation must show it as an escape.
    for (int i = 0; i < 300; ++i)
        overrides += "\u202E";
    const std::vector<std::vector<std::string>> cases = {
        {"sjtsk", "743000", digits + "x"},
        {"wgs84", digits, "14"},
        {"wgs84", "50", digits + "x"},
        {"epsg5514", digits + "x", "1"},
        {"sjtsk", "743000", overrides},
        {"wgs84", overrides},
        {"epsg5514", overrides, "1"},
        {"geo", "50", "0", "0", "S", "14", "0", "0", overrides},
        {"--format=" + overrides, "sjtsk", "1", "2"},
        {overrides, "sjtsk", "1", "2"},
    };
    std::size_t longest = 0;
    for (const auto& args : cases) {
        const Result r = Invoke(args);
        EXPECT_NE(r.status, ExitOk);
        // Only the first line is measured, since a malformed command line has the usage text after
        // its message.
        const std::string message = r.err.substr(0, r.err.find('\n'));
        // Counts code points, not bytes: ř is C5 99, and 99 & C0 gives 80, so only its first byte
        // counts. Counting bytes would charge the accented Czech letters twice.
        const auto characters = std::size_t(std::count_if(message.begin(), message.end(), [](char c) {
            return (static_cast<unsigned char>(c) & 0xC0) != 0x80; // not a continuation byte of UTF-8
        }));
        longest = std::max(longest, characters);
        EXPECT_LT(characters, 300u) << message;
        // A message quoting the same text twice would hold up to 400 nines and fail here.
        EXPECT_LE(std::count(message.begin(), message.end(), '9'), 200) << message;
        std::size_t escapes = 0;
        for (std::size_t at = message.find("\\u202E"); at != std::string::npos; at = message.find("\\u202E", at + 1))
            ++escapes;
        EXPECT_LE(escapes, QuotedTextMaxCharacters / 6) << message;
    }
    // Shows that some message really came near the bound; otherwise messages that quoted nothing
    // would satisfy the checks above.
    EXPECT_GT(longest, 200u);
}

// A stream that has failed stands for a full disk on standard output or a
// folder as standard input: the run fails with a message, whatever it wrote.
TEST(Cli, StreamsThatFailEndTheRunWithAMessage)
{
    // When both streams fail, both messages are expected, the one about the input first.
    struct Case {
        const char* name;
        std::vector<std::string> args;
        bool inputFails, outputFails;
        std::string err;
    };
    const std::string written = "kladomer-cli: standardní výstup nelze zapsat\n";
    const std::string read = "kladomer-cli: standardní vstup nelze přečíst\n";
    const Case cases[] = {
        {"report", {"sjtsk", "743000", "1043000"}, false, true, written},
        {"help", {"--help"}, false, true, written},
        {"version", {"--version"}, false, true, written},
        {"batch output", {"--batch"}, false, true, written},
        {"batch input", {"--batch"}, true, false, read},
        {"batch input and output", {"--batch"}, true, true, read + written},
    };
    for (const auto& c : cases) {
        std::istringstream in("sjtsk 743000 1043000\n");
        std::ostringstream out, err;
        // The bit is set before Run starts, so the stream fails from the first use and not partway
        // through.
        if (c.inputFails)
            in.setstate(std::ios::badbit);
        if (c.outputFails)
            out.setstate(std::ios::badbit);
        // Qualified because inside a test body plain Run would find the private member of
        // testing::Test before the function of this namespace.
        const int status = cli::Run(c.args, in, out, err, Environment{{".", ","}, false});
        EXPECT_EQ(status, ExitConversionFailed) << c.name;
        EXPECT_EQ(err.str(), c.err) << c.name;
    }
}

// Standard output that fills up in the middle of a long batch (a full disk)
// ends the batch there: the rest of the input is neither read nor computed,
// on one thread and on several.
TEST(Cli, BatchStopsReadingOnceTheOutputFails)
{
    // Takes 4 KiB, then fails as a full disk does.
    struct FullAfter final : std::streambuf {
        // No put area is ever set, so each character written arrives in overflow and takes one
        // from the room. A report of this point is 218 bytes, so 4096 bytes run out in the
        // nineteenth.
        std::size_t room = 4096;
        int overflow(int c) override
        {
            // A call with eof carries no character to store; any result other than eof reports
            // success.
            if (c == traits_type::eof())
                return 0;
            // Returning eof makes the ostream set its badbit, which is how Run can notice the
            // failure.
            if (room == 0)
                return traits_type::eof();
            --room;
            return c;
        }
    };
    std::string lines;
    // Each line is 21 bytes, which makes 2 100 000 bytes in all.
    for (int i = 0; i < 100000; ++i)
        lines += "sjtsk 743000 1043000\n";
    for (const char* jobs : {"--jobs=1", "--jobs=4"}) {
        std::istringstream in(lines);
        FullAfter full;
        std::ostream out(&full);
        std::ostringstream err;
        const int status = cli::Run({"--batch", jobs}, in, out, err, Environment{{".", ","}, false});
        EXPECT_EQ(status, ExitConversionFailed) << jobs;
        EXPECT_EQ(err.str(), "kladomer-cli: standardní výstup nelze zapsat\n") << jobs;
        // A few chunks in flight at most, not the 2 MB of input.
        const std::streamoff consumed = in.eof() ? std::streamoff(lines.size()) : std::streamoff(in.tellg());
        // A tenth is 210 000 bytes or 10 000 lines, far more than the nineteen reports that fill
        // the output, which leaves space for reading ahead on several threads.
        EXPECT_LT(consumed, std::streamoff(lines.size() / 10)) << jobs;
    }
}

TEST(Cli, BatchLineOptionsAddToThoseOfTheCommandLine)
{
    // The batch run has to equal a single run with the options of both places, those of the
    // command line first.
    const Result both = Invoke({"--batch", "--gauss"}, "--orbeta sjtsk 743000 1043000\n");
    const Result direct = Invoke({"--gauss", "--orbeta", "sjtsk", "743000", "1043000"});
    EXPECT_EQ(both.status, ExitOk);
    EXPECT_EQ(both.out, direct.out);
    const Result clean = Invoke({"--batch"}, "sjtsk 743000 1043000\r\n");
    EXPECT_EQ(clean.status, ExitOk); // a CR LF line end is white space
}

// Files from Windows editors give the report of the same lines in UTF-8, and
// a number of threads beyond the bound is clipped with a note.
TEST(Cli, BatchOfWindowsFilesAndTooManyThreads)
{
    const std::string lines = "sjtsk 743000 1043000\r\ngeo 50 4 10 S 14 26 20 V\r\n";
    const Result plain = Invoke({"--batch", "--all"}, lines);
    ASSERT_EQ(plain.status, ExitOk) << plain.err;
    // The byte order mark comes first, then each character as its byte and a zero, so s becomes 73
    // 00. This widening holds only while the lines are pure ASCII.
    std::string utf16le = "\xFF\xFE";
    for (const char c : lines)
        utf16le += std::string{c, '\0'};
    for (const std::string& input : {"\xEF\xBB\xBF" + lines, utf16le}) {
        const Result r = Invoke({"--batch", "--all"}, input);
        EXPECT_EQ(r.status, ExitOk) << r.err;
        EXPECT_EQ(r.out, plain.out);
    }
    // Needs MaxJobs() to be below 1024. Clipping is only a note on standard error: status and
    // reports stay those of an ordinary run.
    const Result many = Invoke({"--batch", "--all", "--jobs=1024"}, lines);
    EXPECT_EQ(many.status, ExitOk);
    EXPECT_EQ(many.out, plain.out);
    EXPECT_EQ(many.err, "kladomer-cli: --jobs=1024 je víc vláken, než dávce pomůže; použije se jich "
                            + std::to_string(MaxJobs()) + "\n");
}

// Without PROJ's database the formats that hold WGS 84 positions fail with
// the reason instead of writing them as null; the others do not need it.
// On a thread of its own, whose PROJ is set up under the changed PROJ_DATA.
TEST(Cli, FormatsNeedingWgs84FailWithoutProj)
{
    struct Case {
        const char* format;
        int status;
    };
    const Case cases[] = {{"--format=report", ExitOk}, {"--format=tsv", ExitOk},
                          {"--format=json", ExitConversionFailed}, {"--format=geojson", ExitConversionFailed}};
    const char* const saved = std::getenv("PROJ_DATA");
    // Copied because setenv may invalidate the string getenv returned. The saved pointer is
    // afterwards only tested for null, to tell an unset variable from an empty one.
    const std::string previous = saved ? saved : "";
    std::vector<Result> single, batch;
    // The environment belongs to the whole process, so it is restored before the thread ends, and
    // join comes before the results are read. The thread only collects; the checks follow below.
    std::thread([&] {
        ::setenv("PROJ_DATA", "/nonexistent-proj-data", 1);
        for (const auto& c : cases) {
            single.push_back(Invoke({"--all", c.format, "sjtsk", "743000", "1043000"}));
            batch.push_back(Invoke({"--all", "--batch", "--jobs=1", c.format}, "sjtsk 743000 1043000\n"));
        }
        if (saved)
            ::setenv("PROJ_DATA", previous.c_str(), 1);
        else
            ::unsetenv("PROJ_DATA");
    }).join();
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const auto& c = cases[i];
        EXPECT_EQ(single[i].status, c.status) << c.format;
        EXPECT_EQ(batch[i].status, c.status) << c.format;
        if (c.status == ExitOk)
            continue;
        EXPECT_TRUE(single[i].err.starts_with("Databáze souřadnicových systémů PROJ (proj.db) chybí")) << single[i].err;
        EXPECT_TRUE(batch[i].err.starts_with("řádek 1: Databáze souřadnicových systémů PROJ (proj.db) chybí"))
            << batch[i].err;
        // The failed output may still hold the frame of its format, so it is searched for null and
        // not required to be empty.
        EXPECT_EQ(single[i].out.find("null"), std::string::npos) << c.format;
    }
}

// Options of the command line only: a batch line cannot carry them.
TEST(Cli, FormatAndJobsAreNotOptionsOfABatchLine)
{
    // Both options are valid on the command line, but here each fails its own line, and the second
    // line is still processed after the first has failed.
    const Result r = Invoke({"--batch"}, "--format=tsv sjtsk 743000 1043000\n--jobs=2 sjtsk 743000 1043000\n");
    EXPECT_EQ(r.status, ExitConversionFailed);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err, "řádek 1: neznámá volba nebo slovo: --format=tsv\n"
                     "řádek 2: neznámá volba nebo slovo: --jobs=2\n");
}

// A failed single run prints nothing on standard output in any format,
// not even the format's header or empty collection: a point, a sheet's
// designation and an area.
TEST(Cli, FailedRunInEachFormat)
{
    struct Case {
        std::vector<std::string> args;
        std::string err;
    };
    const Case cases[] = {
        {{"--all", "sjtsk", "74x", "1043000"}, "Špatně zadaná hodnota: '74x' is not a valid floating point value\n"},
        {{"sheet", "XYZ"}, "'XYZ' neoznačuje žádný list: list v S-JTSK má tvar Y-X\n"},
        {{"--zmvm", "area", "sjtsk", "743000", "1043000", "742000", "1044000"},
         "oblast musí mít první dvojici čísel menší než druhou: sjtsk 743000 1043000 742000 1044000\n"},
    };
    for (const char* format : {"--format=report", "--format=tsv", "--format=json", "--format=geojson"}) {
        for (const Case& c : cases) {
            std::vector<std::string> args = c.args;
            args.insert(args.begin(), format);
            const Result r = Invoke(args);
            EXPECT_EQ(r.status, ExitConversionFailed) << format << " " << c.err;
            EXPECT_EQ(r.out, "") << format << " " << c.err;
            EXPECT_EQ(r.err, c.err) << format;
        }
    }
}

// A point outside the territory names no sheet: the formats for programs
// say so on standard error, as the report's red line does on screen, in
// a single run and on the batch line it came from; the run succeeds.
TEST(Cli, PointOutsideTheTerritorySaysSoInEveryFormat)
{
    const std::vector<std::string> outside[] = {
        {"sjtsk", "-992677", "-785161"}, {"epsg5514", "-100", "-100"}, {"wgs84", "40N", "10E"}};
    for (const char* format : {"--format=tsv", "--format=json", "--format=geojson"}) {
        for (const auto& point : outside) {
            std::vector<std::string> args = point;
            args.insert(args.begin(), {format, "--orbeta"});
            const Result r = Invoke(args);
            EXPECT_EQ(r.status, ExitOk) << format << " " << point[0];
            EXPECT_EQ(r.err, "Bod leží mimo území ČSR\n") << format << " " << point[0];
        }
        const Result batch = Invoke({format, "--orbeta", "--batch"},
                                    "sjtsk 743000 1043000\nsjtsk -992677 -785161\n");
        EXPECT_EQ(batch.status, ExitOk) << format;
        EXPECT_EQ(batch.err, "řádek 2: Bod leží mimo území ČSR\n") << format;
        // A point inside says nothing there.
        EXPECT_EQ(Invoke({format, "--orbeta", "sjtsk", "743000", "1043000"}).err, "") << format;
    }
    // The report has its red line on standard output, and nothing more.
    const Result report = Invoke({"--orbeta", "sjtsk", "-992677", "-785161"});
    EXPECT_EQ(report.err, "");
    EXPECT_NE(report.out.find("Bod leží mimo území ČSR\n"), std::string::npos) << report.out;
}

// A batch whose every line failed prints nothing on standard output either;
// one with a line that succeeded, or with no line at all, has its format's
// frame.
TEST(Cli, BatchOfFailedLinesPrintsNothing)
{
    const std::string header = Invoke({"--format=tsv", "--orbeta", "sjtsk", "743000", "1043000"}).out.substr(0, 5);
    for (const char* format : {"--format=tsv", "--format=json", "--format=geojson"}) {
        const Result failed = Invoke({format, "--batch"}, "sheet XYZ\nsjtsk 74x 1043000\n");
        EXPECT_EQ(failed.status, ExitConversionFailed) << format;
        EXPECT_EQ(failed.out, "") << format;
        const Result some = Invoke({format, "--batch", "--orbeta"}, "sjtsk 743000 1043000\nsheet XYZ\n");
        EXPECT_EQ(some.status, ExitConversionFailed) << format;
        EXPECT_EQ(some.out, Invoke({format, "--orbeta", "sjtsk", "743000", "1043000"}).out) << format;
    }
    EXPECT_EQ(header, "line\t");
    EXPECT_TRUE(Invoke({"--format=tsv", "--batch"}, "").out.starts_with("line\tinput\t"));
    EXPECT_EQ(Invoke({"--format=geojson", "--batch"}, "\n").out, "{\"type\":\"FeatureCollection\",\"features\":[\n\n]}\n");
}

// A bad value of any option is a malformed command line (exit status 2),
// and on a batch line that line's failure; numbers too large for an option
// say so.
TEST(Cli, BadOptionValuesAreUsageErrors)
{
    const std::pair<std::string, std::string> cases[] = {
        {"--max-sheets=0", "volba --max-sheets čeká kladné celé číslo: 0"},
        {"--max-sheets=-5", "volba --max-sheets čeká kladné celé číslo: -5"},
        {"--max-sheets=99999999999999999999", "hodnota volby --max-sheets je příliš velká (nejvýš 1000000000000)"},
        {"--max-sheets=1000000000001", "hodnota volby --max-sheets je příliš velká"},
        {"--scale=abc", "volba --scale čeká jmenovatele měřítek"},
        {"--scale=1000,", "volba --scale čeká jmenovatele měřítek"},
        {"--scale=99999999999999999999", "měřítko volby --scale je příliš velké"},
        {"--polygon-crs=foo", "volba --polygon-crs čeká wgs84 nebo epsg5514: foo"},
        {"--polygon=", "volba --polygon čeká jméno souboru"},
        {"--jobs=0", "volba --jobs čeká kladné celé číslo: 0"},
        {"--jobs=1025", "hodnota volby --jobs je příliš velká (nejvýš 1024)"},
        {"--jobs=99999999999999999999", "hodnota volby --jobs je příliš velká"},
        {"--crs=EPSG:3857", "neznámá hodnota volby --crs: EPSG:3857"},
    };
    for (const auto& [option, says] : cases) {
        const Result r = Invoke({"--zmvm", option, "area", "sjtsk", "742000", "1042000", "744000", "1044000"});
        EXPECT_EQ(r.status, ExitUsage) << option;
        EXPECT_EQ(r.out, "") << option;
        EXPECT_TRUE(r.err.starts_with("kladomer-cli: " + says)) << r.err;
    }
    const Result line = Invoke({"--batch", "--zmvm"}, "--scale=abc area sjtsk 742000 1042000 744000 1044000\n"
                                                      "--max-sheets=99999999999999999999 sheet Praha 7-1/41\n");
    EXPECT_EQ(line.status, ExitConversionFailed);
    EXPECT_EQ(line.err, "řádek 1: volba --scale čeká jmenovatele měřítek, např. --scale=1000,2000: abc\n"
                        "řádek 2: hodnota volby --max-sheets je příliš velká (nejvýš 1000000000000): "
                        "99999999999999999999\n");
    // The largest values taken are taken, --crs in any letter case.
    for (const std::vector<std::string>& args : std::vector<std::vector<std::string>>{
             {"--zmvm", "--max-sheets=1000000000000", "--scale=1:5 000", "area", "sjtsk", "742000", "1042000",
              "744000", "1044000"},
             {"--jobs=1024", "--batch"}}) {
        const Result ok = Invoke(args, "sjtsk 743000 1043000\n");
        EXPECT_EQ(ok.status, ExitOk) << args[1] << ok.err;
        EXPECT_FALSE(ok.out.empty()) << args[1];
    }
}

TEST(CliWgs84, ThePointIsThePlanePointsReportAfterTheLeadingLine)
{
    const Result wgs84 = Invoke({"--all", "wgs84", "50.0875N,", "14.4214E"});
    ASSERT_EQ(wgs84.status, ExitOk) << wgs84.err;
    EXPECT_EQ(wgs84.err, "");
    // This is the transformed point rounded to 0.1 mm, the precision of the printed Y and X. The
    // whole reports are compared, so every value printed after the leading line must survive that
    // rounding.
    const Result plane = Invoke({"--all", "sjtsk", "742798.7464", "1043010.4763"});
    EXPECT_EQ(wgs84.out, "Souřadnice WGS 84: 50.0875000° s. š., 14.4214000° v. d. "
                         "(transformace EPSG:5239, přesnost 1 m)\n" + plane.out);

    // Every notation of the same point gives the same report.
    for (const std::vector<std::string>& args : std::vector<std::vector<std::string>>{
             {"--all", "wgs84", "N", "50°5.250',", "E", "14°25.284'"},
             {"--all", "wgs84", "14°25'17.040\"E", "50°5'15.000\"N"},
             {"--all", "wgs84", "50.0875", "14.4214"}}) {
        // All spell 50.0875, 14.4214: 5.250' / 60 and 5' 15" both give 0.0875°, and 25.284' / 60
        // and 25' 17.040" both give 0.4214°. With hemisphere letters the longitude may come first;
        // without them the latitude leads.
        EXPECT_EQ(Invoke(args).out, wgs84.out) << args[2];
    }
}

// WGS 84 points through PROJ on many threads: every worker makes a PROJ
// context of its own and the run ends with the workers gone, with the same
// bytes at any number of threads (on Windows a context left to the
// thread's exit brought the run down).
TEST(CliWgs84, BatchOnManyThreadsGivesTheOneThreadBytes)
{
    std::string input;
    for (int i = 0; i < 600; ++i)
        input += "wgs84 " + std::to_string(48.6 + 0.004 * i) + "N, " + std::to_string(12.2 + 0.011 * i) + "E\n";
    const Result one = Invoke({"--all", "--batch", "--jobs=1"}, input);
    ASSERT_EQ(one.status, ExitOk) << one.err;
    for (const int count : {2, 8, 15})
        for (int round = 0; round < 3; ++round) {
            const std::string jobs = "--jobs=" + std::to_string(count);
            const Result many = Invoke({"--all", "--batch", jobs}, input);
            EXPECT_EQ(many.status, ExitOk) << jobs;
            // On a machine of few processors the threads are held to four
            // a processor, and a line says so.
            const std::string held = count > MaxJobs() ? "kladomer-cli: " + jobs
                                                             + " je víc vláken, než dávce pomůže; použije se jich "
                                                             + std::to_string(MaxJobs()) + "\n"
                                                       : "";
            EXPECT_EQ(many.err, one.err + held) << jobs;
            ASSERT_EQ(many.out, one.out) << jobs << ", round " << round;
        }
}

TEST(CliWgs84, OutsideTheAreaOfUseARedLineAndAnUnreadableTextFails)
{
    // Outside the area of use the point is still computed with status 0; the red warning stands
    // between the WGS 84 line and the plane report.
    const Result bratislava = Invoke({"--color=always", "wgs84", "48.1486N", "17.1077E"});
    ASSERT_EQ(bratislava.status, ExitOk) << bratislava.err;
    EXPECT_TRUE(bratislava.out.starts_with(
        "\x1b[34mSouřadnice WGS 84: 48.1486000° s. š., 17.1077000° v. d. (transformace EPSG:5239, "
        "přesnost 1 m)\x1b[0m\n"
        "\x1b[31mBod leží mimo oblast platnosti transformace EPSG:5239 (Česko), jeho poloha je jen "
        "přibližná\x1b[0m\n"
        "\x1b[34mSouřadnice v S-JTSK\x1b[0m\n"))
        << bratislava.out;

    // S is south in English and sever, north, in Czech, so beside an E the text is refused rather
    // than read either way.
    const Result refused = Invoke({"--all", "wgs84", "50S", "14E"});
    EXPECT_EQ(refused.status, ExitConversionFailed);
    EXPECT_EQ(refused.out, "");
    EXPECT_EQ(refused.err, "Souřadnice WGS 84 „50S 14E“ nelze přečíst: „S“ u délky označené E nebo W "
                           "může znamenat jih (anglicky) i sever (česky); pište N, J nebo znaménko.\n");
}

// A WGS 84 point abroad gets its IMW sheets and the territory message in
// every format, its input stays as typed, and its GeoJSON point is the point
// as given.
TEST(CliWgs84, PointsAbroadGetTheirImwSheetsInEveryFormat)
{
    for (const char* text : {"49.69 11.33", "-33.45 -70.6667"}) {
        SCOPED_TRACE(text);
        const std::string lat = std::string(text).substr(0, std::string(text).find(' '));
        const std::string lon = std::string(text).substr(lat.size() + 1);
        const Result report = Invoke({"--all", "wgs84", lat, lon});
        ASSERT_EQ(report.status, ExitOk) << report.err;
        EXPECT_NE(report.out.find("Bod leží mimo území ČSR\n"), std::string::npos);
        EXPECT_NE(report.out.find("Mezinárodní mapa světa"), std::string::npos);
        EXPECT_EQ(report.out.find("Základní mapa velkých měřítek"), std::string::npos);

        const Result tsv = Invoke({"--all", "--format=tsv", "wgs84", lat, lon});
        ASSERT_EQ(tsv.status, ExitOk);
        int rows = 0;
        // The tabs on both sides tie the match to the input and series columns, so the same words
        // elsewhere in a row are not counted.
        for (std::size_t at = tsv.out.find("\twgs84 " + std::string(text) + "\timw\t"); at != std::string::npos;
             at = tsv.out.find("\twgs84 " + std::string(text) + "\timw\t", at + 1))
            ++rows;
        EXPECT_EQ(rows, 11) << tsv.out;

        const Result geojson = Invoke({"--all", "--format=geojson", "wgs84", lat, lon});
        ASSERT_EQ(geojson.status, ExitOk);
        // GeoJSON puts longitude before latitude, the reverse of the typed order. The typed text
        // itself is pasted into the expected string, so a new case has to be written just as the
        // output prints numbers.
        EXPECT_NE(geojson.out.find("\"geometry\":{\"type\":\"Point\",\"coordinates\":[" + lon + "," + lat + "]}"),
                  std::string::npos)
            << geojson.out;
    }
}

TEST(CliEpsg5514, TheReportOfTheNegatedPlanePointAfterItsLine)
{
    const Result gis = Invoke({"--all", "epsg5514", "-742798.75", "-1043010.48"});
    ASSERT_EQ(gis.status, ExitOk) << gis.err;
    const Result plane = Invoke({"--all", "sjtsk", "742798.75", "1043010.48"});
    EXPECT_EQ(gis.out, "Souřadnice EPSG:5514: E = -742798.7500, N = -1043010.4800 (S-JTSK / Krovak "
                       "East North, Y = −E, X = −N, bez transformace)\n" + plane.out);

    // GIS programs print a full stop whatever the locale: either decimal
    // mark is taken, under a locale with either; the echo keeps the locale.
    const Result comma = Invoke({"--all", "epsg5514", "-742798,75", "-1043010.48"});
    EXPECT_EQ(comma.status, ExitOk) << comma.err;
    EXPECT_EQ(comma.out, gis.out);
    const Result czech = Invoke({"--all", "epsg5514", "-742798.75", "-1043010,48"}, {}, false, {",", "\xC2\xA0"});
    EXPECT_EQ(czech.status, ExitOk) << czech.err;
    EXPECT_EQ(czech.out, Invoke({"--all", "epsg5514", "-742798,75", "-1043010,48"}, {}, false, {",", "\xC2\xA0"}).out);
    EXPECT_NE(czech.out.find("E = -742798,7500, N = -1043010,4800"), std::string::npos) << czech.out;

    for (const std::string text : {"-742798,7,5", "-742798.75,1", "-742 798.75"}) {
        const Result bad = Invoke({"epsg5514", text, "-1043010.48"});
        EXPECT_EQ(bad.status, ExitConversionFailed) << text;
        EXPECT_EQ(bad.out, "") << text;
        EXPECT_EQ(bad.err, "Špatně zadaná hodnota: '" + text + "' is not a valid floating point value\n");
    }
}

TEST(CliWgs84, EchoOptionInEveryModeAndOnBatchLines)
{
    // The echo closes the report, after the plane and geographic coordinates.
    const Result sjtsk = Invoke({"--wgs84", "sjtsk", "743000", "1043000"});
    EXPECT_TRUE(sjtsk.out.ends_with("\t32° 5' 10.87182\" východní délky od Ferra\n"
                                    "Souřadnice WGS 84 (transformace EPSG:5239, přesnost 1 m)\n"
                                    // cs2cs: 50.087346615 14.418593891
                                    "\t50.0873466° s. š., 14.4185939° v. d.\n"))
        << sjtsk.out;
    const Result geo = Invoke({"--wgs84", "geo", "50", "4", "10", "S", "14", "26", "20", "V"});
    EXPECT_NE(geo.out.find("Souřadnice WGS 84 (transformace EPSG:5239, přesnost 1 m)\n"), std::string::npos);

    // The first line repeats the echo option in the mode that already starts with a WGS 84 line.
    // The second expects no echo, so an option on one line must not carry over to the next, while
    // --gauss from the command line applies to both.
    const std::string input =
        "--wgs84 wgs84 50.0875N, 14.4214E\n"
        "epsg5514 -742798.75 -1043010.48\n"
        "wgs84 91 14\n";
    const Result batch = Invoke({"--batch", "--gauss"}, input);
    EXPECT_EQ(batch.status, ExitConversionFailed);
    EXPECT_EQ(batch.err, "řádek 3: Souřadnice WGS 84 „91 14“ nelze přečíst: zeměpisná šířka je větší než 90°.\n");
    EXPECT_EQ(batch.out, Invoke({"--gauss", "--wgs84", "wgs84", "50.0875N,", "14.4214E"}).out
                             + Invoke({"--gauss", "epsg5514", "-742798.75", "-1043010.48"}).out);
}

// The window writes its point in the command line's words: read by the
// command line they give the point back, and the same input text.
TEST(Cli, ThePanelInCommandWordsReadsBackToIt)
{
    auto sjtsk = [](std::string y, std::string x) {
        InputPanel panel;
        panel.yText = std::move(y);
        panel.xText = std::move(x);
        return panel;
    };
    auto geo = [](std::vector<std::string> f, bool south, bool west) {
        InputPanel panel;
        panel.mode = InputMode::Geographic;
        panel.latDeg = f[0], panel.latMin = f[1], panel.latSec = f[2];
        panel.lonDeg = f[3], panel.lonMin = f[4], panel.lonSec = f[5];
        panel.south = south;
        panel.west = west;
        return panel;
    };
    struct Row {
        InputPanel panel;
        const char* words;
    };
    const Row rows[] = {
        {sjtsk("743000", "1044000,5"), "sjtsk 743000 1044000,5"},
        {sjtsk("-1", "+2"), "sjtsk -1 +2"},
        {geo({"50", "4", "45,5", "14", "25", "0"}, false, false), "geo 50 4 45,5 S 14 25 0 V"},
        {geo({"33", "27", "0", "70", "40", "0.25"}, true, true), "geo 33 27 0 J 70 40 0.25 Z"},
        {geo({"0", "0", "0", "180", "0", "0"}, false, true), "geo 0 0 0 S 180 0 0 Z"},
    };
    for (const Row& row : rows) {
        const std::string words = PanelAsCommandWords(row.panel);
        EXPECT_EQ(words, row.words);
        std::vector<std::string> args;
        std::istringstream split(words);
        for (std::string word; split >> word;)
            args.push_back(word);
        Request request;
        ASSERT_FALSE(ParseArguments(args, request, nullptr)) << words;
        ASSERT_TRUE(request.panel) << words;
        EXPECT_EQ(request.input, words);
        const InputPanel& read = *request.panel;
        EXPECT_EQ(read.mode, row.panel.mode) << words;
        EXPECT_EQ(std::vector<std::string>({read.yText, read.xText, read.latDeg, read.latMin, read.latSec,
                                            read.lonDeg, read.lonMin, read.lonSec}),
                  std::vector<std::string>({row.panel.yText, row.panel.xText, row.panel.latDeg,
                                            row.panel.latMin, row.panel.latSec, row.panel.lonDeg,
                                            row.panel.lonMin, row.panel.lonSec}))
            << words;
        EXPECT_EQ(read.south, row.panel.south) << words;
        EXPECT_EQ(read.west, row.panel.west) << words;
    }
}

} // namespace
} // namespace kladomer::cli
