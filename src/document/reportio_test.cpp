/*
 * Checks saving and loading of reports against real files, devices, pipes, sockets and a nearly
 * full disk. Small helpers build a document line by line, read and write raw bytes, and reduce a
 * document to the texts of its blocks, which the tests then compare. Tests that need files of
 * their own get a temporary folder from a fixture. Cases that need lesser rights or little memory
 * run in a forked child, which reports through its exit status, and loads that might wait without
 * end run on a second thread.
 */
#include "document/reportio.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

#include "document/test_fulldisk.h"
#include "document/test_printers.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <functional>
#include <future>
#include <thread>

#include <fcntl.h>
#include <malloc.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

namespace kladomer {
namespace {

// A report as the window writes it: one block per line, each in one colour.
void AppendLines(QTextDocument& document, const std::vector<std::pair<QString, QColor>>& lines)
{
    QTextCursor cursor(&document);
    cursor.movePosition(QTextCursor::End);
    // An empty document already has one block, so the first line goes into that block instead of
    // opening a second one. The flag is kept apart from the document's state because a first line
    // of "" leaves the document empty, and the next line must still get a block of its own.
    bool first = document.isEmpty();
    for (const auto& [text, colour] : lines) {
        if (!first)
            cursor.insertBlock();
        first = false;
        QTextCharFormat format;
        format.setForeground(colour);
        cursor.insertText(text, format);
    }
}

QByteArray ReadAll(const QString& path)
{
    QFile file(path);
    // The marker makes a file that cannot be opened differ from an empty one, so a comparison with
    // expected bytes fails visibly.
    if (!file.open(QIODevice::ReadOnly))
        return "<unreadable>";
    return file.readAll();
}

// The ASSERT macros leave only this helper, not the test that called it, though the test is still
// marked as failed. The file is closed on return, so the bytes are there for the next reader.
void WriteAll(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    ASSERT_EQ(file.write(bytes), bytes.size());
}

// Gives one entry for each block. An empty document still has one block and gives {""}, and a line
// break inside a paragraph stays within its entry as U+2028.
QStringList BlockTexts(const QTextDocument& document)
{
    QStringList out;
    for (QTextBlock b = document.begin(); b.isValid(); b = b.next())
        out << b.text();
    return out;
}

// Whether any text of the document carries a colour of its own.
bool AnyColour(const QTextDocument& document)
{
    // The property is tested rather than the colour value, so text set to black on purpose counts
    // as coloured, while text without a foreground does not.
    for (QTextBlock b = document.begin(); b.isValid(); b = b.next())
        for (auto it = b.begin(); !it.atEnd(); ++it)
            if (it.fragment().charFormat().hasProperty(QTextFormat::ForegroundBrush))
                return true;
    return false;
}

// Each test gets a new folder, which QTemporaryDir removes with its content when the fixture is
// destroyed.
class ReportFiles : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(dir.isValid()); }
    QString path(const QString& name) const { return dir.filePath(name); }
    QTemporaryDir dir;
};

TEST(ReportText, EveryLineEndsWithCrLfWithoutColours)
{
    struct Case {
        const char* name;
        QStringList lines;
        QByteArray expected;
    };
    // The expected bytes are spelled out in UTF-8. A literal is split after an escape where the
    // next character is a hex digit: in "\xBD" "ch" the c would otherwise be read as part of the
    // escape.
    const Case cases[] = {
        {"empty report", {}, ""},
        {"one line", {"Klad"}, "Klad\r\n"},
        {"empty line between",
         {"", "Klad mapových listů pro:", "", "Y\t743"},
         "\r\nKlad mapov\xC3\xBD" "ch list\xC5\xAF pro:\r\n\r\nY\t743\r\n"},
        {"no-break space kept", {QString::fromUtf16(u"1\u00A0043\u00A0000,000")}, "1\xC2\xA0" "043\xC2\xA0" "000,000\r\n"},
        {"line break inside a paragraph", {QString::fromUtf16(u"a\u2028b")}, "a\r\nb\r\n"},
    };
    for (const auto& c : cases) {
        QTextDocument document;
        std::vector<std::pair<QString, QColor>> lines;
        for (const auto& line : c.lines)
            lines.emplace_back(line, QColor(0, 128, 0));
        AppendLines(document, lines);
        EXPECT_EQ(ReportTextCrLf(document), c.expected) << c.name;
    }
}

