// Writes the example project "separator" of the parameter sweep: an oily
// process sewer with an oil-water separator and a clarifier.
//
//   make_example_project <data folder> <project .wwd>
//
// The network: the process waste (20 L/s with oil and solids, benzene,
// toluene and ethylbenzene) falls into the drain hub 1, runs through the
// manhole 2 to the oil-water separator 3 (an open surface, type 21), the
// circular clarifier 4 and the exit 5. The drain hub, the manhole and the
// general settings take the defaults of the parameter database (collect.cwp,
// whose values name their sources). The separator and the clarifier carry the
// values of the published design table design_defaults.tsv where it has one,
// as listed below; every other parameter of theirs stays 0: no published
// value at hand (so the separator, without a liquid-side coefficient,
// emits next to nothing from its surface).
#include "core/defaults.h"
#include "core/projectfiles.h"
#include "estimation/databases.h"
#include "platform/headless.h"
#include "session/compoundestimates.h"
#include "session/session.h"
#include "unifac/groupdata.h"

#include <cstdio>
#include <memory>
#include <string>

namespace {

using namespace tarven;

std::size_t at(int i) { return static_cast<std::size_t>(i); }

// A collection unit starts from its type's defaults, as one laid on the sheet
// does; the other types from the blank record.
unitrec& unit(Project& p, int n, int type, int end, const char* name) {
    unitrec& u = p.units[at(n)];
    if (type >= 1 && type <= 15) u = p.unittemplates[at(type)];
    u.name = name;
    u.type = static_cast<std::uint8_t>(type);
    u.endunit = static_cast<std::int16_t>(end);
    u.xstart = static_cast<std::int16_t>(1000 * n);
    u.ystart = 2000;
    u.xend = static_cast<std::int16_t>(1000 * n + 800);
    u.yend = 2000;
    u.sheet = 1;
    if (n > p.unitcount) p.unitcount = static_cast<std::int16_t>(n);
    return u;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: make_example_project <data folder> <project .wwd>\n");
        return 2;
    }
    std::string data = argv[1];
    if (!data.empty() && data.back() != '/') data += '/';
    platform::HeadlessPlatform headless;
    auto s = std::make_unique<Session>(headless.platform());
    s->databases.datafolder = data;
    std::string error;
    if (!s->databases.params.open(data, &error) || !s->databases.compounds.openFiles(data, &error) ||
        !unifac::loadunifac(data, s->databases.unifac, error) ||
        !s->databases.classdefaults.openReadOnly(data + Databases::kClassDefaultsName, kCompoundRecLength)) {
        std::fprintf(stderr, "make_example_project: the data files in %s do not open: %s\n", data.c_str(),
                     error.c_str());
        return 1;
    }
    s->loadunittypes();
    DefaultsWork defaults = s->defaults();
    resetdefaults(defaults);

    Project& p = s->project;
    p.sysdesc.maintitle = "Oily process sewer with separator and clarifier";
    p.generalSettings().systemPasses() = 2;

    unit(p, 1, 3, 2, "process drain hub").waste = 1;
    unit(p, 2, 5, 3, "manhole");

    // Oil-water separator (open surface, type 21), from design_defaults.tsv:
    // width 3.96 m (oil_water_separator_width), length 19.8 m, the least
    // the width's note gives (5 times the width, MIL-HDBK-1005/16), depth
    // 1.68 m (oil_water_separator_depth), oil molecular weight 142.3 g/mol
    // (oil_molecular_weight), oil density 0.728 g/cm3 (oil_density), pH 7.0
    // (ph). Water temperature, kl, vent air, oil film, biomass and the rest:
    // 0, no published value at hand.
    unitrec& separator = unit(p, 3, 21, 4, "oil-water separator");
    separator.cmr = 19.8f;
    separator.cmdrop = 3.96f;
    separator.cmarea = 1.68f;
    separator.csectl = 142.3f;
    separator.depth = 0.728f;
    separator.pH = 7.0f;
    separator.stat1 = 1;

    // Circular clarifier (type 25), from design_defaults.tsv: diameter 16.0 m
    // (clarifier_diameter), side water depth 3.66 m
    // (clarifier_side_water_depth), pH 7.0 (ph); the weir length as a
    // multiple of the rim from the weir loading 124.2 m3/m-d
    // (clarifier_weir_loading, a design basis: weir length = flow / loading):
    // 20 L/s = 1728 m3/d gives 13.91 m of weir, 0.2768 of the rim of 50.27 m.
    // Water temperature, settled solids, weir drop and the rest: 0, no
    // published value at hand; run1.txt sweeps the water temperature.
    unitrec& clarifier = unit(p, 4, 25, 5, "clarifier");
    clarifier.rad = 16.0f;
    clarifier.cmr = 3.66f;
    clarifier.vent = 0.2768f;
    clarifier.pH = 7.0f;
    clarifier.stat1 = 1;

    unit(p, 5, 46, 5, "outfall");

    // The process waste: a scenario of this example, not published data.
    wasterec& w = p.wastes[1];
    w.name = "process water";
    w.flow = 20;
    w.temp = 25;
    w.oil = 50;
    w.solids = 100;
    w.conc[1] = 5;
    w.conc[2] = 10;
    w.conc[3] = 2;
    p.wastecount = 1;

    const int records[] = {95, 150, 77}; // benzene, toluene, ethylbenzene in master.ch7
    for (int k = 1; k <= 3; ++k) {
        p.compounds[at(k)] = s->databases.compounds.master(records[k - 1]);
        s->calc.curcompound = p.compounds[at(k)];
        s->calc.editslot = static_cast<std::int16_t>(k);
        std::int16_t hascode = 0;
        autoprops(*s, hascode); // the missing properties, estimated into slot k
    }

    if (const auto fault = writeprojectset(p, 3, argv[2])) {
        std::fprintf(stderr, "make_example_project: %s cannot be written\n", argv[2]);
        return 1;
    }
    return 0;
}
