#!/usr/bin/env python3
"""Independent working of the H2S bubble-burst texts that bubbleburst_test.cpp
expects, from the published estimate:

  E  = phi (rho - 1)                        excess density of the layer
  c  = phi kc / 3600 x 12 / 14              carbon converted, g/cm3-s
  Fc = c d 100 x 3600 x 10000               carbon emission, g/m2-hr
  Gc = c / 12 x 24400                       carbon gas, cm3/cm3-s
  r  = ks St phi x 34 / 32                  H2S generated (ks per second)
  Gs = r / 1e6 / 34 x 24400                 H2S gas
  P  = E / (Gc + Gs) / eps                  s between bursts
  Q  = r d A                                g/s of H2S on average
  Tb = 24400 / ((Gc + Gs) x 55555 H x 18)   s to equilibrium (H atm-m3/mol)
  ppmv(x) = 1e6 (x / 34 x 3600) / (Vv / 0.0244)
  N  = 3600 tr / P bursts; burst k at tk = k P / 3600 h releases
       3600 Q min(3600 tk / Tb, 1) g/h

and of the program's number texts: fmtnum by magnitude ("0.###e+00" above
10000 or below 0.001, "###0.###" above 9, "0.######" below 0.1, else
"0.#####"; "#0.##" for 0), every mask rounding half away from zero from 15
significant digits and always writing the point; "##%" writes the share in
percent with no digit for 0.

The fixture's Henry's law constant of hydrogen sulfide is 0.1 atm-m3/mol
(a test value, not the shipped one), so that the late bursts reach the
equilibrium rate and the early ones do not.

Run: python3 tests/livestock/bubbleburst_reference.py  (from anywhere)
"""
from decimal import ROUND_HALF_UP, Decimal
import math


def digits(v, frac):
    d = Decimal(format(v, ".15g")).quantize(Decimal(1).scaleb(-frac), rounding=ROUND_HALF_UP)
    s = format(d, "f")
    if "." not in s:
        s += "."
    s = s.rstrip("0")
    if s.startswith("."):
        s = "0" + s
    return s


def sci(v, frac):
    e = math.floor(math.log10(abs(v)))
    m = Decimal(format(v, ".15g")).scaleb(-e).quantize(Decimal(1).scaleb(-frac), rounding=ROUND_HALF_UP)
    if abs(m) >= 10:
        e += 1
        m = Decimal(format(v, ".15g")).scaleb(-e).quantize(Decimal(1).scaleb(-frac), rounding=ROUND_HALF_UP)
    s = format(m, "f").rstrip("0")
    return f"{s}e{'+' if e >= 0 else '-'}{abs(e):02d}"


def fmtnum(x):
    if x == 0:
        return "0."
    a = abs(x)
    if x > 0:
        if a > 10000 or a < 0.001:
            return sci(x, 3)
        if a > 9:
            return digits(x, 3)
        return digits(x, 6 if a < 0.1 else 5)
    if a > 10000 or a < 0.0001:
        return "-" + sci(a, 3)
    if a > 9:
        return "-" + digits(a, 3)
    return "-" + digits(a, 5 if a < 0.1 else 4)


def percent(v):
    p = Decimal(format(v * 100, ".15g")).quantize(Decimal(1), rounding=ROUND_HALF_UP)
    return ("" if p == 0 else str(p)) + "%"


def strform(v):
    return (" " if v >= 0 else "") + str(int(v))


def burst(A=800, d=1.2, St=1000, tr=100, ks=0.000015, Vv=9100, phi=0.2, rho=1.015, T=25,
          kc=0.000015, eps=0.5, m=0.67, H=0.1):
    ks = ks / 3600
    if d == 0:
        d = 0.1
    E = phi * (rho - 1)
    c = phi * kc / 3600 * 12 / 14
    Fc = c * d * 100 * 3600 * 10000
    Gc = c / 12 * 24400
    r = ks * St * phi * 34 / 32
    Gs = r / 1e6 / 34 * 24400
    P = E / (Gc + Gs) / eps
    Q = r * d * A
    Tb = 24400 / ((Gc + Gs) * 55555 * H * 18)

    def ppmv(x):
        return 1e6 * (x / 34 * 3600) / (Vv / 0.0244)

    Qm = (1 - eps) * Q
    fd = (1 - m) * 44 / 12
    N = 3600 * tr / P
    lines = [
        f"The equil. H2S buildup time is {fmtnum(Tb)} sec  ({fmtnum(Tb / 3600)} hr)",
        f"The average release rate is {fmtnum(Q)} g/sec ({fmtnum(3600 * Q)} g/hr) ({fmtnum(ppmv(Q))} ppmv gas)",
        f"The minimum long term release rate is {fmtnum(Qm)} g/sec ({fmtnum(3600 * Qm)} g/hr) "
        f"({fmtnum(ppmv(Qm))} ppmv gas)",
        f"The carbon emission rate is {fmtnum(Fc)} g/m2-hr ({fmtnum(A * Fc / 1000)} kg/hr) "
        f"({fmtnum(1e6 * (Fc / 12 * A) / (Vv / 0.0244))} ppmv gas)",
        f"The carbon dioxide ({percent(1 - m)}) rate is {fmtnum(fd * Fc)} g/m2-hr ({fmtnum(A * fd * Fc / 1000)} kg/hr)",
        f"The burst frequency is {fmtnum(P)} sec  ({fmtnum(P / 3600)} hr)",
        f"Uniform bursts {fmtnum(N)}",
    ]
    ks_ = list(range(1, int(math.floor(5 if N > 10 else N)) + 1)) + [N - 5 + i for i in range(6)]
    for k in ks_:
        if k < 1:
            continue
        t = k * P / 3600
        f = min(3600 * t / Tb, 1)
        lines.append(f"{strform(math.floor(k))}  {fmtnum(t)} hrs.  g/hr= {fmtnum(3600 * Q * f)}")
    return {"E": E, "P": P, "Q": Q, "Qm": Qm, "ppmv": ppmv(Q), "Fc": Fc, "kg": A * Fc / 1000,
            "co2": fd * Fc, "N": N, "Tb": Tb}, lines


values, lines = burst()
print("# The twelve initial rows")
for k, v in values.items():
    print(f"{k} = {v:.10g}")
for line in lines:
    print(line)
print("# Entrainment 1, methane ratio 1")
for line in burst(eps=1)[1][1:3]:
    print(line)
print(burst(m=1)[1][4])
print("# Six bursts: each listed twice from the first")
for line in burst(tr=6 * 4129.340954 / 3600 * 1.0001)[1][6:]:
    print(line)
print("# Three and a half bursts: 1, 2, 3, then k = 1.5, 2.5, 3.5 (k = -1.5 to 0.5 are none)")
for line in burst(tr=3.5 * 4129.340954 / 3600)[1][6:]:
    print(line)
