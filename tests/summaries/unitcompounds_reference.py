#!/usr/bin/env python3
"""Independent workings of the reports at the selected unit and of the unit
loading and concentration summaries over the fixture of unitcompounds_test.cpp.

Per compound the run leaves at each unit (a table the test puts into the unit
results): the load from its own wastes cwaste, the load entering cin, leaving
cout, removed crem, emitted e (g/s), the water flow uwflow (L/s) and the
emitted shares by path. From them:
  - the system input S = sum of cwaste; the shares of S emitted, removed and
    leaving at the exit (the exit's cout), and the balance residual
    1 - emitted - exit - removed - control, in single precision as the sums
    are stored;
  - fe air = e / all that enters the unit: its wastes' load and what arrives
    from upstream (the fixture's units take in no gas and form nothing), so
    cin here; 0 without it; five decimals, or the exponent form above 0 and
    below 0.0001, as the all-unit report writes it; the annual emission
    31.536 x the summed e;
  - the inlet concentration cin / wflow x 1000 (mg/L = ppmw);
  - the flow-weighted mean of the unit's inlet wastes,
    sum(conc x flow) / sum(flow): 1 L/s at 10 ppm and 3 L/s at 30 ppm give 25;
  - fe air at the unit as above, behind a blank; Cin and Cout as
    cin / uwflow x 1000 and cout / uwflow x 1000.

Run: python3 tests/summaries/unitcompounds_reference.py  (from the repository root)
The printed lines are the ones unitcompounds_test.cpp expects.
"""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from summaries_reference import f32, mask, fmtnum, image, show  # noqa: E402

MGYR = 31.536
DATE = "12-31-2005"
TIME = "17:05:09"
TITLE = "Fixture plant"
COMPOUNDS = ["benzene", "toluene", "chloroform"]
# unit: (type, name, end unit, wflow)
# (wflow: the water the routing gives each unit's line: unit 1 its waste's
# 1 L/s, unit 2 that of unit 1, unit 4 its two wastes' 4 L/s and unit 2's.)
UNITS = {1: (5, "manhole", 2, 1), 2: (2, "covered trench", 4, 1), 4: (21, "quiescent pond", 5, 5),
         5: (46, "outfall", 5, 5)}
# wastes: flow, ppm of compounds 1 to 3; unit 4 takes wastes 1 and 2, unit 1 waste 1
WASTES = {1: (1, (10, 20, 0)), 2: (3, (30, 0, 0))}
INLETS = {1: [1], 2: [], 4: [1, 2], 5: []}
# compound -> unit -> (cwaste, cin, cout, crem, e, uwflow, fedrop, fevent, feline, feunit, fbio)
RUNS = {
    1: {1: (0.01, 0.01, 0.008, 0, 0.002, 1, 0.05, 0.1, 0, 0.05, 0),
        2: (0, 0.008, 0.0072, 0, 0.0008, 0, 0, 0, 0, 0.1, 0),
        4: (0.1, 0.1072, 0.03216, 0.02144, 0.0536, 4, 0, 0, 0, 0.5, 0.2),
        5: (0, 0.03216, 0.03216, 0, 0, 4, 0, 0, 0, 0, 0)},
    2: {1: (0.02, 0.02, 0.016, 0, 0.004, 1, 0, 0, 0, 0.2, 0),
        2: (0, 0.016, 0.0144, 0, 0.0016, 0, 0, 0, 0, 0.1, 0),
        4: (0.02, 0.0344, 0.01032, 0.0172, 0.00688, 4, 0, 0, 0, 0.2, 0.5),
        5: (0, 0.01032, 0.01032, 0, 0, 4, 0, 0, 0, 0, 0)},
    3: {4: (0, 0, 0, 0, 0, 4, 0, 0, 0, 0, 0)},
}
FIELDS = ["cwaste", "cin", "cout", "crem", "e", "uwflow", "fedrop", "fevent", "feline", "feunit", "fbio"]


FEAIR = ["fe air: the unit's emission over all the compound entering the unit (its water, the line air",
         "and vent-link gas that arrive, what forms in it)."]


def entering(r):
    """All that enters the unit: its wastes' load and what arrives from upstream."""
    return f32(r["cwaste"] + f32(r["cin"] - r["cwaste"]))


