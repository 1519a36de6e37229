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

// The print dialog's texts that Qt's Czech catalogue lacks come from the
// program's own table under Czech, and only under Czech.
TEST(QtTranslations, PrintDialogTextsQtLacksInCzech)
{
    struct Text {
        const char* context;
        const char* source;
        const char* czech;
    };
    const Text texts[] = {
        {"QPrintSettingsOutput", "Pages", "Strany"},
        {"QPrintSettingsOutput", "Double Sided Printing", "Oboustranný tisk"},
        {"QPrintSettingsOutput", "Off", "Vypnuto"},
        {"QPrintSettingsOutput", "Long side binding", "Vazba na delší straně"},
        {"QPrintSettingsOutput", "Short side binding", "Vazba na kratší straně"},
        {"QPrintPropertiesWidget", "Advanced", "Pokročilé"},
    };
    ASSERT_TRUE(kladomer::InstallQtTranslations(*QCoreApplication::instance(), QLocale(QLocale::Czech)));
    for (const Text& text : texts)
        EXPECT_EQ(QCoreApplication::translate(text.context, text.source).toStdString(), text.czech) << text.source;
    // Qt's own Czech texts still answer beside the table.
    EXPECT_EQ(QCoreApplication::translate("QPrintDialog", "Print").toStdString(), "Tisk");
    // The same English word in another context is not touched.
    EXPECT_EQ(QCoreApplication::translate("QPrintPreviewDialog", "Pages").toStdString(), "Pages");
    qDeleteAll(QCoreApplication::instance()->findChildren<QTranslator*>());

    ASSERT_TRUE(kladomer::InstallQtTranslations(*QCoreApplication::instance(), QLocale(QLocale::German)));
    for (const Text& text : texts)
        EXPECT_NE(QCoreApplication::translate(text.context, text.source).toStdString(), text.czech) << text.source;
    qDeleteAll(QCoreApplication::instance()->findChildren<QTranslator*>());
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication application(argc, argv);
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
