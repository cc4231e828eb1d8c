// One run of the program: the project, the open data files, the report
// buffer, the platform services and the main window's state. Tests build a
// fresh Session per case; windows and batch modes take it by reference.
#pragma once

#include "core/compoundrec.h"
#include "core/defaults.h"
#include "core/project.h"
#include "core/report.h"
#include "estimation/databases.h"
#include "estimation/propworklist.h"
#include "platform/platform.h"
#include "session/mainview.h"

#include <array>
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
    double iconscale = 1;
    std::int16_t showunitnumbers = 0;
    std::int16_t showarrows = 1;
    std::int16_t showemissions = 0;
    std::int16_t showwasteload = 0;
    std::int16_t largerfont = 0;
    std::uint8_t batchmode = 0;    // 1 while the "L$" and "A$" modes run: reports show no window
    std::uint8_t autonamemode = 0; // 1 while the "auto[" mode runs
    // The unit-type list (List1): names of types 1 to 49 and 51 to 56.
    std::vector<std::string> unittypes;

    // Captions of the project label (Label8) and the compound label (Label3).
    std::string projectcaption;
    std::string compoundcaption;
    // The recent projects, elements 1 to 10, newest first ("" an empty entry).
    std::array<std::string, 11> recentfiles;
    std::uint8_t backupticks = 0; // timer ticks since the last timed backup
    bool autobackup = false;      // check mark of "Automatic backup"
    bool smallicons = false;      // check mark of "small unit icons"
    // What a click in the project compound list does: 1 opens the compound
    // editor, 2 makes the entry the compound for evaluation.
    std::int16_t listclickmode = 0;
    std::int16_t listloaded = 0;      // 1 once a list or waste print file was loaded in this run
    std::int16_t walkwastereturn = 0; // 1 while the walk-through waits for the end of waste editing
    std::int16_t wasteslot = 0;       // the inlet (0, 1, 2) of selectedunit that the waste list fills
    std::int16_t selectedunit = 0;    // the unit of the unit pop-up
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

    // The main window, or the stand-in that records what was asked of it.
    HeadlessMainView headlessview;
    MainView* view = &headlessview;
    MainView& mainview() { return *view; }
    // The project label (Label8) and the compound label (Label3).
    void setprojectcaption(const std::string& text) {
        window.projectcaption = text;
        view->setProjectCaption(text);
    }
    void setcompoundcaption(const std::string& text) {
        window.compoundcaption = text;
        view->setCompoundCaption(text);
    }

    // The work values the property estimates, sheets and compound tools share.
    PropWorkList propworklist;

    // The compound list file of "load new list of compounds" and "save list
    // of compounds": the entries to write, the file written and the file
    // read, and the database number of each compound loaded.
    int listcount = 0;
    std::string listfile;
    std::string listloadfile;
    std::array<std::int16_t, lastCompound + 1> listnumbers{};

    // Working state of the calculation that the defaults share with the
    // property dialog: the general working list (elements 0 to 900), the
    // type being handled and the compound being calculated.
    std::vector<double> parmlist = std::vector<double>(901);
    std::int16_t worktype = 0;
    compoundrec curcompound;
    std::int16_t compoundindex = 0;    // place of curcompound in project.compounds
    std::int16_t editslot = 0;         // the compound the editor and the estimation chain write back
    std::int16_t mixcompoundindex1 = 0; // the mixture's component 1: the compound for evaluation

    // What the defaults procedures work on, over this session's records.
    DefaultsWork defaults() {
        return DefaultsWork{project, databases.params, parmlist, worktype, window.unittypes};
    }
    // Reads the unit-type list from the parameter database into window.unittypes.
    void loadunittypes() { window.unittypes = readunittypelist(databases.params); }
};

} // namespace tarven
