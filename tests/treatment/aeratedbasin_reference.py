#!/usr/bin/env python3
"""Independent working of the aerated basin and the stripping-rate
explanation for the cases of aeratedbasin_test.cpp and
strippingreport_test.cpp, from the published equations (the agitated surface
and the Monod fate come from mixedfate_reference.py beside this file). Run it
to print the values the tests hold."""
import math

from mixedfate_reference import agitated, monod

U = 335.3                      # wind, cm/s
HL, DV, DL, LOGKOW, KMAX, KS, MW = 5.5e-3, 0.088, 9.8e-6, 2.13, 20.0, 10.0, 78.11

# The basin of the cases: type 28, 20 m x 10 m x 3 m, 50 L/s carrying 0.5 g/s
# (10 mg/L) at 25 C, two 10-hp aerators each agitating 50 m2 (impeller 60 cm,
# 1200 rpm, efficiency and correction 0.83), 0.05 m3/s of diffused air, 2 g/L
# of biomass, open, completely mixed, 1 m3/s of pumping per aerator.
BASIN = dict(type=28, L=20.0, W=10.0, D=3.0, a=50.0, N=2, P=10.0, dimp=60.0, rpm=1200.0, eta=0.83, alpha=0.83,
             mode=0, rate=0.0, air=0.05, X=2.0, cover=0.0, pump=1.0, T=25.0, flow=50.0, cin=0.5, fs=0.0,
             risingair=None, logkow=LOGKOW)


def basin(**over):
    p = dict(BASIN, **over)
    Q = p['flow'] / 1000
    C0 = p['cin'] / p['flow'] * 1000
    A = p['L'] * p['W']
    D = p['D']
    Dcm = 100 * D
    QL = 3600000 * Q
    V = 1000 * A * D
    tau0 = V / QL
    H = 55555 * HL
    if p['risingair']:
        f6, f7 = p['risingair']
        At = f6 * A
        As = (f6 + f7) * A
        n = max(1, math.floor(At / 23))
        ag = agitated(U, p['T'], Dcm, 1200, 60, DV, 15, 0.85, 0.86, As / n, n, DL, H, As)
        kg = f6
    else:
        As = A
        n = p['N']
        ag = agitated(U, p['T'], Dcm, p['rpm'], p['dimp'], DV, p['P'], max(p['eta'], 0.01), p['alpha'], p['a'],
                      p['N'], DL, H, A)
        kg = p['N'] * p['a'] / A
    K = ag['K']
    cair = (1 / 0.0224) * 273 / (p['T'] + 273)
    Vs = 1000 * As * D
    # The whole basin holds the water and its biomass; a submerged-aeration
    # basin strips under its turbulent surface only, so its stripping rates
    # over the volume Vs count for the basin as the share Vs / V.
    tau = tau0
    share = Vs / V
    Qp = p['N'] * p['pump']
    tp = Vs / Qp / 1000 / 60 if Qp > 0 else 0
    covered = p['cover'] != 0
    if covered and p['cover'] == 1:
        K = 1e-20
    ks = 360000 * K / Dcm
    if covered and p['cover'] not in (0, 1) and p['cover'] > 0:
        kv = HL * A * 3600000 * p['cover'] * cair / Vs
        ks = min(ks, kv)
    kl_used = 0.0 if covered and p['cover'] == 1 else ks * Dcm / 360000
    ks *= share
    Kp = 10 ** (0.67 * p['logkow'] - 2.61)
    walksorbs = p['mode'] != 0 and Kp * p['X'] > 0
    fs = p['fs']
    ksorb = 1000 if 1 - fs < 0.001 else fs / ((1 - fs) * tau)
    if walksorbs:
        ksorb = 0
    kd = HL * 3600000 * p['air'] * cair / V
    k = kd + ksorb + ks
    C, fbio, fe, X, G = monod(C0, p['X'], KMAX, k, 0, 0, tau, p['mode'], Kp, 0, KS)
    fsorb = fe * ksorb / k
    if walksorbs:
        fdis = 1 / (p['X'] * Kp + 1)
        fsorb = (1 - fdis) * (C / fdis) / C0
    fdiff = fe * kd / k
    fsurf = fe * ks / k
    r179 = 60 / (kd + ks)
    return dict(K=K, kl_used=kl_used, Ka=ag['Ka'], kg=kg, tau=tau, ks=ks, kd=kd, ksorb=ksorb, C=C, fbio=fbio, fe=fdiff + fsurf,
                fsurf=fsurf, fdiff=fdiff, fsorb=fsorb, r179=r179, tp=tp,
                r182=0.693 * r179 / tp / 5 if tp > 0 else 0, n=n, Kp=Kp)


