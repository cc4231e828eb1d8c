#!/usr/bin/env python3
"""Independent working of the mixed-unit fate (Monod balance), the agitated
surface coefficient and the oily mix tank for the cases of mixedfate_test.cpp
and oilymixtank_test.cpp, from the published equations. Run it to print the
values the tests hold."""
import math

PI = 3.141592


# ---- Monod fate -------------------------------------------------------------
def monod(C0, X, Kmax, k, S, G, tau, mode, Kp, source, Ks):
    """Returns (C, fbio, fe, X, G)."""
    if mode == 0:
        if tau == 0:
            return C0, 0.0, 0.0, X, G
        a = 1 / tau + k
        b = X * Kmax + Ks * a - C0 / tau
        c = -Ks * C0 / tau
        C = (math.sqrt(b * b - 4 * a * c) - b) / 2 / a
        kbio = 0 if Ks == 0 or Kmax == 0 else X * Kmax / (C + Ks)
        total = kbio + 1 / tau + k
        return C, kbio / total, k / total, X, G
    t, n, Cw, removed, dt = 0.0, 0, C0, 0.0, 0.0
    fd = 1 / ((S / 1000 + X) * Kp + 1)
    fed = source > 0
    while n < 1000 and (Cw > 1e-28 or fed) and t < tau:
        n += 1
        if G > 0:
            dC = dt * Kmax * X
            X += dC / 2000
            G -= dC
        fd = 1 / ((S / 1000 + X) * Kp + 1)
        r = fd * (X * Kmax / (fd * Cw + Ks) + k)
        if r > 0:
            dt = 0.01 / (r * fd)
        else:
            r = 0
        if dt > tau - t:
            dt = tau - t
        E = math.exp(-r * dt)
        if r > 0:
            removed += (1 - E) * fd * Cw * k / r
        Cw = Cw * E + dt * source
        t += dt
    if fed and t < tau:
        Cw += (tau - t) * source      # added where the walk did not reach
    C = fd * Cw
    entered = C0 + (source * tau if fed else 0.0)
    if entered == 0:
        return C, 0.0, 0.0, X, G
    # Fractions of all that entered; the sorbed remainder (1 - fd) Cw is
    # held, not biodegraded.
    return C, (entered - removed - Cw) / entered, (removed / entered if k > 0 else 0.0), X, G


def sorbedshare(C0, X, Kmax, k, S, G, tau, mode, Kp, source, Ks):
    """The share of the load held sorbed at the end of a plug-flow walk."""
    if mode == 0 or C0 == 0:
        return 0.0
    C, fbio, fe, X, G = monod(C0, X, Kmax, k, S, G, tau, mode, Kp, source, Ks)
    fd = 1 / ((S / 1000 + X) * Kp + 1)
    return (1 - fd) * (C / fd) / (C0 + (source * tau if source > 0 else 0.0))


# ---- surface correlations ---------------------------------------------------
def ustar(U):
    return U * (6.1 + 0.0063 * U) ** 0.5 / 100


def kgsurface(U, d, Dv, model):
    if U < 0 or Dv == 0:
        return 1e-20
    if model == 2:
        if d == 0:
            return 1e-20
        sc = (0.000181 / 0.0012) / Dv
        kg = 0.00409 * 0.00482 * (U / 100) ** 0.78 * sc ** -0.67 * (d / 100) ** -0.11
    elif model == 3:
        kg = (0.000462 * ustar(U) * (0.15 / Dv) ** -0.67 + 0.001) * 100 / 24300
    return kg if kg != 0 else 0.1 / 24300


def klmodel6(U, FD, Dl):
    if FD <= 0 or U < 0 or Dl == 0:
        return 1e-20
    f = (Dl / 8.5e-6) ** 0.66666
    if U < 325:
        kl = 2.78e-6 * f
    elif FD > 51.11:
        kl = 2.611e-7 * U * U / 10000 * f
    elif FD > 13.999:
        kl = (2.605e-9 * FD + 1.277e-7) * U * U / 10000 * f
    else:
        us = ustar(U)
        kk = 3.41e-5 * us if us > 30 else 0.0144 * (us / 100) ** 2.2
        kl = 1e-6 + kk * (0.01 / Dl) ** -0.5
    return kl * 5.5555


