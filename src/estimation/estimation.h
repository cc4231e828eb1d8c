#pragma once
// What the compound-property estimates work on: the current compound, the
// calculation's UNIFAC mixture, the open data files, the property work list,
// the report buffer and the message boxes. The caller (a calculation, a
// compound window, a test) owns every one of them and hands them over for
// one call or a series of calls; the estimates keep nothing of their own.

#include "core/compoundrec.h"
#include "core/report.h"
#include "estimation/databases.h"
#include "estimation/estimateflags.h"
#include "estimation/propworklist.h"
#include "platform/platform.h"
#include "unifac/mixture.h"

#include <cstdint>

namespace tarven {

struct EstimationContext {
    // The compound being estimated or calculated. Mixture entries of 0 or
    // above stand for it.
    compoundrec& curcompound;
    // The working mixture; built over databases.unifac. Every estimate that
    // runs an engine overwrites its tables.
    unifac::UnifacMixture& mixture;
    // The compound databases (mixture entries -7, -8 and -9 or below, the
    // flash components) and the class codes.
    const Databases& databases;
    PropWorkList& worklist;
    // Step-by-step lines go here while report.printdetails is 1.
    Report& report;
    platform::MessageBoxes& messages;
    // 1 while the estimation chain writes its own report: the boiling-point
    // and vapour-pressure estimates then leave out their compound line.
    std::int16_t estimatereport = 0;
    // Where the estimation chain records the flags of its unreliable
    // estimates, so that later reports of the same compound show them; none
    // keeps them for this call only.
    EstimateFlagBook* flagbook = nullptr;

    const unifac::UnifacTables& tables() const { return mixture.tables(); }
};

} // namespace tarven
