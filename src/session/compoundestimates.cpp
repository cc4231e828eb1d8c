#include "session/compoundestimates.h"

#include "session/session.h"

namespace tarven {

EstimationContext estimationcontext(Session& s) {
    return EstimationContext{s.calc.curcompound,      s.calc.mixture,    s.databases,
                             s.calc.propworklist,     s.report,          s.platform.messages,
                             s.compoundestimates.estimatereport, &s.compoundestimates.flagbook};
}

void autoprops(Session& s, std::int16_t& hascode) {
    EstimationContext ctx = estimationcontext(s);
    autoprops(ctx, s.project, s.calc.editslot, s.compoundestimates.windows, hascode);
}

void autopropsnote(Session& s, std::int16_t& hascode, std::string& note) {
    EstimationContext ctx = estimationcontext(s);
    autopropsnote(ctx, s.compoundestimates.windows, hascode, note);
}

void propreport(Session& s, double T) {
    EstimationContext ctx = estimationcontext(s);
    propreport(ctx, s.project, s.calc.editslot, s.compoundestimates.windows, s.compoundestimates.refchoice, T);
}

void propbycolumn(Session& s, double T, int column, int index, std::string& value, std::string& label) {
    EstimationContext ctx = estimationcontext(s);
    propbycolumn(ctx, s.project, s.compoundestimates.windows, s.compoundestimates.tables, T, column, index, value,
                 label);
}

} // namespace tarven
