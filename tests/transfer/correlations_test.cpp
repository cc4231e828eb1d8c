// Surface, packing and trench mass-transfer coefficients. The expected numbers
// come from transfer_reference.py beside this file, which works them out from
// the published forms without the program's code.
#include "transfer/correlations.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace tarven;

namespace {

// Checks the film coefficients of surfaces, packings and trenches against fixed numbers, along
// with the report lines the functions write and the arguments they change. The surface and trench
// functions take a Report and add lines to it when printdetails is set. Those lines count from 1,
// and setting reportcount to 0 lets the same Report be filled afresh. Several tests start an
// output argument at -1, so a 0 found afterwards was written by the call.
std::vector<std::string> lines(const Report& r) {
    std::vector<std::string> out;
    for (long i = 1; i <= r.reportcount; ++i) out.push_back(r.line(i));
    return out;
}

Report detailed() {
    Report r;
    r.printdetails = 1;
    return r;
}

// About 4.115e-06, given when accepted inputs lead to no value; refused inputs give 1e-20 instead.
constexpr double kgFloor = 0.1 / 24300;

} // namespace

TEST(KgSurface, ModelsAndEdgeRows) {
    Report quiet;
    struct Case {
        double U, d, Dv;
        int model;
        double kg;
    };
    // Models 1, 2, 4 and 5 need a length and return 1e-20 at 0, while 3 and 6 carry on. Model 6
    // gives the same value even with U at 0, but a Dv of 0 is refused there too.
    const Case cases[] = {
        {447, 1000, 0.088, 1, 2.780495759e-05},
        {447, 1000, 0.088, 2, 3.429417773e-05},
        {447, 1000, 0.088, 3, 2.18674572e-05},
        {447, 0, 0.088, 3, 2.18674572e-05}, // the length is not used
        {447, 1000, 0.088, 4, 1.951755401e-05},
        {447, 1000, 0.088, 5, 1.586883436e-05},
        {447, 1000, 0.088, 6, 0.0002083333333},
        {0, 0, 0.088, 6, 0.0002083333333},
        // Early returns.
        {-1, 1000, 0.088, 3, 1e-20},
        {447, 1000, 0, 6, 1e-20},
        {447, 0, 0.088, 1, 1e-20},
        {447, 0, 0.088, 2, 1e-20},
        {447, 0, 0.088, 4, 1e-20},
        {447, 0, 0.088, 5, 1e-20},
        // A zero result, or no model, gives the floor.
        {0, 1000, 0.088, 4, kgFloor},
        {0, 1000, 0.088, 1, kgFloor},
        {447, 1000, 0.088, 0, kgFloor},
        {447, 1000, 0.088, 7, kgFloor},
    };
    for (const auto& c : cases)
        EXPECT_NEAR(kgsurface(quiet, c.U, c.d, c.Dv, c.model), c.kg, 1e-9 * c.kg)
            << "U " << c.U << " d " << c.d << " Dv " << c.Dv << " model " << c.model;
    // Still air over a surface: 0.001 x 100 / 24300, the floor itself.
    EXPECT_DOUBLE_EQ(kgsurface(quiet, 0, 1000, 0.088, 3), kgFloor);
    EXPECT_EQ(quiet.reportcount, 0);
}

TEST(KgSurface, ReportLines) {
    Report r = detailed();
    // The friction velocity is 447 x (6.1 + 0.63 x 4.47)^0.5 / 100 = 13.347 cm/s. The last line
    // prints 240 times the returned value: 2.18674572e-05 x 240 = 0.005248.
    kgsurface(r, 447, 1000, 0.088, 3);
    EXPECT_EQ(lines(r), (std::vector<std::string>{
                            "The Schmidt number is 1.70455.",
                            "The friction velocity is 13.347cm/s.",
                            "kg is estimated as 0.005248 m/s.  Model: 3",
                        }));
    r.reportcount = 0;
    kgsurface(r, 447, 1000, 0.088, 2);
    EXPECT_EQ(lines(r), (std::vector<std::string>{"kg is estimated as 0.008231 m/s.  Model: 2"}));
    // The floor of an unknown model is reported too; early returns are not.
    r.reportcount = 0;
    // The floor as printed: 0.1 / 24300 x 240 = 9.877e-04.
    kgsurface(r, 447, 1000, 0.088, 9);
    EXPECT_EQ(lines(r), (std::vector<std::string>{"kg is estimated as 9.877e-04 m/s.  Model: 9"}));
    r.reportcount = 0;
    kgsurface(r, -1, 1000, 0.088, 3);
    kgsurface(r, 447, 0, 0.088, 2);
    EXPECT_EQ(r.reportcount, 0);
}

