#include "document/mail.h"

#include <QFile>
#include <QMap>
#include <QTemporaryDir>
#include <QThread>

#include "document/test_printers.h"

#include <gtest/gtest.h>

#if defined(_WIN32)
#include <windows.h>
#endif

namespace kladomer {
namespace {

// A stand-in for the mail client: writes its arguments, each ended by a
// zero byte, to "args" beside itself and exits with `status`.
class FakeMailClient : public ::testing::Test {
protected:
    void SetUp() override
    {
#if defined(_WIN32)
        GTEST_SKIP() << "the fake mail clients are shell scripts, which Windows does not run";
#endif
        ASSERT_TRUE(dir.isValid());
    }

    QString Program(int status)
    {
        const QString path = dir.filePath(QStringLiteral("mail-%1").arg(status));
        QFile script(path);
        EXPECT_TRUE(script.open(QIODevice::WriteOnly));
        script.write("#!/bin/sh\n"
                     "printf '%s\\0' \"$@\" > \"$(dirname \"$0\")/args\"\n"
                     "exit " + QByteArray::number(status) + "\n");
        script.close();
        script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        return path;
    }

    // The recorded arguments, or {"<not run>"}.
    QStringList Arguments() const
    {
        QFile file(dir.filePath(QStringLiteral("args")));
        if (!file.open(QIODevice::ReadOnly))
            return {QStringLiteral("<not run>")};
        QStringList out;
        for (const QByteArray& arg : file.readAll().split('\0'))
            out << QString::fromUtf8(arg);
        out.removeLast(); // after the last terminator
        return out;
    }

    QTemporaryDir dir;
};

TEST_F(FakeMailClient, BodyReachesTheClientAsOneArgument)
{
    const QString bodies[] = {
        QStringLiteral("Klad mapových listů pro:\r\nY\t=\t743 000,000\r\n"),
        QStringLiteral("\"quoted\" 'single' $(echo no) `no` ; | & > < * ? \\ \r\n"),
        QStringLiteral("-n --subject trick"),
        QString(), // an empty report goes as an empty body
    };
    for (const auto& body : bodies) {
        QString reason = QStringLiteral("stale");
        EXPECT_TRUE(SendReportByMail(body, Program(0), &reason)) << body.toStdString();
        EXPECT_EQ(Arguments(), (QStringList{"--utf8", "--body", body, "--subject", "Klad mapových listů"}))
            << body.toStdString();
        EXPECT_EQ(reason, QString());
    }
}

// Each failure says why: the status and the first line of standard error
// of a client that said no, the missing program and its package.
TEST_F(FakeMailClient, FailuresSayWhy)
{
    const QString refusing = dir.filePath(QStringLiteral("mail-refusing"));
    QFile script(refusing);
    ASSERT_TRUE(script.open(QIODevice::WriteOnly));
    script.write("#!/bin/sh\n"
                 "echo 'xdg-email: no method available for opening mailto:' >&2\n"
                 "echo 'second line' >&2\n"
                 "exit 3\n");
    script.close();
    script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);

    QString reason;
    EXPECT_FALSE(SendReportByMail(QStringLiteral("Klad"), Program(1), &reason));
    EXPECT_EQ(Arguments().mid(0, 3), (QStringList{"--utf8", "--body", "Klad"})); // it ran, and said no
    EXPECT_EQ(reason, QStringLiteral("Program mail-1 skončil se stavem 1."));

    EXPECT_FALSE(SendReportByMail(QStringLiteral("Klad"), refusing, &reason));
    EXPECT_EQ(reason, QStringLiteral("Program mail-refusing skončil se stavem 3. "
                                     "xdg-email: no method available for opening mailto:"));

    EXPECT_FALSE(SendReportByMail(QStringLiteral("Klad"), dir.filePath(QStringLiteral("no-such-client")), &reason));
    EXPECT_TRUE(reason.startsWith(QStringLiteral("Program no-such-client, který předává zprávu poštovnímu programu, "
                                                 "nebyl nalezen.")))
        << reason.toStdString();

