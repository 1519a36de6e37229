// The print module's one exported function: the table of the window's
// printing functions as printing.cpp defines them.

#include "document/printmodule.h"

#include "loader/moduleentry.h"
#include "version.h"

namespace {

using namespace kladomer;

QPrinter* MakeOne() { return MakePrinter().release(); }

void DeleteOne(QPrinter* printer) { PrinterDeleter()(printer); }

const PrintModuleTable table = {
    KLADOMER_VERSION, sizeof(PrintModuleTable), &MakeOne, &DeleteOne, &PrintReportWithDialog, &ShowPrinterSetup,
};

} // namespace

KLADOMER_MODULE_EXPORT const PrintModuleTable* kladomer_print_module() { return &table; }
