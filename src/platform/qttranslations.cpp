#include "platform/qttranslations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>

namespace kladomer {
namespace {

/// Consulted before Qt's Czech catalogue, which names the Cancel button
/// "Zrušit"; the program's question boxes offer "Ano", "Ne", "Storno".
class CzechButtonTexts final : public QTranslator {
public:
    using QTranslator::QTranslator;
    QString translate(const char* context, const char* sourceText, const char* /*disambiguation*/,
                      int /*n*/) const override
    {
        if (qstrcmp(context, "QPlatformTheme") == 0 && qstrcmp(sourceText, "Cancel") == 0)
            return QStringLiteral("Storno");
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
        application.installTranslator(new CzechButtonTexts(&application));
    return true;
}

} // namespace kladomer
