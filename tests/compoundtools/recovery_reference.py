#!/usr/bin/env python3
"""Reference values of the recovery fractions, worked from the published
relations alone (not from the program):

- the fraction emitted from Henry's law constant H (y/x): linear interpolation
  in the nine points (0, 0), (0.0122, 0.048), (0.3, 0.1), (5, 0.3),
  (21, 0.445), (50, 0.55), (150, 0.7), (550, 0.85), (3500, 0.98), the last
  value above the last point;
- the tray efficiency of the stripper column (O'Connell, nine points over
  x = K100 / 0.25), N = efficiency x 10 actual trays;
- the Kremser equation for N equilibrium stripping stages with stripping
  factor S = K V / L: fr = (S^(N+1) - S) / (S^(N+1) - 1);
- the 25D recovery from the molecular weight alone;
- saturated vapour concentrations 1000 M p / V, V the molar volume at 40 F.
"""
import math

FE = [(0, 0), (0.0122, 0.048), (0.3, 0.1), (5, 0.3), (21, 0.445), (50, 0.55), (150, 0.7), (550, 0.85), (3500, 0.98)]
EFF = [(0, 1), (0.1, 0.86), (0.2, 0.75), (0.5, 0.58), (1, 0.48), (2, 0.41), (5, 0.34), (10, 0.3), (300, 0.3)]


def interp(table, x):
    if x >= table[-1][0]:
        return table[-1][1]
    for (x0, y0), (x1, y1) in zip(table, table[1:]):
        if x <= x1:
            return y0 + (x - x0) * (y1 - y0) / (x1 - x0)


def kremser(K, N, LV):
    S = K / LV
    a = S ** (N + 1)
    return (a - S) / (a - 1)


def corr25d(M):
    if M == 0:
        return "NO MWT"
    if M < 100:
        return 0.999
    if M < 150:
        return 0.999 - (M - 100) * 0.849 / 50
    if M < 450:
        return 0.15 - (M - 150) * 0.15 / 300
    return 0.0


def vapour(M, A, B, C):
    t40 = (40 - 32) * 5 / 9
    t70 = (70 - 32) * 5 / 9
    V = (t40 + 273.16) * (22.4 / 28.32) / 298
    p = lambda T: 10 ** (A - B / (T + C)) / 760
    return 1000 * M * p(t40) / V, 1000 * M * p(t70) / V


if __name__ == "__main__":
    for H in (0, 0.0122, 0.3, 0.15, 35, 3500, 5000):
        print("fe", H, round(interp(FE, H), 6))
    LV = 24.245
    for K in (0.25, 1.0, 5.5, 100.0):
        N = 10 * interp(EFF, K / 0.25)
        print("stripper K", K, "N", round(N, 5), "fr", round(kremser(K, N, LV), 6))
    for M in (120, 300):
        print("corr25d", M, round(corr25d(M), 6))
    c40, c70 = vapour(78.11, 6.90565, 1211.033, 220.79)
    print("vapour c40 %.6g c70 %.6g ratio %.6g" % (c40, c70, c70 / c40))
