#pragma once
// The one exported function of a module the programs open at run time
// (kladomer_*_module, returning its table of functions): exported from the
// module's library, unmangled, whatever the library hides besides.

#if defined(_WIN32)
#define KLADOMER_MODULE_EXPORT extern "C" __declspec(dllexport)
#else
#define KLADOMER_MODULE_EXPORT extern "C" __attribute__((visibility("default")))
#endif
