// TEMPORARY: replaced by the real sections.
#include "series/sjtsk/sections.h"
namespace kladomer {
// Leaves the report as it was: the body is empty, as are those of the two functions below it.
void AppendLargeScaleMapsSection(const InputPoint&, ResultsReport&, const RegionalSeparators&) {}
void AppendSjtskSheetsSection(const InputPoint&, ResultsReport&, const RegionalSeparators&) {}
void AppendNomenclatureSection(const InputPoint&, ResultsReport&, const RegionalSeparators&) {}
}