def agitatedkg(U, Dcm, Dv, P, eta, a, A):
    if a == 0:
        a = A
    if eta < 0.01:
        eta = 0.83
    Dft = Dcm / 0.3048 / 100
    x = 304.8 * 0.3048 * eta * P / a if a else 0
    f = 1 + 0.0586 * x ** 1.75 * Dft
    return f * 240 * kgsurface(U, 100 * 2 * math.sqrt(A / PI), Dv, 2), eta, a


def aeratortransfer(U, Dv, eta, a):
    if eta < 0.01:
        eta = 0.83
    if a < 0.1:
        a = 0.1
    r = math.sqrt(a) / PI / 2
    t = 2 * math.sqrt(2 * r / 9.8)
    u = 400 * r / t
    n = t * 13.8 * 600 / a
    return n * 240 * kgsurface(U + u, 0, Dv, 3), eta, a


def agitated(U, T, Dcm, rpm, dimp, Dv, P, eta, alpha, a, N, Dl, H, A, gasphase=0):
    if alpha < 0.01:
        alpha = 0.83
    if eta < 0.01:
        eta = 0.83
    Deq = 2 * math.sqrt(A / PI)
    FD = 100 * Deq / Dcm
    Aag = min(N * a, A)   # at most the whole surface
    klq = klmodel6(U, FD, Dl)
    kgq = kgsurface(U, 100 * Deq, Dv, 2)
    w = 360 * rpm / 57.3 / 60
    if w == 0:
        w = 125.65445026178011
    if dimp == 0:
        dimp = 60
    Re = dimp ** 2 * 0.001185 * w / 0.000178
    Fr = dimp * w ** 2 / 32.17 / 30.5
    Np = 32.17 * 550 * P * eta / (62.37 * w ** 3 * (dimp / 30.5) ** 5)
    Sc = (0.000178 / 0.001185) / Dv if Dv else 0
    kga = 0.00409 * 29 * Dv * 1.35e-7 * Re ** 1.42 * Np ** 0.4 * Sc ** 0.5 * Fr ** -0.21 / dimp
    r300, eta, a = agitatedkg(U, Dcm, Dv, P, eta, a, A)
    r301, eta, a = aeratortransfer(U, Dv, eta, a)
    if gasphase == 1:
        kga = r300 / 240
    elif gasphase == 2:
        kga = r301 / 240
    kla = 0.00822 * 3 * P * 1.024 ** (T - 20) * alpha * 18 * (Dl / 0.000024) ** 0.5 / (a * 10.764) / 0.18
    if kla > 0 and H > 0 and kga > 0:
        Ka = 0.18 / (1 / kla + 1 / (kga * H))
    else:
        Aag, Ka = 0, 0
    if H == 0:
        H = 1e-15
    Kq = 0.18 / (1 / klq + 1 / (kgq * H)) if klq > 0 else 0
    K = (Aag * Ka + (A - Aag) * Kq) / A
    return dict(K=K, Ka=Ka, Kq=Kq, kga=kga, kla=kla, kgq=kgq, klq=klq, r300=r300, r301=r301, a=a, w=w)


AGITATED = dict(U=335.3, T=25.0, Dcm=300.0, rpm=1200.0, dimp=60.0, Dv=0.088, P=10.0, eta=0.83, alpha=0.83,
                a=50.0, N=2, Dl=9.8e-6, H=305.5525, A=400.0)

MONOD = {
    'mixed_nobiomass': dict(C0=10, X=0, Kmax=20, k=0.5, S=0, G=0, tau=2, mode=0, Kp=0, source=0, Ks=10),
    'mixed_root': dict(C0=1, X=1, Kmax=1, k=0, S=0, G=0, tau=1, mode=0, Kp=0, source=0, Ks=1),
    'plug_first_order': dict(C0=10, X=0, Kmax=0, k=0.5, S=0, G=0, tau=2, mode=1, Kp=0, source=0, Ks=1),
    'plug_bound': dict(C0=10, X=0, Kmax=0, k=1, S=0, G=0, tau=20, mode=1, Kp=0, source=0, Ks=1),
    'plug_half_dissolved': dict(C0=10, X=0, Kmax=0, k=0.5, S=1000, G=0, tau=2, mode=1, Kp=1, source=0, Ks=1),
    'plug_growth': dict(C0=10, X=0.1, Kmax=20, k=0.1, S=0, G=50, tau=5, mode=1, Kp=0.2, source=0.3, Ks=10),
    'plug_source_only': dict(C0=0, X=0, Kmax=0, k=0.5, S=0, G=0, tau=2, mode=1, Kp=0, source=3, Ks=1),
    'plug_source_bound': dict(C0=10, X=0, Kmax=0, k=1, S=0, G=0, tau=20, mode=1, Kp=0, source=0.5, Ks=1),
}

