#!/usr/bin/env python3
"""Independent working of the numbers that streambalance_test.cpp and
partition_test.cpp expect.

Written from the equations of the compound balance and of the phase
partition, in plain double precision, one network at a time and without the
program's walks: a recycle as its geometric series, a unit with two
diversions step by step.

Run: python3 tests/engine/streambalance_reference.py  (from anywhere)
"""
import math


def kb(logkow):
    """Biomass partition coefficient, g/kg biomass per g/m3."""
    return 10 ** (0.67 * logkow - 2.61)


def shares(unit, divs, koil, kbio, ksol):
    """foil, fsludge, fsolids of a unit; unit and divs are dicts of
    wflow (L/s), oil, solids, sludge (g/s)."""
    S = sum(d["solids"] for d in divs)
    B = sum(d["sludge"] for d in divs)
    O = sum(d["oil"] for d in divs)
    W = sum(d["wflow"] for d in divs)
    Wn = 0.0
    for d in divs:
        v = (d["sludge"] + d["solids"] + d["oil"]) / 1000
        if v > 0.99 * d["wflow"]:
            v = 0.95 * d["wflow"]
        Wn += d["wflow"] - v
    Wt = W + unit["wflow"]
    St = S + unit["solids"]
    Bt = B + unit["sludge"]
    Ot = O + unit["oil"]
    v = (unit["sludge"] + unit["solids"] + unit["oil"]) / 1000
    v = min(v, 0.999 * unit["wflow"])
    Wd = unit["wflow"] + Wn - v
    w = Wd / Wt
    x = Ot / Wt / 1000
    Rs = St * ksol / Wd
    Rb = Bt * kbio / Wd
    if x >= 1:
        Ro, fo = 99999, 1.0
    else:
        Ro = x * koil / w
        fo = Ro / (1 + Ro + Rs + Rb)
    if x >= 1:
        return fo, 0.0, 0.0, Wd  # all in the oil, none on biomass and solids
    den = Ro + Rb + Rs + 1
    if x >= 1:
        return fo, 0.0, 0.0, Wd  # no water phase left to sorb from
    return fo, Rb / den, Rs / den, Wd


def masses(u):
    w = 1000 * u["wflow"] - u["oil"] - u["solids"] - u["sludge"]
    return max(w, 50 * u["wflow"]), u["oil"], u["solids"], u["sludge"]


def splitshares(unit, divs, foil, fsl, fso, wateronly):
    """The fraction of the passing load each diversion takes."""
    mu = masses(unit)
    md = [masses(d) for d in divs]
    TW = mu[0] + sum(m[0] for m in md)
    TO = mu[1] + sum(m[1] for m in md)
    TH = mu[2] + mu[3] + sum(m[2] + m[3] for m in md)
    fw = 1 - foil - fsl - fso  # the water carries the dissolved part only
    out = []
    for m in md:
        s = fw * m[0] / TW if TW > 0 else 0
        s += foil * m[1] / TO if TO > 0 else 0
        s += (fsl + fso) * (m[2] + m[3]) / TH if TH > 0 else 0
        out.append(s)
    return out


def recycle():
    print("# Recycle: 20 mg/s into unit 1 (feunit 0.2), a water diversion takes")
    print("# half of its water back to unit 1, unit 1 ends at exit 2.")
    Q, s, f = 20.0, 0.5, 0.2
    r = s * (1 - f)
    for R in (10, 200):
        cin1 = Q * (1 - r ** (R + 1)) / (1 - r)
        released = cin1 - Q  # everything the diversion let go
        print(f"R={R}: cin1 {cin1/1000:.9g} cin3 {released/1000:.9g} "
              f"cin2 {cin1*(1-f)*(1-s)/1000:.9g} still pending {Q*r**(R+1)/1000:.9g}")


