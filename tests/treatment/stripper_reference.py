#!/usr/bin/env python3
"""Independent working of the steam stripper, the condenser and the gas-phase
unit for the cases of stripper_test.cpp, condenser_test.cpp and
gasunit_test.cpp, straight from the models' equations (not from the
program's code). Run it to print the expected values the tests hold.

The steam tables are read by linear interpolation between their nine points
(below the first along the first interval, above the last the last value).
The vapour enthalpy at 1.27 psia is 1109 Btu/lb; with python3-iapws at hand
the script checks it against IAPWS-IF97 (1108.9 Btu/lb at 43.2 C).
"""
import math

COLUMN_PSIA = [0.088, 0.178, 0.51, 1.27, 2.22, 4.74, 11.5, 14.7, 20.8]
SATURATION_C = [0, 10, 27, 43, 54, 71, 93, 100, 110]
VAPOUR_BTU = [1076, 1084, 1097, 1109, 1118, 1130, 1145, 1150, 1157]
SUPPLY_PSIG = [0, 1.69, 27.1, 42.9, 63, 103, 159, 232, 1000]
SUPPLY_BTU = [1150, 1160, 1171, 1176, 1183, 1190, 1196, 1201, 1206]
EFFICIENCY_X = [0, 0.1, 0.2, 0.5, 1, 2, 5, 10, 300]
EFFICIENCY_Y = [1, 0.86, 0.75, 0.58, 0.48, 0.41, 0.34, 0.3, 0.3]


def interp(x, xs, ys):
    if x > xs[-1]:
        return ys[-1]
    i = 1
    while i < len(xs) - 1 and x > xs[i]:
        i += 1
    return ys[i - 1] + (x - xs[i - 1]) * (ys[i] - ys[i - 1]) / (xs[i] - xs[i - 1])


def steamtable(Tf, rs, n, Psteam, Tin, P):
    """rs, LG, n, Texit, s, v as the column's steam and heat balance gives them."""
    if rs == 0:
        rs = 0.001
    Hs = interp(Psteam, SUPPLY_PSIG, SUPPLY_BTU)
    Ts = interp(P, COLUMN_PSIA, SATURATION_C)
    hg = interp(P, COLUMN_PSIA, VAPOUR_BTU)
    lam = (100 - Ts) * 1.8 + (hg - 180.07)
    f = rs * (Hs - hg) / lam
    g = rs + f
    qh = 1.8 * (Ts - Tf) / lam
    v = g - qh
    s = 1 + qh - f
    boiled = s <= 0
    if boiled:  # the heat boils the whole feed: no liquid, the vapour is the feed and the steam
        s, v = 0.0, 1 + rs
    if v <= 0:  # the steam does not bring the feed to the boiling point: no vapour
        v, LG = 0.0, 1e8
    else:
        LG = (1 + qh) / g if Tf > 94.5 else (1 + qh) / v
        if LG < 0:
            LG = 1e8
    return dict(rs=rs, LG=LG, n=n, Texit=Ts if boiled else Ts - (Tf - Tin) / s, s=s, v=v, Ts=Ts, hg=hg, Hs=Hs)


def stagefactor(K, n, LG):
    n = 1 if n <= 0 else min(n, 30)
    if LG == 0:
        LG = 1
    if K == 0:
        return 0.0, n
    A = LG / K
    if A == 1:
        A = 1.001
    z = (n + 1) * math.log(1 / A)
    return ((math.exp(z) - 1 / A) / (math.exp(z) - 1) if z < 88 else 1.0), n


def stripper(W, cin, MW, K100, efficiency=0, Tf=95, rs=0.04, n=10, Psteam=100, Tin=25, P=14.7, gas=0.04,
             arriving=0):
    """The column with the compound's K at 100 C in force (Ts within 95 to 105).
    W is the water leaving the column (the unit's water, s times the feed);
    a column that boils its feed away (s = 0) takes the arriving water as
    its feed and strips all of the compound."""
    st = steamtable(Tf, rs, n, Psteam, Tin, P)
    if efficiency == 1:
        n = interp(K100 / 0.25, EFFICIENCY_X, EFFICIENCY_Y) * n
    K = 14.7 * K100 / (P if P != 0 else 1)
    fr, n = stagefactor(K, n, st['LG'])
    s, v = st['s'], st['v']
    F = W / s if s > 0 else arriving  # the feed
    if s == 0:
        fr = 1.0
    nl = W * 1000 / 18
    nv = v * F * 1000 / 18
    nnc = gas * (F / 1000) / (8.3552 / 273)
    nc = fr * cin / MW
    nt = nnc + nv + nc
    yout = fr * cin / MW / nt if nt > 0 else 0
    return dict(st, n=n, fr=fr, nl=nl, nv=nv, nnc=nnc, nc=nc, nt=nt, yout=yout, cout=(1 - fr) * cin,
                Ce=(1 - fr) * cin / W * 1000 if W > 0 else 0, qnc=nnc / nv if nv > 0 else 0,
                ventgas=22400 * nt * 373 / 273, e=fr * cin)


