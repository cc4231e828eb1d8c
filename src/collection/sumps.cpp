#include "collection/sumps.h"

#include "core/idealgas.h"
#include "collection/linkgas.h"
#include "collection/stage.h"
#include "collection/unitaccess.h"
#include "core/numtext.h"
#include "core/projectfiles.h"
#include "engine/gaslinks.h"
#include "engine/gaslinksbalance.h"
#include "engine/water.h"
#include "transfer/correlations.h"
#include "transfer/hydraulics.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <optional>

namespace tarven {

namespace {

// Books a stage's exchange (Q cm3/s of water, X0 in, Xo out). Water that
// gives off more than it takes up: the share it lost, into fractionemitted
// and feunit. Water that takes up more than it gives off: what it gains
// into unittrans (g/s), or, where `Xclean` is given (what the water would
// keep giving off into clean gas), the share it gives off into clean gas
// into feunit and what it takes up of the gas into unittrans, counted
// before that share is given off (the water takes up unittrans, then gives
// off feunit of all it holds), so that the share of Q X0 + unittrans left
// is the stage's Xo. The stream balance then carries on what the stage
// keeps of a load other than the one it worked on at the share the stage
// keeps of it: booked as a gain alone, the stage passes on all of it, and a
// water recycle back to a lift station whose water meets a vent link's gas
// swings from pass to pass, the station switching between giving off and
// taking up (the chem plant's beside a recycle of 0.95). So with a covered
// sump on a round of units that feed each other (a water recycle): booked
// as a gain alone, what the junction of three sumps took up of a vent
// link's gas came round a recycle of 0.9 whole, and the passes swung ever
// wider. (A covered sump on no round books its gain alone: in a line of
// sumps under a draw the sweeps switch between the two bookings where the
// water's exchange changes its sign, and take many passes more.)
void stageshare(Engine& e, resultrec& r, double Q, double X0, double Xo, std::optional<double> Xclean) {
    if (X0 - Xo > 0) {
        e.calc.fractionemitted = X0 > 0 ? std::clamp((X0 - Xo) / X0, 0.0, 1.0) : 0.0;
        r.unittrans = 0;
    } else if (!Xclean) {
        r.unittrans = Q * (Xo - X0);
        e.calc.fractionemitted = 0;
    } else {
        const double share = X0 > 0 ? std::clamp((X0 - *Xclean) / X0, 0.0, 1.0) : 0.0;
        const double kept = 1 - share;
        const double takenup = kept > 0 ? Q * Xo / kept - Q * X0 : 0.0;
        e.calc.fractionemitted = share;
        r.unittrans = takenup > 0 ? takenup : 0.0;
    }
    r.feunit = e.calc.fractionemitted;
}

// The stage of a covered sump or a lift station: water Q (cm3/s) with the
// weight fraction X0 meets G cm3/s of gas with the mole fraction Y0 at the
// unit's temperature T and partition K, to the approach f; books it
// (stageshare, with what it keeps giving off into clean gas where `clean`)
// and returns the water's Xo and the gas's Yo.
void stagebooked(Engine& e, resultrec& r, double Q, double G, double K, double T, double X0, double Y0, double f,
                 bool clean, double& Xo, double& Yo) {
    double N = 0;
    headspaceloss(e.calc, Q, G, K, T, X0, Xo, Y0, Yo, N, f);
    Xo = std::max(Xo, 0.0);
    std::optional<double> kept;
    if (clean && !(X0 - Xo > 0)) {
        double Xclean = 0, Yclean = 0;
        headspaceloss(e.calc, Q, G, K, T, X0, Xclean, 0, Yclean, N, f);
        kept = std::max(Xclean, 0.0);
    }
    stageshare(e, r, Q, X0, Xo, kept);
}

} // namespace

void opensurfaceelementmodel(Engine& e, std::int16_t& unit) {
    if (!collectionunit(unit)) return;
    const unitrec& u = unitof(e, unit);
    resultrec& r = resultsof(e, unit);
    const double A = u.rsv1;
    const double h = u.rsv2;
    const double W = e.project.generalSettings().windSpeed();
    // The sump mixes all the water that reaches it: its diversions take
    // their share of what leaves it.
    const double Qw = throughwater(e.project, e.calc, unit) * 1000.0;

    // A sump without surface or depth has no surface transfer.
    double kl = 0, kg = 0, N = 0;
    if (A >= 0 && h >= 0) {
        const double d = std::sqrt(A);
        trenchkl(e.report, Qw, h, d, r.dl, kl);
        if (kl < 1e-20) kl = 1e-20;
        kg = kgsurface(e.report, W, d, r.dv, 3);
        const double KL = r.koc == 0 ? 0 : 0.18 / (0.18 / kl + 1 / (kg * r.koc));
        N = Qw > 0 ? 100 * KL * A / Qw : 0;
    }
    const double fe = N > 0 ? N / (1 + N) : 0.0;
    // Without surface the water has nothing to emit from.
    if (Qw > 0 && !(A > 0)) {
        const SizeField fields[] = {{unitfieldcaption(e.databases.params, u.type, "rsv1"), A}};
        roadsizeless(e, unit, "no surface", fields, "sump size", "Open sump");
    }
    e.calc.fractionemitted = fe;
    r.feunit = fe;
    r.eunit = r.feunit * r.cin;
    r.kl = static_cast<float>(kl);
    r.kg = static_cast<float>(240 * kg);
    // Only the gas of this pass leaves through an open surface.
    r.eheadout = 0;
    r.eheadin = 0;
    if (u.open == 1) {
        const double MW = e.calc.curcompound.mw;
        if (r.gmline > 0) r.eheadout = r.gmline * r.yline * MW;
        else r.yline = 0;
        if (r.gmup > 0) r.eheadin = r.gmup * r.yup * MW;
        else r.yup = 0;
    }
    r.e = r.eheadout + r.eheadin + r.eunit;
}

void ventedsumpmodel(Engine& e, std::int16_t& unit) {
    if (!collectionunit(unit)) return;
    const unitrec& u = unitof(e, unit);
    resultrec& r = resultsof(e, unit);
    if (stepdetails(e)) {
        e.report.printline("Covered sump with an open vent. UNIT: " + numtext(unit));
        e.report.printline("Flow of air from sump stack " + fmtnum(u.uvent) + " cm3/s");
    }
    // The gas entering the headspace, mixed from all that enters it: what
    // the lines above bring as their units leave it now. What the water
    // takes up of that gas its balance takes out of the same gas, and a
    // large air flow through the headspace (a vent link's air led down the
    // line above) carries far more than the water takes: the gas of an
    // earlier pass would make the water take more than the gas now brings.
    booklinesabove(e, unit);
    // The gas its vent links bring joins that gas where it passes the
    // headspace (linkgasjoins).
    collectionlinkgas(e, unit);
    double Y0 = u.uvent < 0 ? r.yline : r.yin, Nin = 0, Gv = 0, mixed = 0;
    inletgasmix(e, unit, mixed, Nin, Gv);
    // The gas passes the headspace up or down the line alike. The gas its
    // vent links bring crosses it too, whichever way it leaves (down its
    // own link, out of its opening): where more enters than the line
    // carries, the water meets all that enters.
    double G = std::fabs(u.uvent);
    if (joininglinkgas(e.project, e.calc, unit).gas > 0) G = std::max(G, Gv);
    // The stage's gas brings the mixture's compound and no more: at the
    // mixture's own fraction, spread over a million cm3/s that a loop of
    // vent links leads through the sump, the water would take up far more
    // than the gas brings, and compound would be made.
    if (Nin > 0) Y0 = passinggasfraction(mixed, Gv, G);
    // The stage works on all the water that reaches the sump, which carries
    // all the load that arrives (its diversions take their share after).
    const double Q = throughwater(e.project, e.calc, unit) * 1000.0;
    const double X0 = Q > 0 ? r.cin / Q : 0;
    double Xo = 0, Yo = 0;
    const bool round = static_cast<std::size_t>(unit) < e.calc.roundunits.size() &&
                       e.calc.roundunits[static_cast<std::size_t>(unit)] != 0;
    stagebooked(e, r, Q, G, r.koc, u.temp, X0, Y0, 1, round, Xo, Yo);
}

void jtrapmodel(Engine& e, std::int16_t& unit) {
    if (!collectionunit(unit)) return;
    const unitrec& u = unitof(e, unit);
    resultrec& r = resultsof(e, unit);
    if (stepdetails(e)) e.report.printline(" Sealed headspace unit J trap.  UNIT: " + numtext(unit));
    const double K = r.koc;
    // Pipe diameter in inches; exchange length, amplitude in feet.
    double D = 2 * u.cmr / 2.54;
    if (D == 0) D = 4;
    double L = u.rsv1 / 2.54 / 12;
    if (L == 0) L = D;
    const double a = u.rsv2 / 2.54 / 12;
    const double P = u.dp;
    const double Do = P == 0 ? 0 : a * a / P / 60 * 30.48 * 30.48; // cm2/s
    const double Gx = Do / (L * 12 * 2.54) * (D * 2.54) * (D * 2.54) / 4 * hydraulicsPi; // cm3/s
    const double Vc = Gx * 18 * K / 24400; // cm3/s of water the exchange gas holds

    float drain = 0;
    std::int16_t gaswaste = -1;
    wasteinflow(e, unit, drain, gaswaste);
    const double Qc = drain * 1000.0;
    // A trap that holds no exchange (no oscillation, a length, radius or
    // period below 0) emits nothing.
    const double fe = Vc > 0 && Vc + Qc > 0 ? std::min(Vc / (Vc + Qc), 1.0) : 0.0;
    r.fevent = fe;
    e.calc.fractionemitted = fe;
    r.feunit = 0;

    if (stepdetails(e)) {
        const double Dw = 0; // no wind reaches the seal
        e.report.printline(" J Drain. UNIT: " + numtext(unit));
        e.report.printline(" effective diffusivity of oscillation " + fmtnum(Do) + " cm2/s");
        e.report.printline(" effective diffusivity of wind " + fmtnum(Dw) + " cm2/s");
    }
}

void pressureconduitmodel(Engine& e, std::int16_t& unit) {
    if (!collectionunit(unit)) return;
    if (stepdetails(e)) e.report.printline(" Closed filled conduits under pressure.  UNIT: " + numtext(unit));
    resultrec& r = resultsof(e, unit);
    r.fevent = 0;
    r.feunit = 0;
    r.feline = 0;
    r.eunit = 0;
    r.eline = 0;
}

void liftstationmodel(Engine& e, std::int16_t& unit, const LinkVentFlow& linkventflow) {
    if (!collectionunit(unit)) return;
    unitrec& u = unitof(e, unit);
    resultrec& r = resultsof(e, unit);
    // An approach to equilibrium beyond 0 to 1 counts as its bound.
    const double f = std::clamp(static_cast<double>(u.rsv1), 0.0, 1.0);
    // The gas the lines above bring down and draw back up, as their units
    // leave it, and the gas vent links bring: in the first pass of a
    // compound no balance has booked them yet.
    booklinesabove(e, unit);
    collectionlinkgas(e, unit);
    double Qw, Qd, Gin, Gout;
    liftstationgas(e, unit, Qw, Qd, Gin, Gout);
    // What its lines and links draw out of the headspace beyond what comes
    // in (a vent link above it drawing more than the lines bring) comes in
    // by its vent with the makeup air, as the air-flow network balanced it.
    const double rho = gasmolarity(u.temp);
    const double makeup = Qd + std::max(0.0, Gout - Gin);
    if (makeup > Qd) {
        r.gmvent = static_cast<float>(makeup * rho);
        Gin = Gout;
    }

    r.forcedvent = static_cast<float>(Qd);
    nodeof(e, unit).targetflow = static_cast<float>(makeup);
    r.vvent = 0;
    r.yvent = 0;
    u.vent = static_cast<float>(makeup);
    r.yin = 0;

    // The gas entering the headspace: the makeup air (clean), the gas from
    // upstream and the gas coming up the line, mixed.
    // The stage counts the gas at its own molar density: the fraction that
    // brings in the compound the entering gas carries.
    double mixed = 0, Nin = 0, Gv = 0;
    inletgasmix(e, unit, mixed, Nin, Gv);
    const double Y0 = Gin > 0 ? mixed * Nin / (Gin * rho) : 0.0;
    double Xo = 0, Yo = 0;
    if (Qw == 0) {
        e.calc.fractionemitted = 0;
        r.feunit = 0;
    } else {
        const double X0 = r.cin / Qw;
        stagebooked(e, r, Qw, Gin, r.koc, u.temp, X0, Y0, f, true, Xo, Yo);
    }
    r.cline = Qw * Xo;

    const double MW = e.calc.curcompound.mw;
    r.ehub = 0;
    r.eunit = 0;
    r.e = 0;
    if (Gin - Gout > 0) {
        const double Nv = (Gin - Gout) * rho;
        r.eunit = Nv * Yo * MW;
        r.e = r.eunit;
        r.gmunit = static_cast<float>(Nv);
    }

    // The gas the link takes is this compound's, at the headspace's mole
    // fraction (the line run may change yout after the model).
    r.yout = Yo;
    nodeof(e, unit).gasfraction = Yo;
    // Its vent links take of the air the station lets out (the displaced
    // air, with what else its headspace takes in beyond what it passes on).
    if (linkventflow) {
        double flow = std::max(0.0, Gin - Gout) / 1e6;
        double T = u.temp;
        linkventflow(e, unit, flow, T);
        // What its vent links take of that air leaves with them: the station
        // emits the rest.
        if (r.gmduct > 0) {
            const double own = r.eunit, rest = own - static_cast<double>(r.gmduct) * Yo * MW;
            r.eunit = rest > 1e-6 * own ? rest : 0.0;
            r.e = r.eunit;
        }
    }

    if (stepdetails(e)) {
        Report& rep = e.report;
        rep.printline(" Mass transfer in lift station based on laboratory investigation");
        rep.printline("   that correlated volatilization with equilibrium concentrations.");
        rep.printline("  Fractional approach to equilibrium " + fmtnum(f));
        rep.printline("  Total inlet gas flow into unit " + fmtnum(Gin) + " cc/s");
        rep.printline("  Total inlet gas flow from unit " + fmtnum(Gout) + " cc/s");
        // Its vent links together take the air it lets out (the link its
        // gas stream feeds takes none of it).
        if (const std::optional<double> taken = ventlinksflow(e.project, e.calc, unit)) {
            const double linkflow = *taken;
            if (linkflow >= u.uvent) {
                rep.printline("  Volume of air is assumed equal to working loss (high capacity pump)");
                rep.printline("  Proportional pumping is assumed.");
                rep.printline("  Inlet flow of makeup air from outside from pumping (cc/s) " + fmtnum(Qd));
                rep.printline("  Excess Inlet flow of makeup air from outside (cc/s) " + fmtnum(linkflow - u.uvent));
                rep.printline("  because of periodic pumping, excess vent flow must be provided.");
            } else {
                rep.printline("The working loss from a high capacity pump is greater than vent capacity.");
            }
        }
    }

    if (u.uvent > 0) {
        // The links take the air the station lets out, not its line gas.
        const double Nl = u.uvent * rho;
        r.yline = Yo;
        u.vent = static_cast<float>(makeup);
        r.yout = Yo;
        r.vout = Nl * Yo * MW;
        const int end = u.endunit;
        if (end == unit || (end >= 1 && end <= maxUnits && unitof(e, end).type > 16)) {
            // At an exit or a treatment unit the gas down the line leaves to
            // the air too.
            r.eendofline = r.vout;
            r.e = r.eunit + r.vout;
        }
    }
}

} // namespace tarven