    // The desktop's hand-over missing from PATH: the package that brings it.
    const QByteArray oldPath = qgetenv("PATH");
    qputenv("PATH", dir.path().toLocal8Bit());
    const bool sent = SendReportByMail(QStringLiteral("Klad"), QStringLiteral("xdg-email"), &reason);
    qputenv("PATH", oldPath);
    EXPECT_FALSE(sent);
    EXPECT_TRUE(reason.contains(QStringLiteral("xdg-email"))) << reason.toStdString();
    EXPECT_TRUE(reason.contains(QStringLiteral("nebyl nalezen"))) << reason.toStdString();
    EXPECT_TRUE(reason.contains(QStringLiteral("balíček xdg-utils"))) << reason.toStdString();
}

TEST_F(FakeMailClient, LongestBodyThatFitsOneArgument)
{
    const QString program = Program(0);
    // 131072 bytes per argument, the terminating zero included.
    const QString fits(131071, QLatin1Char('a'));
    EXPECT_TRUE(SendReportByMail(fits, program));
    EXPECT_EQ(Arguments().value(2).size(), 131071);

    QFile::remove(dir.filePath(QStringLiteral("args")));
    QString reason;
    EXPECT_FALSE(SendReportByMail(QString(131072, QLatin1Char('a')), program, &reason));
    EXPECT_FALSE(reason.isEmpty());
    // "č" takes two bytes in UTF-8: 65536 of them are one byte too many.
    EXPECT_FALSE(SendReportByMail(QString(65536, QChar(0x010D)), program));
    EXPECT_EQ(Arguments(), QStringList{"<not run>"});
}

// The desktop's mail hand-over reads its options in the locale's encoding
// unless told they are UTF-8 ("iconv -t utf8" of each option), and carries
// on with what the conversion left.  A stand-in that does the same shows
// whether a Czech body reaches the client whole under a locale that is not
// UTF-8.
TEST_F(FakeMailClient, CzechBodyArrivesWholeUnderALocaleThatIsNotUtf8)
{
    const QString path = dir.filePath(QStringLiteral("mail-locale"));
    QFile script(path);
    ASSERT_TRUE(script.open(QIODevice::WriteOnly));
    script.write("#!/bin/sh\n"
                 "convert='iconv -t utf8'\n"
                 "if [ \"$1\" = --utf8 ]; then convert=cat; shift; fi\n"
                 "[ \"$1\" = --body ] || exit 2\n"
                 "printf '%s' \"$2\" | $convert > \"$(dirname \"$0\")/body\" 2>/dev/null\n"
                 "exit 0\n");
    script.close();
    script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);

    const QByteArray oldLcAll = qgetenv("LC_ALL");
    qputenv("LC_ALL", "C");
    const QString body = QStringLiteral("Sou\u0159adnice v S-JTSK:\r\nBod nen\u00ed na \u00fazem\u00ed \u010cR\r\n");
    const bool sent = SendReportByMail(body, path);
    qputenv("LC_ALL", oldLcAll);

    EXPECT_TRUE(sent);
    QFile received(dir.filePath(QStringLiteral("body")));
    ASSERT_TRUE(received.open(QIODevice::ReadOnly));
    EXPECT_EQ(QString::fromUtf8(received.readAll()), body);
}

#if defined(_WIN32)
// The report handed to the system's mail client through Simple MAPI.  Under
// Wine the mail provider turns the message into a mailto: link for the mail
// program of Wine's settings: here a stand-in (KLADOMER_TEST_MAILER) that
// writes the link down (KLADOMER_TEST_MAILER_RECORD), set for the entry's
// own Wine prefix.  What reaches the client: no recipient, no copies, no
// attachment, the subject and the body whole, line ends and tabs included.
class SystemMailClient : public ::testing::Test {
protected:
    void SetUp() override
    {
        const QString mailer = qEnvironmentVariable("KLADOMER_TEST_MAILER");
        record_ = qEnvironmentVariable("KLADOMER_TEST_MAILER_RECORD");
        if (mailer.isEmpty() || record_.isEmpty())
            GTEST_SKIP() << "needs Wine's mail provider and a stand-in mail program in a Wine prefix of its own, "
                            "which the document_test_mapi entry sets up";
        if (record_.startsWith(QLatin1Char('/')))
            record_.prepend(QStringLiteral("Z:")); // the Linux path as Wine's drive Z: shows it
        const std::wstring value = mailer.toStdWString();
        ASSERT_EQ(RegSetKeyValueW(HKEY_CURRENT_USER, L"Software\\Wine\\WineBrowser", L"Mailers", REG_SZ, value.c_str(),
                                  static_cast<DWORD>((value.size() + 1) * sizeof(wchar_t))),
                  ERROR_SUCCESS);
    }

