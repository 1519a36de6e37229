// TEMPORARY: replaced by the real table.
#include "series/sjtsk/smo5.h"
namespace kladomer {
std::string_view Smo5BlockName(double, double) { return OutsideTerritoryName; }
}
