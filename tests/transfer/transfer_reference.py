#!/usr/bin/env python3
"""Independent values for hydraulics_test.cpp, correlations_test.cpp and the
depth cases of tests/collection/depthflow_test.cpp.

Each quantity is worked out here from its published closed form in plain
double precision (Python floats), without the program's code: the partly
full pipe geometry, Manning's equation for a rectangular channel, the moist
air density, the smooth and rough wall friction laws, the logarithmic
velocity profile, the surface and packing mass-transfer correlations and the
Owens reaeration formula. Where the program keeps only the digits of a
report number text, the rounding is written out here by hand.

Run: python3 tests/transfer/transfer_reference.py  (from the repository root)
"""
import math
import struct

PI = 3.141592


def single(x):
    return struct.unpack("f", struct.pack("f", x))[0]


F = single(180 / PI)  # degrees per radian, held in single precision


def vp_water(t):
    return math.exp((1 / (t + 273.16) - 0.00393673) / -0.0001841304)


def angle(r, h):
    if h == r:
        h *= 1.000001
    h = min(h, 2 * r)
    if h <= 0:
        return 0.0
    d = r - h
    if d == 0:
        return 0.0
    if h < r:
        return F * math.atan(math.sqrt(r * r - d * d) / d)
    return (PI - math.atan(math.sqrt(r * r - d * d) / (h - r))) * F


def segment(r, th):
    a = PI * th / 180
    return PI * r * r * (th / 180 - math.sin(a) * math.cos(a) / PI)


def normal_depth(Q, S, f, r):
    G = Q * Q * (f / S) / 2 / 980
    s = r / 100
    y = s
    while y <= 199 * s:
        th = angle(r, y)
        A = segment(r, th)
        W = 2 * r * math.sin(PI * th / 180) or 0.00001
        if A ** 3 / W > G:
            return y - s / 2
        y += s
    return 2 * r


def manning_channel(S, Q, B, n):
    K = 1.486 * math.sqrt(S) * B / n
    R = (3 * Q / (30.48 * B * K)) ** 1.5
    h = 0
    for _ in range(6):
        h = 30.48 * B * R / (B - 2 * 30.48 * R)
        if R == 0:
            R = 1e-8
        if h > 0:
            R = (R + (Q / (30.48 * h * K)) ** 1.5) / 2
            continue
        best, c = 100, 0.01
        while c <= 200:
            need = (Q / (30.48 * c * K)) ** 1.5
            Rc = (B * c / (B + 2 * c)) / 30.48
            e = abs(Rc - need) / Rc
            if e < best:
                h, best = c, e
            c += 0.1
        break
    return h, Q / (B * h) / 30.48


def air_density(t, rh):
    pw = rh / 100 * vp_water(t)
    x = max((760 - pw) / 760, 0.2)
    M = 18 * (1 - x) + 29.5 * x
    return 273.16 * M / 22400 / (t + 273.16)


def smooth_ustar(U, h, c):
    u = 1.0
    for _ in range(5):
        X = u * h * c
        L = math.log(100) if X < 0 else math.log(X)
        u = U / (2.5 * L + 0.5)
    return u


def log_profile(U, ks, h):
    n = h / ks
    if n <= 1:
        return U
    s = 2.5 * math.lgamma(math.floor(n) + 1)  # 2.5 ln(2) + ... + 2.5 ln(floor n)
    return U * (2.5 * math.log(n) + 8.5) / (s / n + 8.5)


def wind_ustar(U):
    return U * (6.1 + 0.0063 * U) ** 0.5 / 100


def show(label, value):
    print(f"{label:48s} {value:.10g}")


