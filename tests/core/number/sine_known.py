#!/usr/bin/env python3
"""Writes tests/core/number/sine_known.inc: the correctly rounded sine of the arguments below, as
80-bit bits, each with how far the exact sine lies from the nearest midpoint between two 80-bit
numbers (in units of the result's last place, as a power of 2): the small distances are the
cases that need the sine's careful stage.

Python's standard library only: pi from core/number/sine_tables.py, the reduction by pi/2 and the
Taylor series in integer fixed point, once with pi's lower and once with its upper bound; both
must give the same bits and the same distance.

  tests/core/number/sine_known.py                 prints the table
  tests/core/number/sine_known.py --check FILE    fails unless FILE is exactly that
"""

import math
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "../../../core/number"))
from sine_tables import pi_bounds, write_or_check  # noqa: E402

# (sign and biased exponent, significand, what the argument is)
ARGUMENTS = [
    (0x3FFF, 0x8000000000000000, "1"),
    (0x3FFE, 0x8000000000000000, "0.5"),
    (0x4000, 0x8000000000000000, "2"),
    (0x4000, 0xC000000000000000, "3"),
    (0xC000, 0xC000000000000000, "-3"),
    (0x4002, 0xA000000000000000, "10"),
    (0x4005, 0xC800000000000000, "100"),
    (0x4012, 0xF424000000000000, "1e6"),
    (0x403D, 0x8000000000000000, "2^62"),
    (0x403D, 0xFFFFFFFFFFFFFFFF, "largest below 2^63"),
    (0x4000, 0xC90FDAA22168C235, "pi (80-bit)"),
    (0x4001, 0xC90FDAA22168C235, "2pi (80-bit)"),
    (0x3FFF, 0xC90FDAA22168C235, "pi/2 (80-bit)"),
    (0xBFFF, 0xC90FDAA22168C235, "-pi/2 (80-bit)"),
    (0x3FFE, 0xC000000000000000, "0.75"),
    (0x3FFE, 0xBFFFFFFFFFFFFFFF, "just below 0.75"),
    (0x3FDF, 0x8000000000000000, "2^-32"),
    (0x3FEB, 0x8000000000000000, "2^-20"),
    (0x3FFB, 0xCCCCCCCCCCCCCCCD, "0.1 (80-bit)"),
    (0xBFFC, 0xCCCCCCCCCCCCCCCD, "-0.2 (80-bit)"),
    (0x400C, 0xC0E6B645A1CAC083, "12345.678 (80-bit)"),
    (0x401D, 0xE70DF69506C2F637, "fast stage undecided"),
    (0x4030, 0x8036BEC0C0AB4B7E, "fast stage undecided"),
    (0x402D, 0xECBEFFA34399EDA1, "fast stage undecided"),
    (0x4013, 0xEFB9FEF8AE20E463, "fast stage undecided"),
    (0x401C, 0xD63A2E2852B54CEA, "fast stage undecided"),
    (0x4030, 0xADA0DABFDA3B951A, "fast stage undecided"),
    (0x401C, 0x9E1C6C29489AF95E, "fast stage undecided"),
    (0x4022, 0xE4DC2C23B379CE70, "fast stage undecided"),
    (0x3FEF, 0xF75D2381EB7FE7D2, "fast stage undecided"),
    (0x402F, 0xFB3AB09A4BA1D149, "near a multiple of pi/2 (2^-68.86)"),
    (0x4008, 0x8CFA9DCCAE6CF42C, "near a multiple of pi/2 (2^-67.87)"),
    (0x4030, 0xFB3AB09A4BA1D149, "near a multiple of pi/2 (2^-67.86)"),
    (0x403B, 0x92EBC57F85963E64, "near a multiple of pi/2 (2^-67.84)"),
    (0x3FDF, 0xE89768578D13F79E, "sine about 0.5 units below x"),
    (0x3FDF, 0xE89768578D13F79F, "sine about 0.5 units below x"),
    (0x3FE0, 0x9285FF0D8417A7CD, "sine about 0.5 units below x"),
    (0x3FE0, 0x9285FF0D8417A7CE, "sine about 0.5 units below x"),
    (0x3FE0, 0xD352C6AAF183DEEF, "sine about 1.5 units below x"),
    (0x3FE0, 0xD352C6AAF183DEF0, "sine about 1.5 units below x"),
    (0x3FE0, 0xFA8D3101BF4AAAEF, "sine about 2.5 units below x"),
    (0x3FE0, 0xFA8D3101BF4AAAF0, "sine about 2.5 units below x"),
    (0x3FE1, 0x852017E63C94C06E, "sine about 1.5 units below x"),
    (0x3FE1, 0x852017E63C94C06F, "sine about 1.5 units below x"),
    (0x3FE1, 0x9DD66B2B0FFAEC87, "sine about 2.5 units below x"),
    (0x3FE1, 0x9DD66B2B0FFAEC88, "sine about 2.5 units below x"),
    (0x403E, 0x8000000000000000, "2^63"),
    (0x73E6, 0xD1BA8323FE558C61, "1e4000 (80-bit)"),
    (0x7FFE, 0xFFFFFFFFFFFFFFFF, "the largest finite number"),
]

