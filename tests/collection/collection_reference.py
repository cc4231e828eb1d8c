#!/usr/bin/env python3
"""Independent working of the collection stage, the waste drop and the hub
numbers that tests/collection checks. Run it to print the expected values;
each section names the test that uses it.

The equations are written out here from the model descriptions, not from the
C++ code: a single gas-liquid equilibrium stage with an approach factor, the
falling-stream film coefficients, and the hub's use of the stage; the open
U drain, the covered trench and the run of conduit with their film
correlations, and the report texts of their numbers.
"""
import math
import os
import sys
from decimal import Decimal, ROUND_HALF_UP

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "estimation"))
from estimation_reference import f32, numtext as plain_numtext  # noqa: E402


def stage(Q, G, K, T, X0, Y0, MW, f, mended=True):
    """Equilibrium stage: water Q (cm3/s) with weight fraction X0 meets gas
    G (cm3/s, negative: entering against the water) with mole fraction Y0.
    Returns (fraction, Xo, Yo, N)."""
    x = X0 if X0 != 0 else 1e-14
    rho = (1 / 22400) * 273 / (T + 273)
    Lc = Q * x
    N = G * rho
    ystar = K * x / (x + (1 - x) * MW / 18)
    Gc = N * ystar * MW
    M = N * Y0 + Q * x / MW
    if N == 0 or Q == 0 or Gc + Lc == 0:
        return 0.0, X0, Y0, N
    phi = Gc / (Gc + Lc)
    Yo = phi * M / N
    Yo = Y0 + f * (Yo - Y0)
    Mg = N * Yo
    Ml = M - Mg
    Xo = Ml * MW / Q
    if G < 0:
        if mended:
            # Gas entering against the water: all flows as positive moles.
            Ng = -N
            Min = Ng * Y0 + Q * x / MW
            Yo = min(Min / Ng, ystar)
            Xo = (Min - Ng * Yo) * MW / Q
        elif Mg != 0:
            # The branch as first described: r in mol/g, Xo in g/s (and a
            # division by Mg, which a stage that leaves no gas makes 0).
            r = x / MW
            a = K * r
            b = (r * Ml + Y0 * Mg) / Mg
            Yo = a if a <= b else b
            Xo = (r * Ml + Y0 * Mg - Yo * Mg) * MW
    res = (X0 - Xo) / X0 if X0 > 0 else -1.0
    if res < 0 and Y0 == 0:
        res = 0.0
    if res < 0:
        res = f * (Yo - Y0) / Y0
    return res, Xo, Yo, N


def drop(Dl, Dv, HL, W, fw, radius, flow, dropcm, oilfactor=1.0):
    """Falling stream: returns (kg, kl, KL, fraction) with the coefficients in m/s."""
    if fw == 0:
        fw = 0.5
    d = 2 * radius
    C = 3.14 * d
    Qc = flow * 1000
    A = 3.14 * (d / 2) ** 2 or 20
    K = 55555 * oilfactor * HL
    EW = fw * W
    kg = 0.178 * (EW / 200) ** 0.8 * (Dv / 0.088) ** 0.66 or 1e-5
    VW = Qc / A
    kl = 0.0041 * VW * (Dl / 0.0000088) ** 0.66
    KL = 0 if K == 0 or kl == 0 else 1 / (1 / kl + 1 / (40.9 * (K / 55555) * kg))
    E = KL if Qc == 0 else 100 * KL * C * dropcm / Qc
    return kg, kl, KL, 1 - math.exp(-E)


def oilfactor(fo, logkow):
    """Henry's law factor of water carrying the oil weight fraction fo (below
    0.95) for a compound of the given log Kow."""
    K = 10 ** logkow
    R = fo * K / (1 - fo)
    phi = R / (R + 1)
    return (1 - phi) / (1 - fo)


# --- report number texts ----------------------------------------------------

def _digits_text(v, single=False):
    """The value's decimal text the masks round from (7 or 15 digits)."""
    return Decimal("%.*e" % (6 if single else 14, v))


def mask(v, m, single=False):
    """A number mask: "0" digits always, "#" digits when significant, the
    point always, an e+00 exponent; anything after the digits is literal."""
    core = ""
    i = 0
    while i < len(m) and m[i] in "0#.eE+-" and not (m[i] in "+-" and (i == 0 or m[i - 1] not in "eE")):
        core += m[i]
        i += 1
    tail = m[i:]
    neg = v < 0
    v = abs(v)
    ip, _, rest = core.partition(".")
    exp_part = ""
    for k, ch in enumerate(rest):
        if ch in "eE":
            exp_part = rest[k:]
            rest = rest[:k]
            break
    d = _digits_text(v, single)
    if exp_part:
        nint = len(ip)
        e = d.adjusted() - (nint - 1) if v != 0 else 0
        mant = (d.scaleb(-e)).quantize(Decimal(1).scaleb(-len(rest)), rounding=ROUND_HALF_UP)
        if v != 0 and mant.adjusted() >= nint:
            e += 1
            mant = (d.scaleb(-e)).quantize(Decimal(1).scaleb(-len(rest)), rounding=ROUND_HALF_UP)
        body = _fixed(mant, ip, rest)
        ezeros = exp_part.count("0")
        sign = "-" if e < 0 else ("+" if "+" in exp_part else "")
        body += exp_part[0] + sign + str(abs(e)).rjust(ezeros, "0")
    else:
        q = d.quantize(Decimal(1).scaleb(-len(rest)), rounding=ROUND_HALF_UP)
        body = _fixed(q, ip, rest)
    return ("-" if neg else "") + body + tail


