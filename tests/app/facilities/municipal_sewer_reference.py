"""The municipal sewer of examples/municipal (sheet 2) as TRNK models it,
worked out apart from the program for one compound, chloroform, from the
sheet-2 inputs that the sewer-model exchange writes into trnk.in:

- the industrial lateral (branch 4): 10 L/s at 20 C with 0.05 mg/L, an 8-in
  pipe (0.2032 m) of 121.92 m at slope 0.004;
- manhole 1's line (branch 1): 40 L/s at 20 C with 0.01 mg/L, a 15-in pipe
  (0.381 m) of 121.92 m at slope 0.0015;
- chloroform's Henry's law fit A, B and its liquid diffusivity, as trnk.in
  holds them (the exchange's fit of the compound record; tests of the fit
  check it apart).

Both lines enter node 1 (manhole 2). In the open-trench solution each line
strips 1 - exp(-L w K / Q) of what it carries, and node 1 emits what the
two lines lose. The depth is found as TRNK finds it: bisection on Manning's
formula with n = 0.014 and the hydraulic radius A / (2.8 r theta), to 1 %.

Run: python3 municipal_sewer_reference.py
"""
import math

A = 7.2511443326130856  # Henry option 1: H = exp(A - B / (T + 273)) x 1e5 / ((T + 273) x 8.21)
B = 3792.8949378011002
DL = 1.2176548e-05  # cm2/s
PSIL = (DL / 2.5e-5) ** 0.67


def henry(t):
    return math.exp(A - B / (t + 273)) * 100000 / ((t + 273) * 8.21)


def stripped(flow_ls, diameter, length, slope, t):
    q = flow_ls / 1000
    r = diameter / 2
    low, high, y = 0.0, diameter, r
    while True:
        theta = math.acos((r - y) / r)
        area = r * r * theta - math.sqrt(2 * r * y - y * y) * (r - y)
        qc = slope ** 0.5 * (area / (2.8 * r * theta)) ** 0.666667 * area / 0.014
        if abs(qc - q) / q * 100 <= 1:
            break
        if q <= qc:
            high = y
        else:
            low = y
        y = (low + high) / 2
    width = 2 * math.sqrt(2 * r * y - y * y)
    v = q / area
    froude = v / math.sqrt(9.81 * area / (2 * r * theta + width))
    kl = (1 + 0.17 * froude ** 2) * (slope * v) ** 0.375 * 1.024 ** (t - 20) * PSIL * 0.000267
    k = 1 / (1 / (100 * kl * henry(t)) + 1 / kl)
    return 1 - math.exp(-length * width * k / q)


lateral = stripped(10, 0.2032, 121.92, 0.004, 20)
line1 = stripped(40, 0.38099998, 121.92, 0.0015, 20)
print("mass entering (mg/s)", 10 * 0.05 + 40 * 0.01)
print("lateral: stripped %.5f, leaving at %.5f mg/L" % (lateral, 0.05 * (1 - lateral)))
print("node 1 emits (mg/s) %.5f" % (10 * 0.05 * lateral + 40 * 0.01 * line1))
