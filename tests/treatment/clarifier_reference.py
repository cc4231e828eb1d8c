#!/usr/bin/env python3
"""Independent working of the weir correlations and of the circular and
rectangular clarifiers for the cases of weir_test.cpp and clarifier_test.cpp,
straight from the published equations (not from the program's code). Run it
to print the expected values the tests hold.

Conventions: coefficients in gmol/(cm2 s); a liquid-side value x 0.18 is m/s;
a gas-side value / 0.00409 is the m/s value of the result list; Henry's law
in y/x is 55555 x HL; molar density of air (1/0.0224) 273/(T+273) mol/m3.
"""
import math

# ---------------------------------------------------------------- weirs


def weir(Lw, q, h, Dl, sel, H):
    """Returns (q, H, lnR, R, fO2, KO2, Kc) with q and H as written back."""
    q = max(q, 0.0)
    lnR, R, KO2 = 0.0, 1.0, 0.0
    falls = Lw != 0 and h != 0 and q != 0
    if falls:
        qu = 3600 * q / Lw
        if sel in (5, 20):
            lnR = 0.042 * h ** 0.872 * qu ** 0.509 * (Dl / 2.5e-5) ** 0.67
        elif sel == 11:
            lnR = 0.077 * h ** 0.623 * qu ** 0.66 * (Dl / 2.5e-5) ** 0.67
        elif sel == 0:
            if H == 0:
                H = 0.3
            if qu <= 235:
                a, t, u = (0.0785, 1.31, 0.428) if h <= 1.2 else (0.0861, 0.816, 0.428)
            else:
                a, t, u = (5.39, 1.31, -0.363) if h <= 1.2 else (5.92, 0.816, -0.363)
            lnR = a * h ** t * qu ** u * H ** 0.31
            KO2 = q * lnR / (Lw * h)
        R = math.exp(lnR)
    fO2 = 1 - 1 / R
    corr = (Dl / 2.4e-5) ** 0.67
    if sel in (5, 11, 20):
        if fO2 > 0:
            KO2 = q * fO2 / (Lw * h)
            Kc = KO2 * corr
        else:
            KO2, Kc = 0.0, 1e-20
    else:
        Kc = KO2 * corr
    return dict(q=q, H=H, lnR=lnR, R=R, fO2=fO2, KO2=KO2, Kc=Kc)


WEIR_CASES = {
    'primary': (10, 0.1, 1, 2.5e-5, 5, 0),
    'secondary': (10, 0.1, 1, 2.5e-5, 11, 0),
    'nakasone': (10, 0.1, 1, 2.4e-5, 0, 0.3),
    'nakasone_bounds': (1, 235 / 3600, 1.2, 2.4e-5, 0, 0.3),
    'nakasone_high_discharge': (1, 0.1, 1, 2.4e-5, 0, 0.3),
    'nakasone_high_both': (1, 0.1, 2, 2.4e-5, 0, 0.5),
    'nakasone_high_drop': (10, 0.1, 2, 2.4e-5, 0, 0.5),
}

# ---------------------------------------------------------------- clarifiers

# The fixture compound at 25 C (no temperature correction applies at 25 C).
HL = 5.5e-3   # atm-m3/mol
DL = 9.8e-6   # cm2/s
DV = 0.088    # cm2/s
MW = 78.11
WIND = 335.3  # cm/s


def kgsurface3(U, Dv):
    if U < 0:
        return 1e-20
    ustar = U * (6.1 + 0.0063 * U) ** 0.5 / 100
    return (0.000462 * ustar * (0.15 / Dv) ** -0.67 + 0.001) * 100 / 24300


def klmodel7(U, h, Dl, T, eighth):
    if h <= 0 or U < 0:
        return 1e-20
    return 0.000342 * h ** -1.52 * eighth ** -2.52 * T ** 0.67 * (Dl / 2.5e-5) ** 0.7


def trenchkl(Q, h, W, Dl):
    hft = h / 2.54 / 12
    ratio = (Dl / 0.000021) ** 0.83
    if W == 0 or h == 0:
        return 0.0
    v = max(Q / (h * W) / 12 / 2.54, 0.0)
    return ratio * 21.6 * v ** 0.67 / hft ** 0.85 * 0.3048 / 86400


def overall(kl, kg, fs, hl):
    H = (1 - fs) * hl
    if kl <= 0 or kg * H <= 0:
        return 0.0
    return 1 / (1 / kl + 1 / (55555 * kg * H))


def cair_at(T):
    return (1 / 0.0224) * 273 / (T + 273)


