// The main window started offscreen on the data files of the build, for the
// cases that drive its menus; and the open quiescent surface those cases
// calculate.
#pragma once

#include "app/ui/frmcolls.h"
#include "core/records.h"
#include "core/textutil.h"
#include "platform/headless.h"
#include "platform/qt/qtprinter.h"
#include "reports/unitbalance/ui/form1.h"
#include "session/projectcommands.h"
#include "session/startup.h"
#include "support/qtapp.h"
#include "support/reportlines.h"
#include "support/tempdir.h"
#include "support/windowtest.h"
#include "treatment/treatmentfixture.h"
#include "unitinput/ui/frmproperty.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QAction>
#include <QContextMenuEvent>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPushButton>
#include <QTest>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace tarven::app {

class MainWindowFixture : public ::testing::Test {
protected:
    void SetUp() override {
        tarven::testing::testApplication();
        const auto failure = startup(session->databases, std::string(TARVEN_BINARY_DIR) + "/bin/",
                                     session->calc.curcompound, session->platform);
        ASSERT_FALSE(failure) << failure->message;
        window = std::make_unique<frmcolls>(*session);
        window->load();
    }
    void TearDown() override {
        if (window && window->reportHost() && window->reportHost()->reportwindow())
            delete window->reportHost()->reportwindow();
        if (window) delete window->propertyWindow();
    }

    // The pointer on the canvas at (x, y) twips: a point, a left click, and
    // a rest (a movement with no button down).
    QPoint at(double x, double y) const { return QPoint(window->scale().px(x), window->scale().px(y)); }
    void click(double x, double y) { QTest::mouseClick(window->canvas(), Qt::LeftButton, {}, at(x, y)); }
    void rest(double x, double y) {
        const QPointF p = at(x, y);
        QMouseEvent move(QEvent::MouseMove, p, window->canvas()->mapToGlobal(p), Qt::NoButton, Qt::NoButton, {});
        QApplication::sendEvent(window->canvas(), &move);
    }
    // A press at (x, y) and its release at (tx, ty), the pointer moving
    // between them, as a hand lays a line.
    void layline(double x, double y, double tx, double ty) {
        QWidget* c = window->canvas();
        rest(x, y);
        QTest::mousePress(c, Qt::LeftButton, {}, at(x, y));
        rest((x + tx) / 2, (y + ty) / 2);
        rest(tx, ty);
        QTest::mouseRelease(c, Qt::LeftButton, {}, at(tx, ty));
    }

    // A button of the main window itself (the windows it opens may carry
    // buttons of the same name).
    QPushButton* mainbutton(const char* name) const {
        for (QPushButton* b : window->findChildren<QPushButton*>(QString::fromLatin1(name)))
            if (b->window() == window.get()) return b;
        ADD_FAILURE() << name << " of the main window not found";
        return nullptr;
    }

    // The pop-up of unit `unit`, opened by a click on its icon on its sheet;
    // none when it does not open.
    QGroupBox* popupof(int unit) {
        const unitrec& u = session->project.units[static_cast<std::size_t>(unit)];
        window->sheet().Label6Click(u.sheet - 1);
        click(u.xstart, u.ystart);
        auto* popup = window->findChild<QGroupBox*>(QStringLiteral("Frame1"));
        return popup && popup->isVisible() ? popup : nullptr;
    }
    // A point of `w` that no visible child covers.
    static QPoint emptypoint(QWidget* w) {
        for (int y = w->height() - 3; y > 0; --y)
            for (int x = w->width() - 3; x > 0; --x) {
                QWidget* at = w->childAt(x, y);
                if (!at || !at->isVisible()) return QPoint(x, y);
            }
        return {};
    }
    // The pop-up opens the material-balance diagram as the program opens it
    // (the fixture's window opens no other window of its own).
    void opensbalancediagram() {
        window->openSubWindow = [this](SubWindow w) {
            return w == SubWindow::BalanceDiagram && window->showBalanceDiagram();
        };
    }
    // The material-balance diagram of unit `unit`, opened as the pop-up's
    // tip says: a click on an empty part of the unit's pop-up. None when it
    // does not open.
    reports::ui::Form1* balancediagramof(int unit) {
        QGroupBox* popup = popupof(unit);
        if (!popup) {
            ADD_FAILURE() << "no pop-up of unit " << unit;
            return nullptr;
        }
        QTest::mouseClick(popup, Qt::LeftButton, {}, emptypoint(popup));
        auto* diagram = window->findChild<reports::ui::Form1*>(QStringLiteral("Form1"));
        return diagram && diagram->isVisible() ? diagram : nullptr;
    }
    // The pop-up's "View" on unit `unit`: the lines of the unit's report,
    // from the second on (the first holds the time of day).
    std::vector<std::string> viewunitreport(int unit) {
        QGroupBox* popup = popupof(unit);
        if (!popup) {
            ADD_FAILURE() << "no pop-up of unit " << unit;
            return {};
        }
        QTest::mouseClick(tarven::testing::control<QPushButton>(popup, "Command10", 0), Qt::LeftButton);
        return tarven::testing::shownlines(session->report, 2);
    }

