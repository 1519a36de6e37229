#pragma once
// The user's regional number format, read once from the system locale
// (LC_ALL, LC_NUMERIC, LANG) through QtCore.

#include "report/numberformat.h"

namespace kladomer {

/// Decimal and thousands separators of the user's locale.
RegionalSeparators SystemSeparators();

} // namespace kladomer
