"""The least radius of a pipe that its water does not fill, worked out from
the pipe relations alone (the uniform-flow depth of
tests/transfer/transfer_reference.py: the first depth step y = r / 100,
2 r / 100, ... up to 199 r / 100, the depth advancing by adding the step, at
which A^3 / W exceeds G = Q^2 (f / S) / 2 / 980, A the wetted segment and W
the water surface width; a pipe where no step does runs full). The town's
manhole MH-2 carries 48 L/s at a slope of 0.003 with the roughness 0.00895
of the general settings.

    python3 narrowpipe_reference.py   ->   8.533 (cm)

8.533 cm is the widest radius, in steps of 0.0005 cm, at which MH-2 still
runs full (between 7.96 and 8.533 cm a radius runs full or not by the
rounding of its steps; from 8.5335 on none does): at least 8.54 cm, in three
digits, leaves room for air.
"""
import contextlib
import io
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "transfer"))
with contextlib.redirect_stdout(io.StringIO()):
    from transfer_reference import normal_depth  # noqa: E402 (its own figures are not wanted here)


def full(Q, S, f, r):
    return normal_depth(Q, S, f, r) >= 2 * r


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
