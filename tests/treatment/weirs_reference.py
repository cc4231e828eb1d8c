#!/usr/bin/env python3
"""Independent working of the weir surface, the sorbing surface and the
waterfall for the cases of weirs_test.cpp (the same case names), straight
from the models' equations (not from the program's code). Run it to print the
expected values the tests hold.

Conventions: coefficients in gmol/(cm2 s); a liquid-side value x 0.18 is m/s;
a gas-side value / 0.00409 is the m/s value of the result list; Henry's law in
y/x is 55555 x HL; molar density of air (1/0.0224) 273/(T+273) mol/m3; the
equilibrium stage works in cm3/s of water (1 g per cm3), weight fractions in
the water and mole fractions in the gas, 22400 cm3/mol at 273 K.
"""
import math
import os
import sys
from decimal import Decimal, getcontext

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
sys.path.insert(0, os.path.join(HERE, "..", "collection"))
import collection_reference  # noqa: E402  (the equilibrium stage)
import treatment_reference  # noqa: E402  (the oil split)

getcontext().prec = 60

# The fixture compound at 25 C (no temperature correction applies at 25 C).
HL = 5.5e-3       # atm-m3/mol
VP = 95.2         # mmHg
DL = 9.8e-6       # cm2/s
DV = 0.088        # cm2/s
MW = 78.11
KOIL = 10 ** 2.13  # oil-water partition: 10^log Kow
WIND = 335.3      # cm/s
R0 = (1 / 356) / (0.05 / 240)


def oilsplit(fo):
    """Oil share phi and aqueous factor a for the oil weight fraction fo."""
    return treatment_reference.oilsplit(fo, KOIL)


def kg2(U, d_cm, Dv=DV):
    """Gas side, Mackay and Matsugu; d in cm."""
    if U < 0 or Dv == 0 or d_cm == 0:
        return 1e-20
    sc = (0.000181 / 0.0012) / Dv
    return 0.00409 * 0.00482 * (U / 100) ** 0.78 * sc ** -0.67 * (d_cm / 100) ** -0.11


def kg3(U, Dv=DV):
    ustar = U * (6.1 + 0.0063 * U) ** 0.5 / 100
    return (0.000462 * ustar * (0.15 / Dv) ** -0.67 + 0.001) * 100 / 24300


def kg6(Dv=DV):
    return 0.05 * (Dv / 0.088) ** 0.667 / 240


def kl4(U, h, Dl=DL):
    if h <= 0 or U < 0:
        return 1e-20
    return 0.00078 * U ** 0.69 / h ** 0.853 * (Dl / 2.5e-5) ** 0.7


def kl6(U, FD, Dl=DL):
    """Springer's quiescent surface (FD above 51.11 here)."""
    if U < 325:
        ms = 2.78e-6 * (Dl / 8.5e-6) ** 0.66666
    else:
        assert FD > 51.11
        ms = 2.611e-7 * U * U / 10000 * (Dl / 8.5e-6) ** 0.66666
    return ms * 5.5555


def nakasone(Lw, q, h, Dl, H):
    """Compound coefficient Kc (m/s) of the Nakasone weir."""
    if Lw == 0 or h == 0 or q == 0:
        return 0.0
    if H == 0:
        H = 0.3
    qu = 3600 * q / Lw
    if qu <= 235:
        a, t, u = (0.0785, 1.31, 0.428) if h <= 1.2 else (0.0861, 0.816, 0.428)
    else:
        a, t, u = (5.39, 1.31, -0.363) if h <= 1.2 else (5.92, 0.816, -0.363)
    lnR = a * h ** t * qu ** u * H ** 0.31
    return q * lnR / (Lw * h) * (Dl / 2.4e-5) ** 0.67


def overall(kl, kg, H):
    return 1 / (1 / kl + 1 / (55555 * H * kg))


# ------------------------------------------------------------ weir surface

WEIR_BASE = dict(pool=50.0, zone=20.0, covered=0.5, oilpct=0.0, rho=0.7, oilmw=282.0, drop=30.0, Lw=5.0,
                 skim=0.0, flow=10.0, cin=0.1, oil=0.0, U=WIND)


