// A run over the records of the compound database (a listing, a validation,
// a scan that calculates every compound) goes as a calculation goes: no other
// listing or calculation starts in its turns of the interface, so that each
// report holds one listing; and while it lasts a wait shows which record it
// is at, with a Cancel that stops it.
#pragma once

#include "core/compoundrec.h"
#include "engine/driver.h"

#include <string>

namespace tarven {

class Session;

// A record of the compound database that holds no compound: its name is
// blank, or it holds nothing but a name (no CAS number, no group code, no
// property), as the template records do. The listings and scans leave such
// records out.
bool blankrecord(const compoundrec& rec);

// The answer to a listing or scan chosen while a calculation or another
// listing runs.
inline constexpr const char* kRunBusyText =
    "A database listing or a calculation is running. Wait until it ends, or cancel it, then choose the listing "
    "again.";

// True when no calculation and no listing runs; otherwise false, after the
// message above.
bool runfree(Session& s);

// The wait the main window shows while a run goes over the database (the
// session's `scanwait`): the record it is at and a Cancel.
class ScanWait {
public:
    virtual ~ScanWait() = default;
    // Shown with "record n of N" (N 0: not known).
    virtual void progress(long n, long last) = 0;
    // Cancel was pressed since the wait was shown.
    virtual bool cancelled() const = 0;
    virtual void done() = 0;
};

class ScanRun {
public:
    // `every`: the records between two turns of the interface.
    ScanRun(Session& s, long every);
    ~ScanRun();
    ScanRun(const ScanRun&) = delete;
    ScanRun& operator=(const ScanRun&) = delete;

    // The number of records the run goes over (0: not known).
    void total(long last) { last_ = last; }
    // Before record n: every `every` records the wait shows the record and
    // the interface gets a turn. False once the run is stopped: by the
    // wait's Cancel or by a stop request of the calculation (its stop flag,
    // which the Cancel also sets, so that a calculation under way ends).
    bool step(long n);
    bool stopped();
    // The line a stopped listing ends with: "The listing was stopped at
    // record n of N: the records after it are not listed."
    std::string stoppedtext(long n) const;

private:
    Session& s_;
    const bool outer_; // the run is not inside another one
    const long every_;
    const std::int16_t keptstop_; // the stop flag from before the run
    long last_ = 0;
    bool shown_ = false; // the wait was shown
    RunScope scope_;
};

} // namespace tarven
