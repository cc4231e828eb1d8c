#!/usr/bin/env python3
"""Writes municipal.cwd and municipal.ccc, a project file of the predecessor
product (MOSKET) and its companion file of compound records, made from the
municipal example (../municipal: its sewer and its activated-sludge plant),
in the layout TARVEN's File > "Import MOSKET file" reads.

Run from this folder after a build, naming the shipped compound database:
    python3 make_mosket.py ../../build/data/master.ch7

Where each item comes from:

- The collection line (elements 16 to 18) is the municipal sewer: manholes
  1, 2 and 3 (kind 25, a manhole), 25 C, opening area 45.6 cm2, 15-in lines
  (diameter 0.381 m, radius 19.05 cm), 121.92 m long, as in
  ../municipal/municipal.unt. The residential sewage, 40 L/s, enters manhole
  1 (its own inflow, 0.040 m3/s); the line carries 0.040, 0.050 and 0.050
  m3/s after the three manholes, so the industrial park's 10 L/s, which the
  municipal example brings in by a lateral, joins at manhole 2 (the import
  makes it a "side addition"). The water velocity of each line is the
  velocity of its flow in the 15-in pipe at the municipal line's slope
  0.0015 by Manning's formula with n 0.013 (pipe_roughness_manning_n of
  ../../../shared/data/reference/design_defaults.tsv), worked out below.
- The plant (elements 1 to 3) is the municipal plant in its order: primary
  clarifier (kind 5), aeration basin (kind 8), secondary clarifier (kind
  12), one unit each; values 2 to 17 of each are the values of rows 2 to 17
  of its line in municipal.unt (the treatment parameters in the order the
  import copies them). Value 18 is the flow an element sends on to another
  (m3/s): none here, so 0; the import also copies it into the unit's last
  parameter, which for the aeration basin is the aerators' pumping (7.5 in
  municipal.unt, read by no aerator, since the basin has none).
- The plant inflow: the 50 L/s (0.05 m3/s) of both municipal wastes
  together, with no solids and no dissolved solids (as those wastes), and
  the concentrations (ppm) of the six compounds as the two wastes mix:
  (40 c1 + 10 c2) / 50 of ../municipal/municipal.was.
- Compounds: chloroform, trichloroethylene, tetrachloroethylene, toluene,
  hydrogen sulfide and ammonia, records 38, 156, 148, 150, 592 and 75 of the
  shipped master.ch7, as the municipal example; municipal.ccc holds copies
  of those records in the same order, as the predecessor kept them.
- Wind speed 335.3 cm/s and water temperature 25 C: the shipped general
  settings (wind_speed_example_site; the temperature of the compound data),
  so the import leaves them as they were. File version 3: no older layout
  to convert.
"""
import math
import sys

RECORD = 155
COMPOUNDS = [(38, 0.01, 0.05), (156, 0.005, 0.05), (148, 0.005, 0.05),
             (150, 0.02, 0.1), (592, 0.5, 1), (75, 25, 15)]  # record, residential, industrial (ppm)
RESIDENTIAL, INDUSTRIAL = 40.0, 10.0  # L/s
N_MANNING, SLOPE, DIAMETER = 0.013, 0.0015, 0.381


def manning_velocity(q):
    """The velocity (m/s) of q m3/s in the circular pipe, partly full, by
    Manning's formula; the depth found by bisection on the angle."""
    r = DIAMETER / 2
    # theta: the angle at the pipe's centre that the wetted wall subtends.
    lo, hi = 1e-6, 2 * math.pi
    for _ in range(200):
        mid = (lo + hi) / 2
        area = r * r * (mid - math.sin(mid)) / 2
        radius = area / (r * mid)
        if area * radius ** (2 / 3) * math.sqrt(SLOPE) / N_MANNING < q:
            lo = mid
        else:
            hi = mid
    area = r * r * (lo - math.sin(lo)) / 2
    return q / area


def number(v):
    return ("%.6g" % v) if v != int(v) else str(int(v))


def main():
    if len(sys.argv) != 2:
        sys.exit("usage: make_mosket.py <master.ch7>")
    master = open(sys.argv[1], "rb").read()

    results = [0.0] * 161
    results[44] = len(COMPOUNDS)
    for i, (record, c1, c2) in enumerate(COMPOUNDS, 1):
        results[110 + i] = record
        results[130 + i] = round((RESIDENTIAL * c1 + INDUSTRIAL * c2) / (RESIDENTIAL + INDUSTRIAL), 6)

    parms = [0.0] * 851

    def element(e, values):
        base = 20 * e if e <= 15 else 180 + 20 * e
        for j, v in values.items():
            parms[base + j] = v

    # The sewer: own inflow (value 6) and the flow after the manhole (value 10), m3/s.
    for e, own, after in ((16, 0.040, 0.040), (17, 0.0, 0.050), (18, 0.0, 0.050)):
        element(e, {0: 25, 1: 1, 2: 25, 3: 45.6, 6: own, 7: round(manning_velocity(after), 3),
                    8: DIAMETER, 9: 121.92, 10: after})
    clarifier = lambda diameter: [25, diameter, 3.66, 0, 0, 1, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0]
    basin = [25, 11.3, 11.3, 5.64, 100, 0, 75, 60, 1200, 0.83, 0.55, 0, 0, 0.375, 2.5, 0]
    for e, kind, rows in ((1, 5, clarifier(11.62)), (2, 8, basin), (3, 12, clarifier(15.01))):
        element(e, {0: kind, 1: 1, **{2 + k: v for k, v in enumerate(rows)}, 18: 0})
    parms[321], parms[322] = 335.3, 25
    parms[323] = (RESIDENTIAL + INDUSTRIAL) / 1000
    parms[841] = 3

    strings = {15: "manhole 1", 16: "manhole 2", 17: "manhole 3",
               31: "primary clarifier", 32: "aeration basin", 33: "secondary clarifier"}
    lines = ['"Municipal sewer and plant"']
    lines += [",".join(number(v) for v in results[k:k + 8]) for k in range(1, 161, 8)]
    lines += ['"%s"' % strings.get(s, "") for s in range(1, 11)]
    lines += [",".join(number(v) for v in parms[k:k + 10]) for k in range(1, 851, 10)]
    lines += ['"%s"' % strings.get(s, "") for s in range(15, 46)]
    with open("municipal.cwd", "w", newline="") as out:
        out.write("\r\n".join(lines) + "\r\n")

    with open("municipal.ccc", "wb") as out:
        for record, _, _ in COMPOUNDS:
            out.write(master[(record - 1) * RECORD:record * RECORD])
    for i, (record, _, _) in enumerate(COMPOUNDS, 1):
        name = master[(record - 1) * RECORD + 2:(record - 1) * RECORD + 42].decode("latin-1").strip()
        print("compound %d: record %d, %s, %s ppm" % (i, record, name, number(results[130 + i])))
    for e in (16, 17, 18):
        print("element %d: water velocity %s m/s" % (e, number(parms[180 + 20 * e + 7])))


if __name__ == "__main__":
    main()
