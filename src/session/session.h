// One run of the program: the project, the open data files, the report
// buffer, the platform services and the main window's state. Tests build a
// fresh Session per case; windows and batch modes take it by reference.
#pragma once

#include "core/compoundrec.h"
#include "core/defaults.h"
#include "core/project.h"
#include "core/report.h"
#include "estimation/databases.h"
#include "platform/platform.h"

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace tarven {

// Constants of the build, fixed for the whole run.
struct BuildConstants {
    std::uint8_t maintflag = 0; // maintenance mode: never set
    std::uint8_t edition = 3;   // selects the version caption and the menu set
    std::string reportfont = "Courier New";
    std::int16_t reportfontsize = 12;
};

inline constexpr std::string_view versionCaption = "TARVEN Version 3.0.0";

// State of the main window that other parts of the program read.
struct MainWindowState {
    std::int16_t activeunittype = 3; // the type new units get
    std::int16_t currentsheet = 1;
    std::int16_t displaymode = 0;
    std::int16_t drawmode = 0;
    // Display settings: "small unit icons" halves iconscale; "Show unit
    // numbers", "Show line flow direction", "Show emissions image", "show
    // waste loading" and "Larger font unit display text".
    double iconscale = 1;
    std::int16_t shownumbers = 0;
    std::int16_t showarrows = 1;
    std::int16_t emissionimage = 0;
    std::int16_t showwasteload = 0;
    std::int16_t largefont = 0;
    // The drawing goes to the printer while this is exactly 1.0.
    float toprinter = 0;
    // The unit the run drawing handled last (and the unit being dragged); its
    // labels go with every icon.
    std::int16_t drawnunit = 0;
    // The sheet editor's state.
    std::int16_t selectedunit = 0;   // the unit chosen for the pop-up and property editing
    std::int16_t pickunit = 0;       // the unit the last hit test snapped to; 0 none
    std::int16_t layingline = 0;     // 1 while a new unit's line is being laid
    std::int16_t dragstate = 0;      // 0 no drag, 1 a start point (icon), 2 an end point
    std::int16_t endpointflag = 0;   // the hit test found an end point in move mode
    std::int16_t mousedownflag = 0;  // 1 between a press and the release on the canvas
    float trackx = 0, tracky = 0;    // last drawn end of the rubber band or place of a dragged icon
    std::int16_t changetypeflag = 0; // the next unit-type choice changes selectedunit's type
    std::uint8_t batchmode = 0;    // 1 while the "L$" and "A$" modes run: reports show no window
    std::uint8_t autonamemode = 0; // 1 while the "auto[" mode runs
    // The unit-type list (List1): names of types 1 to 49 and 51 to 56.
    std::vector<std::string> unittypes;
};

// The modes of the command line, tested in this order.
enum class CommandMode {
    AutoNamed, // "auto[" name "]": import name.unt/.cmp/.was, summaries, save, end
    Auto,      // "auto...": import autounit/autocomp/autowast.txt, summaries, save, end
    Load,      // "$" file: load the project and wait for the user
    Sweep,     // "L$" project "|" list: parameter sweep, end
    Agauto,    // "A$" project "|" folder: summary II and unit balance to agauto.txt, end
    Wait,      // anything else: wait for the user
};
CommandMode commandmode(std::string_view commandline);
// True when the notice window is skipped: the command line begins with
// "auto" or holds "A$" anywhere (both compared exactly).
bool skipsnotice(std::string_view commandline);

// A menu item whose state the main window sets at load for edition 3.
struct MenuItemState {
    const char* name;    // the item's control name
    const char* caption;
    bool visible;
    bool enabled;
};
// Every item the load handler hides or disables; every other item is
// visible and enabled (except "comments for units", cmdspeds(1), never shown).
std::span<const MenuItemState> edition3menus();

class Session {
public:
    explicit Session(platform::Platform services) : platform(services) {}
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;

    platform::Platform platform; // the services (references to them)
    BuildConstants build;
    Project project;
    Databases databases;
    Report report;
    MainWindowState window;
    std::string commandline; // the text after the program name
    std::int32_t helpcontext = 0; // the help topic of the control last asked for help

    // Working state of the calculation that the defaults share with the
    // property dialog: the general working list (elements 0 to 900), the
    // type being handled and the compound being calculated.
    std::vector<double> parmlist = std::vector<double>(901);
    std::int16_t worktype = 0;
    compoundrec curcompound;

    // What the defaults procedures work on, over this session's records.
    DefaultsWork defaults() {
        return DefaultsWork{project, databases.params, parmlist, worktype, window.unittypes};
    }
    // Reads the unit-type list from the parameter database into window.unittypes.
    void loadunittypes() { window.unittypes = readunittypelist(databases.params); }
};

} // namespace tarven
