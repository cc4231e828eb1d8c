#!/usr/bin/env python3
"""Independent workings of the emission factors report and the compound list
scan over the fixture of databasescans_test.cpp: per database number the
network's fractions of the system input (a stand-in returns them), the
treatment share fe total - fe collection, the unaccounted part 1 - air -
removal - control - exit - kept (single precision; the fixture's compounds
send nothing to control and keep nothing), the masks of the two reports and
their columns.

Run: python3 tests/summaries/databasescans_reference.py  (from the repository root)
The printed lines are the ones databasescans_test.cpp expects.
"""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from summaries_reference import f32, mask, image  # noqa: E402
from plantbalance_reference import printcols  # noqa: E402

# number: sumEmis, sumcollect, sumRemov, sumExit, sumAds
SUMS = {
    2: (0.5, 0.1, 0.2, 0.3, 0.01),
    3: (0.25, 0, 0.25, 0.5, 0),
    5: (0.125, 0.125, 0.375, 0.4, 0.02),
    6: (0.04, 0.01, 0.06, 0.9, 0),
}
NAMES = {2: "benzene", 3: "", 5: "formaldehyde", 6: "chloroform"}
CAS = {2: "71-43-2", 3: "", 5: "50-00-0", 6: "67-64-1"}
CODE = {2: "1", 5: "", 6: ""}


def factors(n):
    e, c, r, x, a = (f32(v) for v in SUMS[n])
    return image(100, [(1, str(n)), (6, NAMES[n]), (46, mask(e, "#.####", True)), (56, mask(c, "   #.####", True)),
                       (66, mask(f32(e - c), "   #.####", True)), (76, mask(r, " #.####", True)), (85, CAS[n]),
                       (98, CODE[n])]).rstrip()


def scan(n, marker):
    e, c, r, x, a = (f32(v) for v in SUMS[n])
    rest = f32(f32(f32(1 - e) - r) - x)
    return printcols((1, marker + " \t" + CAS[n]), (15, NAMES[n]), (53, mask(e, " #.#####", True)),
                     (62, mask(r, "  #.###", True)), (70, mask(x, " #.####", True)),
                     (78, mask(a, "#.####", True) + "\t" + mask(rest, "   #.####", True)))


if __name__ == "__main__":
    for n in (2, 5, 6):
        print(repr(factors(n)))
    print()
    print(repr(printcols((1, " \tCAS"), (35, "COMPOUND"), (53, "  Air"), (62, " Removal"), (70, " Exit "),
                         (78, "Adsorb\terror"))))
    for n, m in ((3, "1 "), (5, "2*"), (5, "2*")):
        print(repr(scan(n, m)))
    print(repr(printcols((1, "  \t"), (15, "compound 99 is not in the compound database"))))
    print(repr(scan(6, "1 ")))
