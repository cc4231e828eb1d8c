#!/usr/bin/env python3
"""Independent working of the land units (waste pile and land treatment,
landfill) for land_test.cpp, from the published equations: the effective
diffusivity of a porous layer (Millington and Quirk), the gas-side
coefficient of Mackay and Matsugu, the diffusion of a volatile compound out
of an incorporated soil layer with first-order biodegradation (short- and
long-time solutions) and the landfill's four gas paths.

The compound is the fixture's (treatment_reference.py): benzene's Henry's law
constant, vapour pressure and diffusivities at 25 C, K1 2 L/g-h, Kmax 20
mg/g-h; at 25 C its properties are the stored ones. Values that the program
keeps in single precision (the compound record, the unit's flows and loads)
are rounded to single here as well.

Run: python3 land_reference.py
"""
import math
import struct


def f32(x):
    return struct.unpack("f", struct.pack("f", x))[0]


HL = f32(5.5e-3)
VP = f32(95.2)
DV = f32(0.088)
MW = f32(78.11)
LOGKOW = f32(2.13)
KMAX = 20.0
K1 = 2.0
WIND = f32(335.3)  # cm/s
PI = 3.141592


def millington_quirk(D, et, ea):
    if et < ea:
        et = ea
    if ea == 0:
        ea = et
    return (D * ea ** 3.33 / et ** 2 if et > 0 else 0.0), et, ea


def kg_mackay_matsugu(U, d, Dv):
    """Gas-side coefficient in gmol/(cm2 s): 0.00482 U^0.78 Sc^-0.67 d^-0.11
    (m/s, U in m/s, d in m), Sc from the viscosity and density of air, and
    0.00409 gmol/(cm2 s) per m/s."""
    sc = (0.000181 / 0.0012) / Dv
    return 0.00409 * 0.00482 * (U / 100) ** 0.78 * sc ** -0.67 * (d / 100) ** -0.11


def partition_shares(wflow, oil, solids, sludge, logkow):
    """The oil, biomass and solids shares of a unit without diversions
    (octanol-water oil coefficient, biomass coefficient for the solids)."""
    Wt = wflow
    V = (sludge + solids + oil) / 1000
    V = min(V, 0.999 * wflow)
    Wd = wflow - V
    w = Wd / Wt
    x = oil / Wt / 1000
    koil = math.exp(logkow * 2.302585092)
    kb = 10 ** (0.67 * logkow - 2.61)
    Rs = solids * kb / Wd
    Rb = sludge * kb / Wd
    if x >= 1:
        return 1.0, 0.0, 0.0
    Ro = x * koil / w
    den = 1 + Ro + Rs + Rb
    fo = Ro / den
    if sludge + solids > 0:
        return fo, f32(Rb / den), f32(Rs / den)
    return fo, 0.0, 0.0


