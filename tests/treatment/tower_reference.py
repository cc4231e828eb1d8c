#!/usr/bin/env python3
"""Reference numbers of the cooling tower and the trickling filter cases of
coolingtower_test.cpp and tricklingfilter_test.cpp, worked from the models'
equations with Python floats (double precision).

Run: python3 tower_reference.py   (prints every case's numbers)

The compound is the treatment fixture's: Henry's law 5.5e-3 atm-m3/mol (no
Antoine constants, so it does not change with temperature), Dl 9.8e-6 and
Dv 0.088 cm2/s at 25 C (scaled with the absolute temperature as the property
routine does: Dl x Tr, Dv x Tr^1.75, Tr = (T + 273.16) / 298.16), molecular
weight 78.11, K1 2 L/g-h, Kmax 20 mg/g-h (at 25 C unchanged).
"""
import math
import struct


def f32(x):
    return struct.unpack('f', struct.pack('f', x))[0]


HL = f32(5.5e-3)
DL25 = f32(9.8e-6)
DV25 = f32(0.088)
MW = f32(78.11)
K1 = f32(2.0)
KMAX = f32(20.0)


def props(T):
    tr = (T + 273.16) / 298.16
    return DL25 * tr, max(DV25 * tr ** 1.75, 0.001)


# --- water vapour -----------------------------------------------------------
def wvp(T):
    return math.exp((1 / (T + 273.16) - 0.00393673) / -0.0001841304)


def watervapor(T, RH):
    """(mole fraction, T as lowered)"""
    RH = min(RH, 1.0)
    if T < 0:
        return 0.006, T
    if T >= 100:
        return 1.0, 100.0
    return wvp(T) * RH / 760.0, T


def dewpoint(T, RH):
    RH = min(max(RH, 0.0), 1.0)
    target = wvp(T) * RH
    inv = 0.00393673 - 0.0001841304 * math.log(target)
    return 1 / inv - 273.16, RH


# --- packing correlations ---------------------------------------------------
def kgpacking(d, e, G):
    if G == 0 or d == 0 or e == 1:
        return 0.0
    sc = (0.00018 / 0.0011) / 0.088
    re = 29.0 * G * d / 0.00018
    return 1.1958 * G * sc ** -0.666 * (re / (1 - e)) ** -0.36 * 24000.0


def klpacking(d, v, Dl):
    if d == 0:
        return 0.0
    return 25.1 * (Dl / d) * (v * d / 0.01) ** 0.45 * (0.01 / Dl) ** 0.5


def limited(r, rmax):
    if r == 0 or rmax == 0:
        return 0.0
    return rmax * (1 - math.exp(-r / rmax))


