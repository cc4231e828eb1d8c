#!/usr/bin/env python3
"""Independent workings of emission summaries III and IV and of the all-unit
all-compound emissions report over the fixture of emissionsummaries_test.cpp.

The numbers follow the report definitions: for each compound the input
L = sumWaste + sumGeneration (g/s), the emission R = L x sumEmis, the annual
emission M = 31.536 R (Mg/yr over a 365-day year) and the collection
emission C = 31.536 L sumcollect; the unit tables hold 31.536 x the unit's
emission (Mg/yr) and its outlet concentration; the acid-base lines sum ppm
over the molecular weight (mol/m3) of the acids ("k") and bases ("b").
Single-precision inputs are rounded to float32 as the records store them,
and sums the program forms in single precision are rounded likewise.

The number texts are rendered here from the picture rules ("#" a digit shown
only when significant, "0" always, "." always, "e+"/"E+" an exponent; the
value rounded half away from zero from its 15 (double) or 7 (single)
significant decimal digits) and the magnitude rules of fmtnum.

Run: python3 tests/summaries/summaries_reference.py  (from the repository root)
The printed lines are the ones emissionsummaries_test.cpp expects.
"""
import struct
from decimal import Decimal, ROUND_HALF_UP


def f32(x):
    return struct.unpack("f", struct.pack("f", x))[0]


def decimal_of(v, single):
    digits = 7 if single else 15
    return Decimal(format(v, ".%de" % (digits - 1)))


def mask(v, m, single=False):
    """A number under a picture mask of '#', '0', '.', an exponent and literals."""
    minus = v < 0
    d = abs(decimal_of(v, single))
    lower = m.lower()
    if "e+" in lower or "e-" in lower:
        pos = lower.index("e+") if "e+" in lower else lower.index("e-")
        mant, exp = m[:pos], m[pos:]
        # literals between the mantissa's digits and the exponent
        end = max(i for i, ch in enumerate(mant) if ch in "#0.") + 1
        mant, between = mant[:end], mant[end:]
        letter, sign = between + exp[0], exp[1]
        expmin = exp[2:].count("0") or 1
        point = mant.index(".")
        fracmax = len(mant) - point - 1
        fracmin = mant[point + 1:].count("0")
        intcount = mant[:point].count("0") + mant[:point].count("#")
        e = 0
        if d != 0:
            e = d.adjusted() - (intcount - 1)
        q = (d.scaleb(-e)).quantize(Decimal(1).scaleb(-fracmax), rounding=ROUND_HALF_UP)
        if d != 0 and q >= Decimal(10) ** intcount:
            e += 1
            q = (d.scaleb(-e)).quantize(Decimal(1).scaleb(-fracmax), rounding=ROUND_HALF_UP)
        txt = format(q, "f")
        ip, _, fp = txt.partition(".")
        fp = fp.rstrip("0")
        fp = fp + "0" * max(0, fracmin - len(fp))
        if ip == "0" and mant[:point].count("0") == 0:
            ip = ""
        es = ("-" if e < 0 else ("+" if sign == "+" else "")) + str(abs(e)).rjust(expmin, "0")
        return ("-" if minus else "") + ip + "." + fp + letter + es
    # plain masks: literals before and after the digits
    first = min(i for i, ch in enumerate(m) if ch in "#0.")
    last = max(i for i, ch in enumerate(m) if ch in "#0.")
    pre, body, post = m[:first], m[first:last + 1], m[last + 1:]
    point = body.index(".")
    ipart, fpart = body[:point], body[point + 1:]
    q = d.quantize(Decimal(1).scaleb(-len(fpart)), rounding=ROUND_HALF_UP)
    txt = format(q, "f")
    ip, _, fp = txt.partition(".")
    intmin = ipart.count("0")
    if ip == "0":
        ip = ""
    ip = ip.rjust(intmin, "0")
    fracmin = fpart.count("0")
    fp = fp.rstrip("0")
    fp = fp + "0" * max(0, fracmin - len(fp))
    return pre + ("-" if minus else "") + ip + "." + fp + post


def fmtnum(x, single=False):
    if abs(x) > 1e30:
        return "error"
    if x > 0:
        if x > 10000 or x < 0.001:
            return mask(x, "0.###e+00", single)
        if x > 9:
            return mask(x, "###0.###", single)
        if x < 0.1:
            return mask(x, "0.######", single)
        return mask(x, "0.#####", single)
    if x < 0:
        a = f32(-x)
        if a > 10000 or a < 0.0001:
            return mask(x, "0.###e+00", single)
        if a > 9:
            return mask(x, "###0.###", single)
        if a < 0.1:
            return mask(x, "0.#####", single)
        return mask(x, "0.####", single)
    return mask(0.0, "#0.##")


def image(width, texts):
    line = [" "] * width
    for col, text in texts:
        for k, ch in enumerate(text):
            if col - 1 + k < width:
                line[col - 1 + k] = ch
    return "".join(line)


def shown(line):
    """The line as the report window shows it: its first six tabs removed,
    trailing blanks cut."""
    out, removed = [], 0
    for ch in line:
        if ch == "\t" and removed < 6:
            removed += 1
            continue
        out.append(ch)
    return "".join(out).rstrip(" ")