def landtreatment(name, wflow, cin, oil, solids, sludge, l, et, ea, oilmw, td, B, L, A):
    wflow, cin, oil, solids, sludge = f32(wflow), f32(cin), f32(oil), f32(solids), f32(sludge)
    T = 25.0
    Hyx = 55555 * HL
    Qc = 1000 * wflow
    O, S = oil, sludge + solids
    lo, ls = O / Qc, S / Qc
    lo += 0.2 * ls
    ls *= 0.8
    fw = (Qc - S - O) / Qc
    Cw = 1e6 * cin / Qc
    Cw2 = 1e6 * (cin / Qc) / (1 - ls)
    el = et - ea
    if el <= 0:
        el = 0.1
    if L == 0:
        L = 0.01
    eo = min(lo * L, el)
    ew = el - eo
    Xw = (Qc - O - S) * ew / (L * fw) if L * fw > 0 else 0.0
    applied = S + O + Xw
    fo, fsl, fso = partition_shares(f32(applied / 1000), oil, solids, sludge, LOGKOW)
    fs = fo + fsl + fso
    De, et, ea = millington_quirk(DV, et, ea)
    TK = T + 273.16
    Ma = Cw * l * L / 1e6
    c0 = Ma / l
    Ac = 10000 * A
    s = math.sqrt(Ac) if Ac else 100.0
    kgc = 100 * 240 * kg_mackay_matsugu(WIND, s, DV)
    taub = 1e10 if B < 1e-30 else 482690.88 / (B * KMAX)
    if fs >= 0.2:
        G, nl = VP / 760, eo / (oilmw or 180)
    else:
        G, nl = Hyx, L / 18
    ng = ea / (82.05 * TK)
    Keq = ng * G / (nl + ng * G)
    if not Keq > 0:
        Keq = 0.0002106
    t = 86400 * max(td, 0)
    kd = De * Keq / l ** 2
    R = t / taub
    tau = t * kd
    P = taub * kd
    W = 2.4674 * kd * taub
    V = 2.4674 * kd * t
    if tau >= 0.213:
        flux = 2 * kd * Ma * math.exp(-V - R)
    elif De * Keq > 0:
        flux = math.exp(-R) * c0 / (math.sqrt(PI * t / (De * Keq)) + ea / (Keq * kgc))
    else:
        flux = 0.0
    Einst = Ac * flux
    Flt = 0.1878 + 0.811 * W / (1 + W) if W > 0.62 else math.sqrt(P)
    if Flt < 0.33:
        g = 2 * math.sqrt(tau / PI)
        fe = (1 - math.exp(-V - R)) * Flt
        branch = "F_lt < 0.33"
    elif tau > 0.22:
        g = 8 / PI / PI * (1 - math.exp(-V)) + 0.1878
        fe = 0.1878 + (1 - math.exp(-V - R)) * (8 / PI / PI) / (1 + 1 / W)
        branch = "long time"
    else:
        g = 2 * math.sqrt(tau / PI)
        fe = (1 - R / 3) * g
        branch = "short time"
    fr = math.exp(-R) * (1 - g)
    fb = 1 - fe - fr
    cut = fb > 1 - Flt
    if cut:
        fb = 1 - Flt
        fr = 1 - fe - fb
    print(f"# land treatment {name}: fs {fs:.10g} ({'oily' if fs >= 0.2 else 'aqueous'}), tau {tau:.6g}, "
          f"W {W:.6g}, branch {branch}{', f_b cut' if cut else ''}")
    print(f"  Keq {Keq:.10g} taub {taub:.10g} De {De:.10g} 1-Flt {1 - Flt:.10g} fr {fr:.10g} fe {fe:.10g}")
    print(f"  Cw2(1-fb-fe) {Cw2 * (1 - fb - fe):.10g} fb {fb:.10g} Einst {Einst:.10g} eo {eo:.10g}")
    print(f"  unitconc {c0:.10g} e {cin * fe:.10g} fremain {cin * fr:.10g} crem {cin * fb:.10g}")
    print(f"  tapp {L * l * Ac / Qc / 86400:.10g} days; water phase (mg/L) "
          f"{(1 - fs) * 1e6 * c0 / ew if ew > 0 else 0:.10g}; kgc {kgc:.10g}")


def landfill(name, wflow, cin, oil, solids, sludge, lc, ea, et, A, fb, dP, fl, oilmw, tm, d, g1, g2, g3,
             logkow=LOGKOW, k1=K1):
    wflow, cin, oil, solids, sludge = f32(wflow), f32(cin), f32(oil), f32(solids), f32(sludge)
    T = 25.0
    Ac, dc = 10000 * A, 100 * d
    V = dc * Ac
    t = 2629800 * max(tm, 0)
    Qc = 1000 * wflow
    O, S = oil, sludge + solids
    lo = O / Qc
    fw = (Qc - S - O) / Qc
    cf = fl * cin / Qc
    tfill = 12 * (V * fl / Qc / 3600 / 24 / 365.25)
    m1 = 2 * V / 1e6
    ms = (S / 1e6) * tfill * 3600 * 24 * 365.25 / 12
    mo = (m1 - ms) / tfill
    Ks = KMAX / k1 if k1 > 0 else 0.0
    K = math.exp(logkow * 2.302585092)
    if K == 1.0:
        K = 100.0
    R = lo * K / (1 - lo)
    phi = R / (R + 1)
    Hyx = 55555 * HL
    M = cf * V
    De, _, _ = millington_quirk(DV, et, ea)
    if phi < 0.5:
        c = 1e6 * (1 - phi) * cin / Qc / fw if fw > 0 else 0.0
        c = min(c, 1e6)
        x = c / (c + (1e6 - c) * MW / 18)
        G = Hyx
    else:
        c = 1e6 * phi * cin / Qc / lo if lo > 0 else 0.0
        c = min(c, 1e6)
        x = c / (c + (1e6 - c) * MW / (oilmw or 180))
        G = VP / 760
    Cg = G * MW * x * 273 / (22400 * (T + 273))
    w = 1e6 * 82.05 * (T + 273.16) / (18 * Hyx)
    Qgen = g1 * g2 * V * g3 / 1000 / 3600
    den = Cg * w + Ks
    Qbio = KMAX * g2 * V * w / den / 3600 / 1000 if den > 0 else 0.0
    Qbaro = V * fb * (abs(dP) / 1013) / 24 / 3600
    Qcap = Ac * De / lc if lc > 0 else 0.0
    Qtot = Qbio + Qbaro + Qgen + Qcap
    phibio = Qbio / Qtot if Qtot > 0 else 0.0
    ufe = 1 - phibio
    r = math.exp(-Qtot * Cg * t / M) if M > 0 else 0.0
    Einst = ufe * Qtot * Cg * r
    print(f"# landfill {name}: phi {phi:.10g} ({'oily' if phi >= 0.5 else 'aqueous'}) c {c:.10g} ppm")
    print(f"  Qgen {Qgen:.10g} Qbio {Qbio:.10g} Qbaro {Qbaro:.10g} Qcap {Qcap:.10g} De {De:.10g}")
    print(f"  unitconc {cf:.10g} tfill {tfill:.10g} unitfe {ufe:.10g} r {r:.10g} Einst {Einst:.10g}")
    if t == 0 or Ac == 0:
        print("  ends before the store")
        return
    Eavg = M * ufe * (1 - r) / t
    fe = (1 - r) * ufe
    share = (1 - r) / Qtot if Qtot > 0 else 0.0
    taum = M / (Qtot * Cg) / 2629800 if Qtot > 0 and Cg > 0 else 0.0
    fbio = (1 - r) * phibio
    print(f"  taum {taum:.10g} Cg {Cg:.10g} x {x:.10g} mo {mo:.10g} Fbio {share * Qbio:.10g} "
          f"Fgen {share * Qgen:.10g} Fbaro {share * Qbaro:.10g} Fcap {share * Qcap:.10g}")
    print(f"  fe {fe:.10g} fbio {fbio:.10g} e {cin * fe:.10g} crem {cin * fbio:.10g} fremain {cin * r:.10g} "
          f"Eavg {Eavg:.10g} (= cin fe tfill / tm {cin * fe * tfill / tm:.10g}) vent {(Qbaro + Qgen) / 1e6:.10g} m3/s")
    print(f"  lambda {Qtot * Cg / M * 3600 * 24 * 365 / 12 if M > 0 else 0:.10g} /month")


