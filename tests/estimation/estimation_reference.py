#!/usr/bin/env python3
"""Independent values for the estimation tests.

Each value is worked out here from the published equations, in plain double
precision, with the record fields (single precision in the compound record)
rounded to single first, as the program stores them:

- the boiling-point vapour-pressure estimate (Antoine constants from the
  normal boiling point with the class heat-of-vaporisation factor), for the
  derivation text of vaporpressure_test.cpp;
- Henry's law constants, octanol-water and organic-carbon partition
  coefficients and solubilities by UNIFAC for benzene, toluene,
  trichloroethylene and phenol, for unifacestimates_test.cpp. The activity
  coefficients come from tests/unifac/unifac_reference.py (the published
  UNIFAC equations over the shipped parameters).
- the estimation chain (estimationchain_test.cpp): the identities between
  vapour pressure, solubility and Henry's law (759.992384 mmHg per atm), the
  K at 100 C from Henry's law, K1 from log Kow, the Antoine constant from one
  vapour pressure, and toluene's record completed from its group code alone:
  the boiling point by the group method (molar refraction, parachor and
  structural constant of its groups), the vapour pressure and Antoine
  constants from that boiling point, Henry's law at 25 and 100 C, log Kow and
  the solubility, each from the one before as the chain takes them.

Numbers are written as the program writes them into a text (up to 7
significant digits for a single, 15 for a double, a leading blank, no zero
before the point, the exponent form below 1e-4), and shortened to 9
characters where the program shortens them.

Run: python3 tests/estimation/estimation_reference.py  (from the repository root)
"""
import math
import os
import struct
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "unifac"))
from unifac_reference import unifac  # noqa: E402


def f32(x):
    return struct.unpack("f", struct.pack("f", x))[0]


def numtext(v, digits=15):
    """The program's plain number text."""
    if v == 0:
        return " 0"
    s = "%.*E" % (digits - 1, abs(v))
    mant, exp = s.split("E")
    exp = int(exp)
    mant = mant.replace(".", "")
    mant = mant.rstrip("0") or "0"
    if exp < -4 or exp >= digits:
        body = mant[0] + ("." + mant[1:] if len(mant) > 1 else "") + "E%s%02d" % ("-" if exp < 0 else "+", abs(exp))
    elif exp < 0:
        body = "." + "0" * (-exp - 1) + mant
    else:
        ip, fp = mant[: exp + 1], mant[exp + 1:]
        ip = ip + "0" * (exp + 1 - len(ip))
        body = ip + ("." + fp if fp else "")
    return ("-" if v < 0 else " ") + body


def shortnum(v, n=9):
    """The value of the first n characters of the number text (exponent
    form: the first n - 4 characters and the exponent)."""
    t = numtext(v)
    if len(t) <= n:
        return v
    if "E" in t:
        e = t.index("E")
        return float(t[: n - 4] + t[e:]) if n - 4 < e else v
    if "." in t and t.index(".") <= n:
        return float(t[:n])
    return v


# --- boiling-point vapour-pressure estimate --------------------------------

def group_name(g):
    import csv
    path = os.path.join(HERE, "..", "..", "data", "src", "unifac_groups.tsv")
    with open(path, newline="") as f:
        lines = [l for l in f if not l.startswith("#") and l.strip()]
    return {int(r["group"]): r["name"] for r in csv.DictReader(lines, delimiter="\t")}[g]


def vpfromboil(Tb, T, Kf):
    """Class variant: the vapour pressure (mmHg) at T and the Antoine
    constants from the normal boiling point Tb (C) with the heat-of-
    vaporisation factor Kf; every intermediate, as a dict."""
    Tb, T, Kf = f32(Tb), f32(T), f32(Kf)
    C = f32(18 - 0.19 * (Tb + 273.16) + 273.16)
    tbK = Tb + 273.16
    dS = Kf * (8.75 + 1.987 * math.log(tbK))
    BV = dS / 0.97 / 1.987 * tbK
    tbC, tC = Tb + C, T + C
    L = BV * tbC * tbC / (tbK * tbK) * (1 / tbC - 1 / tC)
    Pa = math.exp(L)
    vp = f32(760 * Pa)
    B = f32(BV * tbC * tbC / (tbK * tbK) / 2.3026)
    A = f32(math.log(760 * Pa) / 2.302528 + B / tC)
    return dict(Tb=Tb, T=T, Kf=Kf, C=C, dS=dS, BV=BV, L=L, vp=vp, A=A, B=B)


