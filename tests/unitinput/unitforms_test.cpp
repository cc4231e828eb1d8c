// The condenser, air stripper and steam stripper forms on recording doubles
// of the models, on a small parameter database the cases write. Reference
// values are worked from the published closed forms (water vapour pressure
// p = exp((1/(T + 273.16) - 0.00393673) / -0.0001841304) mmHg, the steam
// table's points, the film sums of the packed bed) by hand or in Python.
#include "support/tempdir.h"
#include "unitinput/airstripform.h"
#include "unitinput/condenserform.h"
#include "unitinput/stripperform.h"

#include "core/numtext.h"
#include "core/projectfiles.h"
#include "engine/driver.h"
#include "platform/headless.h"
#include "session/compoundestimates.h"
#include "session/session.h"

#include <gtest/gtest.h>

#include <cmath>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

using namespace tarven;
using namespace tarven::unitinput;

namespace {

std::string paramlistUnitforms(std::initializer_list<int> records) {
    std::string s;
    for (int r : records) s += std::string(3 - std::to_string(r).size(), ' ') + std::to_string(r);
    return s;
}

paramrec recordUnitforms(const std::string& caption, const std::string& text1 = "", float def = 0, float low = 0,
                float high = 0) {
    paramrec r;
    r.caption = caption;
    r.text1 = text1;
    r.defaultvalue = def;
    r.low = low;
    r.high = high;
    return r;
}

// Saturation mole fraction of water at 25 C: 23.696 mmHg / 760.
constexpr double kWater25 = 0.0311784;

class UnitForms : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(session.databases.params.open(dir.path()));
        auto& db = session.databases.params;
        for (int r = 1; r <= 20; ++r) db.write(r, recordUnitforms("caption " + std::to_string(r), "help of " + std::to_string(r), 2, 1, 3));
        // Position 8 of the condenser's list names no record.
        db.write(418, recordUnitforms("condenser", paramlistUnitforms({1, 2, 3, 4, 5, 6, 7, 0, 9, 10, 11, 12, 13})));
        db.write(417, recordUnitforms("packed air system", paramlistUnitforms({1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19})));
        session.project.unitcount = 9;
        session.calc.curcompound.name = "benzene";
        session.calc.curcompound.mw = 78;
    }

    unitrec& addunit(int k, int type) {
        unitrec& u = session.project.units[static_cast<std::size_t>(k)];
        u.type = static_cast<std::uint8_t>(type);
        u.name = "unit " + std::to_string(k);
        u.stat1 = 1;
        return u;
    }
    resultrec& result(int k) { return session.calc.unitresults[static_cast<std::size_t>(k)]; }
    // The results set by hand stand for a calculation of the current
    // compound on the project as it is now.
    void markcalculated() {
        session.calc.resultcompound = session.calc.curcompound;
        markresultsfresh(session.project, session.calc);
    }
    double& element(int i) { return session.calc.parmlist[static_cast<std::size_t>(i)]; }
    double& slot(int i) { return session.calc.resultlist[static_cast<std::size_t>(i)]; }

    tarven::testing::TempDir dir;
    platform::HeadlessPlatform headless;
    Session session{headless.platform()};
};

// ---- condenser ----

class CondenserForms : public UnitForms {
protected:
    void SetUp() override {
        UnitForms::SetUp();
        unitrec& u = addunit(6, 18);
        u.leng = 1;
        u.rad = 30;
        u.cmr = 4;
        u.cmarea = 0.5f;
        u.uvent = 8;
        u.csecth = 0.9f;
        u.csectl = 10;
        u.depth = 11;
        u.dp = 15;
        u.rsv5 = 2;
        u.pH = 7;
        addunit(7, 18).rad = 99;
    }
    std::unique_ptr<CondenserForm> open(int unit = 6) {
        CondenserProcedures p;
        p.condensermodel = [this](Engine&, std::int16_t& u) {
            runs.push_back({u, element(5), element(9), element(22)});
            slot(172) = 0.00123;
            slot(178) = 40;
            slot(180) = 0.25;
        };
        p.ventinflow = [this](Engine&, std::int16_t u) {
            ventcalls.push_back(u);
            resultrec& r = result(u);
            r.gmup = gas.gmup;
            r.gmwaterin = gas.water;
            r.gmdryin = gas.dry;
            r.yup = gas.yup;
            r.gastempin = gas.temp;
        };
        // The gas the doubles bring stands for that of a calculation of
        // the project as it is.
        markcalculated();
        auto f = std::make_unique<CondenserForm>(session, unit, p);
        f->load();
        return f;
    }
    struct Run {
        int unit;
        double e5, e9, e22;
    };
    struct Gas {
        float gmup = 0, water = 0, dry = 0, yup = 0, temp = 25;
    } gas;
    std::vector<Run> runs;
    std::vector<int> ventcalls;
};

