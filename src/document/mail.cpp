#include "document/mail.h"

#include <QProcess>

namespace kladomer {

bool SendReportByMail(const QString& body, const QString& program)
{
    if (body.toUtf8().size() > MaxMailBodyBytes)
        return false;
    QProcess process;
    process.setProcessChannelMode(QProcess::ForwardedChannels);
    // The body goes as UTF-8 whatever the locale; without --utf8 the client
    // would convert it from the locale's encoding and, under a locale that
    // is not UTF-8, cut it at the first Czech letter or garble it.
    process.start(program, {QStringLiteral("--utf8"), QStringLiteral("--body"), body});
    if (!process.waitForStarted())
        return false;
    // The mail client may keep its compose window open for as long as the
    // user writes; the command waits, as the dialog it stands for would.
    process.waitForFinished(-1);
    return process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
}

} // namespace kladomer