MGYR = 31.536

# ---------------------------------------------------------------------------
# The fixture (emissionsummaries_test.cpp): six list entries, the second
# without a database number.
# (name, number, mw, kind letter)
COMPOUNDS = [
    ("benzene", 4, 78.11, " "),
    ("acetic acid", 0, 60.05, "k"),
    ("toluene", 7, 92.14, " "),
    ("aniline", 12, 93.13, "b"),
    ("formic acid (methanoic acid)", 21, 0.0, "k"),
    ("1,2,4-trichlorobenzene", 30, 181.45, " "),
]
# sums of each list position: sumannual, sumWaste, sumGeneration, sumcollect,
# sumcontrol, sumEmis, sumExit, sumRemov
NEXT_UP_07 = struct.unpack("f", struct.pack("I", struct.unpack("I", struct.pack("f", 0.7))[0] + 1))[0]
SUMS = {
    1: (0, 0.5, 0, 0.04, 0.1, 0.24, 0.5, 0.16),
    3: (0, 0.3, 0, 0, 0, 0.2, 0.6, 0.2),
    4: (0, 0.2, 0, NEXT_UP_07, 0, 0.7, 0.3, 0),
    5: (0, 0, 0.1, 0, 0.3, 0.02, 0.9, 0.08),
    6: (0, 0.05, 0, 0, 0, 0.02, 0.08, 0.9),
}
# the columns: units 7, 3 and 12 in the order they first emitted
UNITS = {7: "aeration basin", 3: "drain hub", 12: "clarifier"}
COLUMNS = [7, 3, 12]
# (position, column) -> (cin, cout, fe, fbio, emission)
VALUES = {
    (1, 1): (2.5, 0.5, 0.04, 0.3, 0.1),
    (1, 2): (40, 38, 0.00005, 0, 0.02),
    (3, 1): (1.5, 0.3, 0.0001, 0.5, 0.05),
    (3, 3): (0.6, 0.12, 0, 0.25, 0.01),
    (4, 2): (10, 9.5, 0.02, 0, 0.004),
    (5, 3): (0.04, 0.03, 0.125, 0, 0.002),
    (6, 1): (0.25, 0.025, 0.004, 0.9, 0.001),
}
# wastes 1 to 3: list position -> ppm
WASTES = {1: {2: 120, 4: 50, 5: 30, 6: 20}, 2: {2: 6.005, 4: 9.313}}
FLOW = 4.5  # total water flow of the fixture's inlets, L/s
PROJECT = "Plant effluent system"
DATE = "12-31-2005   17:05:09"
UNITNAME_WIDTH = 18


def value(pos, col, k):
    return f32(VALUES.get((pos, col), (0, 0, 0, 0, 0))[k])


def summary3(positions):
    lines = [
        "WASTEWATER TREATMENT SUMMARY III " + DATE,
        PROJECT,
        "Project plant.wwd",
        "COMPOUND                          Air loss  Fractions based on inlet waste",
        "                                   total        fe         fe        fbio",
        "                                   (Mg/yr)  collection treatment    removal",
    ]
    tm = tc = tl = 0.0
    for p in positions:
        s = [f32(x) for x in SUMS[p]]
        load = f32(s[1] + s[2])
        rate = f32(load * s[5])
        m = MGYR * rate
        texts = [(2, COMPOUNDS[p - 1][0]), (36, mask(m, "###.#####"))]
        if s[1] > 0:
            treated = f32(s[5] - s[3])
            if abs(treated) < 0.00005:
                treated = 0.0
            texts += [(46, mask(s[3], "   #.####", True)), (56, mask(treated, "   #.####", True)),
                      (66, mask(s[7], "   #.####", True))]
        lines.append(image(80, texts).rstrip())
        tm += m
        tc += MGYR * load * s[3]
        tl += load
    tr = tm - tc
    if abs(tr) < 0.005:
        tr = 0.0
    lines += [
        "_" * 50,
        "ALL COMPOUND TOTAL SUMMARY",
        "  COLLECTION SYSTEM EMISSIONS          " + mask(tc, "######.##") + " Mg/yr collection system air emissions",
        "  TREATMENT EMISSIONS                  " + mask(tr, "######.##") + " Mg/yr treatment air emissions",
        "  TOTAL AIR EMISSIONS                  " + mask(tm, "######.##") + " Mg/yr total air emissions",
        "TOTAL LOADING                          " + mask(MGYR * tl, "######.##") + " Mg/yr",
        "TOTAL WATER FLOW                       " + mask(FLOW, "####.##") + " L/s",
    ]
    n = len(positions)
    for title, caption, k, factor, totals in (
            ("Summary of compound emissions by unit ",
             "Number   Name                               Air emissions by compound Mg/year", 4, MGYR, True),
            ("compound concentrations in unit exit ",
             "Number   Name                               Concentrations of compound (ppmw)", 1, 1.0, False)):
        running = [0.0] * n
        grand = 0.0
        for b in range(0, n + 1, 5):
            last = min(b + 4, n)
            lines += [title + DATE, PROJECT, caption]
            head = []
            for kk in range(5):
                idx = b + kk
                # a name that the next column's would overwrite is cut, a blank before it
                name = COMPOUNDS[positions[idx] - 1][0] if idx < n else ("All " if idx == n else " ")
                if kk < 4:
                    name = name[:14]
                head.append((45 + 15 * kk, name))
            lines.append(image(150, head).rstrip())
            lines.append("")
            for c, unit in enumerate(COLUMNS, start=1):
                emis = [MGYR * value(positions[i], c, 4) for i in range(n)]
                shownvals = [emis[i] if i < n else sum(emis) for i in range(b, last + 1)]
                if not any(v > 0 for v in shownvals):
                    continue
                vals = [factor * value(positions[i], c, k) for i in range(n)]
                texts = [(1, str(unit)), (5, UNITS[unit].ljust(UNITNAME_WIDTH))]
                for idx in range(b, last + 1):
                    v = vals[idx] if idx < n else sum(vals)
                    texts.append((45 + 15 * (idx - b), fmtnum(v)))
                    if idx < n:
                        running[idx] += v
                        grand += v
                lines.append(image(150, texts).rstrip())
            if totals:
                texts = [(5, "All units Mg/yr")]
                for idx in range(b, last + 1):
                    texts.append((45 + 15 * (idx - b), fmtnum(running[idx] if idx < n else grand)))
                lines.append(image(150, texts).rstrip())
    return lines