TEST_F(ReportFiles, WriteReplacesTheFileAndLeavesNoTemporaryFile)
{
    const QString file = path("report.rtf");
    // The old content is longer than the new, so a save that overwrote without cutting the file
    // would leave a tail that the byte comparison shows.
    WriteAll(file, "old content that is longer than the new one\r\n");
    // On Unix Qt also reports the rights of the current user as separate User flags, so these are
    // masked out before the comparison at the end of the test.
    const auto permissions = QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup;
    ASSERT_TRUE(QFile::setPermissions(file, permissions));
    QTextDocument document;
    AppendLines(document, {{"Souřadnice v S-JTSK", Qt::blue}, {"Y = 743 000,000", Qt::black}});
    const FileResult result = WriteReportFile(file, document);
    EXPECT_TRUE(result.ok);
    EXPECT_TRUE(result.error.isEmpty());
    EXPECT_EQ(ReadAll(file), "Sou\xC5\x99" "adnice v S-JTSK\r\nY = 743 000,000\r\n");
    // Hidden files are listed too, since a temporary file left behind may have a name that starts
    // with a dot.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"report.rtf"});
    // The replaced file keeps who may read it.
    EXPECT_EQ(QFile::permissions(file) & ~(QFile::ReadUser | QFile::WriteUser | QFile::ExeUser), permissions);
}

TEST_F(ReportFiles, UnwritablePathGivesTheFileAndTheReason)
{
    QTextDocument document;
    AppendLines(document, {{"Klad", Qt::black}});
    // One path lies in a folder that does not exist, the other is itself a folder; neither can be
    // written as a file.
    const QString paths[] = {path("missing/report.txt"), dir.path()};
    for (const auto& target : paths) {
        const FileResult result = WriteReportFile(target, document);
        EXPECT_FALSE(result.ok) << target.toStdString();
        EXPECT_TRUE(result.error.contains(target)) << result.error.toStdString();
        // The wording of the reason depends on the system, so only its presence is checked: the
        // message must be more than 20 characters longer than the path it names.
        EXPECT_GT(result.error.size(), target.size() + 20) << result.error.toStdString();
    }
}

TEST_F(ReportFiles, FailedSaveKeepsTheOldFile)
{
    // A file size limit makes the write itself fail, as a full disk would,
    // even for a user who may write everywhere.
    const QString file = path("report.txt");
    const QByteArray old = "the report saved before\r\n";
    WriteAll(file, old);
    QTextDocument document;
    // 200 000 characters are far more than the 4096 bytes allowed below, so the write is sure to
    // hit the limit.
    AppendLines(document, {{QString(200000, QLatin1Char('x')), Qt::black}});

    rlimit saved{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
    // Only the soft limit is lowered. The hard limit stays, so the process may raise the soft one
    // again without special rights.
    rlimit small = saved;
    small.rlim_cur = 4096;
    // Going over the file size limit sends SIGXFSZ, which ends the process by default. Once it is
    // ignored, the write returns an error that the save can report.
    const auto previousHandler = std::signal(SIGXFSZ, SIG_IGN);
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    const FileResult result = WriteReportFile(file, document);
    // Limit and handler are put back before the first check, so a failed check cannot leave the
    // rest of the tests running under them.
    setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, previousHandler);

    EXPECT_FALSE(result.ok);
    EXPECT_TRUE(result.error.contains(file)) << result.error.toStdString();
    EXPECT_EQ(ReadAll(file), old);
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"report.txt"});
}

TEST(FullDisk, FailedSaveKeepsTheOldFileAndSaysWhy)
{
    // A disk holding a saved report of 10 KB and little or no space left:
    // the buffered writes of a save fail only when they reach the disk.
    struct Case {
        qsizetype free;
        qsizetype size;
        bool fits;
    };
    // The new content needs room beside the old file, which must survive until the new one is
    // complete. So even 100 bytes fail with nothing free, and 10 000 bytes fail with 8192 free
    // although the old file is about as large; 100 bytes with 8192 free fit.
    const Case cases[] = {
        {0, 100, false},  {0, 10000, false}, {0, 40000, false},
        {8192, 10000, false}, {8192, 40000, false}, {8192, 100, true},
    };
    // The line is 25 bytes long, so 400 of them make 10 000 bytes.
    const QByteArray old = QByteArray("the report saved before\r\n").repeated(400);
    for (const auto& c : cases) {
        const std::string name = std::to_string(c.size) + " B with " + std::to_string(c.free) + " B free";
        test::FullDisk disk;
        // Where the small disk cannot be mounted the test is skipped with the reason, not failed.
        if (!disk.mounted())
            GTEST_SKIP() << disk.reason.toStdString();
        const QString file = disk.path(QStringLiteral("report.txt"));
        // The old report goes onto the disk before the free space is used up; in the other order
        // there would be no room for it.
        ASSERT_TRUE(disk.put(QStringLiteral("report.txt"), old));
        ASSERT_TRUE(disk.fill(c.free));
        const QByteArray bytes(c.size, 'n');
        const FileResult result = WriteReportFile(file, bytes);
        // Checked for both outcomes: neither a finished nor a failed save may leave a second file
        // on the disk.
        EXPECT_EQ(disk.files(), QStringList{"report.txt"}) << name;
        if (c.fits) {
            EXPECT_TRUE(result.ok) << name << ": " << result.error.toStdString();
            EXPECT_EQ(ReadAll(file), bytes) << name;
            continue;
        }
        EXPECT_FALSE(result.ok) << name;
        EXPECT_TRUE(result.error.contains(file)) << result.error.toStdString();
        EXPECT_TRUE(result.error.contains(test::NoSpaceReason())) << result.error.toStdString();
        // EXPECT_TRUE on the comparison keeps a failure from printing 10 000 bytes of content.
        EXPECT_TRUE(ReadAll(file) == old) << name;
    }
}

