// The window program's printing: each function the window calls forwards
// to the print module, which is opened on the first print or printer
// setup.  Until then neither the module nor Qt's print support is loaded.
// The tests link printing.cpp itself.
//
// The module is looked for as the GIS and datum modules are: the file
// KLADOMER_PRINT_MODULE names (and no other, when it is set), the
// program's own folder, and the folder the packages install it into.  A
// module that is missing, cannot be loaded or is of another release makes
// print and printer setup say so and do nothing else.

#include "document/printing.h"

#include <QString>

#include "document/printmodule.h"
#include "loader/sharedlibrary.h"
#include "platform/prompts.h"
#include "version.h"

#ifndef KLADOMER_PRINT_MODULE_FILE
#define KLADOMER_PRINT_MODULE_FILE "kladomer-print.so"
#endif
#ifndef KLADOMER_MODULE_INSTALLED
#define KLADOMER_MODULE_INSTALLED "../lib/kladomer"
#endif

namespace kladomer {
namespace {

using LoadedModule = ModuleTable<PrintModuleTable>;

const LoadedModule& Module()
{
    static const LoadedModule module = OpenModuleTable<PrintModuleTable>(
        "KLADOMER_PRINT_MODULE", KLADOMER_PRINT_MODULE_FILE, KLADOMER_MODULE_INSTALLED, PrintModuleEntryName,
        KLADOMER_VERSION, {"Tisk není k dispozici: ", "tisku", "."});
    return module;
}

} // namespace

bool PrintingUnavailable(QWidget* parent)
{
    const LoadedModule& module = Module();
    if (module.table)
        return false;
    Prompts::current().error(parent, QString::fromStdString(module.error));
    return true;
}

void PrinterDeleter::operator()(QPrinter* printer) const
{
    if (printer)
        Module().table->deletePrinter(printer);
}

PrinterHandle MakePrinter()
{
    const LoadedModule& module = Module();
    return PrinterHandle(module.table ? module.table->makePrinter() : nullptr);
}

bool PrintReportWithDialog(QPrinter& printer, const QTextDocument& report, const QString& jobTitle,
                           QWidget* parent, QString* error, PageOrientation choice)
{
    return Module().table->printReportWithDialog(printer, report, jobTitle, parent, error, choice);
}

bool ShowPrinterSetup(QPrinter& printer, QWidget* parent)
{
    return Module().table->showPrinterSetup(printer, parent);
}

} // namespace kladomer
