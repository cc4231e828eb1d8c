#!/usr/bin/env python3
"""Independent working of the falling droplet, the counter-current contactor
and the packed air system for droplet_test.cpp, contactor_test.cpp and
packedbed_test.cpp. The contactor is solved here as one linear system of all
its segment balances (not by marching), then held to the overall balance.
Run it to print the expected values the tests hold.
"""
import math

# ---------------------------------------------------------------- droplet
def droplet(d, h, Dv, Dl, HL):
    if d < 0.0101:
        C, n = 24.0, 1.0
    elif d < 0.051:
        C, n = 18.5, 0.6
    else:
        C, n = 0.44, 0.0
    v = (4 * 980 * d ** (1 + n) / (3 * C * 0.00018 ** n * 0.0012 ** (1 - n))) ** (1 / (2 - n)) if d > 0 else 0.0
    tf = math.sqrt(2 * h / 980) if h > 0 else 0.0
    vf = 980 * tf / 2
    v = min(v, vf)
    if tf <= 0:
        return v, 0.0, Dl
    if Dl == 0:
        Dl = 1e-5
    Re = d * v * 0.0012 / 0.00018
    Sc = (0.00018 / 0.0012) / Dv
    Gr = 980 * d ** 3 * 0.0012 ** 2 / 0.00018 ** 2
    Sh = 2 + 0.596 * (Gr * Sc) ** 0.25 + 0.347 * (Re * Sc ** 0.5) ** 0.62
    kg = Sh * Dv / d if d > 0 else 0.0
    kl = math.sqrt((Dl / 4) / tf / 3.141592)
    if kg * HL <= 0:
        return v, 0.0, Dl
    return v, 1 / (1 / kl + 1 / (kg * HL * 40.9)), Dl


# ---------------------------------------------------------------- contactor
def solve(M, b):
    """Gaussian elimination with partial pivoting."""
    n = len(b)
    M = [row[:] + [b[i]] for i, row in enumerate(M)]
    for c in range(n):
        p = max(range(c, n), key=lambda r: abs(M[r][c]))
        M[c], M[p] = M[p], M[c]
        for r in range(c + 1, n):
            f = M[r][c] / M[c][c]
            if f:
                for k in range(c, n + 1):
                    M[r][k] -= f * M[c][k]
    x = [0.0] * n
    for r in range(n - 1, -1, -1):
        x[r] = (M[r][n] - sum(M[r][k] * x[k] for k in range(r + 1, n))) / M[r][r]
    return x


def segments(G, L, m, kb, A, N, t, yin, xin):
    """All segment balances at once: liquid x(j), gas y(j), j = 1..N; the
    liquid enters at x(0) = xin, the gas at y(N+1) = yin. Returns yout = y(1),
    xout = x(N) and Rb = kb dz sum x(j)."""
    dz = t / N
    n = 2 * N
    X = lambda j: j - 1          # x(j), j = 1..N
    Y = lambda j: N + j - 1      # y(j), j = 1..N
    M = [[0.0] * n for _ in range(n)]
    b = [0.0] * n
    for j in range(1, N + 1):
        r = j - 1                # liquid: x(j)(1 + A dz + kb dz) - x(j-1) - (A dz / m) y(j) = 0
        M[r][X(j)] = 1 + A * dz + kb * dz
        if j > 1:
            M[r][X(j - 1)] = -1
        else:
            b[r] += xin
        M[r][Y(j)] = -A * dz / m
        r = N + j - 1            # gas: G (y(j+1) - y(j)) - L ((1 + kb dz) x(j) - x(j-1)) = 0
        M[r][Y(j)] = -G
        if j < N:
            M[r][Y(j + 1)] = G
        else:
            b[r] -= G * yin
        M[r][X(j)] = -L * (1 + kb * dz)
        if j > 1:
            M[r][X(j - 1)] = L
        else:
            b[r] -= L * xin
    s = solve(M, b)
    return s[Y(1)], s[X(N)], kb * dz * sum(s[X(j)] for j in range(1, N + 1))