TEST(KlModel, ModelsOfAStream) {
    Report r = detailed(); // only model 6 reports
    struct Case {
        double U, h;
        int model;
        double seventh, eighth, kl;
    };
    // Water at 30 cm/s, 20 cm deep, Dl 1e-5, 25 C.
    const Case cases[] = {
        {30, 20, 1, 0, 0, -6.952135296e-05},
        {30, 20, 2, 0, 0, 9.562756575e-05},
        {30, 20, 3, 0, 0, 0.0003155000993},
        {30, 20, 4, 0, 0, 0.000333404668},
        {447, 20, 5, 0, 0, 3.568276882e-05},  // wind: u* 13.3, below 30
        {1500, 20, 5, 0, 0, 0.0003599103634}, // u* 56.1, above 30
        {30, 20, 7, 0, 3, 1.028434768e-06},
        {30, 20, 8, 0.002, 0, 4.873725134e-05},
        {30, 20, 9, 0, 0, 0.0001880140157},  // smooth-wall u* of 15 cm/s over 20 cm: 0.7927
        {30, 20, 10, 0, 0, 0.0001050896098},
        {30, 20, 11, 0.002, 0, 0.0004476685748},
        {30, 20, 12, 0, 0, 0},
        {30, 20, 0, 0, 0, 0},
    };
    for (const auto& c : cases) {
        double s = c.seventh, e = c.eighth;
        // Model 1 comes out negative here and is returned as it is, hence the absolute value in
        // the tolerance. Rows that expect 0 get a tolerance of 0 and must match exactly.
        EXPECT_NEAR(klmodel(r, c.U, c.h, 1e-5, 25, c.model, s, e), c.kl, 1e-9 * std::abs(c.kl))
            << "model " << c.model;
    }
    EXPECT_EQ(r.reportcount, 0);
}

TEST(KlModel, BadInputsGiveTheFloorForEveryModel) {
    Report r = detailed();
    for (int model = 1; model <= 11; ++model) {
        // Values that a write-back would change: models 8 and 11 replace a seventh argument of 0,
        // and models 9 and 10 set the eighth to 0. Finding both untouched shows that the inputs
        // are checked first.
        double s = 0, e = 3;
        EXPECT_EQ(klmodel(r, 30, -1, 1e-5, 25, model, s, e), 1e-20) << model;
        EXPECT_EQ(klmodel(r, 30, 0, 1e-5, 25, model, s, e), 1e-20) << model;
        EXPECT_EQ(klmodel(r, 30, 20, 0, 25, model, s, e), 1e-20) << model;
        EXPECT_EQ(klmodel(r, -1, 20, 1e-5, 25, model, s, e), 1e-20) << model;
        // Nothing is written back on the way out.
        EXPECT_EQ(s, 0.0);
        EXPECT_EQ(e, 3.0);
    }
    EXPECT_EQ(r.reportcount, 0);
}

TEST(KlModel, WriteBacksOfTheSeventhAndEighthArguments) {
    Report r;
    for (int model : {8, 11}) {
        double s = 0, e = 5;
        // A seventh argument of 0 stands for 0.002, and this same call already uses it: passing
        // 0.002 below gives exactly the same kl.
        const double kl = klmodel(r, 30, 20, 1e-5, 25, model, s, e);
        EXPECT_EQ(s, 0.002) << model;
        EXPECT_EQ(e, 5.0) << model;
        double given = 0.002, e2 = 5;
        EXPECT_EQ(klmodel(r, 30, 20, 1e-5, 25, model, given, e2), kl) << model;
        given = 0.01;
        klmodel(r, 30, 20, 1e-5, 25, model, given, e2);
        EXPECT_EQ(given, 0.01) << model;
    }
    for (int model : {9, 10}) {
        double s = 0.3, e = 5;
        klmodel(r, 30, 20, 1e-5, 25, model, s, e);
        EXPECT_EQ(e, 0.0) << model;
        EXPECT_EQ(s, 0.3) << model;
    }
    // Model 7 without its eighth argument has no value (and no infinity).
    double s = 0, e = 0;
    EXPECT_EQ(klmodel(r, 30, 20, 1e-5, 25, 7, s, e), 0.0);
    // A still stream has no friction velocity: models 9 and 10 stay finite.
    e = 0;
    // A speed of 0 passes the input check, which refuses only speeds below 0, so the models
    // themselves must cope with it.
    EXPECT_EQ(klmodel(r, 0, 20, 1e-5, 25, 9, s, e), 0.0);
    // What remains without any speed is 1e-6 m/s, brought to the returned unit by 100 / 18:
    // 5.556e-06.
    EXPECT_NEAR(klmodel(r, 0, 20, 1e-5, 25, 10, s, e), 1e-6 * 100 / 18, 1e-18);
}

