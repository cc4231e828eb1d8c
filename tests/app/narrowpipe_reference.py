"""The least radius of a pipe that its water does not fill, worked out from
the pipe relations alone: the uniform-flow depth is the first depth step
y = r / 100, 2 r / 100, ... (up to 199 r / 100, the depth advancing by adding
the step) at which A^3 / W exceeds G = Q^2 (f / S) / 2 / 980,
A the wetted segment and W the water surface width; a pipe where no step
does runs full. The town's manhole MH-2 carries 48 L/s at a slope of 0.003
with the roughness 0.00895 of the general settings.

    python3 narrowpipe_reference.py   ->   8.533 (cm)

8.533 cm is the widest radius, in steps of 0.0005 cm, at which MH-2 still
runs full (between 7.96 and 8.533 cm a radius runs full or not by the
rounding of its steps; from 8.5335 on none does): at least 8.54 cm, in three
digits, leaves room for air.
"""
import math

PI = 3.141592
F = 180 / PI  # the degree factor


def angle(r, h):
    """Half-angle of the wetted sector, degrees."""
    if h == r:
        h *= 1.000001
    d = r - h
    half = math.sqrt(r * r - d * d)
    return F * math.atan(half / d) if h < r else (PI - math.atan(half / (h - r))) * F


def full(Q, S, f, r):
    G = Q * Q * (f / S) / 2 / 980
    # The depth advances by adding the step, up to 199 steps: where the sum
    # passes 199 r / 100 by its rounding, the last step is not taken.
    step = r / 100
    y = step
    while y <= 199 * step:
        t = angle(r, y)
        a = PI * t / 180
        A = PI * r * r * (t / 180 - math.sin(a) * math.cos(a) / PI)
        W = 2 * r * math.sin(a) or 0.00001
        if A ** 3 / W > G:
            return False
        y += step
    return True


def lastfull(Q, S, f, low, high, step):
    """The largest radius from low to high, in steps of `step`, that runs full."""
    last = None
    k = 0
    while low + k * step <= high:
        r = round(low + k * step, 6)
        if full(Q, S, f, r):
            last = r
        k += 1
    return last


if __name__ == "__main__":
    print(lastfull(48000.0, 0.003, 0.00895, 7.0, 10.0, 0.0005))
