// One TRNK run: the steps in their order, and the program around them that
// reads trnk.in and writes trnk.out in its folder.
#include "sewermodel/fields.h"
#include "sewermodel/trnk.h"

#include "core/fixedrec.h"

#include <iostream>
#include <memory>
#include <system_error>

namespace trnk {

namespace {

// The switch has no default, so a compiler can warn when a new StopKind lacks its case. The return
// after it serves values outside the enumerators.
int statusof(StopKind kind) {
    switch (kind) {
    case StopKind::InputError: return exitInputError;
    case StopKind::NotSettled: return exitNotSettled;
    case StopKind::Capacity: return exitCapacity;
    case StopKind::BalanceOpen: return exitBalanceOpen;
    }
    return exitInputError;
}

// One message serves both outputs: alone on the single line of trnk.out, and behind "TRNK stopped:
// " on the console.
RunOutcome stopped(int status, const std::string& message) {
    return {status, freeline(message) + "\n", "TRNK stopped: " + message};
}

bool writetext(const std::filesystem::path& path, std::string_view text, std::string& error) {
    return tarven::writeFileAtomically(
        path.string(), std::span<const std::uint8_t>(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()),
        &error);
}

} // namespace

// Turns a TrnkStop from any step, or from the report, into an outcome with its status. Other
// exceptions, such as a failed allocation, pass on to the caller. The unique_ptr frees the network
// in either case.
RunOutcome runtrnk(std::string_view input) {
    auto net = std::make_unique<Network>();
    try {
        readnetwork(*net, input);
        routeflows(*net);
        mixsourcefractions(*net);
        mixtemperatures(*net);
        henryconstants(*net);
        headspaceairflows(*net);
        equilibriumemissions(*net);
        pipehydraulics(*net);
        dropstripping(*net);
        opentrenchemissions(*net);
        return {exitReport, writereport(*net), "TRNK run complete: report written to trnk.out"};
    } catch (const TrnkStop& stop) {
        return stopped(statusof(stop.kind()), stop.what());
    }
}

int trnkmain(const std::filesystem::path& folder) {
    const std::filesystem::path outpath = folder / "trnk.out";
    const std::filesystem::path inpath = folder / "trnk.in";
    // trnk.out is emptied first, so that an older run's report is never
    // taken for this run's.
    std::string error;
    if (!writetext(outpath, "", error)) {
        std::cerr << "TRNK stopped: trnk.out cannot be written (" << error << ")\n";
        return exitInputError;
    }
    RunOutcome outcome;
    std::error_code ec;
    tarven::Bytes input;
    // With `ec` the test does not throw; a folder that can't be examined yields false and is
    // reported as a missing file.
    if (!std::filesystem::exists(inpath, ec))
        outcome = stopped(exitInputError, "Input error: there is no trnk.in in the folder " + folder.string());
    else if (!tarven::readWholeFile(inpath.string(), input))
        outcome = stopped(exitInputError, "Input error: trnk.in cannot be read");
    else
        outcome = runtrnk(std::string_view(reinterpret_cast<const char*>(input.data()), input.size()));

    if (!writetext(outpath, outcome.out, error)) {
        std::cerr << "TRNK stopped: trnk.out cannot be written (" << error << ")\n";
        // Status 0 promises a written report, so a good run whose report can't be saved returns 1.
        // A stopped run keeps its own status, such as 3 for capacity.
        return outcome.status == exitReport ? exitInputError : outcome.status;
    }
    (outcome.status == exitReport ? std::cout : std::cerr) << outcome.console << '\n';
    return outcome.status;
}

} // namespace trnk
