#pragma once
// The print module as the window program sees it: a library opened at run
// time, whose one exported function hands back a table of the printing
// functions the window calls.  Qt's print support, and with it the
// system's printers, is loaded with the module, so a session that never
// prints does not load it at start-up.
//
// The table passes Qt and C++ objects: a module is taken only from the
// same release and build as the program.

#include <cstddef>

#include "document/printing.h"

namespace kladomer {

struct PrintModuleTable {
    const char* release;   ///< KLADOMER_VERSION of the module's build
    std::size_t tableSize; ///< sizeof(PrintModuleTable) of the module's build
    QPrinter* (*makePrinter)();
    void (*deletePrinter)(QPrinter*);
    bool (*printReportWithDialog)(QPrinter&, const QTextDocument&, const QString&, QWidget*, QString*,
                                  PageOrientation);
    bool (*showPrinterSetup)(QPrinter&, QWidget*);
};

/// The name of the module's exported function.
inline constexpr const char* PrintModuleEntryName = "kladomer_print_module";

} // namespace kladomer
