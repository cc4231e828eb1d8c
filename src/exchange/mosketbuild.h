// The network builders of the predecessor (MOSKET) project import: they lay
// out the collection line (elements 16 to 30) and the treatment plant
// (elements 1 to 15) of a read, fixed-up and kind-mapped MosketFile as new
// linked units after `unitcount`, each on a new sheet.
//
// Collection line, on sheet 1 + the highest sheet in use (at most 6), with
// dx = canvas width / 10 and dy = canvas height / 3: an "upstream opening."
// in front of the first existing element, a "side addition" wherever the
// line's flow grows by more than the element's own inflow, and one unit per
// element in rows of eight.
//
// Plant, on the sheet after (at most 7), with dx = canvas width / 8: one unit
// per element, or 2 to 5 parallel units between two inlet pipes, "exit split"
// diversions (in the diversion slots of the unit they start at) and an
// outlet pipe; a second pass adds the return lines (an exit split and two
// "hardpipe" units) that carry value 18 of an element back to the element
// that value 19 names. The plant's first unit takes the plant waste.
//
// Both builders work on copies and hand the result over only when the whole
// build succeeded: a build that would make unit 401 or beyond, a return
// destination below 0 or above 15, or an exit split whose flow would be
// negative throws MosketError naming the element and leaves the project, the result slots and the grid as they were.
#pragma once

#include "engine/resultrec.h"
#include "exchange/mosketfile.h"
#include "exchange/sheetimports.h"
#include "platform/grid.h"

#include <array>
#include <functional>

namespace tarven::exchange {

// Called once for every unit made from the working record (openings,
// element units, parallel units; not pipes and splits), in the order they
// were made, with the unit's number and the record as it was stored. The
// calls come after a successful build.
using MosketStoreHook = std::function<void(int unit, const unitrec& stored)>;

struct MosketBuildResult {
    int sheet = 0;      // the sheet the units were placed on (the caller makes it current)
    int firstunit = 0;  // numbers of the units made; none when lastunit < firstunit
    int lastunit = 0;
};

// The drawing steps of the two builders, in twips.
struct MosketSpacing {
    double dx = 0, dy = 0;
};
MosketSpacing mosketcollectionspacing(CanvasExtent canvas);
MosketSpacing mosketplantspacing(CanvasExtent canvas);

// The sheet after the highest sheet of units 1..unitcount (1 when there are
// none), at most `last`.
int mosketsheet(const Project& p, int last);

// Builds the collection line. `collectionwaste` (1..100) is the waste that
// the inflow element receives; when element 16 exists it is also written
// into the grid's column of that waste with the name "collection loading".
MosketBuildResult buildmosketcollection(const MosketFile& file, Project& project, platform::GridControl& grid,
                                        int collectionwaste, CanvasExtent canvas = {},
                                        const MosketStoreHook& hook = {});

// Builds the plant. Its running flow starts from the flow of `plantwaste`
// (1..100), which ends as the waste of the plant's first unit and is written
// into the grid with the name "plant loading".
MosketBuildResult buildmosketplant(const MosketFile& file, Project& project,
                                   std::array<resultrec, lastResultUnit + 1>& unitresults,
                                   platform::GridControl& grid, int plantwaste, CanvasExtent canvas = {},
                                   const MosketStoreHook& hook = {});

} // namespace tarven::exchange
