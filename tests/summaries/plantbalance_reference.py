#!/usr/bin/env python3
"""Independent workings of the activated sludge summary and the compound
material balance over the fixtures of plantbalance_test.cpp.

Activated sludge (units of types 28, 29 and 30):
  - V = rad x cmr x cmdrop (m3), Q = wflow / 1000 x 3600 (m3/h), HRT = V / Q
    only for Q > 0; the cumulative HRT adds each unit's HRT where it has one;
  - table 1: e, cout and crem over the unit's cin (units with cin > 0);
  - table 2: e, the exit load (cout at an exit) and crem over the system
    load S, summed in single precision; Vt the summed volumes, Pt the summed
    power: aerators x power each. A submerged-aeration basin (type 30) holds
    surface fractions in those fields; its model serves the turbulent surface
    cmarea x rad x cmr with one 15-hp aerator per 23 m2, at least one;
  - table 3: at each unit with its own waste (cwaste > 0) C becomes all that
    enters that unit (cwaste + cup + what a treatment unit adds) and D
    restarts; each activated sludge unit with wflow > 0 adds e / C to D; the
    concentrations are cin and cout over uwflow x 1000 (blank without
    uwflow), fe = e / cin (blank while C is 0).
Material balance: load = cwaste (+ unittrans above type 50), F = sum of load
less the DIVERT loads (flow x ppm / 1000), removal = econtrol + crem, exit
= cout at exits; totals in single precision; Mg/yr x 31.5576, lb/yr x
3600 x 24 x 365.25 / 453.6, lb per million gallons (E / 453.6) / (Q / 1e6 /
3.785) with Q the flow of the non-DIVERT inlet wastes.

Run: python3 tests/summaries/plantbalance_reference.py  (from the repository root)
The printed lines are the ones plantbalance_test.cpp expects.
"""
import math
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from summaries_reference import f32, mask, fmtnum  # noqa: E402

DATE = "12-31-2005"


def plain(x, single=True):
    t = ("%.7g" if single else "%.15g") % (f32(x) if single else x)
    if "e" in t:
        m, e = t.split("e")
        t = m + "E" + e[0] + e[1:].lstrip("0").rjust(2, "0")
    neg = t.startswith("-")
    t = t.lstrip("-")
    if t.startswith("0."):
        t = t[1:]
    return ("-" if neg else " ") + t


def litmask(v, m, single=False):
    """A plain mask with literal text around its digits, which may hold a
    "." of its own ("##0.### Mg emis/yr.")."""
    first = min(i for i, ch in enumerate(m) if ch in "#0.")
    end, point = first, False
    while end < len(m) and m[end] in "#0." and not (m[end] == "." and point):
        point = point or m[end] == "."
        end += 1
    return m[:first] + mask(v, m[first:end], single) + m[end:]


def printcols(*pairs):
    """The layout of printcols: text i after a tab at 0-based p_i + i - 1,
    over a line of 6 + p_m + len(t_m) blanks; the first six tabs removed."""
    m = max(range(len(pairs)), key=lambda i: (pairs[i][0], -i))
    width = 6 + pairs[m][0] + len(pairs[m][1])
    line = [" "] * width
    for i in range(m + 1):
        p, t = pairs[i]
        t = t.rstrip(" ")
        for k, ch in enumerate("\t" + t):
            at = p + i - 1 + k
            if 0 <= at < width:
                line[at] = ch
    out, removed = [], 0
    for ch in line:
        if ch == "\t" and removed < 6:
            removed += 1
            continue
        out.append(ch)
    return "".join(out).rstrip(" ")


def label(u, t):
    return plain(u) + ":" + plain(t)


