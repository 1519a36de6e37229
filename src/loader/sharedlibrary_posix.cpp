/*
 * Loads a module with the dynamic linker, looks up addresses in it and finds the running program's
 * folder through /proc; a failed load or lookup puts its reason in the caller's string, which
 * success leaves untouched.
 */
#include "loader/sharedlibrary.h"

#include <system_error>

#include <dlfcn.h>

namespace kladomer {

SharedLibrary SharedLibrary::Open(const std::filesystem::path& path, std::string& error)
{
    SharedLibrary library;
    // RTLD_LOCAL: the module's symbols (its own copy of the computation's
    // code among them) stay its own.
    library.handle_ = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!library.handle_) {
        const char* reason = dlerror();
        error = reason ? reason : "dlopen";
    }
    return library;
}

void* SharedLibrary::Symbol(const char* name, std::string& error) const
{
    // Drops any earlier error, so the text read after a failed dlsym belongs to this lookup.
    dlerror();
    void* address = dlsym(handle_, name);
    if (!address) {
        const char* reason = dlerror();
        error = reason ? reason : name;
    }
    return address;
}

std::filesystem::path ProgramFolder()
{
    std::error_code error;
    const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", error);
    return error ? std::filesystem::path() : program.parent_path();
}

} // namespace kladomer
