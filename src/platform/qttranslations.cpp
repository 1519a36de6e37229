#include "platform/qttranslations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>

namespace kladomer {
namespace {

/// Consulted before Qt's Czech catalogue.  It gives the texts that Qt's
/// Czech catalogue lacks (the print dialog's duplex box and page ranges,
/// the tab of the printer's properties, the file dialog's drive and folder),
/// and names the Cancel button "Storno" where Qt's says "Zrušit": the
/// program's question boxes offer "Ano", "Ne", "Storno".
class CzechTexts final : public QTranslator {
public:
    using QTranslator::QTranslator;
    QString translate(const char* context, const char* sourceText, const char* /*disambiguation*/,
                      int /*n*/) const override
    {
        struct Text {
            const char* context;
            const char* source;
            const char* czech;
        };
        static const Text texts[] = {
            {"QPlatformTheme", "Cancel", "Storno"},
            {"QPrintSettingsOutput", "Pages", "Strany"},
            {"QPrintSettingsOutput",
             "Specify pages or ranges separated by commas. Ranges are specified by two numbers separated by a "
             "hyphen. E.g: 3,5-7,9 prints pages 3, 5, 6, 7 and 9.",
             "Zadejte strany nebo rozsahy stran oddělené čárkami; rozsah tvoří dvě čísla spojená spojovníkem. "
             "Např. 3,5-7,9 vytiskne strany 3, 5, 6, 7 a 9."},
            {"QPrintSettingsOutput", "Double Sided Printing", "Oboustranný tisk"},
            {"QPrintSettingsOutput", "Off", "Vypnuto"},
            {"QPrintSettingsOutput", "Long side binding", "Vazba na delší straně"},
            {"QPrintSettingsOutput", "Short side binding", "Vazba na kratší straně"},
            {"QPrintPropertiesWidget", "Advanced", "Pokročilé"},
            {"QPrintPropertiesWidget", "There are conflicts in some options. Please fix them.",
             "Některé volby si odporují. Opravte je, prosím."},
            {"QAbstractFileIconProvider", "Drive", "Disk"},
            {"QAbstractFileIconProvider", "Folder", "Složka"},
        };
        for (const Text& text : texts)
            if (qstrcmp(context, text.context) == 0 && qstrcmp(sourceText, text.source) == 0)
                return QString::fromUtf8(text.czech);
        return {};
    }
    bool isEmpty() const override { return false; }
};

} // namespace

bool InstallQtTranslations(QCoreApplication& application, const QLocale& locale)
{
    auto* qt = new QTranslator(&application);
    if (!qt->load(locale, QStringLiteral("qtbase"), QStringLiteral("_"),
                  QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        delete qt;
        return false;
    }
    application.installTranslator(qt);
    // Translators installed later are asked first.
    if (QLocale(qt->language()).language() == QLocale::Czech)
        application.installTranslator(new CzechTexts(&application));
    return true;
}

} // namespace kladomer
