#!/usr/bin/env python3
"""Independent working of the sewer network model for the tests beside it.

Written from the model's published equations (branch mixing, Henry's law
options, headspace air flows, part-full pipe hydraulics, drop structures,
equilibrium and open-trench emissions), not from the program's code. Mixing
and the equilibrium solution are worked recursively down the tree (what the
program's node passes settle to) instead of by passes; the open-trench
passes, the three iterations of the air flows and the depth bisection follow
their stated stopping rules, since their results depend on them. Literal constants of the model are
single-precision values: f32(0.45) is 0.449999988...

Run from the repository root:
  python3 tests/sewermodel/trnk_reference.py > tests/sewermodel/reference_values.h
It prints the values model_test.cpp expects, as a C++ header.
"""
import math
import os
import struct

HERE = os.path.dirname(os.path.abspath(__file__))


def f32(x):
    return struct.unpack("f", struct.pack("f", x))[0]


# --- reading trnk.in -------------------------------------------------------

class Reader:
    def __init__(self, text):
        self.lines = text.split("\n")
        self.i = 0

    def skip(self, n):
        self.i += n

    def values(self, n):
        """n values of one record; an empty field between commas is 0."""
        out = []
        while len(out) < n:
            line = self.lines[self.i].replace("\t", " ").replace("\r", " ")
            self.i += 1
            cells = line.split(",")
            for j, cell in enumerate(cells):
                words = cell.split()
                if words:
                    out.extend(words)
                elif j < len(cells) - 1 and (j > 0 or len(cells) > 1):
                    out.append("0")
        return [float(v.replace("d", "e").replace("D", "e")) for v in out[:n]]

    def ints(self, n):
        return [int(v) for v in self.values(n)]


def read(text):
    r = Reader(text)
    n = {}
    r.skip(1); n["nbr"], = r.ints(1)
    r.skip(1); n["nnode"], = r.ints(1)
    r.skip(1); n["outletbranch"], n["outletnode"] = r.ints(2)
    r.skip(1); nv, nm, av = r.values(3); n["nv"], n["nm"], n["av"] = int(nv), int(nm), av
    r.skip(1); ns, = r.ints(1)
    r.skip(1); n["sealed"] = {r.ints(1)[0] for _ in range(ns)}
    r.skip(1); n["wind"], = r.values(1)
    r.skip(1); n["ta"], n["rh"] = r.values(2)
    r.skip(10); n["ih"], = r.ints(1)
    n["hrec"] = r.values({1: 2, 2: 5, 3: 5}.get(n["ih"], 1))
    r.skip(1); n["dl"], n["dg"] = r.values(2)
    r.skip(2); n["sw"], = r.values(1)
    r.skip(1)
    if n["sw"] != 1.0:
        n["K"], n["rhop"], n["mp"] = r.values(3)
    r.skip(5)
    if n["sw"] != 1.0:
        n["phaseoption"], = r.ints(1)
        if n["phaseoption"] == 1:
            n["phaseantoine"] = r.values(3)
        else:
            n["vp"], = r.values(1)
    nbr = n["nbr"]
    n["length"] = {b: 100.0 for b in range(1, nbr + 1)}
    n["diameter"] = {b: 1.0 for b in range(1, nbr + 1)}
    n["slope"] = {b: f32(0.01) for b in range(1, nbr + 1)}
    r.skip(3); gs, = r.ints(1)
    if gs == 1:
        count, = r.ints(1)
        for _ in range(count):
            b, d, l, s = r.values(4)
            n["diameter"][int(b)], n["length"][int(b)], n["slope"][int(b)] = d, l, s
    r.skip(1); n["klop"], = r.ints(1)
    r.skip(5)
    n["leaving"], n["entering"], n["down"] = {}, {}, {}
    for k in range(1, n["nnode"] + 1):
        c, = r.ints(1)
        n["entering"][k] = []
        for _ in range(c):
            b, d = r.ints(2)
            if d <= -1:
                n["leaving"][k] = b
            elif d >= 1:
                n["entering"][k].append(b)
                n["down"][b] = k
    r.skip(2); nd, n["dropoption"] = r.ints(2)
    n["drops"] = []
    n["dropnodes"] = set()
    n["dropon"] = {}
    for d in range(nd):
        node, b, h, w = r.values(4)
        n["drops"].append((int(node), int(b), h, w))
        n["dropnodes"].add(int(node))
        n["dropon"][int(b)] = d  # the last drop on a branch acts (index from 0)
    r.skip(1); nsrc, = r.ints(1)
    r.skip(2)
    n["sources"] = {}
    for _ in range(nsrc):
        b, q, t, c, f = r.values(5)
        n["sources"][int(b)] = (q, t, c, f)
    n["totalinput"] = sum((1 - f) * c * q for q, t, c, f in n["sources"].values())
    return n