print("-- pipes and channels")
show("watervaporpressure(25)", vp_water(25))
show("watervaporpressure(100)", vp_water(100))
show("pipeangle(10, 5)", angle(10, 5))
show("pipeangle(10, 10)", angle(10, 10))
show("pipeangle(10, 20)", angle(10, 20))
show("wettedperimeter(10, 5)", PI * 2 * 10 * angle(10, 5) / 180)
show("surfacewidth(10, 5)", 2 * 10 * math.sin(PI * angle(10, 5) / 180))
show("flow area (10, 5) unrounded", segment(10, angle(10, 5)))
show("flow area (10, 15) unrounded", segment(10, angle(10, 15)))
show("flow area (100, 150) unrounded", segment(100, angle(100, 150)))
show("flow area (1, 0.05) unrounded", segment(1, angle(1, 0.05)))
show("flow area (0.1, 0.005) unrounded", segment(0.1, angle(0.1, 0.005)))
# headspace radius of (10, 5): area over the dry arc plus the surface width
A = 61.418
H = PI * 100 - A
W = 2 * 10 * math.sin(PI * angle(10, 5) / 180)
P = PI * 2 * 10 * angle(10, 5) / 180
show("headspace area (10, 5) single", single(H))
show("headspaceradius(10, 5)", single(H) / (2 * PI * 10 + W - P))
show("normaldepth(1000, 0.01, 0.00895, 10.16)", normal_depth(1000, 0.01, 0.00895, 10.16))
show("normaldepth(5000, 0.004, 0.00895, 10.16)", normal_depth(5000, 0.004, 0.00895, 10.16))
show("manningchannel(0.004, 10000, B 30, n 0.013) h", manning_channel(0.004, 10000, 30, 0.013)[0])
show("manningchannel(0.004, 10000, B 30, n 0.013) v", manning_channel(0.004, 10000, 30, 0.013)[1])
show("manningchannel(0.015, 50000, B 30, n 0.013) h", manning_channel(0.015, 50000, 30, 0.013)[0])
show("manningchannel(0.004, 2e5, B 30, n 0.013) h (scan)", manning_channel(0.004, 2e5, 30, 0.013)[0])
show("manningchannel(0.004, 2e5, B 30, n 0.013) v (scan)", manning_channel(0.004, 2e5, 30, 0.013)[1])
# manningslope(Q 10 L/s, v 0.5 m/s, B 30 cm, n 0.013): depth 200/30 cm
h = (1000 * 10 / 0.5) / 100 / 30
R = (30 * h / (2 * h + 30)) / 30.48
show("manningslope(10, 0.5, 30) unrounded", ((100 * 0.5 / 30.48) * 0.013 / 1.486 / R ** 0.666) ** 2)
# frictionslope(Q 5 L/s, v 0.5 m/s, r 10.16 cm, f 0.00895)
r, At = 10.16, (1000 * 5 / 0.5) / 100
s, y = r / 100, r / 100
while True:
    A = segment(r, angle(r, y))
    if A > At:
        y0 = y - s / 2
        break
    y += s
P = PI * 2 * r * angle(r, y0) / 180
show("frictionslope(5, 0.5, 10.16)", 0.00895 * 0.25 * (100 * P / A) / 2 / 9.8)
show("moistairdensity(25, 100)", air_density(25, 100))
show("moistairdensity(20, 50)", air_density(20, 50))
show("windpressure(447, 20, 50)", air_density(20, 50) * 447 * 447 / 2 / 980.665)
show("frictionvelocity rough (100, 10, ks 0.21336)", 100 / (2.5 * math.log(10 / 0.21336) + 8.5))
show("frictionvelocity smooth (50, 20, c 100)", smooth_ustar(50, 20, 100))
show("logprofilevelocity(10, 0.21336, 10)", log_profile(10, 0.21336, 10))

print("-- surface correlations")
Dv, Dl = 0.088, 1e-5
U, d = 447, 1000
show("kg model 1", 4.03e-6 * U ** 0.804 * d ** -0.196 * Dv ** 0.667)
Sc = (0.000181 / 0.0012) / Dv
show("kg model 2", 0.00409 * 0.00482 * (U / 100) ** 0.78 * Sc ** -0.67 * (d / 100) ** -0.11)
us = wind_ustar(U)
show("kg model 3 u*", us)
show("kg model 3 Sc", 0.15 / Dv)
show("kg model 3", (0.000462 * us * (0.15 / Dv) ** -0.67 + 0.001) * 100 / 24300)
show("kg model 4", 9.9e-7 * U * Dv / d ** 0.1)
show("kg model 5", 2.3e-6 * U ** 0.804 * d ** -0.196 * Dv ** 0.667)
show("kg model 6", 0.05 * (Dv / 0.088) ** 0.667 / 240)
show("kg model 3 at U = 0", 0.001 * 100 / 24300)
show("kg floor", 0.1 / 24300)

fD = (Dl / 2.5e-5) ** 0.7
ScL = 0.01 / Dl
V, h, T = 30, 20, 25
x = 48 * V ** 1.25 / math.exp(56.6 / V ** 0.25)
show("kl model 1", 1e-5 * (17.6 * x ** 0.195 - 7.72) * (Dl / 1e-5) ** 0.7)
show("kl model 2", 2.5e-5 * 3.314 * 1.024 ** (T - 20) * V ** 0.67 / (h / 3) ** 0.85 * fD)
show("kl model 3", 0.000783 * V ** 0.67 / h ** 0.85 * fD)
show("kl model 4", 0.00078 * V ** 0.69 / h ** 0.853 * fD)


def mackay(u):
    if u > 30:
        return (1e-6 + 3.41e-5 * u * ScL ** -0.5) * 100 / 18
    return (1e-6 + 0.0144 * (u / 100) ** 2.2 * ScL ** -0.5) * 100 / 18