def contactor(G, L, m, kb, A, N, t, yin, xin, MW=78.11, march=None):
    yin = max(yin, 0.0)
    xin = max(xin, 0.0)
    if G == 0 or L <= 0:
        return dict(yout=yin, xout=xin, fr=0.0, fb=None, g=0.0, m=m, N=N)
    D = G * (yin - m * xin)
    Xcap = xin + D / L if D > 0 else xin
    B = yin
    m = max(m, 1e-20)
    N = min(math.trunc(N), 99)
    if march is None:
        yout, xout, Rb = segments(G, L, m, kb, A, N, t, yin, xin)
    else:                         # a step that cannot be worked out: one stage
        nin = max(L * xin + G * yin, 0.0)
        xout = nin / (L + G * m)
        yout = m * xout
        Rb = 0.0
    nin = L * xin + G * yin
    fb = Rb * L / nin if nin > 0 else 0.0
    xout = max(xout, 1e-20)
    capped = xout > Xcap
    if capped:
        xout = Xcap
    ybal = (G * yin + L * xin - L * xout) / G
    if kb == 0 and ybal <= B:
        yout = ybal
    elif capped:
        yout = B
        xout = (G * yin + L * xin - G * yout) / L
    yout = max(yout, 0.0)
    xout = max(xout, 0.0)
    if yin > yout:
        g, fr = G * (yin - yout) * MW, 0.0
    else:
        g, fr = 0.0, ((xin - xout) / xin if xin > xout else 0.0)
    return dict(yout=yout, xout=xout, fr=fr, fb=fb, g=g, m=m, N=N)


# ---------------------------------------------------------------- packed bed
HL, DL, DV, MW, K1, KMAX = 5.5e-3, 9.8e-6, 0.088, 78.11, 2.0, 20.0   # the fixture compound at 25 C


def klpacking(d, v, Dl):
    return 25.1 * (Dl / d) * (v * d / 0.01) ** 0.45 * (0.01 / Dl) ** 0.5


def kgpacking(d, e, G):
    Sc = (0.00018 / 0.0011) / 0.088
    Re = 29.0 * G * d / 0.00018
    return 1.1958 * G * Sc ** -0.666 * (Re / (1 - e)) ** -0.36 * 24000