# --- cooling tower ----------------------------------------------------------
def tower(flow_ls, Tw0, R, L, B, H, area, hold, Ta0, RHpct, u, eps, cross, hl):
    hl = f32(hl)
    n = 5 if cross else 100
    Q = f32(flow_ls) / 1000.0
    R = 0.99 if R >= 1 else R
    Qw = Q / (1 - R) / (2 if cross else 1)
    Qa = u * L * (H if cross else B)
    if Qa == 0:
        Qa = 0.1
    hL = hold * Qw / (L * B)
    eg = eps - hL
    if eg < 0:
        eg = 0.01
    a = area / 100
    dp = 6 / a * (1 - eps)
    rho = (1 / 0.0224) * 273 / (Ta0 + 273)
    Ac = L * B * 10000
    uL = Qw * 1e6 / Ac
    Gf = Qa * rho / Ac
    Lw0 = Qw * 55555
    Ga0 = Qa * rho
    Sc = (0.00018 / 0.0011) / 0.1
    kGh = Gf * Sc ** -0.666 * 1.1958 * (dp * Gf * 29 / 0.00018 / (1 - eg)) ** -0.36
    hH = 0.25 * kGh * 29 * 0.87
    dz = H * 100 / n
    As = a * Ac * dz
    Ke, Kh = kGh * As, hH * As
    Tmax = max(Ta0, Tw0)
    Tlow, RH = dewpoint(Ta0, RHpct / 100)
    Tlow = min(Tlow, Tw0)
    water = [0.0] * (n + 1)
    air = [0.0] * (n + 1)

    def run(Tb, Tin):
        y0, _ = watervapor(Ta0, RH)
        Lw, Ga, E, qvs = Lw0, Ga0, 0.0, 0.0
        if not cross:
            Tw, Ta, y = Tb, Ta0, y0
            for i in range(1, n + 1):
                ysat, Tw = watervapor(Tw, 1)
                e = limited((ysat - y) * Ke, (ysat - y) * Ga)
                E += e
                y = (y * Ga + e) / (Ga + e)
                Lw += e
                Ga += e
                qe = e * 18000
                qs = limited(Kh * (Tw - Ta), (Tw - Ta) * 0.25 * Ga * 29)
                qv = e * 18 * 0.25 * (Tw - Ta)
                qvs += qv
                water[i] = Tw
                Tw += (qe + qs) / (Lw * 18)
                Ta += (qs + qv) / (0.25 * Ga * 29)
                Tw = min(max(Tw, Tlow), Tmax + 5)
                Ta = min(max(Ta, Tlow), Tmax)
                air[i] = Ta
            return Tw, water[1], air[n], y, E, Lw, Ga, qvs
        Gl = Ga / n
        Tw, Tl, yl = Tin, 0.0, 0.0
        for i in range(1, n + 1):
            k = n - i + 1
            ysat, Tw = watervapor(Tw, 1)
            e = limited((ysat - y0) * Ke, (ysat - y0) * Gl)
            E += e
            yl += (y0 * Gl + e) / (Gl + e)
            Lw -= e
            qe = e * 18000
            qs = limited(Kh * (Tw - Ta0), (Tw - Ta0) * 0.25 * Gl * 29)
            qv = e * 18 * 0.25 * (Tw - Ta0)
            qvs += qv
            water[k] = Tw
            Tw -= (qe + qs) / (Lw * 18)
            lvl = Ta0 + (qs + qv) / (0.25 * Gl * 29)
            air[k] = lvl
            Tl += lvl
        return Tw, Tw, Tl / n, yl / n, E, Lw, Ga, qvs

    s, Tb = 1.0, Ta0
    iters = 20 if R < 0.1 else 80
    for _ in range(iters):
        Tin = Tw0 * (1 - R) + R * Tb
        bottom = Tb
        Tstar, Tout, Taout, yout, E, Lw, Ga, qvs = run(Tb, Tin)
        if Tstar > Tin and s > 0:
            s = -s / 2
        elif not (Tstar > Tin) and s < 0:
            s = -s / 2
        if cross:
            Tb = Tstar
        Tb += s
    totals = [0, E * 18000, Taout, E, (Taout - Ta0) * 0.25 * Ga * 29, (Tin - Tout) * Lw * 18, qvs]
    ysat, _ = watervapor(Taout, 1)
    rh_out = yout / ysat * 100
    kl = klpacking(dp, uL, 1e-5)
    kg = kgpacking(dp, eg, Gf)
    KLref = 1 / (1 / kl + (1 / kg) / (40.9 * 0.00554))

    # compound pass
    Dl, Dv = props(Tw0)
    rho2 = (1 / 0.0224) / (Ta0 + 273) * 273
    A = L * B
    G = u * A * rho2
    W = Qw * 55555
    As2 = a * A * 10000 * (H / n * 100)
    klc = kl * (Dl / 9.8e-6) ** 0.67
    kgc = kg * (Dv / 0.088) ** 0.67
    x, y = 1e-4, 0.0
    KL = 0
    steps = range(n, 0, -1) if cross else range(1, n + 1)
    for i in steps:
        KL = 1 / (1 / klc + 1 / (kgc * 40.9 * hl))
        m = hl * 55555
        if cross:
            y = 0
            Nmax = (x * m - y) * G * W / (W + m * G)
        else:
            Nmax = (x * m - y) * G
        N = limited(KL / 100 / 0.18 * (x - y / m) * As2, Nmax) if Nmax > 0 else 0.0
        if cross:
            x -= N / W
        else:
            y += N / G
            x += N / W
    phi = x / 1e-4 if cross else 1e-4 / x
    fe = 1 - phi * (1 - R) / (1 - phi * R)
    return dict(fe=fe, phi=phi, bottom=bottom, taout=Taout, rh_out=rh_out, dp=dp, kl=kl, kg=kg,
                klref_a=KLref * a, totals=totals, water=list(water), air=list(air), G=G, W=W, KL=KL)


TOWER_CASES = {
    # 50 L/s at 35 C, half recirculated, 10 x 8 m plan, 2 m of packing of
    # 30 m2/m3, holdup 0.5 s/m, air 25 C at 60 %, 1 m/s, voids 0.9; a
    # compound of Henry's law 1e-5 atm-m3/mol.
    'counter': (50, 35, 0.5, 10, 8, 2, 30, 0.5, 25, 60, 1, 0.9, False, 1e-5),
    # The same tower across, 5 % recirculated.
    'cross': (50, 35, 0.05, 10, 8, 2, 30, 0.5, 25, 60, 1, 0.9, True, 1e-5),
    # Across, 5 m of 100 m2/m3 at 2 m/s, with the fixture's compound: the
    # air could take far more than the water holds at every level.
    'crossbenzene': (50, 35, 0.05, 10, 8, 5, 100, 0.5, 25, 60, 2, 0.9, True, 5.5e-3),
}


