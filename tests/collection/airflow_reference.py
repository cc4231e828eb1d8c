#!/usr/bin/env python3
"""Independent values for the air-flow network tests (ventnetwork_test.cpp,
airflow_test.cpp).

Worked out here in plain double precision from the published forms: the
density of moist air from the vapour pressure of water, the stack pressure
of a saturated headspace, the orifice and vent losses of a vent pipe with
Fanning friction, the headspace conductance of a partly full pipe, the
molar flow of a gas at 0 C and 22400 cm3/mol, and the water vapour of
saturated air. Where the program keeps only the digits of a report number
text (the water section of a pipe), the rounding is written out by hand.

Run: python3 tests/collection/airflow_reference.py  (from the repository root)
"""
import math

PI = 3.141592
G2 = 2 * 980.665  # twice the gravity acceleration, cm/s2


def vp_water(t):
    return math.exp((1 / (t + 273.16) - 0.00393673) / -0.0001841304)


def air_density(t, rh):
    pw = rh / 100 * vp_water(t)
    x = max((760 - pw) / 760, 0.2)
    M = 18 * (1 - x) + 29.5 * x
    return 273.16 * M / 22400 / (t + 273.16)


def show(label, value):
    print(f"{label:56s} {value:.10g}")


print("-- one unit of the network: cmr 10, cmdrop 100, cmarea 100, f 0.018, 25 C")
rho_s = air_density(25, 100)
rho_a = air_density(20, 50)
A = PI * 10 ** 2
Ko = 0.4 * (A / 100) ** 2  # the opening is below 0.7 A
Kv = 2 * 0.018 * 100 / 10 + 2
show("ventarea", A)
show("Ko", Ko)
show("Kv", Kv)
show("Kup", math.sqrt((G2 / rho_s) / (Ko + Kv)))
show("stackvent (outside 20 C, 50 %)", (rho_a - rho_s) * 100)

# Headspace of a pipe of radius 10 cm filled to a quarter (depth 5 cm), 10 m long.
r, h = 10.0, 5.0
theta = math.degrees(math.acos((r - h) / r))  # half-angle of the wetted sector
seg = r * r * (math.radians(theta) - math.sin(math.radians(theta)) * math.cos(math.radians(theta)))
seg_kept = round(seg, 3)  # the report text keeps three decimals above 9
H = PI * r * r - seg_kept
W = 2 * r * math.sin(math.radians(theta))
P = 2 * PI * r * theta / 180
Rh = H / (2 * PI * r + W - P)
show("water section (unrounded)", seg)
show("headspace hydraulic radius", Rh)
show("kline (leng 1000)", math.sqrt((G2 / rho_s) / (0.018 * 1000 / Rh + 2)))
show("design ventilation 10 ft/min over 50 cm2", 10 * 12 * 2.54 / 60 * 50)

print("-- gas of vent links")
G = 273 * (1000 / 22400) / (25 + 273)  # a treatment unit's 1000 cm3/s at 25 C
show("treatment vent gas G, mol/s", G)
show("  uvent at the link, cm3/s", G * 22400 * (25 + 273) / 273)
G = (500 / 22400) * 273 / (25 + 273)  # design flow 500 cm3/s drawn at 25 C
y = vp_water(25) / 760
show("design flow 500 at 25 C: G", G)
show("  water vapour M", y * G)
show("  dry gas W", G - y * G)
G = (500 / 22400) * 273 / (120 + 273)  # drawn at 120 C, counted at 100 C
show("design flow 500 at 120 C: G (= M)", G)
show("  uvent at 100 C", G * 22400 * (100 + 273) / 273)
G = (500 / 22400) * 273 / (-5 + 273)
show("design flow 500 at -5 C: M = 0.006 G", 0.006 * G)
# Two chain heads into one link: 300 cm3/s at 25 C and 100 cm3/s at 60 C.
g1 = (300 / 22400) * 273 / (25 + 273)
g2 = (100 / 22400) * 273 / (60 + 273)
T = (25 * g1 + 60 * g2) / (g1 + g2)
show("two heads: gmvent", g1 + g2)
show("  molar-weighted temperature", T)
show("  uvent", (g1 + g2) * 22400 / 273 * (T + 273))
