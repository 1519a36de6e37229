#pragma once
// The window system's options chosen before the application is made.
//
// Under Wine, Qt's GDI font engine takes the line metrics of whatever
// font Wine substitutes for the dialog font (where Wine's own Tahoma is not
// installed, often a mathematical font with a line height four times its
// size), and input fields then place their text above the field, where it
// is cut away; and printing to a CUPS printer crashed inside Wine's
// PostScript driver as it sent the OpenType font Wine had substituted.  Qt's
// FreeType engine measures the same fonts correctly and hands the printer
// the letters' outlines; it is chosen under Wine only.  On Windows itself,
// and on Linux, nothing changes.

#include <optional>
#include <string>

namespace kladomer {

// True when the program runs under Wine (its ntdll says so); false on
// Windows itself and on Linux.
bool RunningUnderWine();

// The platform setting to use under Wine, given the one the user set
// (nullptr when none): the Windows platform with Qt's FreeType font engine,
// the user's own Windows options kept; nothing when the user named another
// platform or a font engine of their own.
std::optional<std::string> PlatformSettingUnderWine(const char* current);

// Applies the above before the application is made (QT_QPA_PLATFORM, read
// by Qt when the application starts); does nothing outside Wine.
void PrepareWindowPlatform();

} // namespace kladomer