def twodiversions(wateronly):
    print(f"# Unit 1 with a solids diversion 3 and an oil diversion 4"
          f"{' (type 36, csectl 1)' if wateronly else ''}")
    u1 = dict(wflow=4, oil=2, solids=30, sludge=10)
    d3 = dict(wflow=1, oil=0, solids=60, sludge=20)
    d4 = dict(wflow=0.5, oil=6, solids=0, sludge=0)
    logkow = 2.5
    k = kb(logkow)
    foil, fsl, fso, _ = shares(u1, [d3, d4], 10 ** logkow, k, k)
    print(f"foil {foil:.9g} fsludge {fsl:.9g} fsolids {fso:.9g}")
    s3, s4 = splitshares(u1, [d3, d4], foil, fsl, fso, wateronly)
    print(f"share 3 {s3:.9g} share 4 {s4:.9g}")
    # Waste 2 L/s at 10 ppm, dropfe 0.1, vent below 0: a hub stage whose gas
    # from the line brings 0.5 mg/s (vin -0.0005 g/s) and leaves through the
    # opening with 4.1 mg/s (vvent -0.0041 g/s), 0.2 of the 18 mg/s stripped.
    q = 20.0
    gasin, gasout = 0.5, 4.1
    cvent = 0.9 * q + gasin - gasout  # the stage's water outlet
    ehub = gasout  # the opening's gas, the stripped load in it
    assert abs(cvent - 0.9 * 0.8 * q) < 1e-12
    print(f"cwaste {q/1000:.9g} ewaste {0.1*q/1000:.9g} cvent {cvent/1000:.9g} ehub {ehub/1000:.9g}")
    F, feline, M, T = 0.2, 0.1, 1.0, 2.0  # cmtr 0.001, unittrans 0.002 g/s
    L = cvent
    cin1 = L
    L0 = L
    if wateronly:
        p3, p4 = s3 * L, s4 * L
        L -= p3 + p4
        L = L - F * L0 + (1 - F) * T
    else:
        L = L - F * L0 + (1 - F) * T
        p3, p4 = s3 * L, s4 * L
        L -= p3 + p4
    cline1 = L
    cout1 = (1 - feline) * L + M
    cin2 = cout1 + p3 + p4  # the diversions release into the exit
    crem1 = (cin1 / 1000 + 0.002) * 0.05
    print(f"cin1 {cin1/1000:.9g} cline1 {cline1/1000:.9g} cout1 {cout1/1000:.9g} "
          f"cin3 {p3/1000:.9g} cin4 {p4/1000:.9g} cin2 {cin2/1000:.9g} crem1 {crem1:.9g} "
          f"cup1 {(cin1 - cvent)/1000:.9g}")


def partition_cases():
    print("# Partition")
    k3 = kb(3)
    print(f"Kb(log Kow 3) {k3:.9g}")
    # 2000 g/s oil, 100 g/s biomass, 50 g/s solids in 1 L/s water, log Kow 3.
    fo, fsl, fso, Wd = shares(dict(wflow=1, oil=2000, solids=50, sludge=100), [], 1000, k3, k3)
    print(f"oil-rich: foil {fo} fsludge {fsl:.9g} fsolids {fso:.9g} Wd {Wd:.9g}")
    # A solids diversion of 1 L/s carrying 995 g/s of solids at a unit of
    # 1 L/s with 10 g/s biomass, log Kow 3.
    fo, fsl, fso, Wd = shares(dict(wflow=1, oil=0, solids=0, sludge=10),
                              [dict(wflow=1, oil=0, solids=995, sludge=0)], 1000, k3, k3)
    print(f"capped diversion: Wd {Wd:.9g} fsludge {fsl:.9g} fsolids {fso:.9g}")
    # Organic-carbon coefficient of benzene at 25 C from
    # tests/estimation/estimation_reference.py.
    koc = 57.02017486
    print(f"Ks(solidscarbon 0.1, benzene) {0.1 * koc / 1000 / 0.533:.9g}")


recycle()
twodiversions(False)
twodiversions(True)
partition_cases()
