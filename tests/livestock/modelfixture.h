// A farm for the livestock unit models: one unit of a livestock type with
// its parameters in parmlist, the current compound with plain properties
// (no temperature or pH dependence at 25 C), and the parameter database as
// the build ships it or a scratch one.
#pragma once

#include "livestockfixture.h"

#include "engine/road.h"
#include "livestock/modelkit.h"
#include "livestock/services.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>

namespace tarven::testing {

// The effective diffusivity of a porous layer (Millington and Quirk), as the
// treatment library gives it: De = Dv e^3.33 / p^2, p raised to e when
// smaller and an air-filled porosity of 0 taken as p.
inline LivestockServices millingtonquirk() {
    LivestockServices s;
    s.porousdiffusivity = [](double& De, double Dv, double& p, double& e, int model) {
        if (p < e) p = e;
        if (e == 0) e = p;
        if (model == 0) model = 1;
        De = model == 1 ? (p > 0 ? Dv * std::pow(e, 3.33) / (p * p) : 0.0) : Dv * std::pow(e, 1.333);
    };
    return s;
}

struct ModelFarm : Farm {
    // Opens the shipped collect.cwp instead of the scratch one.
    void shipped() {
        std::string error;
        w->databases.params.close();
        ASSERT_TRUE(w->databases.params.open(TARVEN_BUILD_DATA_DIR, &error)) << error;
    }

    Engine engine() { return w->engine(); }

    // Runs a model on unit 1 after clearing the nitrogen state, as the
    // dispatch does.
    template <class Model>
    void runmodel(Model&& model) {
        Engine e = engine();
        std::int16_t u = 1;
        resetnitrogen(w->calc);
        model(e, u);
    }

    // The current compound: database number, molecular weight, Dl, Dv
    // (cm2/s) and Henry's law (atm-m3/mol).
    compoundrec& compound(int number, float mw, float dl, float dv, float hl) {
        compoundrec& c = w->calc.curcompound;
        c.number = static_cast<std::int16_t>(number);
        c.mw = mw;
        c.dl = dl;
        c.dv = dv;
        c.hl = hl;
        return c;
    }
    compoundrec& ammonia() { return compound(75, 17, 2.0e-5f, 0.2f, 1.6e-5f); }

    // Unit n of a type, an exit, with its water (L/s) and the compound
    // entering it (g/s), at 25 C.
    unitrec& unit(int n, int type, float wflow, double cin) {
        unitrec& u = w->unit(n, type, n);
        u.wflow = wflow;
        u.temp = 25;
        resultrec& r = w->results(n);
        r.uwflow = wflow;
        r.cin = cin;
        parm(2) = 25;
        return u;
    }
    // A waste coded "NOC" with c mg/L into unit n.
    void nocwaste(int unit, int waste, float flow, const std::string& c) {
        wasterec& x = w->project.wastes[static_cast<std::size_t>(waste)];
        x.flow = flow;
        x.code = "NOC" + c;
        w->project.units[static_cast<std::size_t>(unit)].waste = static_cast<std::int16_t>(waste);
    }
    void general(float wind, float airtemp) {
        auto g = w->project.generalSettings();
        g.windSpeed() = wind;
        g.airTemperature() = airtemp;
    }
    resultrec& results(int n) { return w->results(n); }
    double fe() const { return w->calc.unitfe; }
    int count(const std::string& text) const {
        int n = 0;
        for (const std::string& l : lines())
            if (l.find(text) != std::string::npos) ++n;
        return n;
    }
    // The nitrogen table row of a unit, or nullptr.
    const NitrogenRow* nitrogenrow(int unit) const {
        for (const NitrogenRow& r : w->calc.nitrogentable)
            if (r[0] == unit) return &r;
        return nullptr;
    }
};

} // namespace tarven::testing
