#pragma once
// A library opened at run time, by the system's own loader: dlopen on
// POSIX systems, LoadLibraryW on Windows.  A library once opened stays for
// the rest of the process (what it started, such as GDAL's drivers, is not
// torn down behind the program's back).

#include <filesystem>
#include <string>
#include <vector>

namespace kladomer {

class SharedLibrary {
public:
    /// Opens `path`; on failure the library is not open and `error` holds
    /// the system loader's reason.
    static SharedLibrary Open(const std::filesystem::path& path, std::string& error);

    bool IsOpen() const { return handle_ != nullptr; }
    /// The address of the exported `name`, or null with the reason in `error`.
    void* Symbol(const char* name, std::string& error) const;

private:
    void* handle_ = nullptr;
};

/// The folder of the running program's file, or empty when it cannot be
/// found out.
std::filesystem::path ProgramFolder();

/// Where a module of the programs was looked for, and found.
struct ModuleSearch {
    std::vector<std::filesystem::path> candidates; ///< in the order looked at
    std::filesystem::path found;                   ///< the first that exists; empty when none
    /// " (hledán jako „A“ a „B“)" of the candidates, for a message.
    std::string Searched() const;
};

/// Looks for the module file `file`: the file the environment variable
/// `variable` names (and no other, when it is set), else `file` in the
/// program's folder, else in `installed`, a folder relative to the
/// program's (where the packages put it).
ModuleSearch FindModule(const char* variable, const char* file, const char* installed);

/// A path in Czech quotation marks, for a message.
std::string Quoted(const std::filesystem::path& path);

} // namespace kladomer