def _fixed(q, ip, frac):
    t = format(q, "f")
    a, _, b = t.partition(".")
    b = b.ljust(len(frac), "0")[: len(frac)]
    keep = len(frac)
    while keep > 0 and frac[keep - 1] == "#" and b[keep - 1] == "0":
        keep -= 1
    b = b[:keep]
    if a == "0":
        a = "0" * min(1, ip.count("0"))
    a = a.rjust(ip.count("0"), "0")
    return a + "." + b


def fmtnum(x):
    if abs(x) > 1e30:
        return "error"
    if x > 0:
        m = "0.###e+00" if x > 10000 or x < 0.001 else "###0.###" if x > 9 else "0.######" if x < 0.1 else "0.#####"
    elif x < 0:
        a = f32(-x)
        m = ("0.###e+00" if a > 10000 or a < f32(0.0001) else "###0.###" if a > 9
             else "0.#####" if a < f32(0.1) else "0.####")
    else:
        return "0."
    return mask(x, m)


def numtext(v, digits=7):
    """The general text form (7 digits: a single)."""
    return plain_numtext(f32(v) if digits == 7 else v, digits)


# --- film correlations and hydraulics, from their equations -----------------

def trenchkl(Q, h, W, Dl):
    """Owens reaeration of an open channel, m/s (v ft/s, h ft, ft/day)."""
    if W == 0 or h == 0:
        return 0.0
    v = max(Q / (h * W) / 12 / 2.54, 0)
    return (Dl / 0.000021) ** 0.83 * 21.6 * v ** 0.67 / (h / 2.54 / 12) ** 0.85 * 0.3048 / 86400


def kg_wind(U, Dv):
    """Gas film of wind over a surface (Mackay and Yeun), gmol/(cm2 s)."""
    us = U * (6.1 + 0.0063 * U) ** 0.5 / 100
    return (0.000462 * us * (0.15 / Dv) ** -0.67 + 0.001) * 100 / 24300


def kg_jfactor_modified(U, d, Dv):
    kg = 2.3e-6 * U ** 0.804 * d ** -0.196 * Dv ** 0.667 if d != 0 else 1e-20
    return kg or 0.1 / 24300


def fD(Dl):
    return (Dl / 2.5e-5) ** 0.7


def kl_owens(U, h, Dl):
    return 0.000783 * U ** 0.67 / h ** 0.85 * fD(Dl) if h > 0 and Dl else 1e-20


def kl_municipal(U, h, Dl, s=0.002):
    return 0.000267 * (0.17 * U * U / 981 / h + 1) * (s * 0.01 * U) ** 0.375 / 0.18 * fD(Dl) if h > 0 else 1e-20


def kl_turbulent(U, h, Dl):
    us = 1.0
    for _ in range(5):
        X = us * h * 100
        L = math.log(100) if X < 0 else math.log(X)
        us = (U / 2) / (2.5 * L + 0.5)
    return 0.75 * Dl * 100 * us / 100 / (100 * Dl) ** 0.5


def logprofile(U, h, ks=0.21336):
    n = h / ks
    if n <= 1:
        return U
    top = 2.5 * math.log(n) + 8.5
    mean = sum(2.5 * math.log(i) for i in range(2, int(n) + 1)) / n + 8.5
    return U * top / mean


def moistair(T, RH):
    pw = RH / 100 * math.exp((1 / (T + 273.16) - 0.00393673) / -0.0001841304)
    x = max((760 - pw) / 760, 0.2)
    return 273.16 * (18 * (1 - x) + 29.5 * x) / 22400 / (T + 273.16)


def surfacewidth(r, h):
    F = f32(180 / 3.141592)
    if h == r:
        h *= 1.000001
    h = min(h, 2 * r)
    d = r - h
    if h == 0 or d == 0:
        return 0.0
    if h < r:
        th = F * math.atan(math.sqrt(r * r - d * d) / d)
    else:
        th = (3.141592 - math.atan(math.sqrt(r * r - d * d) / (h - r))) * F
    w = 2 * r * math.sin(3.141592 * th / 180)
    return 0.0 if w < 0.000001 else w


def runtransfer(G, L, H, k, a, n, t, yin, xin, fk=0.0, mended=True):
    """Co-current steps; returns (yout, xout, fe, fk, tries)."""
    H = max(H, 1e-20)
    xin = max(xin, 1e-25)
    if L == 0:
        return yin, xin, 0.0, 0.0, 0
    G = G or 1e-20
    N = int(n)
    fk0 = fk
    for tries in (1, 2):
        dt = t / N
        x, y = xin, yin
        r = 1 - math.exp(-k * dt)
        if mended:
            fk = fk0
        for _ in range(N):
            removed = r * x
            x = (1 - r) * x
            d = dt * a * (x - y / H)
            dmax = x - (L * x + G * y) / (L + G * H)
            if (dmax > 0 and d > dmax) or (dmax <= 0 and d < dmax):
                d = dmax
            fk += removed
            x -= d
            y += L * d / G
        fk /= xin
        fe = (xin - x) / xin
        if fe >= 0:
            return y, x, fe, fk, tries
        N *= 50
    return y, x, 0.0, fk, 2


# --- open U drain, covered trench, run of conduit ----------------------------

