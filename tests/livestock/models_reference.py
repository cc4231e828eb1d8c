#!/usr/bin/env python3
"""Independent working of the livestock model cases of models_test.cpp.

Every number is worked from the published equations (two-film transfer,
the Mackay-Matsugu and Mackay-Yeun film coefficients, Springer's wind-shear
liquid film, first-order conversion with an Arrhenius doubling rise, the
slab diffusion solution), not from the program. Run it to print the values
the tests hold.
"""
import math

NPERNH3 = 14.0 / 17.0


# --- mass-transfer correlations (coefficients in gmol/(cm2 s)) ------------
def kg_mackay_matsugu(U, d, Dv):
    """Gas film, Mackay and Matsugu: 0.00482 U^0.78 Sc^-0.67 d^-0.11 (m/h
    with U in m/s, d in m) as gmol/(cm2 s): times 0.00409."""
    sc = (0.000181 / 0.0012) / Dv
    return 0.00409 * 0.00482 * (U / 100) ** 0.78 * sc ** -0.67 * (d / 100) ** -0.11


def ustar_wind(U):
    return U * math.sqrt(6.1 + 0.0063 * U) / 100


def kl_mackay_yeun(U, Dl):
    """Liquid film of Mackay and Yeun (m/s) as gmol/(cm2 s): / 0.18."""
    us = ustar_wind(U)
    sc = 0.01 / Dl
    k = 3.41e-5 * us if us > 30 else 0.0144 * (us / 100) ** 2.2
    return (1e-6 + k * sc ** -0.5) / 0.18


def kl_springer(U, fd, Dl):
    ether = (Dl / 8.5e-6) ** 0.66666
    if U < 325:
        kl = 2.78e-6 * ether
    elif fd > 13.999:
        kl = (2.611e-7 if fd > 51.11 else 2.605e-9 * fd + 1.277e-7) * U * U / 10000 * ether
    else:
        return kl_mackay_yeun(U, Dl)
    return kl * 5.5555


def overall(kl, kg, H):
    return 1 / (1 / kl + 1 / (55555 * H * kg))


def doubling(D, T):
    E = math.log(2) / (1 / 298 - 1 / (298 + D))
    return math.exp(E / 298) * math.exp(-E / (273 + T))


# --- pit storage, transfer branch -----------------------------------------
def pit_transfer():
    T, L, W, days = 25.0, 20.0, 10.0, 30.0
    wflow = 2.0  # L/s
    Q = wflow / 1000
    cin = 0.05  # g NH3/s entering
    tknadded = 2.0 * 100 / 1000  # 2 L/s of NOC 100 mg/L
    urea, ku = 0.6, 0.0001  # record 556 urea share; record 579 fraction per hour
    Dl, Dv, H = 2.0e-5, 0.2, 1.6e-5
    A = L * W
    navailable = tknadded + NPERNH3 * cin
    C = tknadded / Q
    t = 86400 * days
    x = t * (C * urea * ku / 3600 * doubling(13.0, T) / 0.24) / C
    conv = min(x, urea)
    formed = conv * tknadded  # of the organic nitrogen only
    loading = formed + NPERNH3 * cin
    kg = kg_mackay_matsugu(10, 3048, Dv)
    kl = kl_mackay_yeun(10, Dl)
    K = overall(kl, kg, H)
    frac = 1 - math.exp(-A * 0.18 * K / Q)  # K in m/s
    released = frac * loading
    # The store counts the ammonia entering and the ammonia formed, which the
    # pit books as what it released: its share is the emission over that.
    e = released / NPERNH3
    L_store = cin + e
    print("pit transfer: conv %.12g formed %.12g loading %.12g" % (conv, formed, loading))
    print("  kg %.12g kl %.12g K %.12g fraction %.12g" % (kg, kl, K, frac))
    print("  released (g N/s) %.12g  e %.12g stored share %.12g" % (released, e, e / L_store))


# --- pit storage, record branch -------------------------------------------
def pit_record():
    tknadded = 0.2
    cin = 0.05
    navailable = tknadded + NPERNH3 * cin
    released = 0.40 * navailable  # record 601, cattle (dairy) 40 %
    loading = released + NPERNH3 * cin
    fe = released / loading
    print("pit record (type 5, dairy): released %.12g fe %.12g e %.12g" %
          (released, fe, fe * (cin + released / NPERNH3)))


