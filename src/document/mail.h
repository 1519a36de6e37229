#pragma once
// Handing the report to the user's mail client as the body of a new message.

#include <QString>

namespace kladomer {

/// What the window shows when the report could not be handed over.
inline const QString MailFailedMessage = QStringLiteral("Odeslání mailu selhalo");

/// Longest body that fits in one program argument: the kernel takes at most
/// 131072 bytes per argument, the terminating zero included.
inline constexpr qsizetype MaxMailBodyBytes = 131072 - 1;

/// Hands `body` to the mail client: runs `program --utf8 --body <body>` directly
/// (an argument list, no shell) and waits for it to end.  True only when the
/// program started and exited with status 0; false for a missing program, a
/// non-zero status, a crash, or a body of more than MaxMailBodyBytes bytes
/// in UTF-8.  An empty body is handed over as an empty argument.
bool SendReportByMail(const QString& body, const QString& program = QStringLiteral("xdg-email"));

} // namespace kladomer
