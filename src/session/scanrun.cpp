#include "session/scanrun.h"

#include "core/textutil.h"
#include "session/session.h"

#include <algorithm>
#include <string_view>

namespace tarven {

namespace {
// A text field without its trailing blanks and zero bytes.
std::string_view trimmed(const std::string& t) { return trimright(t, std::string_view(" \0", 2)); }
} // namespace

bool blankrecord(const compoundrec& rec) {
    if (trimmedName(rec).empty()) return true;
    if (!trimmed(rec.cas).empty() || !trimmed(rec.code1).empty() || !trimmed(rec.code2).empty()) return false;
    for (float compoundrec::*f :
         {&compoundrec::mw, &compoundrec::density, &compoundrec::vp25, &compoundrec::hl, &compoundrec::dl,
          &compoundrec::dv, &compoundrec::bp, &compoundrec::antoinea, &compoundrec::antoineb, &compoundrec::antoinec,
          &compoundrec::logkow, &compoundrec::kmax, &compoundrec::k1, &compoundrec::hydroka, &compoundrec::solubility,
          &compoundrec::k100})
        if (rec.*f != 0.0f) return false;
    return true;
}

bool runfree(Session& s) {
    if (s.calc.running == 0) return true;
    s.platform.messages.inform(kRunBusyText);
    return false;
}

ScanRun::ScanRun(Session& s, long every)
    : s_(s), outer_(s.calc.running == 0), every_(std::max(1L, every)), keptstop_(s.calc.stopflag),
      scope_(s.calc, false) {
    // The stop flag of this run alone; the one from before comes back at
    // its end.
    if (outer_) s_.calc.stopflag = 0;
}

ScanRun::~ScanRun() {
    if (!outer_) return;
    if (shown_ && s_.scanwait) s_.scanwait->done();
    s_.calc.stopflag = keptstop_;
}

bool ScanRun::step(long n) {
    if (n % every_ == 0) {
        // The wait comes with the first record that gives a turn, so that a
        // short run shows none.
        if (outer_ && s_.scanwait) {
            s_.scanwait->progress(n, last_);
            shown_ = true;
        }
        s_.platform.events.giveTurn();
    }
    return !stopped();
}

bool ScanRun::stopped() {
    if (outer_ && shown_ && s_.scanwait && s_.scanwait->cancelled()) s_.calc.stopflag = 1;
    return s_.calc.stopflag == 1;
}

std::string ScanRun::stoppedtext(long n) const {
    return "The listing was stopped at record " + std::to_string(n) +
           (last_ > 0 ? " of " + std::to_string(last_) : "") + ": the records after it are not listed.";
}

} // namespace tarven
