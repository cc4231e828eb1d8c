// The one Qt application of a test program; window and printer tests need it.
//
// Fonts: the application sees the font setup that FONTCONFIG_FILE names, or
// else the setup dejavu-only (tests/support/fonts), never the machine's own
// fonts, so that what the tests show and print does not depend on what else
// is installed.
#pragma once

#include <QApplication>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace tarven::testing {

inline QApplication& testApplication() {
    static int argc = 1;
    static char name[] = "tarven_tests";
    static char* argv[] = {name, nullptr};
    static QApplication* app = [] {
        const std::string fonts = std::string(TARVEN_TEST_FONT_DIR) + "dejavu-only.conf";
        setenv("FONTCONFIG_FILE", fonts.c_str(), 0); // unless one is named
        return new QApplication(argc, argv); // lives until the process ends
    }();
    return *app;
}

// The name of the font setup the application sees ("dejavu-only",
// "tall-courier", ...): the file name of FONTCONFIG_FILE without ".conf".
inline std::string fontSetup() {
    testApplication();
    const char* file = std::getenv("FONTCONFIG_FILE");
    return file ? std::filesystem::path(file).stem().string() : std::string();
}

} // namespace tarven::testing
