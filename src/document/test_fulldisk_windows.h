#pragma once
// FullDisk on Windows: never mounted, with the reason the tests skip.

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace kladomer::test {

class FullDisk {
public:
    explicit FullDisk(const char* = "size=64k")
        : reason(QStringLiteral("Windows makes no small volume of its own for a full disk without an administrator "
                                "(the Linux build mounts a tmpfs)"))
    {
    }
    FullDisk(const FullDisk&) = delete;
    FullDisk& operator=(const FullDisk&) = delete;

    bool mounted() const { return false; }
    QString path(const QString& name) const { return name; }
    bool put(const QString&, const QByteArray&) const { return false; }
    [[nodiscard]] bool fill(qsizetype = 0) const { return false; }
    QStringList files() const { return {}; }

    QString reason;
};

} // namespace kladomer::test
