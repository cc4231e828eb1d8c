#include "estimation/estimationchain.h"

#include "core/fixedrec.h"
#include "core/numtext.h"
#include "core/textutil.h"
#include "estimation/groupestimates.h"
#include "estimation/unifacestimates.h"
#include "estimation/unitprops.h"
#include "estimation/vaporpressure.h"
#include "platform/headless.h"
#include "properties/cas.h"
#include "unifac/mixture.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <string_view>
#include <vector>

namespace tarven {

namespace {

// mmHg per atm in the identities between vapour pressure, solubility and
// Henry's law.
constexpr double kMmHgPerAtm = 759.992384;
// Henry's law constant in atm-m3/mol times this is the mole-fraction ratio y/x.
constexpr double kMolesPerRatio = 55555.0;
// The chain's ln 10.
constexpr double kLn10 = 2.3026;
// A K at 100 C holding this value was never estimated.
constexpr float kK100Unset = 25.0f;
// The largest solubility (ppm by weight).
constexpr double kMaxSolubility = 1000000.0;
// The work-list entry that selects the test-method reference solvent.
constexpr int kRecoverySolventChoice = 146;
constexpr int kStripperTrays = 64;
constexpr int kRecoveryTemperature = 139;
// The last project slot that receives the completed compound.
constexpr int kLastCopySlot = 200;
// The largest K1 that the note variant takes from log Kow.
constexpr float kNoteK1Cap = 6.0f;

// A record value in the middle of a reason: its text without the blank a
// positive number starts with.
std::string plainnumber(float v) { return std::string(trimends(numtext(v))); }

// K1 (L/g-hr) from log Kow.
double k1fromlogkow(float logkow) { return 0.135 * std::pow(std::exp(kLn10 * logkow), 0.38); }

// "group S without Bp constants", "groups S, CS2 without Bp constants".
std::string boilingreason(const unifac::UnifacTables& tables, const std::vector<int>& groups) {
    std::string names;
    for (int g : groups) names += (names.empty() ? "" : ", ") + unifac::groupname(tables, g);
    return (groups.size() == 1 ? "group " : "groups ") + names + " without Bp constants";
}

// The reasons of the mixture the engine ran last.
std::vector<std::string> pairreasons(const EstimationContext& ctx) { return ctx.mixture.missingpairnotes(); }

// What the chain found out of its estimates: for each property the reasons
// it rests on (its own and those of the estimates it was made from).
class ChainFlags {
public:
    using Reasons = std::vector<std::string>;

    void attempt(Estimate e) { flags_.attempted[at(e)] = true; }
    // e rests on these reasons.
    void add(Estimate e, const Reasons& reasons) {
        Reasons& r = reasons_[at(e)];
        for (const std::string& reason : reasons)
            if (std::find(r.begin(), r.end(), reason) == r.end()) r.push_back(reason);
    }
    // e was made from `from` (the reasons of `from` in this run).
    void inherit(Estimate e, Estimate from) { add(e, reasons_[at(from)]); }
    const Reasons& of(Estimate e) const { return reasons_[at(e)]; }

