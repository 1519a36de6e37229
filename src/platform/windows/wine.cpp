// Wine's ntdll exports wine_get_version; Windows' own ntdll has no such
// entry, so its presence says the program runs under Wine.
#include "platform/windowplatform.h"

#include <windows.h>

namespace kladomer {

bool RunningUnderWine()
{
    const HMODULE ntdll = GetModuleHandleW(L"ntdll.dll");
    return ntdll && GetProcAddress(ntdll, "wine_get_version") != nullptr;
}

} // namespace kladomer