# --- trickling filter -------------------------------------------------------
def filtertransfer(G, L, m, kb, ka, N, tau, yin, xin):
    """The bed cascade by direct solution of the stage balances (a
    tridiagonal-block linear system solved by elimination), not by marching."""
    m = max(m, 1e-20)
    N = max(1, int(N))
    dt = tau / N
    # unknowns X_1..X_N (water leaving stage j), Y_1..Y_N (gas leaving j)
    size = 2 * N
    M = [[0.0] * size for _ in range(size)]
    b = [0.0] * size
    t = ka * L * dt if G > 0 else 0.0  # gmol/s per unit (X - Y/m)
    for j in range(N):
        xi, yi = j, N + j
        # water: L X_{j+1} = L X_j (1 + kb dt) + t (X_j - Y_j / m)
        M[xi][xi] = L * (1 + kb * dt) + t
        M[xi][yi] = -t / m
        if j + 1 < N:
            M[xi][j + 1] = -L
        else:
            b[xi] += L * xin
        # gas: G Y_j = G Y_{j-1} + t (X_j - Y_j / m)
        M[yi][yi] = G + t / m
        M[yi][xi] = -t
        if j > 0:
            M[yi][N + j - 1] = -G
        else:
            b[yi] += G * yin
    # Gaussian elimination with partial pivoting
    for c in range(size):
        p = max(range(c, size), key=lambda r: abs(M[r][c]))
        M[c], M[p] = M[p], M[c]
        b[c], b[p] = b[p], b[c]
        for r in range(c + 1, size):
            f = M[r][c] / M[c][c]
            if f:
                for k in range(c, size):
                    M[r][k] -= f * M[c][k]
                b[r] -= f * b[c]
    sol = [0.0] * size
    for r in range(size - 1, -1, -1):
        sol[r] = (b[r] - sum(M[r][k] * sol[k] for k in range(r + 1, size))) / M[r][r]
    xout, yout = sol[0], sol[2 * N - 1] if G > 0 else yin
    Sin = xin * L + yin * G or 1
    fe = (yout - yin) * G / Sin
    fbio = ((xin - xout) * L - (yout - yin) * G) / Sin
    if fbio < 1e-5:
        fbio = 0
    return yout, xout, fe, fbio


def filter_case(flow_ls, cin_gs, T, size, hold, voids, depth, Qg, ka_given, height, droplet, refloss, X, D, R,
                gas_mol_s=0.0, gas_y=0.0):
    Q = f32(flow_ls) / 1000
    C0 = f32(f32(cin_gs) / f32(flow_ls) * f32(1000.0))
    W0 = C0 * Q
    Dl, Dv = props(T)
    R = 0.99 if R >= 1 else R
    N = max(1.0, min(depth * 100 / size, 25))
    Qs = Q / (1 - R)
    A = 3.141592 * D * D / 4
    V = A * depth
    a = 6 / size * (1 - voids)
    tau = hold * depth * A / Qs
    # gas arriving through a link at LINK_TEMP (its molar volume the unit's)
    vm = 0.0224 * (T + 273) / 273
    vlink = (f32(LINK_TEMP) + 273.16) * 0.0224 / 273.16
    Qlink = f32(gas_mol_s) * vlink
    Qg = max(Qg, Qlink)
    vup = f32(f32(gas_mol_s) * f32(gas_y) * MW)
    yin = (vup / MW) / (Qg / vlink) if Qg > 0 else 0.0
    G = Qg / vm
    L = Qs / 18 * 1e6
    m = HL * 55555
    if refloss >= 1:
        fsp = 1.0
    elif refloss > 0:
        fsp = 1 - math.exp(height * math.log(1 - refloss) / 10 * HL / 0.0055)
    else:
        fsp = 0.0
    KL = 0.0
    if A > 0 and G > 0:
        kl = klpacking(size, L / A / 10000 * 18, Dl)
        kg = kgpacking(size, voids - hold, G / A / 10000)
        KL = 1 / (1 / kl + (1 / kg) / (HL * 40.9))
    est = a * KL / hold if hold > 0 else 0.0
    ka = ka_given or est
    # the water flow in equilibrium with the air, its moles at T
    Qeq = G * m * 18 / 1e6
    Rbio = KMAX * X * V / 3600
    Ks = KMAX / K1
    Gin = vup
    out = dict(fsp=fsp, N=N, ka=ka)
    if C0 > Ks and m * G / L < 1:
        # balance of the bed written out: (1-fsp) Cs (Qs-Qeq) + Gin = Qs Cb + Rbio
        Qr = Qs - Q
        Cb = ((1 - fsp) * (Qs - Qeq) * Q * C0 / Qs + Gin - Rbio) / (Qs - (1 - fsp) * (Qs - Qeq) * Qr / Qs)
        Cb = max(Cb, 0)
        out['unitconc'] = Cb
        if Cb > 0.5 * Ks:
            Cs = R * Cb + (1 - R) * C0
            em = Cs * Qs * fsp + (1 - fsp) * Cs * Qeq
            out.update(zero=True, fe=em / (W0 + Gin), fbio=Rbio / (W0 + Gin), water=Q * Cb / (W0 + Gin),
                       fe_bed=0, fbio_bed=0)
            return out
    xin = C0 / MW / 55555
    kb = K1 * X / hold / 3600 if hold > 0 else 0.0
    # the whole unit in gmol/s of the compound, the recirculation loop by
    # fixed-point iteration on the spray's load S
    feed = W0 / MW
    S = feed
    for _ in range(5000):
        yo, xo, _, _ = filtertransfer(G, L, m, kb, ka, N, tau, yin, (1 - fsp) * S / L)
        new = feed + R * xo * L
        done = abs(new - S) <= 1e-15 * feed
        S = new
        if done:
            break
    yo, xo, _, _ = filtertransfer(G, L, m, kb, ka, N, tau, yin, (1 - fsp) * S / L)
    emitted = fsp * S + yo * G  # the spray's loss and all the bed gas carries
    water_out = (1 - R) * xo * L
    total = feed + yin * G
    bio = total - emitted - water_out
    yb, xb, feb, fbb = filtertransfer(G, L, m, kb, ka, N, tau, 0, xin)
    out.update(zero=False, fe=emitted / total, fbio=bio / total, water=water_out / total, fe_bed=feb, fbio_bed=fbb)
    return out


