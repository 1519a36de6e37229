#include "document/mail.h"

#include <QProcess>

namespace kladomer {

bool SendReportByMail(const QString& body, const QString& program)
{
    if (body.toUtf8().size() > MaxMailBodyBytes)
        return false;
    QProcess process;
    process.setProcessChannelMode(QProcess::ForwardedChannels);
    process.start(program, {QStringLiteral("--body"), body});
    if (!process.waitForStarted())
        return false;
    // The mail client may keep its compose window open for as long as the
    // user writes; the command waits, as the dialog it stands for would.
    process.waitForFinished(-1);
    return process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
}

} // namespace kladomer
