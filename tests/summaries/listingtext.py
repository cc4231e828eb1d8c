"""Number texts and column lines of the listings, for the reference scripts
beside the listing tests: plain number text, the number masks, the report
number text by magnitude and text placed at columns."""
import struct
from decimal import Decimal, ROUND_HALF_UP


def f32(x):
    return struct.unpack("f", struct.pack("f", x))[0]


def digits(x, single):
    return Decimal(f"{x:.{7 if single else 15}g}")


def mask(x, intdigits_min, frac_max, frac_min=0, single=True):
    """A plain mask: intdigits_min '0's before the point (the rest '#'),
    frac_max fraction places of which frac_min always shown."""
    neg = x < 0
    d = digits(abs(x), single).quantize(Decimal(1).scaleb(-frac_max), rounding=ROUND_HALF_UP)
    ip, _, fp = f"{d:f}".partition(".")
    ip = ip.lstrip("0").rjust(intdigits_min, "0") if intdigits_min else ip.lstrip("0")
    fp = (fp or "").rstrip("0").ljust(frac_min, "0")
    return ("-" if neg else "") + ip + "." + fp


def expmask(x, frac_max, single=True, lead="0"):
    """'0.###e+00' (lead '0') or '#.##e+00' (lead '#')."""
    if x == 0:
        return ("0" if lead == "0" else "") + ".e+00"
    d = digits(abs(x), single)
    e = d.adjusted()
    m = (d.scaleb(-e)).quantize(Decimal(1).scaleb(-frac_max), rounding=ROUND_HALF_UP)
    if m >= 10:
        m, e = (m / 10).quantize(Decimal(1).scaleb(-frac_max), rounding=ROUND_HALF_UP), e + 1
    ip, _, fp = f"{m:f}".partition(".")
    return ("-" if x < 0 else "") + ip + "." + fp.rstrip("0") + "e" + ("+" if e >= 0 else "-") + f"{abs(e):02d}"


def fmtnum(x, single):
    if x == 0:
        return "0."
    a = abs(x)
    if x > 0:
        if a > 10000 or a < 0.001:
            return expmask(x, 3, single)
        if a > 9:
            return mask(x, 1, 3, 0, single)
        return mask(x, 1, 6 if a < 0.1 else 5, 0, single)
    if a > 10000 or a < 0.0001:
        return expmask(x, 3, single)
    if a > 9:
        return mask(x, 1, 3, 0, single)
    return mask(x, 1, 5 if a < 0.1 else 4, 0, single)


def plain(x):
    """Plain number text of a single: a leading blank or a minus sign, no
    zero before the point."""
    t = f"{f32(x):.7g}"
    neg = t.startswith("-")
    t = t.lstrip("-")
    if t.startswith("0."):
        t = t[1:]
    return ("-" if neg else " ") + t


def cols(*pairs):
    line = ""
    for p, t in pairs:
        line = line.ljust(p - 1) + t.rstrip()
    return line.rstrip()
