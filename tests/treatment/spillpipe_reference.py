#!/usr/bin/env python3
"""Independent working of the exposed waste and the discharge pipe for the
cases of exposedwaste_test.cpp and dischargepipe_test.cpp, straight from the
models' equations (not from the program's code). Run it to print the expected
values the tests hold.

The compound is the treatment fixture's (benzene's values at 25 C, where no
temperature correction applies): HL 5.5e-3 atm-m3/mol, VP 95.2 mmHg,
Dv 0.088 cm2/s, Dl 9.8e-6 cm2/s; the wind is 335.3 cm/s.
"""
import math

HL = 5.5e-3
VP = 95.2
DV = 0.088
DL = 9.8e-6
WIND = 335.3
MONTH = 365.25 / 12 * 24 * 3600


def kg_mackay_matsugu(U, d_cm, Dv):
    """Gas-side coefficient (gmol/cm2-s) over a surface of length d_cm."""
    sc = (0.000181 / 0.0012) / Dv
    return 0.00409 * 0.00482 * (U / 100) ** 0.78 * sc ** -0.67 * (d_cm / 100) ** -0.11


def exposed(C, Q, P=100, L=5, W=5, depth=0.07, rho=1, months=0.033, mw=99):
    """C mg/L, Q m3/s. Returns t (s), fe, m0 (g), kg, E, M (t/s), initial loss."""
    A = L * W
    deq = math.sqrt(4 * A / 3.14)
    if months == 0 and Q > 0:
        t = depth * A / Q
        M = None
    else:
        t = months * MONTH
        M = (rho or 0.7) * depth * A / t if t > 0 else Q
    rho = rho or 0.7
    kg = kg_mackay_matsugu(WIND, 100 * deq, DV)
    K = 0.0012 * VP * mw / rho / 28.8 / 760
    v = 240 * kg * K
    E = 100 * (v / depth) * t / P
    fe = 1 - math.exp(-E)
    m0 = C * depth * A
    return dict(t=t, fe=fe, m0=m0, kg=kg, E=E, M=M, deq=deq, initial=m0 * 100 * v / depth / P)


def drop(d_cm, h_cm, F_cm3s, q, wind=WIND, share=0.5):
    """Open pipe: fraction emitted of a falling stream."""
    circ = 3.14 * d_cm
    area = 3.14 * (d_cm / 2) ** 2 or 20
    m = 55555 * HL * q
    kg = 0.178 * (wind * share / 200) ** 0.8 * (DV / 0.088) ** 0.66
    kl = 0.0041 * (F_cm3s / area) * (DL / 8.8e-6) ** 0.66
    KL = 0 if m == 0 or kl == 0 else 1 / (1 / kl + 1 / ((m / 55555) * kg * 40.9))
    N = KL * 100 * circ * h_cm / F_cm3s if F_cm3s else KL
    return dict(kg=kg, kl=kl, KL=KL, fe=1 - math.exp(-N))


if __name__ == '__main__':
    # Exposed waste: the one-day spill of a waste holding 1000 mg/L, no flow.
    s = exposed(1000, 0)
    print('spill', s, 'cin', s['m0'] / s['t'], 'e', s['fe'] * s['m0'] / s['t'],
          'left', 1000 * (1 - s['fe']), 'days', s['t'] / 86400,
          'eq flow g/s', 1e6 * s['M'], 'lb/day', s['M'] / 0.0004536 * 3600 * 24)
    # Flow through: 1 L/s carrying 0.01 g/s (10 mg/L).
    f = exposed(10, 0.001, months=0)
    print('flow through', f, 'C x Q', 10 * 0.001)
    # A flow with 0.01 months of exposure.
    m = exposed(10, 0.001, months=0.01)
    print("flow, 0.01 months", m, 'cout', 0.01 * (1 - m['fe']))
    # Density 0 and 0.7; P 50.
    print('density 0.7', exposed(1000, 0, rho=0.7))
    print('P 50', exposed(1000, 0, P=50))
    # Discharge pipe: 10 cm pipe, 5 cm drop, 1 L/s.
    for q in (1.0, 0.6, 0.0):
        print('pipe q', q, drop(10, 5, 1000, q))
