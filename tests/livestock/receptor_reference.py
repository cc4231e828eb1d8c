#!/usr/bin/env python3
"""Independent working of the numbers that receptor_test.cpp expects.

Written from the published plume equations, in double precision:
  a source of e g/s and area A m2 is a square of side S = sqrt(A) around the
  unit's point, cut into 10 x 10 point sources of e/100 g/s at the centres
  X = Xs + (j - 5.5) S/10 (west), Y = Ys + (i - 5.5) S/10 (north);
  the bearing of the receptor from a point, clockwise from north, and the
  angle w between it and the wind (the smaller of the two ways round);
  downwind x = D cos w and crosswind y = D sin w when w < 90 degrees;
  a Gaussian plume with images at 2000 n m (mixing height 1000 m):
      V = exp(-G^2/2sz^2) + sum_{n=1..10} exp(-(2000n-G)^2/2sz^2) + exp(-(2000n+G)^2/2sz^2)
      c = exp(-y^2/2sy^2) Q (V + R exp(-(zr+H)^2/2sz^2)) / (2 pi U sy sz)   [g/m3]
  (the standard Gaussian plume with its ground image R)
  with G = |zr - H| and pi written 3.141592.

The cases' sheet 1 has its corner at 1 deg 0' 0" north and west and spans
8775 m x 5895 m, so one twip is one metre; the program keeps the map
positions as single-precision numbers, which f32 copies.

The spread is the tests' fixture table (not published data): sigma-y =
AY[K] x and sigma-z = AZ[K] x, sigma-z held at 5000 m where the capped
fixture says so.

Run: python3 tests/livestock/receptor_reference.py  (from anywhere)
"""
import math
import struct

PI = 3.141592
AY = [0, 0.22, 0.16, 0.11, 0.08, 0.06, 0.04]
AZ = [0, 0.20, 0.12, 0.08, 0.06, 0.03, 0.016]


def f32(v):
    return struct.unpack("f", struct.pack("f", v))[0]


def spread(x, k, cap=False):
    sy = AY[k] * x
    sz = 5000.0 if cap else AZ[k] * x
    return sy, sz


COS1 = math.cos(1 * PI / 180)
CORNER_Y = 30.922 * 3600
CORNER_X = 30.922 * COS1 * 3600


def position(xstart, ystart):
    """west and north (m) of a unit on the cases' sheet, as singles"""
    return f32(CORNER_X - xstart), f32(CORNER_Y - ystart)


def offset(dx, dy, wind):
    d = math.sqrt(dx * dx + dy * dy)
    if dx == 0:
        b = 180.0 if dy < 0 else 0.0
    elif dx < 0:
        b = 90 - math.degrees(math.atan(dy / -dx))
    else:
        b = 270 - math.degrees(math.atan(dy / -dx))
    w = abs(wind - b) % 360
    w = min(w, 360 - w)
    if w < 90:
        return d, b, d * math.cos(math.radians(w)), d * math.sin(math.radians(w))
    return d, b, 0.0, -1.0


def source(src, rec, cap=False):
    """concentration (ug/m3) at the receptor and the whole-source row values"""
    xs, ys = position(*src["at"])
    xr, yr = position(*rec["at"])
    s = math.sqrt(src["area"])
    h = src["height"] - 1000 if src["height"] > 1000 else src["height"]
    q = src["e"] / 100
    g = abs(rec["z"] - h)
    u, k, r = rec["u"], rec["k"], rec["r"]
    total = 0.0
    for i in range(1, 11):
        for j in range(1, 11):
            x0 = xs + (j - 5.5) * s / 10
            y0 = ys + (i - 5.5) * s / 10
            _, _, x, y = offset(xr - x0, yr - y0, rec["wind"])
            if x <= 0:
                continue
            sy, sz = spread(x, k, cap)
            v = math.exp(-0.5 * (g / sz) ** 2)
            for n in range(1, 11):
                v += math.exp(-0.5 * ((2000 * n - g) / sz) ** 2) + math.exp(-0.5 * ((2000 * n + g) / sz) ** 2)
            f = math.exp(-0.5 * (y / sy) ** 2)
            c = f * q * (v + r * math.exp(-0.5 * ((rec["z"] + h) / sz) ** 2)) / (2 * PI * u * sy * sz)
            total += 1e6 * c
    _, b, x, y = offset(xr - xs, yr - ys, rec["wind"])
    return total, b, x, y, s, h


