// The option table against what the user sees: every option the parser
// takes is in the usage, has its entry in the manual page and is offered by
// the bash completion, with its short name and its listed values.

#include "cli/options.h"

#include <fstream>
#include <sstream>

#include <gtest/gtest.h>

#include "cli/cli.h"

namespace kladomer::cli {
namespace {

// A file that cannot be opened gives an empty string, because nothing can be streamed from its
// buffer. The test relies on this: it asserts that both texts are non-empty before searching them.
std::string ReadFile(const char* path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

/// The option as roff writes it: every '-' as "\-".
std::string Roff(std::string_view text)
{
    // "--format" becomes "\-\-format", so a name has to pass through here before it can be found
    // in the manual source.
    std::string out;
    for (const char c : text) {
        if (c == '-')
            out += "\\-";
        else
            out += c;
    }
    return out;
}

/// The first line of the .TP entry of the manual page that starts with
/// `option`, or empty.
std::string ManualEntry(const std::string& manual, std::string_view option)
{
    // The option may stand in a line set wholly in bold (.B) or in one alternating bold and roman
    // (.BR). The whole manual is searched for the first form before the second is tried.
    for (const char* macro : {".TP\n.B ", ".TP\n.BR "}) {
        std::size_t at = 0;
        const std::string start = macro + Roff(option);
        while ((at = manual.find(start, at)) != std::string::npos) {
            const std::size_t after = at + start.size();
            // The name must end here. Otherwise "--polygon" would be satisfied by the entry of
            // "--polygon-crs", where a backslash follows the name.
            if (after < manual.size() && (manual[after] == ' ' || manual[after] == '=' || manual[after] == '\n')) {
                // The 4 skips ".TP" and its newline, so the returned line begins with the .B or
                // .BR macro. Without a closing newline, the oversized count makes substr stop at
                // the end of the text.
                const std::size_t lineStart = at + 4;
                return manual.substr(lineStart, manual.find('\n', lineStart) - lineStart);
            }
            // Resuming behind the rejected match guarantees progress; searching from the same
            // position would find it again forever.
            at = after;
        }
    }
    return {};
}

// Splits at '|': "auto|always|never" gives three words. A word is appended before the end is
// tested, so an empty list gives one empty word.
std::vector<std::string> Words(std::string_view list)
{
    std::vector<std::string> words;
    std::size_t start = 0;
    for (;;) {
        const std::size_t bar = list.find('|', start);
        words.emplace_back(list.substr(start, bar - start));
        if (bar == std::string_view::npos)
            return words;
        start = bar + 1;
    }
}

TEST(OptionTable, EveryOptionIsInTheUsageTheManualAndTheCompletion)
{
    const std::string manual = ReadFile(KLADOMER_CLI_MANUAL);
    const std::string completion = ReadFile(KLADOMER_CLI_COMPLETION);
    ASSERT_FALSE(manual.empty());
    ASSERT_FALSE(completion.empty());
    const std::string usage = UsageText();
    for (const OptionDefinition& option : Options()) {
        const std::string name(option.name);
        std::string shown = name;
        if (!option.value.empty())
            shown += "=" + std::string(option.value);
        // The blank after the shown form marks its end, so a longer option that merely begins with
        // the same text does not pass.
        EXPECT_NE(usage.find(shown + " "), std::string::npos) << "usage: " << shown;
        const std::string entry = ManualEntry(manual, name);
        EXPECT_FALSE(entry.empty()) << "manual page: no .TP entry of " << name;
        // An option with a value must be offered with its "=", one without a value by its bare
        // name.
        const std::string offer = name + (option.value.empty() ? "" : "=");
        EXPECT_TRUE(completion.find(" " + offer) != std::string::npos
                    || completion.find("\"" + offer) != std::string::npos)
            << "completion: " << name;
        if (option.shortName != 0) {
            const std::string shortName = std::string("-") + option.shortName;
            EXPECT_NE(usage.find(shortName + ", " + name), std::string::npos) << "usage: " << shortName;
            EXPECT_NE(entry.find(Roff(shortName)), std::string::npos) << "manual page: " << shortName;
            EXPECT_NE(completion.find(" " + shortName + " "), std::string::npos) << "completion: " << shortName;
        }
        // Placeholders such as "FILE" are skipped, since they are no words a user types. Listed
        // words must stand in the first line of the manual entry, because ManualEntry returns
        // nothing beyond it.
        if (option.valueIsWordList()) {
            for (const std::string& word : Words(option.value)) {
                EXPECT_NE(entry.find(word), std::string::npos) << "manual page: " << name << " " << word;
                EXPECT_NE(completion.find(word), std::string::npos) << "completion: " << name << " " << word;
            }
        }
    }
    for (const ModeDefinition& mode : Modes()) {
        const std::string word(mode.word);
        EXPECT_NE(usage.find("kladomer-cli [volby] " + word + " "), std::string::npos) << word;
        // The three synopsis lines must follow one another exactly, with the hyphen of the command
        // name escaped as roff needs it.
        EXPECT_NE(manual.find("\n.SY kladomer\\-cli\n.RI [ options ]\n.B " + word + "\n"), std::string::npos)
            << "manual page: synopsis of " << word;
        // Offered, and known as the word after which the values follow.
        const bool offered = completion.find(" " + word + " ") != std::string::npos
                             || completion.find(" " + word + "\"") != std::string::npos;
        // The word must be an alternative in a parenthesised '|' list: the first, a middle or the
        // last one.
        const bool known = completion.find("(" + word + "|") != std::string::npos
                           || completion.find("|" + word + "|") != std::string::npos
                           || completion.find("|" + word + ")") != std::string::npos;
        EXPECT_TRUE(offered && known) << "completion: mode word " << word;
    }
}

TEST(OptionTable, NamesAreUnique)
{
    const auto options = Options();
    for (std::size_t i = 0; i < options.size(); ++i) {
        EXPECT_TRUE(options[i].name.starts_with("--")) << options[i].name;
        // Starting at i + 1 compares each pair once and keeps an option from being compared with
        // itself.
        for (std::size_t k = i + 1; k < options.size(); ++k) {
            EXPECT_NE(options[i].name, options[k].name);
            // 0 means no short name and may occur in many rows, so it is exempt from uniqueness.
            if (options[i].shortName != 0) {
                EXPECT_NE(options[i].shortName, options[k].shortName) << options[i].name;
            }
        }
    }
}

// What one argument set is read into: the command its mode word names, the
// values after `sheet` or `area`, and the options of `area` as typed values
// wherever they stood, the first of them kept as typed for the message that
// it belongs to `area` alone.
TEST(ParseArguments, CommandsAndAreaOptionsAreReadOnce)
{
    struct Case {
        std::vector<std::string> args;
        Command command;
        std::vector<std::string> values;
        std::vector<int> scales;
        std::string polygonFile;
        std::string firstGiven;
        std::string misplaced; // MisplacedAreaOption's message, or empty
    };
    const Case cases[] = {
        {{"sjtsk", "743000", "1043000"}, Command::Point, {}, {}, "", "", ""},
        {{"--all"}, Command::None, {}, {}, "", "", ""},
        {{"sheet", "Praha", "7-1/41"}, Command::Sheet, {"Praha", "7-1/41"}, {}, "", "", ""},
        {{"area", "sjtsk", "1", "2", "3", "4", "--scale=1:1 000,2000"},
         Command::Area, {"sjtsk", "1", "2", "3", "4"}, {1000, 2000}, "", "--scale=1:1 000,2000", ""},
        // The first area option given is the one the message names.
        {{"--polygon", "a.json", "--scale=5000", "area"},
         Command::Area, {}, {5000}, "a.json", "--polygon=a.json", ""},
        {{"--max-sheets=7", "--scale", "1000", "sjtsk", "743000", "1043000"},
         Command::Point, {}, {1000}, "", "--max-sheets=7", "volba --max-sheets=7 platí jen pro area"},
        {{"sheet", "1425", "--scale=1000"},
         Command::Sheet, {"1425"}, {1000}, "", "--scale=1000", "volba --scale=1000 platí jen pro area"},
        // A batch's command line: the lines say which command they give.
        {{"--scale=1000"}, Command::None, {}, {1000}, "", "--scale=1000", ""},
    };
    for (const Case& c : cases) {
        Request request;
        GlobalOptions globals;
        const auto error = ParseArguments(c.args, request, &globals);
        ASSERT_FALSE(error) << c.args.front() << ": " << error->message;
        EXPECT_EQ(request.command, c.command) << c.args.front();
        EXPECT_EQ(request.values, c.values) << c.args.front();
        EXPECT_EQ(request.area.scales, c.scales) << c.args.front();
        EXPECT_EQ(request.area.polygonFile, c.polygonFile) << c.args.front();
        EXPECT_EQ(request.area.firstGiven, c.firstGiven) << c.args.front();
        EXPECT_EQ(MisplacedAreaOption(request).value_or(""), c.misplaced) << c.args.front();
    }
}

// The options of the command line itself read into typed values once.
TEST(ParseArguments, GlobalOptionsAreTyped)
{
    struct Case {
        std::vector<std::string> args;
        std::optional<OutputFormat> format;
        std::optional<sheetexport::RingCrs> crs;
    };
    const Case cases[] = {
        {{"sjtsk", "1", "2"}, std::nullopt, std::nullopt},
        {{"--format=report", "sjtsk", "1", "2"}, OutputFormat::Report, std::nullopt},
        {{"--format", "geojson", "sjtsk", "1", "2"}, OutputFormat::GeoJson, std::nullopt},
        {{"--crs=epsg:4326", "sjtsk", "1", "2"}, std::nullopt, sheetexport::RingCrs::Wgs84},
        {{"--crs", "EPSG:5514", "sjtsk", "1", "2"}, std::nullopt, sheetexport::RingCrs::Epsg5514},
    };
    for (const Case& c : cases) {
        Request request;
        GlobalOptions globals;
        ASSERT_FALSE(ParseArguments(c.args, request, &globals)) << c.args.front();
        EXPECT_EQ(globals.format, c.format) << c.args.front();
        EXPECT_EQ(globals.crs, c.crs) << c.args.front();
    }
    Request request;
    GlobalOptions globals;
    const auto error = ParseArguments({"--crs=EPSG:3857"}, request, &globals);
    ASSERT_TRUE(error);
    EXPECT_EQ(error->message, "neznámá hodnota volby --crs: EPSG:3857");
}

} // namespace
} // namespace kladomer::cli
