#!/usr/bin/env python3
"""Independent values for gaslinks_test.cpp and gaslinksbalance_test.cpp.

Worked out here from the gas laws the tests rely on: 22400 cm3 (22.4 L) per
mol at 273 K, a gas at T C holding 273 / (T + 273) of that per cm3, the
water vapour of saturated gas from the vapour pressure of water over 760
mmHg, and compound flows as molar flow x mole fraction x molecular weight.

Run: python3 tests/engine/gaslinks_reference.py  (from the repository root)
"""
import math

MW = 78.11  # benzene, g/mol


def vp_water(t):
    return math.exp((1 / (t + 273.16) - 0.00393673) / -0.0001841304)


def show(label, value):
    print(f"{label:56s} {value:.10g}")


print("-- duct flow of a link: cmr 200 cm3/s, start unit at 35 C")
show("gmduct", 200 / 22400 * 273 / (35 + 273))

print("-- a lift station hands 300 cm3/s at 30 C to its link")
gmduct = 300 * (273 / 22400) / (30 + 273)
w = vp_water(30) / 760
show("gmduct", gmduct)
show("gmwater", gmduct * w)
show("gmdry", gmduct - gmduct * w)
gmline, yout = 0.05, 2e-5
show("gmout (gmline 0.05)", gmline - gmduct)
show("vout (yout 2e-5)", (gmline - gmduct) * yout * MW)
# The link carries the displaced air on: its gmvent is gmduct.
show("link vup", gmduct * yout * MW)

print("-- a basin hands 1 L/s at 25 C, emitting 0.01 g/s")
gmvent = 0.001 * (273 / 0.0224) / (25 + 273)
show("gmvent", gmvent)
show("yvent = yout", 0.01 / MW / gmvent)
show("gmwater", gmvent * vp_water(25) / 760)

print("-- a gas stream of 0.5 L/s at 25 C with 100 ppm into a chain i -> j -> k")
g = 0.5 / 22.4 * 273 / (25 + 273)
q = 100e-6 * g
show("gmvent of i", g)
show("q, mol/s", q)
show("yvent of j (gmvent 0.05)", q / 0.05)
show("yvent of k (gmvent 0.08)", q / 0.08)
show("eendofline of k", 0.08 * (q / 0.08) * MW)

print("-- two links into a treatment unit")
g1, t1, y1 = 0.02, 30, 1e-4
g2, t2, y2 = 0.03, 50, 2e-4
show("gmup", g1 + g2)
show("vup", (g1 * y1 + g2 * y2) * MW)
show("yup", (g1 * y1 + g2 * y2) / (g1 + g2))
show("gastempin", (g1 * t1 + g2 * t2) / (g1 + g2))

print("-- the headspace of a closed unit")
# Upstream unit: gmout 0.01, yout 1e-4; vent inflow 0.005 mol/s carrying
# fevent x L (fevent 0.2 of L = (1 - 0.1) x 0.002 g/s); cin 0.003 g/s with
# feunit 0.05; line flowing down (gmline 0.012, gmduct 0.002).
Cup = 0.01 * 1e-4 * MW
vin = 0.2 * (1 - 0.1) * 0.002
G = 0.01 + 0.005
C = Cup + vin + 0.003 * 0.05
R = C / G
show("yup", Cup / 0.01 / MW)
show("vin", vin)
show("yunit = Ymix", R / MW)
show("vline", 0.012 * R / MW * MW)
show("gmout", 0.012 - 0.002)

print("-- a closed hub whose vent link draws its headspace gas")
# The hub takes in 0.01 mol/s of air at its opening, which strips fevent 0.2
# of its 0.002 g/s; its line carries no gas. Its vent link draws gmduct.
vin = 0.2 * 0.002
show("vin, g/s", vin)
for gmduct in (0.004, 0.025):
    drawn = min(gmduct, 0.01)
    share = drawn / 0.01
    # The rest of the draw comes in at the exit below: outside air.
    show("gmduct %g: into the link, g/s" % gmduct, share * vin)
    show("gmduct %g: back out of the opening (ehub), g/s" % gmduct, (1 - share) * vin)
    show("gmduct %g: the link's mole fraction" % gmduct, share * vin / MW / gmduct)