    // The fields of the link the client was given, decoded, under the key
    // "" what stands before the '?' (the recipients).  Wine starts the
    // client in a process of its own, after the call has returned.
    QMap<QString, QString> Received() const
    {
        QFile file(record_);
        for (int i = 0; i < 600 && !file.exists(); ++i)
            QThread::msleep(100);
        if (!file.open(QIODevice::ReadOnly))
            return {{QStringLiteral("<not run>"), QString()}};
        QByteArray link = file.readAll();
        if (link.endsWith('\0'))
            link.chop(1);
        QMap<QString, QString> fields;
        if (!link.startsWith("mailto:"))
            return {{QStringLiteral("<not a mailto: link>"), QString::fromUtf8(link)}};
        link.remove(0, 7);
        const qsizetype question = link.indexOf('?');
        fields.insert(QString(), QString::fromUtf8(QByteArray::fromPercentEncoding(link.left(question))));
        for (const QByteArray& field : link.mid(question + 1).split('&')) {
            const qsizetype equals = field.indexOf('=');
            fields.insert(QString::fromUtf8(field.left(equals)),
                          QString::fromUtf8(QByteArray::fromPercentEncoding(field.mid(equals + 1))));
        }
        return fields;
    }

    QString record_;
};

TEST_F(SystemMailClient, TheClientGetsTheBodyWholeWithoutRecipientOrAttachment)
{
    // Wine's provider re-encodes letters beyond ASCII on their way to the
    // link (some as Latin-1, some as raw UTF-8 bytes), so that neither the
    // Czech subject nor a Czech body arrives as it was given whatever the
    // program does: the subject is only looked for, the bodies are ASCII.
    const QString bodies[] = {
        QStringLiteral("Klad mapovych listu pro:\r\nY\t=\t743 000,000\r\nX\t=\t1 043 000,000\r\n"),
        QStringLiteral("M-33-65-D-b-3 (1 : 25 000)\r\n\t50 05'00,000\" N\r\n\r\n"),
        QStringLiteral("a & b = 100 % + #3?\r\n"),
    };
    for (const QString& body : bodies) {
        QFile::remove(record_);
        QString reason = QStringLiteral("stale");
        EXPECT_TRUE(SendReportByMail(body, QStringLiteral("xdg-email"), &reason)) << reason.toStdString();
        EXPECT_EQ(reason, QString());
        QMap<QString, QString> fields = Received();
        EXPECT_EQ(fields.take(QString()), QString()) << "recipients";
        EXPECT_TRUE(fields.take(QStringLiteral("subject")).startsWith(QStringLiteral("Klad mapov")));
        EXPECT_EQ(fields.take(QStringLiteral("body")), body);
        // Copies (empty) are all else a link may hold: no attachment.
        EXPECT_EQ(fields.take(QStringLiteral("cc")), QString());
        EXPECT_EQ(fields.take(QStringLiteral("bcc")), QString());
        EXPECT_TRUE(fields.isEmpty()) << fields.firstKey().toStdString();
    }
}
#endif

TEST(MailMessage, FailureBoxStartsWithItsOwnLine)
{
    EXPECT_EQ(MailFailureText(QString()), QStringLiteral("Odeslání mailu selhalo"));
    EXPECT_EQ(MailFailureText(QStringLiteral("Program xdg-email skončil se stavem 4.")).split(QLatin1Char('\n')),
              (QStringList{"Odeslání mailu selhalo", "", "Program xdg-email skončil se stavem 4."}));
}

} // namespace
} // namespace kladomer
