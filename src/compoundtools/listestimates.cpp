// The property estimation listing of a compound list file: each database
// compound the list names with its missing properties estimated, its koc
// from UNIFAC adjusted for ionization and its fraction ionized.
#include "compoundtools/henryreports.h"

#include "compoundtools/dbscan.h"
#include "core/columnline.h"
#include "core/fixedrec.h"
#include "core/numtext.h"
#include "core/textutil.h"
#include "estimation/estimationchain.h"
#include "estimation/phadjust.h"
#include "estimation/unifacestimates.h"
#include "platform/filechoice.h"
#include "session/session.h"

#include <array>
#include <cmath>

namespace tarven::compoundtools {

namespace {

constexpr std::size_t kWidth = 185;

std::string columnheading() {
    std::string h(kWidth, ' ');
    const std::pair<long, const char*> cols[] = {
        {1, "CAS"},       {15, "TV no."},    {20, "name of compound"}, {60, "HL reference"}, {91, "HL (y/x)"},
        {103, "vp mmHg"}, {113, "LOW"},      {123, "mwt"},             {133, "sol ppmw"},     {143, "log OCPC"},
        {153, "Dv"},      {163, "Dl"},       {173, "fr ionized"}};
    for (const auto& [c, t] : cols) writecolumn(h, c, t);
    return h;
}

std::string compoundline(ReportEstimation& est) {
    compoundrec& rec = est.record;
    const std::string cas = castext(rec);
    // The reference is chosen before the estimation.
    const std::string ref = rec.hl > 0.0f ? trimtail(reftext(est.refs, rec)) : "****TARVEN estimated***";
    const bool coded = est.autoprops() == 1;
    // koc and the fraction ionized start at 0 on every line: an estimate
    // that gives no value shows 0, never the previous compound's.
    double koc = 0.0;
    kocunifac(est.ctx, 25.0, rec.number > 0 ? rec.number : 1, koc);
    const char k = kindLetter(rec);
    const char kind = k == 'b' || k == 'k' ? k : ' ';
    double H = rec.hl * 55555.0, fr = 0.0;
    phreport(est.session.report, est.session.platform.messages, kind, rec.solubility, rec.vp25, rec.mw, rec.hydroka, H, fr);
    koc *= 1.0 - fr;

    std::string line(kWidth, ' ');
    writecolumn(line, 1, cas);
    writecolumn(line, 15, formatmask(rec.number, "####"));
    writecolumn(line, 20, trimmedName(rec));
    writecolumn(line, 60, ref);
    if (!coded) writecolumn(line, 60, "NO_UNIFAC_DEFAULTS****");
    writecolumn(line, 91, formatmask(rec.hl * 55555.0f, "#.###e+00"));
    writecolumn(line, 103, fmtnum(rec.vp25));
    writecolumn(line, 113, formatmask(rec.logkow, " ##.###"));
    writecolumn(line, 123, formatmask(rec.mw, " ###.##"));
    writecolumn(line, 133, formatmask(rec.solubility, " #.##E+00"));
    // No logarithm of a koc that is not above 0: the column stays empty.
    if (koc > 0.0) writecolumn(line, 143, formatmask(std::log10(koc), " ###.###"));
    writecolumn(line, 153, formatmask(rec.dv, " #.###e+00"));
    writecolumn(line, 163, formatmask(rec.dl, " #.###e+00"));
    writecolumn(line, 173, fmtnum(fr));
    return line;
}

} // namespace

bool cmdgenproperties(Session& s) {
    if (!databaseready(s)) return false;
    ReportEstimation est(s);
    Report& r = s.report;
    estimationheading(r, reportdate(s), "CAS       Compound name   ");

    platform::FileDialogRequest ask;
    ask.title = "Open set of compounds for property esitmation";
    ask.filter = "TARVEN compound numbers (.css)|*.css|CAS number file (.cas)|*.cas|";
    ask.defaultExtension = "css";
    ask.initialName = "*.css";
    const std::optional<std::string> chosen = platform::choosefile(s.platform.files, ask);
    if (!chosen || chosen->empty()) return false;
    if (!s.platform.messages.confirm("You may load the file " + *chosen +
                                         " if you continue.  The current waste compound set will be erased and "
                                         "updated with the new compound set.",
                                     "Load Compound File"))
        return false;
    Bytes text;
    std::string why;
    if (!readWholeFile(*chosen, text, &why)) {
        s.platform.messages.inform("The compound list " + *chosen + " cannot be read: " + why);
        return false;
    }
    BusyScan busy(s);
    r.printline(columnheading());
    const long records = s.databases.compounds.recordCount();
    std::array<std::string, 4> fields;
    long count = 0;
    for (const std::string& listline : textlines(text)) {
        busy.step(++count);
        splittabs(listline, fields);
        const double N = leadingnumber(fields[1]);
        const long n = N > 0.0 ? static_cast<long>(roundhalfeven(N)) : 0;
        // A number past the database's end is listed as the list gives it.
        if (n >= 1 && n <= records) {
            if (!readrecord(s, n, est.record)) return false;
            r.printline(compoundline(est));
        } else {
            std::string line(kWidth, ' ');
            writecolumn(line, 1, fields[2]);
            writecolumn(line, 15, "   0");
            writecolumn(line, 20, fields[3]);
            r.printline(line);
        }
    }
    r.printline("#");
    return true;
}

} // namespace tarven::compoundtools