def feair(r):
    fe = f32(r["e"] / entering(r)) if entering(r) > 0 else 0.0
    return mask(fe, "0.###e+##", True) if 0 < fe < f32(0.0001) else mask(fe, "0.#####", True)


def res(k, u):
    row = RUNS[k].get(u, (0,) * len(FIELDS))
    return {f: f32(v) for f, v in zip(FIELDS, row)}


def cols(texts):
    """A column line as the report window shows it (each text from its column)."""
    width = max(c + len(t) for c, t in texts) + 6
    return image(width, texts).rstrip()


def sums(k):
    waste = 0.0
    for u in UNITS:
        waste += res(k, u)["cwaste"]
    emis = exit_ = remov = 0.0
    if waste > 0:
        for u in UNITS:
            r = res(k, u)
            emis += r["e"] / waste
            remov += r["crem"] / waste
            if UNITS[u][2] == u:
                exit_ += r["cout"] / waste
    return f32(waste), f32(emis), f32(exit_), f32(remov)


def numtext(v):
    """Plain number text of a single: 7 significant digits, a blank before a
    value that is not negative, no zero before the point."""
    if v == 0:
        return " 0"
    t = "%.7g" % v
    if "e" in t:
        mant, e = t.split("e")
        return (" " if v >= 0 else "") + mant.rstrip("0").rstrip(".") + "E" + ("-" if int(e) < 0 else "+") + \
            "%02d" % abs(int(e))
    if "." in t:
        t = t.rstrip("0").rstrip(".")
    t = t.replace("0.", ".", 1) if t.startswith("0.") else t.replace("-0.", "-.", 1)
    return (" " if v >= 0 else "") + t


def unitairemissions(unit, current):
    name = UNITS[unit][1].ljust(18)
    lines = ["         WASTEWATER TREATMENT UNIT AIR EMISSIONS   " + DATE,
             ("   " + TITLE.ljust(40) + "   " + current + "  " + str(unit) + "  " + name).rstrip(), "",
             cols([(1, "No."), (5, "Name"), (40, " loading"), (50, "fe air"), (60, "FBIO"), (70, "EMISS.")]),
             cols([(1, ""), (5, ""), (40, "(g/s)"), (50, ""), (60, ""), (70, "(g/s)")]), ""]
    L = E = 0.0
    for k in (1, 2, 3):
        r = res(k, unit)
        # The loading is what fe air divides: loading x fe air = EMISS.
        lines.append(cols([(1, " %d" % k), (5, COMPOUNDS[k - 1].ljust(34)), (40, mask(entering(r), "####.####", True)),
                           (50, feair(r)), (60, mask(r["fbio"], "#.#####", True)),
                           (70, mask(r["e"], "####.####", True))]))
        L += entering(r)
        E += r["e"]
    lines += ["", cols([(1, ""), (5, "TOTALS"), (40, mask(L, "####.####")), (50, ""), (60, ""),
                        (70, mask(E, "####.####"))]),
              " The total air emissions are " + mask(E * MGYR, "#####.## Mg/yr")]
    lines += [" " + l for l in FEAIR] + [" loading: all that compound, g/s, so that loading x fe air = EMISS.",
                                         " FBIO: the share of the load its water brings biodegraded."]
    return lines


def unitcompoundloading(unit, current):
    name = UNITS[unit][1].ljust(18)
    lines = ["         WASTEWATER TREATMENT UNIT COMPOUND LOADING  " + DATE,
             ("   " + TITLE.ljust(40) + "   " + current.ljust(40) + "  " + str(unit) + "  " + name).rstrip(), "",
             cols([(1, "No."), (5, "Name"), (40, " loading"), (50, "conc."), (60, "input"), (65, "")]),
             cols([(1, ""), (5, "comp."), (40, " inlet"), (50, "inlet"), (60, "waste1"), (65, "")]),
             cols([(1, ""), (5, ""), (40, "(g/s)"), (50, "(ppmw)"), (60, "(ppmw)"), (65, "")]), ""]
    wflow = f32(UNITS[unit][3])
    for k in (1, 2, 3):
        r = res(k, unit)
        inlet = mask(f32(f32(r["cin"] / wflow) * 1000), "######.## ", True) if wflow > 0 else ""
        flow = sum(f32(WASTES[w][0]) for w in INLETS[unit])
        load = sum(f32(WASTES[w][1][k - 1]) * f32(WASTES[w][0]) for w in INLETS[unit])
        inputtext = mask(load / flow, "######.## ") if flow > 0 else ""
        lines.append(cols([(1, " %d" % k), (5, COMPOUNDS[k - 1].ljust(34)), (40, mask(r["cin"], "####.####", True)),
                           (50, inlet), (60, inputtext), (65, "")]))
    return lines