def udrain(U, wflow, slope, koc, dl, dv, rad, leng, csectl, cline):
    """Open U drain: the results and its seven step lines."""
    Q, B, L = 1000 * wflow, 100 * rad, leng
    A = L * B
    h = csectl / B if B > 0 and csectl > 0 else 0
    kl = trenchkl(Q, h, B, dl)
    kg = kg_wind(U, dv)
    KL = 0 if kg == 0 or kl == 0 or koc == 0 else 0.18 / (0.18 / kl + 1 / (kg * koc))
    v = Q / h / B if h > 0 else 0
    r = t = 0.0
    if Q != 0 and h > 0:
        r, t = 100 * KL / h, L / v
    fe = 1 - math.exp(-r * t)
    kgs = f32(240 * kg)
    lines = [
        "The slope of the U drain is " + fmtnum(slope),
        "The water velocity is " + fmtnum(v) + " cm/s.  (" + fmtnum(v / 2.54 / 12) + " ft/s.)",
        "The depth of the water is " + fmtnum(h) + " cm (" + fmtnum(h / 2.54) + " in.)",
        "Kl= " + fmtnum(f32(kl)) + " m/s;  Kg= " + numtext(kgs) + " m/s",
        "the ratio of the mass transfer to depth is " + numtext(r),
        "The residence time in the trench is " + numtext(t) + " sec.",
        "fraction emitted " + fmtnum(f32(fe)),
    ]
    return dict(area=A / 10000, kl=kl, kg=240 * kg, KL=KL, r=r, t=t, fe=fe, e=fe * cline), lines


def trench(unit, wflow, slope, koc, dl, rad, leng, csectl, T, rsv1, uvent, cin, yout, fra, rough, MW):
    """Covered trench: the results and its thirteen step lines."""
    Q, B, Lft = 1000 * wflow, 100 * rad, leng / 2.54 / 12
    h = csectl / B
    kl = trenchkl(Q, h, B, dl)
    v = Q / csectl
    H = 100 * rsv1
    Ah = B * H - csectl
    rho = moistair(T, 100)
    vs = logprofile(v, h)
    G = uvent
    if H < h:
        G, h, hv, Re = 0, H, 0.0, 0.0
    else:
        hv = float(fmtnum(0.5 * vs))  # the digits the report number shows
        D = 2 * math.sqrt(0.67 * Ah / 3.141592)
        Re = hv * D * rho / 0.00018
    lines = [
        "",
        "Covered Ground Level Trench (U drain);   UNIT:" + numtext(unit),
        "width " + fmtnum(B) + " cm;  Rho " + fmtnum(rho) + " g/cc;  Visc " + fmtnum(0.00018) + " cp",
        "Liquid Depth " + fmtnum(h) + "cm;  Slope " + fmtnum(slope) + ";     Roughness  " + fmtnum(0.21336) + " cm",
        "Length " + fmtnum(Lft) + " ft;  Friction Factor" + numtext(fra) + "      Manning coef " + fmtnum(rough),
        "Headspace temp. " + numtext(T) + " C;  Humidity " + fmtnum(100) + " %;       Water temp. " + fmtnum(T) + " C",
        "Velocity " + numtext(v) + " cm/s;   Flow " + fmtnum(csectl * v * 0.0159763552) + " gal/min",
        "________drag_____________",
        "average water velocity " + fmtnum(v) + " cm/s.   Fraction full: " + fmtnum(h / H),
        "average water surface velocity " + fmtnum(vs) + "cm/sec",
        "velocity of air from internal recirculation  " + fmtnum(hv) + " cm/sec",
        "Reynolds number for internal air flow " + fmtnum(Re),
        "",
    ]
    c = cin / Q if Q > 0 else 0
    y0 = yout if uvent < 0 else 0
    fe = stage(Q, G, koc, T, c, y0, MW, 1)[0]
    return dict(kl=kl, v=v, vs=vs, hv=hv, Re=Re, rho=rho, feline=fe), lines