def sci(v):
    return "%.2E" % v


# The golden report: receptor 3 east of two sources, wind towards the east.
REC = {"at": (1000, 1000), "wind": 90, "k": 4, "u": 3.5, "z": 1.5, "r": 1.0}
LAGOON = {"at": (500, 1000), "e": 0.02, "area": 400, "height": 1005}
PIT = {"at": (500, 1100), "e": 0.005, "area": 0, "height": 0}

print("# Golden report")
c1, b1, x1, y1, s1, h1 = source(LAGOON, REC)
c2, b2, x2, y2, s2, h2 = source(PIT, REC)
print(f"lagoon: C {c1:.10g}  row: {sci(0.02)} {sci(c1)} {b1:.3f} {sci(x1)} {sci(y1)} {s1:.3f} {h1:.3f}")
print(f"pit:    C {c2:.10g}  row: {sci(0.005)} {sci(c1 + c2)} {b2:.3f} {sci(x2)} {sci(y2)} {s2:.3f} {h2:.3f}")
print(f"sum line: {sci(0.025)} {sci(c1 + c2)}")
f1, f2 = c1 / 0.02, c2 / 0.005
print(f"factors: lagoon {f1:.10g}  pit {f2:.10g}")

# The compound table: rates (g/s) of the three project compounds at the
# lagoon, the pit and unit 4 (no source of the current compound: factor 0).
RATES = {1: (0.02, 0.005, 0.3), 2: (0.001, 0.0, 0.2), 3: (0.0, 0.0, 0.5)}
THRESHOLD = {1: 0.00047, 2: 0.0, 3: 0.0}
sums = [0.0, 0.0, 0.0]
for c in (1, 2, 3):
    w = RATES[c]
    t = w[0] + w[1]
    hc = f1 * w[0] + f2 * w[1]
    ratio = hc / 1000 / THRESHOLD[c] if THRESHOLD[c] > 0 else 0
    sums = [sums[0] + t, sums[1] + hc, sums[2] + ratio]
    print(f"compound {c}: rate {sci(t)} conc {sci(hc)} ({hc:.10g}) ratio {ratio:.6f}")
print(f"compound sums: {sci(sums[0])} {sci(sums[1])} {sums[2]:.2f}")

# Ground-level source of area 0, ground-level receptor straight downwind,
# reflection 0: 1e6 e V / (2 pi U sy sz), here with sigma-z held at 5000 m so
# that the images count.
print("# Independent check")
for cap in (False, True):
    rec = {"at": (2000, 3000), "wind": 90, "k": 4, "u": 2.0, "z": 0.0, "r": 0.0}
    src = {"at": (1200, 3000), "e": 0.1, "area": 0, "height": 0}
    got = source(src, rec, cap)[0]
    xs, _ = position(1200, 3000)
    xr, _ = position(2000, 3000)
    x = xs - xr
    sy, sz = spread(x, 4, cap)
    v = 1 + 2 * sum(math.exp(-0.5 * (2000 * n / sz) ** 2) for n in range(1, 11))
    direct = 1e6 * 0.1 * v / (2 * PI * 2.0 * sy * sz)
    print(f"cap {cap}: x {x:.6f} V {v:.10g} C {direct:.10g} (grid sum {got:.10g})")

# The wind towards 350 degrees and a receptor 17 m east and 98 m north of
# the pit (at a bearing near 10 degrees): about 20 degrees off the wind,
# downwind.
print("# Wind 350, receptor north of the pit")
xr, yr = position(517, 1002)
xs, ys = position(500, 1100)
_, b, x, y = offset(xr - xs, yr - ys, 350)
print(f"bearing {b:.3f} x {sci(x)} y {sci(y)}")

# A source 50 m up whose plume has not reached the ground at the receptor
# (sigma-z 30 m at 500 m downwind): its ground image still counts.
print("# Tall source")
for r in (0.0, 1.0):
    rec = {"at": (1000, 1000), "wind": 90, "k": 4, "u": 3.5, "z": 1.5, "r": r}
    src = {"at": (500, 1000), "e": 0.02, "area": 0, "height": 50}
    print(f"reflection {r}: C {source(src, rec)[0]:.10g}")