TEST_F(CondenserForms, LoadShowsTheGasArrivingThroughTheVentLinks) {
    struct Case {
        const char* what;
        Gas gas;
        double box4, box5, box9, box10, box11;
    };
    const Case cases[] = {
        // No vent link: saturated, and the non-condensable share 1 - x_s.
        {"no vent link", {0, 0, 0, 0, 25}, 25, 100, 1 - kWater25, 0, 0},
        // 2 mol/s, a quarter of it water, at 40 C where x_s = 0.0746041.
        {"vent gas at 40 C", {2, 0.5f, 1.5f, 1e-4f, 40}, 40, 335.1021, 0.75, 2, 100},
        {"gas at the boil", {0, 0, 0, 0, 120}, 100, 100, 0, 0, 0},
        // Just below the boil x_s is taken as 1: nothing is left to be non-condensable.
        {"gas at 99.9 C", {0, 0, 0, 0, 99.9f}, 99.9, 100, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        gas = c.gas;
        runs.clear();
        auto f = open();
        EXPECT_NEAR(leadingnumber(f->text1[4]), c.box4, 1e-3);
        EXPECT_NEAR(leadingnumber(f->text1[5]), c.box5, 2e-3);
        EXPECT_NEAR(leadingnumber(f->text1[9]), c.box9, 1e-5);
        EXPECT_GE(leadingnumber(f->text1[9]), 0);
        EXPECT_NEAR(leadingnumber(f->text1[10]), c.box10, 1e-6);
        EXPECT_NEAR(leadingnumber(f->text1[11]), c.box11, 1e-3);
        // The model ran once, after Load, with the water fraction 1 - box 9.
        ASSERT_EQ(runs.size(), 1u);
        EXPECT_EQ(runs[0].e22, 1);
        EXPECT_NEAR(runs[0].e5, 1 - c.box9, 1e-5);
        EXPECT_EQ(f->worklist().element(22), 0);
    }
}

TEST_F(CondenserForms, CaptionsComeFromTheTypesListAndResultsFromTheModel) {
    auto f = open();
    EXPECT_EQ(f->caption, "Condenser, one stage equilibrium  unit  6");
    EXPECT_EQ(f->label14.substr(0, 7), "benzene");
    EXPECT_EQ(f->label1[2], "caption 2");
    EXPECT_EQ(f->label1[13], "caption 13");
    EXPECT_EQ(f->label1[8], "Label4") << "a position without a record keeps its design caption";
    EXPECT_EQ(f->text1[1], "unit 6"); // the name without its field's filling
    EXPECT_EQ(f->text1[3], " 30");
    EXPECT_EQ(f->label2gas, "y = 0.0012\ngas flow = 40 l/s\ncomp. fract. remain = 0.75\n");
}

TEST_F(CondenserForms, HumidityTypedSetsTheNonCondensableShareAndRerunsTheModel) {
    auto f = open();
    runs.clear();
    f->settext(5, "50");
    EXPECT_NEAR(leadingnumber(f->text1[9]), 1 - 0.5 * kWater25, 1e-5);
    // Twice for the change of box 9 it causes, twice for box 5 itself.
    ASSERT_EQ(runs.size(), 4u);
    for (const Run& r : runs) {
        EXPECT_EQ(r.unit, 6);
        EXPECT_NEAR(r.e5, 0.5 * kWater25, 1e-5) << "the model gets the water fraction";
        EXPECT_NEAR(r.e9, 1 - 0.5 * kWater25, 1e-5);
    }
    EXPECT_EQ(f->worklist().element(5), 50) << "the humidity is back after the runs";
}

TEST_F(CondenserForms, GasLabelTakesTheEnteringGasTemperature) {
    gas = {2, 0.5f, 1.5f, 0, 40};
    auto f = open();
    // 2 mol/s x 22.4 x 313 / 273.
    EXPECT_EQ(f->label4, "Gas (L/s) =" + fmtnum(51.364103));
    EXPECT_EQ(f->label4.substr(0, 17), "Gas (L/s) =51.364");
}

TEST_F(CondenserForms, ExitStoresTheParametersIntoItsOwnUnitAndNotTheGasValues) {
    gas = {2, 0.5f, 1.5f, 1e-4f, 40};
    auto f = open();
    session.window.selectedunit = 7; // another unit is selected meanwhile
    f->settext(3, "35");
    f->settext(4, "77");
    f->settext(9, "0.5");
    f->settext(10, "9");
    f->settext(11, "5");
    f->settext(12, "18");
    f->text1[1] = "condenser A";
    for (const Run& r : runs) EXPECT_EQ(r.unit, 6);
    f->exit();
    const unitrec& u = session.project.units[6];
    EXPECT_EQ(u.rad, 35);
    EXPECT_EQ(u.dp, 18);
    EXPECT_EQ(u.pH, 7);
    EXPECT_EQ(u.name.str(), "condenser A       ");
    EXPECT_EQ(u.cmr, 4) << "box 4";
    EXPECT_FLOAT_EQ(u.csecth, 0.9f) << "box 9";
    EXPECT_EQ(u.csectl, 10) << "box 10";
    EXPECT_EQ(u.depth, 11) << "box 11";
    EXPECT_EQ(session.project.units[7].rad, 99);
    EXPECT_EQ(session.project.units[7].name.str(), "unit 7            ");
    // Reopened, the gas values come from the vent inflow again.
    auto again = open();
    EXPECT_EQ(leadingnumber(again->text1[10]), 2);
    EXPECT_EQ(leadingnumber(again->text1[9]), 0.75);
    EXPECT_EQ(leadingnumber(again->text1[3]), 35);
}

// ---- air stripper ----

class AirStripForms : public UnitForms {
protected:
    void SetUp() override {
        UnitForms::SetUp();
        unitrec& u = addunit(5, 17);
        u.leng = 20;     // 2 inlet T
        u.rad = 2.5f;    // 3 packing diameter
        u.cmr = 0.1f;    // 4 holdup
        u.cmdrop = 0.5f; // 5 porosity
        u.cmarea = 0.2f; // 6 biomass thickness
        u.vent = 2;      // 7 packing depth
        u.rsv6 = 1;      // 14 bed diameter
        u.rsv1 = 0;      // 15 recycle
        u.wflow = 10;    // L/s
        result(5).cin = 0.5f;
        result(5).gmup = 2;
        result(5).gastempin = 20;
        result(5).yup = 2e-6f;
    }
    std::unique_ptr<AirStripForm> open(int unit = 5) {
        AirStripProcedures p;
        p.packedbedmodel = [this](Engine& e, std::int16_t& u, double water, double conc, double y, double& gasflow) {
            const resultrec& r = e.calc.unitresults[static_cast<std::size_t>(u)];
            beds.push_back({u, water, conc, y, gasflow, static_cast<float>(r.yup), static_cast<float>(r.cin)});
            if (gasflow == 0) gasflow = 0.3;
            slot(179) = 1e-6;
            slot(181) = 0.25;
            slot(178) = 2e-5;
            slot(180) = 0.5;
        };
        p.compoundprops = [](Session&, double, double, double& dl, double& hl) {
            dl = 1e-5;
            hl = 0.005;
        };
        p.klpacking = [this](double d, double& v, double&, double& kl) {
            films.push_back({d, v});
            kl = klvalue;
        };
        p.kgpacking = [this](double d, double e, double g, double& kg) {
            films.push_back({d, e, g});
            kg = 0.5;
        };
        procedures = std::make_unique<AirStripProcedures>(p);
        auto f = std::make_unique<AirStripForm>(session, unit, p);
        markcalculated();
        f->load();
        return f;
    }
    struct Bed {
        int unit;
        double water, conc, y, gas;
        // What the unit's results held for the bed: the compound in the
        // entering gas and the load in the water.
        float yup, cin;
    };
    std::vector<Bed> beds;
    std::unique_ptr<AirStripProcedures> procedures; // those of the last open
    std::vector<std::vector<double>> films;
    double klvalue = 0.01;
};

TEST_F(AirStripForms, LoadShowsTheUnitsInletsAndRunsTheBed) {
    auto f = open();
    EXPECT_EQ(f->caption, formatmask(5, "####  ") + "packed air system  benzene");
    EXPECT_EQ(f->label1[14], "caption 14");
    EXPECT_EQ(f->label1[19], "caption 19");
    EXPECT_EQ(leadingnumber(f->text4), 0.01);
    EXPECT_EQ(leadingnumber(f->text2), 50) << "0.5 g/s in 0.01 m3/s";
    EXPECT_NEAR(leadingnumber(f->text3), 2, 1e-6);
    // G = 2 mol/s x 0.0224 x 293 / 273.
    EXPECT_EQ(f->text1[8], formatmask(2 * 0.0224 * 293.0 / 273, "###.#####"));
    ASSERT_FALSE(beds.empty());
    const Bed& last = beds.back();
    EXPECT_EQ(last.unit, 5);
    EXPECT_EQ(last.water, 0.01);
    EXPECT_EQ(last.conc, 50);
    EXPECT_NEAR(last.y, 2e-6, 1e-12);
    // ppmw of x = 1e-6 for M = 78: 1e6 x 78e-6 / (78e-6 + 18 (1 - 1e-6)).
    EXPECT_EQ(f->label4, formatmask(78.0 / (78e-6 + 18 * (1 - 1e-6)), "#.### E+00 ppmw"));
    EXPECT_EQ(f->label4.substr(0, 5), "4.333");
    EXPECT_EQ(f->label6, formatmask(20.0, "#.#### E+00 ppmv") + "\n" + formatmask(0.5, "#.####") + " fremoval");
    // Thickness 0.2 mm, porosity 0.5, d 2.5 cm: 1000 x 0.5 x 6 x 0.02 / 2.5 g/L.
    EXPECT_EQ(leadingnumber(f->text1[13]), 24);
    EXPECT_EQ(f->worklist().element(13), 24);
}

TEST_F(AirStripForms, WithoutWaterTheBedDoesNotRun) {
    session.project.units[5].wflow = 0;
    auto f = open();
    EXPECT_EQ(leadingnumber(f->text4), 0);
    EXPECT_EQ(f->text4, " 0");
    EXPECT_EQ(f->text2, " 0");
    EXPECT_TRUE(beds.empty());
    EXPECT_EQ(f->label4, "");
    EXPECT_EQ(f->label6, "");
    // " update" writes only the area per volume: (1 - 0.5) x 600 / 2.5.
    f->label10 = "earlier";
    f->update();
    EXPECT_EQ(f->label15, "area per volume (m2/m3)= " + fmtnum(120.0) + "\n");
    EXPECT_EQ(f->label10, "earlier");
}

TEST_F(AirStripForms, BiomassEstimateTakesADiameterOfOneWhenNoneIsGiven) {
    auto f = open();
    f->settext(3, "0");
    f->settext(6, "0.4");
    EXPECT_EQ(f->worklist().element(3), 1);
    EXPECT_EQ(f->text1[3], "0");
    EXPECT_EQ(leadingnumber(f->text1[13]), 120); // 1000 x 0.5 x 6 x 0.04 / 1
    // A diameter that is not a number ("2abc", after the "2" it began with)
    // gives no estimate: box 13 keeps what it showed.
    f->settext(3, "2");
    f->settext(3, "2abc");
    f->settext(6, "0.2");
    EXPECT_EQ(leadingnumber(f->text1[13]), 120);
}

// The bed runs on what the boxes hold and on the results the window shows:
// an inlet gas of 0 ppmv typed is none, not the unit's last figure; and
// once the project changed after its calculation (the window opened on
// results no longer the project's), on none of the compound's figures.
TEST_F(AirStripForms, TheBedRunsOnTheBoxesAndTheResultsShown) {
    auto f = open();
    f->settext3("0");
    ASSERT_FALSE(beds.empty());
    EXPECT_EQ(beds.back().y, 0);
    EXPECT_EQ(beds.back().yup, 0);
    EXPECT_EQ(beds.back().cin, 0.5f);
    EXPECT_EQ(result(5).yup, 2e-6f) << "the window's run is left in the window";

    session.project.units[5].depth = 4;
    auto g = std::make_unique<AirStripForm>(session, 5, AirStripProcedures(*procedures));
    g->load();
    EXPECT_NE(g->calculated(), "");
    beds.clear();
    g->settext4("0.02");
    g->settext2("30");
    ASSERT_FALSE(beds.empty());
    for (const Bed& b : beds) {
        EXPECT_EQ(b.cin, 0);
        EXPECT_EQ(b.yup, 0);
    }
    EXPECT_EQ(result(5).cin, 0.5f) << "the results stay as they were";
}

TEST_F(AirStripForms, ZeroGasFlowLetsTheModelFillIt) {
    auto f = open();
    f->settext(8, "0");
    f->settext2("60");
    EXPECT_EQ(beds.back().gas, 0);
    EXPECT_EQ(f->worklist().element(8), 0.3);
}

TEST_F(AirStripForms, MassTransferEstimateAndItsGuards) {
    auto f = open();
    f->settext(8, "0.05");
    films.clear();
    f->update();
    // rho = (273 / 0.0224) / 293, Ng = 0.05 rho, A = pi / 4, L = W, Nl = 1e6 W / 18.
    const double A = 3.141592 / 4;
    const double Fl = 18 * (1e6 * 0.01 / 18 / A) / 10000;
    const double Fg = ((273 / 0.0224) / 293 * 0.05 / A) / 10000;
    ASSERT_EQ(films.size(), 2u);
    EXPECT_NEAR(films[0][1], Fl, 1e-9);
    EXPECT_NEAR(films[1][1], 0.4, 1e-12) << "void fraction porosity - holdup";
    EXPECT_NEAR(films[1][2], Fg, 1e-12);
    // K = 1 / (1/0.01 + 1/(40.9 x 0.005 x 0.5)) = 0.0091091, s = 1.2 1/cm, k = s K / 0.1.
    const std::string lines = "area per volume (m2/m3)= " + fmtnum(120.0) + "\nG/L (m3/m3)= " + fmtnum(5.0) + "\n";
    const std::string expected = lines + "est. mass transfer (1/s)= " + formatmask(0.109309, "##.###");
    EXPECT_EQ(f->label15, expected);
    EXPECT_EQ(formatmask(0.109309, "##.###"), ".109");
    EXPECT_EQ(f->label10, fmtnum(20.0));

    // No holdup, or a film that passes nothing: no estimate, never inf or NaN.
    f->settext(4, "0");
    f->update();
    EXPECT_EQ(f->label15, lines);
    f->settext(4, "0.1");
    klvalue = 0;
    f->update();
    EXPECT_EQ(f->label15.find("est."), std::string::npos);
}

TEST_F(AirStripForms, HelpLineAndSaveGoToTheOpenedUnit) {
    auto f = open();
    f->gotfocus(3);
    EXPECT_EQ(f->label9.substr(0, 9), "help of 3");
    EXPECT_EQ(f->label9.substr(60), "\n 3> 2> 1");
    session.window.selectedunit = 6;
    f->settext(7, "4.5");
    f->text1[1] = "renamed";
    f->exit();
    EXPECT_EQ(session.project.units[5].vent, 4.5f);
    EXPECT_EQ(session.project.units[5].rsv5, 24.0f);
    EXPECT_EQ(session.project.units[5].name.str(), "unit 5            ") << "the name is not stored";
}

// ---- steam stripper ----

class StripperForms : public UnitForms {
protected:
    void SetUp() override {
        UnitForms::SetUp();
        unitrec& u = addunit(4, 19);
        u.leng = 1;      // 2 efficiency
        u.rad = 90;      // 3 feed T
        u.cmr = 0.2f;    // 4 steam ratio
        u.cmarea = 10;   // 6 stages
        u.csecth = 14.7f; // 9 column psia
        u.csectl = 0.02f; // 10 dissolved gas
        u.rsv6 = 0.1f;   // 14
        u.pH = 6.5f;
        u.wflow = 2;
        u.twastef = 1.5f;
        result(4).cin = 0.004f;
        result(4).uwflow = 2;
        result(4).gmvent = 0.25f;
        addunit(8, 19).rad = 55;
    }
    std::unique_ptr<SteamStripperForm> open(int unit = 4) {
        StripperProcedures p;
        p.stripperconditions = [this](Engine&, std::int16_t&) { element(13) = 3; };
        p.steamstrippermodel = [this](Engine&, std::int16_t& u) {
            models.push_back({u, element(2), element(12), element(19)});
            element(14) += 100;
            element(17) = 99.5;
            slot(173) = element(2) == 1 ? 3.6 : 10;
            slot(176) = 0.5;
            slot(181) = 0.75;
            slot(196) = 0.25;
            slot(197) = 0.5;
        };
        p.henryunifac = [this](Engine&, double T, double& K, std::string&) {
            temps.push_back(T);
            K = henryK;
        };
        p.phadjust = [](Engine&, double& K, double) { K /= 2; };
        auto f = std::make_unique<SteamStripperForm>(session, unit, p);
        markcalculated();
        f->load();
        return f;
    }
    struct Model {
        int unit;
        double e2, e12, e19;
    };
    std::vector<Model> models;
    std::vector<double> temps;
    double henryK = 2;
};

TEST_F(StripperForms, ColumnTemperatureFollowsTheSteamTable) {
    struct Case {
        float psia;
        double temp;
    };
    // Table points (0.088, 0), (0.178, 10), ..., (4.74, 71), (11.5, 93),
    // (14.7, 100), (20.8, 110); 8.12 psia lies halfway between 4.74 and 11.5;
    // below 0.088 the first segment goes on: (0.05 - 0.088) x 10 / 0.09.
    for (const Case& c : {Case{50, 110}, Case{14.7f, 100}, Case{1.27f, 43}, Case{8.12f, 82}, Case{0.05f, -4.2222}}) {
        session.project.units[4].csecth = c.psia;
        temps.clear();
        auto f = open();
        ASSERT_EQ(f->label15.substr(0, 5), "temp ");
        EXPECT_NEAR(leadingnumber(f->label15.substr(5)), c.temp, 0.006) << c.psia << " " << f->label15;
        EXPECT_EQ(f->label15.substr(f->label15.size() - 2), " C");
        ASSERT_FALSE(temps.empty());
        EXPECT_NEAR(temps.back(), c.temp, 0.001);
    }
}

TEST_F(StripperForms, LoadFillsTheBoxesAndTheResults) {
    auto f = open();
    EXPECT_EQ(f->caption, "Continuous Steam Stripper unit  4");
    EXPECT_TRUE(f->option1);
    EXPECT_FALSE(f->option2);
    EXPECT_FALSE(f->label16visible);
    EXPECT_EQ(leadingnumber(f->text1[12]), 2) << "0.004 g/s in 2 L/s: 2 ppmw";
    EXPECT_EQ(f->text1[19], " 6.5") << "the stored pH";
    EXPECT_EQ(leadingnumber(f->text1[13]), 2);
    EXPECT_EQ(f->label21, "theo. trays=3.6");
    EXPECT_EQ(f->label13, "0.75");
    EXPECT_EQ(f->label22, "Go/L= 0.25");
    EXPECT_EQ(f->label11, "6");
    EXPECT_EQ(f->label4, "0.5"); // 2 x 0.25
    EXPECT_EQ(f->label23, "Lo/L= 1.5");
    EXPECT_EQ(f->label27, "c g/s=0.003"); // 0.002 x 2 x 0.75
    EXPECT_EQ(f->label28, "all m/s=0.25");
    EXPECT_EQ(f->label32, "nc m/s=0.001639"); // 0.02 x 0.002 / 0.0244 = 0.00163934
    EXPECT_EQ(f->label20, "0.5");
    // The calculation's current unit is left as it was.
    EXPECT_EQ(session.calc.currentunit, 0);
    // Eff.Steam after Load uses the Go/L of the run whose figures show (the
    // fixture's model adds 100 to element 14 on each run: 100.1):
    // 0.2 - (100.1 - 90) x 9 / 5 / 1000 = 0.18182.
    EXPECT_EQ(f->label6, "Eff.Steam=0.1818");
    // After a typed change, the Go/L of the run the change caused (the
    // fixture's model adds 100 to element 14 on each run, the Load's and
    // the change's: 200.1): 0.3 - (200.1 - 90) x 9 / 5 / 1000 = 0.10182.
    f->settext(4, "0.3");
    EXPECT_EQ(f->label6, "Eff.Steam=0.1018");
    EXPECT_GT(f->worklist().element(14), 200);
}

// A K below the box's two decimals shows in exponent form and reads back
// as itself: "####.##" showed 0.004 as "0", which the box then took for a
// K of 0.
TEST_F(StripperForms, ASmallKReadsBackWholeAndATypedKIsReplaced) {
    henryK = 0.004;
    auto f = open();
    EXPECT_EQ(f->text1[13], "4E-03");
    EXPECT_DOUBLE_EQ(f->worklist().element(13), 0.004);
    henryK = 1.5;
    f->settext(13, "77");
    EXPECT_EQ(leadingnumber(f->text1[13]), 1.5);
}

TEST_F(StripperForms, EfficiencyOptionChangesTheTrays) {
    auto f = open();
    const std::string with = f->label21;
    f->option2click();
    EXPECT_EQ(f->worklist().element(2), 0);
    EXPECT_EQ(models.back().e2, 0);
    EXPECT_NE(f->label21, with);
    EXPECT_EQ(f->label21, "theo. trays=10");
    f->option1click();
    EXPECT_EQ(f->label21, with);
}

TEST_F(StripperForms, PhReachesTheModelWhileBoxThirteenShowsTheUnadjustedK) {
    auto f = open();
    f->settext(19, "7");
    EXPECT_EQ(models.back().e19, 7);
    EXPECT_EQ(leadingnumber(f->text1[13]), 2) << "not the halved K";
}

TEST_F(StripperForms, UnitWithoutFlowAfterRecycle) {
    result(4).uwflow = 0;
    auto f = open();
    EXPECT_EQ(leadingnumber(f->text1[12]), 0);
    EXPECT_EQ(f->worklist().element(12), 0);
    EXPECT_EQ(models.back().e12, 0);
    EXPECT_EQ(f->label4, "0");
    EXPECT_EQ(f->label11, "0");
    EXPECT_EQ(f->label27, "c g/s=0");
}

TEST_F(StripperForms, ExitStoresIntoItsOwnUnitButNotFeedOrK) {
    auto f = open();
    session.window.selectedunit = 8;
    f->settext(3, "85");
    f->settext(11, "33");
    f->settext(12, "9");
    f->text1[1] = "column";
    f->exit();
    const unitrec& u = session.project.units[4];
    EXPECT_EQ(u.rad, 85);
    EXPECT_EQ(u.depth, 33);
    EXPECT_FLOAT_EQ(u.pH, 6.5f);
    EXPECT_EQ(u.dp, 0) << "element 12 is not kept";
    EXPECT_EQ(u.rsv5, 0) << "element 13 is not kept";
    EXPECT_EQ(u.name.str(), "column            ");
    EXPECT_EQ(session.project.units[8].rad, 55);
    for (const Model& m : models) EXPECT_EQ(m.unit, 4);
}

// What a calculation between the form's events leaves in the shared
// working list, current unit and scratch record (another unit's elements,
// as an Update leaves them) reaches neither the form's runs nor its store;
// and the form's events leave them as the calculation left them.
TEST_F(StripperForms, ACalculationBetweenItsEventsReachesNothingItRunsOrStores) {
    auto f = open();
    const unitrec stored = session.project.units[8];
    auto calculation = [this, &stored] {
        for (int i = 2; i <= 19; ++i) element(i) = 1000 + i;
        session.calc.currentunit = 8;
        session.calc.workunit = stored;
    };
    calculation();
    f->settext(4, "0.3");
    EXPECT_EQ(models.back().e2, 1) << "the form's efficiency option, not element 2 of the shared list";
    EXPECT_EQ(models.back().e19, 6.5f);
    for (int i = 2; i <= 19; ++i) EXPECT_EQ(element(i), 1000 + i) << i;
    EXPECT_EQ(session.calc.currentunit, 8);
    EXPECT_TRUE(session.calc.workunit == stored);
    calculation();
    ASSERT_TRUE(f->exit());
    const unitrec& u = session.project.units[4];
    EXPECT_FLOAT_EQ(u.rad, 90);
    EXPECT_FLOAT_EQ(u.cmr, 0.3f);
    EXPECT_FLOAT_EQ(u.cmarea, 10);
    EXPECT_FLOAT_EQ(u.csecth, 14.7f);
    EXPECT_FLOAT_EQ(u.csectl, 0.02f);
    EXPECT_FLOAT_EQ(u.pH, 6.5f);
    EXPECT_EQ(u.leng, 1);
    for (int i = 2; i <= 19; ++i) EXPECT_EQ(element(i), 1000 + i) << i;
    EXPECT_EQ(session.calc.currentunit, 8);
}

TEST_F(StripperForms, PropertyLookUpReadsTheOpenWindow) {
    // K at 100 C of 20, 10 actual trays; the window's tray V/L 0.5 gives L/V 2.
    session.calc.curcompound.k100 = 20;
    session.calc.propworklist.setNumber(64, 10);
    auto look = [&] {
        std::string value, label;
        propbycolumn(session, 25, 11, 0, value, label);
        EXPECT_EQ(label, "Steam fr");
        return value;
    };
    {
        auto f = open();
        EXPECT_EQ(session.compoundestimates.windows.stripper, f.get());
        // Efficiency 0.3 makes 3 stages: s = 2 / 20, A = 10^4, F = (10^4 - 10) / (10^4 - 1).
        EXPECT_EQ(look(), fmtnum(9990.0 / 9999.0));
        // One stage: A = (1/s)^2 = 100, F = (100 - 10) / 99.
        f->option2click();
        EXPECT_EQ(look(), fmtnum(90.0 / 99.0));
    }
    // Closed: one stage at L/V 10, s = 0.5, F = 2/3.
    EXPECT_EQ(session.compoundestimates.windows.stripper, nullptr);
    EXPECT_EQ(look(), fmtnum(2.0 / 3.0));
}

TEST(FractionMeasured, FromTheMolecularWeight) {
    struct Case {
        float mw;
        const char* text;
    };
    for (const Case& c : {Case{0, "NO MWT"}, Case{-5, "0.999"}, Case{99.9f, "0.999"}, Case{100, ".999"},
                          Case{120, ".6594"}, Case{150, ".15"}, Case{300, ".075"}, Case{450, "0.000"},
                          Case{600, "0.000"}}) {
        compoundrec r;
        r.mw = c.mw;
        EXPECT_EQ(CORR25D(r), c.text) << c.mw;
    }
}

} // namespace
