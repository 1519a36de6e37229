/*
 * Converts the system locale's number separators from Qt strings to standard ones.
 */
#include "platform/regional.h"

#include <QLocale>
#include <QString>

namespace kladomer {

RegionalSeparators SystemSeparators()
{
    const QLocale locale = QLocale::system();
    // UTF-8: a no-break space (U+00A0) becomes two bytes, so separators aren't single chars.
    return RegionalSeparators{locale.decimalPoint().toStdString(),
                              locale.groupSeparator().toStdString()};
}

} // namespace kladomer