def vpfromboil_lines(Tb, T, Kf, name):
    """The derivation text; Tb, T and Kf as the record and work list hold them."""
    v = vpfromboil(Tb, T, Kf)
    Tb, T, Kf, C, dS, BV, L, vp, A, B = (v[k] for k in ("Tb", "T", "Kf", "C", "dS", "BV", "L", "vp", "A", "B"))
    s = lambda x: numtext(x, 7)
    return [
        "   COMPOUND: " + name,
        "",
        # The name is that of fragment record 5, the main group's number.
        "   Type of Compound  5  " + group_name(5).ljust(12) + "  Value of Kf:" + s(Kf),
        "   The boiling point is (C)" + s(Tb),
        "   Evaluate C: C = 18 - .19 * (" + s(Tb) + " + 273.16) + 273.16",
        "              C = " + s(C),
        "   Evaluate dH: dH = " + s(Kf) + " * (8.75 + 1.987 * Log(" + s(Tb) + " + 273.16))",
        "              dH = " + numtext(dS),
        "   Evaluate BV: BV = dh / .97 / 1.987 * (" + s(Tb) + " + 273.16)",
        "              BV = " + numtext(BV),
        "   Temperature of evaluation, T = " + s(T) + " C",
        "   Evaluate ln (VP):",
        "         ln (vp) = B*(TB+C)^2/(TB+273.16)^2*(1/(TB+C)-1/(T+C))",
        "         ln (VP) = " + numtext(L),
        "            VP = " + s(vp) + " mm Hg, or torr  (760 mm Hg = 1 atm)",
        "   Evaluate Antoines coefficients",
        "   Evaluate B:  B = BV * (TB + C) ^ 2 / (TB + 273.16) ^ 2 / 2.3026",
        "            B = " + s(B),
        "   Evaluate A:  A = Log(VP) / 2.302528 + B / (T + C)",
        "            A = " + s(A),
        "   C was evaluated previously as " + s(C),
    ]


# --- UNIFAC estimates -------------------------------------------------------

WATER = {17: 1}
OCTANOL = {1: 1, 2: 7, 15: 1}                           # built-in solvent -2
ORGANIC_CARBON = {2: 4, 3: 2, 15: 2, 23: 1, 43: 1, 62: 1}  # built-in solvent -6, molar mass 315
OC_MW = 315.0

# The compounds as the shipped compound database holds them (records of
# data/src/compounds_master.tsv): groups in this program's numbering,
# molecular weight and the Antoine constants converted from log10(P/Pa) and
# kelvin to mmHg and C, rounded to single precision as the record keeps them.
RECORDS = {"benzene": 95, "toluene": 150, "trichloroethylene": 156, "phenol": 130}
GROUPS = {"benzene": {10: 6}, "toluene": {10: 5, 12: 1}, "trichloroethylene": {8: 1, 70: 3},
          "phenol": {10: 5, 18: 1}}


def database_rows():
    import csv
    path = os.path.join(HERE, "..", "..", "data", "src", "compounds_master.tsv")
    with open(path, newline="") as f:
        lines = [l for l in f if not l.startswith("#") and l.strip()]
    return {int(r["record"]): r for r in csv.DictReader(lines, delimiter="\t")}


def compounds():
    rows = database_rows()
    out = {}
    for name, record in RECORDS.items():
        r = rows[record]
        a = f32(float(r["antoine_A"]) + math.log10(760.0 / 101325.0))
        b = f32(float(r["antoine_B_K"]))
        c = f32(float(r["antoine_C_K"]) + 273.15)
        out[name] = (GROUPS[name], f32(float(r["mw"])), a, b, c)
    return out


def vpantoine(a, b, c, T):
    x = min(2.302528 * (f32(a) - f32(b) / (T + f32(c))), 50.0)
    return shortnum(math.exp(x) / 760)


def gamma_in_water(groups, T, x=1e-5):
    return unifac([WATER, groups], [1 - x, x], T)[1]


def henry(groups, mw, a, b, c, T):
    g = gamma_in_water(groups, T)
    p = vpantoine(a, b, c, T)
    M = 1e-5 * f32(mw) + 18.01481985
    return shortnum(1e-6 * M * g * p), g * p


def kow(groups, T):
    gw = unifac([groups, WATER, OCTANOL], [1e-6, 0.999769, 0.00023], T)[0]
    go = unifac([groups, WATER, OCTANOL], [1e-6, 0.2621, 0.7379], T)[0]
    return 0.151 * gw / go