    // File > the three imports of examples/<name>/, each dialog answered
    // with the example's file (the units sheet `unitsheet`, a path, when
    // given), then "Return from waste edit", which puts the sheet back in
    // place of the waste grid the last import leaves; the boxes shown.
    std::vector<std::string> importfacility(const std::string& name, const std::string& unitsheet = {}) {
        const std::string base = std::string(TARVEN_EXAMPLES_DIR) + name + "/" + name;
        headless.files.answers = {unitsheet.empty() ? base + ".unt" : unitsheet, base + ".cmp", base + ".was"};
        headless.messages.shown.clear();
        for (const char* item : {"cmdimportspreadsheet", "cmdcompdimporttxt", "cmdwasteimporttxt"})
            if (QAction* a = tarven::testing::control<QAction>(window.get(), item)) a->trigger();
        if (QPushButton* back = mainbutton("Command6")) {
            EXPECT_TRUE(back->isVisible()) << "the waste import left no waste grid";
            QTest::mouseClick(back, Qt::LeftButton);
        }
        std::vector<std::string> boxes;
        for (const auto& m : headless.messages.shown) boxes.push_back(m.text);
        return boxes;
    }
    // File > Load project of the set <name>.wwd of the test facilities'
    // folder `folder`, copied with its companion files into a scratch
    // folder first (afresh at every load).
    void loadset(const std::string& folder, const std::string& name) {
        namespace fs = std::filesystem;
        const std::string from = std::string(TARVEN_FACILITY_FIXTURES) + folder + "/" + name;
        // A set saved without unit comments has no comments file.
        for (const char* ext : {".wwd", ".wwt", ".ccc", ".wwa", ".www", ".comments"})
            if (fs::exists(from + ext)) fs::copy_file(from + ext, sets.file(name + ext), fs::copy_options::overwrite_existing);
        headless.files.answers = {sets.file(name + ".wwd")};
        // A scripted OK to go on with the load answers the question before
        // it, when edits not saved bring one, with No: load without them.
        if (projectchanged(*session) && !headless.messages.answers.empty() &&
            headless.messages.answers.front() == platform::Answer::Ok)
            headless.messages.answers.front() = platform::Answer::No;
        if (QAction* a = tarven::testing::control<QAction>(window.get(), "cmdload")) a->trigger();
    }