if __name__ == "__main__":
    # The waste pile of the walk-through: 1 L/s carrying 0.01 g/s, worked
    # 15 cm deep at 0.14 g/cm3 over 1400 m2, 5 days.
    landtreatment("pile", 1, 0.01, 0, 0, 0, 15, 0.35, 0.2, 282, 5, 1, 0.14, 1400)
    # The same after 200 days (long-time flux).
    landtreatment("pile200", 1, 0.01, 0, 0, 0, 15, 0.35, 0.2, 282, 200, 1, 0.14, 1400)
    # No biodegradation: the long-term emission share rises towards 1.
    landtreatment("pile_nobio", 1, 0.01, 0, 0, 0, 15, 0.35, 0.2, 282, 5, 0, 0.14, 1400)
    # An oily waste: 100 g/s oil in 1 L/s, oil molecular weight 0 (180).
    landtreatment("oily", 1, 0.01, 100, 0, 0, 15, 0.35, 0.2, 0, 5, 1, 0.14, 1400)
    # Land treatment with its default loading (element 9 = 0 means 0.01).
    landtreatment("loading0", 2, 0.05, 0, 0, 0, 20, 0.4, 0.25, 282, 30, 1, 0, 5000)
    # High oily loading: 600 g/s oil and 100 g/s solids in 1 L/s at 0.5 g/cm3:
    # the oil would take more than the liquid-filled pores.
    landtreatment("heavyoil", 1, 0.01, 600, 100, 0, 15, 0.35, 0.2, 282, 5, 1, 0.5, 1400)

    # A landfill cell of 1000 m2 and 10 m filled half with liquid, a cap of
    # 61 cm, barometric pumping and a little biogas, 12 months.
    base = dict(wflow=1, cin=0.01, oil=0, solids=0, sludge=0, lc=61, ea=0.1, et=0.45, A=1000, fb=0.3, dP=10,
                fl=0.5, oilmw=142.3, tm=12, d=10, g1=1e5, g2=1e-8, g3=1)
    landfill("cell", **base)
    landfill("uncapped", **{**base, "lc": 0})
    landfill("negative dP", **{**base, "dP": -10})
    landfill("K1 0", **{**base, "k1": 0})
    # Oil share exactly 0.5: K 100 (log Kow 0) and an oil fraction of 1/101.
    landfill("phi05", **{**base, "wflow": 0.7890625, "oil": 7.8125, "logkow": 0.0})
    # A sludge landfill: solids 1200 g/s in 1 L/s.
    landfill("sludge", **{**base, "solids": 1200})
    # More compound than water: 2000 g/s in 1 L/s.
    landfill("overloaded", **{**base, "cin": 2000})
    # No vent gas: no barometric change and no biogas; the cap carries it.
    landfill("capped only", **{**base, "dP": 0, "g1": 0})