TEST(KlModel, QuiescentWindShearSurface) {
    struct Case {
        double U, fd, kl;
        std::vector<std::string> report;
    };
    // The rows lie close to the points where the form changes. From 325 cm/s the ratio of fetch to
    // depth counts; between 51.12 and 51.11 kl falls by 0.1 percent for a change of 0.02 percent
    // in the ratio; and at 13.999 the Mackay and Yeun form has taken over. The report converts the
    // returned value to m/s by 18 / 100: 1.721161119e-05 x 0.18 = 3.098e-06.
    const Case cases[] = {
        {324, 100, 1.721161119e-05,
         {"________Quiescent wind shear surface___Springer_", "The speed is 324. cm/s.",
          "kl is estimated as 3.098e-06 m/s."}},
        {325, 51.12, 1.70745916e-05,
         {"________Quiescent wind shear surface___Springer_", "The fetch to depth ratio is 51.12.",
          "kl is estimated as 3.073e-06 m/s."}},
        {325, 51.11, 1.70576903e-05,
         {"________Quiescent wind shear surface___Springer_", "The fetch to depth ratio is 51.11.",
          "kl is estimated as 3.07e-06 m/s."}},
        {325, 13.999, 1.908730854e-05,
         {"________Quiescent wind shear surface___Springer_",
          "Springer correlation does not apply, use Mackay and Yeun (1983).",
          "The friction velocity is 9.277cm/s.", "The Schmidt number is 1000..",
          "kl is estimated as 3.436e-06 m/s."}},
        // u* = 500 (6.1 + 3.15)^0.5 / 100 = 15.2 cm/s: the low-friction form. (The
        // Schmidt number 1000 is written "1000." and then its full stop.)
        {500, 10, 4.569533284e-05,
         {"________Quiescent wind shear surface___Springer_",
          "Springer correlation does not apply, use Mackay and Yeun (1983).",
          "The friction velocity is 15.207cm/s.", "The Schmidt number is 1000..",
          "kl is estimated as 8.225e-06 m/s."}},
        // u* 86.5 cm/s: the high-friction form.
        {2000, 5, 0.0005236730818,
         {"________Quiescent wind shear surface___Springer_",
          "Springer correlation does not apply, use Mackay and Yeun (1983).",
          "The friction velocity is 86.487cm/s.", "The Schmidt number is 1000..",
          "kl is estimated as 9.426e-05 m/s."}},
    };
    for (const auto& c : cases) {
        Report r = detailed();
        double s = 0, e = 0;
        EXPECT_NEAR(klmodel(r, c.U, c.fd, 1e-5, 25, 6, s, e), c.kl, 1e-9 * c.kl) << c.U << " " << c.fd;
        EXPECT_EQ(lines(r), c.report) << c.U << " " << c.fd;
        Report quiet;
        klmodel(quiet, c.U, c.fd, 1e-5, 25, 6, s, e);
        EXPECT_EQ(quiet.reportcount, 0);
    }
    // Below 325 cm/s the fetch does not matter.
    Report r;
    double s = 0, e = 0;
    // At 325 cm/s and above, a ratio of 1 would call for the Mackay and Yeun form and 1000 would
    // not, so equal results show that the speed decides first.
    EXPECT_EQ(klmodel(r, 324, 1, 1e-5, 25, 6, s, e), klmodel(r, 324, 1000, 1e-5, 25, 6, s, e));
}

