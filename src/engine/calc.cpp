/*
 * Empties what a calculation leaves behind, in widening steps: clearproject goes through
 * clearrecords, which in turn calls clearventrecs.
 */
#include "engine/calc.h"

namespace tarven {

void Calc::clearproject() {
    clearrecords();
    for (auto& row : receptors) row = receptorrow{};
    emptynitrogentable(nitrogentable);
    unsettledair.clear();
    unsettledairunit = 0;
    layoutnoticed.clear();
    layoutnoticedfor.clear();
}

void Calc::clearrecords() {
    // Element 0 serves as the blank and is skipped, so whatever it holds spreads to the rest.
    for (std::size_t u = 1; u < unitresults.size(); ++u) unitresults[u] = unitresults[0];
    clearventrecs();
    resultstate = Results::None;
    stopnote.clear();
}

void Calc::clearventrecs() {
    for (std::size_t u = 1; u < ventrec.size(); ++u) {
        ventrec[u] = ventrec[0];
        ventrec[u].airflow = 0;
        ventrec[u].pline = 0;
        ventrec[u].ventfix = 0;
    }
}

} // namespace tarven