# ---------------------------------------------------------------------------
# Activated sludge fixture
# unit: type, end, name, wflow, rad, cmr, cmdrop, cmarea, vent, uvent, rsv2, rsv5
AS_UNITS = {
    1: (3, 2, "drain hub", 50, 0, 0, 0, 0, 0, 0, 0, 0),
    2: (28, 3, "basin A", 50, 20, 10, 4, 0, 2, 75, 3.5, 1),
    3: (29, 6, "basin B", 50, 10, 10, 3, 0, 1, 50, 0, 0),
    4: (27, 5, "trickling filter", 50, 5, 5, 2, 0, 1, 10, 0, 0),
    5: (31, 6, "cooling tower", 50, 5, 5, 2, 0, 1, 10, 0, 0),
    6: (30, 7, "submerged basin", 20, 30, 20, 5, 0.5, 0.3, 0, 0, 0),
    7: (28, 8, "idle basin", 10, 1, 1, 3.6, 0, 0, 0, 0, 0),
    8: (29, 8, "last basin", 0, 10, 10, 2, 0, 1, 20, 0, 0),
}
# unit: cwaste, cup, cin, cout, cline, crem, e, uwflow
AS_RESULTS = {
    1: (0.2, 0, 0.2, 0.18, 0.18, 0, 0.02, 50),
    2: (0, 0.18, 0.18, 0.09, 0.05, 0.03, 0.06, 60),
    3: (0, 0.09, 0.09, 0.06, 0.06, 0.01, 0.02, 50),
    4: (0, 0, 0, 0, 0, 0, 0.001, 50),
    5: (0, 0, 0, 0, 0, 0, 0.001, 50),
    6: (0.05, 0.05, 0.1, 0.04, 0.04, 0.01, 0.05, 0),
    7: (0, 0, 0, 0, 0, 0, 0, 10),
    8: (0, 0.04, 0.04, 0.03, 0.03, 0, 0.01, 0),
}
AS_S = 0.25


def aerators(u):
    t, _, _, _, rad, cmr, _, cmarea, vent, uvent = AS_UNITS[u][:10]
    if t == 30:
        return max(1.0, math.floor(f32(cmarea) * f32(rad) * f32(cmr) / 23.0)), 15.0
    return f32(vent), f32(uvent)


