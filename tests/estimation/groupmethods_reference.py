#!/usr/bin/env python3
"""Reference values of the group-method tests (groupmethods_test.cpp), worked
out from the published equations and the fixture values of the test, without
the program's code.

Run: python3 groupmethods_reference.py
"""
import math

F32 = lambda v: __import__("struct").unpack("f", __import__("struct").pack("f", v))[0]

# --- Hine-Mookerjee: H = 1357.58 exp(-2.30226 S) -----------------------------
HM = {1: 0.1, 2: 0.15, 10: 0.2, 15: -4.0, 22: -2.5, 25: -1.0, 43: -3.5}
F = {88: 0.05, 89: 0.5, 90: 0.4, 91: 0.25, 94: 100.0, 95: 0.01, 97: -0.6, 98: 0.7, 99: 0.35, 100: 2.0}
FMWT = {1: 15, 2: 14, 10: 13, 15: 17, 22: 59, 25: 31, 43: 45}
NK = {1: 1, 2: 1, 10: 3, 15: 5, 22: 11, 25: 13, 43: 20}
LIMIT = 150.0


def hm(code):
    f = {k: F32(v) for k, v in F.items()}
    S = sum(c * F32(HM[g]) for c, g in code)
    mw = sum(c * FMWT[g] for c, g in code)
    main = {NK[g] for c, g in code if c > 0}
    A = sum(c for c, g in code if g == 2)
    B = sum(c for c, g in code if g == 25)
    R = sum(c for c, g in code if NK[g] in (3, 4) or g in (18, 37, 54, 58, 71, 90))
    if 11 in main and A > 13:
        S = S - f[88] * (A - 13) ** 2 + f[89]
    elif 11 in main and A > 8:
        S += f[90]
    elif 5 in main and A > 11:
        S += f[91] * (A - 11)
    elif 5 in main and B > 0:
        S += f[98]
    elif A > 11:
        S += f[99] * (A - 11) ** f[100]
    elif R > 4 and 20 in main:
        S += f[97]
    elif mw > LIMIT:
        S += f[95] * (mw - f[94])
    return 1357.58 * math.exp(-2.30226 * S), mw


print("Hine-Mookerjee cases")
for name, code in [
    ("A 12 x CH2 (correction 5)", [(12, 2)]),
    ("B 13 x CH2 + ester (correction 2)", [(13, 2), (1, 22)]),
    ("C 14 x CH2 + ester (correction 1)", [(14, 2), (1, 22)]),
    ("D 12 x CH2 + OH (correction 3)", [(12, 2), (1, 15)]),
    ("E OH + CH3O (correction 4)", [(1, 15), (1, 25)]),
    ("F 5 ACH + COOH (correction 6)", [(5, 10), (1, 43)]),
    ("G 2 CH3 + 11 CH2 (correction 7)", [(2, 1), (11, 2)]),
    ("H 2 CH3 (none)", [(2, 1)]),
]:
    H, mw = hm(code)
    print(f"  {name}: H = {H:.10g}  mw = {mw}")

# --- hmevaluation fixture ------------------------------------------------------
# Record 1: 2 x group 1 with HMgroup 0 -> S = 0, est = 1357.58; hl = 1/32.
# Record 123: 2 x group 2 with HMgroup 0.5 -> S = 1; hl = 1/512.
print("hmevaluation")
est1 = 1357.58
est2 = 1357.58 * math.exp(-2.30226 * 1.0)
h1 = 55555 / 32
h2 = 55555 / 512
q = math.log(h1 / est1) ** 2 + math.log(h2 / est2) ** 2
print(f"  record 1: Hdb = {h1!r} est = {est1!r} ratio = {h1 / est1!r}")
print(f"  record 123: Hdb = {h2!r} est = {est2!r} ratio = {h2 / est2!r}")
print(f"  q / n = {q / 2!r}  sqrt = {math.sqrt(q / 2)!r} (15 digits: {math.sqrt(q / 2):.15g})")

# --- pKa -----------------------------------------------------------------------
print("pKa")
print("  triacid-free acetic: 4.76 + 0.1 + 0 =", 4.76 + 0.1)
print("  diacid, CH2 (count 4) in slot 1: 4.0 + 0.9 / sqrt(4) / 2 =", 4.0 + 0.9 / math.sqrt(4) / 2)
print("  diacid, CH2 (count 4) after the acid: 0.2 + 0.9 / sqrt(4) / 2 =", 0.2 + 0.9 / math.sqrt(4) / 2)
print("  acid + 3 CH3, shift 0.1, exponent 2: 4.8 + 0.1 * (3**2 - 1) =", 4.8 + 0.1 * (3 ** 2 - 1))
print("  base 29 x 3, own shift 0.1: 10.6 + 0.1 * 3 =", 10.6 + 0.1 * 3)

# --- TLV -------------------------------------------------------------------------
print("TLV")
T = 2 * 0.01 + 3 * 0.02
print("  T =", T, " TLV =", 1 / T)
print("  with pair 0.005: P = 2 * 0.005, TLV =", 1 / (T + 2 * 0.005))
print("  with basis factor 2:", 1 / (T * 2))

# --- heat of combustion ----------------------------------------------------------
print("heat of combustion: ethanol 15*20416 + 14*19000 + 17*1000 =", 15 * 20416 + 14 * 19000 + 17 * 1000)

# --- oxygen demand ---------------------------------------------------------------
# O atoms: CH3 3.5 (2 C + 3/2 H), CH2 3, OH -0.5 (1/2 H - 1 O), ACH 2.5.
ethanol = 16 * (3.5 + 3 - 0.5) / 46.07
benzene = 16 * (6 * 2.5) / 78.11
print("COD ethanol g/g:", ethanol, " benzene g/g:", benzene)
print("COD waste 100 ppm ethanol + 50 ppm benzene:", 100 * ethanol + 50 * benzene)
