#!/usr/bin/env python3
"""Independent values for wastepartition_test.cpp: the vapour over an oily
waste of benzene and toluene with the reference oil (decane) of the shipped
compound database.

Worked out here in plain double precision from the published equations:
UNIFAC activity coefficients from tests/unifac/unifac_reference.py, Antoine
vapour pressures and the Henry's law constant carried to a temperature by
the ratio of the vapour pressures and of the activity coefficients at
infinite dilution in water (tests/estimation/estimation_reference.py), and
the phase split written out below:

  moles per 100 g of liquid: n_k = c_k / 10000 / M_k for the compounds,
  100 OF / 142 for the oil and 100 (1 - OF) / 18 for water, with the bulk-oil
  fraction OF = 142 (1e6 f / 142 - S) / 1e6 and S the dissolved moles per
  1e6 g; in each of twenty passes the activity coefficients of both phases
  give K_k = No gw_k / (Nw go_k), nw_k = n_k / (1 + K_k), no_k = n_k - nw_k
  (the oil stays in the oil phase), and new phase fractions.
  Oil phase: p = sum P_k xo_k go_k; water: P_w xw_w gw_w.

Record fields are rounded to single precision as the record keeps them.

Run: python3 tests/estimation/wastepartition_reference.py  (from the repository root)
"""
import math
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
sys.path.insert(0, os.path.join(HERE, "..", "unifac"))
import estimation_reference as er  # noqa: E402
from unifac_reference import unifac  # noqa: E402

WATER = {17: 1}
DECANE = {1: 2, 2: 8}  # the reference oil, record 763: published 1:2 2:8, same numbers here


def record(number, groups):
    r = er.database_rows()[number]
    return {
        "groups": groups,
        "mw": er.f32(float(r["mw"])),
        "density": er.f32(float(r["rho_kg_m3"]) / 1000.0),
        "hl": er.f32(float(r["henry_Hxp_Pa"]) / 55344.59 / 101325.0),
        "a": er.f32(float(r["antoine_A"]) + math.log10(760.0 / 101325.0)),
        "b": er.f32(float(r["antoine_B_K"])),
        "c": er.f32(float(r["antoine_C_K"]) + 273.15),
    }


def henry_at(rec, T):
    """hl carried from 25 C to T."""
    g25 = er.gamma_in_water(rec["groups"], 25.0)
    gT = er.gamma_in_water(rec["groups"], T)
    p25 = er.vpantoine(rec["a"], rec["b"], rec["c"], 25.0)
    pT = er.vpantoine(rec["a"], rec["b"], rec["c"], T)
    return (pT / p25) * (gT / g25) * rec["hl"]


def water_vp_atm(T):
    return math.exp((0.00393673 - 1 / (T + 273.16)) / 0.0001841304) / 760


def partition(compounds, conc, T, f):
    """compounds: records in project slots 1..n; conc: ppm in the waste."""
    oil = record(763, DECANE)
    conc = [er.f32(c) for c in conc]
    P = [er.vpantoine(r["a"], r["b"], r["c"], T) for r in compounds]
    H = [henry_at(r, T) for r in compounds]
    Pref, Href = er.vpantoine(oil["a"], oil["b"], oil["c"], T), henry_at(oil, T)
    S = sum(c / r["mw"] for c, r in zip(conc, compounds))
    no = 1e6 * f / 142 - S
    if no < 0:
        no = 1e6 * f / 142
    OF = 142 * no / 1e6
    Coil = 1e6 * OF
    dens = (sum(conc) + Coil) / (sum(c / r["density"] for c, r in zip(conc, compounds)) + Coil / oil["density"])
    pw = water_vp_atm(min(T, 100))
    Tp = min(T, 100)

    groups = [r["groups"] for r in compounds] + [WATER, DECANE]
    m = [r["mw"] for r in compounds] + [18.0, 142.0]
    Pk = P + [pw, Pref]
    Hk = H + [pw * 18 / 1e6, Href]
    cnt = len(groups)
    W, O = cnt - 2, cnt - 1
    n = [c / 10000 / r["mw"] for c, r in zip(conc, compounds)]
    No = sum(n) + 100 * OF / 145
    n += [100 * (1 - OF) / 18, 100 * OF / 142]
    nw, no_ = [0.0] * cnt, [0.0] * cnt
    no_[O] = n[O]
    Nw = n[W]
    xw = [0.0001] * cnt
    xw[W] = 1.0
    xo = [1 / (cnt - 1)] * cnt
    xo[W] = 0.01
    history = []
    for _ in range(20):
        Nw = max(Nw, 0.0001)
        gw = unifac(groups, xw, Tp)
        go = unifac(groups, xo, Tp)
        for k in range(cnt):
            if k == O:
                continue
            K = No * gw[k] / (Nw * go[k])
            nw[k] = n[k] / (1 + K)
            no_[k] = n[k] - nw[k]
        No, Nw = sum(no_), max(sum(nw), 0.0001)
        xo = [v / No for v in no_]
        xw = [v / Nw for v in nw]
        history.append((xw, xo))
    total = sum(Pk[k] * xo[k] * go[k] for k in range(cnt))
    vmw = sum(m[k] * Pk[k] * xo[k] * go[k] for k in range(cnt)) / total
    return {
        "density": dens / 0.1198, "total": total, "vapourmw": vmw,
        "compound1": Pk[0] * xo[0] * go[0], "water": Pk[W] * xw[W] * gw[W],
        "xw": xw, "xo": xo, "gw": gw, "go": go, "nw": nw, "no": no_, "n": n,
        "aqueous": Nw > 1000 * No,
        "lastchange": max(max(abs(a - b) for a, b in zip(history[-1][0], history[-2][0])),
                          max(abs(a - b) for a, b in zip(history[-1][1], history[-2][1]))),
    }


def aqueous(compounds, conc, T):
    """Henry's law plus water at an oil fraction of 0."""
    pw = water_vp_atm(min(T, 100))
    p = [er.f32(c) / r["mw"] * henry_at(r, T) for c, r in zip(conc, compounds)]
    total = sum(p) + pw
    return {"total": total, "compound1": p[0],
            "vapourmw": (sum(r["mw"] * pi for r, pi in zip(compounds, p)) + 18 * pw) / total}


if __name__ == "__main__":
    benzene = record(95, {10: 6})
    toluene = record(150, {10: 5, 12: 1})
    for T in (25.0, 40.0):
        r = partition([benzene, toluene], [500.0, 300.0], T, 0.05)
        print("benzene 500 ppm, toluene 300 ppm, 5 %% oil, %g C:" % T)
        for key in ("density", "total", "vapourmw", "compound1", "water", "aqueous", "lastchange"):
            print("  %-10s %.12g" % (key, r[key]))
        print("  xw", ["%.10g" % v for v in r["xw"]])
        print("  xo", ["%.10g" % v for v in r["xo"]])
    a = aqueous([benzene, toluene], [500.0, 300.0], 40.0)
    print("aqueous, 40 C: total %.12g  benzene %.12g  vapourmw %.12g" % (a["total"], a["compound1"], a["vapourmw"]))
