// The report handed to a mail program run with the body as an argument.

#include "document/mail.h"

#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>

namespace kladomer {
namespace {

/// The program as the user knows it: "xdg-email", not the folder it was
/// looked for in.
QString ProgramName(const QString& program) { return QFileInfo(program).fileName(); }

QString MissingProgram(const QString& program)
{
    const QString name = ProgramName(program);
    QString text = QStringLiteral("Program %1, který předává zprávu poštovnímu programu, nebyl nalezen.").arg(name);
    if (name == QLatin1String("xdg-email"))
        text += QStringLiteral(" Přináší ho balíček xdg-utils (apt install xdg-utils).");
    return text;
}

QString FirstLine(const QByteArray& output)
{
    const QString text = QString::fromLocal8Bit(output).trimmed();
    return text.left(text.indexOf(QLatin1Char('\n'))).trimmed();
}

} // namespace

bool RunMailProgram(const QString& body, const QString& program, QString* reason)
{
    const auto fail = [reason](const QString& why) {
        if (reason)
            *reason = why;
        return false;
    };
    if (reason)
        reason->clear();
    if (body.toUtf8().size() > MaxMailBodyBytes)
        return fail(QStringLiteral("Zpráva je delší, než kolik lze poštovnímu programu předat (%1 bajtů).")
                        .arg(MaxMailBodyBytes));
    // A bare name is looked for on PATH first, so that a missing program is
    // told apart from one that would not start.
    if (!program.contains(QLatin1Char('/')) && QStandardPaths::findExecutable(program).isEmpty())
        return fail(MissingProgram(program));
    QProcess process;
    // What the program writes to its standard output goes where the
    // program's own goes; its standard error is read for the reason of a
    // failure.
    process.setProcessChannelMode(QProcess::ForwardedOutputChannel);
    // The body goes as UTF-8 whatever the locale; without --utf8 the client
    // would convert it from the locale's encoding and, under a locale that
    // is not UTF-8, cut it at the first Czech letter or garble it.
    process.start(program, {QStringLiteral("--utf8"), QStringLiteral("--body"), body, QStringLiteral("--subject"),
                            MailSubject});
    if (!process.waitForStarted()) {
        if (program.contains(QLatin1Char('/')) && !QFileInfo::exists(program))
            return fail(MissingProgram(program));
        return fail(QStringLiteral("Program %1 nelze spustit: %2").arg(ProgramName(program), process.errorString()));
    }
    // The mail client may keep its compose window open for as long as the
    // user writes; the command waits, as the dialog it stands for would.
    process.waitForFinished(-1);
    if (process.exitStatus() != QProcess::NormalExit)
        return fail(QStringLiteral("Program %1 byl ukončen před dokončením.").arg(ProgramName(program)));
    if (process.exitCode() != 0) {
        QString why = QStringLiteral("Program %1 skončil se stavem %2.").arg(ProgramName(program)).arg(process.exitCode());
        const QString error = FirstLine(process.readAllStandardError());
        if (!error.isEmpty())
            why += QLatin1Char(' ') + error;
        return fail(why);
    }
    return true;
}

} // namespace kladomer