# --- impoundment -------------------------------------------------------------
def impoundment():
    # Not ammonia: stripping, sorption and hydrolysis into a steady mixed
    # first-order loss ktot th / (1 + ktot th).
    T, L, D, W = 25.0, 100.0, 2.0, 50.0
    U = 400.0
    wflow = 5.0
    Q = wflow / 1000
    cin = 0.5
    Cin = cin / wflow * 1000
    Dl, Dv, H = 1.0e-5, 0.09, 5.5e-3
    hyd = 1.0e-6  # 1/s
    fsludge = 0.1
    A, V = L * W, D * L * W
    De = math.sqrt(4 * A / 3.14)
    import struct
    F = struct.unpack('f', struct.pack('f', De / D))[0]
    th = V / Q / 3600
    kg = kg_mackay_matsugu(U, 100 * De, Dv)
    kl = kl_springer(U, F, Dl)
    KL = overall(kl, kg, H)
    kstrip = 3600 * 0.18 * KL / D
    ksorb = fsludge / (th * (1 - fsludge))
    khyd = 3600 * hyd
    ktot = ksorb + kstrip + khyd
    loss = ktot * th / (1 + ktot * th)
    fs = loss * ksorb / ktot
    fh = loss * khyd / ktot
    fe = loss * kstrip / ktot
    fb = fh
    print("impoundment: th %.12g De %.12g F %.12g" % (th, De, F))
    print("  kg %.12g kl %.12g KL %.12g kstrip %.12g ksorb %.12g ktot %.12g" % (kg, kl, KL, kstrip, ksorb, ktot))
    print("  fe %.12g fb %.12g fs %.12g e %.12g outlet %.12g" % (fe, fb, fs, fe * cin, Cin * (1 - fe - fb - fs)))
    print("  parm 803 %.12g" % (55555 * H))


def impoundment_ammonia():
    # Conversion: k25 1 per month doubling every 10 C, evaluated at 15 C.
    k25s = 12 * 1.0 / 365 / 24 / 3600
    print("kT at 15 C: %.12g" % (k25s * doubling(10, 15)))
    # Mixed-tank organic nitrogen: 10 L/s with 50 mg/L NOC into 10000 m3 at 25 C.
    Q, V = 0.01, 10000.0
    kT = k25s * doubling(10, 25)
    tkn = 0.01 * 50
    # N is organic nitrogen (g N/m3): it converts at V kT N g N/s and forms
    # 17/14 of that as ammonia.
    N = (tkn / Q) / (1 + V * kT / Q)
    Nc = V * kT * N
    print("mixed tank: N %.12g Nc %.12g unittrans %.12g share %.12g" % (N, Nc, Nc / NPERNH3, Nc / tkn))
    print("report temperature at 20 C air: %.4f" % math.exp(0.054 * 20 + 2.001))


# --- slab transfer -------------------------------------------------------------
PI = 3.141592


def slab_shares(t, tau, k):
    r = t / tau
    Fo = t * k
    z = t * k * PI ** 2 / 4
    q = tau * k
    Z = tau * k * PI ** 2 / 4
    s = 0.1878 + 0.811 * Z / (1 + Z) if Z > 0.62 else math.sqrt(q)
    if s < 0.33:
        f0 = 2 * math.sqrt(Fo / PI)
        F = (1 - math.exp(-z - r)) * s
    elif Fo > 0.22:
        f0 = 0.1878 + 8 / PI ** 2 * (1 - math.exp(-z))
        F = 0.1878 + (1 - math.exp(-z - r)) * 8 / PI ** 2 / (1 + 1 / Z)
    else:
        f0 = 2 * math.sqrt(Fo / PI)
        F = (1 - r / 3) * f0
    R = math.exp(-r) * (1 - f0)
    G = (1 - F) - R
    if G > 1 - s:
        G = 1 - s
        R = (1 - F) - G
    return s, f0, F, G, R


def slab_litter():
    """Ammonia in 4 cm of litter (kind 33) for 24 h at 25 C; Millington-Quirk
    diffusivity; no biomass."""
    e, p, w = 0.3, 0.4, 0.5
    Dv, H, T = 0.2, 1.6e-5, 25.0
    L, hours, share, nav, nconc, A = 4.0, 24.0, 0.5, 0.1, 1000.0, 92.9
    De = Dv * e ** 3.33 / p ** 2
    g0 = e / (82.05 * (T + 273.16)) * 55555 * H
    fg = g0 / (w / 18 + g0)
    k = De * fg / L ** 2
    t = 3600 * hours
    s, f0, F, G, R = slab_shares(t, 1e10, k)
    conc = 17 / 14 * share * nconc
    print("slab litter: De %.12g fg %.12g k %.12g s %.12g" % (De, fg, k, s))
    print("  F %.12g G %.12g R %.12g percent %.12g" % (F, G, R, 100 * share * F))
    print("  conc %.12g outletconc %.12g E %.12g released %.12g formed %.12g" %
          (conc, conc * w / 1e6, 17 / 14 * share * F * nav, share * F * nav, nav * share))
    # Branches: around Z = 0.62, s = 0.33 and Fo = 0.22 (tau 1000 s).
    for label, t, tau, k in [("Z>0.62", 10.0, 1000.0, 0.62 / (1000 * PI ** 2 / 4) * 1.001),
                             ("Z<0.62", 10.0, 1000.0, 0.62 / (1000 * PI ** 2 / 4) * 0.999)]:
        print("  %s: s %.12g" % (label, slab_shares(t, tau, k)[0]))


