// sewer_exchange <data folder> <work folder> <name> <program folder> [compound]
//
// Runs the unattended "auto[name]" mode on the sheets name.unt, name.cmp and
// name.was of the work folder, without any window, as `tarven "auto[name]"`
// does (when it does not take the sheets, nothing more is done), then the
// sewer-model exchange of the File menu ("Save as Quorvane
// input file") for the project compound numbered [compound] (1 to 100, the
// first when not given): it writes isbl.in and trnk.in
// of sheets 1 and 2 into the work folder from its templates isbl.fin and
// trnk.fin, runs the data folder's command script, which runs trnk of the
// program folder on trnk.in, and leaves trnk.out there. Progress and any
// problem go to standard error, with each field the input files hand the
// model as its default; the exit status is 0 only when TRNK wrote its whole
// report (1 when it stopped, on its input or otherwise, or the exchange
// refused the sewer).
#include "autorun.h"

#include "core/textutil.h"
#include "exchange/sewerrun.h"
#include "session/session.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

using namespace tarven;

// The wait of a run without a window: it only tells when the models start
// and end.
class ConsoleWait : public exchange::SewerRunWait {
public:
    void begin(const std::string&, int limit) override {
        std::fprintf(stderr, "sewer_exchange: the models run (at most %d s)\n", limit);
    }
    void progress(int) override {}
    bool cancelled() override { return false; }
    void done() override { std::fprintf(stderr, "sewer_exchange: the models ended\n"); }
};

} // namespace

int main(int argc, char** argv) {
    int compound = 1;
    if (argc == 6) {
        char* end = nullptr;
        const long k = std::strtol(argv[5], &end, 10);
        compound = end != argv[5] && *end == '\0' && k >= 1 && k <= 100 ? static_cast<int>(k) : 0;
    }
    if ((argc != 5 && argc != 6) || compound == 0) {
        std::fprintf(stderr, "usage: sewer_exchange <data folder> <work folder> <name> <program folder> "
                             "[compound, 1 to 100]\n");
        return 2;
    }
    using examples::folder;
    const std::string data = folder(argv[1]), work = folder(argv[2]), name = argv[3], program = folder(argv[4]);
    examples::AutoRun run("sewer_exchange", data, work, name);
    if (!run.s) return 1;
    // The exchange hands over the project the mode took; what the mode's
    // calculation said of it (auto.err) does not change the sewer.
    if (!run.took) {
        std::fprintf(stderr, "sewer_exchange: the sheets were not taken (%sauto.err says why)\n", work.c_str());
        return 1;
    }
    if (run.status != 0)
        std::fprintf(stderr, "sewer_exchange: the unattended run wrote lines to %sauto.err; the exchange goes on\n",
                     work.c_str());
    Session* s = run.s.get();
    s->databases.appfolder = program;
    s->calc.compoundindex = static_cast<std::int16_t>(compound);
    ConsoleWait wait;
    const exchange::SewerRunResult r = exchange::cmdquorvane(*s, wait, nullptr);
    for (const std::string& note : r.notes) std::fprintf(stderr, "sewer_exchange: %s\n", note.c_str());
    if (r.end != exchange::SewerRunEnd::Shown) {
        std::fprintf(stderr, "sewer_exchange: %s\n%s\n", exchange::sewerErrorText, r.why.c_str());
        return 1;
    }
    std::fprintf(stderr, "sewer_exchange: %s: trnk.in and trnk.out are in %s\n",
                 std::string(trimright(s->calc.curcompound.name)).c_str(), work.c_str());
    return 0;
}