def watersat(T):
    if T < 0:
        return 0.006
    if T >= 100:
        return 1.0
    return math.exp((1 / (T + 273.16) - 0.00393673) / -0.0001841304) / 760


def condenser(G, yw, fnc, yc_ppmv, T=25, Qw=0, Pg=0, fo=0, HL=5.5e-3, logkow=2.13, sol=0, MW=78.11, e22=0):
    pi = 14.7 / (Pg + 14.7)
    Nin = 1000 * Qw / 18 + G
    ysat = pi * watersat(T)
    nw = G * yw
    if e22 == 1:
        fnc = 1 - yw
    yc = yc_ppmv / 1e6
    nc = G * yc
    nnc = G * fnc
    if ysat >= 1:
        ysat = 0.9999
    Wv = 18 * nw / 1000
    if yw > ysat:
        V = nnc / (1 - ysat)
        Wout = 18 * (V - nnc) / 1000
        Qc = Qw + Wv - Wout
    else:
        V, Wout, Qc = G, Wv, Qw
    fgc = (G - V) / G if G > 0 else 0
    nL = 1000 * Qc / 18
    capped = False
    phi = 0
    if Qc > 0:
        Koil = 10 ** logkow
        R = fo * Koil / (1 - fo)
        phi = R / (R + 1)
        a = (1 - phi) / (1 - fo)
        K = pi * 55555 * a * HL
        S = sol / 1e6
        y = nc / (V + nL / ((1 - fo) * K))
        Hw = pi * 55555 * HL  # y over the mole fraction in the water
        xsat = (S / MW) / (S / MW + (1 - S) / 18)  # the solubility as a mole fraction
        if S > 0 and y / Hw > xsat:
            y = xsat * Hw
            capped = True
        x = (nc - V * y) / nL
        Vout = V
    else:
        y = nc / Nin if Nin > 0 else 0
        Vout, x, Wout = Nin, 0, Wv
    nv = y * Vout
    fcond = (nc - nv) / nc if nc > 0 else 0
    Qvent = (273 + T) * 22400 / 273 * V
    vout = MW * y * Vout
    cline = MW * x * nL
    return dict(y=y, x=x, fcond=fcond, fo=fo, foil=fcond * phi, Qc=Qc, Q0=22.4 * V,
                fv=nnc / V if Vout > 0 and V > 0 else 0, fgc=fgc,
                Cv=(vout * 1e6 / MW) / V if V > 0 else 0, V=V, Vout=Vout, Qvent=Qvent, vout=vout, cline=cline,
                vup=MW * nc, oil=1000 * Qc * fo / (1 - fo), gmwater=1000 * Wout / 18, nL=nL, nnc=nnc,
                watersplit=V * watersat(T),
                capped=capped, ysat=ysat)


def gasunit(gm, y, T, water, eff, MW=78.11):
    if eff > 1:  # a percentage
        eff /= 100
    eff = min(max(eff, 0), 1)
    vup = gm * y * MW
    Qg = (T + 273) * gm * 22400 / 273
    return dict(vup=vup, Qg=Qg, fnc=(gm - water) / gm if gm > 0 else 0, econtrol=vup * eff,
                vout=(1 - eff) * vup, yout=(1 - eff) * y)


def show(title, d):
    print(title)
    for k, v in d.items():
        print('   %-8s %.10g' % (k, v))


