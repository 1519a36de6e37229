/*
 * Chooses Qt's FreeType font engine under Wine by rewriting QT_QPA_PLATFORM. PrepareWindowPlatform
 * reads the variable and writes back whatever PlatformSettingUnderWine returns; that function
 * works on the string alone. No result means the variable stays as it was.
 */
#include "platform/windowplatform.h"

#include <string_view>

#include <QByteArray>
#include <QtGlobal>

namespace kladomer {

std::optional<std::string> PlatformSettingUnderWine(const char* current)
{
    static constexpr std::string_view engine = "fontengine=freetype";
    const std::string_view set = current ? current : "";
    if (set.empty())
        return "windows:" + std::string(engine);
    // "windows" or "windows:option,option": the Windows platform; others
    // (offscreen, minimal) draw their text without Wine's fonts.
    const std::string_view name = set.substr(0, set.find(':'));
    if (name != "windows")
        return std::nullopt;
    // A bare "windows" has no colon, and the substr below would start past its end.
    if (set.size() == name.size())
        return "windows:" + std::string(engine);
    const std::string_view options = set.substr(name.size() + 1);
    std::size_t start = 0;
    while (start <= options.size()) {
        const std::size_t end = std::min(options.find(',', start), options.size());
        // Each option is matched from its start, so any engine the user named wins.
        if (options.substr(start, end - start).starts_with("fontengine="))
            return std::nullopt;
        start = end + 1;
    }
    // "windows:a=1" becomes "windows:a=1,fontengine=freetype"; "windows:" gets no comma.
    std::string merged(set);
    if (!options.empty())
        merged += ',';
    return merged + std::string(engine);
}

void PrepareWindowPlatform()
{
    if (!RunningUnderWine())
        return;
    const QByteArray current = qgetenv("QT_QPA_PLATFORM");
    if (const std::optional<std::string> setting =
            PlatformSettingUnderWine(current.isNull() ? nullptr : current.constData()))
        qputenv("QT_QPA_PLATFORM", QByteArray::fromStdString(*setting));
}

} // namespace kladomer
