#include "session/session.h"

#include <array>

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
} // namespace

std::span<const MenuItemState> edition3menus() { return kEdition3Menus; }

} // namespace tarven
