#pragma once
// FullDisk on Windows: a small drive that the test's runner provides, named
// in KLADOMER_TEST_FULL_DRIVE (under Wine, scripts/windows-wine.sh mounts a
// tmpfs of KLADOMER_TEST_FULL_DRIVE_SIZE as drive F: for a test with a Wine
// prefix of its own, as root).  Windows makes no small volume of its own
// without an administrator; without the drive the tests skip with the
// reason.  Each FullDisk starts with the drive empty and empties it again.

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QString>
#include <QStringList>

namespace kladomer::test {

class FullDisk {
public:
    explicit FullDisk(const char* = "size=64k")
    {
        const QString drive = qEnvironmentVariable("KLADOMER_TEST_FULL_DRIVE");
        if (drive.isEmpty()) {
            reason = QStringLiteral("Windows makes no small volume of its own for a full disk without an "
                                    "administrator, and no full drive was given (KLADOMER_TEST_FULL_DRIVE)");
            return;
        }
        root_ = QDir(drive);
        mounted_ = root_.exists() && clear();
        if (!mounted_)
            reason = QStringLiteral("the full drive %1 cannot be emptied").arg(drive);
    }
    ~FullDisk()
    {
        if (mounted_)
            clear();
    }
    FullDisk(const FullDisk&) = delete;
    FullDisk& operator=(const FullDisk&) = delete;

    bool mounted() const { return mounted_; }
    QString path(const QString& name) const { return QDir::toNativeSeparators(root_.filePath(name)); }

    /// Writes `bytes` as the file `name`; false when they do not all fit.
    bool put(const QString& name, const QByteArray& bytes) const
    {
        QFile file(path(name));
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Unbuffered))
            return false;
        const bool whole = file.write(bytes) == bytes.size();
        file.close();
        return whole && file.error() == QFileDevice::NoError;
    }

    /// Takes up every byte still free with a filler file; `leave` bytes of
    /// it are given back again.
    [[nodiscard]] bool fill(qsizetype leave = 0) const
    {
        QFile filler(path(QStringLiteral(".filler")));
        if (!filler.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Unbuffered))
            return false;
        const QByteArray block(4096, 'f');
        qint64 written = 0;
        for (;;) {
            const qint64 n = filler.write(block);
            if (n > 0)
                written += n;
            if (n < block.size())
                break;
        }
        return leave <= 0 || filler.resize(written > leave ? written - leave : 0);
    }

    /// The files of the drive other than the filler.
    QStringList files() const
    {
        QStringList names = root_.entryList(QDir::Files | QDir::Hidden);
        names.removeAll(QStringLiteral(".filler"));
        return names;
    }

    QString reason;

private:
    bool clear() const
    {
        bool ok = true;
        for (const QString& name : root_.entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot)) {
            const QString entry = root_.filePath(name);
            ok = (QFileInfo(entry).isDir() ? QDir(entry).removeRecursively() : QFile::remove(entry)) && ok;
        }
        return ok;
    }

    QDir root_;
    bool mounted_ = false;
};

} // namespace kladomer::test
