// facility_summary <data folder> <work folder> <name>
//
// Runs the unattended "auto[name]" mode on the sheets name.unt, name.cmp and
// name.was of the work folder, without any window, exactly as
// `tarven "auto[name]"` does (auto.err, "auto[name].out" and the set saved as
// name, all in the work folder, beside the folder file DIRTVRN that its
// start-up reads there), then prints the treatment summary
// (facilitysummary.h). Progress goes to standard error. Exits with the
// mode's status (0: no problem line in auto.err), and 1 when a compound's
// calculation stopped. When the mode refused the sheets it prints no summary
// and no totals: it says so and exits with the mode's status.
#include "autorun.h"
#include "facilitysummary.h"

#include <cstdio>
#include <string>

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: facility_summary <data folder> <work folder> <name>\n");
        return 2;
    }
    std::string data = argv[1], work = argv[2];
    const std::string name = argv[3];
    if (!data.empty() && data.back() != '/') data += '/';
    if (!work.empty() && work.back() != '/') work += '/';
    tarven::examples::AutoRun run("facility_summary", data, work, name);
    if (!run.s) return 1;
    if (!run.took) {
        std::fprintf(stdout, "NO SUMMARY of %s: the sheets were not taken, so nothing was calculated (%sauto.err "
                             "says why)\n", name.c_str(), work.c_str());
        return run.status != 0 ? run.status : 1;
    }
    return tarven::examples::facilitysummary(*run.s, run.status, name, stdout, stderr);
}