def summary4(count):
    lines = [
        "WASTEWATER TREATMENT SUMMARY IV " + DATE,
        PROJECT,
        "Project plant.wwd",
        "COMPOUND                                Control  Fractions based on inlet waste",
        "                                         fract.      fe        fr        fbio",
        "                                                  system     remain    removal",
    ]
    for p in range(1, count + 1):
        name, number = COMPOUNDS[p - 1][0], COMPOUNDS[p - 1][1]
        if number <= 0:
            continue
        s = [f32(x) for x in SUMS[p]]
        texts = [(1, name), (42, mask(s[4], "#.####", True))]
        if s[1] > 0:
            texts += [(52, mask(s[5], "#.####", True)), (62, mask(s[6], "#.####", True)),
                      (72, mask(s[7], "#.####", True))]
        lines.append(image(85, texts).rstrip())
    lines.append("_" * 50)
    lines.append(image(85, [(1, "Acid base balance "), (32, "Acid mols/M3"), (47, "Base mols/M3")]).rstrip())
    for w in range(1, 11):
        acid = base = 0.0
        for p in range(1, count + 1):
            name, number, mw, kind = COMPOUNDS[p - 1]
            mw = f32(mw)
            if not mw > 0:
                continue
            conc = f32(WASTES.get(w, {}).get(p, 0))
            if kind == "k":
                acid += conc / mw
            elif kind == "b":
                base += conc / mw
        lines.append(image(85, [(1, "WASTE  %d" % w), (32, fmtnum(acid)), (47, fmtnum(base))]).rstrip())
    return lines


def allunit(positions, typenames):
    lines = []
    for c, unit in enumerate(COLUMNS, start=1):
        lines.append("SUMMARY FOR EMISSIONS AT UNIT " + "%d  " % unit + UNITS[unit] + "  " + typenames[unit])
        lines.append(DATE)
        lines.append("")
        cells = lambda texts: shown(image(120, [(col, t + "\t") for col, t in texts]))
        lines.append(cells([(1, "COMPOUND NAME"), (45, "conc in"), (57, "fe air"), (69, "fe bio"), (82, "conc out"),
                            (95, "emissions")]))
        lines.append(cells([(1, " "), (45, "(ppmw)"), (57, "      "), (69, "      "), (82, "(ppmw)  "),
                            (95, "(g/s)")]))
        total = 0.0
        for p in positions:
            cin, cout, fe, fbio, em = (value(p, c, k) for k in range(5))
            fetext = mask(fe, "0.###e+##", True) if 0 < fe < f32(0.0001) else mask(fe, "0.#####", True)
            lines.append(cells([(1, COMPOUNDS[p - 1][0]), (45, mask(cin, "0.###e+##", True)), (57, fetext),
                                (69, mask(fbio, "0.#####", True)), (82, mask(cout, "0.###e+##", True)),
                                (95, mask(em, "0.###e+##", True))]))
            total = f32(total + em)
        lines.append("_" * 74)
        lines.append(shown(image(120, [(1, "Total rate for all compounds\t \t \t \t \t"),
                                       (95, mask(total, "0.###e+##", True) + "\t")])))
    return lines


def show(title, lines):
    print("==", title)
    for l in lines:
        print('        "%s",' % l.replace("\\", "\\\\").replace('"', '\\"'))


if __name__ == "__main__":
    show("summary III over six entries (N = 5)", summary3([1, 3, 4, 5, 6]))
    show("summary IV", summary4(6))
    show("all-unit emissions", allunit([1, 3, 4, 5, 6], {7: "aerated or biological basin", 3: "drain drop hub", 12: "circular clarifier"}))
