// Sheets run through the "auto[" name "]" mode in process, as a user gives
// them, in a scratch work folder: what the run left there (its exit status,
// auto.err, the batch summary file, the saved set), and the session after
// it for a test to look into. Tables of many such runs keep standard error
// quiet while they run.
#pragma once

#include "support/batchfile.h"
#include "support/tempdir.h"

#include "app/batch/automodes.h"
#include "engine/facilitybalance.h"
#include "platform/batchmessages.h"
#include "platform/headless.h"
#include "session/session.h"
#include "session/startup.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <string>

#include <fcntl.h>
#include <unistd.h>

namespace tarven::testing {

// Standard error of the runs (a line for each line of auto.err) goes
// nowhere while the table runs.
class QuietStandardError {
public:
    QuietStandardError() {
        std::fflush(stderr);
        saved_ = ::dup(2);
        const int null = ::open("/dev/null", O_WRONLY);
        if (null >= 0) {
            ::dup2(null, 2);
            ::close(null);
        }
    }
    ~QuietStandardError() {
        std::fflush(stderr);
        if (saved_ >= 0) {
            ::dup2(saved_, 2);
            ::close(saved_);
        }
    }
    QuietStandardError(const QuietStandardError&) = delete;
    QuietStandardError& operator=(const QuietStandardError&) = delete;

private:
    int saved_ = -1;
};

// What one run of the "auto[" name "]" mode left in its work folder.
struct SheetRun {
    int status = -1;
    std::string errors;
    bool summary = false; // the batch summary file was written
    bool saved = false;   // the set was saved
    std::string text;     // the batch summary file
};

// Runs the mode on the sheets `sheets` (by extension) in the work folder
// `work` (which holds its DIRTVRN), emptied of the runs before; `inspect`,
// when given, looks into the session after the run.
inline SheetRun runsheets(const std::string& work, const std::string& name,
                          const std::map<std::string, std::string>& sheets,
                          const std::function<void(Session&)>& inspect = {}) {
    namespace fs = std::filesystem;
    for (const auto& entry : fs::directory_iterator(work))
        if (entry.path().filename() != "DIRTVRN") fs::remove_all(entry.path());
    for (const auto& [ext, text] : sheets) std::ofstream(work + name + ext, std::ios::binary) << text;

    platform::HeadlessPlatform headless;
    platform::BatchMessageBoxes errors;
    SheetRun run;
    auto s = std::make_unique<Session>(headless.platform(errors));
    if (startup(s->databases, work, s->calc.curcompound, s->platform)) return run;
    s->loadunittypes();
    s->commandline = "auto[" + name + "]";
    run.status = runbatchmode(*s, errors);
    errors.close();
    run.errors = readFile(work + "auto.err");
    const std::string out = work + s->commandline + ".out";
    run.summary = fs::exists(out);
    if (run.summary) run.text = readFile(out);
    run.saved = fs::exists(work + name + ".wwd");
    if (inspect) inspect(*s);
    return run;
}

// How far the sums of a batch line may miss what enters, as a share of it:
// the calculation's own tolerance, and the rounding of the six shares the
// file prints (each a single: 6e-8 of itself).
inline constexpr double lineTolerance = balanceTolerance + 6 * 6e-8;

// How far the sums of a line miss what enters, as a share of the larger.
inline double closingerror(const BatchLine& b) {
    const double leaving = b.emitted + b.removed + b.remaining + b.control + b.exits;
    const double scale = std::max(b.entering, leaving);
    return scale > 0 ? std::fabs(leaving - b.entering) / scale : 0.0;
}

// Why a batch summary line does not close, or nothing.
inline std::string openline(const BatchLine& b) {
    if (b.stopped) return "stopped";
    const double leaving = b.emitted + b.removed + b.remaining + b.control + b.exits;
    // A load below zero by no more than the rounding of the loads is none.
    for (double v : b.loads())
        if (!std::isfinite(v) || v < -lineTolerance * b.entering) return "a load that is negative or no number";
    if (closingerror(b) <= lineTolerance) return {};
    char text[160];
    std::snprintf(text, sizeof text, "%.9g lb/yr leave of %.9g entering (%+.3g)", leaving, b.entering,
                  b.entering > 0 ? leaving / b.entering - 1 : 1.0);
    return text;
}

// Whether every line of the batch summary file that was calculated closes,
// and what those that do not say.
inline std::string openlines(const std::string& text) {
    std::string open;
    for (const BatchLine& b : batchfile(text).lines)
        if (!b.stopped)
            if (const std::string why = openline(b); !why.empty()) open += " " + b.compound + ": " + why + ";";
    return open;
}

// auto.err on one line.
inline std::string oneline(std::string text) {
    std::replace(text.begin(), text.end(), '\r', ' ');
    std::replace(text.begin(), text.end(), '\n', '|');
    return text;
}

} // namespace tarven::testing