TEST(FailingDevice, WriteErrorIsReportedAndTheDeviceStays)
{
    // A device that takes no byte: the save writes to it and says why it
    // failed, and the device itself is not replaced by a file.
    const QString device = QStringLiteral("/dev/full");
    struct stat before {};
    // The test needs a character device at this path; on a system without one it is skipped.
    if (::stat("/dev/full", &before) != 0 || !S_ISCHR(before.st_mode))
        GTEST_SKIP() << "no /dev/full here";
    // Two sizes, because a short text may sit in a buffer until it is flushed, while a long one
    // can reach the device during the write itself. The error has to be reported in both cases.
    for (const qsizetype size : {qsizetype(100), qsizetype(40000)}) {
        const FileResult result = WriteReportFile(device, QByteArray(size, 'x'));
        EXPECT_FALSE(result.ok) << size;
        EXPECT_TRUE(result.error.contains(test::NoSpaceReason())) << result.error.toStdString();
        struct stat after {};
        ASSERT_EQ(::stat("/dev/full", &after), 0);
        EXPECT_TRUE(S_ISCHR(after.st_mode));
        // An equal device number shows that the node still stands for the same device, beyond
        // being some character device.
        EXPECT_EQ(after.st_rdev, before.st_rdev);
    }
}

// Runs `body` in a child process under an ordinary user's rights, so that a
// folder's permissions hold even when the tests run as root; returns its exit
// status.  Without root the child keeps this user.
int RunUnprivileged(const std::function<int()>& body)
{
    const pid_t child = fork();
    if (child == 0) {
        // The group is changed first: after setuid the process is no longer root and could not
        // change its group any more. Status 90 marks a child that could not give up its rights,
        // which none of the bodies here returns.
        if (geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0))
            _exit(90);
        // _exit skips the exit handlers and stdio buffers copied from the parent, so the child
        // neither cleans up nor prints anything on the parent's behalf.
        _exit(body());
    }
    int status = 0;
    // An exit status lies between 0 and 255, so -1 cannot be mistaken for a result of the body.
    if (child < 0 || waitpid(child, &status, 0) != child || !WIFEXITED(status))
        return -1;
    return WEXITSTATUS(status);
}

// A folder where nobody (root included, through the child above) may create
// a file, holding report.txt that the child may or may not write.
class ReadOnlyFolder : public ReportFiles {
protected:
    void SetUp() override
    {
        ReportFiles::SetUp();
        folder = path("ro");
        file = folder + QStringLiteral("/report.txt");
        ASSERT_TRUE(QDir().mkpath(folder));
        // The file must be written before the folder loses its write permission at the end of this
        // method.
        WriteAll(file, old);
        const auto all = QFile::ReadOwner | QFile::ExeOwner | QFile::ReadGroup | QFile::ExeGroup
                         | QFile::ReadOther | QFile::ExeOther;
        // A QTemporaryDir is open to its owner alone, so the child under another user could not
        // even reach the inner folder. Execute permission lets it pass through; the owner keeps
        // the right to write.
        ASSERT_TRUE(QFile::setPermissions(dir.path(), all | QFile::WriteOwner));
        ASSERT_TRUE(QFile::setPermissions(folder, all));
    }
    // Gives the owner the right to write back, without which an ordinary user could not delete
    // report.txt and the temporary folder would stay behind. It runs before the fixture's members
    // are destroyed.
    void TearDown() override { QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner); }

    /// 0 when the child wrote, 1 when the save failed with a message naming
    /// the file, 2 when the folder let the child create a file after all.
    int SaveAsUnprivileged(const QByteArray& bytes)
    {
        // The probe comes first: if the folder accepts a new file, a successful save would prove
        // nothing about writing in place, and status 2 fails the test. Status 3 means that the
        // save failed but its message lacks the path or a reason.
        return RunUnprivileged([&] {
            QFile probe(folder + QStringLiteral("/probe"));
            if (probe.open(QIODevice::WriteOnly))
                return 2;
            const FileResult result = WriteReportFile(file, bytes);
            if (result.ok)
                return 0;
            return result.error.contains(file) && result.error.size() > file.size() + 20 ? 1 : 3;
        });
    }

    QString folder;
    QString file;
    const QByteArray old = "the report saved before, longer than the new one\r\n";
};