# --- flows, fractions, temperatures, Henry's law ---------------------------

def node_leaving(n):
    return {b: k for k, b in n["leaving"].items()}


def mix(n):
    """Flow, fraction and temperature of every branch: a branch leaving node
    k carries its own source (if any) plus everything entering k."""
    leaves = node_leaving(n)
    flow, frac, temp = {}, {}, {}

    def branch(b):
        if b in flow:
            return
        q0, t0, c0, f0 = n["sources"].get(b, (0.0, 0.0, 0.0, 0.0))
        if b not in leaves:
            flow[b], frac[b], temp[b] = q0, f0, t0
            return
        ins = n["entering"][leaves[b]]
        for e in ins:
            branch(e)
        q = q0 + sum(flow[e] for e in ins)
        flow[b] = q
        if q == 0:
            frac[b], temp[b] = 0.0, n["ta"]
        else:
            frac[b] = (f0 * q0 + sum(frac[e] * flow[e] for e in ins)) / q
            temp[b] = (t0 * q0 + sum(temp[e] * flow[e] for e in ins)) / q

    for b in range(1, n["nbr"] + 1):
        branch(b)
    if n["sw"] == 1.0:
        frac = {b: 0.0 for b in frac}
    n["flow"], n["fraction"], n["temperature"] = flow, frac, temp


def henry(n):
    ih, rec = n["ih"], n["hrec"]
    phase_antoine = n["sw"] != 1.0 and n.get("phaseoption") == 1
    H, PH, DE = {}, {}, {}
    for b in range(1, n["nbr"] + 1):
        T = n["temperature"][b]
        if ih == 1:
            A, B = rec  # option 1 keeps its own constants
            H[b] = math.exp(A - B / (T + 273)) * 100000 / ((T + 273) * f32(8.21))
        elif ih == 2:
            H0, T0, A, B, C = rec
            if phase_antoine:
                A, B, C = n["phaseantoine"]
            H[b] = H0 * 10 ** (A - B / (T + C + 273)) / 10 ** (A - B / (T0 + C + 273))
        elif ih == 3:
            A, B, C, S, MW = rec
            if phase_antoine:
                A, B, C = n["phaseantoine"]
            H[b] = 10 ** (A - B / (T + C + 273)) / ((T + 273) * f32(760 * f32(0.0821))) * MW / S
        else:
            H[b] = rec[0]
        if n["sw"] != 1.0:
            if n["phaseoption"] == 1:
                A, B, C = n["phaseantoine"]
                P = 10 ** (A - B / (T + C + 273)) / 760
            else:
                P = n["vp"]
            PH[b] = (n["mp"] / f32(29.7)) * (f32(1.23) / n["rhop"]) * P
        else:
            PH[b] = 0.0
    psil = (n["dl"] / f32(2.5e-5)) ** f32(0.67)
    psig = (n["dg"] / f32(0.21)) ** f32(0.67)
    for b in range(1, n["nbr"] + 1):
        DE[b] = (H[b] / 32) * psig * psil * 97 / (H[b] * psig * 3 + psil)
    n["henry"], n["phasehenry"], n["dropexponent"] = H, PH, DE
    n["psil"], n["psig"] = psil, psig


# --- headspace air flows ---------------------------------------------------

