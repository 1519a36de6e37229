// TEMPORARY: replaced by the real section.
#include "series/imw/imw.h"
namespace kladomer {
void AppendImwSection(const InputPoint&, ResultsReport&, const RegionalSeparators&) {}
}
