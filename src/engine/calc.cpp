#include "engine/calc.h"

namespace tarven {

void Calc::clearproject() {
    for (std::size_t u = 1; u < unitresults.size(); ++u) unitresults[u] = unitresults[0];
    for (auto& row : receptors) row = receptorrow{};
    emptynitrogentable(nitrogentable);
}

} // namespace tarven