PRECISION = 480  # bits after the binary point of the reduced argument and of the series


def fixed_point_sine(sign_exponent, significand, pi_scaled, scale_bits):
    """sin x * 2^PRECISION, truncated, for x = the 80-bit number, with pi = pi_scaled /
    2^scale_bits."""
    exponent = (sign_exponent & 0x7FFF) - 16446
    # x * 2/pi = t / pi_scaled with t = significand * 2^(exponent + 1 + scale_bits).
    t = significand << (exponent + 1 + scale_bits)
    n = (2 * t + pi_scaled) // (2 * pi_scaled)  # the nearest integer
    one = 1 << PRECISION
    r = (t - n * pi_scaled) >> (scale_bits + 1 - PRECISION)  # x - n pi/2, times 2^PRECISION
    if n & 1:
        term = total = one  # cos r
        k = 1
        while term:
            term = -term * r // one * r // one // ((2 * k - 1) * (2 * k))
            total += term
            k += 1
    else:
        term = total = r  # sin r
        k = 1
        while term:
            term = -term * r // one * r // one // ((2 * k) * (2 * k + 1))
            total += term
            k += 1
    if n & 2:
        total = -total
    return -total if sign_exponent & 0x8000 else total


def rounded(value):
    """The 80-bit bits of value / 2^PRECISION rounded to nearest, and log2 of the distance of
    the exact value from the nearest midpoint, in units of the last place."""
    magnitude = abs(value)
    shift = magnitude.bit_length() - 64
    top = magnitude >> shift
    rest = magnitude - (top << shift)
    half = 1 << (shift - 1)
    distance = math.log2(abs(rest - half) / (1 << shift))
    exponent = shift - PRECISION
    if rest > half:
        top += 1
        if top == 1 << 64:
            top >>= 1
            exponent += 1
    sign_exponent = (0x8000 if value < 0 else 0) | (exponent + 63 + 16383)
    return sign_exponent, top, round(distance)


def row(sign_exponent, significand, what):
    scale_bits = PRECISION + max(0, (sign_exponent & 0x7FFF) - 16446 + 64) + 64
    low, high = pi_bounds(scale_bits)
    results = {rounded(fixed_point_sine(sign_exponent, significand, pi, scale_bits))
               for pi in (low, high)}
    if len(results) != 1:
        sys.exit(f"sine_known.py: not enough precision for {sign_exponent:04X}:{significand:016X}")
    s, m, distance = results.pop()
    return (f"    {{0x{sign_exponent:04X}, 0x{significand:016X}ULL, 0x{s:04X}, 0x{m:016X}ULL}}, "
            f"// {what} (midpoint 2^{distance} ulp away)")


def table():
    lines = ["// Generated by tests/core/number/sine_known.py (its output, unedited).",
             "const Case kKnown[] = {"]
    lines += [row(*argument) for argument in ARGUMENTS]
    lines.append("};")
    return "\n".join(lines) + "\n"


if __name__ == "__main__":
    write_or_check(table(), sys.argv, "tests/core/number/sine_known.py", __doc__)
