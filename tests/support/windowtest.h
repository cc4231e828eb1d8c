// Helpers of the window cases: a control by its name (and index, for the
// members of a control array), the text a report window draws, and a
// picture of a window for a person to look at.
#pragma once

#include "core/reportoutput.h"

#include <QString>
#include <QWidget>

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace tarven::testing {

// The child of `window` named `name` whose property "index" is `index`
// (any index for -1); a test failure and nullptr when there is none.
template <class T>
T* control(QWidget* window, const char* name, int index = -1) {
    for (T* c : window->findChildren<T*>(QString::fromLatin1(name)))
        if (index < 0 || c->property("index").toInt() == index) return c;
    ADD_FAILURE() << name << "(" << index << ") not found";
    return nullptr;
}

// The lines a report window draws on its page now (its drawnLines()),
// without their trailing blanks.
inline std::vector<std::string> drawnpage(const std::vector<DrawnLine>& lines) {
    std::vector<std::string> out;
    for (const DrawnLine& line : lines) {
        std::string text;
        for (const DrawnRun& run : line) text += run.text;
        text.erase(text.find_last_not_of(' ') + 1);
        out.push_back(text);
    }
    return out;
}

// With TARVEN_GRAB_DIR set, saves the window as <name>.png in that folder.
inline void grabWindow(QWidget* window, const char* name) {
    if (const char* folder = std::getenv("TARVEN_GRAB_DIR"))
        window->grab().save(QString::fromLocal8Bit(folder) + "/" + QString::fromLatin1(name) + ".png");
}

} // namespace tarven::testing
