// A unit laid on the sheet takes, in every field its property sheet shows,
// the default of the row that shows it, in the row's own unit, and that
// default lies within the row's expected range; the sheet, opened on the
// new unit, shows it and its help line gives it as the default. (A new
// covered trench got the general pipe radius, 10.16, as its channel width
// in m, whose row gives .1016; a livestock unit held 0 everywhere until the
// next Update; a collection unit's pH was 0 against its row's 7.)
#include "mainwindowfixture.h"

#include "core/numtext.h"
#include "core/paramdb.h"
#include "core/projectfiles.h"

#include <QLabel>

#include <cmath>
#include <sstream>

namespace tarven::app {
namespace {

class NewUnitDefaults : public MainWindowFixture {
protected:
    // A unit of type `type` laid by a drag on the empty canvas of sheet 1,
    // as a hand lays it: its number.
    int lay(int type, double x, double y) {
        choosetype(type);
        QWidget* c = window->canvas();
        QTest::mousePress(c, Qt::LeftButton, {}, at(x, y));
        QTest::mouseMove(c, at(x + 700, y));
        QTest::mouseMove(c, at(x + 1500, y));
        QTest::mouseRelease(c, Qt::LeftButton, {}, at(x + 1500, y));
        return session->project.unitcount;
    }
    const paramrec& record(long n) { return session->databases.params.readparam(n); }

    // The property sheet of new unit n, opened by "Edit Properties" of its
    // pop-up (a type whose own window opens instead has none): every row
    // that names a record (list `list`) shows the record's default, and
    // its help line, on the row taking the focus, says so; Cancel.
    void shownonsheet(int n, const std::string& list, std::ostream& wrong) {
        QGroupBox* popup = popupof(n);
        if (!popup) {
            wrong << "unit " << n << ": no pop-up\n";
            return;
        }
        QTest::mouseClick(tarven::testing::control<QPushButton>(popup, "Command2"), Qt::LeftButton);
        unitinput::ui::FrmProperty* w = window->propertyWindow();
        if (!w || !w->isVisible()) {
            for (QWidget* top : QApplication::topLevelWidgets())
                if (top != window.get() && top->isVisible()) top->close();
            return;
        }
        // (A window shown again is not made active offscreen by itself.)
        QApplication::setActiveWindow(w);
        ASSERT_TRUE(QTest::qWaitForWindowActive(w));
        QLabel* helpline = nullptr;
        for (QLabel* l : w->findChildren<QLabel*>(QStringLiteral("Label2")))
            if (l->isVisible()) helpline = l;
        ASSERT_TRUE(helpline);
        for (QLineEdit* box : w->findChildren<QLineEdit*>(QStringLiteral("text1"))) {
            const int row = box->property("index").toInt();
            if (!box->isVisible() || row < 2) continue;
            const int r = listposition(list, row);
            if (r <= 0) continue;
            // (The record is read before the sheet reads its own.)
            const float d = record(r).defaultvalue;
            const std::string caption(trimright(record(r).caption.str()));
            const double shown = leadingnumber(box->text().toStdString());
            if (std::fabs(shown - d) > 1e-6 * std::max(1.0, std::fabs(static_cast<double>(d))))
                wrong << "unit " << n << " row " << row << " \"" << caption << "\": shows "
                      << box->text().toStdString() << ", default " << d << "\n";
            QTest::mouseClick(box, Qt::LeftButton);
            const std::string help = helpline->text().toStdString();
            if (help.find("Default value = " + numtext(d)) == std::string::npos)
                wrong << "unit " << n << " row " << row << " \"" << caption << "\": help line " << help << "\n";
        }
        QTest::mouseClick(tarven::testing::control<QPushButton>(w, "Command2"), Qt::LeftButton);
    }
};

// The types of the unit-type list that a hand lays on the sheet and whose
// rows name parameter records: the collection elements, the treatment
// units, the flow diversions and the livestock units.
std::vector<int> laidtypes() {
    std::vector<int> out;
    for (int t = 1; t <= 15; ++t) out.push_back(t);
    for (int t = 17; t <= 45; ++t) out.push_back(t);
    for (int t = 51; t <= 56; ++t) out.push_back(t);
    return out;
}

TEST_F(NewUnitDefaults, EveryFieldOfEveryNewUnitHoldsItsRowsDefaultWithinItsRange) {
    click(3000, 3000); // the start screen gives way to an empty project
    std::ostringstream wrong;
    int laid = 0;
    for (int type : laidtypes()) {
        const std::string list = record(paramrecord::typeBase + type).text1.str();
        // Eight units a sheet, well apart.
        window->sheet().Label6Click(laid / 8);
        const int n = lay(type, laid % 2 == 0 ? 1000 : 5000, 800 + 1000 * (laid % 8 / 2));
        ++laid;
        ASSERT_EQ(session->project.units[static_cast<std::size_t>(n)].type, type) << "type " << type;
        unitrec u = session->project.units[static_cast<std::size_t>(n)];
        const auto fields = unitsheetfields(type);
        for (std::size_t row = 2; row <= fields.size() && row <= 19; ++row) {
            const std::string_view field = fields[row - 1];
            const int r = listposition(list, static_cast<int>(row));
            if (r <= 0) continue;
            const paramrec& p = record(r);
            const float* v = unitsinglevalue(u, field);
            double held = 0;
            if (v) held = *v;
            else if (field == "open") held = u.open;
            else if (field == "openi") held = u.openi;
            else if (field == "openo") held = u.openo;
            else continue;
            const double d = p.defaultvalue;
            if (std::fabs(held - d) > 1e-6 * std::max(1.0, std::fabs(d)))
                wrong << "type " << type << " row " << row << " (" << field << ", record " << r << " \""
                      << trimright(p.caption.str()) << "\"): holds " << held << ", default " << d << "\n";
            if (p.low < p.high && (d < p.low || d > p.high))
                wrong << "type " << type << " row " << row << " record " << r << ": default " << d
                      << " outside " << p.low << " to " << p.high << "\n";
        }
        shownonsheet(n, list, wrong);
    }
    EXPECT_EQ(wrong.str(), "");
}

} // namespace
} // namespace tarven::app