TEST_F(ReadOnlyFolder, WritableFileIsWrittenInPlace)
{
    // When the tests run as root the child is a different user from the file's owner, so the file
    // must be writable for others. Without root the child is the owner and already may write.
    ASSERT_TRUE(QFile::setPermissions(file, QFile::permissions(file) | QFile::WriteOther | QFile::WriteGroup));
    EXPECT_EQ(SaveAsUnprivileged("Klad\r\n"), 0);
    // The old content was longer, so an exact match also shows that the file was cut to its new
    // length.
    EXPECT_EQ(ReadAll(file), "Klad\r\n");
    EXPECT_EQ(QDir(folder).entryList(QDir::Files | QDir::Hidden), QStringList{"report.txt"});
}

TEST_F(ReadOnlyFolder, ReadOnlyFileGivesAMessageAndStaysAsItWas)
{
    // Write permission is taken from the owner as well, since without root the child owns the
    // file.
    ASSERT_TRUE(QFile::setPermissions(file, QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther));
    EXPECT_EQ(SaveAsUnprivileged("Klad\r\n"), 1);
    EXPECT_EQ(ReadAll(file), old);
}

TEST_F(ReadOnlyFolder, FailedWriteInPlacePutsTheOldContentBack)
{
    // The size limit stops the new content half way, as a full disk would.
    ASSERT_TRUE(QFile::setPermissions(file, QFile::permissions(file) | QFile::WriteOther | QFile::WriteGroup));
    // The limit is set inside the child and ends with it, so nothing has to be put back here. The
    // old content is well under 4096 bytes, so it can be written back while the limit still holds.
    const int status = RunUnprivileged([&] {
        rlimit small{};
        getrlimit(RLIMIT_FSIZE, &small);
        small.rlim_cur = 4096;
        std::signal(SIGXFSZ, SIG_IGN);
        setrlimit(RLIMIT_FSIZE, &small);
        const FileResult result = WriteReportFile(file, QByteArray(200000, 'x'));
        return result.ok ? 0 : result.error.contains(file) ? 1 : 3;
    });
    EXPECT_EQ(status, 1);
    EXPECT_EQ(ReadAll(file), old);
}

TEST_F(ReportFiles, LoadsRichTextWithColours)
{
    const QString file = path("report.rtf");
    // The bytes after \' are in Windows-1250, for example \'ec for ě. The line ends between the
    // words are not text; the lines come from \par, and the last \par adds no fourth, empty line.
    WriteAll(file, "{\\rtf1\\ansi\\ansicpg1250{\\fonttbl{\\f0 MS Sans Serif;}}"
                   "{\\colortbl ;\\red0\\green0\\blue255;\\red255\\green0\\blue0;}\r\n"
                   "\\cf1 Zem\\'ecpisn\\'e9 sou\\'f8adnice\\par\r\n\\cf2 Bod le\\'9e\\'ed mimo \\'fazem\\'ed \\'c8SR\\par\r\n"
                   "\\cf0 konec\\par\r\n}");
    QTextDocument document;
    const FileResult result = LoadReportFile(file, document);
    ASSERT_TRUE(result.ok) << result.error.toStdString();
    EXPECT_EQ(BlockTexts(document),
              (QStringList{"Zeměpisné souřadnice", "Bod leží mimo území ČSR", "konec"}));
    const auto colourOf = [](const QTextBlock& block) {
        return block.begin().fragment().charFormat().foreground().color();
    };
    // The colour table begins with a lone ';', which makes entry 0 the default colour. So \cf1 is
    // blue and \cf2 is red.
    EXPECT_EQ(colourOf(document.firstBlock()), QColor(0, 0, 255));
    EXPECT_EQ(colourOf(document.firstBlock().next()), QColor(255, 0, 0));
}

