// The network of the unit material balance tests (compound MW 100, project
// compound 1):
//   1 manhole (3) with a vent, the plant waste; a water diversion 7 starts at it
//   2 open surface (21) with vent link 5 and an oil diversion 8 in its first
//     slot; its second inlet is a DIVERT waste (1 L/s at 4 ppm: 0.004 g/s)
//   3 steam stripper (19), 4 condenser (18) fed by a GAS waste (1 L/s, 25 C,
//     100 ppmv), 5 vent link (16) from 2, 6 a free number, 7 water
//     diversion (47) from 1, 8 oil diversion (48) from 2, 9 the exit (46),
//   10 a livestock unit (52) that generates 0.004 g/s.
#pragma once

#include "support/resultfixture.h"

#include "core/reportoutput.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tarven::testing {

class BalanceFixture : public ::testing::Test {
protected:
    ResultProject w{"test solvent", 4, 100};

    BalanceFixture() {
        w.waste(1, 2, "", 10);
        w.waste(2, 1, "DIVERT", 4);
        w.waste(3, 1, "GAS", 100, 25);

        w.unit(1, 3, 2, "manhole A").vent = 5;
        w.session->project.units[1].waste = 1;
        resultrec& r1 = w.results(1);
        r1.cwaste = 0.02f;
        r1.cout = 0.015f;
        r1.e = 0.004f;
        r1.ewaste = 0.001f;
        r1.eunit = 0.003f;
        r1.vvent = 0.001f;
        r1.gmout = 0.5f;
        r1.yout = 1e-5f;
        r1.gmtoup = 0.1f;
        r1.ytoup = 2e-5f;
        r1.gmup = 0.2f;
        r1.yup = 1e-5f;
        w.node(1).ventconduitload = 0.0002f;

        w.unit(2, 21, 3, "basin");
        w.session->project.units[2].waste2 = 2;
        resultrec& r2 = w.results(2);
        r2.linkno = 5;
        r2.divslots[1] = 8;
        r2.cwaste = 0.006f;
        r2.cin = 0.016f;
        r2.cout = 0.01f;
        r2.e = 0.003f;
        r2.vup = 0.0005f;
        r2.vout = 0.0001f;
        r2.crem = 0.001f;
        r2.econtrol = 0.0005f;
        r2.eunit = 0.003f;
        r2.ehub = -0.0001f;
        r2.eline = -0.0002f;

        w.unit(3, 19, 4, "stripper");
        resultrec& r3 = w.results(3);
        r3.cin = 0.01f;
        r3.cout = 0.002f;
        r3.vout = 0.007f;
        r3.e = 0.0005f;
        r3.eunit = 0.0005f;

        w.unit(4, 18, 9, "condenser");
        w.session->project.units[4].waste = 3;
        resultrec& r4 = w.results(4);
        r4.vup = 0.007f;
        r4.cout = 0.003f;
        r4.gmvent = 0.02f;
        r4.vout = 0.001f;
        w.node(4).ygas = 1e-4f;

        unitrec& link = w.unit(5, 16, 6, "vent link");
        link.startunit = 2;
        w.results(5).gmvent = 0.3f;
        w.results(5).yvent = 1e-5f;

        unitrec& d7 = w.unit(7, 47, 9, "water split");
        d7.startunit = 1;
        w.results(7).cin = 0.001f;
        w.results(7).cout = 0.001f;
        unitrec& d8 = w.unit(8, 48, 9, "oil split");
        d8.startunit = 2;
        w.results(8).cin = 0.002f;
        w.results(8).cout = 0.002f;

        w.unit(9, 46, 9, "outfall");
        w.results(9).cin = 0.006f;
        w.results(9).cout = 0.006f;
        w.results(9).exitload = 0.006f;

        w.unit(10, 52, 9, "barn");
        resultrec& r10 = w.results(10);
        r10.cin = 0.001f;
        r10.unittrans = 0.004f;
        r10.cout = 0.004f;
        r10.e = 0.0005f;
        r10.eunit = 0.0005f;
    }

    std::vector<std::string> lines() const { return shownlines(w.report()); }
    void run() {
        reports::ReportContext c = w.context();
        reports::unitmaterialbalance(c, w.records);
    }
};

} // namespace tarven::testing
