#!/usr/bin/env python3
"""Independent working of the floating-roof tank and container loading for
the cases of floatingroof_test.cpp and containerloading_test.cpp, from the
published floating-roof tank and loading-loss equations as the models apply
them (pounds, psia, Rankine), not from the program's code. Run it to print
the expected values the tests hold.

The compound is the treatment fixture's benzene at 25 C: HL 5.5e-3
atm-m3/mol, VP 95.2 mmHg, MW 78.11, log Kow 2.13; wind 335.3 cm/s.
"""
import math

HL = 5.5e-3
VP = 95.2
MW = 78.11
KOW = 10 ** 2.13
WIND = 335.3


def water_vp_atm(T):
    return math.exp((0.00393673 - 1 / (T + 273.16)) / 0.0001841304) / 760


def oilsplit(fo):
    R = fo * KOW / (1 - fo)
    phi = R / (R + 1)
    return phi, (1 - phi) / (1 - fo)


def stored_p(C, fo, mwliq, hl=HL, vp=VP, mw=MW, above95=False):
    """Partial pressure (psia), mole fraction in oil, aqueous flag."""
    mwliq = max(mwliq, 18)
    pure = vp * 14.7 / 760
    phi, a = oilsplit(fo) if fo else (0.0, 1.0)
    if fo == 0 or mwliq == 18:
        return min(a * C * hl * 14.7 / mw, pure), 0.0, True
    coil = C / fo if (above95 and fo > 0.95) else C * phi / fo
    coil = min(max(coil, 0), 1e6)
    x = (coil / mw) / ((1e6 - coil) / mwliq + coil / mw)
    x = min(max(x, 0), 1)
    return x * pure, x, False


BASE = dict(D=10, H=40, hliq=8, roof=0, R=0, Kc=1, S1=0, S2=0, Fc=1, Cs=0.0015, Nc=0, KRa=5.8, KRb=0.3,
            FF=50, nw=2.1, mwliq=18, C=100, Q=0.005, fo=0.0, spare=False, T=25, vp=VP)


def floatingroof(**over):
    p = dict(BASE, **over)
    D, Q, C = p['D'], p['Q'], p['C']
    Dft = 3.28 * D
    v = 0 if p['roof'] == 1 else 10 * WIND / 447
    Wlb = C * Q * 3600 * 24 * 365.25 / 453.59
    section = 3.141592 * (D / 2) ** 2
    Rest = Q / section * 3.2808 * 3600 * 24 * 365 if section > 0 else 0
    R = p['R'] or Rest
    mwliq = max(p['mwliq'], 18)
    pp, x, aq = stored_p(C, p['fo'], mwliq, vp=p['vp'], above95=True)
    if p['spare']:
        # The aqueous partitioning of the spare waste: the compound by
        # Henry's law on its molar concentration, plus water at 18.
        pw = water_vp_atm(p['T'])
        pc = C / MW * HL
        Ptot = pw + pc
        MV = (18 * pw + MW * pc) / Ptot
        WL = 8.22
    else:
        Ptot, pc, WL = 1.0, pp / 14.7, 0.0
        y = min(max(pc, 0), 1)
        MV = y * MW + (1 - y) * mwliq
    MVp = MV or 100
    if Ptot > 1:
        Ptot = 0.999
    P = 14.7 * Ptot
    Pstar = (P / 14.7) / (1 + math.sqrt(1 - P / 14.7)) ** 2
    wind = p['KRb'] * v ** p['nw'] if v > 0 else 0
    Lr = p['Kc'] * MVp * Pstar * Dft * (p['KRa'] + wind)
    Lwd = 0.131946864 * R * Dft * p['Cs'] * WL * (1 + p['Nc'] * p['Fc'] / Dft) if Dft > 0 else 0
    Lf = p['Kc'] * MVp * Pstar * p['FF']
    Ls = p['Kc'] * MVp * Pstar * Dft ** 2 * p['S1'] * p['S2']
    L = Lr + Lwd + Lf + Ls
    w = min(max((pc / Ptot) * MW / MVp, 0), 1) if Ptot > 0 else 0
    fe = min(max(w * L / Wlb, 0), 1) if Wlb else 0
    wraw = pc * MW / mwliq if not p['spare'] else None
    return dict(fe=fe, w=w, wraw=wraw, L=L, Lr=Lr, Lwd=Lwd, Lf=Lf, Ls=Ls, Pstar=Pstar, Ptot=Ptot, pc=pc, MV=MV, R=R,
                Rest=Rest, p=pp, x=x, Wlb=Wlb, raw=w * L / Wlb if Wlb else 0)


def container(kind=0, splash=0, clean=0, dedicated=0, balance=0, C=100, Q=0.005, fo=0.0, mwliq=18, hl=HL,
              T=25):
    if kind == 0:
        S, h, a = 1.45, 1, 1
    elif kind in (1, 2):
        if not splash and clean:
            S = 0.5
        elif splash and clean:
            S = 1.45
        elif not splash and dedicated:
            S = 0.6
        elif splash and dedicated:
            S = 1.45
        elif balance:
            S = 1.0
        else:
            S = 0
        h, a = 1, 30
    elif kind == 3:
        S, h, a = 0.2, 10, 10
    elif kind == 4:
        S, h, a = 0.5, 5, 10
    else:
        S, h, a = 0, 0, 0
    sf = 0.0001 if kind == 0 else 0.00001
    pp, x, aq = stored_p(C, fo, mwliq, hl=hl)
    TR = 1.8 * T + 32 + 460
    I = Q * 365.25 * 24 * 3600
    L = 12.46 * S * MW * pp / TR
    Lg = L * 453.6 / 3.785
    fload = Lg / C if C > 0 else 0
    E = sf * I * (C / 1e6) * 0.5
    fstore = sf * 0.5
    return dict(S=S, h=h, a=a, sf=sf, p=pp, x=x, TR=TR, I=I, L=L, Lg=Lg, fload=fload, E=E, fstore=fstore,
                fe=min(fload + fstore, 1), raw=fload + fstore, total=min(fload + fstore, 1) * C * I / 1e6)


if __name__ == '__main__':
    print('water vp at 25 C, atm', water_vp_atm(25))
    cases = {
        'no spare waste': {},
        'roof out of the wind': dict(roof=1),
        'roof out of the wind, exponent 0': dict(roof=1, nw=0),
        'spare waste': dict(spare=True),
        'spare waste, travel given': dict(spare=True, R=100),
        'spare waste, four columns': dict(spare=True, Nc=4, Fc=1),
        'spare waste, above one atm': dict(spare=True, C=20000),
        'volatile, no spare waste': dict(C=5000),
        'very volatile, no spare waste': dict(C=5000, vp=600),
        'oily, light liquid, much compound': dict(C=20000, fo=1e-4, mwliq=20),
        'oily': dict(fo=1e-4, mwliq=100),
        'loss above the loading': dict(Q=1e-6),
    }
    for name, over in cases.items():
        print(name, floatingroof(**over))
    ccases = {
        'barrels': dict(kind=0),
        'ships': dict(kind=3),
        'barges': dict(kind=4),
        'kind 7': dict(kind=7),
        'volatile aqueous': dict(C=2e5),
        'oily, much compound': dict(C=20000, fo=1e-4, mwliq=20),
        'loss above the loading': dict(hl=0.05),
    }
    for name, over in ccases.items():
        print(name, container(**over))
