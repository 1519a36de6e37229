// The platform setting chosen under Wine: Qt's FreeType font engine for the
// Windows platform, the user's own choices left as they are.

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "platform/windowplatform.h"

namespace {

struct Case {
    const char* current; // QT_QPA_PLATFORM as the user set it; nullptr: unset
    std::optional<std::string> chosen;
};

TEST(WindowPlatform, FreeTypeFontsUnderWineUnlessTheUserChoseOtherwise)
{
    const Case cases[] = {
        {nullptr, "windows:fontengine=freetype"},
        {"", "windows:fontengine=freetype"},
        {"windows", "windows:fontengine=freetype"},
        {"windows:", "windows:fontengine=freetype"},
        // The user's Windows options kept, the engine added after them.
        {"windows:dpiawareness=1", "windows:dpiawareness=1,fontengine=freetype"},
        {"windows:darkmode=2,nowmpointer", "windows:darkmode=2,nowmpointer,fontengine=freetype"},
        // A font engine of the user's own wins, wherever it stands.
        {"windows:fontengine=native", std::nullopt},
        {"windows:dpiawareness=1,fontengine=directwrite", std::nullopt},
        // Other platforms (the tests' offscreen one among them) untouched.
        {"offscreen", std::nullopt},
        {"minimal", std::nullopt},
        {"windowsx", std::nullopt},
        {"direct2d:fontengine=freetype", std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(kladomer::PlatformSettingUnderWine(c.current), c.chosen) << (c.current ? c.current : "(unset)");
}

TEST(WindowPlatform, OptionsThatOnlyStartLikeTheFontEngineAreNotTakenForIt)
{
    // "fontengines=" or an option ending in "fontengine" is not the engine.
    EXPECT_EQ(kladomer::PlatformSettingUnderWine("windows:nofontengine"),
              std::optional<std::string>("windows:nofontengine,fontengine=freetype"));
}

} // namespace
