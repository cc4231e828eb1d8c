// The two database recovery listings: H not above 0.1 with the test-method
// fractions, and fr, fm, fe and CAS of every compound.
#include "compoundtools/dblistings.h"

#include "compoundtools/dbscan.h"
#include "compoundtools/recovery.h"
#include "core/columnline.h"
#include "core/numtext.h"
#include "estimation/estimationchain.h"
#include "properties/cas.h"
#include "session/session.h"

#include <algorithm>

namespace tarven::compoundtools {

namespace {

enum class Listing { lowH, all };

constexpr float kLowH = 0.1f;
constexpr float kFrCap = 0.99f;

// Builds both listings in one scan: `low` picks the heading, line width, columns, masks and
// filter, so a change to a shared step shows in both. False means that the database was not ready
// or that the scan did not succeed; in the second case the footnotes and the closing "#" are left
// out.
bool recoverylisting(Session& s, Listing which) {
    if (!databaseready(s)) return false;
    const bool low = which == Listing::lowH;
    ReportEstimation est(s, 25.0);
    BusyScan busy(s);

    Report& r = s.report;
    headingblock(r, "         DATA BASE COMPOUND RECOVERY PROPERTIES", reportdate(s),
                 low ? "Compound name                                H(y/x,25C) fm25D     fm305      fr      CAS"
                     : recoveryheading(false),
                 "  ");
    const StandardStripper stripper = standardstripper();

    const FigureMask fm5("#.#####"), fm4("#.####"), fe3("#.###");
    const std::size_t width = low ? 100 : 80;
    const long records = s.databases.compounds.recordCount();
    compoundrec master;
    // The scan reads into the estimation's own record, which is how est.autoprops() gets at the
    // compound just read without being handed it.
    compoundrec& rec = est.record;
    bool over = false; // a fm25D written as no fraction
    const bool read = eachrecord(s, busy, records, rec, [&](long n) {
        const std::string name = trimmedName(rec);
        if (name.empty()) return; // an empty record
        est.autoprops();
        std::optional<float> fr = stripperfraction(stripper, rec);
        // Only the full listing holds fr to kFrCap: 0.997 becomes 0.99 there but stays 0.997 in
        // the low-H listing. A record without a fraction leaves the column blank in both.
        if (!low && fr) *fr = std::min(*fr, kFrCap);
        const float H = rec.hl * static_cast<float>(kRatioPerHl);

        std::string line(width, ' ');
        const auto put = [&line](long column, const std::string& text, long next) {
            writefigure(line, column, text, next);
        };
        if (low) {
            writebefore(line, 1, name, 41); // before "(M)"
            writecolumn(line, 45, fmtnum(H));
        } else {
            writebefore(line, 1, std::to_string(n) + " " + name, kMarkColumn);
            if (fr) put(kFrColumn, masked(fm4, *fr), kFm25dColumn);
        }
        // A record number of 0 or below gets a blank master, so nothing of the previous compound
        // reaches the flag test and the Antoine completion.
        master = rec.number > 0 ? s.databases.compounds.master(rec.number) : compoundrec{};
        const bool structured = unifaccodeflag(master) == 1;
        antoinecompletion(est.ctx, master, structured);
        const MethodFractions m = methodfractions(est.ctx, static_cast<int>(n), structured);
        const FigureMask& fm = low ? fm5 : fm4;
        const long c25 = low ? 56 : kFm25dColumn, c305 = low ? 66 : kFm305Column;
        // Without flag 1 both fraction columns carry the same text, m.corr, and "(M)" marks the
        // line.
        put(c25, structured ? m.fm25dtext(&fm) : m.corr, c305);
        put(c305, structured ? masked(fm, m.fm305) : m.corr, low ? 77 : kFeColumn);
        if (!structured) writecolumn(line, low ? 41 : kMarkColumn, "(M)");
        if (low) {
            if (fr) put(77, masked(fm4, *fr), 85);
            writecolumn(line, 85, castext(rec));
        } else {
            put(kFeColumn, masked(fe3, fetable(H)), kCasColumn);
            writecolumn(line, kCasColumn, castext(rec));
        }
        // This test comes before `over` is set, so the fm25D note is printed only when a listed
        // line needs it. An H equal to kLowH stays in the low listing.
        if ((low && H > kLowH) || excludedclass(rec)) return;
        r.printline(line);
        over = over || (structured && !m.fm25d);
    });
    if (!read) return false;
    recoveryfootnotes(r);
    if (over) r.printline(std::string(kFm25dOverNote));
    r.printline("#");
    return true;
}

} // namespace

bool cmdall(Session& s) { return recoverylisting(s, Listing::lowH); }
bool cmdallcfmfr(Session& s) { return recoverylisting(s, Listing::all); }

} // namespace tarven::compoundtools
