#!/usr/bin/env python3
"""The fraction of phenol that the steam stripper of the refinery plant
(facilities/refinery-plant, unit 6) removes, worked out in plain double
precision from the column model's equations, for compoundorder_test.cpp.

The stripper: tray efficiency option 1, feed at 95 C, steam to feed 0.08,
ten actual trays, steam supplied at 50 psig, column at 18 psia. Phenol's
Henry's law constant at the column (its UNIFAC estimate there, y/x) is the
input; phenol's record holds no K at 100 C: the estimate that completes it
(as the compound reports complete it) is above 2.5 y/x, at and beyond the
efficiency table's point 10 (K / 0.25), where the table gives 0.3: the ten
actual trays are 3 theoretical ones.

Run: python3 tests/app/stripper_reference.py  (prints the fraction removed)
"""
import math


def interp(x, xs, ys):
    """Linear between the points; below the first along the first interval,
    above the last the last value."""
    if x >= xs[-1]:
        return ys[-1]
    i = 0 if x < xs[0] else max(k for k in range(len(xs) - 1) if xs[k] <= x)
    return ys[i] + (x - xs[i]) * (ys[i + 1] - ys[i]) / (xs[i + 1] - xs[i])


PSIA = [0.088, 0.178, 0.51, 1.27, 2.22, 4.74, 11.5, 14.7, 20.8]
SATURATION_C = [0, 10, 27, 43, 54, 71, 93, 100, 110]
VAPOUR_BTU = [1076, 1084, 1097, 1109, 1118, 1130, 1145, 1150, 1157]
PSIG = [0, 1.69, 27.1, 42.9, 63, 103, 159, 232, 1000]
SUPPLY_BTU = [1150, 1160, 1171, 1176, 1183, 1190, 1196, 1201, 1206]

feed_c, ratio, actual, steam_psig, column_psia = 95.0, 0.08, 10.0, 50.0, 18.0
efficiency = 0.3  # the table's last value
trays = efficiency * actual
henry = 2.3690196  # phenol at the column, y/x

Ts = interp(column_psia, PSIA, SATURATION_C)
Hs = interp(steam_psig, PSIG, SUPPLY_BTU)
hg = interp(column_psia, PSIA, VAPOUR_BTU)
lam = (100 - Ts) * 1.8 + (hg - 180.07)          # latent heat, Btu/lb
flash = ratio * (Hs - hg) / lam                  # flash steam per feed
steam = ratio + flash
heating = 1.8 * (Ts - feed_c) / lam              # steam to heat the feed
LG = (1 + heating) / steam                       # feed above 94.5 C
K = 14.7 * henry / column_psia
A = LG / K                                       # stripping: A below 1
z = (trays + 1) * math.log(1 / A)
fraction = (math.exp(z) - 1 / A) / (math.exp(z) - 1)

if __name__ == "__main__":
    print("saturation %.6f C, L/G %.8f, K %.8f, fraction removed %.8f" % (Ts, LG, K, fraction))
