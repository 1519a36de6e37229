#include "platform/appearance.h"

#include <algorithm>
#include <cmath>

#include <QFontDatabase>
#include <QString>

static void RegisterPictures()
{
    static const bool registered = [] {
        Q_INIT_RESOURCE(kladomer);
        return true;
    }();
    (void)registered;
}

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
    return QIcon(QStringLiteral(":/pictures/%1.png").arg(QLatin1String(name)));
}

QIcon ProgramIcon()
{
    RegisterPictures();
    QIcon icon(QStringLiteral(":/pictures/kladomer.png"));
    icon.addFile(QStringLiteral(":/pictures/kladomer-48.png"));
    return icon;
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