def activated_sludge():
    out = [
        "         ACTIVATED SLUDGE WASTEWATER TREATMENT   " + DATE,
        "  " + "Aerated plant".ljust(40) + "   " + "benzene".ljust(40),
        "",
        "",
        "",
        "  Fraction of unit loadings___________",
        printcols((1, "No."), (10, "Name"), (35, " air"), (45, "exit"), (55, "removal"), (65, "HRT /n aer")),
        printcols((1, ""), (10, ""), (35, "(fe)"), (45, "(fo)"), (55, "(fbio)"), (65, "hours")),
        "",
    ]
    fr4 = "#.####"

    def vol(u):
        rad, cmr, cmdrop = (f32(v) for v in AS_UNITS[u][4:7])
        return rad * cmr * cmdrop

    def hrt(u):
        q = f32(AS_UNITS[u][3]) / 1000 * 3600
        return vol(u) / q if q > 0 else None

    units = [u for u in sorted(AS_UNITS) if AS_UNITS[u][0] in (28, 29, 30)]
    for u in units:
        cwaste, cup, cin, cout, cline, crem, e, uw = (f32(v) for v in AS_RESULTS[u])
        if not cin > 0:
            continue
        h = hrt(u)
        out.append(printcols((1, label(u, AS_UNITS[u][0])), (10, AS_UNITS[u][2]), (35, mask(f32(e / cin), fr4, True)),
                             (45, mask(f32(cout / cin), fr4, True)), (55, mask(f32(crem / cin), fr4, True)),
                             (65, (mask(h, "###.###") if h is not None else "") + "/" + plain(aerators(u)[0]))))
    out += ["", "", "  Fraction of overall loading to system__________",
            printcols((1, "No."), (10, "Name"), (35, " air"), (45, "exit"), (55, "removal"), (65, "cum HRT /n aer")),
            printcols((1, ""), (10, ""), (35, "(fe)"), (45, "(fo)"), (55, "(fbio)"), (65, "hours")), ""]
    S = f32(AS_S)
    fe = fo = fr = 0.0
    H = Vt = Pt = 0.0
    for u in units:
        cwaste, cup, cin, cout, cline, crem, e, uw = (f32(v) for v in AS_RESULTS[u])
        X = cout if AS_UNITS[u][1] == u else 0.0
        h = hrt(u)
        if h is not None:
            H += h
        n, power = aerators(u)
        out.append(printcols((1, label(u, AS_UNITS[u][0])), (10, AS_UNITS[u][2]), (35, mask(f32(e / S), fr4, True)),
                             (45, mask(f32(X / S), fr4, True)), (55, mask(f32(crem / S), fr4, True)),
                             (65, mask(H, "###.###") + "/" + plain(n))))
        fe, fo, fr = f32(fe + f32(e / S)), f32(fo + f32(X / S)), f32(fr + f32(crem / S))
        Vt += vol(u)
        Pt += n * power
    out.append(printcols((1, "TOTALS FOR ACT.SLUDGE UNITS"), (37, " "), (35, mask(fe, fr4, True)),
                         (45, mask(fo, fr4, True)), (55, mask(fr, fr4, True)), (65, mask(H, "###.###"))))
    out.append("Totals  " + plain(f32(f32(fe + fo) + fr)))
    out += ["", "", "", "  Concentrations in units__________",
            printcols((1, "No."), (10, "Name"), (35, " inlet"), (45, "exit"), (55, "fe"), (65, "fe tot")),
            printcols((1, ""), (10, ""), (35, "(ppmw)"), (45, "(ppmw)"), (55, ""), (65, "")), ""]
    C = D = 0.0
    for u in sorted(AS_UNITS):
        cwaste, cup, cin, cout, cline, crem, e, uw = (f32(v) for v in AS_RESULTS[u])
        if cwaste > 0:
            C, D = cwaste + cup, 0.0
        if AS_UNITS[u][0] not in (28, 29, 30) or not AS_UNITS[u][3] > 0:
            continue
        inlet = fmtnum(f32(cin / uw * 1000), True) if uw > 0 else ""
        outlet = fmtnum(f32(cout / uw * 1000), True) if uw > 0 else ""
        fe_u = ""
        if C > 0:
            fe_u = fmtnum(e / cin if cin > 0 else 0.0)
            D += e / C
        out.append(printcols((1, label(u, AS_UNITS[u][0])), (10, AS_UNITS[u][2]), (35, inlet), (45, outlet),
                             (55, fe_u), (65, fmtnum(D))))
    out += ["* fe tot is the total fraction emitted based on the last waste addition.", "  (unit number sequence)", "",
            "Settings for first activated sludge unit..",
            "biomass (g/l) =" + plain(3.5),
            "total compound loading (g/s)" + plain(S),
            "Average agitation power per volume (hp/m3) =" + plain(f32(Pt / Vt)),
            "plug flow in unit"]
    return out


# ---------------------------------------------------------------------------
# Material balance fixture
# unit: type, end, name
MB_UNITS = {1: (3, 2, "drain hub"), 2: (21, 3, "clarifier"), 3: (55, 5, "manure pit"), 4: (0, 0, ""),
            5: (46, 5, "outfall")}
# unit: cwaste, unittrans, e, cout, crem, econtrol, yearshare
MB_RESULTS = {
    1: (1.2, 0, 0.5, 0.7, 0, 0, 1),
    2: (0.5, 0, 0.3, 0.5, 0.3, 0.1, 0.5),
    3: (0, 0.8, 0.2, 1.1, 0.1, 0, 0.25),
    4: (0, 0, 0, 0, 0, 0, 0),
    5: (0, 0, 0, 0.45, 0.05, 0, 1),
}
MB_DIVERT = {2: 20 * 25 / 1000}  # a DIVERT waste of 20 L/s at 25 ppm
MB_Q = 60 + 40  # the other inlet wastes


