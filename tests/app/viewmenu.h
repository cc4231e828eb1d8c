// The main window's menus driven as a hand drives them: an item of the
// menu bar clicked through each submenu on the way, and the reports of the
// View menu the user sees.
#pragma once

#include "reportwindowfixture.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QMenuBar>
#include <QTest>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

namespace tarven::app {

// The View menu's items that are no report of the project: the flowsheet
// printout, the picture file of the sheet, and the files of the sewer
// model's last run (which name the compound of that run).
const char* const notreports[] = {"cmdflowsheet", "cmdsavegraph", "cmdviewquor"};

class ViewMenuFixture : public ReportWindowFixture {
protected:
    // The item `name` of the menu bar, clicked as a hand does: its menu,
    // each submenu on the way, the item.
    void clickitem(const char* name) {
        // The main window in front, as after a click on it.
        window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
        QMenuBar* bar = window->menuBar();
        QAction* item = nullptr;
        for (QAction* a : bar->findChildren<QAction*>(QString::fromLatin1(name)))
            if (a->isVisible()) item = a;
        ASSERT_TRUE(item) << name;
        std::vector<QMenu*> chain;
        for (QAction* at = item;;) {
            QMenu* holder = nullptr;
            for (QObject* o : at->associatedObjects())
                if (auto* m = qobject_cast<QMenu*>(o); m && m->actions().contains(at)) holder = m;
            if (!holder) break;
            chain.insert(chain.begin(), holder);
            if (bar->actions().contains(holder->menuAction())) break;
            at = holder->menuAction();
        }
        ASSERT_FALSE(chain.empty()) << name;
        const QPoint title = bar->actionGeometry(chain.front()->menuAction()).center();
        QTest::mouseMove(bar, title);
        QTest::mouseClick(bar, Qt::LeftButton, {}, title);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(chain.front())) << name;
        for (std::size_t k = 1; k < chain.size(); ++k) {
            const QPoint entry = chain[k - 1]->actionGeometry(chain[k]->menuAction()).center();
            QTest::mouseMove(chain[k - 1], entry);
            QTest::mouseClick(chain[k - 1], Qt::LeftButton, {}, entry);
            ASSERT_TRUE(QTest::qWaitForWindowExposed(chain[k])) << name;
        }
        QTest::mouseClick(chain.back(), Qt::LeftButton, {}, chain.back()->actionGeometry(item).center());
        QApplication::processEvents();
    }

    // Report item `name` clicked; the list scan's file dialog answered with
    // the list `css`, its message box with OK.
    void clickreport(const std::string& name) {
        if (name == "cmdscanlist") {
            headless.files.answers = {css};
            headless.messages.answers = {platform::Answer::Ok};
        }
        clickitem(name.c_str());
        headless.files.answers = {};
        headless.messages.answers = {};
    }

    // The reports of the View menu the user sees.
    std::vector<std::string> viewreports() const {
        std::vector<std::string> out;
        QMenu* view = window->menuBar()->findChild<QMenu*>(QStringLiteral("mnuview"));
        std::function<void(QMenu*)> walk = [&](QMenu* m) {
            for (QAction* a : m->actions()) {
                if (!a->isVisible() || !a->isEnabled() || a->isSeparator()) continue;
                if (a->menu()) {
                    walk(a->menu());
                    continue;
                }
                const std::string name = a->objectName().toStdString();
                if (std::find(std::begin(notreports), std::end(notreports), name) == std::end(notreports))
                    out.push_back(name);
            }
        };
        if (view) walk(view);
        return out;
    }


    // The compound list file the list scan reads.
    std::string css = sets.file("list.css");
};

} // namespace tarven::app
