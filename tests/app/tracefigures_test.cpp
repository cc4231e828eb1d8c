// The sheet's readout and the unit windows at trace loads, offscreen, as a
// user drives them: the pharmaceutical plant's sheets imported through the
// File menu with dichloromethane at 1e-12 mg/L in both its wastes (7e-15
// g/s in all), the compound chosen in the list and Update pressed. What the
// units emit of it lies below 1e-15 g/s, where the readout printed every
// load as 0 ("unit emission 0 E+00 g/s"), and the condenser's vapour, a
// mole fraction near 1e-16, read "y = 0". Each figure now reads back as
// the load or the fraction it stands for, and each shows whole at the
// window's default size.
#include "plantwindowsfixture.h"

#include "support/captioncheck.h"
#include "support/tempdir.h"
#include "support/windowtest.h"

#include "core/numtext.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QTest>

#include <cmath>
#include <fstream>
#include <optional>
#include <regex>
#include <string>
#include <vector>

namespace tarven::app {
namespace {

using tarven::testing::control;

// A figure as a window shows it ("9.43 E-16", "2E-16", "0.1534"): its value
// and half a unit of its last digit; nothing where the text holds no whole
// figure (an exponent of fewer than two digits is none).
struct Shown {
    double value = 0;
    double half = 0;
};
std::optional<Shown> shownfigure(const std::string& text) {
    static const std::regex whole(R"re((-?)(\d*)\.?(\d*)(?: ?([eE])([-+])(\d{2,3}))?)re");
    std::smatch m;
    if (!std::regex_match(text, m, whole) || m[2].length() + m[3].length() == 0) return std::nullopt;
    const int exponent = m[4].matched ? std::stoi(m[5].str() + m[6].str()) : 0;
    std::string joined = text;
    if (const std::size_t blank = joined.find(' '); blank != std::string::npos) joined.erase(blank, 1);
    return Shown{leadingnumber(joined), 0.5 * std::pow(10.0, exponent - static_cast<int>(m[3].length()))};
}

// The figure shows `value` to its digits, and is 0 only where the value is.
void expectshows(const std::string& text, double value, const std::string& what) {
    const std::optional<Shown> f = shownfigure(text);
    ASSERT_TRUE(f.has_value()) << what << ": \"" << text << "\"";
    EXPECT_LE(std::fabs(f->value - value), f->half * (1 + 1e-6) + 1e-6 * std::fabs(value))
        << what << ": \"" << text << "\" for " << value;
    EXPECT_EQ(f->value == 0, value == 0) << what << ": \"" << text << "\" for " << value;
}

class TraceFigures : public PlantWindowsFixture {
protected:
    void SetUp() override {
        PlantWindowsFixture::SetUp();
        if (HasFatalFailure()) return;
        // The sheets, dichloromethane (the third compound row: 60 and 150
        // mg/L) at 1e-12 mg/L in both wastes.
        const std::string from = std::string(TARVEN_FACILITY_FIXTURES) + "pharma-plant/pharmasheets";
        std::string was = readFile(from + ".was");
        const std::size_t row = was.find("\n60\t150");
        ASSERT_NE(row, std::string::npos);
        was.replace(row, 7, "\n1e-12\t1e-12");
        std::ofstream(sheets.file("trace.was"), std::ios::binary) << was;
        std::ofstream(sheets.file("trace.unt"), std::ios::binary) << readFile(from + ".unt");
        std::ofstream(sheets.file("trace.cmp"), std::ios::binary) << readFile(from + ".cmp");
        headless.files.answers = {sheets.file("trace.unt"), sheets.file("trace.cmp"), sheets.file("trace.was")};
        for (const char* item : {"cmdimportspreadsheet", "cmdcompdimporttxt", "cmdwasteimporttxt"})
            control<QAction>(window.get(), item)->trigger();
        QTest::mouseClick(mainbutton("Command6"), Qt::LeftButton);
        window->sheet().Label6Click(0);
        choose("dichloromethane");
        updated();
        ASSERT_EQ(trimright(session->calc.resultcompound.name), "dichloromethane");
    }
    static std::string readFile(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
    const resultrec& results(int unit) const { return session->calc.unitresults[static_cast<std::size_t>(unit)]; }
    // The captions of the main window's readout that it does not show whole.
    std::vector<std::string> readoutcut() const {
        std::vector<std::string> cut;
        for (const std::string& c : tarven::testing::cutcaptions(window.get()))
            if (c.starts_with("Label1 ")) cut.push_back(c);
        return cut;
    }
    tarven::testing::TempDir sheets;
};

// "vent flows (g/s)" resting on each unit: a treatment unit's emission in
// g/s and in Mg/yr (365.25 days of 86400 s, a million g to the Mg), a
// collection unit's gas at its hub and the load at the end of its line,
// each the unit's own, however small, the readout whole at its size.
TEST_F(TraceFigures, TheVentFlowReadoutShowsEveryUnitsTraceLoad) {
    control<QAction>(window.get(), "cmdventflows")->trigger();
    const double megagramsperyear = 365.25 * 86400 / 1e6;
    static const std::regex emission(R"re(unit emission (\S+ E[-+]\d+) g/s (\S+ E[-+]\d+) Mg/yr)re");
    static const std::regex hub(R"re(vent flow out (\S+ E[-+]\d+)\(g/s\))re");
    static const std::regex end(R"re(total rate at end \(L\+G\) (\S+ E[-+]\d+) \(g/s\))re");
    // A load below a thousand times what the traces of 1e-20 mg/L in the
    // plant's water (7 L/s) bring is taken for the traces' and shows as 0.
    const double floor = 1000 * 1e-20 * 1e-3 * 7;
    const auto real = [floor](double load) { return std::fabs(load) < floor ? 0.0 : load; };
    int belowold = 0, treatment = 0, collection = 0;
    for (int u : {2, 3, 5, 6, 7, 8}) {
        const int type = session->project.units[static_cast<std::size_t>(u)].type;
        QLabel* label = restonunit(u);
        ASSERT_TRUE(label && label->isVisible()) << u;
        const std::string text = label->text().toStdString();
        const std::string what = "unit " + std::to_string(u) + ": \"" + text + "\"";
        std::smatch m;
        if (type >= 17) {
            ASSERT_TRUE(std::regex_search(text, m, emission)) << what;
            const double e = real(results(u).e);
            expectshows(m[1].str(), e, what);
            expectshows(m[2].str(), e * megagramsperyear, what);
            belowold += e > 0 && e < 1e-15;
            ++treatment;
        } else {
            ASSERT_TRUE(std::regex_search(text, m, hub)) << what;
            expectshows(m[1].str(), real(results(u).ehub), what);
            ASSERT_TRUE(std::regex_search(text, m, end)) << what;
            const resultrec& r = results(u);
            const double gas = static_cast<double>(r.yout) * r.gmout * session->calc.curcompound.mw;
            expectshows(m[1].str(), real(r.cout + gas), what);
            ++collection;
        }
        EXPECT_EQ(readoutcut(), std::vector<std::string>{}) << what;
    }
    EXPECT_EQ(treatment, 4);  // the tank, the filter, the basin, the clarifier
    EXPECT_EQ(collection, 2); // the manhole and the outfall weir
    EXPECT_GT(belowold, 0) << "no unit emits less than 1e-15 g/s";
    tarven::testing::grabWindow(window.get(), "readout-trace-vent-flows");
}

// The condenser's window (unit 10, fed by the tank's vent link) from the
// Units menu: the vapour it lets go shows its mole fraction, as a number,
// within a few orders of what the link brings it; and the packed air
// system's window (unit 4), on a trial gas flow typed in, the trace its
// exit water holds. Each at its default size with no caption cut.
TEST_F(TraceFigures, TheUnitWindowsShowTheCompoundsTraceFractions) {
    const resultrec& in = results(10);
    ASSERT_GT(in.gmup, 0);
    const double brought = static_cast<double>(in.vup) / session->calc.curcompound.mw / in.gmup;
    ASSERT_GT(brought, 0);
    ASSERT_LT(brought, 1e-12);

    openunit(10);
    QWidget* condenser = shown("frmcondenser");
    ASSERT_TRUE(condenser);
    QApplication::processEvents();
    const std::string gas = label(condenser, "Label2", 0);
    ASSERT_TRUE(gas.starts_with("y = ")) << gas;
    const std::string y = gas.substr(4, gas.find('\n') - 4);
    expectshows(y, session->calc.resultlist[172], "the condenser's vapour");
    const std::optional<Shown> f = shownfigure(y);
    ASSERT_TRUE(f.has_value()) << y;
    EXPECT_GT(f->value, brought * 1e-3) << y;
    EXPECT_LT(f->value, brought * 1e3) << y;
    EXPECT_EQ(tarven::testing::cutcaptions(condenser), std::vector<std::string>{});
    tarven::testing::grabWindow(condenser, "frmcondenser-trace");
    condenser->close();
    QApplication::processEvents();

    openunit(4);
    QWidget* strip = shown("frmAirStrip");
    ASSERT_TRUE(strip);
    QApplication::processEvents();
    // No vent link brings the bed air: a trial of 0.5 m3/s typed in, and
    // " update".
    type(strip, 8, "0.5");
    QTest::mouseClick(control<QPushButton>(strip, "Command2"), Qt::LeftButton);
    static const std::regex exponentform(R"re(^(\S+ E[-+]\d+) ppm[wv]$)re");
    std::smatch m;
    const std::string water = label(strip, "Label4");
    ASSERT_TRUE(std::regex_match(water, m, exponentform)) << "\"" << water << "\" " << label(strip, "Label9");
    const std::optional<Shown> w = shownfigure(m[1].str());
    ASSERT_TRUE(w.has_value()) << water;
    // 1e-12 mg/L is 1e-12 ppmw: what leaves is less and not nothing.
    EXPECT_GT(w->value, 0) << water;
    EXPECT_LT(w->value, 1e-12) << water;
    const std::string air = label(strip, "Label6");
    const std::string ppmv = air.substr(0, air.find('\n'));
    ASSERT_TRUE(std::regex_match(ppmv, m, exponentform)) << "\"" << air << "\"";
    EXPECT_TRUE(shownfigure(m[1].str()).has_value()) << air;
    EXPECT_EQ(tarven::testing::cutcaptions(strip), std::vector<std::string>{});
    tarven::testing::grabWindow(strip, "frmairstrip-trace");
}

} // namespace
} // namespace tarven::app
