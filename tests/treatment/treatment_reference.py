#!/usr/bin/env python3
"""Independent working of the open quiescent surface for the cases of
opensurface_test.cpp, straight from the model's equations (not from the
program's code). Run it to print the expected values the tests hold.

Conventions: coefficients in gmol/(cm2 s); a liquid-side value x 0.18 is m/s;
Henry's law in y/x is 55555 x HL; molar density of air (1/0.0224) 273/(T+273).
"""
import math

# The fixture compound at 25 C (no temperature correction applies at 25 C).
HL = 5.5e-3       # atm-m3/mol
VP = 95.2         # mmHg
DV = 0.088        # cm2/s
LOGKOW = 2.13
K1 = 2.0          # L/g-h
KMAX = 20.0       # mg/g-h
WIND = 335.3      # cm/s

# The fixture unit.
BASE = dict(T=25.0, kl=1e-5, length=20.0, width=5.0, depth=1.0, vent=0.01, oilpct=0.0,
            film=0.1, oilmw=282.0, oilrho=0.0, X=0.1, count=1, ce=0.9, sweep=0.0, mode=0,
            flow=10.0, cin=0.1, oil=0.0, solids=0.0, sludge=0.0, calcmode=0, k1=K1)


def kgsurface3(U, Dv):
    ustar = U * (6.1 + 0.0063 * U) ** 0.5 / 100
    sc = 0.15 / Dv
    return (0.000462 * ustar * sc ** -0.67 + 0.001) * 100 / 24300


def oilsplit(fo, K):
    """Oil share phi and aqueous factor a for oil fraction fo."""
    if fo <= 0.95:
        R = fo * K / (1 - fo)
        phi = R / (R + 1)
        return phi, (1 - phi) / (1 - fo)
    if fo < 1:
        R = fo * K / (1 - fo)
        phi = R / (R + 1)
    else:
        phi = 1.0
    R5 = 0.95 * K / 0.05
    return phi, (1 - R5 / (R5 + 1)) / 0.05


def opensurface(**over):
    p = dict(BASE, **over)
    n = p['count'] if p['count'] > 0 else 1
    Q = p['flow'] / 1000
    C = p['cin'] / p['flow'] * 1000
    A = n * p['length'] * p['width']
    V = p['depth'] * A
    gsweep = p['length'] * p['width'] * p['sweep']
    K = 10 ** LOGKOW
    if p['calcmode'] == 2:
        fo = p['oilpct'] / 100
    else:
        fo = (0.2 * p['sludge'] + p['oil'] + 0.2 * p['solids']) / p['flow'] / 1000
    phi, a = oilsplit(fo, K)
    kg = kgsurface3(WIND, DV)
    kl = p['kl'] / 0.18
    if kl == 0:
        kl = kg = 1e-20
    H = a * HL
    hlprinted = 55555 * H
    if H < 1e-15:
        H = 1e-14
    KL = 0.18 / (1 / kl + 1 / (55555 * H * kg))
    cair = (1 / 0.0224) * 273 / (p['T'] + 273)
    rho = p['oilrho'] if p['oilrho'] != 0 else 0.7
    Es = (1 - p['film']) * A * KL / Q
    Kog = (VP / 760) * (0.0012 / 28.8) * p['oilmw'] / rho
    Eo = 240 * kg * Kog * A * p['film'] * K / Q
    Ev = n * p['vent'] * H * cair / Q
    Ew = n * gsweep * H * cair / Q
    if p['k1'] > 0:
        kb = p['X'] * KMAX / (KMAX / p['k1'] + C)
        Eb = kb / 3600 * V / Q
    else:
        Eb = 0.0
    if p['mode'] == 1:
        ce = p['ce']
        if Es == 0:
            Es = 1e-20
        fv = 1 - math.exp(-Ev)
        fcap = 1 - math.exp(-Ew)
        # The sweep air caps what strips (surface and oil film), not what
        # the biomass degrades.
        S = Eb + Eo + Es
        kin = (1 - math.exp(-S)) * (1 - fv) / S
        fb = Eb * kin
        stripped = min(fcap * (1 - fv), (Es + Eo) * kin)
        fs, fo_ = Es / (Es + Eo) * stripped, Eo / (Es + Eo) * stripped
    else:
        ce = 0.0
        S = Eb + Eo + Ev + Es
        ftot = 1 - math.exp(-S) if S else 0
        share = (lambda E: E * ftot / S) if S else (lambda E: 0.0)
        fs, fv, fo_, fb = share(Es), share(Ev), share(Eo), share(Eb)
    fe = fo_ + fv + fs
    L = p['cin']
    return dict(A=A, diameter=math.sqrt(4 * A / 3.14), tau_h=V / Q / 3600, hl_yx=hlprinted,
                H=H, phi=phi, kg=kg, kl=kl, KL=KL, fs=fs, fv=fv, foil=fo_, fb=fb, fe=fe,
                eunit=(1 - ce) * fe * L, econtrol=ce * fe * L, unitfe_after=(1 - ce) * fe,
                cout=(1 - fe - fb) * L, crem=fb * L, Ew=Ew, Ev=Ev, Es=Es, Eo=Eo, Eb=Eb,
                gsweep=gsweep)


CASES = {
    'base': {},
    'type22_three': dict(count=3),
    'kl_zero': dict(kl=0.0),
    'imported_oil5': dict(calcmode=2, oilpct=5.0, oil=2.0),
    'swept_09': dict(mode=1, sweep=1e-3),
    'swept_small_sweep': dict(mode=1, sweep=1e-6, vent=0.001),
    'swept_no_sweep': dict(mode=1, sweep=0.0, vent=0.001),
    'k1_zero': dict(k1=0.0),
}

if __name__ == '__main__':
    for name, over in CASES.items():
        r = opensurface(**over)
        print(name)
        for k, v in r.items():
            print(f'  {k:13s} {v:.10g}')