def packedbed(flow, C, Qg, p, yin=0.0, T=25.0, mend=True):
    """flow L/s, C mg/L, Qg m3/s; p the parameter elements. Returns the
    values the tests hold."""
    Q = flow / 1000
    cair = (1 / 0.0224) * 273 / (T + 273)
    Ks = KMAX / K1
    r = min(p[15], 0.99)
    dp = p[3] or 1.0
    eps = p[5] or 0.5
    hold, depth = p[4], p[7]
    Qt = Q / (1 - r)
    D = p[14]
    A = 3.141592 * D * D / 4
    x0 = C / MW / 55555
    G = cair * Qg
    Lw = 1e6 * Q / 18
    L = 1e6 * Qt / 18
    m = 55555 * HL
    tc = hold * depth * A / Qt
    V = A * depth
    a = 6 * (1 - eps) / dp
    if p[12] > 0:
        E = 1.0 if p[12] >= 1 else 1 - math.exp(HL * p[10] * math.log(1 - p[12]) / 10 / 0.0055)
    else:
        v, K, _ = droplet(p[11], p[10], DV, DL, HL)
        E = 1 - math.exp(-K * (6 / p[11]) * (p[10] / v)) if p[11] > 0 and v > 0 else 0.0
    kl = klpacking(dp, 18 * L / A / 10000, DL)
    kg = kgpacking(dp, eps - hold, G / A / 10000)
    KL = 1 / (1 / (kg * 40.9 * HL) + 1 / kl)
    ka = p[9] or a * KL / hold
    X = p[13]
    kb = X * K1 / hold / 3600
    Sg = 18 * m * G / 1e6  # the air's moles at T
    Vmax = V * X * KMAX / 3600
    out = dict(E=E, ka=ka)
    zero = False
    if m * G / L < 1 and C > Ks:
        R = Qt - Q
        alpha = (1 - E) * (1 - Sg / Qt) * Q
        beta = Q + E * R + (1 - E) * R * Sg / Qt
        Cb = max(0.0, (alpha * C - Vmax) / beta)
        out['unitconc'] = Cb
        if Cb > 0.5 * Ks:
            zero = True
            Cmix = r * Cb + (1 - r) * C
            Csp = (1 - E) * Cmix
            fe = (Cmix * Qt * E + Csp * Sg) / (C * Q)
            fb = fbbed = Vmax / (C * Q)
            xin = Csp / MW / 55555
            xout = Cb / MW / 55555
            yout = max(0.0, yin + (L * (xin - xout) - Vmax / MW) / G)
            febed = (xin - xout) / xin
    if not zero:
        N = 75
        xin = x0
        Ns = []
        for k in range(1, 41):
            xprev = xin
            Ns.append(N)
            c = contactor(G, L, m, kb, ka, N, tc, yin, xin)
            yout, xout, febed, fbbed = c['yout'], c['xout'], c['fr'], c['fb']
            used = xin
            xmix = (1 - E) * (r * xout + (1 - r) * x0)
            if yin > yout and xout < x0:
                if k > 3: N = 25
                if k > 6: N = 10
                if k > 9: N = 5
            nin = G * yin + L * xin
            if nin > 0:
                phi = (nin * fbbed + G * yout + L * xout) / nin
                if phi > 10 or phi < 0.1:
                    if k > 5: N = 25
                    if k > 10: N = 10
            xin = 0.5 * xmix + 0.5 * xprev
        out['N'] = Ns
        if mend:
            # The recycle closed: the bed's inlet x with x = (1 - E) (r xout(x)
            # + (1 - r) x0), by bisection (the right side less x falls as x
            # grows).
            def miss(x):
                return (1 - E) * (r * contactor(G, L, m, kb, ka, N, tc, yin, x)['xout'] + (1 - r) * x0) - x
            lo, hi = 0.0, max(x0, 1e-30)
            while miss(hi) > 0:
                hi *= 2
            for _ in range(200):
                mid = 0.5 * (lo + hi)
                if miss(mid) > 0:
                    lo = mid
                else:
                    hi = mid
            xin = used = 0.5 * (lo + hi)
            c = contactor(G, L, m, kb, ka, N, tc, yin, xin)
            yout, xout, febed, fbbed = c['yout'], c['xout'], c['fr'], c['fb']
        stripped = max(0.0, G * (yout - yin) / (L * used)) if mend else febed
        rho = r / (1 - r)
        P = (fbbed + stripped) * (1 - E) + E
        sb = fbbed * (1 - E) / P if P > 0 else 0.0
        Ptot = (1 + rho) * P / (1 + rho * P)
        fb = Ptot * sb
        fe = Ptot - fb
    fg = (yin - yout) / yin if yin > 0 else 0.0
    xspray = r * xout + (1 - r) * x0 if mend else xin
    yexit = yout + E * L * xspray / G
    nrem = (G * yin + Lw * x0) - (G * yexit + Lw * xout)
    fmb = 0.0 if kb == 0 or G * yin + L * xin == 0 else nrem / (G * yin + Lw * x0)
    out.update(unitfe=fe, fb=fb, febed=febed, fbbed=fbbed, yexit=yexit, xout=xout, fg=fg, fmb=fmb,
               cout=MW * Lw * xout, e=MW * G * yexit, crem=(MW * G * yin + Q * C) * fmb, zero=zero,
               passed=MW * Lw * xout / (Q * C))
    return out


