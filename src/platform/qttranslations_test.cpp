// Qt's own button texts follow the locale the program starts under.

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

#include "platform/qttranslations.h"

namespace {

struct Case {
    QLocale locale;
    bool translated;
    const char* yes;
    const char* no;
    const char* cancel;
};

QString QtText(const char* source) { return QCoreApplication::translate("QPlatformTheme", source); }

TEST(QtTranslations, StandardButtonsFollowTheLocale)
{
    const Case cases[] = {
        {QLocale(QLocale::Czech, QLocale::CzechRepublic), true, "&Ano", "&Ne", "Storno"},
        // The Czech Cancel is not forced on a neighbouring language.
        {QLocale(QLocale::Polish, QLocale::Poland), true, "&Tak", "&Nie", "Anuluj"},
        {QLocale(QLocale::German, QLocale::Germany), true, "&Ja", "&Nein", "Abbrechen"},
        // No Icelandic translation in Qt: English texts, and the program goes on.
        {QLocale(QLocale::Icelandic, QLocale::Iceland), false, "&Yes", "&No", "Cancel"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.locale.name().toStdString());
        EXPECT_EQ(kladomer::InstallQtTranslations(*QCoreApplication::instance(), c.locale), c.translated)
            << "translations folder " << QLibraryInfo::path(QLibraryInfo::TranslationsPath).toStdString()
            << " (Debian package qt6-translations-l10n)";
        EXPECT_EQ(QtText("&Yes").toStdString(), c.yes);
        EXPECT_EQ(QtText("&No").toStdString(), c.no);
        EXPECT_EQ(QtText("Cancel").toStdString(), c.cancel);
        EXPECT_EQ(QtText("OK").toStdString(), "OK");
        // Deleting a translator takes it out of the application.
        qDeleteAll(QCoreApplication::instance()->findChildren<QTranslator*>());
    }
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication application(argc, argv);
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
