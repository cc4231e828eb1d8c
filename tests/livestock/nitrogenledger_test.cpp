// The nitrogen balance of every livestock model that keeps one, each on
// farms of its own computed for ammonia with organic nitrogen and ammonia
// entering: what enters leaves as ammonia to air, as other species or
// decayed, or passes on (nitrogenledger.h).
#include "nitrogenledger.h"

#include "livestock/application.h"
#include "livestock/confinement.h"
#include "livestock/feedlot.h"
#include "livestock/impoundment.h"
#include "livestock/pitstorage.h"
#include "livestock/register.h"
#include "livestock/sprayfield.h"

#include <gtest/gtest.h>

#include <string>

namespace tarven::testing {
namespace {

// Unit 1 of a type taking `wflow` L/s with `nh3` g/s of ammonia and organic
// nitrogen of a NOC waste of `noc` mg/L, with step lines.
struct Ledger : ModelFarm {
    // Flow times concentration sets the organic nitrogen entering: 2 L/s of a 100 mg/L waste
    // brings 200 mg/s, or 0.2 g N/s. The ammonia comes on top, counted as nitrogen at 14/17 of its
    // mass.
    Ledger(int type, float wflow, float nh3, const std::string& noc) {
        ammonia();
        unit(1, type, wflow, nh3);
        // An empty concentration leaves the unit without a waste, so ammonia is the only nitrogen
        // entering.
        if (!noc.empty()) nocwaste(1, 1, wflow, noc);
        details();
    }
};

TEST(NitrogenLedger, PitStorage) {
    // Type 1 takes the transfer branch and type 5 the data records. The loads are tried both ways
    // round: 0.2 g N/s organic beside 0.05 g/s of ammonia, then 0.02 beside 2 g/s; one type 1 case
    // has no organic nitrogen at all.
    struct Case {
        int type;
        float nh3;
        const char* noc;
    } cases[] = {{1, 0.05f, "100"}, {1, 2.0f, "10"}, {1, 0.05f, ""}, {5, 0.05f, "100"}, {5, 2.0f, "10"}};
    for (const Case& c : cases) {
        Ledger f(60, 2, c.nh3, c.noc);
        if (c.type == 1) {
            f.record(556, "waste: dairy", 160.6f, 0.6f, 0, columns({0.0835}));
            // Over the 30 days set below, 1e-4 per hour turns a share of 0.18 of the organic
            // nitrogen into ammonia: 0.036 of the first case's 0.2 g N/s.
            f.record(579, "conv: hydrolysis", 13.0f, 0.0001f, 0);
            f.record(531, "rate: pit storage, transfer calculation", 0, 20, 5, columns({10}));
        } else {
            f.shipped();
        }
        f.parm(3) = 20;
        // The depth must not be zero: the model would then change nothing and leave no nitrogen
        // row to balance.
        f.parm(4) = 2;
        f.parm(5) = 10;
        f.parm(8) = 30;
        f.parm(11) = 7;
        f.parm(12) = c.type;
        f.runmodel(pitstoragemodel);
        expectnitrogenbalance(f, "pit type " + std::to_string(c.type) + " ammonia " + std::to_string(c.nh3));
    }
}

TEST(NitrogenLedger, Impoundment) {
    // The first case has all three settings at zero; each later one moves a single setting, so a
    // failure points to the path that setting opens.
    struct Case {
        double N, hold, solids;
        float nh3;
    } cases[] = {{0, 0, 0, 0.5f}, {0, 1, 0, 0.5f}, {20, 0, 0, 0.5f}, {500, 0, 0, 0.5f}, {0, 0, 1, 0.5f}};
    for (const Case& c : cases) {
        Ledger f(51, 5, c.nh3, "50");
        f.general(400, 20);
        f.parm(3) = 100;
        f.parm(4) = 2;
        f.parm(5) = 50;
        f.parm(8) = c.hold;
        f.parm(10) = c.solids;
        f.parm(11) = 1;
        f.parm(12) = 10;
        f.parm(13) = c.N;
        f.results(1).fsludge = 0.1f;
        const LivestockServices services = livestockservices();
        // runmodel passes only the engine and the unit number, so the lambda supplies the services
        // as the third argument.
        f.runmodel([&](Engine& e, std::int16_t& u) { impoundmentmodel(e, u, services); });
        expectnitrogenbalance(f, "impoundment N " + std::to_string(c.N) + " hold " + std::to_string(c.hold));
    }
}

TEST(NitrogenLedger, FeedLot) {
    for (int code : {1, 2, 3, 8}) {
        // The organic nitrogen is 1 L/s x 100 mg/L = 0.1 g N/s, so one ammonia load lies far below
        // it and the other far above.
        for (float nh3 : {0.001f, 5.0f}) {
            Ledger f(58, 1, nh3, "100");
            f.shipped();
            f.parm(3) = 100;
            f.parm(4) = 858;
            f.parm(5) = 8;
            f.parm(7) = 4;
            f.parm(8) = 0.1;
            f.parm(14) = code;
            f.parm(15) = 10000;
            f.parm(18) = 2;
            const LivestockServices services = millingtonquirk();
            f.runmodel([&](Engine& e, std::int16_t& u) { feedlotmodel(e, u, services); });
            expectnitrogenbalance(f, "feed lot code " + std::to_string(code) + " ammonia " + std::to_string(nh3));
        }
    }
}

TEST(NitrogenLedger, Confinement) {
    struct Case {
        double M8, M9;
    } cases[] = {{0, 2}, {2, 4}, {0, 3}, {6, 5}, {0, 1}, {0, 7}};
    for (const Case& c : cases) {
        for (float nh3 : {0.001f, 0.5f}) {
            // A new farm for each combination keeps results of one run out of the next balance.
            // Here 0.5 L/s brings 0.05 g N/s of organic nitrogen.
            Ledger f(52, 0.5f, nh3, "100");
            f.record(556, "waste: dairy", 160.6f, 0.6f, 0, columns({0.0835}));
            // This hydrolysis rate is a hundred times the one in the pit storage cases.
            f.record(579, "conv: hydrolysis", 13.0f, 0.01f, 0);
            f.record(537, "solids: litter", 0, 0, 0);
            f.record(583, "rate: confinement", 0, 5, 2, columns({1}));
            f.parm(3) = 10;
            f.parm(4) = 1331.6;
            f.parm(5) = 7;
            f.parm(8) = c.M8;
            f.parm(9) = c.M9;
            f.parm(14) = 10;
            f.parm(15) = 1000;
            const LivestockServices services = millingtonquirk();
            f.runmodel([&](Engine& e, std::int16_t& u) { confinementmodel(e, u, services); });
            expectnitrogenbalance(f, "confinement " + std::to_string(c.M8) + "/" + std::to_string(c.M9) +
                                         " ammonia " + std::to_string(nh3));
        }
    }
}

TEST(NitrogenLedger, FieldApplication) {
    for (double source : {0.0, 2.0}) {
        // 10 L/s at 50 mg/L brings 0.5 g N/s organic, against 14/17 x 0.1 = 0.082 g N/s as
        // ammonia.
        Ledger f(61, 10, 0.1f, "50");
        f.shipped();
        f.parm(3) = source;
        f.parm(6) = 3;
        f.parm(7) = 1;
        f.parm(10) = 3;
        f.runmodel(fieldapplicationmodel);
        expectnitrogenbalance(f, "field application source " + std::to_string(source));
    }
}

TEST(NitrogenLedger, Broadcast) {
    for (double method : {1.0, 3.0, 4.0}) {
        Ledger f(59, 10, 0.01f, "50"); // a parameter database of its own
        // Only method 4 gets this record; it has to be in the database before the model runs.
        if (method == 4) f.record(571, "rate: broadcast method 4", 1000, 500);
        f.parm(3) = 2;
        f.parm(6) = method;
        f.parm(7) = 1;
        f.parm(9) = 1;
        f.parm(11) = 1000;
        f.parm(12) = 0.05;
        // The kind-3 layer: porosities, biomass and water content.
        f.parm(4) = 0.4;
        f.parm(5) = 0.3;
        f.parm(8) = 1;
        f.parm(9) = 0.5;
        LivestockServices services = millingtonquirk();
        // This replaces the compound data chosen in the constructor, still with ammonia's weight
        // of 17, and sets kmax on the record it returns, so it must come before the run.
        f.compound(75, 17, 2.0e-5f, 0.2f, 1.6e-5f).kmax = 1e-3f;
        f.runmodel([&](Engine& e, std::int16_t& u) { broadcastmodel(e, u, services); });
        expectnitrogenbalance(f, "broadcast method " + std::to_string(method));
    }
}

TEST(NitrogenLedger, SprayField) {
    Ledger f(53, 1, 0.1f, "20");
    f.general(400, 20);
    f.parm(3) = 8;
    f.parm(5) = 0.1;
    f.parm(6) = 10;
    f.parm(7) = 10000;
    f.parm(9) = 10;
    LivestockServices services;
    // Fixed results, written through the reference parameters whatever the inputs: the balance has
    // to close for any transfer, so the test needs no real droplet calculation.
    services.droplettransfer = [](double, double& v, double, double, double, double, double& K) {
        v = 500;
        K = 0.01;
    };
    f.runmodel([&](Engine& e, std::int16_t& u) { sprayfieldmodel(e, u, services); });
    expectnitrogenbalance(f, "spray field");
}

} // namespace
} // namespace tarven::testing
