#include "session/session.h"

#include <array>
#include <string_view>

namespace tarven {

CommandMode commandmode(std::string_view c) {
    if (c.starts_with("auto[")) return CommandMode::AutoNamed;
    if (c.starts_with("auto")) return CommandMode::Auto;
    if (c.starts_with("$")) return CommandMode::Load;
    if (c.starts_with("L$")) return CommandMode::Sweep;
    if (c.starts_with("A$")) return CommandMode::Agauto;
    return CommandMode::Wait;
}

bool skipsnotice(std::string_view c) { return c.starts_with("auto") || c.find("A$") != std::string_view::npos; }

namespace {
constexpr std::array<MenuItemState, 20> kEdition3Menus{{
    {"cmdyyy", "YYY report", false, true},
    {"cmdwastereport", "waste report", false, true},
    {"cmdwalk", "Walk through", false, true},
    {"cmdgenproperties", "selected k1,sol,low,mwt", false, true},
    {"cmdupdatedatabase", "update default data base", false, true},
    {"cmdthreementhods", "all UNIFAC hl,hlUnif,HLHM", false, true},
    {"cmdallHldatabase", "All compound Hl in data base", false, false},
    {"cmduniface", "All compound UNIFAC evaluation", false, false},
    {"cmdshowmap", "map position", false, false},
    {"cmddispinput", "a compound dispersion input report", false, false},
    {"cmddetailedfr", "detailed fm,fr,fe report for a compound", false, true},
    {"cmdprocessmoskettab", "Process MOSKET file to tab text", false, true},
    {"cmdcompoundstructures", "compound structures", false, true},
    {"cmddiffusion", "H2S burst", false, true},
    {"cmdoptimize", "optimize", false, true},
    {"cmdevaporation", "water evaporation", true, false},
    {"cmdproctank", "process tank", true, false},
    {"cmdtankdisp", "tank dispersion", true, false},
    {"cmdemisspotential", "Waste Emission Potential Report", true, false},
    {"cmdstorage", "Storage Tank VP", true, false},
}};

// Which build offers a command that edition 3 without maintenance hides or
// disables. The items of the edition-3 table not named here ("update default
// data base", "map position", "a compound dispersion input report", "H2S
// burst", "water evaporation", "process tank", "Waste Emission Potential
// Report", "Storage Tank VP") are offered by no rule of another build: they
// keep their edition-3 state in every build.
struct Gate {
    const char* name;
    bool (*offered)(const BuildConstants&);
};
bool maintenance(const BuildConstants& b) { return b.maintflag == 1; }
constexpr std::array<Gate, 12> kGates{{
    {"cmdoptimize", [](const BuildConstants& b) { return maintenance(b) || b.edition == 5; }},
    // Shown in every build, enabled only in maintenance.
    {"cmdtankdisp", maintenance},
    {"cmdwalk", [](const BuildConstants& b) { return maintenance(b) || b.edition == 1; }},
    {"cmdprocessmoskettab",
     [](const BuildConstants& b) {
         return b.edition == 1 || (maintenance(b) && b.edition != 3 && b.edition != 4);
     }},
    // Hidden and disabled outside maintenance.
    {"cmdallHldatabase", maintenance},
    {"cmddetailedfr", [](const BuildConstants& b) { return maintenance(b) || b.edition == 1; }},
    {"cmdyyy", maintenance},
    {"cmduniface", maintenance},
    {"cmdthreementhods", maintenance},
    {"cmdwastereport", maintenance},
    {"cmdcompoundstructures", [](const BuildConstants& b) { return maintenance(b) || b.edition == 1; }},
    {"cmdgenproperties", maintenance},
}};
} // namespace

#ifndef TARVEN_EDITION
#error "TARVEN_EDITION and TARVEN_MAINTFLAG are set by src/session/CMakeLists.txt"
#endif
static_assert(TARVEN_EDITION >= 0 && TARVEN_EDITION <= 255 && (TARVEN_MAINTFLAG == 0 || TARVEN_MAINTFLAG == 1));
std::uint8_t builtmaintflag() { return TARVEN_MAINTFLAG; }
std::uint8_t builtedition() { return TARVEN_EDITION; }

std::span<const MenuItemState> edition3menus() { return kEdition3Menus; }

std::array<MenuItemState, 20> menustates(const BuildConstants& build) {
    std::array<MenuItemState, 20> states = kEdition3Menus;
    for (MenuItemState& m : states)
        for (const Gate& g : kGates)
            if (std::string_view(m.name) == g.name && g.offered(build)) m.visible = m.enabled = true;
    return states;
}

} // namespace tarven
