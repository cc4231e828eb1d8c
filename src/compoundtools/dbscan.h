// What the reports over the compound database share: estimation on the
// report's own behalf (a work record, a UNIFAC mixture, a work list and a
// scratch report of its own, so nothing reaches the project compound list,
// the current compound or the calculation's mixture), the five-line heading
// block, the fixed-column line and the busy pointer with its event turns.
#pragma once

#include "core/columnline.h"
#include "core/compoundrec.h"
#include "core/fixedrec.h"
#include "core/report.h"
#include "estimation/estimation.h"
#include "estimation/propworklist.h"
#include "session/scanrun.h"
#include "unifac/mixture.h"

#include <cstdint>
#include <functional>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tarven {
class Session;
}

namespace tarven::compoundtools {

class ReportEstimation {
public:
    // The work list starts as a copy of the calculation's.
    // With a temperature, the estimates are evaluated at it (work-list
    // entry 40).
    explicit ReportEstimation(Session& s, std::optional<double> temperature = std::nullopt);
    ReportEstimation(const ReportEstimation&) = delete;
    ReportEstimation& operator=(const ReportEstimation&) = delete;

    // Fills the missing properties of `record`; returns the code flag.
    std::int16_t autoprops();
    std::int16_t autopropsnote(std::string& note);

    Session& session;
    // The Henry's law reference texts 0 to 256 (selection.h's hlrefs).
    std::vector<std::string> refs;
    compoundrec record;
    unifac::UnifacMixture mixture;
    PropWorkList worklist;
    Report scratch;
    EstimationContext ctx;
};

// Lines 1 to 5 of a report with five heading lines (page table "5"); the
// buffer is emptied first. Line 2 is seventeen blanks and the date.
void headingblock(Report& r, const std::string& title, const std::string& date, const std::string& line4,
                  const std::string& line5);
// The date of the headings, mm-dd-yyyy, from the session's clock.
std::string reportdate(Session& s);

// The compound database must be open to be listed: false, with the message
// shown, when it is not.
bool databaseready(Session& s);
// Reads record n; false, with the message shown, when the read fails.
bool readrecord(Session& s, long n, compoundrec& out);

// The busy pointer over a run of the database (session/scanrun.h): the
// progress display, a turn of the interface every few records and the stop
// of "Stop Running [ESC]".
class BusyScan {
public:
    explicit BusyScan(Session& s);
    ~BusyScan();
    BusyScan(const BusyScan&) = delete;
    BusyScan& operator=(const BusyScan&) = delete;
    void total(long last) { run_.total(last); }
    // False once the user stopped the run.
    bool step(long n) { return run_.step(n); }
    // The report's line that the run was stopped before record n.
    void endstopped(long n);

private:
    Session& s_;
    ScanRun run_;
};

// Reads records 1 to `last` in turn into `rec` and calls each(n) for every
// one that holds a compound (not a `blankrecord`), with the interface's turns. False, with the
// message shown, when a record cannot be read. When the user stops the run
// the report gets a line saying where, and the result is true.
template <class Each>
bool eachrecord(Session& s, BusyScan& busy, long last, compoundrec& rec, Each&& each) {
    busy.total(last);
    for (long n = 1; n <= last; ++n) {
        if (!busy.step(n)) {
            busy.endstopped(n);
            return true;
        }
        if (!readrecord(s, n, rec)) return false;
        if (blankrecord(rec)) continue;
        each(n);
    }
    return true;
}

// A listing over the database's records: the heading block, what `row`
// writes for each record read into the estimation's work record (a line
// saying so when it wrote none), then the closing lines and "#". Records 1
// to `limit`, as far as the database reaches, those that hold no compound
// left out; a listing the user stops ends with a line saying where. False,
// with the message shown, when the database is not open or a record cannot
// be read (the closing lines are not written then).
struct ListingFrame {
    std::string title, line4, line5;
    std::optional<double> temperature; // the estimates' temperature
    std::vector<std::string> foot;      // before the closing "#"
    long limit = std::numeric_limits<long>::max();
    std::string line3 = "  "; // the heading line under the date
};

bool databaselisting(Session& s, const ListingFrame& f,
                     const std::function<void(ReportEstimation& est, Report& r, long n)>& row);

// The closing lines of the listings whose estimates rest on group codes.
std::vector<std::string> structurefoot();

// The value under a mask, whole (FigureMask): a value below the mask's
// resolution in exponent form, never "-." or ".E00"; a zero as "0".
std::string masked(const FigureMask& mask, double v);

// The value with up to `decimals` decimals (as the mask "#####.####" writes
// it for four) in at most `width` characters: fewer decimals, down to none,
// where the value would need more, and the exponent form "0.###E+00" where
// its whole number alone would.
std::string fitted(double v, int decimals, std::size_t width);

// The heading of the tables of estimated properties: four lines (page
// table "4") with `line4` last, then three empty lines.
void estimationheading(Report& r, const std::string& date, const std::string& line4);

// The lines of a text file's bytes, without their line ends ("\n" or
// "\r\n"); a last line without one counts.
std::vector<std::string> textlines(const Bytes& text);

// The CAS number of a record as text with dashes.
std::string castext(const compoundrec& rec);
// A text without its trailing blanks and zero bytes.
std::string trimtail(std::string_view t);
// The Henry's law reference text of a record, entry r + 1 of `refs`.
const std::string& reftext(const std::vector<std::string>& refs, const compoundrec& rec);

// The footnotes of the recovery reports.
void recoveryfootnotes(Report& r);

} // namespace tarven::compoundtools
