#pragma once
// The command-line front end: one compute command per invocation, or one per
// line of standard input with --batch.  Standard C++ only, so that the tests
// drive it with string streams.

#include <iosfwd>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "report/numberformat.h"
#include "version.h"

namespace kladomer::cli {

/// Exit statuses: 0 every run succeeded, 1 a field failed to convert (in
/// batch mode: any line failed) or reading the input or writing the output
/// failed, 2 a malformed command line.
inline constexpr int ExitOk = 0;
inline constexpr int ExitConversionFailed = 1;
inline constexpr int ExitUsage = 2;

inline constexpr const char* VersionText = "kladomer-cli " KLADOMER_VERSION;

/// The usage text printed by --help and after a malformed command line.
std::string UsageText();

/// How the front end meets its surroundings.
struct Environment {
    RegionalSeparators separators; ///< of the user's locale
    bool outputIsTerminal = false; ///< for --color=auto
    /// Where a long run that is not a batch line tells how far it is (the
    /// terminal of standard error); empty: nowhere.
    std::function<void(std::string_view)> progress;
};

/// Runs the front end on `args` (without the program name), reading batch
/// lines from `in`, writing report lines to `out` and messages to `err`.
int Run(const std::vector<std::string>& args, std::istream& in, std::ostream& out,
        std::ostream& err, const Environment& environment);

} // namespace kladomer::cli