def cover(T, fs, hl, Qg, Q, n, KL, A, KLw, Aw, floor):
    cair = cair_at(T)
    m = 55555 * (1 - fs) * hl
    G = Qg * cair
    Lm = (1e6 * Q / 18) / n
    ghx = m * G
    skor = (1 + Lm / ghx) * 0.18 * KL * n * A / Q
    fs_ = 1 - (ghx / (Lm + ghx) * math.exp(-skor) + Lm / (Lm + ghx))
    wkor = (1 + Lm / ghx) * 0.18 * KLw * n * Aw / Q
    if floor and ghx < 1e-15 * Lm:
        ghx = 1e-15 * Lm
    ftot = 1 - (ghx / (Lm + ghx) * math.exp(-wkor - skor) + Lm / (Lm + ghx))
    app = ftot / (1 - Lm / (Lm + ghx)) if Lm > 0 and ghx > 0 else 0.0
    return dict(cair=cair, Lm=Lm, ghx=ghx, skor=skor, wkor=wkor, fs=fs_, ftot=ftot, app=app)


CIRC = dict(type=25, flow=50.0, cin=0.5, D=18.3, d=3.5, settled=0.6, hw=50.0, rim=1.0, switch=0.0,
            n=1, ce=0.0, s=0.0, covered=0, fsolids=0.05, fsludge=0.02, foil=0.01, hl=HL)


def circular(**over):
    p = dict(CIRC, **over)
    n = p['n'] if p['n'] > 0 else 1
    Q = p['flow'] / 1000
    L = p['cin']
    hl = p['hl']
    U = 200 * p['s'] if p['covered'] == 1 else WIND
    sel = 5 if p['type'] == 25 else 11
    D, d, hw = p['D'], p['d'], p['hw']
    A = 3.14159 * D * D / 4
    Qg = p['s'] * A
    fs = p['fsolids'] + p['fsludge'] + p['foil']
    t = n * d * A / Q
    vr = 100 * (D / 2) / t
    kg = kgsurface3(U, DV)
    eighth = 0.13 if p['switch'] > 0.01 else 0.1
    kl = klmodel7(10 * vr, 100 * d, DL, 2 * 10000 * (Q / n) / D, eighth)
    KL = 0.0
    if kg > 0 and hl > 0 and kl > 0:
        fs = min(fs, 0.9999)
        KL = overall(kl, kg, 0, hl)  # the dissolved compound strips
    skor = t * 0.18 * KL / d
    fsurf = 1 - math.exp(-skor)
    covered = p['covered'] == 1
    if covered and Qg == 0:
        fsurf = 0.0
    r = fs * p['settled'] if p['settled'] > 0 else fs
    kgw = kgsurface3(U, DV)  # model 3 does not use the length
    Lw = 3.14159 * D * p['rim']
    w = weir(Lw, Q / n, hw / 100, DL, sel, 0)
    klw = w['Kc'] / 0.18
    KLw = 1 / (1 / klw + 1 / (55555 * kgw * hl))
    Aw = hw * Lw / 100
    wkor = n * 0.18 * KLw * Aw / Q
    fw = 1 - math.exp(-wkor)
    app, ghx, Lm, ftot, v10 = 0.0, 0.0, 0.0, 0.0, 0.0
    if covered:
        if Qg == 0:
            fw, fsurf = 0.0, 0.0
        else:
            c = cover(25.0, 0, hl, Qg, Q, n, KL, A, KLw, Aw, True)
            fsurf, app, ghx, Lm, ftot = c['fs'], c['app'], c['ghx'], c['Lm'], c['ftot']
            fw = (c['ftot'] - c['fs']) / (1 - c['fs'])
            v10 = fw
    # Only the dissolved share (1 - fs) strips, once on each path.
    fw = (1 - fsurf) * (1 - fs) * fw
    fsurf *= 1 - fs
    fe = fsurf + fw
    ce = p['ce']
    return dict(A=A, Qg=Qg, t_h=t / 3600, kg=kg / 0.00409, kl=0.18 * kl, KL=0.18 * KL, fs=fsurf,
                kgw=kgw / 0.00409, klw=0.18 * klw, KLw=0.18 * KLw, fw=fw, app=app, fe=fe,
                unitfe=(1 - ce) * fe, r=r, eunit=(1 - ce) * fe * L, econtrol=ce * fe * L,
                cout=(1 - fe) * L, v10=v10, ghx=ghx, Lm=Lm, ftot=ftot, sorbed=fs)


CIRCULAR_CASES = {
    'open_25': {},
    'open_32': dict(type=32),
    'covered': dict(covered=1, s=1e-3),
    'covered_no_air': dict(covered=1, s=0.0),
    'no_sorption': dict(fsolids=0.0, fsludge=0.0, foil=0.0),
    'settled_zero': dict(settled=0.0),
    'two_clarifiers': dict(n=2),
    'control_half': dict(ce=0.5),
    'switch_013': dict(switch=0.5),
    'sorbed_capped': dict(fsolids=0.6, fsludge=0.3, foil=0.2),
}