def show(name, d):
    print(name)
    for k, v in d.items():
        print("   ", k, repr(v))


if __name__ == "__main__":
    print("-- droplet")
    for d, h in [(0.0101, 1000), (0.051, 1000), (0.2, 10000), (0.2, 5), (0.005, 1000)]:
        v, K, _ = droplet(d, h, DV, DL, HL)
        print("   d", d, "h", h, "v", repr(v), "K", repr(K))
    print("   cap 0.2 over 5 cm", repr(980 * math.sqrt(2 * 5 / 980) / 2))
    print("-- contactor")
    show("stripping kb 0", contactor(2.0, 100.0, 300.0, 0.0, 0.01, 10, 100.0, 0.0, 1e-6))
    show("stripping kb 1e-3", contactor(2.0, 100.0, 300.0, 1e-3, 0.01, 10, 100.0, 0.0, 1e-6))
    show("lean gas kb 0", contactor(2.0, 100.0, 300.0, 0.0, 0.01, 10, 100.0, 1e-5, 1e-6))
    show("rich gas kb 0", contactor(2.0, 100.0, 300.0, 0.0, 0.01, 10, 100.0, 1e-3, 1e-7))
    show("rich gas kb 1e-3", contactor(2.0, 100.0, 300.0, 1e-3, 0.01, 10, 100.0, 1e-3, 1e-7))
    show("N 150", contactor(2.0, 100.0, 300.0, 1e-3, 0.01, 150, 100.0, 0.0, 1e-6))
    show("gas holding nothing", contactor(2.0, 100.0, 1e-20, 1e-3, 1.0, 30, 30.0, 0.0, 1e-6))
    for G in (1e-3, 1e-6, 1e-9):
        show("little gas %g" % G, contactor(G, 1000.0, 300.0, 0.0, 0.01, 10, 100.0, 0.0, 1e-6))
    print("-- packed bed")
    base = {3: 2.5, 4: 0.05, 5: 0.7, 7: 3.0, 9: 0.0, 10: 50.0, 11: 0.2, 12: 0.0, 13: 1.0, 14: 1.0, 15: 0.5}
    show("first order", packedbed(1.0, 10.0, 0.05, base))
    show("first order, inlet gas 1e-6", packedbed(1.0, 10.0, 0.05, base, yin=1e-6))
    show("spray 0.5, HL 0.0055, 10 cm", {'E': packedbed(1.0, 10.0, 0.05, {**base, 10: 10.0, 12: 0.5})['E']})
    show("zero order", packedbed(1.0, 100.0, 0.005, base))
    show("biomass 60", packedbed(1.0, 10.0, 0.05, {**base, 13: 60.0}))
    show("biomass 60, unmended", packedbed(1.0, 10.0, 0.05, {**base, 13: 60.0}, mend=False))
    show("spray loss 1", packedbed(1.0, 10.0, 0.05, {**base, 12: 1.0}))
    show("spray loss 1, unmended", packedbed(1.0, 10.0, 0.05, {**base, 12: 0.999999}, mend=False))
    show("rich inlet gas 1e-3 (water leaves richer)", packedbed(1.0, 10.0, 0.05, base, yin=1e-3))
    show("both phases lose: biomass 10, inlet gas 1e-3", {'N': packedbed(1.0, 10.0, 0.05, {**base, 13: 10.0}, yin=1e-3)['N']})
    for r, X, Qg in [(0.9, 0.0, 0.005), (0.99, 0.0, 0.005), (0.99, 1.0, 0.05)]:
        show("recycle %g, biomass %g, air %g" % (r, X, Qg), packedbed(1.0, 10.0, Qg, {**base, 13: X, 15: r}))
    show("zero-order test with biomass 60 (bed effluent below 0 from the balance)",
         packedbed(1.0, 100.0, 0.005, {**base, 13: 60.0}))
