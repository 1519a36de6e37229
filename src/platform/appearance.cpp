/*
 * Supplies fonts measured in pixels and icons loaded from the program's compiled-in pictures,
 * registering those pictures before the first icon is built.
 */
#include "platform/appearance.h"

#include <QFontDatabase>
#include <QString>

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

} // namespace kladomer
