"""Independent values of the waste and vent listings fixture
(wastelistings_test.cpp). Run: python3 wastelistings_reference.py

Air in and out of a unit (cm3/s): its vent flow enters when positive (outside
air drawn in) and leaves when negative; an open unit takes its line flow in, and hands it on
out when the unit downstream is open as well (a negative line flow the other
way round); a sealed unit counts its vent only. A flow in L/s is
x 60 / 3.785 US gallons per minute.
"""
from listingtext import cols, expmask, f32, mask, plain


def fixed(x, places):
    return mask(f32(x), 0, places)


print("gallons per minute")
for flow in (2.5, 1.2, 0.4, 0.3):
    print(flow, f32(flow) * 60 / 3.785)

print("vent table")
# number, name, type name, open, vent, uvent, wflow, downstream open
units = [(1, "drain A", "unit type 3", 1, 120.5, 35.25, 2.5, 1),
         (2, "hub B", "unit type 5", 1, -40, -10, 3.7, 0),
         (3, "sealed sump", "unit type 7", 0, 15, 500, 0, 0),
         (4, "vent link", "unit type 16", 0, 0, 400, 0, 0),
         (6, "own flow hub", "unit type 4", 1, 0, 0, 1.75, 1)]
for n, name, tn, op, vent, uvent, wflow, down in units:
    water = f32(f32(wflow) * 1000)
    gl = fixed(f32(f32(uvent) / water), 4) if water > 0 else "no water"
    print(repr(cols((1, plain(n)), (5, name), (30, tn), (55, "open" if op else fixed(vent, 1)),
                    (65, fixed(uvent, 1)), (75, gl))))
tin = tout = 0.0
for n, name, tn, op, vent, uvent, wflow, down in units:
    i, o = (vent, 0.0) if vent >= 0 else (0.0, -vent)
    if op:
        if uvent >= 0:
            i += uvent
        else:
            o += -uvent
        if down:
            if uvent >= 0:
                o += uvent
            else:
                i += -uvent
    tin += i
    tout += o
    print(repr(cols((1, plain(n)), (5, name), (30, tn), (55, "open" if op else "sealed"),
                    (65, plain(f32(i) / 1000)), (75, plain(f32(o) / 1000)))))
print(repr(" total in L/s  " + plain(f32(tin) / 1000)), repr(" total out L/s  " + plain(f32(tout) / 1000)))

print("waste descriptions")
for num, name, sol, oil, temp, flow in [(" 1@ 1", "plant effluent", 120, 15, 30, 2.5),
                                        (" 3 not specified", "", 0, 0, 0, 0),
                                        (" 97@ 3", "late waste", 0, 0, 25, 0.3)]:
    print(repr(cols((1, num), (20, name), (40, plain(sol)), (50, plain(oil)), (60, plain(temp)), (70, plain(flow)))))


def emask(x):
    return expmask(f32(x), 2, lead="#")


print("waste concentrations")
print(repr(cols((1, "Compound"), *((30 + 10 * j, "waste" + plain(96 + j)) for j in range(5)))))
for name, row in [("benzene", (12.5, 50, 0, 0, 0)), ("toluene", (3, 0, 0, 0.75, 0)), ("benzene", (0, 2, 0, 0, 0))]:
    print(repr(cols((1, name), *((30 + 10 * j, emask(v)) for j, v in enumerate(row)))))

print("line waste flows")
print(repr(cols((1, plain(1)), (5, "drain A"), (30, "unit type 3"), (55, plain(1) + " " + plain(2.5)),
                (65, plain(4) + " " + plain(1.2)), (75, plain(2) + " " + plain(0.4) + "    " + plain(3.7)))))
print(repr(cols((1, plain(3)), (5, "sealed sump"), (30, "unit type 7"), (55, plain(97) + " " + plain(0.3)),
                (65, plain(0) + " " + plain(0)), (75, plain(0) + " " + plain(0) + "    " + plain(0.3)))))
print(repr("    Waste " + plain(1) + "  " + "plant effluent".ljust(20) + plain(2.5) + " L/s (39.63 gal/min)"))
