#pragma once
// A library opened at run time, by the system's own loader: dlopen on
// POSIX systems, LoadLibraryW on Windows.  A library once opened stays for
// the rest of the process (what it started, such as GDAL's drivers, is not
// torn down behind the program's back).

#include <cstddef>
#include <cstring>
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

/// How a module's messages read: `prefix` before each ("soubory GIS nejsou
/// k dispozici: "), `kind` in the words "… není modul KIND tohoto
/// programu", and `end` after each ("." or nothing).
struct ModuleWords {
    const char* prefix;
    const char* kind;
    const char* end;
};

/// A module's table of functions, or why there is none (Czech).
template <typename Table>
struct ModuleTable {
    const Table* table = nullptr;
    std::string error;
};

/// Finds the module `file` (FindModule), opens it and asks its exported
/// function `entryName` for its table, which must be of this `release`
/// and of this build's size of Table (its members `release` and
/// `tableSize`).
template <typename Table>
ModuleTable<Table> OpenModuleTable(const char* variable, const char* file, const char* installed,
                                   const char* entryName, const char* release, const ModuleWords& words)
{
    ModuleTable<Table> opened;
    const std::string prefix = words.prefix;
    const ModuleSearch search = FindModule(variable, file, installed);
    if (search.found.empty()) {
        opened.error = prefix + "chybí modul " + file + search.Searched() + words.end;
        return opened;
    }
    std::string reason;
    const SharedLibrary library = SharedLibrary::Open(search.found, reason);
    if (!library.IsOpen()) {
        opened.error = prefix + "modul " + Quoted(search.found) + " nelze načíst: " + reason + words.end;
        return opened;
    }
    using Entry = const Table* (*)();
    const auto entry = reinterpret_cast<Entry>(library.Symbol(entryName, reason));
    const Table* table = entry ? entry() : nullptr;
    if (!table) {
        opened.error = prefix + Quoted(search.found) + " není modul " + words.kind + " tohoto programu" + words.end;
        return opened;
    }
    if (!table->release || std::strcmp(table->release, release) != 0 || table->tableSize != sizeof(Table)) {
        opened.error = prefix + "modul " + Quoted(search.found) + " patří k vydání "
                       + (table->release ? table->release : "?") + ", program je vydání " + release + words.end;
        return opened;
    }
    opened.table = table;
    return opened;
}

} // namespace kladomer