def material_balance():
    E_ = "#.## E+00"
    out = ["         WASTEWATER TREATMENT MATERIAL BALANCE  " + DATE,
           "  " + "Balance plant".ljust(40) + "   " + "benzene".ljust(40), "",
           printcols((1, "No."), (10, "Name"), (35, " load"), (45, "air"), (55, "exit"), (65, "removal ")),
           printcols((1, ""), (10, ""), (35, "(g/s)"), (45, "(g/s)"), (55, "(g/s)"), (65, "(g/s)")), "_" * 80]
    F = E = B = X = R = 0.0
    rows = []
    for u in sorted(MB_UNITS):
        t, end, name = MB_UNITS[u]
        cwaste, trans, e, cout, crem, econ, share = (f32(v) for v in MB_RESULTS[u])
        load = f32(cwaste + (trans if t > 50 else 0))
        x = cout if (t != 0 and end == u) else 0.0
        rem = f32(econ + crem)
        text = mask(rem, E_, True) + " " * 26
        if e > 0:
            em = litmask(e * 0.36 * 0.24 * 365.25, "##0.### Mg emis/yr.")
            text = text[:13] + em[:len(text) - 13] + text[13 + len(em):]
        out.append(printcols((1, label(u, t)), (10, name), (35, mask(load, E_, True)), (45, mask(e, E_, True)),
                             (55, mask(x, E_, True)), (65, text)))
        F = f32(F + load - f32(MB_DIVERT.get(u, 0)))
        E = f32(E + e)
        B = f32(B + f32(e * share))
        X = f32(X + x)
        R = f32(R + rem)
        rows.append((u, t, name, e, x, rem))
    out.append("_" * 80)
    out.append(printcols((1, "TOTALS FOR ALL UNITS"), (37, " "), (35, mask(F, E_, True)), (45, mask(E, E_, True)),
                         (55, mask(X, E_, True)), (65, mask(R, E_, True))))
    lb = 3600 * 24 * 365.25 / 453.6
    out.append("Total emissions for all units   " + fmtnum(E * 31.5576) + " Mg/yr (" + fmtnum(E * lb) + " lb/yr)")
    out.append("(corrected days) " + fmtnum(B * 31.5576) + " Mg/yr (" + fmtnum(B * lb) + " lb/yr)")
    out.append("Total emissions per total flow  " + fmtnum(E / MB_Q) + " g/L (" +
               fmtnum((E / 453.6) / (MB_Q / 1000000 / 3.785)) + " lb/million gal.)")
    out.append("Total loading of compound   " + litmask(F, "#.#### g/s. ", True) +
               litmask(F * 31.5576, "(##0.### Mg/yr.)") + litmask(F * lb, "(##0.### lb/yr.)"))
    out.append("Total fraction air emissions   " + mask(f32(E / F), "#.####", True))
    M = f32(f32(f32(F - E) - X) - R)
    if abs(M) < 0.5e-6 * F:
        M = 0.0
    out.append("MATERIAL BALANCE  " + plain(M) + "   PERCENT DIFFERENCE = " + plain(f32(100 * M / F)))
    out.append("fractions:")
    fe = fo = fr = 0.0
    for u, t, name, e, x, rem in rows:
        a, b, c = f32(e / F), f32(x / F), f32(rem / F)
        out.append(printcols((1, label(u, t)), (10, name), (35, mask(a, "#.####", True)), (45, mask(b, "#.####", True)),
                             (55, mask(c, "#.####", True)), (65, "")))
        fe, fo, fr = f32(fe + a), f32(fo + b), f32(fr + c)
    out.append(printcols((1, "TOTALS FOR ALL UNITS"), (37, " "), (35, mask(fe, "#.####", True)),
                         (45, mask(fo, "#.####", True)), (55, mask(fr, "#.####", True)), (65, "")))
    out.append("Totals  " + plain(f32(f32(fe + fo) + fr)))
    return out


if __name__ == "__main__":
    for line in activated_sludge():
        print(repr(line.rstrip(" ")))
    print()
    for line in material_balance():
        print(repr(line.rstrip(" ")))