    EstimateFlags finish(const compoundrec& c) {
        flags_.number = c.number;
        flags_.name = trimmedName(c);
        for (int k = 0; k < kEstimateKinds; ++k) {
            const auto e = static_cast<Estimate>(k);
            for (const std::string& reason : reasons_[at(e)]) flags_.flags.push_back({e, estimatevalue(c, e), reason});
        }
        return flags_;
    }

private:
    static std::size_t at(Estimate e) { return static_cast<std::size_t>(e); }
    std::array<Reasons, kEstimateKinds> reasons_;
    EstimateFlags flags_;
};

// The chain of both variants; `note` is null for autoprops. Returns the
// flags of its unreliable estimates; the note variant appends their remark.
EstimateFlags runchain(EstimationContext& ctx, const EstimationWindows& windows, std::string* note,
                       std::int16_t& hascode) {
    compoundrec& cur = ctx.curcompound;
    Report& report = ctx.report;
    const bool noted = note != nullptr;
    const int level = ctx.estimatereport > 0 ? ctx.estimatereport : 0;
    ChainFlags flags;
    auto line = [&](std::string_view text) {
        if (level == 1 && !noted) report.printline(text);
    };
    auto add = [&](std::string_view text) {
        if (noted) *note += text;
    };
    auto details = [&](std::int16_t value) {
        if (level == 1 && !noted) report.printdetails = value;
    };
    // The lines that say an estimate just made is not to be trusted.
    auto warn = [&](Estimate e) {
        for (const std::string& reason : flags.of(e))
            line("   The " + std::string(estimatename(e)) + " estimate is unreliable: " + reason + ".");
    };

    // 1, 2: the code flag and the opening lines.
    hascode = unifaccodeflag(cur);
    line(" The following compound properties are estimated. ");
    line(" ");
    if (hascode == 0) line(" The UNIFAC code is not present.");

    // 3: the class defaults.
    const compoundrec defaults = ctx.databases.classdefault(compoundclass(cur, ctx.databases.classcodes));

    // 4: density.
    if (cur.density == 0.0f) {
        cur.density = defaults.density;
        line(" The density is estimated from the default values.");
    }

    // 5: Henry's law from vapour pressure and solubility.
    if (cur.hl == 0.0f && cur.vp25 > 0.0f && cur.solubility > 0.0f && cur.mw > 0.0f) {
        cur.hl = static_cast<float>(static_cast<double>(cur.mw) * cur.vp25 / cur.solubility / kMmHgPerAtm);
        add("Hl:vp/sol ");
    }

    // 6: molecular weight.
    if (cur.mw == 0.0f) {
        if (hascode == 1) {
            cur.mw = static_cast<float>(groupmolweight(ctx));
            line(" The molecular weight is estimated from the UNIFAC code.");
        } else {
            cur.mw = defaults.mw;
            line(" The molecular weight is estimated from the default values.");
        }
    }

    // 7: boiling point. A group without constants leaves it missing (or,
    // where the second estimate can leave the group to its weight
    // correction, makes it unreliable).
    if (cur.bp == 0.0f) {
        flags.attempt(Estimate::bp);
        double bp = 0.0;
        std::vector<int> missing;
        if (noted) {
            boilpoint2(ctx, bp, &missing);
            cur.bp = static_cast<float>(bp);
            if (cur.vp25 == 0.0f) add("Bp est.; ");
        } else {
            if (hascode == 1 && level == 1) {
                report.printdetails = 1;
                line(" Prediction of the boiling point by the modified MESSINGER METHOD");
            }
            boilpoint(ctx, bp, &missing);
            cur.bp = static_cast<float>(bp);
            if (level == 1) report.printdetails = 0;
        }
        if (!missing.empty()) {
            flags.add(Estimate::bp, {boilingreason(ctx.tables(), missing)});
            if (cur.bp == 0.0f)
                line(" The boiling point is not estimated: " + boilingreason(ctx.tables(), missing) + ".");
            else
                warn(Estimate::bp);
        }
    }

    // 8
    ctx.worklist.setNumber(kRecoverySolventChoice, 0.0);

    // 9: vapour pressure, the first case that applies.
    if (cur.vp25 == 0.0f) {
        flags.attempt(Estimate::vp);
        if (cur.antoineb > 0.0f) {
            double P = cur.vp25;
            vpantoine(cur, 25.0, P);
            cur.vp25 = static_cast<float>(P) * 760.0f;
            line(" The vapor pressure is estimated from the Antoine coefficients.");
            add("Antoine coefficients; ");
        } else if (cur.hl > 0.0f && cur.solubility > 0.0f && cur.mw > 0.0f) {
            cur.vp25 = static_cast<float>(static_cast<double>(cur.hl) * cur.solubility * kMmHgPerAtm / cur.mw);
            line(" The vapor pressure is estimated from the solubility and Henry's law.");
        } else if (cur.bp != 0.0f) {
            // A boiling point of 0 is "no estimate", not 0 C; one below 0 C
            // (a gas) is as real as one above. A compound without a code has
            // the heat factor of no class (1); the class default would ignore
            // the boiling point and, for one below 25 C, put a pressure under
            // 760 mmHg above it.
            flags.inherit(Estimate::vp, Estimate::bp);
            if (noted) {
                // The group-constant variant; its A and B are not kept.
                float a = -1.0f, b = -1.0f;
                vpfromboil(ctx, cur.vp25, a, b, cur.antoinec);
                add("vp est.; ");
            } else {
                flags.attempt(Estimate::antoine);
                flags.inherit(Estimate::antoine, Estimate::bp);
                details(1);
                if (hascode == 1) {
                    line(" The vapor pressure is estimated from the UNIFAC code.");
                    line(" The Antoine's coefficients are estimated from the UNIFAC code and Bpt.");
                } else {
                    line(" The vapor pressure and the Antoine's coefficients are estimated from the Bpt.");
                }
                vpfromboil(ctx, cur.vp25, cur.antoinea, cur.antoineb, cur.antoinec);
                details(0);
            }
            if (cur.vp25 == 0.0f) {
                // The method has no value for this boiling point.
                const std::string why = "boiling point " + plainnumber(cur.bp) + " C beyond the boiling-point method";
                flags.add(Estimate::vp, {why});
                if (!noted) flags.add(Estimate::antoine, {why});
                line(" The vapor pressure is not estimated: " + why + ".");
            } else {
                warn(Estimate::vp);
            }
        } else {
            cur.vp25 = defaults.vp25;
            line(" The vapor pressure is estimated from the default value.");
            add("vp default; ");
        }
    }

    // 10: Antoine constants.
    if (cur.antoineb == 0.0f) {
        flags.attempt(Estimate::antoine);
        if (cur.bp != 0.0f) {
            antoinefit(25.0, cur.vp25, cur.bp, 760.0, 0.0, 0.0, cur.antoinea, cur.antoineb, cur.antoinec);
            if (cur.antoineb < 0.0f) {
                // A vapour pressure at 25 C on the wrong side of 760 mmHg for
                // the boiling point: a curve through both falls as the
                // temperature rises. No constants (and no enthalpy of
                // vaporisation from them).
                cur.antoinea = cur.antoineb = cur.antoinec = 0.0f;
                const std::string why = "vapor pressure " + plainnumber(cur.vp25) +
                                        " mmHg at 25 C against the boiling point " + plainnumber(cur.bp) + " C";
                flags.add(Estimate::antoine, {why});
                line(" The Antoines coefficients are not estimated: " + why + ".");
            } else {
                line(" The Antoines coefficients are estimated from VP and BP.");
                flags.inherit(Estimate::antoine, Estimate::vp);
                flags.inherit(Estimate::antoine, Estimate::bp);
                warn(Estimate::antoine);
            }
        } else {
            cur.antoinea = cur.vp25 > 0.0f ? static_cast<float>(std::log(static_cast<double>(cur.vp25)) / kLn10) : 0.0f;
            cur.antoineb = 0.0f;
            cur.antoinec = 0.0f;
        }
    }

    // 11: UNIFAC Henry's law at 100 and 25 C (with the Antoine vapour
    // pressure), and the pairs of its mixture without a real parameter.
    double k100u = 0.0, h100u = 0.0, k25u = 0.0, h25u = 0.0;
    ChainFlags::Reasons pairs, henry;
    std::string lacking;
    if (hascode == 1) {
        henryunifac(ctx, 100.0, cur.number, k100u, h100u);
        henryunifac(ctx, 25.0, cur.number, k25u, h25u);
        pairs = pairreasons(ctx);
        lacking = ctx.mixture.missingpairnote();
        henry = pairs;
        const ChainFlags::Reasons& antoine = flags.of(Estimate::antoine);
        henry.insert(henry.end(), antoine.begin(), antoine.end());
    }
    // The UNIFAC values read a missing pair as 0 (tetrachloroethylene's
    // Henry's law came out 0.25 y/x for 833): they give way to an estimate
    // that does not rest on one wherever such an estimate is at hand.
    const bool pairless = !pairs.empty();

    // 12: Henry's law.
    if (cur.hl == 0.0f) {
        flags.attempt(Estimate::hl);
        // The vapour pressure may have been estimated since step 5.
        const bool identity = cur.vp25 > 0.0f && cur.solubility > 0.0f && cur.mw > 0.0f;
        if (h25u > 0.0 && pairless && identity) {
            cur.hl = static_cast<float>(static_cast<double>(cur.mw) * cur.vp25 / cur.solubility / kMmHgPerAtm);
            line(" Henry's law is estimated from the vapor pressure and the solubility, not from UNIFAC:");
            line("   " + lacking + ".");
            add("Hl:vp/sol ");
            flags.inherit(Estimate::hl, Estimate::vp);
            warn(Estimate::hl);
        } else if (h25u > 0.0 && !(pairless && defaults.hl > 0.0f)) {
            cur.hl = static_cast<float>(h25u);
            line(" Henry's law is estimated from the UNIFAC method.");
            add(" HL from UNIFAC.");
            flags.add(Estimate::hl, henry);
            warn(Estimate::hl);
        } else {
            cur.hl = defaults.hl;
            if (h25u > 0.0) {
                line(" Henry's law is estimated from the default value, not from UNIFAC:");
                line("   " + lacking + ".");
            }
            if (noted) *note = h25u > 0.0 ? "4. HL from default, not from UNIFAC: " + lacking + "." : "4. HL from default.";
        }
    }

    // 13: K at 100 C; the ratio of the UNIFAC values only from a mixture
    // with every pair.
    if (cur.k100 == kK100Unset) cur.k100 = 0.0f;
    if (cur.k100 == 0.0f) flags.attempt(Estimate::k100);
    if (cur.k100 == 0.0f && k25u > 0.0 && pairless && cur.hl > 0.0f) {
        line(" The K at 100 C is estimated from Henry's law at 25 C, not from UNIFAC:");
        line("   " + lacking + ".");
    }
    if (cur.k100 == 0.0f && k25u > 0.0 && !pairless) {
        cur.k100 = static_cast<float>(static_cast<double>(cur.hl) * kMolesPerRatio * k100u / k25u);
        flags.inherit(Estimate::k100, Estimate::hl);
        flags.add(Estimate::k100, henry);
        warn(Estimate::k100);
    } else if (cur.k100 == 0.0f && cur.hl > 0.0f) {
        cur.k100 = static_cast<float>(std::pow(static_cast<double>(cur.hl) * kMolesPerRatio, 0.71) * 49.5);
        flags.inherit(Estimate::k100, Estimate::hl);
        warn(Estimate::k100);
    }

    // 14: K1 from the groups while the biorate correlation is on.
    if (hascode == 1 && windows.biorate != nullptr && windows.biorate->checked()) {
        k1estimate(ctx, 1.0f, cur, cur.k1);
        add(" k1 UNF");
    }

    // 15: K1 from log Kow, else the class default.
    if (cur.k1 < 1e-7f) {
        flags.attempt(Estimate::k1);
        if (hascode == 1 && cur.logkow == 0.0f) {
            flags.attempt(Estimate::logkow);
            double kow = 0.0;
            kowunifac(ctx, 25.0, cur.number, kow);
            if (kow > 0.0) {
                cur.logkow = static_cast<float>(std::log(kow) / kLn10);
                line(" The octanol water partition coef. is estimated from the UNIFAC method.");
                flags.add(Estimate::logkow, pairreasons(ctx));
                warn(Estimate::logkow);
            } else {
                cur.logkow = 0.0f;
            }
        }
        if (cur.logkow != 0.0f && cur.logkow < 50.0f) {
            cur.k1 = static_cast<float>(k1fromlogkow(cur.logkow));
            shortnum(cur.k1, 9);
            if (noted && cur.k1 > kNoteK1Cap) cur.k1 = kNoteK1Cap;
            add(" k1 OWPC");
            flags.inherit(Estimate::k1, Estimate::logkow);
            warn(Estimate::k1);
        } else {
            cur.k1 = defaults.k1;
            add(" bio df ");
        }
    }

    // 16: Kmax (its line also in the note variant).
    if (cur.kmax == 0.0f) {
        cur.kmax = defaults.kmax;
        if (level == 1) report.printline(" The biorate Kmax is estimated from the default.");
    }

    // 17, 18: diffusivities (a zero molecular weight or density becomes 90 or 1).
    if (cur.dl == 0.0f) {
        cur.dl = static_cast<float>(dlestimate(cur.mw, cur.density));
        line(" The liquid diffusion coef. is estimated from the correlation.");
    }
    if (cur.dv == 0.0f) {
        cur.dv = static_cast<float>(dvestimate(cur.mw, cur.density));
        line(" The vapor diffusion coef. is estimated from the correlation.");
    }

    // 19: solubility.
    if (cur.solubility == 0.0f) {
        flags.attempt(Estimate::solubility);
        if (cur.hl > 0.0f) {
            // No liquid holds more than all of itself.
            cur.solubility = static_cast<float>(
                std::min(kMaxSolubility, static_cast<double>(cur.mw) * cur.vp25 / cur.hl / kMmHgPerAtm));
            line(" The solubility is estimated from the vapor pressure and Henry's law.");
            flags.inherit(Estimate::solubility, Estimate::vp);
            flags.inherit(Estimate::solubility, Estimate::hl);
        } else if (hascode == 1) {
            double s = 0.0;
            solunifac(ctx, 25.0, cur.number, s);
            cur.solubility = static_cast<float>(s);
            if (s > 0.0) flags.add(Estimate::solubility, pairreasons(ctx));
        }
        warn(Estimate::solubility);
    }

    EstimateFlags result = flags.finish(cur);
    if (noted) *note += result.remark();
    if (ctx.flagbook != nullptr) ctx.flagbook->record(result);
    return result;
}

// The number of the first character of code1: a digit gives its value, any
// other character 0.
int firstcodedigit(const compoundrec& c) {
    if (c.code1.empty()) return 0;
    const char ch = c.code1[0];
    return ch >= '0' && ch <= '9' ? ch - '0' : 0;
}

// The text of the Henry's-law reference at position p.
std::string henryreftext(const Databases& db, int p) {
    switch (p) {
    case 0: return "no database value";
    case 1: return "measured-individual estimate";
    case 2: return "Dorvel recommended (RAZ project)";
    default: return db.henryref(p + 1);
    }
}

// The plain number text of a single-precision result.
std::string singletext(double v) { return numtext(static_cast<float>(v)); }

} // namespace

std::int16_t unifaccodeflag(const compoundrec& c) {
    return firstcodedigit(c) > 0 && trimright(c.code1).size() > 4 ? 1 : 0;
}

void autoprops(EstimationContext& ctx, Project& project, std::int16_t editslot, const EstimationWindows& windows,
               std::int16_t& hascode) {
    runchain(ctx, windows, nullptr, hascode);
    if (editslot >= 1 && editslot <= kLastCopySlot) project.compounds[static_cast<std::size_t>(editslot)] = ctx.curcompound;
}

void autopropsnote(EstimationContext& ctx, const EstimationWindows& windows, std::int16_t& hascode,
                   std::string& note) {
    note.clear();
    runchain(ctx, windows, &note, hascode);
}

void propreport(EstimationContext& ctx, Project& project, std::int16_t editslot, const EstimationWindows& windows,
                std::int16_t& refchoice, double T) {
    Report& report = ctx.report;
    compoundrec& cur = ctx.curcompound;

    // Captions 1 to 11: records 175 to 185 (caption 2 is not used).
    constexpr long kFirstCaption = 174;
    std::array<std::string, 12> caption;
    for (long k = 1; k <= 11; ++k)
        caption[static_cast<std::size_t>(k)] = ctx.databases.params.record(kFirstCaption + k).caption.str();

    report.printline(" ");
    report.printline("COMPOUND PROPERTIES OF " + trimmedName(cur) + " at" + formatmask(T, " ##0") + " deg.C");
    report.printline(" ");

    // The flags of the estimates the record holds: those of the chain run
    // here, else those recorded for it earlier that still describe it.
    EstimateFlags flags;
    if (ctx.flagbook != nullptr) flags = ctx.flagbook->current(cur);
    if (ctx.estimatereport == 1) {
        ctx.mixture.mixcompoundindex[1] = editslot;
        std::int16_t hascode = 0;
        EstimateFlags run = runchain(ctx, windows, nullptr, hascode);
        if (editslot >= 1 && editslot <= kLastCopySlot)
            project.compounds[static_cast<std::size_t>(editslot)] = ctx.curcompound;
        flags = ctx.flagbook != nullptr ? ctx.flagbook->current(cur) : run;
    }
    auto flagged = [&](Estimate e) {
        for (const std::string& text : flags.lines(e, "      ")) report.printline(text);
    };

    double k1 = 0, kmax = 0, dl = 0, dv = 0, vp = 0, hl = 0;
    compoundprops(cur, project, report, k1, kmax, dl, dv, vp, hl, T, 0.0);

    auto captioned = [&](int k, std::string_view gap, const std::string& rest) {
        report.printline(caption[static_cast<std::size_t>(k)] + std::string(gap) + rest);
    };
    // Every figure whole: the stored values as well as those worked out from
    // them, however large (fmtnum writes "error" beyond 1e30; its exponent
    // form serves there too).
    auto figure = [](auto v) {
        const std::string shown = fmtnum(v);
        return shown != "error" ? shown : formatmask(v, "0.###e+00");
    };
    report.printline("Type of compound       " + cur.classcode);
    captioned(10, "   ", figure(cur.density));
    captioned(1, "    ", figure(cur.mw));
    captioned(3, "    ", figure(dl));
    captioned(4, "    ", figure(dv));
    // A value the estimates could not give is said to be missing, with the
    // reasons the flags hold.
    const std::string missing = "missing";
    captioned(5, "    ", vp > 0.0 ? figure(vp) + " (" + figure(vp * 14.7 / 760.0) + " psia.)" : missing);
    flagged(Estimate::vp);
    captioned(6, "    ", figure(hl) + "   y/x= " + figure(hl * kMolesPerRatio));
    flagged(Estimate::hl);
    refchoice = cur.hlref;
    report.printline("   Reference for Henry's law: " + henryreftext(ctx.databases, cur.hlref));
    // Antoine constants stand for a curve only with a B above 0 (a vapour
    // pressure that rises with the temperature).
    const bool antoine = cur.antoineb > 0.0f;
    captioned(11, "    ",
              antoine ? figure(cur.antoinea) + "    " + figure(cur.antoineb) + "    " + figure(cur.antoinec) : missing);
    flagged(Estimate::antoine);
    if (cur.mw > 0.0f) {
        // Heat of vaporisation (cal/mol) from the Antoine slope between T and T + 10.
        const double B = cur.antoineb, C = cur.antoinec;
        const double dH = 1.987 * 2.303 * B * (1.0 / (T + C) - 1.0 / (T + 10.0 + C)) /
                          (1.0 / (T + 273.16) - 1.0 / (T + 283.16));
        if (!antoine)
            report.printline("The enthalpy of vaporization is missing: no Antoine coefficients.");
        else if (!(dH > 0.0) || !std::isfinite(dH))
            report.printline("The enthalpy of vaporization is missing: the Antoine curve is not physical at " +
                             figure(T) + " deg.C.");
        else
            report.printline("The enthalpy of vaporization " + figure(dH * cur.density / cur.mw) + " cal/cc.");
    }
    captioned(7, "    ", figure(kmax));
    captioned(8, "    ", figure(k1));
    flagged(Estimate::k1);
    captioned(9, "    ", figure(cur.logkow));
    flagged(Estimate::logkow);
    report.printline("solubility ppmw " + (cur.solubility > 0.0f ? figure(cur.solubility) : missing));
    flagged(Estimate::solubility);

    // UNIFAC activity coefficients at 1e-4 in water and in octanol, and the
    // solubility from them; missing for a compound without groups (the
    // engine would ask for them and give 0).
    const int id = cur.number;
    const bool grouped = unifaccodeflag(cur) == 1;
    auto unifacvalue = [&](double v) { return grouped ? fmtnum(v) : "missing: no UNIFAC groups"; };
    auto gammain = [&](int solvent, double t) {
        double pp = 0.0, gamma = 0.0;
        unifacgeneral(ctx, id, solvent, 0, 0.0001, 0.9999, 0.0, t, pp, gamma);
        return gamma;
    };
    // The pairs of both mixtures that the engine takes without a real parameter.
    std::vector<std::string> unreliable;
    auto collect = [&]() {
        for (const std::string& reason : pairreasons(ctx))
            if (std::find(unreliable.begin(), unreliable.end(), reason) == unreliable.end()) unreliable.push_back(reason);
    };
    double water25 = 0.0, octanol25 = 0.0, sol25 = 0.0;
    if (grouped) {
        water25 = gammain(unifac::kSolventWater, 25.0);
        collect();
        octanol25 = gammain(unifac::kSolventOctanol, 25.0);
        collect();
        solunifac(ctx, 25.0, id, sol25);
    }
    report.printline("the UNIFAC activity coef. in water at 25 deg. C is " + unifacvalue(water25));
    report.printline("The water solubility estimated from the activity coefficient (25 C) is " + unifacvalue(sol25));
    report.printline("The activity coefficient in octanol at 25 deg. C is " + unifacvalue(octanol25));
    if (T != 25.0) {
        double waterT = 0.0, octanolT = 0.0, solT = 0.0, solaT = 0.0;
        if (grouped) {
            waterT = gammain(unifac::kSolventWater, T);
            octanolT = gammain(unifac::kSolventOctanol, T);
            solunifac(ctx, T, id, solT);
            solaqueous(ctx, T, id, solaT);
        }
        const std::string t = fmtnum(T);
        const std::string ppmw = grouped ? " ppmw" : "";
        report.printline("the UNIFAC activity coef. in water at " + t + " deg. C is " + unifacvalue(waterT));
        report.printline("The water solubility estimated from the UNIFAC activity coef. " + t + " C is " +
                         unifacvalue(solT) + ppmw);
        report.printline("The water solubility estimated from the UNIFACa activity coef. " + t + " C is " +
                         unifacvalue(solaT) + ppmw);
        report.printline("the UNIFAC activity coef. in octanol at " + t + " deg. C is " + unifacvalue(octanolT));
    }
    for (const std::string& reason : unreliable) report.printline("      unreliable UNIFAC values: " + reason);

    std::string castext;
    std::string packed = cur.cas;
    casconvert(1, castext, packed);
    report.printline("UNIFAC code    " + fixedText(cur.code1, compoundfield::code1Width) + " ;     CAS code  " + castext);

    // The correlations where they differ from the values in use.
    const double E = dvestimate(cur.mw, cur.density);
    if (std::abs(E - dv) / E > 0.1)
        report.printline(std::string(10, ' ') + "The estimated vapor diffusion coefficient is" + singletext(E) + " cm2/s");
    if (cur.antoineb > 0.0f && cur.antoinea != 0.0f) {
        double P = 0.0;
        vpantoine(cur, T, P);
        if (P > 0.0 && std::abs(760.0 * P - vp) > 0.1 * 760.0 * P)
            report.printline(std::string(10, ' ') + "The estimated vapor pressure is " + singletext(760.0 * P) +
                             " mm Hg.");
    }
    report.newpage(report.reportcount);
}

float trayefficiency(float k100) {
    static constexpr std::string_view xs = "    0   .1  0.2  0.5    1    2    5   10  300";
    static constexpr std::string_view ys = "    1 .860 .750 .580 .480  .41  .34  .3    .3";
    float efficiency = 0.0f;
    interpstr(5, k100 / 0.25f, efficiency, xs, ys);
    return efficiency;
}

void tablefactor(const compoundrec& compound, float& result, const float& trays) {
    result = trayefficiency(compound.k100) * trays;
}

float k100estimate(const compoundrec& compound, const Databases& databases, const PropWorkList& worklist) {
    if (!k100Missing(compound) && compound.k100 > 0.0f) return compound.k100;
    compoundrec copy = compound;
    if (copy.k100 == kK100Unset) copy.k100 = 0.0f;
    unifac::UnifacMixture mixture(databases.unifac);
    PropWorkList work = worklist;
    Report scratch;
    platform::ScriptedMessageBoxes quiet;
    EstimationContext ctx{copy, mixture, databases, work, scratch, quiet};
    std::int16_t hascode = 0;
    runchain(ctx, EstimationWindows{}, nullptr, hascode);
    return copy.k100 > 0.0f && std::isfinite(copy.k100) ? copy.k100 : 0.0f;
}

std::string CORR25D(const compoundrec& compound) {
    const double M = compound.mw;
    if (M == 0.0) return "NO MWT";
    if (M < 100.0) return "0.999";
    if (M < 150.0) return formatmask(0.999 - (M - 100.0) * 0.849 / 50.0, "#.####");
    if (M < 450.0) return formatmask(0.15 - (M - 150.0) * 0.15 / 300.0, "#.####");
    return "0.000";
}

std::optional<double> fm25dfraction(double percent, double factor) {
    const double fm = percent * factor / 100.0;
    if (fm > 1.0) return std::nullopt;
    return fm;
}

void propbycolumn(EstimationContext& ctx, const Project& project, const EstimationWindows& windows,
                  const FractionTables& tables, double T, int column, int index, std::string& value,
                  std::string& label) {
    compoundrec& cur = ctx.curcompound;
    const int g = firstcodedigit(cur);
    const bool coded = g >= 1;

    double k1 = 0, kmax = 0, dl = 0, dv = 0, vp = 0, hl = 0;
    if (column >= 26 && column <= 30) compoundprops(cur, project, ctx.report, k1, kmax, dl, dv, vp, hl, T, 0.0);

    auto set = [&](std::string_view l, std::string v) {
        label = l;
        value = std::move(v);
    };
    // A table entry with a mask; empty when unset or outside the table.
    auto entry = [](const std::optional<float>* e, std::string_view mask) {
        if (e == nullptr || !e->has_value()) return std::string();
        return mask.empty() ? fmtnum(**e) : formatmask(**e, mask);
    };
    auto collection = [&]() -> const std::optional<float>* {
        if (index < 0 || index > FractionTables::lastCollection) return nullptr;
        return &tables.collection[static_cast<std::size_t>(index)];
    };
    auto fraction = [&](int k) -> const std::optional<float>* {
        if (index < 0 || index > FractionTables::lastFraction) return nullptr;
        return &tables.fractions[static_cast<std::size_t>(index)][static_cast<std::size_t>(k - 1)];
    };
    // Recoveries of the test methods: R the Method 305 percentage, Q the
    // ratio of the Method 25D recovery to it.
    auto recoveries = [&](double& R, double& Q) {
        const double t = ctx.worklist.number(kRecoveryTemperature);
        const int solvent = ctx.worklist.number(kRecoverySolventChoice) == 1.0 ? -3 : -5;
        solventactivity(ctx, t, cur.number, solvent, R, Q);
    };

    if ((column == 9 || column == 10) && !coded) {
        set(column == 9 ? "25D fm" : "305 fm", "unknown");
        return;
    }
    switch (column) {
    case 1: set("mol.wt.", fmtnum(cur.mw)); break;
    case 2: set("vp mmHg", fmtnum(cur.vp25)); break;
    case 3: set("K25 y/x", fmtnum(cur.hl * kMolesPerRatio)); break;
    case 4: set("Kmax", fmtnum(cur.kmax)); break;
    case 5: set("K1 l/gs", fmtnum(cur.k1)); break;
    case 6: set("Solub.", fmtnum(cur.solubility)); break;
    case 7: set("LogOWPC.", fmtnum(cur.logkow)); break;
    case 8: set("K100 y/x", fmtnum(cur.k100)); break;
    case 9:
    case 10: {
        double R = 0.0, Q = 0.0;
        recoveries(R, Q);
        if (column == 9) {
            const std::optional<double> fm = fm25dfraction(R, Q);
            set("25D fm", fm ? fmtnum(*fm) : std::string(kFm25dOver));
        } else {
            set("305 fm", fmtnum(R / 100.0));
        }
        break;
    }
    case 11: {
        // Theoretical trays from the actual ones when the efficiency option
        // is selected, else 0 (one stage).
        float N = 0.0f;
        tablefactor(cur, N, static_cast<float>(ctx.worklist.number(kStripperTrays)));
        const StripperReadout* stripper = windows.stripper;
        if (stripper == nullptr || !stripper->efficiencyselected()) N = 0.0f;
        const double V = stripper == nullptr ? 0.0 : leadingnumber(stripper->trayratiocaption());
        float L = V > 0.0 ? static_cast<float>(1.0 / V) : 10.0f;
        float F = 0.0f;
        stagefactor(cur.k100, F, N, L);
        set("Steam fr", fmtnum(F));
        break;
    }
    case 12: set("numb.", formatmask(cur.number, "####")); break;
    case 13: set("Coef. B", formatmask(cur.antoineb, "#####.##")); break;
    case 14: set("Bpt.", formatmask(cur.bp, "####.##")); break;
    case 15: set("Col fe", entry(collection(), "#.#####")); break;
    case 16:
    case 17: {
        // Henry's law in Antoine form through (25 C, y/x) and (100 C, K100).
        float A = 0.0f, B = 0.0f, C = 0.0f;
        antoinefit(25.0, cur.hl * kMolesPerRatio, 100.0, cur.k100, 0.0, 0.0, A, B, C);
        if (column == 16)
            set("Ant.K, A", formatmask(A, "#.#####"));
        else
            set("Ant.K, B", formatmask(B, "####.##"));
        break;
    }
    case 18: set("UCode", fixedText(cur.code1, compoundfield::code1Width)); break;
    case 19: set("H a-m3/m ", fmtnum(cur.hl)); break;
    case 20: set("fe water", entry(fraction(1), "")); break;
    case 21: set("fb water", entry(fraction(2), "")); break;
    case 22: set("fe coll.", entry(fraction(4), "")); break;
    case 23: set("fe CWT", entry(fraction(5), "")); break;
    case 24: set("HAP index", formatmask(cur.hapflag, "#")); break;
    case 25: {
        std::string text;
        std::string packed = cur.cas;
        casconvert(1, text, packed);
        cur.cas = packed;
        set("CAS", text);
        break;
    }
    case 26: set("vp(T)", fmtnum(vp)); break;
    case 27: set("y/x(T)", fmtnum(hl * kMolesPerRatio)); break;
    case 28: set("Dv(T)", fmtnum(dv)); break;
    case 29: set("Dl(T)", fmtnum(dl)); break;
    case 31:
        set("K1 (OWpartition)", coded || cur.logkow != 0.0f ? fmtnum(k1fromlogkow(cur.logkow)) : "unknown");
        break;
    case 32: {
        if (!coded) {
            set("K1 (UNIFAC)", "unknown");
            break;
        }
        float k = 0.0f;
        k1estimate(ctx, 1.0f, cur, k);
        set("K1 (UNIFAC)", fmtnum(k));
        break;
    }
    default: break; // 30 and columns outside 1 to 32: nothing
    }
}

} // namespace tarven
