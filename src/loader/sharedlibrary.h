#pragma once
// A library opened at run time, by the system's own loader: dlopen on
// POSIX systems, LoadLibraryW on Windows.  A library once opened stays for
// the rest of the process (what it started, such as GDAL's drivers, is not
// torn down behind the program's back).

#include <filesystem>
#include <string>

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

} // namespace kladomer
