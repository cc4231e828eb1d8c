#!/usr/bin/env python3
"""Independent working of the storage tank, the surface impoundment and the
area-source dispersion for the cases of storagetank_test.cpp,
impoundment_test.cpp and dispersion_test.cpp, from the published equations
(fixed-roof working and breathing losses, first-order surface depletion,
Monod fate, Briggs urban sigma-z strips). The compound is the treatment
fixture's (benzene's values at 25 C). Run it to print the values the tests
hold."""
import math

from mixedfate_reference import kgsurface, klmodel6, monod

HL = 5.5e-3
VP = 95.2
MW = 78.11
DL = 9.8e-6
DV = 0.088
LOGKOW = 2.13
KMAX = 20.0
K1 = 2.0
WIND = 335.3
PSIA = 14.7


def oilsplit(fo, K):
    R = fo * K / (1 - fo)
    phi = R / (R + 1)
    return phi, (1 - phi) / (1 - fo)


def tank(C, Q, Aopen=0.0, M=0.0, MWliq=18.0, t=0.0, Fp=1.0, D=10.0, Hv=2.0, dT=10.0, d=5.0, oil=0.0, Kp=0.0,
         vp=VP, hl=HL):
    """The storage tank at 25 C: C mg/L, Q m3/s; returns the listed values."""
    M = M or 1.0
    Kp = Kp or 1.0
    if MWliq <= 0:
        MWliq = 18.0
    dTF = abs(1.8 * dT)
    A = 3.141592 * D * D / 4
    V = A * d
    fo = oil / 100
    K = 10 ** LOGKOW
    phi, a = oilsplit(fo, K) if fo > 0 else (0.0, 1.0)
    if t == 0:
        t = V / Q / 86400
    W = 365 * C * V * M / t if t > 0 else 0.0
    if d == 0:
        W = C * M * Q * 86400 * 365
    pure = vp * PSIA / 760
    if fo == 0 or MWliq == 18:
        p = min(a * C * hl * PSIA / MW, pure)
    else:
        coil = min(C * phi / fo, 1e6)
        # the oil share taken once, in the oil's concentration
        x = (coil / MW) / ((1e6 - coil) / MWliq + coil / MW)
        p = min(x * pure, pure)
    out = dict(t=t, W=W, p_atm=p / PSIA, phi=phi)
    Kn = fw = fb = fs = 0.0
    if Aopen > 0:
        Aopen = min(Aopen, A)
        dd = d if d != 0 else 0.3
        kg = kgsurface(WIND, 100 * D, DV, 2)
        kl = klmodel6(WIND, D / dd, DL)
        KL = 1 / (1 / kl + 1 / (kg * 55555 * a * hl))
        if t == 0:
            t = A * dd / Q / 86400
            out['t'] = t
        fs = 1 - math.exp(-0.18 * KL * t * 86400 / dd * Aopen / A)
        fe = fs
        out.update(kg=kg, kl=kl, KL=KL)
    else:
        if d != 0:
            Vgal = V * 1000 / 3.785
            N = 365 / t
            Kn = 1 if N <= 36 else (180 + N) / (6 * N)
            Lw = 1.09e-8 * MW * p * Vgal * Kn * Kp
            rw = Lw * 1e6 / (C * V * M) if C > 0 else 0
            fw = rw / (rw + 1)
        Dft = 3.28 * D
        c = 1 if Dft > 30 else max(0.0771 * Dft - 0.0013 * Dft ** 2 - 0.1334, 0)
        pb = min(p, 0.999 * PSIA)
        Lb = 0.0000102 * MW * (pb / (PSIA - pb)) ** 0.68 * Dft ** 1.73
        Eb = c * Fp * dTF ** 0.5 * (3.28 * Hv) ** 0.51 * Lb
        rb = Eb * 1e6 / W if W > 0 else 0
        fb = rb / (rb + 1)
        fe = fb + (1 - fb) * fw
    fe = min(M * fe, 1)
    out.update(Kn=Kn, fw=fw, fb=fb, fs=fs, unitfe=fe, r192=C * (1 - fe))
    return out