def koc(groups, T):
    gw = unifac([groups, WATER, ORGANIC_CARBON], [1e-6, 0.999769, 0.00023], T)[0]
    goc = unifac([groups, WATER, ORGANIC_CARBON], [1e-6, 0.4, 0.6], T)[0]
    d = 0.4 + 0.82 * 0.6
    M = 18 * 0.4 + f32(OC_MW) * 0.6
    return gw * (d * 18 / M) / goc


def solfromgamma(mw, ms, gamma):
    x = 1 / gamma
    M = mw or 100.0
    s = 1e6 * x * M / (ms * (1 - x) + M * x)
    return 1e6 if s > 1e6 or x > 1 else s


def solubility(groups, mw, T):
    mw = f32(mw)
    g = gamma_in_water(groups, T)
    s = solfromgamma(mw, 1e-5 * mw + 0.99999 * 18, g)
    if s < 2000:
        return s, 0
    xs, xw, ys, yw = 1 / g, 1 - 1 / g, 0.99, 0.01
    prev, passes, a_s = xs, 0, g
    clamp = lambda v: min(max(v, 1e-25), 1.0)
    for n in range(1, 71):
        passes = n
        a_w, a_s = unifac([WATER, groups], [clamp(xw), clamp(xs)], T)
        o_w, o_s = unifac([WATER, groups], [clamp(yw), clamp(ys)], T)
        yw = a_w * xw / max(o_w, 1e-30)
        ys = 1 - yw
        a_s = max(a_s, 1e-30)
        xs = o_s * ys / a_s
        xw = 1 - xs
        if yw > 0.88 or abs(yw - xw) < 0.05:
            yw /= 2
            ys = 1 - yw
        if n >= 2 and xs > 0 and abs(prev - xs) / xs < 1e-5:
            break
        prev = xs
    return solfromgamma(mw, xs * mw + xw * 18, a_s), passes


# --- estimation chain -------------------------------------------------------

ATM = 759.992384       # mmHg per atm in the identities
YX = 55555.0           # atm-m3/mol to y/x
LN10 = 2.3026          # the chain's ln 10

# Group constants of the boiling-point method for the groups of toluene:
# molar refraction a, parachor b and structural constant c per group.
BP_CONSTANTS = {10: (4.2, 31.67, -1250.0), 12: (8.818, 71.67, -100.0)}


def boilpoint(groups):
    A = sum(n * BP_CONSTANTS[g][0] for g, n in groups.items())
    B = sum(n * BP_CONSTANTS[g][1] for g, n in groups.items())
    C = sum(n * BP_CONSTANTS[g][2] for g, n in groups.items())
    return -273.16 + (637 * A ** 1.47 + C) / B


def k1_from_logkow(logkow):
    return 0.135 * math.exp(LN10 * f32(logkow)) ** 0.38


def k100_from_hl(hl):
    return (f32(hl) * YX) ** 0.71 * 49.5


def small_cases():
    out = {}
    out["k100 from hl 0.001"] = k100_from_hl(0.001)
    a, b, c = f32(8), f32(1500), f32(230)
    out["vp from Antoine 8 1500 230"] = f32(f32(vpantoine(a, b, c, 25.0)) * 760)
    out["vp from hl 0.01 sol 1000 mw 100"] = f32(f32(0.01) * f32(1000) * ATM / f32(100))
    out["A from vp 10"] = f32(math.log(10) / LN10)
    out["K1 from log Kow 2"] = f32(shortnum(f32(k1_from_logkow(2)), 9))
    out["K1 from log Kow 6 (before the cap)"] = k1_from_logkow(6)
    return out


def toluene_chain():
    """Toluene's record with only its code, name, class and molecular weight:
    the chain's estimates in its order (Kf 1: neither ACH nor ACCH3 is a
    group of a class with its own factor; evaluation at 25 C)."""
    groups, mw, _, _, _ = compounds()["toluene"]
    out = {}
    bp = f32(boilpoint(groups))
    v = vpfromboil(bp, 25.0, 1.0)
    vp, A, B, C = v["vp"], v["A"], v["B"], v["C"]
    h25, k25 = henry(groups, mw, A, B, C, 25.0)
    _, k100u = henry(groups, mw, A, B, C, 100.0)
    hl = f32(h25)
    k100 = f32(hl * YX * k100u / k25)
    logkow = f32(math.log(kow(groups, 25.0)) / LN10)
    k1 = f32(shortnum(f32(k1_from_logkow(logkow)), 9))
    sol = f32(f32(mw) * vp / hl / ATM)
    out.update(bp=bp, vp=vp, A=A, B=B, C=C, hl=hl, k100=k100, logkow=logkow, k1=k1, solubility=sol)
    return out