def airflows(n):
    nn, nv, nm, av = n["nnode"], n["nv"], n["nm"], n["av"]
    sealed = n["sealed"]
    if nv == 0 or nm == 0 or av == 0:
        n["airflow"] = {k: 0.0 for k in range(1, nn + 1)}
        n["dragflow"] = 0.0
        return
    qdef = nv * nm * f32(0.22) * n["wind"] * av * 1000 / nv
    air = {k: (0.0 if k in sealed else qdef) for k in range(1, nn + 1)}

    ob = n["leaving"][n["outletnode"]]
    D, Lo = n["diameter"][ob], n["length"][ob]
    DH = f32(0.61104625) * D
    P = f32(2.571) * D
    A = f32(0.39275) * D ** 2
    V = n["flow"][n["outletbranch"]] / A / 1000
    drag = 0.0
    if V != 0:
        X = P * DH * f32(197.18102) / (D * f32(0.67))
        u = f32(1e-10)
        while True:
            g = V / u - f32(2.49) * math.log(X / u ** 2)
            u2 = u - g / (f32(4.98) / u - V / u ** 2)
            if abs(u2 - u) / u * 100 > 1:
                u = u2
            else:
                break
        n["velocityscale"] = u
        cd = 2 * (u / V) ** 2
        nu = f32(1.5e-5)
        Va = V
        f = f32(0.316) / (DH * Va / nu) ** f32(0.25)
        while True:
            Va = V / (1 + math.sqrt((P / D) * f / 4 / cd))
            Re = Va * DH / nu
            f2 = 64 / Re if Re < 2000 else f32(0.316) / Re ** f32(0.25)
            if abs(f2 - f) / f * 100 > f32(0.1):
                f = f2
            else:
                break
        G = (V - Va) ** 2 * D * Lo * Va * cd * f32(0.6)
        drag = 1000 * ((2 * G * (nm * av) ** 2 / f32(1.2)) *
                       ((f32(0.45) * nv * nm) ** 2 / f32(4.17686))) ** f32(0.333333)
    n["dragflow"] = drag

    # distance to the outlet node, then the order (stable, farthest first)
    dist = {}
    for k in range(1, nn + 1):
        if k in sealed:
            dist[k] = -1
        elif k == n["outletnode"]:
            dist[k] = 0
        else:
            d, node = 0, k
            while node != n["outletnode"]:
                d += 1
                node = n["down"][n["leaving"][node]]
            dist[k] = d
    order = sorted(range(1, nn + 1), key=lambda k: (-dist[k], k))
    n["nodeorder"] = order
    up = drag / (nv * f32(0.45))
    down = drag / (nv * f32(0.55))
    m = int(nn * f32(0.45))
    for i, k in enumerate(order, start=1):
        if k in n["dropnodes"]:
            air[k] = 0.0
        elif i <= m:
            air[k] = max(air[k] - up, 0.0)
        else:
            air[k] += down
    for k in sealed:
        air[k] = 0.0

    flows = n["flow"]
    total = sum(flows.values())
    if total > 0:
        TM = sum(n["temperature"][b] * flows[b] for b in flows) / total
        Ta, RH = n["ta"], n["rh"]
        if abs(TM - Ta) >= f32(0.1):
            To = TM - f32(0.1) * (TM - Ta)
            dT = (To - Ta) / math.log((TM - Ta) / (TM - To))
            Tf = TM - dT
            k = (Tf + 273) * f32(8e-5) + f32(0.0013)
            psat = lambda t: f32(0.722) * math.exp(f32(0.0559) * t) / f32(101.32)
            pa, po = psat(Ta), psat(To)
            wa = RH * pa * f32(0.622) / (1 - RH * pa)
            wo = f32(0.622) * po / (1 - po)
            hw = (f32(4.1834) * Tf + f32(0.1104)) * 1000
            hv = (f32(1.7947) * Tf + f32(2502.1)) * 1000
            ha = f32(4.09) * k / DH
            hb = 2 * ha / DH
            s = 6 / DH
            l = math.log(s + math.sqrt(1 + s ** 2))
            hfin = f32(0.5) * hb / (1 + hb * l)
            hwall = 1 / (1 / hfin + 1 / ha)
            dh = ((To * wo - Ta * wa) * f32(1.86) + (To - Ta) * f32(1.005) + (wo - wa) * 2500) * 1000
            dhv = (hv - hw) * (wo - wa)
            L = min(max(psat(Tf) * DH * f32(3.281), f32(0.005)), f32(0.06))
            e300 = f32(-15.33) * L ** 2 + f32(2.4811) * L + f32(0.0061)
            e400 = f32(-16.721) * L ** 2 + f32(2.261) * L + f32(0.0045)
            Tr = max(Tf + 273, 300)
            e = e300 + (e400 - e300) * (Tr - 300) / 100
            qrad = ((TM + 273) ** 4 - (Tf + 273) ** 4) * e * D * Lo * f32(5.67e-8)
            qconv = (TM - Tf) * ha * D * Lo
            qwall = (Tf - Ta) * (P - D) * hwall * Lo
            aup = nv * nm * f32(0.45) * av
            adown = nv * nm * f32(0.55) * av
            c = (1 / adown ** 2 + 1 / aup ** 2) * f32(1.6200001)
            b = (dh - dhv) * f32(1.2)
            r = qconv - qwall + qrad
            Q = 0.0
            while True:
                Q2 = Q - (c * Q ** 3 + b * Q - r) / (3 * c * Q ** 2 + b)
                again = Q2 != 0 and abs(Q2 - Q) / Q2 * 100 >= 1
                Q = Q2
                if not again:
                    break
            for kk in range(1, nn + 1):
                air[kk] = 0.0 if kk in sealed else air[kk] + Q * 1000 / nv
                air[kk] = max(air[kk], 0.0)
            n["ventbalanceflow"] = Q
    n["airflow"] = air