if __name__ == '__main__':
    try:
        from iapws import IAPWS97
        h = IAPWS97(P=1.27 * 6894.757e-6, x=1).h / 2.326
        print('IAPWS-IF97 saturated vapour at 1.27 psia: %.1f Btu/lb' % h)
    except ImportError:
        pass
    # Steam balance (stripper_test.cpp SteamBalance).
    for name, args in [('standard column', (95, 0.04, 10, 100, 25, 14.7)),
                       ('feed 94 C', (94, 0.04, 10, 100, 25, 14.7)),
                       ('no steam ratio', (95, 0, 10, 100, 25, 14.7)),
                       ('column at 1.27 psia', (40, 0.04, 10, 100, 25, 1.27)),
                       ('cold feed', (20, 0.04, 10, 100, 25, 14.7)),
                       ('column at 11.5 psia', (95, 0.04, 10, 100, 25, 11.5)),
                       ('column at 30 psia', (95, 0.04, 10, 100, 25, 30))]:
        show(name, steamtable(*args))
    # The column (stripper_test.cpp).
    show('column K100 20, 10 L/s, 0.1 g/s', stripper(10, 0.1, 78.11, 20))
    show('column K100 0.5, tray efficiency', stripper(10, 0.1, 78.11, 0.5, efficiency=1))
    show('column K100 0.5, 45 stages', stripper(10, 0.1, 78.11, 0.5, n=45))
    h25 = 55555 * 0.0055
    k100 = 20.0
    H105 = math.exp(math.log(h25) + math.log(h25 / k100) * (1 / (105 + 273.16) - 1 / 298.16) /
                    (1 / 298.16 - 1 / 373.16))
    print('K line at 105 C through H25 %.6g and K100 %.6g: %.10g' % (h25, k100, H105))
    # The condenser (condenser_test.cpp).
    show('condenser base', condenser(1, 0.5, 0.5, 100, sol=1780))
    show('condenser below saturation', condenser(1, 0.01, 0.99, 100, Qw=0.1, sol=1780))
    show('condenser dry, no water', condenser(1, 0.01, 0.99, 100, sol=1780))
    show('condenser tiny solubility', condenser(1, 0.5, 0.5, 100, sol=1e-3))
    show('condenser 14.7 psig', condenser(1, 0.5, 0.5, 100, Pg=14.7, sol=1780))
    show('condenser element 22', condenser(1, 0.3, 0.1, 100, e22=1, sol=1780))
    show('condenser no gas', condenser(1, 1.0, 0.0, 100, sol=1780))
    show('condenser oil 0.1', condenser(1, 0.5, 0.5, 100, fo=0.1, sol=1780))
    show('condenser solubility 1 ppmw', condenser(1, 0.5, 0.5, 100, sol=1))
    show('condenser 97 C, 10 psig', condenser(1, 0.9, 0.1, 100, T=97, Pg=10, sol=1780))
    show('condenser 15 psig, nothing condenses', condenser(1, 0.05, 0.95, 100, Pg=15, sol=1780))
    # The gas-phase unit (gasunit_test.cpp).
    for eff in (0, 0.9, 1):
        show('gas unit eff %g' % eff, gasunit(2, 1e-4, 50, 0.5, eff))
    # The chain (gasunit_test.cpp): 10 L/s with 10 ppm into a column (K100
    # 200, theoretical stages), its vapour through a link to a condenser at
    # 25 C, its exit gas through a link to a gas-phase unit of efficiency 0.9.
    # The condenser hands on its exit gas with its own water vapour.
    col = stripper(10 * steamtable(95, 0.04, 10, 100, 25, 14.7)['s'], 0.1, 78.11, 200)
    show('chain column', col)
    gm = col['nt']
    yw = col['nv'] / gm
    fnc = (col['nnc'] + col['nc']) / gm
    cond = condenser(gm, yw, fnc, col['yout'] * 1e6, sol=1780)
    show('chain condenser', cond)
    show('chain gas unit', gasunit(cond['V'], cond['y'], 25, cond['gmwater'], 0.9))
    for eff in (95, -0.2, 250):
        show('gas unit eff %g' % eff, gasunit(2, 1e-4, 50, 0.5, eff))
    # The column without vapour (steam 0.004 per feed).
    show('column steam 0.004', stripper(10, 0.1, 78.11, 20, rs=0.004))
    # A feed at 800 C boils away in the column: nothing leaves as water, the
    # feed is the 10 L/s that reaches the column.
    show('feed at 800 C', steamtable(800, 0.04, 10, 100, 25, 14.7))
    show('column, feed at 800 C', stripper(0, 0.1, 78.11, 20, Tf=800, arriving=10))