TEST_F(ReportFiles, LoadsPlainTextInUtf8OrWindows1250)
{
    struct Case {
        const char* name;
        QByteArray bytes;
        QStringList expected;
    };
    // F8 cannot occur in valid UTF-8, so those bytes are read as Windows-1250, where it is ř;
    // after a UTF-8 mark the same byte becomes U+FFFD instead. The 300 open braces make the
    // rich-text reader give up on the nesting depth, and the markup is shown. The UTF-16 cases
    // pass their length because they hold zero bytes. In the last one DC00 is half a pair and the
    // final b half a unit, so each becomes U+FFFD.
    const Case cases[] = {
        {"UTF-8 with CR LF", "Sou\xC5\x99" "adnice\r\nY\t743\r\n", {"Souřadnice", "Y\t743"}},
        {"Windows-1250", "Sou\xF8" "adnice\r\n49\xB0 30'\r\n", {"Souřadnice", "49° 30'"}},
        {"LF and CR line ends", "a\nb\rc", {"a", "b", "c"}},
        {"empty lines kept", "\r\na\r\n\r\n", {"", "a", ""}},
        {"markup of a broken rich-text file shown",
         "{\\rtf1" + QByteArray(300, '{') + "x",
         {"{\\rtf1" + QString(300, QLatin1Char('{')) + "x"}},
        {"empty file", "", {""}},
        {"UTF-8 mark dropped", "\xEF\xBB\xBFSou\xC5\x99" "adnice\r\n", {"Souřadnice"}},
        {"UTF-8 mark before broken UTF-8", "\xEF\xBB\xBF" "a\xF8\r\n", {QString::fromUtf16(u"a\uFFFD")}},
        {"UTF-16LE with its mark", QByteArray("\xFF\xFE" "S\0o\0u\0\x59\x01\r\0\n\0b\0", 16), {"Souř", "b"}},
        {"UTF-16BE with its mark", QByteArray("\xFE\xFF\0S\x01\x59\0\n\xD8\x3D\xDE\x00", 12),
         {"Sř", QString::fromUtf16(u"\U0001F600")}},
        {"UTF-16 lone surrogate and odd byte", QByteArray("\xFF\xFE\x00\xDC" "a\0b", 7),
         {QString::fromUtf16(u"\uFFFDa\uFFFD")}},
    };
    for (const auto& c : cases) {
        const QString file = path("plain.txt");
        WriteAll(file, c.bytes);
        QTextDocument document;
        // The red line beforehand shows that loading replaces the content, and that its colour
        // does not pass on to the new text.
        AppendLines(document, {{"previous", Qt::red}});
        const FileResult result = LoadReportFile(file, document);
        ASSERT_TRUE(result.ok) << c.name;
        EXPECT_EQ(BlockTexts(document), c.expected) << c.name;
        EXPECT_FALSE(AnyColour(document)) << c.name;
    }
}

TEST_F(ReportFiles, RichTextAfterAByteOrderMarkKeepsItsColours)
{
    const QByteArray rtf = "{\\rtf1{\\colortbl ;\\red0\\green0\\blue255;}\\cf1 Klad\\par}";
    QByteArray utf16;
    // The markup is plain ASCII, so a zero byte after each character turns it into UTF-16LE: '{'
    // becomes 7B 00.
    for (const char c : rtf)
        utf16 += QByteArray(1, c) + QByteArray(1, '\0');
    const QByteArray files[] = {"\xEF\xBB\xBF" + rtf, "\xFF\xFE" + utf16};
    for (const QByteArray& bytes : files) {
        QTextDocument document;
        LoadReportBytes(bytes, document);
        EXPECT_EQ(BlockTexts(document), QStringList{"Klad"}) << bytes.left(3).toHex().toStdString();
        EXPECT_TRUE(AnyColour(document));
    }
}

TEST_F(ReportFiles, TextBeginningWithFeffKeepsItOnSaveAndReload)
{
    QTextDocument document;
    AppendLines(document, {{QChar(0xFEFF) + QStringLiteral("abc"), Qt::black}, {"d", Qt::black}});
    const QString file = path("feff.txt");
    ASSERT_TRUE(WriteReportFile(file, document).ok);
    // EF BB BF stands here twice, first as the mark of the file and then as the character itself.
    // Loading drops just the first, so the character survives.
    EXPECT_EQ(ReadAll(file), "\xEF\xBB\xBF\xEF\xBB\xBF" "abc\r\nd\r\n");
    QTextDocument loaded;
    ASSERT_TRUE(LoadReportFile(file, loaded).ok);
    EXPECT_EQ(BlockTexts(loaded), BlockTexts(document));
    // A report without the character is saved without a mark.
    QTextDocument plain;
    AppendLines(plain, {{"abc", Qt::black}});
    EXPECT_EQ(ReportFileBytes(plain), "abc\r\n");
}

