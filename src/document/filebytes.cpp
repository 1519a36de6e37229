#include "document/filebytes.h"

#include <QFile>

#include <cerrno>
#include <new>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace kladomer {
namespace {

QString CannotOpen(const QString& path, const QString& reason)
{
    return QStringLiteral("Soubor '%1' nelze otevřít: %2.").arg(path, reason);
}

QString CannotRead(const QString& path, const QString& reason)
{
    return QStringLiteral("Soubor '%1' nelze přečíst: %2.").arg(path, reason);
}

QString SystemReason(int error)
{
    return qt_error_string(error);
}

// Empty for a regular file, else what the path is.
QString NotRegular(mode_t mode)
{
    if (S_ISREG(mode))
        return {};
    if (S_ISDIR(mode))
        return QStringLiteral("není to obyčejný soubor, ale složka");
    if (S_ISFIFO(mode))
        return QStringLiteral("není to obyčejný soubor, ale pojmenovaná roura");
    if (S_ISCHR(mode) || S_ISBLK(mode))
        return QStringLiteral("není to obyčejný soubor, ale zařízení");
    if (S_ISSOCK(mode))
        return QStringLiteral("není to obyčejný soubor, ale soket");
    return QStringLiteral("není to obyčejný soubor");
}

QString TooLarge(qint64 maxBytes)
{
    return QStringLiteral("je větší než %1 MiB, a tak velký soubor zpráva nepojme")
        .arg(maxBytes / (1024 * 1024));
}

class Descriptor {
public:
    explicit Descriptor(int fd) : fd_(fd) {}
    ~Descriptor()
    {
        if (fd_ >= 0)
            ::close(fd_);
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    int get() const { return fd_; }

private:
    int fd_;
};

} // namespace

FileBytes ReadFileBytes(const QString& path, qint64 maxBytes)
{
    const QByteArray name = QFile::encodeName(path);
    // Looking at the path first never waits, even on a named pipe; opening
    // it does unless O_NONBLOCK is given.  The opened file is looked at
    // again, in case the path was replaced in between.
    struct stat info {};
    if (::stat(name.constData(), &info) != 0)
        return {false, {}, CannotOpen(path, SystemReason(errno))};
    if (const QString what = NotRegular(info.st_mode); !what.isEmpty())
        return {false, {}, CannotOpen(path, what)};
    if (info.st_size > maxBytes)
        return {false, {}, CannotOpen(path, TooLarge(maxBytes))};

    int fd = -1;
    do
        fd = ::open(name.constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    while (fd < 0 && errno == EINTR);
    if (fd < 0)
        return {false, {}, CannotOpen(path, SystemReason(errno))};
    const Descriptor file(fd);
    if (::fstat(fd, &info) != 0)
        return {false, {}, CannotOpen(path, SystemReason(errno))};
    if (const QString what = NotRegular(info.st_mode); !what.isEmpty())
        return {false, {}, CannotOpen(path, what)};
    if (info.st_size > maxBytes)
        return {false, {}, CannotOpen(path, TooLarge(maxBytes))};

    try {
        // The size is only a first guess: a file may grow while it is read,
        // and some (under /proc) say 0.  One byte over the bound is enough
        // to know the file is too large.
        QByteArray bytes;
        bytes.resize(qMin<qint64>(qMax<qint64>(info.st_size, 0) + 1, maxBytes + 1));
        qint64 filled = 0;
        for (;;) {
            if (filled == bytes.size()) {
                if (filled > maxBytes)
                    return {false, {}, CannotOpen(path, TooLarge(maxBytes))};
                bytes.resize(qMin<qint64>(qMax<qint64>(filled * 2, 4096), maxBytes + 1));
            }
            const ssize_t got = ::read(fd, bytes.data() + filled, std::size_t(bytes.size() - filled));
            if (got < 0) {
                if (errno == EINTR)
                    continue;
                return {false, {}, CannotRead(path, SystemReason(errno))};
            }
            if (got == 0)
                break;
            filled += got;
        }
        if (filled > maxBytes)
            return {false, {}, CannotOpen(path, TooLarge(maxBytes))};
        bytes.truncate(filled);
        return {true, std::move(bytes), {}};
    } catch (const std::bad_alloc&) {
        return {false, {}, CannotRead(path, QStringLiteral("nedostatek paměti"))};
    }
}

} // namespace kladomer
