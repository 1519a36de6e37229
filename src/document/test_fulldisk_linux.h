#pragma once
// A small file system of its own (a 64 KiB tmpfs mounted over a temporary
// folder) for tests of saving onto a full disk.  Mounting needs root; where
// it is not permitted, `reason` says why and the test skips.

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>
#include <QTemporaryDir>

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/mount.h>
#include <unistd.h>

namespace kladomer::test {

class FullDisk {
public:
    explicit FullDisk(const char* size = "size=64k")
    {
        if (!folder_.isValid()) {
            reason = QStringLiteral("no temporary folder");
            return;
        }
        if (::mount("tmpfs", QFile::encodeName(folder_.path()).constData(), "tmpfs", 0, size) != 0) {
            reason = QStringLiteral("mounting a small tmpfs is not permitted here (%1)")
                         .arg(QString::fromLocal8Bit(std::strerror(errno)));
            return;
        }
        mounted_ = true;
    }
    ~FullDisk()
    {
        if (mounted_)
            ::umount2(QFile::encodeName(folder_.path()).constData(), MNT_DETACH);
    }
    FullDisk(const FullDisk&) = delete;
    FullDisk& operator=(const FullDisk&) = delete;

    bool mounted() const { return mounted_; }
    QString path(const QString& name) const { return folder_.filePath(name); }

    /// Writes `bytes` as the file `name`; false when they do not all fit.
    bool put(const QString& name, const QByteArray& bytes) const
    {
        const int fd = ::open(QFile::encodeName(path(name)).constData(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (fd < 0)
            return false;
        qsizetype done = 0;
        while (done < bytes.size()) {
            const ssize_t n = ::write(fd, bytes.constData() + done, size_t(bytes.size() - done));
            if (n <= 0)
                break;
            done += n;
        }
        ::close(fd);
        return done == bytes.size();
    }

    /// Takes up every byte still free with a filler file; `leave` bytes of
    /// it are given back again. False when the filler could not be made or
    /// cut back.
    [[nodiscard]] bool fill(qsizetype leave = 0) const
    {
        const int fd = ::open(QFile::encodeName(path(QStringLiteral(".filler"))).constData(),
                              O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (fd < 0)
            return false;
        const QByteArray block(4096, 'f');
        off_t written = 0;
        for (;;) {
            const ssize_t n = ::write(fd, block.constData(), size_t(block.size()));
            if (n <= 0)
                break;
            written += n;
        }
        const bool cut = leave <= 0 || ::ftruncate(fd, written > leave ? written - leave : 0) == 0;
        ::close(fd);
        return cut;
    }

    /// The files of the folder other than the filler.
    QStringList files() const
    {
        QStringList names = QDir(folder_.path()).entryList(QDir::Files | QDir::Hidden);
        names.removeAll(QStringLiteral(".filler"));
        return names;
    }

    QString reason;

private:
    QTemporaryDir folder_;
    bool mounted_ = false;
};

} // namespace kladomer::test