TEST_F(ReportFiles, RichTextReadAsPlainTextShowsItsMarkup)
{
    const QString file = path("report.rtf");
    WriteAll(file, "{\\rtf1 {\\colortbl ;\\red0\\green0\\blue255;}\\cf1 Klad\\par\r\n}\r\n");
    QTextDocument document;
    ASSERT_TRUE(LoadReportFile(file, document, LoadAs::PlainText).ok);
    // The text splits at the CR LF after \par, and the CR LF that ends the file adds no empty
    // third line.
    EXPECT_EQ(BlockTexts(document), (QStringList{"{\\rtf1 {\\colortbl ;\\red0\\green0\\blue255;}\\cf1 Klad\\par", "}"}));
    EXPECT_FALSE(AnyColour(document));
}

TEST_F(ReportFiles, SavedReportLoadsBackLineForLine)
{
    QTextDocument document;
    // Empty lines at both ends are the ones most easily lost. The file is named .rtf although it
    // holds plain text, so the test also shows that the content and not the name decides how it is
    // read.
    AppendLines(document, {{"", Qt::black},
                           {"Klad mapových listů pro:", Qt::blue},
                           {QString::fromUtf16(u"Y\t=\t743\u00A0000,000"), Qt::black},
                           {"", Qt::black}});
    const QString file = path("round.rtf");
    ASSERT_TRUE(WriteReportFile(file, document).ok);
    const QByteArray first = ReadAll(file);
    QTextDocument loaded;
    ASSERT_TRUE(LoadReportFile(file, loaded).ok);
    EXPECT_EQ(BlockTexts(loaded), BlockTexts(document));
    ASSERT_TRUE(WriteReportFile(file, loaded).ok);
    // Saving the loaded report again must give the same bytes, so repeated saving and loading
    // changes nothing.
    EXPECT_EQ(ReadAll(file), first);
}

TEST_F(ReportFiles, FailedLoadLeavesTheReportAsItWas)
{
    QTextDocument document;
    AppendLines(document, {{"kept", Qt::blue}});
    const QString paths[] = {path("missing.rtf"), dir.path()};
    for (const auto& target : paths) {
        const FileResult result = LoadReportFile(target, document);
        EXPECT_FALSE(result.ok) << target.toStdString();
        EXPECT_TRUE(result.error.contains(target)) << result.error.toStdString();
        EXPECT_EQ(BlockTexts(document), QStringList{"kept"});
        // The colour is compared as well, since a report reloaded from its own plain text would
        // have the same lines but no blue.
        EXPECT_EQ(document.firstBlock().begin().fragment().charFormat().foreground().color(), QColor(Qt::blue));
    }
}

// Loads `target` into a report holding "kept" in blue, on a thread of its
// own so that a load that waits is seen and released instead of hanging the
// tests: after five seconds a named pipe is given a writer that closes at once.
struct GuardedLoad {
    FileResult result;
    bool waited = false;
    QStringList lines;
    bool keptBlue = false;
};

GuardedLoad LoadWithin5Seconds(const QString& target)
{
    GuardedLoad load;
    QTextDocument document;
    AppendLines(document, {{"kept", Qt::blue}});
    // The async policy forces a real thread. A deferred call would not start until get(), and the
    // timed wait would see neither progress nor a result.
    auto loading = std::async(std::launch::async, [&] { return LoadReportFile(target, document); });
    if (loading.wait_for(std::chrono::seconds(5)) != std::future_status::ready) {
        load.waited = true;
        // With O_NONBLOCK, opening a pipe that has no reader fails at once instead of blocking
        // this thread too. If the loader is waiting on the pipe, the open succeeds and lets it go
        // on; the close then gives it the end of the file.
        const int writer = ::open(QFile::encodeName(target).constData(), O_WRONLY | O_NONBLOCK);
        if (writer >= 0)
            ::close(writer);
    }
    // get() waits for the thread to finish, so the document is read below when no other thread
    // uses it any more.
    load.result = loading.get();
    load.lines = BlockTexts(document);
    load.keptBlue = document.firstBlock().begin().fragment().charFormat().foreground().color() == QColor(Qt::blue);
    return load;
}