TANK = {
    # 20 mg/L in 0.5 L/s, a closed tank 10 m across, 5 m deep
    'closed': dict(C=20.0, Q=0.0005),
    'closed_m2': dict(C=20.0, Q=0.0005, M=2.0),
    'closed_level': dict(C=20.0, Q=0.0005, d=0.0),
    'closed_small': dict(C=20.0, Q=0.0005, D=0.3),
    'closed_oily': dict(C=20.0, Q=0.0005, oil=1.0, MWliq=100.0),
    'closed_oil_capped': dict(C=50000.0, Q=0.0005, oil=1.0, MWliq=100.0),
    'closed_boiling': dict(C=10000.0, Q=0.0005, vp=1500.0, hl=0.1),
    'open': dict(C=20.0, Q=0.0005, Aopen=20.0),
    'open_whole': dict(C=20.0, Q=0.0005, Aopen=3.141592 * 25),
    'open_no_depth': dict(C=20.0, Q=0.0005, Aopen=20.0, d=0.0),
}


def impoundment(C, Q, L=50.0, D=2.0, W=20.0, X=0.5, mix=0, months=0.0, rb=0.0, khyd=0.0, F=0.0, sorb=0.0):
    """The surface impoundment at 25 C, completely mixed unless mix = 1 or
    a holding time is given; F is the settled and diverted share."""
    A = W * L
    V = D * A
    de = math.sqrt(4 * A / 3.14)
    if months > 0:
        mix = 1
        t = months * 365.25 / 12 * 24
        Q = V / t / 3600
    else:
        t = V / Q / 3600
    f = de / D
    kg = kgsurface(WIND, 100 * de, DV, 2)
    kl = klmodel6(WIND, f, DL)
    H = HL
    KL = 1 / (1 / kl + 1 / (kg * 55555 * H))
    ks = 0.18 * KL / D * 3600
    kh = 3600 * khyd
    k = ks + kh
    Cu, fbio, fe, _, _ = monod((1 - F) * C, X, KMAX, k, 0, 0, t, 1 if mix == 1 else 0, 0, 0, KMAX / K1)
    fh = fe * kh / k
    fe = fe * ks / k
    fh, fe, fbio = fh * (1 - F), fe * (1 - F), fbio * (1 - F)
    fbio += fh
    return dict(t=t, Q=Q, kg=kg, kl=kl, KL=KL, fe=fe, fbio=fbio, fh=fh, r192=(1 - fe - fbio - F) * C,
                e=fe * C * V / t / 3600, cin=C * V / t / 3600)


IMPOUNDMENT = {
    # 5 mg/L in 10 L/s through a pond 50 m x 20 m x 2 m, 0.5 g/L biomass
    'flow': dict(C=5.0, Q=0.01),
    'hydrolysis': dict(C=5.0, Q=0.01, khyd=1e-5),
    # 3 of the 4 L/s diverted, 30 % sorbed, 10 % in oil: F = 0.075 + 0.3 + 0.75 x 0.6
    'settled': dict(C=5.0, Q=0.004, khyd=1e-5, F=0.825),
    'months': dict(C=5.0, Q=0.01, L=50.0, W=10.0, D=2.0, months=6.0),
}


def areadispersion(x, x0, cls, q, u):
    if u == 0 or cls == 0 or q == 0 or x == 0:
        return 0.0
    a, b, p = (0.24, 0.001, 0.5) if cls < 3 else (0.2, 0, 1) if cls == 3 else (0.14, 0.0003, -0.5) if cls == 4 else (
        0.08, 0.0015, -0.5)
    c = 0.0
    for i in range(1, 21):
        s = x0 + i * x / 20
        c += (q * x / 20) / (2 * a * s * (1 + b * s) ** p) / u
    return c


if __name__ == '__main__':
    for name, args in TANK.items():
        print(f'tank {name}:', ', '.join(f'{k} {v:.10g}' for k, v in tank(**args).items()))
    for name, args in IMPOUNDMENT.items():
        print(f'impoundment {name}:', ', '.join(f'{k} {v:.10g}' for k, v in impoundment(**args).items()))
    print(f'area class 4: {areadispersion(100, 0, 4, 1e-6, 4):.10g}')
    print(f'area class 3: {areadispersion(100, 0, 3, 1e-6, 4):.10g}')
    print(f'area class 1: {areadispersion(250, 10, 1, 2e-6, 3):.10g}')
    print(f'area class 6: {areadispersion(250, 0, 6, 2e-6, 3):.10g}')
