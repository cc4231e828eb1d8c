// The unit material balance over the fixture network (balancefixture.h),
// line by line, and its edge cases.
//
// Section 1, per unit (g/s; MW 100):
//   1 manhole: gas in = vvent 0.001 + gmup x yup x MW (0.2 x 1e-5 x 100 =
//     0.0002) = 0.0012; gas out = gmout x yout x MW 0.0005 + vent duct
//     0.0002 + gmtoup x youp x MW (0.1 x 2e-5 x 100 = 0.0002) = 0.0009;
//     liquid in = cup 0 + cwaste 0.02; liquid out = cout 0.015 + the water
//     diversion's cin 0.001 = 0.016; air 0.004;
//     sum = 0.0212 - 0.0209 = 0.0003.
//   2 basin: liquid in = cin 0.016; out = cout 0.01 + the oil diversion's cout
//     0.002 = 0.012; gas in = vup 0.0005; gas out = MW x gmvent x yvent of link
//     5 (100 x 0.3 x 1e-5 = 0.0003) (what its gas exit lets out, vout, is
//     part of its emission, the air column); removal = control 0.0005 +
//     crem 0.001 = 0.0015; air 0.003; sum = 0.0165 - 0.0168 = -0.0003.
//   3 steam stripper: 0.01 - (0.002 + 0.0005 + vout 0.007) = 0.0005.
//   4 condenser: gas in = vup 0.007; gas out = gmvent 0.02 x ygas 1e-4 x 100 +
//     vout 0.001 = 0.0012; liquid out 0.003; sum = 0.007 - 0.0042 = 0.0028.
//   10 livestock: liquid in = cin 0.001 + generated 0.004; out 0.004; air
//     0.0005; sum 0.0005.
//   Total air 0.008, total removal 0.0015.
// Section 2: waste in of 2 = cwaste 0.006 - DIVERT 1 L/s x 4 ppm / 1000 =
// 0.002; of 4 the GAS waste: 100 ppmv x (1000 / 22400 x 273 / 298
// mol/s) x 100 / 1e6 = 4.08977e-4; of 10 its generation 0.004. Air of 2 =
// eunit 0.003 + eline -0.0002 (the hub's -0.0001 left out) = 0.0028.
// Totals: in 0.02640898, air 0.0078, removed 0.0015, out 0.006; fraction to
// air 0.0078 / 0.02640898 = 0.295354; error 0.02640898 - 0.0153 = 0.011109,
// 0.420652 of the input.
#include "balancefixture.h"

#include <gtest/gtest.h>

using namespace tarven;
using namespace tarven::reports;
using namespace tarven::testing;

class UnitBalance : public BalanceFixture {};