show("kl model 5 at U 447 (u* below 30)", mackay(wind_ustar(447)))
show("kl model 5 at U 1500 (u* above 30)", mackay(wind_ustar(1500)))
show("kl model 7 (h 20, T 25, eighth 3)", 0.000342 * 20 ** -1.52 * 3 ** -2.52 * 25 ** 0.67 * fD)
show("kl model 8 (s 0.002)", 0.000267 * (0.17 * V * V / 981 / h + 1) * (0.002 * 0.01 * V) ** 0.375 / 0.18 * fD)
uw = smooth_ustar(V / 2, h, 100)
show("kl model 9 u*w", uw)
show("kl model 9", 0.75 * Dl * 100 * uw / 100 / (100 * Dl) ** 0.5)
show("kl model 10", mackay(uw / 0.0345))
show("kl model 11 (s 0.002)", 7.603 * ScL ** -1.047 * (h / 100) ** 0.667 * (0.002 * 0.01 * V) ** 0.338 / 0.18 * fD)

spr = (Dl / 8.5e-6) ** 0.66666
show("kl model 6 U 324", 2.78e-6 * spr * 5.5555)
show("kl model 6 U 325 F/D 51.12", 2.611e-7 * 325 * 325 / 10000 * spr * 5.5555)
show("kl model 6 U 325 F/D 51.11", (2.605e-9 * 51.11 + 1.277e-7) * 325 * 325 / 10000 * spr * 5.5555)
u6 = wind_ustar(325)
show("kl model 6 U 325 F/D 13.999 u*", u6)
show("kl model 6 U 325 F/D 13.999", (1e-6 + 0.0144 * (u6 / 100) ** 2.2 * ScL ** -0.5) * 5.5555)
u6 = wind_ustar(500)
show("kl model 6 U 500 F/D 10 u*", u6)
show("kl model 6 U 500 F/D 10", (1e-6 + 0.0144 * (u6 / 100) ** 2.2 * ScL ** -0.5) * 5.5555)
u6 = wind_ustar(2000)
show("kl model 6 U 2000 F/D 5 u*", u6)
show("kl model 6 U 2000 F/D 5", (1e-6 + 3.41e-5 * u6 * ScL ** -0.5) * 5.5555)

print("-- packing, trench, water vapour")
G, dp, e = 0.01, 5, 0.7
Scp = (0.00018 / 0.0011) / 0.088
Re = 29 * G * dp / 0.00018
show("kgpacking(5, 0.7, 0.01)", 1.1958 * G * Scp ** -0.666 * (Re / (1 - e)) ** -0.36 * 24000)
v = 0.5
show("klpacking(5, 0.5, 1e-5)", 25.1 * (1e-5 / dp) * (v * dp / 0.01) ** 0.45 * (0.01 / 1e-5) ** 0.5)
Q, hh, Wd = 20000, 20, 50
hft = hh / 2.54 / 12
vft = Q / (hh * Wd) / 12 / 2.54
ratio = (Dl / 0.000021) ** 0.83
show("trenchkl h_ft", hft)
show("trenchkl v", vft)
show("trenchkl ratio", ratio)
show("trenchkl(20000, 20, 50, 1e-5)", ratio * 21.6 * vft ** 0.67 / hft ** 0.85 * 0.3048 / 86400)
vp = vp_water(25)
show("watervapor(25, 1) y", vp / 760)
show("watervapor(25, 1) z", 2.888e-6 * vp / (25 + 273.16))
vp = vp_water(40)
show("watervapor(40, 0.5) y", 0.5 * vp / 760)
show("watervapor(40, 0.5) z", 2.888e-6 * 0.5 * 0.5 * vp / (40 + 273.16))
show("moistairdensity(99, 100) (dry-air floor)", air_density(99, 100))
show("frictionvelocity smooth (50, -20, c 100)", smooth_ustar(50, -20, 100))

print("-- collection-unit depths (general roughness 0.013 in single precision, general slope 0.004)")
n13 = single(0.013)
hch = manning_channel(single(0.004), 10000, 30, n13)[0]
show("open drain B 30 H 50 Q 10000: depth", hch)
show("  csectl = 30 h", 30 * hch)
show("  csecth = 30 (50 - h)", 30 * (50 - hch))
show("  fra = h / 50", hch / 50)
hp = normal_depth(1000, single(0.01), n13, single(10.16))
show("pipe r 10.16 slope 0.01 Q 1000: depth", hp)
show("  fra = h / 20.32", hp / (2 * single(10.16)))
hs = normal_depth(2000, 0.01, n13, 5)
show("pipe r 5, slope 0 (0.01), Q 2000: depth", hs)
hn = manning_channel(single(0.004), 10000, 30, n13)
show("channel with slope 0 (general 0.004): depth", hn[0])
show("  water section of r 10.16 at that depth, unrounded", segment(single(10.16), angle(single(10.16), hp)))
show("  pipe section 3.141592 r^2", PI * single(10.16) ** 2)
show("  water section of r 5 at 4.025, unrounded", segment(5, angle(5, hs)))