# --- confinement flushing ----------------------------------------------------
def confinement_flushing():
    """1000 ft2 of floor (92.9 m2) flushed with 0.5 L/s; barn wind 10 cm/s over
    3048 cm; a compound with Dl 1e-5, Dv 0.09 cm2/s and H 5.5e-3 atm-m3/mol.
    By hand: Sc_g = (0.000181/0.0012)/0.09 = 1.675926, Sc^-0.67 = 0.70755;
    kg = 0.00409 x 0.00482 x 0.1^0.78 (0.165959) x 0.70755 x 30.48^-0.11
    (0.686687) = 1.58956e-6; u* = 10 x sqrt(6.163)/100 = 0.248254 cm/s, below
    30: kl = (1e-6 + 0.0144 x 0.00248254^2.2 (1.8574e-6) x 1000^-0.5)/0.18 =
    5.56026e-6; 55555 x 5.5e-3 x kg = 4.8570e-4; KL = 1/(179848 + 2058.9) =
    5.49732e-6; x = 0.18 x KL x 92.9 / 0.0005 = 0.183852; fe = 0.167941."""
    Dl, Dv, H = 1.0e-5, 0.09, 5.5e-3
    A, q = 0.0929 * 1000, 0.0005
    kg = kg_mackay_matsugu(10, 3048, Dv)
    kl = kl_mackay_yeun(10, Dl)
    KL = overall(kl, kg, H)
    x = 0.18 * KL * A / q
    print("confinement flushing: kg %.12g kl %.12g KL %.12g x %.12g fe %.12g" % (kg, kl, KL, x, 1 - math.exp(-x)))
    kg = kg_mackay_matsugu(10, 1524, Dv)
    KL = overall(kl, kg, H)
    x = 0.18 * KL * A / q
    print("confinement subfloor: kg %.12g KL %.12g fe %.12g halved %.12g" %
          (kg, KL, 1 - math.exp(-x), 1 - math.exp(-x / 2)))


# --- field application and broadcast -----------------------------------------
def field_application():
    # Manure (source 0), method 3: record 597 low value 20 % of the ammonia
    # and organic nitrogen entering (0.1 g NH3/s and 0.5 g N/s).
    formed = (NPERNH3 * 0.1 + 0.5) * 20 / 100
    print("field application, manure: nh3formed %.12g" % formed)
    # Fertilizer (source 2): 10 % of 0.3 g N/s generated, 0.1 g NH3/s entering.
    released = 0.3 * 10 / 100
    e = released / NPERNH3
    print("field application, fertilizer: released %.12g e %.12g fe %.12g" % (released, e, e / (0.1 + e)))


def broadcast_slab():
    """Ammonia in 2 cm of fresh manure (kind 1) for 24 h at 25 C."""
    e, p, w = 0.2, 0.3, 0.67
    Dv, H, T, L = 0.2, 1.6e-5, 25.0, 2.0
    De = Dv * e ** 3.33 / p ** 2
    g0 = e / (82.05 * (T + 273.16)) * 55555 * H
    fg = g0 / (w / 18 + g0)
    s, f0, F, G, R = slab_shares(86400, 1e10, De * fg / L ** 2)
    print("broadcast slab: F %.12g G %.12g Rc %.12g" % (F, G, F * 0.01))