# The oily mix tank: 10 m x 5 m x 2 m, 10 L/s with 0.1 g/s of the
# treatment-fixture compound (HL 5.5e-3, log Kow 2.13, Dv 0.088, Dl 9.8e-6,
# Kmax 20 at 25 C), oil 10 g/s (fo 0.001), two 10-hp aerators over 20 m2
# each, 0.05 m3/s of air, open, completely mixed.
OILY = dict(L=10.0, W=5.0, D=2.0, a=20.0, N=2, P=10.0, dimp=60.0, rpm=1200.0, eta=0.83, alpha=0.83,
            mode=0, air=0.05, ce=0.0, cover=0.0, T=25.0, flow=10.0, cin=0.1, oil=10.0)


def oilymixtank(**over):
    p = dict(OILY, **over)
    HL, Dv, Dl, logkow, Kmax = 5.5e-3, 0.088, 9.8e-6, 2.13, 20.0
    Q = p['flow'] / 1000
    C0 = p['cin'] / p['flow'] * 1000
    A = p['L'] * p['W']
    Dcm = 100 * p['D']
    fo = p['oil'] / p['flow'] / 1000
    K = 10 ** logkow
    if fo <= 0.95:
        R = fo * K / (1 - fo)
        phi = R / (R + 1)
        a = (1 - phi) / (1 - fo)
    else:
        R5 = 0.95 * K / 0.05
        a = (1 - R5 / (R5 + 1)) / 0.05
    hl = a * HL
    Qa = 3600000 * p['air']
    QL = 3600000 * Q
    eta = max(p['eta'], 0.01)
    ag = agitated(335.3, p['T'], Dcm, p['rpm'], p['dimp'], Dv, p['P'], eta, p['alpha'], p['a'], p['N'], Dl,
                  55555 * hl, A)
    cair = (1 / 0.0224) * 273 / (p['T'] + 273)
    V = 10 * A * Dcm
    tau = V / QL
    ks = 360000 * ag['K'] / Dcm
    kd = hl * Qa * cair / V
    k = kd + ks
    Kp = 10 ** (0.67 * logkow - 2.61)
    C, fbio, fe, _, _ = monod(C0, 0, Kmax, k, 0, 0, tau, p['mode'], Kp, 0, 10)
    fdiff = fe * kd / k
    fsurf = fe * ks / k
    return dict(a=a, hl_yx=55555 * hl, K=ag['K'], C=C, fbio=fbio, fe=fdiff + fsurf, fsurf=fsurf, fdiff=fdiff,
                r179=60 / (kd + ks), tau=tau)


if __name__ == '__main__':
    for name, args in MONOD.items():
        C, fbio, fe, X, G = monod(**args)
        print(f'{name}: C {C:.12g} fbio {fbio:.12g} fe {fe:.12g} X {X:.12g} G {G:.12g} '
              f'sorbed {sorbedshare(**args):.12g}')
    r = agitated(**AGITATED)
    print('agitated:', ', '.join(f'{k} {v:.12g}' for k, v in r.items()))
    for phase in (1, 2):
        print(f'agitated gas phase {phase}: K {agitated(**AGITATED, gasphase=phase)["K"]:.12g}')
    print('agitated rpm 0:', agitated(**dict(AGITATED, rpm=0))['K'])
    print('agitated 10 x 50 m2 on 400 m2:', agitated(**dict(AGITATED, N=10))['K'])
    print('agitated a 0.05:', ', '.join(f'{k} {v:.12g}' for k, v in agitated(**dict(AGITATED, a=0.05)).items()))
    print('oily:', ', '.join(f'{k} {v:.12g}' for k, v in oilymixtank().items()))
    print('oily fo 0.97:', ', '.join(f'{k} {v:.12g}' for k, v in oilymixtank(oil=9700.0).items()))
