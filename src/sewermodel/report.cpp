// trnk.out: the banner, the water flow and temperature of every branch, the
// air flow of every node, then the emission block of the open-trench
// solution when its total is the smaller one, else that of the equilibrium
// solution. Lines end with LF.
#include "sewermodel/fields.h"
#include "sewermodel/trnk.h"

#include <initializer_list>

namespace trnk {

namespace {

// Gathers the report in one string, so that nothing is written until the whole text exists.
class Lines {
public:
    // Adds the line end itself; a text with its own LF would become two lines.
    void add(const std::string& line) {
        text_ += line;
        text_ += '\n';
    }
    // Free-format lines, one per text.
    void free(std::initializer_list<std::string_view> texts) {
        for (std::string_view t : texts) add(freeline(t));
    }
    // Moves the text out, so it must be the last call on the object.
    std::string take() { return std::move(text_); }

private:
    std::string text_;
};

// n must not be negative: the cast would turn it into a huge length.
std::string repeat(char c, int n) { return std::string(static_cast<std::size_t>(n), c); }

// Stripping efficiency in percent; 0 with no input.
double efficiency(double emitted, double input) { return input == 0 ? 0 : emitted / input * 100; }

void banner(Lines& out) {
    const std::string hyphens = repeat('-', 45);
    // The c_str() pointers stay valid because `hyphens` lives until the function ends.
    for (const char* text : {"   ", hyphens.c_str(), "   ", "Quorvane", "   ", "Sewer network model",
                             "for compound emissions", "version 1.0", "   ", "   ", "   ", hyphens.c_str(), "   "})
        out.add(afield(text, 66));
}

// Stands above either emission block, and shows flows and temperatures by branch but air flows by
// node.
void networkpart(Lines& out, const Network& net) {
    out.free({"  ", "Network water flows (L/s)", "  "});
    for (std::int32_t i = 1; i <= net.nbr; ++i)
        out.add(afield("Qbr(", 4) + ifield(i, 3) + afield(") =", 3) + xfield(1) + ffield(net.flow[i], 7, 3));
    out.free({"  ", "Network temperatures (C)", "  "});
    // Field widths are given apart from the texts and need not match them: "Tbr(" has four
    // characters in a field of 5, ") = " four in a field of 3. Fitting them to the texts would
    // change the layout.
    for (std::int32_t i = 1; i <= net.nbr; ++i)
        out.add(afield("Tbr(", 5) + ifield(i, 3) + afield(") = ", 3) + xfield(1) + ffield(net.temperature[i], 7, 3));
    out.free({" ", "Network air flows (L/s)", " "});
    for (std::int32_t k = 1; k <= net.nnode; ++k)
        out.add(afield("Qgas(", 5) + ifield(k, 3) + afield(")= ", 3) + xfield(1) + ffield(net.airflow[k], 7, 3));
}

// Takes its figures from net.concentration, eqemission and eqtotal; the open-trench results play
// no part here.
void equilibriumblock(Lines& out, const Network& net) {
    const std::string tildes = repeat('~', 48);
    const std::string hyphens = repeat('-', 47);
    out.free({"   ", tildes, "Emissions calculations : Equilibrium assumption", tildes, "Network concentrations (mg/L)",
              "  "});
    for (std::int32_t i = 1; i <= net.nbr; ++i)
        out.add(afield("Cbr(", 4) + ifield(i, 3) + afield(") = ", 4) + xfield(1) + ffield(net.concentration[i], 7, 4));
    out.free({"  "});
    for (std::int32_t k = 1; k <= net.nnode; ++k)
        out.add(afield("Mass emissions from node (mg/s)", 35) + ifield(k, 3) + afield("= ", 2) + xfield(1) +
                ffield(net.eqemission[k], 7, 3));
    out.free({"    ", hyphens, "    ", "Network totals", "     "});
    out.add(afield("Total mass input to system (mg/s)=", 35) + ffield(net.totalinput, 10, 3));
    out.free({"   "});
    out.add(afield("Total network emissions (mg/s)=", 35) + ffield(net.eqtotal, 10, 3));
    out.free({"   "});
    // Emissions of 3 mg/s from an input of 15 mg/s print as 3 / 15 * 100 = 20 %. A network without
    // sources has an input of 0 and prints 0 instead of dividing by it.
    out.add(afield("Stripping Efficiency (%) =", 30) + ffield(efficiency(net.eqtotal, net.totalinput), 7, 2));
    out.free({"    ", hyphens});
}

// Differs from the equilibrium block in more than its figures: each branch line carries two
// concentrations side by side, and the unit of the totals follows the number instead of standing
// in the label. The two layouts have to be changed separately.
void opentrenchblock(Lines& out, const Network& net) {
    const std::string tildes = repeat('~', 49);
    const std::string hyphens = repeat('-', 47);
    out.free({"  ", tildes, "Emissions Calculations : Open Trench assumption", tildes, "   "});
    for (std::int32_t i = 1; i <= net.nbr; ++i)
        out.add(afield("Cbri(", 5) + ifield(i, 3) + afield(")=", 2) + xfield(1) + ffield(net.trenchinconc[i], 6, 3) +
                xfield(10) + afield("Cbre(", 5) + ifield(i, 3) + afield(")=", 2) + xfield(1) +
                ffield(net.trenchoutconc[i], 6, 3) + xfield(1));
    out.free({"  "});
    for (std::int32_t k = 1; k <= net.nnode; ++k)
        out.add(afield("Mass emissions from node", 35) + ifield(k, 3) + afield("= ", 2) + xfield(1) +
                ffield(net.otemission[k], 7, 3));
    out.free({"    ", hyphens, "    ", "Network totals", "     "});
    out.add(afield("Total mass entering system=", 30) + xfield(1) + ffield(net.totalinput, 7, 2) + afield("mg/s", 4));
    out.free({"  "});
    out.add(afield("Total network emissions=", 30) + xfield(1) + ffield(net.ottotal, 7, 2) + afield("mg/s", 4));
    out.free({"  "});
    out.add(afield("Stripping Efficiency (%)=", 30) + xfield(1) + ffield(efficiency(net.ottotal, net.totalinput), 6, 2));
    out.free({"   ", hyphens});
}

} // namespace

// Needs both totals in place, so both emission steps must have run before it, as they have in
// runtrnk.
std::string writereport(const Network& net) {
    Lines out;
    banner(out);
    networkpart(out, net);
    // Open-trench emissions of 4.2 against 5.0 at equilibrium choose the open-trench block. Equal
    // totals choose the equilibrium block, as does a total that is not a number, since the
    // comparison is then false.
    if (net.ottotal < net.eqtotal) opentrenchblock(out, net);
    else equilibriumblock(out, net);
    return out.take();
}

} // namespace trnk