def weirsurface(**over):
    p = dict(WEIR_BASE, **over)
    Q = p['flow'] / 1000
    fo = p['oilpct'] / 100 if p['oilpct'] != 0 else p['oil'] / p['flow'] / 1000
    phi, a = oilsplit(fo)
    diam = math.sqrt(4 * p['pool'] / 3.14)
    fetch = diam if p['pool'] != 0 else math.sqrt(4 * p['zone'] / 3.14)
    kg1 = kg2(p['U'], 100 * fetch)
    kl1 = kl6(p['U'], 180)
    KL1 = overall(kl1, kg1, HL * (1 - phi)) if phi < 1 else 0.0
    f1 = 1 - math.exp(-p['pool'] * 0.18 * KL1 / Q)
    Kog = (VP / 760) * (0.0012 / 28.8) * p['oilmw'] / p['rho'] if p['rho'] != 0 else 0.0
    Eoil = KOIL * p['covered'] * p['zone'] * 240 * kg1 * Kog / Q
    E2 = (1 - p['covered']) * p['zone'] * 0.18 * KL1 / Q
    f2 = 1 - math.exp(-(1 - phi) * (Eoil + E2))
    skim = min(max(p['skim'], 0.0), 1.0)
    foil = skim * phi * (1 - f2) * (1 - f1)
    klw = nakasone(p['Lw'], Q, p['drop'] / 100, DL, 0) / 0.18
    KLw = overall(klw, kg6(), HL) if p['Lw'] != 0 and p['drop'] != 0 else 0.0
    Aw = p['Lw'] * p['drop'] / 100
    f3 = 1 - math.exp(-Aw * 0.18 * KLw / Q)
    fe = f1 + (1 - f1) * f2 + (1 - f1) * (1 - f2) * (1 - phi) * f3
    return dict(d107=diam, kg=kg1 / 0.00409, kl=0.18 * kl1, KL=0.18 * KL1, f1=f1, f2=f2, f3=f3,
                m=55555 * HL * (1 - phi), phi=phi, fe=fe, foil=foil,
                cout=(1 - fe - foil) * p['cin'], area=p['pool'] + p['zone'])


WEIR_CASES = {
    'plain': {},
    'oil_from_loads': dict(oil=2.0),
    'oil_given': dict(oilpct=2.0, oil=2.0),
    'calm': dict(U=300.0),
    'no_pool': dict(pool=0.0, oilpct=2.0),
    'skimmed': dict(pool=0.0, zone=0.0, skim=1.0, oilpct=100 / (1 + KOIL)),
    'skimmed_over': dict(oilpct=2.0, skim=1.5),
    'no_density': dict(oilpct=2.0, rho=0.0),
    'all_oil': dict(oilpct=100.0, skim=1.0),
}

# ------------------------------------------------------------ sorbing surface

SORB_BASE = dict(area=200000.0, vel=0.0, length=4.0, width=5.0, depth=1.0, airper=0.01, gash=50.0, skim=0.0,
                 oilpct=0.0, flow=10.0, cin=0.1, oil=0.0, hl=HL, mw=MW)


def sorbing(**over):
    p = dict(SORB_BASE, **over)
    T = 25.0
    Q = p['flow'] / 1000
    C = p['cin'] / p['flow'] * 1000
    hl = p['hl']
    cair = (1 / 0.0224) * 273 / (T + 273)
    A = p['area'] / 10000
    vair = p['vel'] * 0.00508
    fo = p['oilpct'] / 100 if p['oilpct'] != 0 else p['oil'] / p['flow'] / 1000
    L = Q * 1e6 / 18
    phi, a = oilsplit(fo)
    m = 55555 * hl * a
    contact = p['length'] * p['width']
    if vair > 0:
        G = vair * A
    elif contact > 0:
        G = p['airper'] * contact
    else:
        G = 0.1 * p['airper']
    Gm = G * cair
    fe = a * hl * G * cair / (Q + a * hl * G * cair)
    approach, kg, kl, KL = 1.0, 0.0, 0.0, 0.0
    if contact > 0:
        tau = contact * p['depth'] / Q
        uw = 100 * p['length'] / tau if tau > 0 else 0.0
        ug = 10000 * G / (p['gash'] * p['width']) if p['gash'] * p['width'] != 0 else 10.0
        kg = kg3(ug)
        kl = max(kl4(uw, 100 * p['depth']), 1e-20)
        KL = 0.001
        mG = m * Gm
        if mG > 0:
            # In 60 digits, as the bracket form stands.
            dmG, dL = Decimal(mG), Decimal(L)
            N = Decimal(0.18 * KL * contact / Q) * (1 + dL / dmG)
            dfe = 1 - (dmG / (dmG + dL) * (-N).exp() + dL / (dmG + dL))
            fe = float(dfe)
            approach = float(dfe * dL / dmG) if dL / dmG > Decimal(1e15) else float(dfe * (dmG + dL) / dmG)
        else:
            fe, approach = 0.0, 0.0
    skim = min(max(p['skim'], 0.0), 1.0)
    oilflow = skim * fo * Q
    oilconc = C * phi / fo if fo > 0 else 0.0
    foil = skim * phi * (1 - fe)
    cg = C * Q * fe / G if fe != 0 and G != 0 else 0.0
    mw = p['mw'] if p['mw'] != 0 else 100.0
    ppmv = 1e6 * (cg / mw) / cair
    return dict(T=T, G=G, ppmv=ppmv, m=m, phi=phi, oilflow=oilflow, oilconc=oilconc, foil=foil, fe=fe,
                approach=approach, kg=kg / 0.00409, kl=0.18 * kl, KL=0.18 * KL,
                cout=(1 - fe - foil) * p['cin'], area=A, mG=m * Gm, L=L)


