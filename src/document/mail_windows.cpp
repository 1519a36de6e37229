// Mail on Windows: the report handed to the system's mail client.  Simple
// MAPI (MAPISendMailW, else MAPISendMail, of MAPI32.DLL, loaded when it is needed, since a
// machine without a mail client has no such DLL or one that answers that no
// client is registered) opens the client's compose window with the subject
// and body; without it a mailto: link goes to the shell, which opens what
// the user chose for mail.  A program named in place of the default one is
// run as on Linux.

#include "document/mail.h"

#include <QByteArray>
#include <QUrl>
#include <QUrlQuery>

#include <string>

#include <windows.h>
#include <mapi.h>
#include <shellapi.h>

namespace kladomer {
namespace {

enum class MapiResult { Sent, NoClient, Failed };

// Simple MAPI's Unicode message (Windows 8 and later), which MinGW's mapi.h
// does not declare: the same fields as MapiMessage, the texts in UTF-16.
struct MapiRecipDescW {
    ULONG ulReserved, ulRecipClass;
    PWSTR lpszName, lpszAddress;
    ULONG ulEIDSize;
    PVOID lpEntryID;
};
struct MapiFileDescW {
    ULONG ulReserved, flFlags, nPosition;
    PWSTR lpszPathName, lpszFileName;
    PVOID lpFileType;
};
struct MapiMessageW {
    ULONG ulReserved;
    PWSTR lpszSubject, lpszNoteText, lpszMessageType, lpszDateReceived, lpszConversationID;
    FLAGS flFlags;
    MapiRecipDescW* lpOriginator;
    ULONG nRecipCount;
    MapiRecipDescW* lpRecips;
    ULONG nFileCount;
    MapiFileDescW* lpFiles;
};
using MapiSendMailW = ULONG(WINAPI*)(LHANDLE, ULONG_PTR, MapiMessageW*, FLAGS, ULONG);

// A new message with no recipient and no attachment, the subject and the
// body as given, in the client's compose window.  The Unicode call where
// MAPI32.DLL has it, so that no code page comes between; else the ANSI one,
// whose texts the client reads in the program's ANSI code page, UTF-8 (its
// manifest).
MapiResult SendThroughMapi(const QString& body, QString* why)
{
    HMODULE mapi = LoadLibraryW(L"MAPI32.DLL");
    if (!mapi)
        return MapiResult::NoClient;
    ULONG status = MAPI_E_NOT_SUPPORTED;
    if (const auto sendW = reinterpret_cast<MapiSendMailW>(reinterpret_cast<void*>(GetProcAddress(mapi, "MAPISendMailW")))) {
        std::wstring subject = MailSubject.toStdWString(), text = body.toStdWString();
        MapiMessageW message{};
        message.lpszSubject = subject.data();
        message.lpszNoteText = text.data();
        status = sendW(0, 0, &message, MAPI_DIALOG | MAPI_LOGON_UI, 0);
    } else if (const auto send = reinterpret_cast<LPMAPISENDMAIL>(reinterpret_cast<void*>(GetProcAddress(mapi, "MAPISendMail")))) {
        QByteArray subject = MailSubject.toUtf8(), text = body.toUtf8();
        MapiMessage message{};
        message.lpszSubject = subject.data();
        message.lpszNoteText = text.data();
        status = send(0, 0, &message, MAPI_DIALOG | MAPI_LOGON_UI, 0);
    } else {
        FreeLibrary(mapi);
        return MapiResult::NoClient;
    }
    FreeLibrary(mapi);
    switch (status) {
    case SUCCESS_SUCCESS:
        return MapiResult::Sent;
    case MAPI_E_USER_ABORT:
        // The user closed the compose window: nothing failed.
        return MapiResult::Sent;
    case MAPI_E_NOT_SUPPORTED:
    case MAPI_E_LOGIN_FAILURE:
    case MAPI_E_FAILURE:
        return MapiResult::NoClient;
    default:
        if (why)
            *why = QStringLiteral("Poštovní program odmítl zprávu (MAPI, stav %1).").arg(status);
        return MapiResult::Failed;
    }
}

bool SendThroughMailto(const QString& body, QString* why)
{
    QUrlQuery query;
    query.addQueryItem(QStringLiteral("subject"), QString::fromLatin1(QUrl::toPercentEncoding(MailSubject)));
    query.addQueryItem(QStringLiteral("body"), QString::fromLatin1(QUrl::toPercentEncoding(body)));
    const QString link = QStringLiteral("mailto:?") + query.toString(QUrl::FullyEncoded);
    const auto result = reinterpret_cast<INT_PTR>(
        ShellExecuteW(nullptr, L"open", reinterpret_cast<LPCWSTR>(link.utf16()), nullptr, nullptr, SW_SHOWNORMAL));
    if (result > 32)
        return true;
    if (why)
        *why = QStringLiteral("Systém nemá nastavený poštovní program, který by zprávu převzal (chyba %1).")
                   .arg(static_cast<long long>(result));
    return false;
}

} // namespace

bool SendReportByMail(const QString& body, const QString& program, QString* reason)
{
    if (program != QLatin1String("xdg-email"))
        return RunMailProgram(body, program, reason);
    if (reason)
        reason->clear();
    if (body.toUtf8().size() > MaxMailBodyBytes) {
        if (reason)
            *reason = QStringLiteral("Zpráva je delší, než kolik lze poštovnímu programu předat (%1 bajtů).")
                          .arg(MaxMailBodyBytes);
        return false;
    }
    switch (SendThroughMapi(body, reason)) {
    case MapiResult::Sent:
        return true;
    case MapiResult::Failed:
        return false;
    case MapiResult::NoClient:
        break;
    }
    return SendThroughMailto(body, reason);
}

} // namespace kladomer
