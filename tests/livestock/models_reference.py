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
    formed = conv * navailable
    loading = formed + NPERNH3 * cin
    kg = kg_mackay_matsugu(10, 3048, Dv)
    kl = kl_mackay_yeun(10, Dl)
    K = overall(kl, kg, H)
    frac = 1 - math.exp(-A * K / Q)
    released = frac * loading
    L_store = cin + released / NPERNH3
    print("pit transfer: conv %.12g formed %.12g loading %.12g" % (conv, formed, loading))
    print("  kg %.12g kl %.12g K %.12g fraction %.12g" % (kg, kl, K, frac))
    print("  released (g N/s) %.12g  e after store %.12g" % (released, frac * L_store))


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
    N = (tkn / Q) / (1 + NPERNH3 * V * kT / Q)
    Nc = NPERNH3 * V * kT * N
    print("mixed tank: N %.12g Nc %.12g unittrans %.12g" % (N, Nc, Nc / NPERNH3))
    print("report temperature at 20 C air: %.4f" % math.exp(0.054 * 20 + 2.001))


if __name__ == "__main__":
    pit_transfer()
    pit_record()
    impoundment()
    impoundment_ammonia()