    // The unit-type list opened by its button ("Unit type"), the entry of
    // `type` chosen with a click.
    void choosetype(int type) {
        QTest::mouseClick(tarven::testing::control<QPushButton>(window.get(), "Command1"), Qt::LeftButton);
        auto* list = tarven::testing::control<QListWidget>(window.get(), "List1");
        ASSERT_TRUE(list->isVisible());
        QListWidgetItem* item = list->item(type <= 49 ? type - 1 : type - 2);
        list->scrollToItem(item);
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(item).center());
        ASSERT_EQ(session->window.activeunittype, type);
    }

    // Menu `menu` of the menu bar opened by a click on its title, then its
    // item `name` (of those of that name, the one whose index is `index`,
    // when one is given) clicked, as a hand does.
    void clickmenu(const char* menu, const char* name, int index = -1) {
        QMenu* m = window->menuBar()->findChild<QMenu*>(QString::fromLatin1(menu));
        ASSERT_TRUE(m) << menu;
        QAction* item = nullptr;
        for (QAction* a : m->findChildren<QAction*>(QString::fromLatin1(name)))
            if (index < 0 || a->property("index").toInt() == index) item = a;
        ASSERT_TRUE(item) << name;
        QMenuBar* bar = window->menuBar();
        QTest::mouseClick(bar, Qt::LeftButton, {}, bar->actionGeometry(m->menuAction()).center());
        ASSERT_TRUE(QTest::qWaitForWindowExposed(m));
        QTest::mouseClick(m, Qt::LeftButton, {}, m->actionGeometry(item).center());
        QApplication::processEvents();
    }

    // The value box of the row of property window `w` whose caption begins
    // with `caption` (none when no shown row has it).
    static QLineEdit* propertyrow(QWidget* w, const QString& caption) {
        for (QLabel* label : w->findChildren<QLabel*>(QStringLiteral("label1")))
            if (label->isVisible() && label->text().trimmed().startsWith(caption))
                for (QLineEdit* e : w->findChildren<QLineEdit*>(QStringLiteral("text1")))
                    if (e->property("index") == label->property("index")) return e;
        return nullptr;
    }

    // The property sheet of unit `unit` opened by "Edit Properties" of its
    // pop-up, its row whose caption begins with `caption` typed over with
    // `value`, and OK.
    void typeintorow(int unit, const QString& caption, const char* value) {
        QGroupBox* popup = popupof(unit);
        ASSERT_TRUE(popup);
        QTest::mouseClick(tarven::testing::control<QPushButton>(popup, "Command2"), Qt::LeftButton);
        unitinput::ui::FrmProperty* w = window->propertyWindow();
        ASSERT_TRUE(w && w->isVisible());
        QLineEdit* box = propertyrow(w, caption);
        ASSERT_TRUE(box) << caption.toStdString();
        box->setFocus();
        box->selectAll();
        QTest::keyClicks(box, QString::fromLatin1(value));
        QTest::mouseClick(tarven::testing::control<QPushButton>(w, "Command1"), Qt::LeftButton);
        EXPECT_FALSE(w->isVisible());
    }

    // The readout label of unit `unit`, the pointer resting on its start on
    // its sheet.
    QLabel* restonunit(int unit) {
        const unitrec& u = session->project.units[static_cast<std::size_t>(unit)];
        window->sheet().Label6Click(u.sheet - 1);
        rest(u.xstart, u.ystart);
        return tarven::testing::control<QLabel>(window.get(), "Label1");
    }

    // File > "specify convergence parameters", the row of the vent design
    // mode typed over with `mode`, OK.
    void setdesignmode(const char* mode) {
        clickmenu("mnufile", "cmdconvg");
        unitinput::ui::FrmProperty* w = window->propertyWindow();
        ASSERT_TRUE(w && w->isVisible());
        QLineEdit* box = propertyrow(w, QStringLiteral("vent design mode"));
        ASSERT_TRUE(box);
        box->setFocus();
        box->selectAll();
        QTest::keyClicks(box, QString::fromLatin1(mode));
        QTest::mouseClick(w->findChild<QPushButton*>(QStringLiteral("Command1")), Qt::LeftButton);
        EXPECT_FALSE(w->isVisible());
    }

    // The main window's "Update" button, pressed.
    void update() {
        if (QPushButton* b = mainbutton("Command5")) QTest::mouseClick(b, Qt::LeftButton);
    }
    // Every unit's load in, emission and load out, in unit order.
    std::vector<float> figures() const {
        std::vector<float> out;
        for (int u = 1; u <= session->project.unitcount; ++u) {
            const resultrec& r = session->calc.unitresults[static_cast<std::size_t>(u)];
            out.insert(out.end(), {static_cast<float>(r.cin), static_cast<float>(r.e), static_cast<float>(r.cout)});
        }
        return out;
    }
    // Every compound of the compound list, chosen there and calculated by
    // Update (none stopping): by its name, the load in, emission and load
    // out of the units `units`, in that order.
    std::map<std::string, std::vector<float>> compoundfigures(const std::vector<int>& units) {
        std::map<std::string, std::vector<float>> out;
        const int count = session->mainview().list3().count();
        EXPECT_GT(count, 0);
        for (int i = 1; i <= count; ++i) {
            const std::string name(trimright(session->project.compounds[static_cast<std::size_t>(i)].name));
            choose(name);
            headless.messages.shown.clear();
            update();
            EXPECT_EQ(session->calc.faultunit, 0) << name << ": " << session->calc.stopnote;
            std::vector<float>& f = out[name];
            for (const int u : units) {
                const resultrec& r = session->calc.unitresults[static_cast<std::size_t>(u)];
                f.insert(f.end(), {static_cast<float>(r.cin), static_cast<float>(r.e), static_cast<float>(r.cout)});
            }
        }
        return out;
    }
    // Each compound's figures `after` (compoundfigures) are those `before`
    // within 1e-5 of each; `units` says what numbers the units of the list are
    // (", unit 3" + units).
    static void expectsamefigures(const std::map<std::string, std::vector<float>>& before,
                                  const std::map<std::string, std::vector<float>>& after,
                                  const std::string& units = {}) {
        ASSERT_EQ(after.size(), before.size());
        for (const auto& [name, f] : before) {
            const std::vector<float>& g = after.at(name);
            ASSERT_EQ(g.size(), f.size());
            for (std::size_t k = 0; k < f.size(); ++k)
                EXPECT_NEAR(g[k], f[k], 1e-5 * std::max(std::fabs(f[k]), std::fabs(g[k])) + 1e-12)
                    << name << ", unit " << k / 3 + 1 << units << ", figure " << k % 3;
        }
    }
    // The compound list's entry of the compound named `name`, clicked.
    void choose(const std::string& name) {
        auto* list = window->findChild<QListWidget*>(QStringLiteral("List3"));
        ASSERT_TRUE(list);
        int row = -1;
        for (int i = 0; i < list->count(); ++i)
            if (trimright(list->item(i)->text().toStdString()) == name) row = i;
        ASSERT_GE(row, 0) << name;
        list->show();
        QListWidgetItem* item = list->item(row);
        list->scrollToItem(item);
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(item).center());
    }

    // The right button on entry `row` (from 0) of the project compound list.
    void rightclickcompound(int row) {
        auto* list3 = window->findChild<QListWidget*>(QStringLiteral("List3"));
        ASSERT_TRUE(list3);
        list3->show();
        const QPoint at = list3->visualItemRect(list3->item(row)).center();
        QContextMenuEvent press(QContextMenuEvent::Mouse, at, list3->viewport()->mapToGlobal(at));
        QApplication::sendEvent(list3->viewport(), &press);
    }

    // Unit n of the type on sheet 1, a run from (xs, ys) to (xe, ye) ending
    // at unit `end` (0: an exit), its values entered.
    unitrec& place(int n, int type, int xs, int ys, int xe, int ye, int end = 0) {
        unitrec& u = session->project.units[static_cast<std::size_t>(n)];
        u.type = static_cast<std::uint8_t>(type);
        u.sheet = 1;
        u.xstart = static_cast<std::int16_t>(xs);
        u.ystart = static_cast<std::int16_t>(ys);
        u.xend = static_cast<std::int16_t>(xe);
        u.yend = static_cast<std::int16_t>(ye);
        u.endunit = static_cast<std::int16_t>(end == 0 ? n : end);
        u.stat1 = 1;
        if (session->project.unitcount < n) session->project.unitcount = static_cast<std::int16_t>(n);
        return u;
    }

    // The property sheet of the unit drawn at (x, y), opened as the user
    // opens it: the unit clicked with the pointer tool, then "Edit
    // Properties" of its pop-up. The sheet is the active window, as on the
    // screen (focus moves raise the rows' events). Null when it did not open.
    unitinput::ui::FrmProperty* editproperties(double x, double y) {
        window->sheet().Label6Click(0);
        click(x, y);
        QTest::mouseClick(
            tarven::testing::control<QPushButton>(window->findChild<QWidget*>(QStringLiteral("Frame1")), "Command2"),
            Qt::LeftButton);
        unitinput::ui::FrmProperty* w = window->propertyWindow();
        if (!w || !w->isVisible()) return nullptr;
        w->activateWindow();
        return QTest::qWaitForWindowActive(w) ? w : nullptr;
    }

    // Row `row` (from 1) of property sheet `w`; null when it has none.
    static QLineEdit* propertyrow(QWidget* w, int row) {
        for (QLineEdit* e : w->findChildren<QLineEdit*>(QStringLiteral("text1")))
            if (e->property("index").toInt() == row) return e;
        return nullptr;
    }
    // `typed` typed over the text of `row` of property sheet `w`, then OK
    // clicked, with the message boxes shown before cleared.
    void typeandok(QWidget* w, QLineEdit* row, const char* typed) {
        row->setFocus();
        row->selectAll();
        QTest::keyClicks(row, QString::fromLatin1(typed));
        headless.messages.shown.clear();
        QTest::mouseClick(w->findChild<QPushButton*>(QStringLiteral("Command1")), Qt::LeftButton);
    }
    // Each of `typed` typed over row `row` of the property sheet `w` of unit
    // `unit`, then OK: the unit stays as it was, the sheet stays open and one
    // message says why, beginning with `begins` and holding `holds`.
    void expectrowrefuses(QWidget* w, int unit, int row, std::initializer_list<const char*> typed,
                          const std::string& begins, const std::string& holds) {
        QLineEdit* box = propertyrow(w, row);
        ASSERT_TRUE(box);
        const unitrec before = session->project.units[static_cast<std::size_t>(unit)];
        for (const char* t : typed) {
            SCOPED_TRACE(t);
            typeandok(w, box, t);
            EXPECT_EQ(session->project.units[static_cast<std::size_t>(unit)], before);
            EXPECT_TRUE(w->isVisible());
            ASSERT_EQ(headless.messages.shown.size(), 1u);
            const std::string& told = headless.messages.shown[0].text;
            EXPECT_TRUE(told.starts_with(begins)) << told;
            EXPECT_NE(told.find(holds), std::string::npos) << told;
        }
    }

    // An open quiescent surface (type 21) of 20 x 5 m, 1 m deep, at 25 C and
    // pH 7, with a kl of 1e-5 m/s and a little vent air, ending at `end`.
    static void quiescentsurface(unitrec& u, int end) {
        u.type = 21;
        u.endunit = static_cast<std::int16_t>(end);
        u.stat1 = 1;
        u.leng = 25;     // temperature
        u.rad = 1e-5f;   // kl
        u.cmr = 20;      // length
        u.cmdrop = 5;    // width
        u.cmarea = 1;    // depth
        u.vent = 0.01f;  // vent air
        u.pH = 7;
    }

    // Waste w as "process water": 10 L/s at 25 C holding 10 mg/L of
    // compound 1.
    wasterec& processwater(int w) {
        Project& p = session->project;
        wasterec& waste = p.wastes[static_cast<std::size_t>(w)];
        waste.name = "process water";
        waste.flow = 10;
        waste.temp = 25;
        waste.conc[1] = 10;
        if (p.wastecount < w) p.wastecount = static_cast<std::int16_t>(w);
        return waste;
    }

    // Waste 1 (10 L/s, 10 mg/L of benzene, compound 1 and the compound for
    // evaluation) into an open quiescent surface (unit 1) that ends at the
    // exit, unit 2.
    void surfaceproject() {
        Project& p = session->project;
        compoundrec& c = p.compounds[1];
        tarven::testing::fixturecompound(c);
        session->calc.curcompound = c;
        session->calc.compoundindex = 1;
        processwater(1);
        quiescentsurface(p.units[1], 2);
        p.units[1].waste = 1;
        unitrec& exit = p.units[2];
        exit.type = 46;
        exit.endunit = 2;
        exit.stat1 = 1;
        p.unitcount = 2;
        p.generalSettings().windSpeed() = 335.3f;
    }

    platform::HeadlessPlatform headless;
    std::unique_ptr<Session> session = std::make_unique<Session>(headless.platform());
    std::unique_ptr<frmcolls> window;
    platform::QtPrinter printer;
    tarven::testing::TempDir sets; // the sets loadset loads
};

// The main window on the empty project that a first click on the start
// screen begins; closing it ends nothing.
class EmptyProjectFixture : public MainWindowFixture {
protected:
    void SetUp() override {
        MainWindowFixture::SetUp();
        if (HasFatalFailure()) return;
        window->endProgram = [] {};
        click(3000, 3000);
    }
};

} // namespace tarven::app