# --- compound property report ----------------------------------------------

def enthalpy(b, c, T, density, mw):
    """Heat of vaporisation (cal/cc) from the Antoine slope between T and T + 10."""
    b, c = f32(b), f32(c)
    dH = 1.987 * 2.303 * b * (1 / (T + c) - 1 / (T + 10 + c)) / (1 / (T + 273.16) - 1 / (T + 283.16))
    return dH * f32(density) / f32(mw)


def gamma_at_mass_fraction(groups, mw, solvent, solvent_mw, T):
    """Activity coefficient of the compound at mass fraction 1e-4 in the solvent."""
    n1, n2 = 0.0001 / f32(mw), 0.9999 / f32(solvent_mw)
    return unifac([groups, solvent], [n1 / (n1 + n2), n2 / (n1 + n2)], T)[0]


def report_values():
    groups, mw, a, b, c = compounds()["toluene"]
    out = {}
    for T in (25.0, 30.0):
        out["water gamma %g" % T] = gamma_at_mass_fraction(groups, mw, WATER, 18.015, T)
        out["octanol gamma %g" % T] = gamma_at_mass_fraction(groups, mw, OCTANOL, 130.3, T)
        out["solubility %g" % T] = solubility(groups, mw, T)[0]
    # The test's record: density 0.87, the database's Antoine constants.
    out["enthalpy 25"] = enthalpy(b, c, 25.0, 0.87, mw)
    out["enthalpy 30"] = enthalpy(b, c, 30.0, 0.87, mw)
    out["vp 30 mmHg"] = f32(760 * f32(vpantoine(a, b, c, 30.0)))
    # Henry's law in Antoine form through (25 C, 55.555) and (100 C, 555.55).
    k25, k100 = f32(0.001) * YX, f32(555.55)
    B = math.log(k100 / k25) / LN10 * (25 + 273.16) * (100 + 273.16) / 75
    out["Antoine-form A"] = math.log(k25) / LN10 + B / (25 + 273.16)
    out["Antoine-form B"] = B
    return out


def below_25():
    """Compounds without groups that boil below 25 C, completed from their
    boiling point (heat factor 1): acetaldehyde as examples/autocomp.txt gives
    it (Tb 20.8 C, density 0.7744, MW 44.05256) and the shipped Diazomethane
    (Tb 250.15 K, its MW, the class default density is not needed for vp)."""
    out = {}
    for name, tb, density, mw in (("acetaldehyde", 20.8, 0.7744, 44.05256),
                                  ("diazomethane", 250.15 - 273.15, None, 42.03998)):
        v = vpfromboil(tb, 25.0, 1.0)
        out[name + " vp25 mmHg"] = v["vp"]
        out[name + " A"] = v["A"]
        out[name + " B"] = v["B"]
        out[name + " C"] = v["C"]
        if density:
            out[name + " enthalpy cal/cc"] = enthalpy(v["B"], v["C"], 25.0, density, mw)
    return out


if __name__ == "__main__":
    print("boiling below 25 C, no groups:")
    for k, v in below_25().items():
        print("  %-40s %.9g" % (k, v))
    print("compound property report, toluene:")
    for k, v in report_values().items():
        print("  %-40s %.9g" % (k, v))
    print("estimation chain, small cases:")
    for k, v in small_cases().items():
        print("  %-40s %.9g" % (k, v))
    print("estimation chain, toluene:")
    for k, v in toluene_chain().items():
        print("  %-12s %.9g" % (k, v))
    print()
    print("vpfromboil, Tb 100, T 25, Kf 1.33:")
    for line in vpfromboil_lines(100.0, 25.0, 1.33, "ethanol" + " " * 33):
        print(repr(line.rstrip()))
    print()
    for name, (groups, mw, a, b, c) in compounds().items():
        hl, yx = henry(groups, mw, a, b, c, 25.0)
        hl50, _ = henry(groups, mw, a, b, c, 50.0)
        sol, passes = solubility(groups, mw, 25.0)
        print("%-18s hl25 %.10g  yx25 %.10g  hl50 %.10g  kow %.10g  koc %.10g  sol %.10g (%d passes)"
              % (name, hl, yx, hl50, kow(groups, 25.0), koc(groups, 25.0), sol, passes))
