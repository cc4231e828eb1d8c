#!/usr/bin/env python3
"""Independent working of the dispersion statistics for dispersion_test.cpp.

From a fixed list of residence times it computes, in plain double precision,
the mean, the normalized variance (1/N) sum ((t_i - M) / M)^2, the median by
the stepped search (from half the mean in steps of a twentieth of it, the
first value that fewer than half the times exceed), the dispersion number
D / (u L) of the reactor, the open-exit model variance 2g + 3g^2 and the
restricted-exit model variance 2g - 2g^2 (1 - exp(-1/g)), the dispersion
number whose model variance first exceeds the measured one on the grid
0.0001, 0.0002, ..., and the histogram, and prints the result lines that the
program must show, with its number forms written out below.

Run: python3 tests/analysis/dispersion_reference.py
The printed lines are the ones dispersion_test.cpp expects.
"""
import math
import struct
from decimal import Decimal, ROUND_HALF_UP


def single(v):
    return struct.unpack("f", struct.pack("f", v))[0]


def mask(v, intdigits, fracdigits):
    """A mask of optional digits only ("###.###"): rounded half away from
    zero at the last fraction digit, no leading zero, no trailing zeros, the
    point always written."""
    q = Decimal(repr(v)).quantize(Decimal(1).scaleb(-fracdigits), rounding=ROUND_HALF_UP)
    sign = "-" if q < 0 else ""
    q = abs(q)
    ip, fp = f"{q:f}".split(".") if fracdigits else (f"{q:f}", "")
    ip = ip.lstrip("0")
    fp = fp.rstrip("0")
    return sign + ip + "." + fp


def F3(v): return mask(v, 3, 3)
def F4(v): return mask(v, 2, 4)
def F8(v): return mask(v, 4, 3)
def F4b(v): return mask(v, 1, 4)
def F2(v): return mask(v, 2, 2) + " "


def Str(v):
    """Plain number text of a double: 15 significant digits, a leading blank
    when not negative, no zero before the point."""
    if v == int(v) and abs(v) < 1e15:
        s = str(int(v))
    else:
        s = "%.15g" % v
        if "e" in s:
            raise ValueError("exponent form not needed here")
        if s.startswith("0."):
            s = s[1:]
        elif s.startswith("-0."):
            s = "-" + s[2:]
    return s if v < 0 else " " + s


def openvar(g): return 2 * g + 3 * g * g
def restrictedvar(g): return 2 * g - 2 * g * g * (1 - math.exp(-1 / g))


def fit(v, wide):
    model = openvar if wide else restrictedvar
    for i in range(1, 100001):
        g = i * 0.0001
        if model(g) > v:
            return g
    if not wide:
        return None
    for i in range(0, 9001):
        g = 10 + i * 0.01
        if openvar(g) > v:
            return g
    return 0.0


def fixedline(fields):
    line = [" "] * 70
    for col, text in fields:
        for i, ch in enumerate(text):
            if col - 1 + i < 70:
                line[col - 1 + i] = ch
    return "".join(line).rstrip()


