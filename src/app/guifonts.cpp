/*
 * Takes the desktop's general font and fixes its pixel height and regular style; SansSerif only
 * steers the fallback.
 */
#include "app/guifonts.h"

#include <QFontDatabase>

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

} // namespace kladomer