def conduit(u, res, wind, MW, Dl, Dv, HL, ventmode=0, counter=None, endp=0.0, unit=5, hv_before=0.0):
    """The run after a unit. u: the unit's fields (type, rsv3, uvent, csecth,
    csectl, depth, fra, leng, wflow, rad, temp, rsv5, rsv6); res: its results
    (cline, yline, yout, gmline, gmduct, p). Dl, Dv, HL at the unit's
    temperature, no oil. counter(S, L, Y, a, n, t, y0, x0) -> (y1, x1, fe, gl)
    stands in for the counter-current solver. Returns the written results,
    the working values and the step lines from the loss line on."""
    out = dict(res)
    lines = []
    n = 1
    if u["type"] == 10:
        n = round(u["rsv3"])  # halves to even
        if n < 1 or n > 1000:
            n = 1
    G, Lr = u["uvent"], u["leng"]
    hv = G / u["csecth"] if u["csecth"] > 0 else hv_before
    Q = 1000 * u["wflow"] / n
    v = vs = t = Bt = 0.0
    if u["csectl"] > 0:
        if u["type"] == 2:
            Bt = 100 * u["rad"]
            v = Q / u["csectl"]
            vs = logprofile(v, u["csectl"] / Bt)
            if vs > 0:
                t = Lr / v
        else:
            vs = v = Q / u["csectl"]
            if vs > 0:
                t = Lr / vs
    if v == 0:
        v = 0.01
    T = u["temp"]
    B = Bt if u["type"] == 2 else surfacewidth(u["rad"], u["depth"])
    B = B or 5
    Y = HL * 55555
    R = abs(hv) if abs(hv) > 0.5 * vs else 0.5 * vs
    K = Lr
    G, hv, vs, v = abs(G), abs(hv), abs(vs), abs(v)
    m = round(u["rsv5"])
    h = Q / v / B
    y0 = res["yline"] if u["uvent"] > 0 else res["yout"]
    J = yJ = 0.0
    if Q > 0:
        J, _, yJ, _ = stage(Q, G, Y, T, res["cline"] / Q, y0, MW, 1)
    lines.append("_____loss due to mass transfer in conduit run__________________")
    if u["csecth"] == 0:
        lines.append("no air loss, SEWER FLOODED.")
        out.update(feline=0, eline=0)
    elif Lr == 0:
        lines.append("no air loss, no length of closed sewer run for mass transfer.")
        out.update(feline=0, eline=0)
    else:
        lines += [
            "  The length of the run of conduit line is " + fmtnum(Lr / 100) + " m (" + fmtnum(Lr / 2.54 / 12) + " ft.)",
            "  Flow of headspace gas in the conduit run_____" + fmtnum(G / 1000) + " L/s",
            "     the pressure gradient for the headspace flow is " + fmtnum(endp - res["p"]) + " gf/cm2",
            "     the headspace area of the sewer " + fmtnum(u["csecth"]) + " cm2",
            "     the headspace average velocity is " + fmtnum(hv) + " cm/s.",
            "     the headspace recirculation velocity is " + fmtnum(0.5 * vs) + " cm/s.",
            "  Flow of water in the conduit run_______" + fmtnum(Q / 1000) + " L/s",
        ]
        if n > 1:
            lines.append("     the line flow is split among " + fmtnum(n) + " units.")
        lines += [
            "     the width of the surface is " + fmtnum(B) + " cm.",
            "     the depth of the liquid is " + fmtnum(u["depth"]) + " cm. (" + fmtnum(u["depth"] / 2.54) + " in.)",
            "     the average depth of the liquid is " + fmtnum(h) + " cm. (" + fmtnum(h / 2.54) + " in.)",
            "     fraction full of liquid is " + fmtnum(u["fra"]),
            "     the residence time of the liquid is " + fmtnum(t) + " s.",
            " The oil corrected aqueous HL is " + mask(Y, "#.###e+00 (y/x)"),
            "  Wind Velocity " + fmtnum(wind) + " cm/sec ( " + fmtnum(wind / 44.7) + "M.P.H.) ("
            + fmtnum(wind / 12 / 2.54 * 60) + " ft/min)",
            "  Velocity of headspace in sewer " + fmtnum(hv) + " cm/sec  (" + fmtnum(hv / 44.7) + " M.P.H.) ("
            + fmtnum(hv / 12 / 2.54 * 60) + "ft/min)",
        ]
    work = dict(n=n, Q=Q, G=G, v=v, vs=vs, t=t, B=B, h=h, Y=Y, R=R, K=K, J=J, yJ=yJ, hv=hv)
    if G == 0:
        out.update(cmtr=0, feline=0, yline=0)
        return out, 0.0, work, lines
    if u["rsv6"] == 1:
        co = ventmode == 2 or u["uvent"] > 0
        y0 = 0.0 if ventmode == 2 else res["yline"] if u["uvent"] > 0 else res["yout"]
        w0 = w1 = y1 = N = 0.0
        fe = 0.0
        if Q > 0:
            w0 = res["cline"] / Q
            # The stage runs on the moles of gas the line books (gmline).
            S = abs(res["gmline"]) / n
            fe, w1, y1, N = stage(Q, S / (273 / 22400 / (T + 273)), Y, T, w0, y0, MW, 1)
            N = S
            fe = 0.99999 if fe > 1 else max(fe, 0.0)  # a gain is no emission
            lines += [
                " Equilibrium partitioning in underflow run is assumed.",
                "   Cocurrent flow of air and water." if co else "   Counter current flow of air and water.",
                "   Total water flow is " + numtext(Q / 1000) + " l/s.",
                "   Weight fraction down is " + numtext(w0),
                "   Gas concentration in " + numtext(y0) + " mol fraction.",
                "   Gas flow " + numtext(G / 1000) + " L/s",
                "   Weight fraction out at line exit is " + numtext(w1),
                "   Gas concentration out " + numtext(y1) + " mol fraction.",
                "   fraction transferred in the run from underflow water is " + mask(fe, "#.######"),
                "   mass transferred from underflow water is " + mask(Q * (w0 - w1), "#.###e+00") + " g/s",
            ]
        if co:
            out.update(yout=y1, yline=y0, vout=MW * (N - res["gmduct"]) * y1, vline=MW * N * y0)
        else:
            out.update(yline=y1, yout=y0, vout=-MW * N * y0, vline=-MW * N * y1)
        out.update(cline=Q * w0, cout=Q * w1)
        if w1 > w0:
            out.update(cmtr=Q * (w1 - w0), feline=0)
        else:
            out.update(cmtr=0, feline=fe)
        if ventmode == 2:
            out.update(yin=y1, yline=y1)
            if u["type"] != 7:
                out["yout"] = 0
        return out, fe, work, lines
    # the rate model
    kg = kg_jfactor_modified(R, K, Dv)
    lines += [
        "kg is estimated as " + fmtnum(240 * kg) + " m/s.  Model: 5",
        "Modified J factor model is used for mass transfer.",
        "     the effective gas speed for the correlation is " + fmtnum(R) + " cm/s.",
        "     the effective width for the correlation is " + fmtnum(K) + "cm.",
        "     the gas phase mass transfer coefficient is " + mask(kg, "#.####e+00") + " gmol/cm2-s.",
        "(kg)                                            " + mask(240 * kg, "#.####e+00") + " m/s.",
    ]
    if u["type"] == 2:
        h = u["depth"]
        work["h"] = h
    kl = kl_owens(v, h, Dl)
    if m == 1:
        kl = kl_municipal(v, h, Dl)
    if m == 3:
        kl = kl_turbulent(v, h, Dl)
    lines += [
        "  Municipal model for mass transfer in liquid phase." if m == 1 else
        "  Turbulent model for mass transfer in liquid phase." if m == 3 else
        "  Trench model (Owens) for mass transfer in liquid phase.",
        "     the average liquid velocity is " + mask(v, "###.###") + " cm/s.",
        "     the liquid depth in the underflow " + mask(h, "###.###") + " cm.",
        "     the liquid phase mass transfer coefficient is " + mask(kl, "#.####e+00") + " gmol/cm2-s.",
        "(kl)                                               " + mask(0.18 * kl, "#.####e+00") + " m/s.",
    ]
    out.update(kg=240 * kg, kl=0.18 * kl)
    KL = 0 if kl == 0 or kg == 0 or Y == 0 else 0.18 / (1 / kl + 1 / (kg * Y))
    lines += [
        "  Overall mass transfer coefficient.",
        "        KL = 1 / (1 / kg / koc + 1 / kl) * 0.18",
        "     the corrected partition coefficient is " + mask(Y, "###.###") + " y/x at one atm.",
        "(KL) the overall liquid based mass transfer coefficient is " + mask(KL, "#.####e+00") + " m/s.",
    ]
    work.update(kg=kg, kl=kl, KL=KL)
    if Y == 0:
        out["cout"] = res["cline"]
        return out, 0.0, work, lines
    L = Q / 18
    x0 = 0 if L == 0 else res["cline"] / L / MW
    S = abs(res["gmline"])
    a = 0 if Q == 0 else 100 * KL / h
    work.update(L=L, x0=x0, S=S, a=a)

    def tablefive(fe):
        return [
            "     the overall mass transfer coefficient is " + fmtnum(KL) + " m/s.",
            "     the average depth of the liquid is " + fmtnum(h) + " cm.",
            "     the ratio of the transfer coefficient to average depth is " + fmtnum(a),
            "     the residence time of the liquid is " + fmtnum(t) + " s.",
            "     the maximum fraction from open air mass transfer is " + fmtnum(1 - math.exp(-a * t)),
            "     the molar liquid flow is " + fmtnum(L) + " gmol/s.",
            "     the molar gas flow is " + fmtnum(S) + " gmol/s.",
            "(fe) the fraction lost from the liquid is " + mask(fe, "#.####e+00"),
        ]
    def held(x1, y1):
        # The gas leaves with 0 to 0.5; the water keeps what it cannot take.
        y = min(max(y1, 0), 0.5)
        if y != y1 and L > 0:
            x1 = max(0.0, x0 + S * (y0 - y) / L)
        return x1, y

    co = u["uvent"] > 0
    if co:
        y0 = res["yline"]
        # A water below 1e-25 runs scaled up to it with its gas (the gas to
        # at most 1): the steps give the same shares at any common scale.
        sc = 1.0
        if 0 < x0 < 1e-25:
            sc = 1e-25 / x0
        if x0 < 1e-25 and y0 > 0:
            sc = min(sc, 1 / y0) if x0 > 0 else 1 / y0
        y1, x1, fe, _, _ = runtransfer(S, L, Y, 0, a, 75, t, sc * y0, sc * x0)
        y1, x1 = y1 / sc, x1 / sc
        if x0 == 0 and y0 == 0:
            y1 = x1 = fe = 0.0
        x1, y1 = held(x1, y1)
        cout = MW * L * x1
        out.update(cout=cout, yout=y1, yline=y0, vout=MW * (S - res["gmduct"]) * y1, vline=MW * S * y0)
        lines.append("Cocurrent flow model model is used for mass transfer.")
        lines += tablefive(fe)
        # the water's loss or gain from its mole fractions
        if x1 > x0:
            out.update(feline=0, cmtr=MW * L * (x1 - x0))
        else:
            out.update(cmtr=0, feline=(x0 - x1) / x0 if x0 > 0 else 0)
    else:
        if ventmode == 2 and unit != 1:
            out["yout"] = 0
        y0 = out["yout"]
        if y0 > 1:
            y0 = 0.01
        if counter:
            y1, x1, fe, gl = counter(S, L, Y, a, 10, t, y0, x0)
        else:
            y1, x1, fe, gl = y0, x0, 0.0, 0.0
        nin = L * x0 + S * y0
        if nin > 0 and abs((nin - (L * x1 + S * y1)) / nin) > 0.01:
            yb = y0 + L * (x0 - x1) / S
            if yb > 0:
                y1 = yb
        x1, y1 = held(x1, y1)
        cout = MW * x1 * L
        out.update(cmtr=gl, yline=y1, feline=fe, cout=cout, vout=-MW * S * y0, vline=-MW * S * y1)
        if x1 > x0:
            out.update(feline=0, cmtr=MW * L * (x1 - x0))
        else:
            out.update(cmtr=0, feline=fe)
        lines.append("Countercurrent flow model model is used for mass transfer.")
        lines += tablefive(fe)
        lines.append("     the g/s from the gas to the liquid is " + mask(gl, "#.####e+00") + " g/s.")
    f = out["feline"]
    # Only air moving with the water is held to one stage; its gas (the flow
    # of the loads) leaves with what the water lost.
    if co and ((J >= 0 and f > J) or (J < 0 and f < J)):
        out["feline"] = J
        fe = J
        y = y0 + J * res["cline"] / (MW * S) if S > 0 else yJ
        out.update(yout=y, vout=MW * (S - res["gmduct"]) * y)
        out["cout"] = (1 - J) * MW * x0 * L
    return out, fe, work, lines


