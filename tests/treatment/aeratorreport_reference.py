#!/usr/bin/env python3
"""Independent working of the aerator analysis of aeratorreport_test.cpp from
the published equations (the agitated surface from mixedfate_reference.py
beside this file). Run it to print the values the test holds."""
import math

from mixedfate_reference import agitated

U = 335.3

# The basin: 20 m long, 3 m deep, 200 m2, two 10-hp aerators over 50 m2
# each (1200 rpm, 60 cm, efficiency and correction 0.83), 25 C, 0.05 m3/s,
# 60 % biodegraded of 10 mg/L (0.5 mg/L in the basin), Kmax 20, 4 h, 2 g/L,
# 2 m3/s of pumping, 0.05 m3/s of air; stripping time constant 30 min;
# resultlist 172 0.5, 175 0.005, 300 0.4, 301 1.5; air at 20 C and 60 %; the
# general gas-side choice 2 (the spray coefficient).
IN = dict(L=2000.0, h=300.0, P=10.0, e=0.83, a=50.0, n=2, A=200.0, T=25.0, Q=0.05, fb=0.6, C=10.0, Cu=0.5,
          Kmax=20.0, t=4.0, X=2.0, Qp=2.0, Qa=0.05, ts=30.0, r172=0.5, r175=0.005, Ta=20.0, RH=60.0)
S = dict(Y=0.73, kd=0.16, fd=0.0002, Cr=2.0, B=1.0, D=1.5, E=0.067, Rm=11.3)


def vapor(T, RH):
    p = math.exp((1 / (T + 273.16) - 0.00393673) / -0.0001841304)
    return RH * p / 760


def osat(T):
    xs, ys = [0, 10, 20, 30, 40], [14.6, 11.3, 9.1, 7.5, 6.4]
    if T > 40:
        return 6.4
    for i in range(1, 5):
        if T <= xs[i] or i == 4:
            return ys[i - 1] + (T - xs[i - 1]) * (ys[i] - ys[i - 1]) / (xs[i] - xs[i - 1])


def report(p=IN, s=S):
    h, A, Q, t, Qp, fb, X, C, n, P, a = (p[k] for k in ('h', 'A', 'Q', 't', 'Qp', 'fb', 'X', 'C', 'n', 'P', 'a'))
    V = 10 * A * h
    Tp = V / Qp / 1000 / 60
    ts = p['ts']
    Lm = p['L'] / 100
    N = s['E'] / (Lm * Lm / t / 3600)
    r = 0.01 if N > 6 else 0.314375 * N ** -0.5 - 0.114921
    yw = vapor(p['T'], 1)
    ya = vapor(p['Ta'], p['RH'] / 100)
    Qd = Qp * s['fd']
    kw = agitated(U, p['T'], h, 1200, 60, 0.26, P, p['e'], 0.83, a, n, 2.6e-5, yw, A, gasphase=2)['K']
    Qe = kw * A * (1 - ya / yw)
    Cs = osat(p['T'])
    ko = agitated(U, p['T'], h, 1200, 60, 0.17, P, p['e'], 0.83, a, n, 2.4e-5, 2000, A, gasphase=2)['K']
    dC = Cs - s['Cr']
    Oa = ko * A * dC / Q
    Cx = s['Cr'] + ko * A * dC / Qp
    Nt = ko * A * Cs / n / P * 3600 / 453.6
    Nm = ko * A * dC / n / P * 3600 / 453.6
    Wt = Nm * P * n * 24 / 2000
    Xs = 24 * s['Y'] * C * fb / (t * s['kd'])
    Xd = 1000 * X * s['kd'] / 24 * t
    Ob = (s['D'] - s['B']) / s['Y']
    Oe = Ob * Xd
    Sb = Oa - Oe
    Rt = 100 * 3600 * ko * dC / h
    Rw = s['B'] * C * fb / t + Oe / t
    Rs = 32 * 0.2 * (3600 * p['Qa'] / 0.0244) / (h * A / 100)
    Rk = X * s['B'] * p['Kmax']
    dz = 2 * math.sqrt(a / 3.14)
    Qo = Q * (1 - (Qd + Qe) / Q)
    Ra = Sb / s['B']
    Cb = C * fb
    Xb = s['Y'] * Cb
    Oc = s['B'] * Cb
    Om = Xb * Ob
    Ot = Oc + Om
    Wd = Ot * Q * 24 * 3600 / 2000 / 453.6
    Xe = 1000 * Q * s['Y'] * C * fb / (1000 * Qo + V * s['kd'] / 3600 / 24)   # outflow in L/s
    Kalt = p['r175'] * (1 + 0.0586 * (P * p['e'] / a * 0.3048 * 304.8) ** 1.75 * h / 0.3048 / 100)
    return dict(V=V, Tp=Tp, N=N, r=r, mix=t * r, mixratio=t * r / (ts / 60), yw=yw, ya=ya, Qd=Qd, kw=kw, Qe=Qe,
                Cs=Cs, ko=ko, dC=dC, Oa=Oa, Cx=Cx, Nt=Nt, Nm=Nm, Wt=Wt, Xs=Xs, Xd=Xd, Ob=Ob, Oe=Oe, Sb=Sb, Rt=Rt,
                Rw=Rw, Rs=Rs, Rk=Rk, dz=dz, Qo=Qo, Ra=Ra, Cb=Cb, Xb=Xb, Oc=Oc, Om=Om, Ot=Ot, Wd=Wd, Xe=Xe,
                Kalt=Kalt, ret1=Cx - Tp * s['Rm'] / 60, ret2=Cx - Tp * Rk / 60, ret3=Cx - Tp * Rw / 60,
                drift=p['Cu'] * Qd, driftpct=100 * p['Cu'] * Qd / (C * Q), loss=100 * (Qd + Qe) / Q,
                airfraction=min(max(Ra / C, 0), 1), biorate=C * fb / X / t, endog=Oe / X / t)


if __name__ == '__main__':
    for k, v in report().items():
        print(f'{k} {v:.12g}')
