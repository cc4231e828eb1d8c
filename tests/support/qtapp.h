// The one Qt application of a test program; window and printer tests need it.
#pragma once

#include <QApplication>

namespace tarven::testing {

inline QApplication& testApplication() {
    static int argc = 1;
    static char name[] = "tarven_tests";
    static char* argv[] = {name, nullptr};
    static QApplication* app = new QApplication(argc, argv); // lives until the process ends
    return *app;
}

} // namespace tarven::testing