def main():
    print("== Stage (stage_test: the stage computed by hand)")
    for f in (1, 0.5):
        r, Xo, Yo, N = stage(1000, 500, 300, 25, 1e-6, 0, 78.11, f)
        print(f"f={f}: N={N:.7g} Yo={Yo:.7g} Xo={Xo:.7g} fraction={r:.7g}")

    print("== Reverse-flow stage, as first described and mended (stage_test)")
    for args in ((1000, -500, 300, 25, 1e-6, 0.0, 78.11, 1),
                 (1000, -500, 300, 25, 1e-6, 2e-5, 78.11, 1),
                 (1000, -500, 300, 25, 1e-6, 2e-4, 78.11, 1),
                 (1000, -500, 0, 25, 1e-6, 2e-5, 78.11, 1)):
        old = stage(*args, mended=False)
        new = stage(*args)
        Q, G, K, T, X0, Y0, MW, f = args
        Ng = -new[3]
        inflow = Ng * Y0 + Q * X0 / MW
        outflow = Ng * new[2] + Q * new[1] / MW
        print(f"{args}: old fraction={old[0]:.7g} Xo={old[1]:.7g} Yo={old[2]:.7g}")
        print(f"   mended fraction={new[0]:.7g} Xo={new[1]:.7g} Yo={new[2]:.7g} N={new[3]:.7g}"
              f" in={inflow:.7g} out={outflow:.7g}")

    print("== Waste drop (wastedrop_test)")
    for dropcm in (30, 100):
        kg, kl, KL, fe = drop(8.8e-6, 0.088, 0.0055, 300, 0, 2.5, 1, dropcm)
        print(f"drop {dropcm}: kg={kg:.7g} kl={kl:.7g} KL={KL:.7g} fraction={fe:.7g}")
    kg, kl, KL, fe = drop(8.8e-6, 0.088, 0.0055, 300, 0.5, 2.5, 1, 30, 0.8)
    print(f"pipe mode, diameter 5, factor 0.8: kg={kg:.7g} kl={kl:.7g} KL={KL:.7g} fraction={fe:.7g}")

    a = oilfactor(2000 / 1e6, 2.13)
    kg, kl, KL, fe = drop(8.8e-6, 0.088, 0.0055, 300, 0, 2.5, 1, 30, a)
    print(f"2000 ppm oil, log Kow 2.13: factor={a:.7g} KL={KL:.7g} fraction={fe:.7g}")

    print("== Hub (hubs_test): drain flow 2 L/s, cwaste 0.004, ewaste 0.001, koc 300, 25 C")
    F = 2.0
    X0 = (0.004 - 0.001) / F / 1000
    for vent, yin in ((-800, 1e-6), (800, 5e-6)):
        Y0 = yin if vent < 0 else 0
        r, Xo, Yo, N = stage(F * 1000, abs(vent), 300, 25, X0, Y0, 78.11, 1)
        print(f"vent {vent}: X0={X0:.7g} fevent={r:.7g} Xo={Xo:.7g} Yo={Yo:.7g} N={N:.7g}"
              f" Yo*N*MW={Yo * N * 78.11:.7g} Y0*N*MW={Y0 * N * 78.11:.7g}")

    # The network books 0.05 mol/s through the opening (the vent's 800 cm3/s
    # are 0.0327): the stage strips into those moles.
    r, Xo, Yo, N = stage(F * 1000, f32(0.05) / ((1 / 22400) * 273 / (25 + 273)), 300, 25, X0, f32(1e-6),
                         78.11, 1)
    print(f"network moles 0.05: fevent={r:.7g} Yo={Yo:.7g} N={N:.7g} Yo*N*MW={Yo * N * 78.11:.7g}"
          f" water loss F 1000 (X0 - Xo)={F * 1000 * (X0 - Xo):.7g} gas in={f32(1e-6) * N * 78.11:.7g}")

    print("== Hub in the stream balance (hubs_test): the hub above, its waste 2 L/s at 2 ppm"
          " dropping 0.25 of it")
    W = 2 * 2 * (1 - 0.25) / 1000  # g/s reaching the stage
    X0 = W / F / 1000
    for yin in (1e-6, 2e-4):
        r, Xo, Yo, N = stage(F * 1000, 800, 300, 25, X0, yin, 78.11, 1)
        gasin, gasout = yin * N * 78.11, Yo * N * 78.11
        water = Xo * F * 1000
        print(f"yin {yin}: fevent={r:.7g} water on (Xo F 1000)={water:.7g} ehub={gasout:.7g}"
              f" gas in={gasin:.7g} balance in={W + gasin:.7g} out={water + gasout:.7g}"
              f" as first described: cvent={W * (1 - r):.7g} ehub={gasout + W * r:.7g}")

    print("== Open U drain (channels_test)")
    # KL of 1e-5 m/s: 1 L/s, 1 m wide, 10 cm deep (1 cm/s), 600 cm long, koc
    # so large that the gas film adds nothing; the Dl that makes kl 1e-5.
    v, hft = 1 / 30.48, 10 / 30.48
    Dl = 2.1e-5 * (1e-5 * 86400 / 0.3048 / 21.6 / v ** 0.67 * hft ** 0.85) ** (1 / 0.83)
    res, _ = udrain(300, 1, 0, f32(1e9), f32(Dl), f32(0.088), 1, 600, 1000, 1)
    print(f"dl={f32(Dl)!r} KL={res['KL']:.9g} r={res['r']:.9g} t={res['t']:.9g} fe={res['fe']:.9g}")
    res, lines = udrain(300, 2, f32(0.01), f32(305.5), f32(8.8e-6), f32(0.088), f32(0.3), 3000, 150, f32(0.002))
    print({k: float(f"{v:.9g}") for k, v in res.items()})
    for line in lines:
        print("   ", repr(line))
    res, _ = udrain(300, 0, 0, f32(305.5), f32(8.8e-6), f32(0.088), f32(0.3), 3000, f32(0.3), f32(0.002))
    print(f"no flow: kg={res['kg']:.9g} area={res['area']:.9g} fe={res['fe']}")

    print("== Covered trench (channels_test): unit 2, 2 L/s, 0.3 m wide, 150 cm2 of water, 0.5 m high,"
          " 25 C, koc 300, cin 0.002 g/s, fra 0.02, roughness 0.013")
    MW = f32(78.11)
    for rsv1, uvent, yout in ((0.5, 300, 2e-5), (0.5, -300, 2e-5), (0.04, 300, 0)):
        res, lines = trench(2, 2, f32(0.01), 300, f32(8.8e-6), f32(0.3), 3000, 150, 25, f32(rsv1), uvent,
                            f32(0.002), f32(yout), f32(0.02), f32(0.013), MW)
        print(f"height {rsv1} uvent {uvent} yout {yout}:", {k: float(f"{v:.9g}") for k, v in res.items()})
        for line in lines:
            print("   ", repr(line))

    print("== Run of conduit (conduitrun_test): type 5, radius 10 cm, 5 cm deep, 1 L/s, 50 m, 25 C,"
          " benzene, no oil")
    Dl, Dv, HL = f32(8.8e-6), f32(0.088), f32(0.0055)
    rho = 273 / 22400 / (25 + 273)
    pipe = dict(type=5, rsv3=0, uvent=200, csecth=f32(235.7), csectl=f32(78.5), depth=5, fra=f32(0.25),
                leng=5000, wflow=1, rad=10, temp=25, rsv5=0, rsv6=0)
    res = dict(cline=f32(0.001), yline=f32(1e-6), yout=f32(2e-6), gmline=f32(200 * rho), gmduct=0.0, p=f32(0.5))
    out, fe, work, lines = conduit(pipe, res, 300, MW, Dl, Dv, HL, endp=f32(0.25))
    print("co-current:", {k: float(f"{v:.9g}") for k, v in out.items()}, f"fe={fe:.9g}")
    print("   work:", {k: float(f"{v:.9g}") for k, v in work.items()})
    for line in lines:
        print("   ", repr(line))

    def double(S, L, Y, a, n, t, y0, x0):
        """The test's counter-current stand-in: the water keeps 0.99 of its
        compound and the gas takes the rest (gl 1e-7 g/s as given)."""
        x1 = 0.99 * x0
        y1 = y0 + L * (x0 - x1) / S
        return y1, x1, 0.01, 1e-7

    counter = dict(pipe, uvent=-200)
    out, fe, work, lines = conduit(counter, res, 300, MW, Dl, Dv, HL, counter=double, endp=f32(0.25))
    print("counter-current:", {k: float(f"{v:.9g}") for k, v in out.items()}, f"fe={fe:.9g}")
    print("   work:", {k: float(f"{v:.9g}") for k, v in work.items()})
    for line in lines:
        print("   ", repr(line))
    out, fe, work, _ = conduit(counter, res, 300, MW, Dl, Dv, HL,
                               counter=lambda S, L, Y, a, n, t, y0, x0: (y0, 0.0, 1.0, 0.0))
    print("counter-current, everything stripped:", {k: float(f"{v:.9g}") for k, v in out.items()},
          f"J={work['J']:.9g} yJ={work['yJ']:.9g} x0={work['x0']:.9g} S={work['S']:.9g}")
    out, fe, work, _ = conduit(counter, res, 300, MW, Dl, Dv, HL,
                               counter=lambda S, L, Y, a, n, t, y0, x0: (0.0, 0.99 * x0, 0.01, 0.0))
    print("counter-current, unbalanced gas:", {k: float(f"{v:.9g}") for k, v in out.items()})
    for mode in (0, 2):
        out, fe, work, lines = conduit(dict(pipe, rsv6=1, uvent=-200), res, 300, MW, Dl, Dv, HL, ventmode=mode)
        print(f"equilibrium, against the water, vent mode {mode}:",
              {k: float(f"{v:.9g}") for k, v in out.items()}, f"fe={fe:.9g}")
        if mode == 2:
            for line in lines[-10:]:
                print("   ", repr(line))
    cap = dict(res, cline=f32(10), gmline=f32(0.02 * rho))
    out, fe, work, _ = conduit(dict(pipe, leng=500), cap, 300, MW, Dl, Dv, HL)
    print("co-current, rich water, little gas:", {k: float(f"{v:.9g}") for k, v in out.items()},
          f"fe={fe:.9g} J={work['J']:.9g}")
    out, fe, work, _ = conduit(dict(pipe, leng=500000), res, 300, MW, Dl, Dv, HL)
    print("co-current, long run:", {k: float(f"{v:.9g}") for k, v in out.items()},
          f"fe={fe:.9g} J={work['J']:.9g} yJ={work['yJ']:.9g}")
    big = dict(res, cline=f32(0.00811), yline=0.0)
    out, fe, work, _ = conduit(dict(pipe, rsv6=1), big, 300, MW, Dl, Dv, f32(1e20))
    print(f"equilibrium stage above 1: fe={fe!r}",
          stage(1000, big["gmline"] / rho, f32(1e20) * 55555, 25, big["cline"] / 1000, 0, MW, 1)[0])
    # The line books 1.5 times the gas of uvent: the stage runs on that.
    more = dict(res, gmline=f32(1.5 * 200 * rho), yline=0.0)
    out, fe, work, _ = conduit(dict(pipe, rsv6=1), more, 300, MW, Dl, Dv, HL)
    print("equilibrium on the line's moles, 1.5 times uvent:", {k: float(f"{v:.9g}") for k, v in out.items()},
          f"fe={fe:.9g} gas gain={MW * more['gmline'] * out['yout']:.9g} water loss={out['cline'] - out['cout']:.9g}")

    print("== runtransfer (conduitrun_test)")
    for args in ((0.006, 600, 4.19, 0, 0.04, 75, 31, 0, 0.001), (1, 10, 100, 0, 0.001, 75, 600, 0, 1e-6),
                 (1, 10, 100, 1e-3, 0.001, 75, 600, 1e-3, 1e-6)):
        y, x, fe, fk, tries = runtransfer(*args)
        old = runtransfer(*args, mended=False)
        print(f"{args}: yout={y:.9g} xout={x:.9g} fe={fe:.9g} fk={fk:.9g} tries={tries} (fk if not reset {old[3]:.9g})")

    print("== Co-current run of a water below 1e-25 (conduitrun_test): scaled with its gas, the same share")
    L = 1000 / 18
    for cl in (f32(1e-3), f32(1e-22)):
        x0 = cl / L / MW
        s = 1e-25 / x0 if x0 < 1e-25 else 1.0
        y, x, fe, fk, tries = runtransfer(f32(200 * rho), L, 305.552498, 0, 0.000383123455, 75, 392.5, 0, s * x0)
        print(f"cline {cl!r}: x0={x0:.9g} fe={fe:.9g} cout={MW * L * x / s:.9g} yout={y / s:.9g}"
              f" (unscaled start: cout={MW * L * runtransfer(f32(200 * rho), L, 305.552498, 0, 0.000383123455, 75, 392.5, 0, x0)[1]:.9g})")

    print("== Headspace radius of a full pipe, r = 10 cm (hydraulics_test)")
    pi = 3.141592
    r = 10.0
    full_water = float(f"{pi * r * r + 2e-5:.3f}")  # the water area through the report text
    import struct
    H = struct.unpack("f", struct.pack("f", pi * r * r - full_water))[0]
    F = 180 / pi
    F = struct.unpack("f", struct.pack("f", F))[0]
    P = pi * 2 * r * (pi * F) / 180  # the wetted arc at an angle of 180 degrees
    W = 2 * r * math.sin(pi * (pi * F) / 180)
    W = 0 if W < 0.000001 else W
    Ph = 2 * pi * r + W - P
    print(f"headspace area {H:.6g}, perimeter rest {Ph:.6g}, radius as first described {H / Ph:.6g}")


    print("== Open sump (sumps_test): 1641.7 cm2 over 61 cm, 1 L/s, wind 300, koc 305.5")
    A, h, Qw, W, Dl, Dv, koc = 1641.7, 61, 1000, 300, 8.8e-6, 0.088, 305.5
    d = math.sqrt(A)
    hft = h / 2.54 / 12
    v = Qw / (h * d) / 12 / 2.54
    kl = (Dl / 0.000021) ** 0.83 * 21.6 * v ** 0.67 / hft ** 0.85 * 0.3048 / 86400
    us = W * (6.1 + 0.0063 * W) ** 0.5 / 100
    kg = (0.000462 * us * (0.15 / Dv) ** -0.67 + 0.001) * 100 / 24300
    KL = 0.18 / (0.18 / kl + 1 / (kg * koc))
    N = 100 * KL * A / Qw
    print(f"kl={kl:.7g} kg={kg:.7g} (x240 {240 * kg:.7g}) KL={KL:.7g} fe={N / (1 + N):.7g}")

    print("== J trap (sumps_test): cmr 5.08 cm, exchange length 0, amplitude 2.54 cm, period 1 min,"
          " koc 300, drain 0.001 L/s")
    D = 2 * 5.08 / 2.54
    L = D
    a = 2.54 / 2.54 / 12
    Do = a ** 2 / 1 / 60 * 30.48 ** 2
    Gx = Do / (L * 12 * 2.54) * (D * 2.54) ** 2 / 4 * 3.141592
    Vc = Gx * 18 * 300 / 24400
    Qc = 1.0
    print(f"D={D} L={L} Do={Do:.7g} Gx={Gx:.7g} Vc={Vc:.7g} fe={Vc / (Vc + Qc):.7g}")

    print("== Covered sump (sumps_test): 1 L/s at 1 ppm (cin 0.001 g/s), uvent 500, yin 0, koc 300")
    r, Xo, Yo, N = stage(1000, 500, 300, 25, 1e-6, 0, 78.11, 1)
    print(f"fraction={r:.7g}")

    print("== Lift station (sumps_test): 1 L/s, cin 0.001 g/s, approach 1, 25 C, gmup 0, uvent -200")
    rho = (1 / 22400) * 273 / (25 + 273)
    Qw = Qd = 1000
    gmline = -200 * rho
    Ni = Qd * rho - gmline
    No = 0
    Gin, Gout = Ni / rho, No / rho
    r, Xo, Yo, N = stage(Qw, Gin, 300, 25, 1e-6, 0, 78.11, 1)
    Nv = (Gin - Gout) * rho
    print(f"Gin={Gin:.7g} Gout={Gout:.7g} fraction={(1e-6 - Xo) / 1e-6:.7g} Xo={Xo:.7g} Yo={Yo:.7g}"
          f" cline={Qw * Xo:.7g} gmunit={Nv:.7g} eunit={Nv * Yo * 78.11:.7g}")


if __name__ == "__main__":
    main()