# --- equilibrium -----------------------------------------------------------

def equilibrium(n):
    leaves = node_leaving(n)
    sw, K = n["sw"], n.get("K", 0.0)
    out_mass, conc, emis = {}, {}, {}

    def mass_out(b):
        if b not in leaves:
            q, t, c, f = n["sources"].get(b, (0, 0, 0, 0))
            conc[b] = c
            return (1 - f) * c * q
        if b in out_mass:
            return out_mass[b]
        k = leaves[b]
        q0, t0, c0, f0 = n["sources"].get(b, (0, 0, 0, 0))
        Min = (1 - f0) * c0 * q0 + sum(mass_out(e) for e in n["entering"][k])
        Q, f = n["flow"][b], n["fraction"][b]
        H, PH, Qa = n["henry"][b], n["phasehenry"][b], n["airflow"][k]
        cp = 0.0
        if Q == 0:
            c = 0.0
        elif sw == 1.0:
            c = Min / (H * Qa + Q)
        elif sw == 2.0:
            c = Min / (((K - 1) * f + 1) * Q)
            cp = c * K if f != 0 else 0.0
        else:
            ct = Min / (((K - 1) * f + 1) * Q)
            c = (1 - f) * Q * ct / (H * Qa + Q)
        e = Qa * PH * cp if sw == 2.0 else H * c * Qa
        e = min(e, Min)
        conc[b], emis[k] = c, e
        out_mass[b] = Min - e
        return out_mass[b]

    for b in range(1, n["nbr"] + 1):
        mass_out(b)
    n["concentration"], n["eqemission"] = conc, emis
    n["eqtotal"] = sum(emis.values())


# --- hydraulics and drops --------------------------------------------------

def hydraulics(n):
    strip, width = {}, {}
    for b in range(1, n["nbr"] + 1):
        r = n["diameter"][b] / 2
        qcap = n["slope"][b] ** f32(0.5) * r ** f32(0.66667) * f32(3.14) * r ** 2 / f32(0.014)
        if n["flow"][b] / 1000 > qcap:
            n["capacitystop"] = b
            return
    for b in range(1, n["nbr"] + 1):
        Q = n["flow"][b] / 1000
        if Q == 0:
            strip[b] = width[b] = 0.0
            continue
        D, S = n["diameter"][b], n["slope"][b]
        r = D / 2
        y, lo, hi = r, 0.0, D
        for trial in range(200):
            th = math.acos((r - y) / r)
            A = r ** 2 * th - math.sqrt(2 * r * y - y ** 2) * (r - y)
            Qc = S ** f32(0.5) * (A / (f32(2.8) * r * th)) ** f32(0.666667) * A / f32(0.014)
            if abs(Qc - Q) / Q * 100 <= 1:
                break
            if Q <= Qc:
                hi = y
            else:
                lo = y
            y = (lo + hi) / 2
        else:
            n["capacitystop"] = b
            return
        w = 2 * math.sqrt(2 * r * y - y ** 2)
        v = Q / A
        Dh = A / (2 * r * th + w)
        Fr = v / math.sqrt(f32(9.81) * Dh)
        ft = f32(1.024) ** (n["temperature"][b] - 20)
        if n["klop"] == 1:
            kl = (1 + f32(0.17) * Fr ** 2) * (S * v) ** f32(0.375) * ft * n["psil"] * f32(0.000267)
        else:
            kl = v ** f32(0.67) * n["psil"] * f32(2.67e-5) / y ** f32(1.85) * A / w
        kg = 100 * kl
        K = 1 / (1 / (kg * n["henry"][b]) + 1 / kl)
        L = n["length"][b]
        if n["sw"] == 2.0:
            strip[b] = 1 - math.exp(-L * w * n["phasehenry"][b] * kg / Q)
        else:
            strip[b] = 1 - math.exp(-L * w * K / Q)
        width[b] = w
    n["stripfraction"], n["width"] = strip, width
    ratio, dstrip = [], []
    for node, b, h, w in n["drops"]:
        cw = n["width"][b]
        if cw == 0:
            ratio.append(0.0)
            dstrip.append(0.0)
            continue
        q = n["flow"][b] * 3600 / 1000 / cw
        big, high = q > 235, h > f32(1.2)
        a = {(True, True): 5.96, (True, False): 5.39, (False, True): 0.0861, (False, False): 0.078}[(big, high)]
        x = q ** f32(-0.363 if big else 0.428) * h ** f32(0.816 if high else 1.31) * w ** f32(0.31) * f32(a)
        R = math.exp(x)
        ratio.append(R ** n["dropexponent"][b])
        kl = (q / h) * R / 3600
        Kd = 1 / (1 / (n["henry"][b] * f32(0.05)) + 1 / kl)
        dstrip.append(1 - math.exp(-Kd * h / q * 3600))
    n["deficitratio"], n["dropstrip"] = ratio, dstrip