def biomassrate(rate, T, Xs, Bin, Q, DS, tau, Y=0.5, halfsat=10.0, conv=None):
    """Returns (rate after the temperature factor, Xg mg/L, Pb mg/hr, fconv)."""
    S0 = DS / Q
    rate = rate * 1.046 ** (T - 25)
    Xt0 = Bin / Q + 1000 * Xs
    fconv = 0.0
    if conv is not None:
        fconv = conv
        S0 = (1 - conv) * S0
    S, i, step, Xg = 0.9 * S0, 1, 0.05, 0.0
    while True:
        Xg = Y * (S0 - S)
        r = S * (Xg + Xt0) * rate / 1000 / (S + halfsat)
        if not r > 0:
            break
        tn = (S0 - S) / r
        S = S * (1 - step) if tn < tau else S * (1 + 0.1 * step)
        i += 1
        if i > 20:
            step = 0.01
        if i > 40:
            step = 0.001
        if not i < 50:
            break
    return rate, Xg, 3600000 * Q * Xg, fconv


# The stripping-rate explanation: a type-28 basin of 30 m x 20 m x 4 m with
# 100 L/s, 0.02 m3/s of submerged air, two 10-hp aerators over 50 m2 each.
STRIP = dict(L=30.0, W=20.0, D=4.0, a=50.0, N=2, P=10.0, air=0.02, flow=100.0, T=25.0, cover=0.0)


def stripping(**over):
    p = dict(STRIP, **over)
    A = p['L'] * p['W']
    h = 100 * p['D']
    ag = agitated(U, p['T'], h, 1200, 60, DV, p['P'], 0.83, 0.83, p['a'], p['N'], DL, 55555 * HL, A)
    K = ag['K']
    ca = (1 / 0.0224) * 273 / (p['T'] + 273)
    V = 10 * A * h
    Qh = p['flow'] * 3600
    ks = 3600 * 100 * K / h
    if p['cover'] > 0 and p['cover'] != 1:
        ks = min(ks, A * 3600 * 1000 * p['cover'] * HL * ca / V)
    kb = 1000 * 3600 * p['air'] * HL * ca / V
    return dict(K=K, ks=ks, kb=kb, tau=V / Qh, V=V, total=ks + kb, timeconst=60 / (ks + kb))


if __name__ == '__main__':
    cases = {
        'base': {},
        'sorbed 0.9995': dict(fs=0.5 + 0.4000000059604645 + 0.0995),
        'rising air 10 m2': dict(type=30, L=10.0, W=10.0, risingair=(0.1, 0.2), pump=0.0),
        'plug flow': dict(mode=1),
        'plug sorbing': dict(mode=1, X=0.5, logkow=4.0, N=0, air=0.0, flow=500.0, cin=5.0),
        'cover swept': dict(cover=1e-4),
        'cover closed': dict(cover=1),
    }
    for name, over in cases.items():
        print(f'{name}:', ', '.join(f'{k} {v:.12g}' for k, v in basin(**over).items()))
    print('biomassrate:', biomassrate(10, 20, 2, 0.01, 0.05, 2.0, 3.3333333333333335))
    print('biomassrate converted:', biomassrate(10, 20, 2, 0.01, 0.05, 2.0, 3.3333333333333335, Y=0.6, halfsat=25,
                                                conv=0.2))
    print('stripping:', stripping())
    print('stripping sweep:', stripping(cover=0.001))
