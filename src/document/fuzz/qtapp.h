#pragma once
// The offscreen application the document fuzz targets need for text
// documents, made once.
#include <QGuiApplication>

#include <cstdlib>

namespace kladomer::fuzz {

inline void EnsureApplication()
{
    static int argc = 1;
    static char name[] = "kladomer_fuzzer";
    static char* argv[] = {name, nullptr};
    static QGuiApplication* app = [] {
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
        return new QGuiApplication(argc, argv);
    }();
    (void)app;
}

} // namespace kladomer::fuzz