# --- open trench -----------------------------------------------------------

def open_trench(n):
    """Passes of a branch sweep and a node sweep until the balance closes
    within 1 %: the compound advances one branch per pass, and what is still
    on its way when the balance closes stays there. The outlet branch is then
    swept once more for what the last pass brought into it."""
    leaves = node_leaving(n)
    sw, K = n["sw"], n.get("K", 0.0)
    nbr = n["nbr"]
    branches = range(1, nbr + 1)

    def own(b):
        q, t, c, f = n["sources"].get(b, (0, 0, 0, 0))
        if sw == 1.0:
            f = 0.0
        return (1 - f) * c * q

    mass = {b: own(b) for b in branches}
    cin = {b: 0.0 for b in branches}
    cout = {b: 0.0 for b in branches}
    exitm = {b: 0.0 for b in branches}
    loss = {b: 0.0 for b in branches}

    def sweep(b):
        Q, f = n["flow"][b], n["fraction"][b]
        m0 = mass[b]
        if Q == 0:
            mass[b] = exitm[b] = loss[b] = 0.0
            return
        if f == 0:
            ci, cp = m0 / Q, 0.0
        else:
            ci = m0 / (((K - 1) * f + 1) * Q)
            cp = ci * K
        s = n["stripfraction"][b]
        co = ci
        if sw != 2.0:
            co = (1 - s) * ci
        else:
            cp = (1 - s) * cp
        d = n["dropon"].get(b)
        if d is not None and n["deficitratio"][d] != 0:
            R = n["deficitratio"][d]
            co = co / R if n["dropoption"] == 1 else (1 - n["dropstrip"][d]) * co
        cin[b], cout[b] = ci, co
        exitm[b] = (1 - f) * Q * co + f * Q * cp
        loss[b] = m0 - exitm[b]

    passes = 0
    while True:
        for b in branches:
            sweep(b)
        otem = {}
        for k in range(1, n["nnode"] + 1):
            L = n["leaving"][k]
            ins = n["entering"][k]
            mass[L] = own(L) + sum(exitm[e] for e in ins) if n["flow"][L] != 0 else 0.0
            otem[k] = sum(loss[e] for e in ins)
        total = sum(otem.values())
        out = mass[n["outletbranch"]] + total
        tin = n["totalinput"]
        if tin == 0 or abs(tin - out) / tin * 100 < 1:
            break
        assert passes < max(15, nbr), "balance does not close"
        passes += 1
    sweep(n["outletbranch"])
    n["trenchinconc"], n["trenchoutconc"], n["otemission"] = cin, cout, otem
    n["ottotal"] = total
    n["otpasses"] = passes


def model(text):
    n = read(text)
    mix(n)
    henry(n)
    airflows(n)
    equilibrium(n)
    hydraulics(n)
    if "capacitystop" not in n:
        open_trench(n)
    return n


def fixture(name):
    with open(os.path.join(HERE, "fixtures", name)) as f:
        return f.read()


def vec(values):
    return "{" + ", ".join("%.17g" % v for v in values) + "}"