RECT = dict(flow=50.0, cin=0.5, inlet=100.0, d=3.5, hw=50.0, Lw=20.0, length=30.0, W=8.0, n=1, ce=0.0,
            s=0.0, covered=0, fsolids=0.05, fsludge=0.02, foil=0.01, hl=HL)


def rectangular(**over):
    p = dict(RECT, **over)
    n = p['n'] if p['n'] > 0 else 1
    Q = p['flow'] / 1000
    L = p['cin']
    hl = p['hl']
    covered = p['covered'] == 1
    U = 200 * p['s'] if covered else WIND
    d, hw = p['d'], p['hw']
    A = p['length'] * p['W']
    Qg = p['s'] * A
    fs = min(p['fsolids'] + p['fsludge'] + p['foil'], 0.9999)
    Qcm = 1e6 * Q / n
    kl = trenchkl(Qcm, p['inlet'], 100 * p['W'], DL)
    t = n * d * A / Q
    kg = kgsurface3(U, DV)
    message = kl == 0
    if kl == 0:
        kl = 1e-20
    klm = kl / 0.18
    KL = overall(klm, kg, 0, hl)
    skor = t * 0.18 * KL / d
    fsurf = 1 - math.exp(-skor)
    if covered and Qg == 0:
        fsurf = 0.0
    w = weir(p['Lw'], Q / n, hw / 100, DL, 20, 0)
    klw = w['Kc'] / 0.18
    KLw = overall(klw, kg, 0, hl)
    Aw = hw * p['Lw'] / 100
    wkor = n * 0.18 * KLw * Aw / Q
    fw = 1 - math.exp(-wkor)
    app, ghx, Lm, ftot = 0.0, 0.0, 0.0, 0.0
    if covered:
        if Qg == 0 or (1 - fs) * hl <= 0:
            fw, fsurf = 0.0, 0.0
        else:
            c = cover(25.0, 0, hl, Qg, Q, n, KL, A, KLw, Aw, False)
            fsurf, app, ghx, Lm, ftot = c['fs'], c['app'], c['ghx'], c['Lm'], c['ftot']
            fw = c['ftot'] - c['fs']
    fw *= 1 - fs
    fsurf *= 1 - fs
    fe = min(fsurf + fw, 1.0)
    ce = p['ce']
    yout = 0.0
    C = L / p['flow'] * 1000
    if covered and Qg > 0:
        yout = (1 - ce) * fe * C * Q / (MW * cair_at(25.0) * n * Qg)
    return dict(A=A, Qg=Qg, t_h=t / 3600, kg=kg / 0.00409, kl=0.18 * klm, KL=0.18 * KL, fs=fsurf,
                klw=0.18 * klw, KLw=0.18 * KLw, fw=fw, app=app, fe=fe, unitfe=(1 - ce) * fe,
                eunit=(1 - ce) * fe * L, econtrol=ce * fe * L, cout=(1 - fe) * L, yout=yout,
                ghx=ghx, Lm=Lm, ftot=ftot, message=message, skor=skor, wkor=wkor)


RECT_CASES = {
    'open': {},
    'covered': dict(covered=1, s=1e-3),
    'covered_no_air': dict(covered=1, s=0.0),
    'control_half': dict(ce=0.5),
    'kl_zero': dict(inlet=0.0),
    'wholly_sorbed': dict(fsolids=0.5, fsludge=0.3, foil=0.2),
    'capped': dict(inlet=1.0, flow=5.0, cin=0.05, Lw=0.5, hw=500.0, length=60.0, fsolids=0.0, fsludge=0.0,
                   foil=0.0),
    'two_clarifiers': dict(n=2),
    # Sorbed shares that add up to more than 1, open and under a cover.
    'oversorbed': dict(fsolids=0.3, fsludge=0.2, foil=1.0),
    'covered_wholly_sorbed': dict(covered=1, s=1e-3, fsolids=0.5, fsludge=0.3, foil=0.2),
}

if __name__ == '__main__':
    for name, args in WEIR_CASES.items():
        print('weir', name, {k: '%.10g' % v for k, v in weir(*args).items()})
    for name, over in CIRCULAR_CASES.items():
        print('circular', name, {k: '%.10g' % v for k, v in circular(**over).items()})
    for name, over in RECT_CASES.items():
        print('rect', name, {k: '%.10g' % v for k, v in rectangular(**over).items()})
