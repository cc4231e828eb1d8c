#!/usr/bin/env python3
"""Independent working of the collection stage, the waste drop and the hub
numbers that tests/collection checks. Run it to print the expected values;
each section names the test that uses it.

The equations are written out here from the model descriptions, not from the
C++ code: a single gas-liquid equilibrium stage with an approach factor, the
falling-stream film coefficients, and the hub's use of the stage.
"""
import math


def stage(Q, G, K, T, X0, Y0, MW, f, mended=True):
    """Equilibrium stage: water Q (cm3/s) with weight fraction X0 meets gas
    G (cm3/s, negative: entering against the water) with mole fraction Y0.
    Returns (fraction, Xo, Yo, N)."""
    x = X0 if X0 != 0 else 1e-14
    rho = (1 / 22400) * 273.16 / (T + 273.16)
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
    rho16 = 273.16 / 22400 / (25 + 273.16)
    Nv = (Gin - Gout) * rho16
    print(f"Gin={Gin:.7g} Gout={Gout:.7g} fraction={(1e-6 - Xo) / 1e-6:.7g} Xo={Xo:.7g} Yo={Yo:.7g}"
          f" cline={Qw * Xo:.7g} gmunit={Nv:.7g} eunit={Nv * Yo * 78.11:.7g}")


if __name__ == "__main__":
    main()