TEST(Packing, GasFilm) {
    double kg = -1;
    kgpacking(5, 0.7, 0.01, kg);
    EXPECT_NEAR(kg, 4.830816746, 1e-8);
    struct Case {
        double d, e, G;
    };
    // No flux, no packing size, no packing at all: no film (never inf or NaN).
    for (const Case& c : {Case{5, 0.7, 0}, Case{0, 0.7, 0.01}, Case{5, 1, 0.01}, Case{0, 1, 0.01}}) {
        // Put back to -1 so that the 0 of the previous row cannot pass for this one's.
        kg = -1;
        kgpacking(c.d, c.e, c.G, kg);
        EXPECT_EQ(kg, 0.0) << c.d << " " << c.e << " " << c.G;
    }
}

TEST(Packing, LiquidFilmAndItsWriteBacks) {
    double v = 0.5, Dl = 1e-5, kl = -1;
    klpacking(5, v, Dl, kl);
    EXPECT_NEAR(kl, 0.01904481337, 1e-10);

    v = -0.5;
    Dl = 0;
    double kl2 = -1;
    // A negative v is made positive and a Dl of 0 becomes 1e-5 before the coefficient is worked
    // out, which is why kl2 equals kl exactly.
    klpacking(5, v, Dl, kl2);
    EXPECT_EQ(v, 0.5);
    EXPECT_EQ(Dl, 1e-5);
    EXPECT_EQ(kl2, kl);

    v = -0.5;
    Dl = 0;
    // Without a packing size there is no film, yet v and Dl are still corrected; klmodel, by
    // contrast, leaves its arguments alone when it refuses an input.
    klpacking(0, v, Dl, kl2);
    EXPECT_EQ(kl2, 0.0);
    EXPECT_EQ(v, 0.5);
    EXPECT_EQ(Dl, 1e-5);
}

TEST(Trench, OwensReaerationAndItsReport) {
    Report r = detailed();
    double kl = -1;
    // 20000 cm3/s through 20 x 50 cm is 20 cm/s, and 20 / 30.48 = 0.65617, so depth and velocity
    // print the same number. Then 21.6 x 0.65617^0.67 / 0.65617^0.85 x 0.5402 = 12.59 ft/day, or
    // 12.59 x 0.3048 / 86400 = 4.441e-05 m/s. This kl is already in m/s and is printed unscaled,
    // unlike klmodel's.
    trenchkl(r, 20000, 20, 50, 1e-5, kl);
    EXPECT_NEAR(kl, 4.440687896e-05, 1e-14);
    EXPECT_EQ(lines(r), (std::vector<std::string>{
                            "Trench model for mass transfer from a surface.",
                            " The effective depth of water flow (h) is 0.65617 ft.",
                            " The water flow rate is 2.e+04 cm3/s.",
                            " The velocity of the flow (v)is 0.65617 ft/s.",
                            " The width of the unit is 50. cm.",
                            " The oxygen diffusion coefficient (ratio) adjustment factor is 0.5402.",
                            " reareation constant(ft/day) = 21.6 * v ^ 0.67 / h ^ 0.85 * Ratio",
                            " The liquid phase mass transfer coefficient from surface is 4.441e-05 m/s.",
                        }));
}

TEST(Trench, NoWidthDepthOrForwardFlowGivesZero) {
    Report r = detailed();
    double kl = -1;
    // With no width there is no cross-section to divide the flow by, so the velocity is taken as 0
    // and v^0.67 brings the coefficient to 0. The report is still written in full.
    trenchkl(r, 20000, 20, 0, 1e-5, kl);
    EXPECT_EQ(kl, 0.0);
    EXPECT_EQ(lines(r), (std::vector<std::string>{
                            "Trench model for mass transfer from a surface.",
                            " The effective depth of water flow (h) is 0.65617 ft.",
                            " The water flow rate is 2.e+04 cm3/s.",
                            " The velocity of the flow (v)is 0. ft/s.",
                            " The width of the unit is 0. cm.",
                            " The oxygen diffusion coefficient (ratio) adjustment factor is 0.5402.",
                            " reareation constant(ft/day) = 21.6 * v ^ 0.67 / h ^ 0.85 * Ratio",
                            " The liquid phase mass transfer coefficient from surface is 0. m/s.",
                        }));
    Report quiet;
    kl = -1;
    // A depth of 0 would stand under both the velocity and h^0.85; the result has to be 0, not
    // infinity.
    trenchkl(quiet, 20000, 0, 50, 1e-5, kl);
    EXPECT_EQ(kl, 0.0);
    trenchkl(quiet, -20000, 20, 50, 1e-5, kl); // water running backwards: no velocity
    EXPECT_EQ(kl, 0.0);
    EXPECT_EQ(quiet.reportcount, 0);
}