SORB_CASES = {
    'plain': {},
    'velocity': dict(vel=100.0, area=100000.0),
    'no_contact': dict(length=0.0, airper=2.0),
    'soluble': dict(hl=1e-9),
    'very_soluble': dict(hl=1e-18),
    'no_molecular_weight': dict(mw=0.0),
    'own_oil': dict(oil=20.0, skim=0.5),
    'skimmed_over': dict(oilpct=2.0, skim=1.5),
    'no_depth': dict(depth=0.0),
}

# ------------------------------------------------------------ waterfall


def headspaceloss(Q, G, K, T, X0, Y0, f):
    """One equilibrium stage: Q cm3/s of water at weight fraction X0 meets G
    cm3/s of gas at mole fraction Y0. Returns (Xo, Yo, N)."""
    _, Xo, Yo, N = collection_reference.stage(Q, G, K, T, X0, Y0, MW, f)
    return Xo, Yo, N


FALL_BASE = dict(Lw=2.0, drop=50.0, pool=0.0, opening=1, flow=10.0, cin=0.1, hl=HL, uvent=0.0, yup=0.0,
                 gmup=0.0)


def waterfall(**over):
    p = dict(FALL_BASE, **over)
    T = 25.0
    Q = p['flow'] / 1000
    hl = p['hl']
    kg = kg6()
    klw = nakasone(p['Lw'], Q, p['drop'] / 100, DL, p['pool']) / 0.18
    if klw == 0:
        return None
    R = 1 / klw + 1 / (55555 * hl * kg)
    KL = 1 / (R - min(R0, 0.5 / klw))
    Aw = p['drop'] * p['Lw'] / 100
    f = 1 - math.exp(-Aw * 0.18 * KL / Q)
    out = dict(Aw=Aw, kg=kg / 0.00409, klw=0.18 * klw, KL=0.18 * KL, f=f, R=R,
               KLhalf=0.18 / (0.5 / klw + 1 / (55555 * hl * kg)))
    if p['opening']:
        out.update(fe=f, cline=(1 - f) * p['cin'], unittrans=0.0)
        return out
    cinw = p['cin'] / Q
    Eopen = f * p['cin']
    yin = p['yup'] if p['gmup'] > 0 else 0.0
    # More air passing the headspace than the gas that enters it brings the
    # entering gas's compound spread over all of it.
    Gv = p['gmup'] * 22400 * (T + 273) / 273
    if Gv > 0 and abs(p['uvent']) > Gv:
        yin *= Gv / abs(p['uvent'])
    X0 = cinw / 1e6
    Xo, Yo, N = headspaceloss(Q * 1e6, abs(p['uvent']), 55555 * hl, T, X0, yin, 0.5)
    dE = Q * 1e6 * (Xo - X0)
    out['equilibrium'] = -dE
    if dE < 0:
        dE = max(dE, -abs(Eopen))
        unittrans, fe = 0.0, -dE / p['cin']
    elif dE > 0:
        phi = min((yin - Yo) / yin if yin > 0 else 0.0, f)
        dE = MW * N * yin * phi
        unittrans, fe = dE, 0.0
    else:
        unittrans, fe = 0.0, 0.0
    yout = yin - (dE / MW) / N if N > 0 else 0.0
    out.update(fe=fe, unittrans=unittrans, cline=p['cin'] + dE, yout=yout, Eopen=Eopen, N=N)
    return out


# A volatile compound (HL 0.1) over 1 m of weir carrying 0.1 m3/s: the total
# resistance crosses R0 near a drop of 18 cm.
FALL_CASES = {
    'open': {},
    'open_deep_pool': dict(pool=1.5),
    'half_resistance': dict(hl=0.1, Lw=1.0, flow=100.0, drop=40.0),
    'covered_equilibrium': dict(opening=0, uvent=50.0),
    'covered_open_air_limit': dict(opening=0, uvent=500000.0),
    'covered_absorbs': dict(opening=0, uvent=5e7, cin=0.0, gmup=1.0, yup=1e-4),
    'covered_absorbs_limited': dict(opening=0, uvent=50.0, cin=0.0, gmup=1.0, yup=1e-4, drop=5.0),
    'covered_concentrated': dict(opening=0, uvent=5000.0, cin=1.0),
}


def main():
    for name, over in WEIR_CASES.items():
        print('weir', name, {k: f'{v:.10g}' for k, v in weirsurface(**over).items()})
    for name, over in SORB_CASES.items():
        print('sorb', name, {k: f'{v:.10g}' for k, v in sorbing(**over).items()})
    for name, over in FALL_CASES.items():
        print('fall', name, {k: f'{v:.10g}' for k, v in waterfall(**over).items()})
    # Where the volatile compound's resistance crosses R0 over 1 m of weir.
    for d in (17.0, 18.0, 18.5, 19.0, 20.0):
        w = waterfall(hl=0.1, Lw=1.0, flow=100.0, drop=d)
        print('crossing', d, f"R={w['R']:.6g}", f"f={w['f']:.6g}")


if __name__ == '__main__':
    main()
