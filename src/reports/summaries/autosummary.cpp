#include "reports/summaries/autosummary.h"

#include "core/fixedrec.h"
#include "core/numtext.h"
#include "core/staletemporaries.h"
#include "core/textutil.h"
#include "session/session.h"

#include <algorithm>
#include <cstddef>
#include <cstdio>
#include <span>
#include <string_view>

namespace tarven::reports {

std::string autosummarypath(const Session& session) {
    std::string name = session.commandline;
    std::replace(name.begin(), name.end(), '/', '_');
    return session.databases.workfolder + name + ".out";
}

std::string autosummarytext(ReportContext& c) {
    const Session& s = c.session;
    std::string text;
    const int count = c.host.compoundlistcount();
    for (int i = 1; i <= count && i <= lastCompound; ++i) {
        const compoundrec& compound = s.project.compounds[static_cast<std::size_t>(i)];
        if (compound.number <= 0) continue;
        text += trimright(compound.name);
        text += '\t' + numtext(compound.number);
        // A compound whose calculation stopped has no loads: each of its
        // fields says so.
        if (!c.sums.stopped(i).empty()) {
            for (int field = 3; field <= 8; ++field) text += "\tstopped";
            text += "\r\n";
            continue;
        }
        const compoundsumrec sums = c.sums.sums(i);
        // The loads of the file are those of the wastes: what the wastes
        // bring and its shares emitted, removed, remaining, sent to control
        // and leaving at the exits. What livestock units form is not part
        // of them (the summaries count it); a compound only formed has
        // zeros.
        const double load = poundsPerYearPerGram * sums.sumWaste;
        for (double v : {load, load * sums.sumEmis, load * sums.sumRemov, load * sums.sumRemain,
                         load * sums.sumcontrol, load * sums.sumExit})
            text += '\t' + numtext(v);
        text += "\r\n";
    }
    return text;
}

bool autosummary(ReportContext& c) {
    const std::string path = autosummarypath(c.session);
    if (preparesums(c) == Prepared::NoExit) return false;
    const std::string text = autosummarytext(c);
    // The summaries of batch runs killed while they wrote theirs left their
    // temporaries; those no live run holds go.
    removestaletemporaries(c.session.databases.workfolder,
                           [](std::string_view name) { return name.starts_with("auto") && name.ends_with(".out"); });
    std::string error;
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(text.data());
    if (!writeFileAtomically(path, std::span<const std::uint8_t>(bytes, text.size()), &error)) {
        batcherror(c.session, "The batch summary file " + path + " could not be written: " + error);
        return false;
    }
    return true;
}

void batcherror(Session& session, const std::string& text) {
    if (session.batchlog) {
        session.batchlog(text);
        return;
    }
    const std::string path = session.databases.workfolder + "auto.err";
    if (std::FILE* f = std::fopen(path.c_str(), "ab")) {
        std::fputs((text + "\r\n").c_str(), f);
        std::fclose(f);
    }
}

} // namespace tarven::reports