def show(name, title, n):
    """One Reference with every value of a whole run."""
    br = range(1, n["nbr"] + 1)
    nodes = range(1, n["nnode"] + 1)
    fields = [
        ("flow", [n["flow"][b] for b in br]),
        ("fraction", [n["fraction"][b] for b in br]),
        ("temperature", [n["temperature"][b] for b in br]),
        ("henry", [n["henry"][b] for b in br]),
        ("phasehenry", [n["phasehenry"][b] for b in br]),
        ("dropexponent", [n["dropexponent"][b] for b in br]),
        ("airflow", [n["airflow"][k] for k in nodes]),
        ("concentration", [n["concentration"].get(b, 0.0) for b in br]),
        ("eqemission", [n["eqemission"].get(k, 0.0) for k in nodes]),
        ("stripfraction", [n["stripfraction"][b] for b in br]),
        ("deficitratio", n["deficitratio"]),
        ("dropstrip", n["dropstrip"]),
        ("trenchinconc", [n["trenchinconc"].get(b, 0.0) for b in br]),
        ("trenchoutconc", [n["trenchoutconc"].get(b, 0.0) for b in br]),
        ("otemission", [n["otemission"].get(k, 0.0) for k in nodes]),
    ]
    print("// %s" % title)
    print("inline const Reference %s{" % name)
    for field, values in fields:
        print("    .%s = %s," % (field, vec(values)))
    print("    .totalinput = %.17g," % n["totalinput"])
    print("    .eqtotal = %.17g," % n["eqtotal"])
    print("    .ottotal = %.17g," % n["ottotal"])
    print("    .dragflow = %.17g," % n["dragflow"])
    print("};")
    print()


def main():
    print("// Values of the independent working in trnk_reference.py; regenerate with")
    print("//   python3 tests/sewermodel/trnk_reference.py > tests/sewermodel/reference_values.h")
    print("#pragma once")
    print()
    print("#include <vector>")
    print()
    print("namespace trnk::testing {")
    print()
    print("struct Reference {")
    print("    std::vector<double> flow, fraction, temperature, henry, phasehenry, dropexponent, airflow,")
    print("        concentration, eqemission, stripfraction, deficitratio, dropstrip, trenchinconc,")
    print("        trenchoutconc, otemission;")
    print("    double totalinput, eqtotal, ottotal, dragflow;")
    print("};")
    print()
    three = fixture("three_branch.in")
    show("threeBranch", "three_branch.in", model(three))
    tree = fixture("tree20.in")
    show("tree20", "tree20.in", model(tree))
    show("tree20Sw2", "tree20.in with SW = 2.0", model(tree.replace("Phase switch\n3\n", "Phase switch\n2\n")))
    # A second source on branch 2, which leaves node 1.
    show("threeBranchLeavingSource", "three_branch.in with a source on branch 2",
         model(three.replace("Sources\n1\n", "Sources\n2\n") + "2\n0.5,18,4,0\n"))
    # Henry option 3 (A, B, C, solubility, molecular weight).
    n = model(three.replace("Henry option\n1\n6.00926,3302.769\n",
                            "Henry option\n3\n6.9,1250,-52,1780,78.1\n"))
    print("// three_branch.in with Henry option 3: henry of every branch")
    print("inline const std::vector<double> threeBranchOption3Henry%s;" % vec([n["henry"][b] for b in range(1, 4)]))
    print()
    # The energy balance at its limits: a narrow outlet (path product below
    # 0.005) and a wide one with hot water (above 0.06, film above 27 C).
    for name, d, t in (("Narrow", "0.05", "30"), ("Wide", "3", "45")):
        text = three.replace("3,0.2032,121.92,0.004", "3,%s,121.92,0.004" % d)
        text = text.replace("1.5,30,10,2e-05", "1.5,%s,10,2e-05" % t)
        n = model(text)
        print("// three_branch.in with a %s outlet (D = %s m, water at %s C):" % (name.lower(), d, t))
        print("// air flows of nodes 1 and 2, the heat-balance flow (m3/s), the drag flow")
        print("inline const std::vector<double> threeBranch%sOutlet%s;" %
              (name, vec([n["airflow"][k] for k in (1, 2)] + [n["ventbalanceflow"], n["dragflow"]])))
        print()
    print("} // namespace trnk::testing")


if __name__ == "__main__":
    main()