TEST_F(ReportFiles, OnlyRegularFilesAreOpenedAndNoneIsWaitedFor)
{
    const QString fifo = path("pipe.rtf");
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    const QString socketPath = path("socket.rtf");
    const int listening = ::socket(AF_UNIX, SOCK_STREAM, 0);
    ASSERT_GE(listening, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const QByteArray socketName = QFile::encodeName(socketPath);
    // The path must fit the fixed array with a byte to spare. The address was zeroed, so the byte
    // after the copied name ends it.
    ASSERT_LT(socketName.size(), qsizetype(sizeof address.sun_path));
    std::copy(socketName.begin(), socketName.end(), address.sun_path);
    // Binding creates the socket's entry in the folder, which is the target to be refused.
    ASSERT_EQ(::bind(listening, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);

    struct Case {
        QString target;
        const char* what;
    };
    // The two devices would go wrong in different ways if they were read: /dev/zero has no end,
    // and /dev/null would pass as an empty file and wipe the report.
    const Case cases[] = {
        {fifo, "pojmenovaná roura"},
        {dir.path(), "složka"},
        {QStringLiteral("/dev/zero"), "zařízení"},
        {QStringLiteral("/dev/null"), "zařízení"},
        {socketPath, "soket"},
    };
    for (const auto& c : cases) {
        const GuardedLoad load = LoadWithin5Seconds(c.target);
        EXPECT_FALSE(load.waited) << c.what;
        EXPECT_FALSE(load.result.ok) << c.what;
        EXPECT_EQ(load.result.error,
                  QStringLiteral("Soubor '%1' nelze otevřít: není to obyčejný soubor, ale %2.")
                      .arg(c.target, QString::fromUtf8(c.what)));
        EXPECT_EQ(load.lines, QStringList{"kept"}) << c.what;
        EXPECT_TRUE(load.keptBlue) << c.what;
    }
    ::close(listening);

    // A regular file whose size says 0, as those under /proc do, is read to
    // its end all the same.
    QTextDocument document;
    // A loader that trusted the reported size of 0 would give an empty report here.
    ASSERT_TRUE(LoadReportFile(QStringLiteral("/proc/self/status"), document).ok);
    EXPECT_TRUE(document.toPlainText().contains(QStringLiteral("Name:")));
}

// A file of ReportFileMaxBytes whose text is one skipped destination, cheap
// to load; `extra` bytes more make it too large.
QByteArray FileOfTheBound(qsizetype extra)
{
    QByteArray bytes = "{\\rtf1 {\\*\\generator ";
    const QByteArray end = "}na hranici\\par}";
    // The filler makes up the rest: the opening takes 21 bytes and the end 16, so with extra 0
    // there are 16 777 216 - 37 = 16 777 179 bytes of x.
    bytes += QByteArray(ReportFileMaxBytes + extra - bytes.size() - end.size(), 'x');
    bytes += end;
    return bytes;
}

TEST_F(ReportFiles, FileSizeIsBounded)
{
    // The message expected below names 16 MiB in words, so a change of the constant must stop here
    // until the text is changed too.
    static_assert(ReportFileMaxBytes == 16 * 1024 * 1024);
    const QString file = path("large.rtf");
    WriteAll(file, FileOfTheBound(0));
    QTextDocument document;
    const FileResult atBound = LoadReportFile(file, document);
    ASSERT_TRUE(atBound.ok) << atBound.error.toStdString();
    EXPECT_EQ(BlockTexts(document), QStringList{"na hranici"});

    WriteAll(file, FileOfTheBound(1));
    const FileResult above = LoadReportFile(file, document);
    EXPECT_FALSE(above.ok);
    EXPECT_EQ(above.error, QStringLiteral("Soubor '%1' nelze otevřít: je větší než 16 MiB, "
                                          "a tak velký soubor zpráva nepojme.").arg(file));
    // The content is still that of the first load, so the refused file did not touch the document.
    EXPECT_EQ(BlockTexts(document), QStringList{"na hranici"});
}

TEST_F(ReportFiles, LineCountIsBounded)
{
    // Line breaks inside one paragraph load cheaply, so the bound itself is
    // loaded that way; one line more, in any form, is refused.
    const auto repeated = [](const char* piece, qsizetype times) { return QByteArray(piece).repeated(times); };
    // One paragraph with N line breaks holds N + 1 lines, so 399 999 breaks give exactly the 400
    // 000 allowed.
    const QByteArray atBound = "{\\rtf1 x" + repeated("\\line ", ReportFileMaxLines - 1) + "}";
    {
        QTextDocument document;
        ASSERT_TRUE(LoadReportBytes(atBound, document));
        EXPECT_EQ(document.firstBlock().text().count(QChar::LineSeparator), ReportFileMaxLines - 1);
    }
    struct Case {
        const char* name;
        QByteArray bytes;
    };
    // The first case is one line over the bound. The line-end cases hold one more line end than
    // lines allowed, because each closes a line and the last adds no empty one. The paragraphs go
    // to four times the bound.
    const Case cases[] = {
        {"line breaks", "{\\rtf1 x" + repeated("\\line ", ReportFileMaxLines) + "}"},
        {"paragraphs", "{\\rtf1 " + repeated("\\par", 4 * ReportFileMaxLines) + "}"},
        {"LF", repeated("\n", ReportFileMaxLines + 1)},
        {"CR LF", repeated("\r\n", ReportFileMaxLines + 1)},
        {"CR", repeated("\r", ReportFileMaxLines + 1)},
    };
    for (const auto& c : cases) {
        const QString file = path("long.txt");
        WriteAll(file, c.bytes);
        QTextDocument document;
        AppendLines(document, {{"kept", Qt::blue}});
        const FileResult result = LoadReportFile(file, document);
        EXPECT_FALSE(result.ok) << c.name;
        EXPECT_EQ(result.error, QStringLiteral("Soubor '%1' nelze otevřít: má víc než 400 000 řádků, "
                                               "a tak dlouhý soubor zpráva nepojme.").arg(file)) << c.name;
        EXPECT_EQ(BlockTexts(document), QStringList{"kept"}) << c.name;
    }
}

TEST_F(ReportFiles, RunningOutOfMemoryWhileLoadingIsAnError)
{
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "AddressSanitizer reserves more address space than any limit leaves";
#else
    // In a child process whose address space is limited to what it uses
    // and then filled up in pieces of 1 MiB; two pieces are given back, room
    // for the message but not for the file.
    const QString file = path("large.txt");
    WriteAll(file, QByteArray(ReportFileMaxBytes, 'y'));
    // Output still in the buffers is written before the fork, so the child gets no copy that it
    // could print a second time.
    std::fflush(nullptr);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    // The ways out of this block end in _exit, and the catch turns an exception into status 15.
    // The child therefore cannot run on into the parent's part of the test.
    if (child == 0) try {
        QTextDocument document;
        AppendLines(document, {{"kept", Qt::blue}});
        std::vector<void*> ballast;
        // Space for 65 536 pointers is taken while memory is still plentiful, so push_back needs
        // no allocation later. The filling loop stops at this capacity.
        ballast.reserve(1 << 16);
        long pages = 0;
        // The first number in statm is the size of the whole address space in pages.
        if (FILE* statm = std::fopen("/proc/self/statm", "r")) {
            if (std::fscanf(statm, "%ld", &pages) != 1)
                pages = 0;
            std::fclose(statm);
        }
        if (pages <= 0)
            ::_exit(10);
        // The limit is the present size plus 64 MiB. With 50 000 pages of 4096 bytes that is 204
        // 800 000 + 67 108 864 = 271 908 864 bytes.
        const rlim_t limit = rlim_t(pages) * rlim_t(::sysconf(_SC_PAGESIZE)) + 64 * 1024 * 1024;
        const rlimit small{limit, limit};
        if (::setrlimit(RLIMIT_AS, &small) != 0)
            ::_exit(11);
        while (ballast.size() < ballast.capacity()) {
            void* piece = std::malloc(1024 * 1024);
            if (!piece)
                break;
            ballast.push_back(piece);
        }
        // About 2 MiB become free again, while the content of the file alone needs 16 MiB.
        for (int i = 0; i < 2 && !ballast.empty(); ++i) {
            std::free(ballast.back());
            ballast.pop_back();
        }
        const FileResult result = LoadReportFile(file, document);
        if (result.ok)
            ::_exit(12);
        if (result.error != QStringLiteral("Soubor '%1' nelze přečíst: nedostatek paměti.").arg(file))
            ::_exit(13);
        if (BlockTexts(document) != QStringList{"kept"})
            ::_exit(14);
        ::_exit(0);
    } catch (...) {
        ::_exit(15);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    // An exit status means something only after a normal end, so a child killed by a signal is
    // reported apart.
    ASSERT_TRUE(WIFEXITED(status)) << "the child ended by signal " << WTERMSIG(status);
    EXPECT_EQ(WEXITSTATUS(status), 0) << "10, 11: no limit set; 12: loaded; 13: other message; 14: report changed; 15: thrown";
#endif
}

} // namespace
} // namespace kladomer
