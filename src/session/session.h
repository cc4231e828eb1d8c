// One run of the program: the project, the open data files, the report
// buffer, the platform services and the main window's state. Tests build a
// fresh Session per case; windows and batch modes take it by reference.
#pragma once

#include "core/compoundrec.h"
#include "core/defaults.h"
#include "core/graphdata.h"
#include "core/project.h"
#include "core/projectfiles.h"
#include "core/report.h"
#include "engine/calc.h"
#include "engine/calcwindow.h"
#include "engine/road.h"
#include "engine/sums.h"
#include "session/registry.h"
#include "estimation/databases.h"
#include "estimation/propworklist.h"
#include "estimation/estimationchain.h"
#include "platform/platform.h"
#include "session/mainview.h"

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace tarven {

class ScanWait;

// The maintenance mode and the edition compiled into this build (the build
// options TARVEN_MAINTENANCE and TARVEN_EDITION; 0 and 3 unless set).
std::uint8_t builtmaintflag();
std::uint8_t builtedition();

// Constants of the build, fixed for the whole run: no command changes them.
struct BuildConstants {
    std::uint8_t maintflag = builtmaintflag(); // maintenance mode: 1 offers the maintenance commands
    std::uint8_t edition = builtedition();     // selects the version caption and the menu set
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
    // The unit the run drawing handled last (and the unit being dragged), and
    // the unit whose pop-up was opened last; its labels go with every icon.
    std::int16_t drawnunit = 0;
    // The unit chosen for the pop-up and property editing, or a unit-type
    // number while a type's default record or a global update is edited.
    std::int16_t selectedunit = 0;
    // The sheet editor's state.
    std::int16_t pickunit = 0;       // the unit the last hit test snapped to; 0 none
    std::int16_t hoverunit = 0;      // the unit whose start, grab point or commented midpoint the pointer is on; 0 none
    std::int16_t endhitunit = 0;     // the unit whose end point the pointer is on; 0 none
    std::int16_t receptorbusy = 0;   // 1000 while a receptor readout sums its sources
    std::int16_t layingline = 0;     // 1 while a new unit's line is being laid
    std::int16_t lineunit = 0;       // the unit whose line is being laid; 0 none
    std::int16_t dragstate = 0;      // 0 no drag, 1 a start point (icon), 2 an end point
    std::int16_t endpointflag = 0;   // the hit test found an end point in move mode
    std::int16_t mousedownflag = 0;  // 1 between a press and the release on the canvas
    float trackx = 0, tracky = 0;    // last drawn end of the rubber band or place of a dragged icon
    std::int16_t changetypeflag = 0; // the next unit-type choice changes selectedunit's type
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
    bool backupfailed = false;    // the last timed backup failed and was reported
    // What a click in the project compound list does: 1 opens the compound
    // editor, 2 makes the entry the compound for evaluation.
    std::int16_t listclickmode = 0;
    std::int16_t listloaded = 0;      // 1 once a list or waste print file was loaded in this run
    std::int16_t walkwastereturn = 0; // 1 while the walk-through waits for the end of waste editing
    // Rises each time the main window lets go of the project's units
    // (releaseunits: a new, loaded or imported project, the units cleared);
    // what belongs to the units of before compares it with its own count.
    std::uint32_t unitsreleased = 0;
    std::int16_t wasteslot = 0;       // the inlet (0, 1, 2) of selectedunit that the waste list fills
    // The waste grid's current cell is being typed into: what is typed on
    // the grid goes on from its text. False once another cell is chosen (or
    // the cell is clicked, or an operation changed the cells): the next
    // character typed starts a new value.
    bool celltyping = false;
    // The unit editor's prompts and clipboard: the unit whose outflow the
    // divert buttons act on (negative while the number prompt is open), the
    // vent link or diversion named on the right-hand diversion button, 1
    // when the next pointer movement is to redraw the sheet first, and the
    // unit record that "paste" puts onto a unit (blank until "copy"; a
    // global update of a unit type leaves the edited record here).
    std::int16_t divertsource = 0;
    std::int16_t diversionunit = 0;
    std::int16_t redrawpending = 0;
    unitrec copiedunit{};
};

// What the property dialog shares with the sheets that open it and the
// store that takes its texts.
struct PropertyDialogState {
    // The purpose of the sheet on the dialog (its row rules and help line;
    // 0 none) and where OK stores the texts (the store mode).
    std::int16_t proppurpose = 0;
    std::int16_t propmode = 0;
    // Unit sheets: 0 the unit itself, 1 the unit type's default record, 3
    // every unit of the type.
    std::int16_t editscope = 0;
    // Texts handed to the store: element 10 + k holds the text of row k.
    std::array<std::string, 41> proptexts{};
    // Three-digit parameter record numbers: row i's record is characters
    // 3i - 2 to 3i.
    std::string sheetparamlist;
    // The number of rows of the sheet on the dialog.
    std::int16_t sheetrows = 0;
    // Values remembered by binding number for the sheets of store mode 0;
    // an element never set reads 0.
    std::vector<double> calcvalues = std::vector<double>(1000);
};

// One page slot of the help notes: the page text (the rich text of the
// note window), two further texts that only "Clear" touches, and the page
// code: "{{}}" or empty for none, "{{END}}" for the end page, "{{n}}" for
// help context n.
struct NotePage {
    std::string text;
    std::string text2;
    std::string text3;
    std::string code;
};

// The help notes of the run: slots 1 to 20 are pages 1 to 20; slot 0's text
// is the page count as a text without a leading blank.
struct HelpNoteState {
    static constexpr int lastPage = 20;
    std::array<NotePage, lastPage + 1> notepages{};
    std::string notetext;        // the note file as loaded, its lines joined
    std::int16_t notepageno = 0; // the page shown; 0 while the note window is not loaded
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

// A menu item whose state the main window sets at load from the build's
// constants.
struct MenuItemState {
    const char* name;    // the item's control name
    const char* caption;
    bool visible;
    bool enabled;
};
// Every item the load handler hides or disables in edition 3 without
// maintenance, with that state; every other item is visible and enabled
// (except "comments for units", cmdspeds(1), never shown).
std::span<const MenuItemState> edition3menus();
// The same items with the states the build's constants give them: an item a
// build offers is visible and enabled; otherwise it keeps its edition-3 state.
std::array<MenuItemState, 20> menustates(const BuildConstants& build);

// The windows that work on the project open and end with it: each listener
// is called once another project has taken its place (a load, Undo's
// restore of the timed backup, a new project), so that nothing of the old
// project reaches the new one. A listener listens for as long as the handle
// listen gives it lives; the handle may outlive the session.
class ProjectReplaced {
    using Listeners = std::vector<std::pair<int, std::function<void()>>>;

public:
    class Handle {
    public:
        Handle() = default;
        Handle(std::weak_ptr<Listeners> listeners, int id) : listeners_(std::move(listeners)), id_(id) {}
        Handle(const Handle&) = delete;
        Handle& operator=(const Handle&) = delete;
        Handle(Handle&& other) noexcept : listeners_(std::move(other.listeners_)), id_(other.id_) { other.id_ = 0; }
        Handle& operator=(Handle&& other) noexcept {
            if (this != &other) {
                forget();
                listeners_ = std::move(other.listeners_);
                id_ = other.id_;
                other.id_ = 0;
            }
            return *this;
        }
        ~Handle() { forget(); }

    private:
        void forget() {
            if (const std::shared_ptr<Listeners> l = listeners_.lock())
                std::erase_if(*l, [this](const auto& e) { return e.first == id_; });
            id_ = 0;
        }
        std::weak_ptr<Listeners> listeners_;
        int id_ = 0;
    };

    [[nodiscard]] Handle listen(std::function<void()> f) {
        listeners_->emplace_back(++last_, std::move(f));
        return Handle(listeners_, last_);
    }
    void notify() {
        // Those listening when it happened, each while it still listens (a
        // listener may end another's listening).
        std::vector<int> ids;
        for (const auto& l : *listeners_) ids.push_back(l.first);
        for (int id : ids)
            for (const auto& l : *listeners_)
                if (l.first == id) {
                    const std::function<void()> f = l.second;
                    f();
                    break;
                }
    }

private:
    std::shared_ptr<Listeners> listeners_ = std::make_shared<Listeners>();
    int last_ = 0;
};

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
    GraphData graph;         // points and texts of the dispersion graph
    // How the project file set reaches the disk (tests put a file layer of
    // their own or a shorter wait for other runs here).
    SetAccess setfiles;

    // Told when another project takes the place of the one open.
    ProjectReplaced projectreplaced;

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
        calcwindow->setcompoundcaption(text);
    }

    // The compound list file of "load new list of compounds" and "save list
    // of compounds": the entries to write, the file written and the file
    // read, and the database number of each compound loaded.
    int listcount = 0;
    std::string listfile;
    std::string listloadfile;
    std::array<std::int16_t, lastCompound + 1> listnumbers{};

    // The working state of the calculation (the current compound, the working
    // lists, the unit results), over the UNIFAC tables of `databases`.
    Calc calc{databases.unifac};
    // The system sums of every project compound (valid while the project's
    // sumsvalid is 2), with the carbon sum of the last treatment summary I.
    CompoundSums compoundsums;
    // The calculation road: its flow steps and the model table, with the
    // engine's own steps filled; the libraries of the unit models fill theirs.
    Road road = registeredroad();
    // What the calculation shows on the main window: the window sets its own,
    // batch modes and tests keep this recording one.
    HeadlessCalcWindow headlesswindow{project, headlessview.wastegrid};
    CalcWindow* calcwindow = &headlesswindow;
    // The wait shown while a listing goes over the compound database
    // (session/scanrun.h): the main window sets its own; none in the batch
    // modes and tests.
    ScanWait* scanwait = nullptr;
    // Set in the batch modes: messages of the calculation become lines of the
    // batch error file.
    std::function<void(const std::string&)> batchlog;

    // The property dialog's shared state.
    PropertyDialogState propdialog;
    // What the compound windows share with the estimation chain and the
    // property report: the estimation-report switch, the chosen Henry's-law
    // reference, the windows the chain reads and the look-up tables.
    CompoundEstimateState compoundestimates;
    // The context number that the help viewer opens (0: the contents).
    std::int32_t helpcontext = 0;
    HelpNoteState helpnotes;
    // The compound clipboard the compound windows share (the editing window's
    // "put" copies it into the record it edits), and the group code that the
    // SMILES panel's "Calculate UNIFAC, put" keeps for "Drop in selected"
    // (empty until then).
    compoundrec clipcompound;
    std::string smilescode;

    // What the defaults procedures work on, over this session's records.
    DefaultsWork defaults() {
        return DefaultsWork{project, databases.params, calc.parmlist, calc.worktype, window.unittypes, calc.workunit};
    }
    // What the calculation road works on, over this session's records.
    Engine engine() {
        return Engine{project, calc, databases, report, platform, *calcwindow, road, window.unittypes, batchlog};
    }
    // Reads the unit-type list from the parameter database into window.unittypes.
    void loadunittypes() { window.unittypes = readunittypelist(databases.params); }
};

} // namespace tarven