def unitloadingsummary():
    lines = []
    for k in (1, 2, 3):
        S, emis, exit_, remov = sums(k)
        lines += ["         WASTEWATER UNIT LOADING  " + DATE,
                  "  " + TITLE.ljust(40) + "   " + COMPOUNDS[k - 1], "",
                  cols([(1, "No."), (10, "Name"), (45, " load"), (55, "air"), (65, "removal"), (75, "exit")]),
                  cols([(1, ""), (10, ""), (45, "(g/s)"), (55, "fract"), (65, "fract"), (75, "fract")]), ""]
        if S > 0:
            for u in sorted(UNITS):
                r = res(k, u)
                exitload = r["cout"] if UNITS[u][2] == u else 0.0
                lines.append(cols([(1, " %d: %d" % (u, UNITS[u][0])), (10, UNITS[u][1].ljust(18)),
                                   (45, mask(r["cwaste"], "#.## E+00", True)), (55, mask(r["e"] / S, "#.######")),
                                   (65, mask(r["crem"] / S, "#.#######")), (75, mask(exitload / S, "#.######"))]))
        lines.append(cols([(1, "TOTALS FOR ALL UNITS"), (37, " "), (45, mask(S, "#.## E+00", True)),
                           (55, mask(emis, "#.######", True)), (65, mask(remov, "#.######", True)),
                           (75, mask(exit_, "#.######", True))]))
        if S > 0:
            residual = f32(f32(f32(f32(1 - emis) - exit_) - remov) - 0)
            if abs(residual) < 0.5e-6:
                residual = 0.0
            lines.append("MATERIAL BALANCE  " + numtext(residual))
        lines.append("@NEW PAGE")
    return lines


def unitconcentrationsummary(unit):
    lines = ["UNIT CONCENTRATION SUMMARY  " + DATE + "   " + TIME, TITLE, "Project plant.wwd",
             "The selected unit is " + "%d  " % unit + UNITS[unit][1],
             cols([(1, "COMPOUND NAME"), (35, "  Cin  "), (46, " fe air"), (57, "Removal"), (66, " Cout "), (77, " ")]),
             cols([(1, ""), (35, " (PPMW)"), (46, " "), (57, " fbio"), (66, " (ppmw) "), (77, " ")])]
    collection = 3 <= UNITS[unit][0] <= 12
    A = 0.0
    fe = ""
    for k in (1, 2, 3):
        r = res(k, unit)
        cin = cout = ""
        if r["uwflow"] > 0:
            cin = fmtnum(f32(f32(r["cin"] / r["uwflow"]) * 1000), True)
            cout = fmtnum(f32(f32(r["cout"] / r["uwflow"]) * 1000), True)
        fe = "*" if collection else " " + feair(r)
        lines.append(cols([(1, COMPOUNDS[k - 1]), (35, cin), (46, fe), (57, mask(r["fbio"], "  #.###", True)),
                           (66, cout), (77, "")]))
        A += r["e"]
    if fe != "*":
        lines += ["_" * 50, "TOTAL ALL COMPOUNDS                    " + mask(A, "0.00E+00") + " g/s air emissions"]
        lines += FEAIR + ["Removal fbio: the share biodegraded."]
    else:
        lines.append("* collection units may release emissions elsewhere.  Do not use this report for overall "
                     "emissions.")
    return lines


if __name__ == "__main__":
    show("unitairemissions at unit 4, toluene current", unitairemissions(4, "toluene"))
    show("unitcompoundloading at unit 4, toluene current", unitcompoundloading(4, "toluene"))
    show("unitcompoundloading at unit 2", unitcompoundloading(2, "toluene"))
    show("unitloadingsummary", unitloadingsummary())
    for u in (1, 2, 4):
        show("unitconcentrationsummary at unit %d" % u, unitconcentrationsummary(u))
