#!/usr/bin/env python3
"""Writes trnk.in, the sample input of the sewer network model: benzene in a
small plant sewer of six nodes (four vented manholes, two sealed junction
boxes), four process drains as sources and one drop structure.

Every number comes from a named source (run from this folder:
python3 make_trnk_in.py):

- Benzene (CAS 71-43-2), ../../../shared/data/reference/compounds.tsv:
  molecular weight 78.11184 g/mol, liquid density 872.9878 kg/m3 at
  298.15 K, Antoine B 1184.24 K and C -55.578 K (log10, ANTOINE_POLING),
  Henry's law constant Hxp 3.08116e7 Pa at 298.15 K (SANDER_CONST).
- The Henry's law record is what TARVEN's sewer-model exchange writes for a
  compound: option 1 with A and B fitted to H0 at 25 C and to the Antoine
  slope between 25 and 35 C, where HL = Hxp / 101325 / 55555 atm-m3/mol
  (55555 mol/m3 of water) and H0 = HL x 55555 x 0.000738. The Antoine
  constants in C: B = 1184.24, C = -55.578 + 273.15.
- Diffusivities from the program's own correlations at 25 C:
  Dl = 0.0001518 (MW / density)^-0.6 and Dv = x 0.00229 298.16^1.5
  (1/MW + 0.034)^0.5 ((MW/density/2.5)^0.333 + 1.8)^-2 with
  x = 1 - 0.000015 MW^2, both kept to three significant digits.
- The second-phase records (switch 3; 1000, 800000, 30; option 2; 0.01 atm)
  are the ones the exchange writes.
- Pipes, from ../../../shared/data/reference/design_defaults.tsv: sewer
  lines of radius 10.16 cm (sewer_pipe_radius), slope 0.0040 (sewer_slope),
  length 121.92 m (sewer_line_length); drains of radius 5.08 cm
  (drain_pipe_radius) and slope 0.0104 (drain_slope), 121.92 m long.
- Vents: the open vent pipe of radius 5.1 cm (vent_radius, 40 CFR
  60.692-2), area pi x 0.051^2 m2, four per manhole as the exchange writes.
- Weather of the example site (Houston Intercontinental Airport):
  wind 335.3 cm/s (wind_speed_example_site), air 21.4 C
  (air_temperature_example_site), relative humidity 74 %
  (relative_humidity_example_site).
- The drains' flows, temperatures and benzene concentrations, and the drop
  structure's height and width, are the example's own inputs (a site's
  wastes and layout), not published data.
"""
import math

MW, DENSITY = 78.11184, 872.9878 / 1000
ANTOINE_B, ANTOINE_C = 1184.24, -55.578 + 273.15
HXP = 3.08116e7


def sig3(x):
    return float("%.3g" % x)


HL = HXP / 101325 / 55555
H0 = HL * 55555 * 0.000738
T1, T2 = 25.0, 35.0
B = 2.303 * ANTOINE_B * (1 / (T1 + ANTOINE_C) - 1 / (T2 + ANTOINE_C)) / (1 / (T1 + 273.16) - 1 / (T2 + 273.16))
A = math.log((T1 + 273.16) * 8.21 * H0 / 100000) + B / (T1 + 273.16)
DL = sig3(0.0001518 * (MW / DENSITY) ** -0.6)
x = max(1 - 0.000015 * MW ** 2, 0.4)
DV = sig3(x * 0.00229 * 298.16 ** 1.5 * (1 / MW + 0.034) ** 0.5 * ((MW / DENSITY / 2.5) ** 0.333 + 1.8) ** -2)
AV = math.pi * 0.051 ** 2

# Node k leaves branch k; branches 7 to 10 are the drains.
DOWN = {1: 3, 2: 3, 3: 4, 4: 5, 5: 6}
SEALED = [2, 4]
DRAINS = {7: (1, 2.0, 35, 5, 0), 8: (2, 1.5, 30, 12, 5e-5), 9: (4, 3.0, 40, 2, 0), 10: (5, 1.0, 25, 0.5, 0)}
DROP = (3, 2, 0.9, 0.5)  # node, branch, height (m), width

lines = []
h = lines.append
h("TRNK sample: benzene in a plant sewer; sources named in make_trnk_in.py. Number of branches")
h("10")
h("Number of nodes")
h("6")
h("Outlet branch, outlet node")
h("6,6")
h("Vents, openings per vent, opening area (m2)")
h("4,4,%.6g" % AV)
h("Number of sealed nodes (junction boxes)")
h("%d" % len(SEALED))
h("Sealed node numbers")
for k in SEALED:
    h("%d" % k)
h("Wind speed (m/s)")
h("3.353")
h("Ambient temperature (C), relative humidity (fraction)")
h("21.4,0.74")
h("Henry's law constant of benzene")
h(" option 1: A, B of H = exp(A - B/(T+273)) x 100000 / ((T+273) x 8.21)")
h(" option 2: H0, T0, A, B, C")
h(" option 3: A, B, C, solubility, molecular weight")
h(" any other option: H (dimensionless)")
h(" A and B fitted to H0 = %.6g at 25 C" % H0)
h(" and to the Antoine slope between 25 and 35 C")
h(" ")
h(" ")
h("Henry option, then its record")
h("1")
h("%.10g,%.10g" % (A, B))
h("Diffusivities in water and air (cm2/s)")
h("%g,%g" % (DL, DV))
h("Second liquid phase")
h("Phase switch")
h("3")
h("Partition coefficient, divisor, factor")
h("1000,800000,30")
h(" ")
h(" ")
h(" ")
h(" ")
h("Phase option, then the vapour pressure (atm)")
h("2")
h("0.01")
h(" ")
h(" ")
h("Geometry switch, count, then branch, diameter (m), length (m), slope")
h("1")
h("10")
for b in range(1, 11):
    if b <= 6:
        h("%d,0.2032,121.92,0.004" % b)
    else:
        h("%d,0.1016,121.92,0.0104" % b)
h("Liquid-side mass-transfer option")
h("1")
h("Node blocks: link count, then branch and direction (1 enters, -1 leaves)")
h(" ")
h(" ")
h(" ")
h(" ")
for k in range(1, 7):
    entering = [c for c, d in DOWN.items() if d == k] + [b for b, s in DRAINS.items() if s[0] == k]
    h("%d,%d" % (len(entering) + 1, 1 if k in SEALED else 2))
    for b in entering:
        h("%d,1" % b)
    h("%d,-1" % k)
h(" ")
h("Drop structures, drop option; then node, branch, height (m), width")
h("1,1")
h("%d,%d,%g,%g" % DROP)
h("Sources")
h("%d" % len(DRAINS))
h("Source records: branch")
h("then flow (L/s), temperature (C), concentration (mg/L), second-phase fraction")
for b, (node, q, t, c, f) in DRAINS.items():
    h("%d" % b)
    h("%g,%g,%g,%g" % (q, t, c, f))

with open("trnk.in", "w") as out:
    out.write("\n".join(lines) + "\n")
