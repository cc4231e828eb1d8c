// The File menu's "Import MOSKET file": adds a predecessor project to the
// project in memory (its title, compounds, the inflows of its collection line
// and plant as two free wastes, its wind speed and temperature, and the
// collection line and plant as new units on new sheets). The import works on
// copies of the project and of the diversion slots and puts them in place
// only when all of it succeeded: an error shows "error loading MOSKET file: "
// with what failed and leaves the project as it was. The sewer is laid out
// for vent design mode 2, which takes unit 1 as the free node of the
// air-flow network: a project that holds units and is in another mode is
// asked first whether its mode is to change (No, the default, keeps it). A
// closing message says which units were made and what became of the mode.
//
// "Process MOSKET file to tab text" runs the same import with the conversion
// log on: its first use in a run starts an empty "MOSKET inputs.txt" in the
// work folder, and from then on every import of the run appends one
// tab-separated line per unit stored from the old project's elements, then
// a line of the file's path and what became of the vent design mode.
#pragma once

#include "exchange/mosketfile.h"
#include "exchange/sheetimports.h"
#include "session/session.h"

#include <functional>
#include <string>
#include <vector>

namespace tarven::exchange {

inline constexpr const char* mosketLogName = "MOSKET inputs.txt";
inline constexpr const char* mosketErrorPrefix = "error loading MOSKET file: ";

// The conversion log of one program run: off at start; on for the rest of
// the run once the command turned it on.
struct MosketLogState {
    bool on = false;
};

// The 19 unit texts of unit k (0 to 401) joined, each followed by a tab:
// the name as stored (18 characters), then the parameters of the unit's
// layout as number texts without a leading blank.
std::string processtextline(const Project& project, int k);

// One log line without its line end: the file's path, the plant inflow
// (L/s), its dissolved solids and solids, the wind speed, the stored type,
// then the unit texts; every field followed by a tab.
std::string mosketlogline(const std::string& path, const MosketFile& file, const Project& project, int unit);

// What the import did.
enum class MosketImportEnd { Imported, Cancelled, Failed };

// The import command. `showsheet1` shows sheet 1 (the sheet tab click).
MosketImportEnd cmdmosketimp(Session& s, MosketLogState& log, const std::function<void()>& showsheet1,
                             CanvasExtent canvas = {});

// The log command: turns the log on (a new, empty log file) at its first use,
// then imports. A log file that cannot be emptied or created is named in a
// message and nothing is imported.
MosketImportEnd cmdprocessmoskettab(Session& s, MosketLogState& log, const std::function<void()>& showsheet1,
                                    CanvasExtent canvas = {});

} // namespace tarven::exchange