def case_tank_wide():
    """The aerated tank of the window's defaults (width 50 m, depth 25 m,
    9 hours, diffusivity 0.068 m2/s), wide exit, full curve; twenty times
    of a plug flow of 270 minutes followed by a stirred tank of 270 minutes
    (exponential quantiles)."""
    W, d, T, D = 50.0, 25.0, 9.0, 0.068
    N = 20
    samples = [single(270 + 270 * -math.log(1 - (i - 0.5) / N)) for i in range(1, N + 1)]
    meantime = sum(samples) / N * 60  # seconds
    r = W / 2
    L = 2 * r
    V = 3.141592 * r * r * d
    Q = V / T / 3600
    uadv = Q / d / r / 2
    unom = 2 * r / T / 3600
    dt = 3600 * T / 3000
    s = math.sqrt(2 * D * dt)
    assert s <= 0.05 * L
    c = r / 15
    M = meantime / 3600
    var = sum(((t / 60 - M) / M) ** 2 for t in samples) / N
    mmin = meantime / 60
    median = 0.0
    cc = mmin / 2
    while cc <= 2 * mmin:
        if sum(1 for t in samples if t > cc) < N / 2:
            median = cc
            break
        cc += mmin / 20
    dn = D / (unom * L)
    gm = fit(var, True)
    # Exit sums: 20 particles, concentrations summing to 180, biomass to 12.
    exitconc, exitbio = 180 / N, 12 / N
    lines = [
        "number of runs " + Str(N),
        "model increment time (s) " + Str(dt),
        "shift length (m) " + Str(s),
        "average time " + F3(M) + " hrs.",
        "median time " + F3(median / 60) + " hrs.",
        "model open exit: sigma2= 2 * dn + 3 * dn * dn",
        "expected variance " + F3(openvar(dn)),
        "Monte Carlo variance " + F3(var),
        "____",
        "dispersion number specified " + F3(dn),
        "plug flow dispersion number measured " + F3(gm),
        "____",
        "diffusivity specified " + F4(D),
        "diffusivity measured " + F4(uadv * L * gm),
        "exit at reactor end",
        "_" * 35,
        "concentrations in reactor (dispersion model) ",
        " position across (m)               conc (ppm)   act. biomass (g/l)",
    ]
    # Cells set by the test (along, across, layer): conc, biomass.
    cells = {(1, 1, 1): (10, 0.8), (3, 30, 10): (6, 0.4), (0, 5, 5): (100, 9), (2, 0, 5): (50, 9),
             (1, 10, 5): (13.2, 0.264), (2, 20, 10): (13.2, 0.264), (30, 15, 7): (132, 2.64)}
    ent = [v for (i, j, k), v in cells.items() if 1 <= i <= 3 and 1 <= j <= 30 and 1 <= k <= 10 and v[0] > 0]
    ec = sum(v[0] for v in ent) / len(ent)
    eb = sum(v[1] for v in ent) / len(ent)
    lines.append(fixedline([(2, "Entrance"), (30, F8(ec)), (50, F4b(eb))]))
    for i in range(1, 30, 2):
        sel = [v for (a, j, k), v in cells.items() if a in (i, i + 1) and 10 <= j <= 20 and 5 <= k <= 10]
        lines.append(fixedline([(2, F3(c * (i + 1))), (30, F8(sum(v[0] for v in sel) / 132)),
                                (50, F4b(sum(v[1] for v in sel) / 132))]))
    lines.append(fixedline([(2, "Exit stream"), (30, F8(exitconc)), (50, F4b(exitbio))]))
    w = 1  # 9 hours
    bins = [0] * 301
    for t in samples:
        b = math.floor((t / 60) / w)
        if b < 300:
            bins[b] += 1
    for i in range(1, 301):
        if bins[i] > 0:
            lines.append(Str(i) + ", " + Str(bins[i]))
    print("meantime", repr(meantime))
    print("samples", ", ".join(repr(t) for t in samples))
    print("variance", var, "median", median, "dn", dn, "fit", gm)
    pts = [(0.0, 0)] + [((i + 0.5) * w, bins[i]) for i in range(1, 300) if bins[i] > 0]
    print("graph points", pts)
    for l in lines:
        print('"' + l + '",')


def case_narrow_nofit():
    """The same tank, narrow exit; half the times at 0 and half at twice the
    mean: the variance is exactly 1, which the restricted model (0.9675 at
    10) never reaches."""
    W, d, T = 50.0, 25.0, 9.0
    r = W / 2
    V = 3.141592 * r * r * d
    Q = V / T / 3600
    uadv = Q / d / r / 2
    print("restricted at 10:", restrictedvar(10.0))
    print("diffusivity greater than " + F4(uadv * 2 * r * 10))
    print("exit dimensions " + F2(0.025 * 2 * r))


def fits():
    for v, wide in [(0.2, True), (0.2, False), (0.5, False), (0.9, False), (400.0, True), (1e5, True)]:
        print("fit", v, "wide" if wide else "narrow", fit(v, wide))


case_tank_wide()
case_narrow_nofit()
fits()
