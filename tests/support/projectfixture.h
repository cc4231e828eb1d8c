// Projects filled with distinct values in every field the file set stores,
// so that a round trip that drops or shifts anything shows.
#pragma once

#include "core/compoundrec.h"
#include "core/project.h"

#include <memory>
#include <string>

namespace tarven::testing {

inline unitrec sampleUnit(int n, std::uint8_t type) {
    unitrec u;
    u.name = "unit " + std::to_string(n);
    u.type = type;
    u.temp = 20.5f + static_cast<float>(n % 70); // a water temperature (0 to 100 C)
    u.commentslot = static_cast<std::uint8_t>(n % 41);
    u.xstart = static_cast<std::int16_t>(100 * n);
    u.ystart = static_cast<std::int16_t>(-7 * n);
    u.endunit = static_cast<std::int16_t>(n + 1);
    u.waste = static_cast<std::int16_t>(n % 100);
    u.leng = 1234.5f * static_cast<float>(n);
    u.rad = 1e-7f * static_cast<float>(n);
    u.pH = 7.25f;
    u.fra = -3.5e20f;
    u.stat1 = 1;
    return u;
}

inline unitrec optimizeRecord() {
    unitrec u = sampleUnit(0, optimizeTypeCode);
    u.name = "optimize";
    u.leng = 42.0f;
    return u;
}

inline compoundrec sampleCompound(int n, std::int16_t number) {
    compoundrec c;
    c.number = number;
    c.name = fixedText("compound " + std::to_string(n), compoundfield::nameWidth);
    c.classcode = fixedText("A" + std::to_string(n % 10), compoundfield::classcodeWidth);
    c.mw = 50.25f + static_cast<float>(n);
    c.hl = 1.5e-3f * static_cast<float>(n);
    c.antoinea = 6.9f;
    c.cas = fixedText(std::to_string(100000 + n), compoundfield::casWidth);
    c.code1 = fixedText("abcdefghijklmn", compoundfield::code1Width);
    c.tempfactor = 1.035f;
    c.factorflag = 11; // the factor is set: a load keeps it
    c.tail = fixedText("xyz  k!", compoundfield::tailWidth);
    c.k100 = 3.25f;
    c.hapflag = 1;
    return c;
}

inline wasterec sampleWaste(int w) {
    wasterec r;
    r.name = "waste no " + std::to_string(w);
    r.solids = 100.0f + static_cast<float>(w);
    r.oil = 0.5f * static_cast<float>(w);
    r.dissolved = 17.0f;
    r.color = "second " + std::to_string(w);
    r.temp = 25.0f;
    r.flow = 1.5f * static_cast<float>(w);
    r.code = w % 2 ? "GAS" : "DAYS 3";
    r.radius = 4.0f;
    r.drop = 3.0f;
    r.dropfraction = 0.125f;
    r.spare = -9.5f;
    for (std::size_t k = 1; k < wasterec::concCount; ++k) r.conc[k] = static_cast<float>(w) + 0.001f * static_cast<float>(k);
    return r;
}

// `units` units (types 1..15 in turn), an optimization record when asked,
// `compounds` compounds, wastes 1..`wastes` and the display templates.
inline std::unique_ptr<Project> sampleProject(int units, bool optimize, int compounds, int wastes) {
    auto p = std::make_unique<Project>();
    for (int n = 1; n <= units; ++n) p->units[static_cast<std::size_t>(n)] = sampleUnit(n, static_cast<std::uint8_t>(1 + (n - 1) % 15));
    p->unitcount = static_cast<std::int16_t>(units);
    if (optimize) p->units[optimizeElement] = optimizeRecord();
    for (int t = 1; t <= lastTemplate; ++t) p->unittemplates[static_cast<std::size_t>(t)] = sampleUnit(500 + t, static_cast<std::uint8_t>(t));
    // The general settings hold a friction factor of the vents (fra) within
    // its range.
    p->unittemplates[generalSettingsTemplate].fra = 0.0086f;
    p->sysdesc.sheettitle[1] = "first sheet|tab";
    p->sysdesc.maintitle = "plant";
    p->sysdesc.author = "someone";
    p->sysdesc.projectcomments[2] = "a comment";
    for (int c = 1; c <= compounds; ++c) p->compounds[static_cast<std::size_t>(c)] = sampleCompound(c, static_cast<std::int16_t>(100 + c));
    p->wastes[0] = sampleWaste(0);
    for (int w = 1; w <= wastes; ++w) p->wastes[static_cast<std::size_t>(w)] = sampleWaste(w);
    p->wastecount = static_cast<std::int16_t>(wastes);
    return p;
}

} // namespace tarven::testing
