// The main window shown offscreen with its reports, for the cases that
// open the unit windows and the property sheet on the test plants as a user
// does: through the Units menu, typing key by key.
#pragma once

#include "mainwindowfixture.h"

#include "reports/summaries/systemsums.h"
#include "reports/summaries/ui/windowreporthost.h"
#include "support/windowtest.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

namespace tarven::app {

class PlantWindowsFixture : public MainWindowFixture {
protected:
    void SetUp() override {
        MainWindowFixture::SetUp();
        if (HasFatalFailure()) return;
        window->addReports(printer, sums.get());
        window->endProgram = [] {};
        window->show();
    }

    void loadplant(const std::string& folder, const std::string& name) {
        headless.messages.answers = {platform::Answer::Ok, platform::Answer::Ok};
        loadset(folder, name);
        ASSERT_GT(session->project.unitcount, 0);
    }
    // The pharma plant's first form: its three sheets imported through the
    // File menu (unit 4 a packed air system with a gas flow of 0.5 m3/s).
    void importpharmasheets() {
        const std::string base = std::string(TARVEN_FACILITY_FIXTURES) + "pharma-plant/pharmasheets";
        headless.files.answers = {base + ".unt", base + ".cmp", base + ".was"};
        for (const char* item : {"cmdimportspreadsheet", "cmdcompdimporttxt", "cmdwasteimporttxt"})
            tarven::testing::control<QAction>(window.get(), item)->trigger();
        QTest::mouseClick(mainbutton("Command6"), Qt::LeftButton);
        window->sheet().Label6Click(0);
    }
    void updated() {
        update();
        ASSERT_EQ(session->calc.faultunit, 0) << session->calc.stopnote;
    }

    // Units > `item` ("Unit property edit", "Delete unit line"), the unit's
    // number typed, the dialog's button.
    void rangecommand(const char* item, int unit) {
        clickmenu("mnuunits", item);
        auto* number = tarven::testing::control<QLineEdit>(window.get(), "Text4");
        ASSERT_TRUE(number && number->isVisible());
        number->selectAll();
        QTest::keyClicks(number, QString::number(unit));
        QTest::mouseClick(tarven::testing::control<QPushButton>(window.get(), "Command21"), Qt::LeftButton);
        QApplication::processEvents();
    }
    // The unit's editor.
    void openunit(int unit) { rangecommand("cmdeditunitline", unit); }
    // Units > `item` (of index `index`), `numbers` typed into the range
    // dialog's boxes in order, then its button.
    void rangedialog(const char* item, int index, std::initializer_list<int> numbers) {
        clickmenu("mnuunits", item, index);
        const char* boxes[] = {"Text4", "Text5", "Text6"};
        std::size_t k = 0;
        for (int n : numbers) {
            auto* b = tarven::testing::control<QLineEdit>(window.get(), boxes[k++]);
            ASSERT_TRUE(b && b->isVisible()) << boxes[k - 1];
            b->setFocus();
            b->selectAll();
            QTest::keyClicks(b, QString::number(n));
        }
        QTest::mouseClick(tarven::testing::control<QPushButton>(window.get(), "Command21"), Qt::LeftButton);
        QApplication::processEvents();
    }

    template <class W = QWidget>
    W* shown(const char* name) {
        auto* w = window->findChild<W*>(QString::fromLatin1(name));
        EXPECT_TRUE(w && w->isVisible()) << name;
        return w && w->isVisible() ? w : nullptr;
    }
    static std::string box(QWidget* w, int index) {
        return tarven::testing::control<QLineEdit>(w, "Text1", index)->text().toStdString();
    }
    // The text of the window's label `name` (of index `index`); empty when
    // it is hidden.
    static std::string label(QWidget* w, const char* name, int index = -1) {
        for (QLabel* l : w->findChildren<QLabel*>(QString::fromLatin1(name)))
            if (index < 0 || l->property("index").toInt() == index)
                return l->isVisible() ? l->text().toStdString() : std::string();
        ADD_FAILURE() << "no label " << name;
        return {};
    }
    // `text` typed key by key over box Text1(index).
    static void type(QWidget* w, int index, const std::string& text) {
        auto* b = tarven::testing::control<QLineEdit>(w, "Text1", index);
        b->setFocus();
        b->selectAll();
        QTest::keyClicks(b, QString::fromStdString(text));
    }
    // The window's Exit (Command1) pressed, with the messages shown before cleared.
    void exitwindow(QWidget* w) {
        headless.messages.shown.clear();
        QTest::mouseClick(tarven::testing::control<QPushButton>(w, "Command1"), Qt::LeftButton);
        QApplication::processEvents();
    }
    // The texts of the messages shown.
    std::vector<std::string> said() const {
        std::vector<std::string> out;
        for (const platform::MessageRequest& m : headless.messages.shown) out.push_back(m.text);
        return out;
    }

    std::unique_ptr<reports::EngineSums> sums = std::make_unique<reports::EngineSums>(session->compoundsums);
};

} // namespace tarven::app
