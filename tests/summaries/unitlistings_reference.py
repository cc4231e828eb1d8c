"""Independent values of the unit listings fixture (unitlistings_test.cpp).

Run: python3 unitlistings_reference.py

The water concentration of a line is the compound load left dissolved over
the water flow; the oil, solids and biomass concentrations are the loads on
each phase over that phase's flow (g/s to ppmw: x 1e6). The water flow is the
line's flow less the other phases (kg/s read as L/s), or 5 per cent of it
when those exceed it. The conduit's shares come from the partition
coefficients of the conduit's phases: oil 10^logKow (the octanol-water
method), biomass and solids 10^(0.67 logKow - 2.61) (L/kg), each phase's
ratio to the dissolved share being its flow times its coefficient over the
water flow.
"""
from listingtext import cols, expmask, f32, fmtnum, mask, plain


# Unit water flow listing: (number, name, type name, wflow or uvent, pH). A
# vent link's uvent is its gas flow in cm3/s; the column is in L/s.
print("water flows")
for n, name, tn, flow, ph in [(1, "inlet drain", "unit type 3", 12.5, 7.2),
                              (2, "vent to stack", "Vent gas flow ...", f32(f32(350.5) / 1000), 0),
                              (3, "dry sump", "unit type 5", 0, 6.5),
                              (4, "clean pipe", "unit type 14", 20, 0),
                              (5, "oily pipe", "unit type 14", 2, 0),
                              (6, "splitter", "unit type 48", 1, 0),
                              (8, "hog barn", "unit type 51", 3.25, 8),
                              (9, "odd unit", "", 1, 7)]:
    print(repr(cols((1, plain(n)), (5, name), (30, tn), (55, plain(f32(flow))), (75, plain(f32(ph))))))

# Concentration listing: cout / wflow x 1000 in single precision.
print("concentrations")
for n, name, tn, flow, cout in [(1, "inlet drain", "unit type 3", 12.5, 0.0375),
                                (4, "clean pipe", "unit type 14", 20, 0.44),
                                (5, "oily pipe", "unit type 14", 2, 0.29),
                                (6, "splitter", "unit type 48", 1, 0.01),
                                (8, "hog barn", "unit type 51", 3.25, 0.0123),
                                (9, "odd unit", "", 1, 0.001)]:
    c = f32(f32(f32(cout) / f32(flow)) * 1000)
    print(repr(cols((1, plain(n)), (6, name), (30, tn), (55, fmtnum(f32(flow), True)), (65, fmtnum(c, True)))))

# Fraction-emitted listing: (number, name, fedrop, fevent, feline, cmtr, cin, e, cwaste).
print("fractions emitted")
A = W = 0.0
for n, name, fd, fv, fl, mt, cin, e, cw in [
        (1, "inlet drain", 0.012345, 0.0021, 0.0456, 0.25, 0.5, 0.0288, 0.4),
        (2, "vent to stack", 0, 0, 0, 0, 0, 0, 0),
        (3, "dry sump", 0, 0.003, 0, 1.5, 0, 0.001, 0),
        (8, "hog barn", 0.1, 0, 0.002, 0, 0.06, 0.00456, 0.05),
        (9, "odd unit", 0, 0, -0.01, -0.0625, 0.001, 0, 0)]:
    fd, fv, fl, mt, cin, e, cw = map(f32, (fd, fv, fl, mt, cin, e, cw))
    line = mask(fl, 0, 5) if fl > 0 else "(" + mask(mt, 0, 3) + ")"
    print(repr(cols((1, plain(n) + " " + name), (30, mask(fd, 0, 5)), (40, mask(fv, 0, 5)), (50, line),
                    (60, expmask(cin, 2, lead="#")), (70, expmask(e, 2, lead="#")))))
    A += e
    W += cw
print(repr(cols((1, "TOTAL AIR RATE"), (30, mask(A / W, 0, 5, single=False) if W > 0 else ""),
                (70, expmask(A, 2, single=False, lead="#")))))

# Conduit partitioning.
print("partitioning")
logkow = f32(-2.5)
koil = 10 ** logkow
kb = 10 ** (0.67 * logkow - 2.61)


def shares(wflow, oil, solids, sludge):
    """The conduit's oil, biomass and solids shares of its load."""
    wflow, oil, solids, sludge = map(f32, (wflow, oil, solids, sludge))
    if oil + solids + sludge == 0:
        return 0.0, 0.0, 0.0
    v = min((sludge + solids + oil) / 1000, 0.999 * wflow)
    wd = wflow - v
    x = oil / wflow / 1000
    rs, rb, ro = solids * kb / wd, sludge * kb / wd, x * koil / (wd / wflow)
    s = 1 + ro + rs + rb
    return ro / s, f32(rb / s), f32(rs / s)


def phases(wflow, oil, solids, sludge, cin, foil, fsludge, fsolids):
    n = solids / 1000 + oil / 1000 + sludge / 1000
    v = 0.05 * wflow if n > wflow else wflow - n
    a = fsludge + fsolids + foil
    water = 1000 * (1 - a) * cin / v if v > 0 else 0
    o = 1e6 * cin * foil / oil if oil > 0 else 0
    so = 1e6 * fsolids * cin / solids if solids > 0 else 0
    b = 1e6 * fsludge * cin / sludge if sludge > 0 else 0
    return water, o, so, b


for name, wflow, oil, solids, sludge, cin in [("clean pipe", 20, 0, 0, 0, 0.45),
                                              ("oily pipe", 2, 1500, 600, 400, 0.3)]:
    fo, fb, fs = shares(wflow, oil, solids, sludge)
    vals = phases(*map(f32, (wflow, oil, solids, sludge, cin)), fo, fb, fs)
    print(name, "shares", fo, fb, fs, "values", vals)
    print(repr(cols((1, name), (21, "soluble solvent"), *zip((46, 56, 66, 76), (fmtnum(v, False) for v in vals)))))
