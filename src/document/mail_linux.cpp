// Mail on Linux: the report handed to xdg-email, or to the program named.

#include "document/mail.h"

namespace kladomer {

bool SendReportByMail(const QString& body, const QString& program, QString* reason)
{
    return RunMailProgram(body, program, reason);
}

} // namespace kladomer
