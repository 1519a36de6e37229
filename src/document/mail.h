#pragma once
// Handing the report to the user's mail client as the body of a new message.

#include <QString>

namespace kladomer {

/// What the window shows when the report could not be handed over: the
/// first line of the failure box, the reason under it.
inline const QString MailFailedMessage = QStringLiteral("Odeslání mailu selhalo");

/// The subject of the new message.
inline const QString MailSubject = QStringLiteral("Klad mapových listů");

/// Longest body that fits in one program argument: the kernel takes at most
/// 131072 bytes per argument, the terminating zero included.
inline constexpr qsizetype MaxMailBodyBytes = 131072 - 1;

/// Hands `body` to the mail client.  On Windows (mail_windows.cpp) the
/// default program stands for the system's mail client: Simple MAPI's
/// MAPISendMail where a client registers it, else a mailto: link opened
/// through the shell; any other program is run as below.  On Linux
/// (mail.cpp) it runs
/// `program --utf8 --body <body> --subject <MailSubject>` directly (an
/// argument list, no shell) and waits for it to end.  True only when the
/// program started and exited with status 0; false for a missing program, a
/// non-zero status, a crash, or a body of more than MaxMailBodyBytes bytes
/// in UTF-8, and then `reason` (when given) says which, in Czech: the
/// missing program and the package that brings it, or the exit status with
/// the first line the program wrote to its standard error.  An empty body is
/// handed over as an empty argument.
bool SendReportByMail(const QString& body, const QString& program = QStringLiteral("xdg-email"),
                      QString* reason = nullptr);

/// Runs `program` as SendReportByMail says (mail.cpp).
bool RunMailProgram(const QString& body, const QString& program, QString* reason);

/// The text of the failure box: MailFailedMessage, and the reason on the
/// lines below it when there is one.
inline QString MailFailureText(const QString& reason)
{
    return reason.isEmpty() ? MailFailedMessage : MailFailedMessage + QStringLiteral("\n\n") + reason;
}

} // namespace kladomer
