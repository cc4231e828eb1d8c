#!/usr/bin/env python3
"""Independent UNIFAC activity coefficients for activity_test.cpp.

The published UNIFAC equations (combinatorial part with z = 10, residual part
with psi(m, n) = exp(-a(m, n) / T)), written out here in plain double
precision from R, Q, main groups and a(m, n) as data/src/unifac_groups.tsv
and data/src/unifac_interactions.tsv give them: the same numbers the build
writes into the shipped data files. Temperatures: degrees C + 273.16, as the
program takes them.

Run: python3 tests/unifac/unifac_reference.py  (from the repository root)
The printed values are the ones activity_test.cpp expects.
"""
import csv
import math
import os

HERE = os.path.dirname(os.path.abspath(__file__))
SRC = os.path.join(HERE, "..", "..", "data", "src")


def rows(name):
    with open(os.path.join(SRC, name), newline="") as f:
        lines = [l for l in f if not l.startswith("#") and l.strip()]
    return list(csv.DictReader(lines, delimiter="\t"))


R, Q, MAIN = {}, {}, {}
for row in rows("unifac_groups.tsv"):
    g = int(row["group"])
    MAIN[g] = int(row["main_group"])
    if row["R"]:
        R[g], Q[g] = float(row["R"]), float(row["Q"])
A = {(int(r["main_group_m"]), int(r["main_group_n"])): float(r["a_mn_K"])
     for r in rows("unifac_interactions.tsv")}


def a(m, n):
    """a(m, n) in kelvin; a pair without published data is 0, as the shipped
    data carry it."""
    return 0.0 if m == n else A.get((m, n), 0.0)


def ln_group_gammas(theta, T):
    """ln Gamma_k / Q_k for every group k of an area-fraction map."""
    psi = lambda m, n: math.exp(-a(MAIN[m], MAIN[n]) / T)
    s = {k: sum(theta[m] * psi(m, k) for m in theta) for k in theta}
    return {k: 1 - math.log(s[k]) - sum(theta[m] * psi(k, m) / s[m] for m in theta)
            for k in theta}


def unifac(components, x, celsius):
    """components: list of {group: count}; x: mole fractions (not normalised)."""
    T = celsius + 273.16
    r = [sum(c * R[g] for g, c in comp.items()) for comp in components]
    q = [sum(c * Q[g] for g, c in comp.items()) for comp in components]
    l = [5 * (ri - qi) - ri + 1 for ri, qi in zip(r, q)]
    rsum = sum(xi * ri for xi, ri in zip(x, r))
    qsum = sum(xi * qi for xi, qi in zip(x, q))
    L = sum(xi * li for xi, li in zip(x, l))
    groups = sorted({g for comp in components for g in comp})
    area = {g: sum(xi * comp.get(g, 0) * Q[g] for xi, comp in zip(x, components)) for g in groups}
    mix = ln_group_gammas({g: area[g] / qsum for g in groups}, T)
    out = []
    for j, comp in enumerate(components):
        phi, tau = r[j] / rsum, q[j] / qsum
        comb = math.log(phi) + 5 * q[j] * math.log(tau / phi) + l[j] - phi * L
        pure = ln_group_gammas({g: c * Q[g] / q[j] for g, c in comp.items()}, T)
        res = sum(c * Q[g] * (mix[g] - pure[g]) for g, c in comp.items())
        out.append(math.exp(comb + res))
    return out


WATER = {17: 1}
BENZENE = {10: 6}
ETHANOL = {1: 1, 2: 1, 15: 1}
TOLUENE = {10: 5, 12: 1}
CASES = [
    ("benzene at infinite dilution in water, 25 C", [WATER, BENZENE], [1.0, 0.0], 25.0),
    ("equimolar ethanol-water, 25 C", [WATER, ETHANOL], [0.5, 0.5], 25.0),
    ("ethanol-water 0.3 / 0.3 (not normalised), 25 C", [WATER, ETHANOL], [0.3, 0.3], 25.0),
    ("water, ethanol, toluene 0.2 / 0.5 / 0.3, 50 C", [WATER, ETHANOL, TOLUENE], [0.2, 0.5, 0.3], 50.0),
]

if __name__ == "__main__":
    for title, comps, x, t in CASES:
        print(title + ": " + ", ".join("%.10g" % g for g in unifac(comps, x, t)))
