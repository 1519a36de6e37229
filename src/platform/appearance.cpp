#include "platform/appearance.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <utility>

#include <QFontDatabase>
#include <QIconEngine>
#include <QPainter>
#include <QString>
#include <QStringList>

// Stays outside the namespace because Q_INIT_RESOURCE cannot be used inside one. The static local
// makes the registration run once.
static void RegisterPictures()
{
    static const bool registered = [] {
        Q_INIT_RESOURCE(kladomer);
        return true;
    }();
    (void)registered;
}

namespace {

/// A picture read from its files when it is first drawn or asked about, not
/// when it is made: the pictures of menu items are decoded when their menu
/// first opens, the tool bar's when it is first painted, the program's icon
/// when the platform first asks for it.  Once read it is Qt's own icon of
/// those files, and every question is its answer at a device pixel ratio of
/// 1: the icon this engine belongs to scales for the screen as it does for
/// any engine.
class PictureFiles final : public QIconEngine {
public:
    explicit PictureFiles(QStringList files) : files_(std::move(files)) {}

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override
    {
        read().paint(painter, rect, Qt::AlignCenter, mode, state);
    }
    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override
    {
        return read().pixmap(size, 1.0, mode, state);
    }
    // The size Qt's own engine of picture files answers is that of the
    // pixmap it gives for the size asked.
    QSize actualSize(const QSize& size, QIcon::Mode mode, QIcon::State state) override
    {
        return read().pixmap(size, 1.0, mode, state).size();
    }
    QList<QSize> availableSizes(QIcon::Mode mode, QIcon::State state) override
    {
        return read().availableSizes(mode, state);
    }
    void addPixmap(const QPixmap& pixmap, QIcon::Mode mode, QIcon::State state) override
    {
        read().addPixmap(pixmap, mode, state);
    }
    void addFile(const QString& fileName, const QSize& size, QIcon::Mode mode, QIcon::State state) override
    {
        read().addFile(fileName, size, mode, state);
    }
    bool isNull() override { return read().isNull(); }
    QString key() const override { return QStringLiteral("PictureFiles"); }
    QIconEngine* clone() const override { return new PictureFiles(*this); }

private:
    QIcon& read()
    {
        if (!icon_) {
            QIcon icon;
            for (const QString& file : files_)
                icon.addFile(file);
            icon_ = std::move(icon);
        }
        return *icon_;
    }

    QStringList files_;
    std::optional<QIcon> icon_;
};

} // namespace

namespace kladomer {

QFont DesktopSansFont(int pixels)
{
    QFont font = QFontDatabase::systemFont(QFontDatabase::GeneralFont);
    font.setStyleHint(QFont::SansSerif);
    font.setPixelSize(pixels);
    font.setBold(false);
    font.setItalic(false);
    return font;
}

QIcon Picture(const char* name)
{
    RegisterPictures();
    return QIcon(new PictureFiles({QStringLiteral(":/pictures/%1.png").arg(QLatin1String(name))}));
}

QIcon ProgramIcon()
{
    RegisterPictures();
    return QIcon(new PictureFiles({QStringLiteral(":/pictures/kladomer.png"), QStringLiteral(":/pictures/kladomer-48.png")}));
}

double ContrastRatio(const QColor& a, const QColor& b)
{
    const auto luminance = [](const QColor& colour) {
        const auto linear = [](double c) { return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4); };
        return 0.2126 * linear(colour.redF()) + 0.7152 * linear(colour.greenF()) + 0.0722 * linear(colour.blueF());
    };
    const double la = luminance(a), lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

} // namespace kladomer