TEST_F(UnitBalance, EveryUnitByPhaseThenByPathThenTheHeadspace) {
    run();
    const std::vector<std::string> expect = {
        "         UNIT MATERIAL BALANCE  12-31-2005",
        "  Fixture plant                              test solvent",
        "",
        "No.      in              out           air,remove     sum",
        "         (g/s)          (g/s)          (g/s)          (g/s)",
        "________________________________________________________________________________",
        " 1 air:  1.2 E-03       9. E-04        4. E-03",
        "  water  2. E-02        1.6 E-02       0 E+00         3. E-04",
        " 2 air:  5. E-04        3. E-04        3. E-03",
        "  water  1.6 E-02       1.2 E-02       1.5 E-03       -3. E-04",
        " 3 air:  0 E+00         7. E-03        5. E-04",
        "  water  1. E-02        2. E-03        0 E+00         5. E-04",
        " 4 air:  7. E-03        1.2 E-03       0 E+00",
        "  water  0 E+00         3. E-03        0 E+00         2.8 E-03",
        " 5 air:  0 E+00         0 E+00         0 E+00",
        "  water  0 E+00         0 E+00         0 E+00         0 E+00",
        " 6 air:  0 E+00         0 E+00         0 E+00",
        "  water  0 E+00         0 E+00         0 E+00         0 E+00",
        " 7 air:  0 E+00         0 E+00         0 E+00",
        "  water  1. E-03        1. E-03        0 E+00         0 E+00",
        " 8 air:  0 E+00         0 E+00         0 E+00",
        "  water  2. E-03        2. E-03        0 E+00         0 E+00",
        " 9 air:  0 E+00         0 E+00         0 E+00",
        "  water  6. E-03        6. E-03        0 E+00         0 E+00",
        " 10 air: 0 E+00         0 E+00         5. E-04",
        "  water  5. E-03        4. E-03        0 E+00         5. E-04",
        "________________________________________________________________________________",
        "TOTAL AIR                              8. E-03",
        "TOTAL REMOVAL                          1.5 E-03",
        "@NEW PAGE",
        "No.      waste in        air           remove         flow out",
        "         (g/s)          (g/s)          (g/s)          (g/s)",
        "________________________________________________________________________________",
        "Loss from waste drop to hub .001 g/s.",
        "Loss from open unit surface .003 g/s.",
        " 1: 3    2. E-02        4. E-03        0 E+00         0 E+00",
        "Loss from open unit surface .003 g/s.",
        " 2: 21   2. E-03        2.8 E-03       1.5 E-03       0 E+00",
        "Loss from open unit surface .0005 g/s.",
        " 3: 19   0 E+00         5. E-04        0 E+00         0 E+00",
        " 4: 18   4.09 E-04      0 E+00         0 E+00         0 E+00",
        " 5: 16   0 E+00         0 E+00         0 E+00         0 E+00",
        " 7: 47   0 E+00         0 E+00         0 E+00         0 E+00",
        " 8: 48   0 E+00         0 E+00         0 E+00         0 E+00",
        " 9: 46   0 E+00         0 E+00         0 E+00         6. E-03",
        "Loss from open unit surface .0005 g/s.",
        " 10: 52  4. E-03        5. E-04        0 E+00         0 E+00",
        "________________________________________________________________________________",
        "TOTALS                  7.8 E-03       1.5 E-03       6. E-03 *",
        "Total inlet loading of compound from waste  .02640898 g/s.",
        "     Part of loading due to generation..... .004 g/s.",
        "* exit is from entire system, not the individual unit.",
        "Fraction lost to the air .295354",
        "Error in overall material balance 1.1109e-02 g/s",
        "Fraction error in overall material balance .420652",
        "@NEW PAGE",
        "No.      name                          open           flow sum",
        "                                                      (cc/s)",
        "________________________________________________________________________________",
        " 1: 3    manhole A                     :              0 E+00",
        " 2: 21   basin                         :              0 E+00",
        " 3: 19   stripper                      :              0 E+00",
        " 4: 18   condenser                     :              0 E+00",
        " 5: 16   vent link                     :              0 E+00",
        " 7: 47   water split                   :              0 E+00",
        " 8: 48   oil split                     :              0 E+00",
        " 9: 46   outfall                       :              0 E+00",
        " 10: 52  barn                          :              0 E+00",
        "________________________________________________________________________________",
        "Total headspace flow material balance  0  cc/s.",
        "@NEW PAGE",
        "No.      y up            yvent         yline          yout      gas",
        "                                                                (cc/s)",
        "________________________________________________________________________________",
        " 1> 2    >1. E-05       \\/0 E+00       0 E+00         1. E-05   0",
        " 2> 3    *0 E+00        *0 E+00        0 E+00         0 E+00    0",
        " 3> 4    *0 E+00        *0 E+00        0 E+00         0 E+00    0",
        " 4> 9    *0 E+00        *0 E+00        0 E+00         0 E+00    0",
        " 5> 6    *0 E+00        *1. E-05       0 E+00         0 E+00    0",
        " 7> 9    *0 E+00        *0 E+00        0 E+00         0 E+00    0",
        " 8> 9    *0 E+00        *0 E+00        0 E+00         0 E+00    0",
        " 9> 9    *0 E+00        *0 E+00        0 E+00         0 E+00    0",
        " 10> 9   *0 E+00        *0 E+00        0 E+00         0 E+00    0",
        "________________________________________________________________________________",
    };
    EXPECT_EQ(lines(), expect);
    // The first three lines head every page; the report closes its last page.
    const Report& r = w.report();
    EXPECT_EQ(r.pagetable()[0], '3');
    long first = 0, last = 0;
    r.pagelines(static_cast<long>(r.pagetable().size()) - 1, first, last);
    EXPECT_EQ(last, r.reportcount);
    EXPECT_EQ(w.host->log, std::vector<std::string>{"show"});
}
