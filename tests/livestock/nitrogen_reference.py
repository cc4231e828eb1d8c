#!/usr/bin/env python3
"""Independent working of the numbers that nitrogen_test.cpp and
nitrogenreports_test.cpp expect, and of the doubling temperature that
data/src/collect_livestock_data.tsv ships in records 577 and 579.

Written from the published equations in plain double precision:
  the doubling temperature D of a rate with activation temperature E (K):
      E = ln 2 / (1/298 - 1/(298 + D)),  factor(T) = exp(E (1/298 - 1/(273 + T)))
  nitrogen of animals: lb N/yr = rate x animals x mass / 1000, g N/s =
      453.6 g/lb / (365 x 24 x 3600 s)
  nitrogen of a species rate (ng/m2-s) over A m2: A x rate x 1e-9 g/s of the
      species, times 14/17 (NH3), 14/30 (NO), 28/44 (N2O), 1 (N2), 14/46 (NO2)

Run: python3 tests/livestock/nitrogen_reference.py  (from anywhere)
"""
import math

YEAR = 365 * 24 * 3600


def activation(D):
    return math.log(2) / (1 / 298 - 1 / (298 + D))


def factor(D, T):
    return math.exp(activation(D) * (1 / 298 - 1 / (273 + T)))


print("# Doubling temperatures")
print(f"D 10: E {activation(10):.6g} K; factor 25 C {factor(10, 25):.6g}, 35 C {factor(10, 35):.6g}, "
      f"15 C {factor(10, 15):.6g}")
print(f"D 13: factor 38 C {factor(13, 38):.6g}, 15 C {factor(13, 15):.9g}")
# Soil urease, 9.8 kcal/mol (Gould 1970): E = Ea / R with R = 1.9872 cal/mol-K.
E = 9800 / 1.9872
D = 1 / (1 / 298 - math.log(2) / E) - 298
print(f"urease 9.8 kcal/mol: E {E:.1f} K, doubling temperature {D:.4f} C")

print("# Animals")
tkn = 1 * 453.6 * 160.6 * 100 * 1332 / 1000 / YEAR
print(f"100 dairy cows of 1332 lb, 160.6 lb N/yr/1000 lb: {tkn:.9g} g N/s")
print(f"fresh waste at 0.086 lb/lb-day: {1000 * 160.6 / 0.086 / 365:.6g} mg N/kg")
# Per animal: 200 mink at 10.12 lb N each per year, two barns.
print(f"2 barns of 200 mink at 10.12 lb/yr: {2 * 453.6 * 10.12 * 200 / YEAR:.9g} g N/s")

print("# Species")
P = 1e-9 * 1000
print(f"NH3 1000 ng/m2-s over 1000 m2: {14 * P * 1000 / 17:.9g} g N/s")
# NO 500, N2O 300, N2 200, NO2 100 ng/m2-s over 2000 m2 with 1 g N/s at hand.
P = 1e-9 * 2000
print(f"NO {14 * P * 500 / 30:.9g}, N2O {28 * P * 300 / 44:.9g}, N2 {P * 200:.9g}, NO2 {14 * P * 100 / 46:.9g}")

print("# Hydrolysis, mode 1")
# C 100 mg/L, urea share 0.6, uric acid 0.1, record 579: D 13, 0.01 and 0.02
# per hour; 15 C; one hour; 0.5 g N/s available.
f = factor(13, 15)
ru = 100 * 0.6 * (0.01 / 3600) * f / 0.24
ra = 100 * 0.1 * (0.02 / 3600) * f / 0.24
x = 3600 * (ru + ra) / 100
print(f"converted fraction {x:.9g}; NH3-N formed {x * 0.5:.9g}; mode 3: {0.5 * x:.9g} of the generated")

print("# Reports")
print(f"N2O 0.028 g N/s: {44 / 28 * 0.028:.6g} g/s")