# --- spray field and flux chamber ---------------------------------------------
def spray_field():
    """A compound with Dl 1e-5, Dv 0.09, H 1e-6 sprayed at 25 C, wind 400
    cm/s: the jet (1 L/s through 1 cm, wind + 2000 cm/s, 3 s), droplets of
    0.1 cm falling 10 ft at 500 cm/s with K 0.01 cm/s, 10 minutes on a field
    of 10000 m2 (fetch 1000 cm) at 0.02 m."""
    Dl, Dv, H, W = 1.0e-5, 0.09, 1.0e-6, 400.0
    kg = 0.178 * ((W + 2000) / 200) ** 0.8 * (Dv / 0.088) ** 0.66
    kl = 0.0041 * (1000 / 0.785 / 100) * (Dl / 0.0000088) ** 0.66  # jet velocity in m/s
    KL = 1 / (1 / kl + 1 / (40.9 * H * kg))
    fr = 1 - math.exp(-3000 * KL)
    h = 30.48 * 10
    ff = 1 - math.exp(-0.01 * (6 / 0.1) * h / 500)
    fsp = fr + ff * (1 - fr)
    kg2 = kg_mackay_matsugu(W, 1000, Dv)
    kl2 = kl_mackay_yeun(W, Dl)
    KL2 = overall(kl2, kg2, H)
    fs = 1 - math.exp(-600 * 0.18 * KL2 / 0.02)
    total = fs * (1 - fsp) + fsp
    print("spray: kg %.12g kl %.12g KL %.12g fr %.12g ff %.12g fsp %.12g" % (kg, kl, KL, fr, ff, fsp))
    print("  kg2 %.12g kl2 %.12g KL2 %.12g fs %.12g total %.12g e %.12g" %
          (kg2, kl2, KL2, fs, total, total * 0.001 * 100))


def flux_chamber():
    """The chamber's equilibrium of the test inputs, and an aqueous layer:
    1 L/s of water with 0.1 g/s (100 mg/L) of the compound of spray_field, 10
    cm deep, porosities 0.4 and 0.2, 1 day, loading 1.5 g/cm3, 2 m2, 5 L/min,
    wind 400 cm/s at 25 C, no oil or solids, no biodegradation."""
    C, K, T, Qc, A = 10.0, 300.0, 25.0, 5.0, 1300.0
    Cg = 18 * C * K / 1e6 * 273 / (T + 273) / 0.0224
    print("chamber: Cg %.12g Eeq %.12g" % (Cg, 1e7 * Cg * Qc / A))
    print("  wind table from %.6g to %.6g m/s" % (0.15, 10 * 1.5 ** 10 / 100))
    Dv, H, mw = 0.09, 5.5e-3, 78.0
    K = 55555 * H
    T, d, et, ea, rho, A, Qc, w = 25.0, 10.0, 0.4, 0.2, 1.5, 20000.0, 5.0, 400.0
    De = Dv * ea ** 3.33 / et ** 2
    M0 = 100 * d * rho / 1e6
    kgs = 24000 * kg_mackay_matsugu(w, math.sqrt(A), Dv)
    thw, tha = et - ea, ea
    sa = 0.000738 * K * 1 * tha / thw
    stot = sa + 1
    G = rho * 100 / 1e6
    mw_ = (1 - ea) * G / stot
    cw = 1e6 * mw_ / thw
    x = cw / (cw + mw * (1e6 - cw) / 18)
    y = K * x
    nl = rho / 18
    ng = ea / (82.05 * (T + 273.16))
    fa = ng * K / (nl + ng * K)
    Feq = mw * y * Qc * 273.16 / (22.4 * (T + 273.16)) / 60
    t = 86400
    k = De * fa / d ** 2
    tau = k * t
    if tau < 0.213:
        J = (M0 / d) / (math.sqrt(PI * t / (De * fa)) + ea / (fa * kgs))
    else:
        J = 2 * k * M0 * math.exp(-PI ** 2 / 4 * tau)
    s, f0, F, Gd, R = slab_shares(t, 1e20, k)
    print("layer: sa %.12g cw %.12g fa %.12g Feq %.12g Ef %.12g" % (sa, cw, fa, Feq, 1e9 * 3600 * Feq / A))
    print("  De %.12g k %.12g tau %.12g J %.12g Ri %.12g Frem %.12g Ra %.12g" %
          (De, k, tau, J, A * J, F, A * F * M0 / t))
    # An oily layer (porosities 0.3 and 0.3: no water volume) of a compound
    # without vapour pressure: no gas share, so the floor 0.0002106 holds.
    De = Dv * 0.3 ** 3.33 / 0.3 ** 2
    k = De * 0.0002106 / d ** 2
    print("oily layer at the floor: De %.12g k %.12g Frem %.12g" % (De, k, slab_shares(86400, 1e20, k)[2]))


if __name__ == "__main__":
    pit_transfer()
    pit_record()
    impoundment()
    impoundment_ammonia()
    slab_litter()
    confinement_flushing()
    field_application()
    broadcast_slab()
    spray_field()
    flux_chamber()