# The vent link's gas temperature: its molar volume equals the unit's at 25 C.
LINK_TEMP = (298 / 273) * 273.16 - 273.16

FILTER_CASES = {
    # 20 L/s carrying 0.2 g/s (10 mg/L) at 25 C over 6.35 cm media of 0.5
    # voids, holdup 0.05, 1 m deep (15 stages), 5 m across, 0.1 m3/s of air,
    # a 10 cm spray losing 0.05 of the reference, 0.05 g/L of biomass, 0.3
    # recirculated.
    'firstorder': (20, 0.2, 25, 6.35, 0.05, 0.5, 1, 0.1, 0, 10, 0, 0.05, 0.05, 5, 0.3),
    # The same without recirculation.
    'norecycle': (20, 0.2, 25, 6.35, 0.05, 0.5, 1, 0.1, 0, 10, 0, 0.05, 0.05, 5, 0.0),
    # 2 L/s at 50 mg/L (above Ks = 10 mg/L) over a 2 m deep, 10 m wide bed
    # with 0.001 m3/s of air and 0.005 g/L of biomass: the biomass works at
    # its full rate.
    'zeroorder': (2, 0.1, 25, 6.35, 0.05, 0.5, 2, 0.001, 0, 10, 0, 0.05, 0.005, 10, 0.3),
    # The first-order unit with gas arriving through a vent link: 0.5 gmol/s
    # at a mole fraction of 1e-3.
    'gasin': (20, 0.2, 25, 6.35, 0.05, 0.5, 1, 0.1, 0, 10, 0, 0.05, 0.05, 5, 0.3, 0.5, 1e-3),
}

FILTERTRANSFER_CASES = {
    # G, L, m, kb, ka, N, tau, yin, xin: gas carrying the compound into a
    # stripping bed, and gas richer than the water (the bed absorbs).
    'strip': (4.0, 1100.0, 305.0, 0.002, 0.05, 15, 200.0, 2e-5, 1e-6),
    'absorb': (4.0, 1100.0, 0.5, 0.01, 0.05, 10, 300.0, 1e-4, 1e-7),
}

if __name__ == '__main__':
    for name, args in FILTERTRANSFER_CASES.items():
        print(name, [repr(v) for v in filtertransfer(*args)])
    for name, args in TOWER_CASES.items():
        r = tower(*args)
        print(name, {k: r[k] for k in ('fe', 'phi', 'bottom', 'taout', 'rh_out', 'dp', 'kl', 'kg', 'klref_a',
                                       'G', 'W', 'KL')})
        print('   totals', r['totals'][1:])
        n = 5 if args[-1] else 100
        print('   water', [r['water'][i] for i in (1, n // 2, n)], 'air', [r['air'][i] for i in (1, n // 2, n)])
    for name, args in FILTER_CASES.items():
        print(name, filter_case(*args))
