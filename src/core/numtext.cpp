#include "core/numtext.h"

#include "core/fieldranges.h"
#include "core/textutil.h"

#include <cstdio>

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>
#include <system_error>

namespace tarven {

namespace {

// The decimal digits of a positive finite magnitude: value = d[0].d[1]d[2]...
// times 10^exp; digits at or past n are zeros, and n == 0 means the value 0.
struct Digits {
    char d[24];
    int n = 0;
    int exp = 0;
    char at(int k) const { return (k >= 0 && k < n) ? d[k] : '0'; }
};

// Rounds the magnitude to `sig` significant decimal digits (1 to 17), as the
// value's decimal text with that many digits shows it.
void decompose(double mag, int sig, Digits& out) {
    char buf[48];
    auto res = std::to_chars(buf, buf + sizeof buf, mag, std::chars_format::scientific, sig - 1);
    const char* p = buf;
    const char* end = res.ptr;
    out.n = 0;
    while (p < end && *p != 'e') {
        if (*p >= '0' && *p <= '9' && out.n < static_cast<int>(sizeof out.d)) out.d[out.n++] = *p;
        ++p;
    }
    int e = 0;
    bool neg = false;
    if (p < end && *p == 'e') {
        ++p;
        if (p < end && (*p == '+' || *p == '-')) neg = (*p++ == '-');
        while (p < end && *p >= '0' && *p <= '9') e = e * 10 + (*p++ - '0');
    }
    out.exp = neg ? -e : e;
    while (out.n > 0 && out.d[out.n - 1] == '0') --out.n;
    if (out.n == 0) out.exp = 0;
}

// Keeps the first `keep` digits, rounding half away from zero on the next one.
void roundDigits(Digits& g, int keep) {
    if (g.n == 0 || keep >= g.n) return;
    if (keep < 0) {
        g.n = 0;
        g.exp = 0;
        return;
    }
    const bool up = g.d[keep] >= '5';
    g.n = keep;
    if (up) {
        int i = keep - 1;
        while (i >= 0 && g.d[i] == '9') g.d[i--] = '0';
        if (i >= 0) {
            ++g.d[i];
        } else {
            g.d[0] = '1';
            if (g.n == 0) g.n = 1;
            ++g.exp;
        }
    }
    while (g.n > 0 && g.d[g.n - 1] == '0') --g.n;
    if (g.n == 0) g.exp = 0;
}

void appendNonFinite(std::string& out, double v, bool blank) {
    if (std::isnan(v)) {
        if (blank) out += ' ';
        out += "NaN";
    } else if (v < 0) {
        out += "-Inf";
    } else {
        if (blank) out += ' ';
        out += "Inf";
    }
}

void appendExponent(std::string& out, int e, int minDigits) {
    char buf[12];
    auto res = std::to_chars(buf, buf + sizeof buf, e < 0 ? -e : e);
    int len = static_cast<int>(res.ptr - buf);
    for (int k = len; k < minDigits; ++k) out += '0';
    out.append(buf, res.ptr);
}

// The plain number text, with or without its leading blank.
void appendPlain(std::string& out, double v, int digits, bool blank) {
    if (!std::isfinite(v)) {
        appendNonFinite(out, v, blank);
        return;
    }
    if (v < 0) {
        out += '-';
    } else if (blank) {
        out += ' ';
    }
    if (v == 0) {
        out += '0';
        return;
    }
    Digits g;
    decompose(std::fabs(v), digits, g);
    if (g.exp < -4 || g.exp >= digits) {
        out += g.d[0];
        if (g.n > 1) {
            out += '.';
            out.append(g.d + 1, g.d + g.n);
        }
        out += 'E';
        out += g.exp < 0 ? '-' : '+';
        appendExponent(out, g.exp, 2);
    } else if (g.exp >= 0) {
        for (int k = 0; k <= g.exp; ++k) out += g.at(k);
        if (g.n > g.exp + 1) {
            out += '.';
            out.append(g.d + g.exp + 1, g.d + g.n);
        }
    } else {
        out += '.';
        out.append(static_cast<std::size_t>(-g.exp - 1), '0');
        out.append(g.d, g.d + g.n);
    }
}

} // namespace

std::string numtextDigits(double v, int digits) {
    std::string out;
    appendPlain(out, v, std::clamp(digits, 1, 17), true);
    return out;
}

std::string numtext(float v) { return numtextDigits(static_cast<double>(v), 7); }
std::string numtext(double v) { return numtextDigits(v, 15); }

namespace {
// Reads the number that starts at t[i] (optional sign, digits with at most one
// decimal point, optional exponent E, e, D or d with optional sign and digits).
// Returns the index just past it, or i when no number starts there.
std::size_t scannumber(std::string_view t, std::size_t i, double& value) {
    value = 0.0;
    const std::size_t len = t.size();
    const std::size_t first = i;
    bool neg = false;
    if (i < len && (t[i] == '+' || t[i] == '-')) neg = (t[i++] == '-');
    const std::size_t start = i;
    std::size_t intDigits = 0, fracDigits = 0, leadZeros = 0;
    bool seenNonZero = false;
    while (i < len && t[i] >= '0' && t[i] <= '9') {
        if (t[i] != '0') seenNonZero = true;
        if (!seenNonZero) ++leadZeros;
        ++i;
        ++intDigits;
    }
    bool fracNonZero = false;
    std::size_t fracLeadZeros = 0; // zeros after the point that no other digit precedes
    if (i < len && t[i] == '.') {
        ++i;
        while (i < len && t[i] >= '0' && t[i] <= '9') {
            if (t[i] != '0') fracNonZero = true;
            if (!seenNonZero && !fracNonZero) ++fracLeadZeros;
            ++i;
            ++fracDigits;
        }
    }
    if (intDigits + fracDigits == 0) return first;
    const std::size_t mantissaEnd = i;
    long long expValue = 0;
    if (i < len && (t[i] == 'e' || t[i] == 'E' || t[i] == 'd' || t[i] == 'D')) {
        std::size_t j = i + 1;
        bool eneg = false;
        if (j < len && (t[j] == '+' || t[j] == '-')) eneg = (t[j++] == '-');
        if (j < len && t[j] >= '0' && t[j] <= '9') {
            while (j < len && t[j] >= '0' && t[j] <= '9') {
                if (expValue < 100000) expValue = expValue * 10 + (t[j] - '0');
                ++j;
            }
            if (eneg) expValue = -expValue;
            i = j;
        }
    }
    // The exponent is handed over in E form, whatever letter the text used.
    std::string buf(t.substr(start, mantissaEnd - start));
    if (i > mantissaEnd) buf += "e" + std::to_string(expValue);
    double v = 0.0;
    auto res = std::from_chars(buf.data(), buf.data() + buf.size(), v, std::chars_format::general);
    if (res.ec == std::errc::result_out_of_range) {
        // Too large or too small for a double, by the number's decimal order
        // of magnitude. Too large is an infinity. Too small ("1e-400") is the
        // least magnitude a double holds, not 0: the text gives a number
        // that is not 0, and read as 0 it would pass for one (a flag 1 read
        // as 0, a vent link's design flow of 0 that takes all). As that
        // least magnitude it is refused wherever 1e-50 is, as a value single
        // precision holds as 0. A mantissa of zeros ("0e-400") is 0.
        const long long order = (seenNonZero ? static_cast<long long>(intDigits - leadZeros)
                                             : -static_cast<long long>(fracLeadZeros)) +
                                expValue;
        if (order > 0)
            v = std::numeric_limits<double>::infinity();
        else
            v = seenNonZero || fracNonZero ? std::numeric_limits<double>::denorm_min() : 0.0;
    } else if (res.ec != std::errc()) {
        v = 0.0;
    }
    value = neg ? -v : v;
    return i;
}

std::size_t skipblanks(std::string_view t, std::size_t i) {
    while (i < t.size() && (t[i] == ' ' || t[i] == '\t')) ++i;
    return i;
}
} // namespace

double leadingnumber(std::string_view t) {
    double v = 0.0;
    scannumber(t, skipblanks(t, 0), v);
    return v;
}

bool hasleadingnumber(std::string_view t) {
    double v = 0.0;
    const std::size_t start = skipblanks(t, 0);
    return scannumber(t, start, v) != start;
}

bool holdsnonumber(std::string_view t) { return skipblanks(t, 0) != t.size() && !hasleadingnumber(t); }

std::optional<double> wholenumber(std::string_view t) {
    if (skipblanks(t, 0) == t.size()) return std::nullopt;
    const std::optional<double> v = numberfield(t);
    if (!v || !std::isfinite(*v)) return std::nullopt;
    return v;
}

std::optional<double> numberfield(std::string_view t) {
    double v = 0.0;
    const std::size_t start = skipblanks(t, 0);
    if (start == t.size()) return 0.0;
    const std::size_t end = scannumber(t, start, v);
    if (end == start || skipblanks(t, end) != t.size()) return std::nullopt;
    return v;
}

double roundhalfeven(double v) { return std::nearbyint(v); }

namespace {
int codewithin(double r, int outside) {
    if (!(r >= -32768.0 && r <= 32767.0)) return outside;
    return static_cast<int>(r);
}
} // namespace

int storedcode(double v, int outside) { return codewithin(roundhalfeven(v), outside); }

int storedcodeaway(double v, int outside) { return codewithin(std::round(v), outside); }

bool isstoredcode(double v) {
    const double r = roundhalfeven(v);
    return r >= -32768.0 && r <= 32767.0;
}

namespace {
// Why a temperature at or below the open cold end of the air, gas and
// general temperatures is refused (see fieldranges.cpp).
constexpr const char* colderthanmodels = "is not above -273 C, the coldest the models hold";
} // namespace

std::string fieldvalueproblem(double v, FieldRange range) {
    if (!std::isfinite(v)) return "is not a finite number";
    if (std::fabs(v) > std::numeric_limits<float>::max()) return "is beyond single precision";
    // A value single precision holds as 0 is not what was given: a flow that
    // "takes all" at 0, a divisor, a share.
    if (v != 0 && static_cast<float>(v) == 0) return "is too small for single precision, which holds it as 0";
    // The ends of a range as a single-precision field holds them count as
    // the ends: 1e20 L/s is held as 1.00000002e20, 56.7 C as 56.7000008,
    // and either is the range's own end, typed or loaded.
    RangeBounds b = fieldrangebounds(range);
    // An open end is refused as typed and as the field holds it.
    if (std::isfinite(b.low))
        b.low = b.lowopen ? std::max(b.low, static_cast<double>(static_cast<float>(b.low)))
                          : std::min(b.low, static_cast<double>(static_cast<float>(b.low)));
    if (std::isfinite(b.high)) b.high = std::max(b.high, static_cast<double>(static_cast<float>(b.high)));
    switch (range) {
    case FieldRange::Any: break;
    case FieldRange::NotNegative:
    case FieldRange::Count:
    case FieldRange::Ppm:
    case FieldRange::Flow:
    case FieldRange::HenryConstant:
        if (v < b.low) return "is negative";
        if (range == FieldRange::Count && v != std::floor(v)) return "is not a whole number";
        if (range == FieldRange::Ppm && v > b.high) return "is above 1000000 ppm (all of the water)";
        if (range == FieldRange::Flow && v > b.high) return "is above 1e+20 L/s";
        if (range == FieldRange::HenryConstant && v > b.high)
            return "is above 1000 atm-m3/mol (55555000 y/x), the largest Henry's law constant the treatment models "
                   "take";
        break;
    case FieldRange::Fraction:
    case FieldRange::Cover:
    case FieldRange::WaterTemperature:
    case FieldRange::ColumnTemperature:
    case FieldRange::RelativeHumidity:
    case FieldRange::Percent:
    case FieldRange::PH:
    case FieldRange::ChannelHeight:
        if (v < b.low || v > b.high) return "is not " + fieldrangetext(range);
        break;
    case FieldRange::Positive:
        if (v <= b.low) return "is not above 0";
        break;
    case FieldRange::AirTemperature:
        if (v <= b.low) return colderthanmodels;
        if (v > b.high) return "is above 56.7 C, the highest air temperature on record";
        break;
    case FieldRange::WindSpeed:
        if (v < b.low) return "is negative";
        if (v > b.high) return "is above 11300 cm/s (113 m/s), the highest surface wind gust on record";
        break;
    case FieldRange::Flag:
        if (v != b.low && v != b.high) return "is not " + fieldrangetext(range);
        break;
    case FieldRange::Measure:
    case FieldRange::MeasureCount:
        if (v < b.low) return "is negative";
        if (range == FieldRange::MeasureCount && v != std::floor(v)) return "is not a whole number";
        if (v > b.high) return "is above 1e+09, more than any unit holds";
        break;
    case FieldRange::PipeSize:
        if (v <= b.low) return "is not above 0: a pipe or channel of no size carries no water";
        if (v > b.high) return "is above 1e+09, more than any unit holds";
        break;
    case FieldRange::Temperature:
        if (v <= b.low) return colderthanmodels;
        if (v > b.high) return "is above 1e+09 C, more than any unit holds";
        break;
    case FieldRange::Code:
    case FieldRange::CodeTo2:
    case FieldRange::CodeTo4:
    case FieldRange::CodeTo15:
        if (v < b.low || v > b.high || v != std::floor(v)) return "is not " + fieldrangetext(range);
        break;
    case FieldRange::GaugePressure:
        if (v <= b.low) return "is not above -14.7 psig, a full vacuum";
        if (v > b.high) return "is above 1e+09, more than any unit holds";
        break;
    case FieldRange::GasTemperature:
        if (v <= b.low) return colderthanmodels;
        if (v > b.high) return "is above 110 C, hotter than any gas the vent links bring";
        break;
    case FieldRange::Biorate:
        if (v < b.low) return "is negative";
        if (v > b.high) return "is above 1e+09, beyond any biorate the models take";
        break;
    case FieldRange::SignedMeasure:
        if (v < b.low) return "is below -1e+09, more than any unit holds";
        if (v > b.high) return "is above 1e+09, more than any unit holds";
        break;
    }
    return {};
}

std::string henryratioproblem(double yx) {
    // The ratio as given is judged before it is converted: 1e-400 or 1e-320
    // y/x would otherwise come out as a constant of 0.
    if (std::string why = fieldvalueproblem(yx); !why.empty()) return why;
    const double atm = yx / henryRatioPerAtm;
    std::string why = fieldvalueproblem(atm, FieldRange::HenryConstant);
    if (why.empty() || !std::isfinite(atm)) return why;
    char inunits[32];
    std::snprintf(inunits, sizeof inunits, "%.3g", atm);
    return "(" + std::string(inunits) + " atm-m3/mol) " + why;
}

std::string typednumber(std::string_view typed) {
    std::string shown = shownfieldtext(typed);
    return shown.empty() ? std::string("0") : shown;
}

std::string refusedvaluetext(const std::string& place, const std::string& field, double v,
                             const std::string& problem) {
    return place + ": field " + field + " value " + refusednumber(v) + " " + problem;
}

// ---------------------------------------------------------------------------
// Number masks

namespace {

// The named formats a mask text may give instead of a picture.
std::string_view namedformat(std::string_view mask) {
    auto is = [&](std::string_view name) {
        if (mask.size() != name.size()) return false;
        for (std::size_t i = 0; i < name.size(); ++i)
            if (std::tolower(static_cast<unsigned char>(mask[i])) != name[i]) return false;
        return true;
    };
    if (is("scientific")) return "0.00E+00";
    return mask;
}

} // namespace

NumberMask::NumberMask(std::string_view mask) {
    mask = namedformat(mask);
    std::size_t start = 0;
    while (count_ < 3) {
        std::size_t semi = mask.find(';', start);
        std::string_view part = mask.substr(start, semi == std::string_view::npos ? std::string_view::npos : semi - start);
        sections_[count_++] = parse(part);
        if (semi == std::string_view::npos) break;
        start = semi + 1;
    }
}

NumberMask::Section NumberMask::parse(std::string_view t) {
    Section s;
    s.present = !t.empty();
    enum { InInteger, InFraction, InExponent, After } phase = InInteger;
    int fracIndex = 0;
    bool zeroSeen = false;
    for (std::size_t i = 0; i < t.size(); ++i) {
        const char c = t[i];
        const bool digit = (c == '0' || c == '#');
        if (c == '%') {
            s.percent = true;
            s.items.push_back({Percent, c});
            continue;
        }
        if (phase == InInteger || phase == InFraction) {
            if (digit) {
                if (phase == InInteger) {
                    s.items.push_back({IntDigit, c});
                    ++s.intCount;
                    if (c == '0') zeroSeen = true;
                    if (zeroSeen) ++s.intMin;
                } else {
                    s.items.push_back({FracDigit, c});
                    ++fracIndex;
                    ++s.fracMax;
                    if (c == '0') s.fracMin = fracIndex;
                }
                continue;
            }
            if (c == '.' && phase == InInteger) {
                s.items.push_back({Point, c});
                s.point = true;
                phase = InFraction;
                continue;
            }
            if (c == ',' && phase == InInteger && s.intCount > 0 && i + 1 < t.size() &&
                (t[i + 1] == '0' || t[i + 1] == '#' || t[i + 1] == ',')) {
                s.grouping = true;
                continue;
            }
            if ((c == 'e' || c == 'E') && s.intCount + s.fracMax > 0 && i + 2 < t.size() &&
                (t[i + 1] == '+' || t[i + 1] == '-') && (t[i + 2] == '0' || t[i + 2] == '#')) {
                s.items.push_back({ExpMark, c});
                s.hasExp = true;
                s.expPlus = (t[i + 1] == '+');
                s.expMin = 0;
                ++i; // the sign
                phase = InExponent;
                continue;
            }
            s.items.push_back({Literal, c});
            continue;
        }
        if (phase == InExponent && digit) {
            s.items.push_back({ExpDigit, c});
            if (c == '0') ++s.expMin;
            continue;
        }
        phase = After;
        s.items.push_back({Literal, c});
    }
    if (s.hasExp && s.expMin < 1) s.expMin = 1;
    return s;
}

void NumberMask::render(std::string& out, const Section& s, double mag, bool minus, int sourceDigits, Shown shown) {
    if (s.percent) mag *= 100.0;
    if (!std::isfinite(mag)) {
        appendNonFinite(out, minus ? -mag : mag, false);
        return;
    }
    Digits g;
    if (mag > 0) decompose(mag, sourceDigits, g);

    // Integer and fraction digits, and the exponent shown.
    char intBuf[400];
    int intLen = 0;
    char fracBuf[64];
    const int fracMax = std::min(s.fracMax, static_cast<int>(sizeof fracBuf));
    int shownExp = 0;
    if (s.hasExp) {
        roundDigits(g, std::max(1, s.intCount + fracMax));
        if (g.n > 0) shownExp = g.exp - s.intCount + 1;
        for (int k = 0; k < s.intCount && intLen < static_cast<int>(sizeof intBuf); ++k) intBuf[intLen++] = g.at(k);
        for (int k = 0; k < fracMax; ++k) fracBuf[k] = g.at(s.intCount + k);
    } else {
        roundDigits(g, g.exp + 1 + fracMax);
        if (g.n > 0) {
            for (int k = 0; k <= g.exp && intLen < static_cast<int>(sizeof intBuf); ++k) intBuf[intLen++] = g.at(k);
        }
        for (int k = 0; k < fracMax; ++k) fracBuf[k] = g.at(g.exp + 1 + k);
    }
    // "#" shows no leading zero; "0" places force the digits.
    int lead = 0;
    while (lead < intLen && intBuf[lead] == '0') ++lead;
    std::string intStr;
    const int sig = intLen - lead;
    if (sig < s.intMin) intStr.append(static_cast<std::size_t>(s.intMin - sig), '0');
    intStr.append(intBuf + lead, intBuf + intLen);
    if (s.grouping && intStr.size() > 3) {
        std::string grouped;
        const std::size_t n = intStr.size();
        for (std::size_t k = 0; k < n; ++k) {
            if (k > 0 && (n - k) % 3 == 0) grouped += ',';
            grouped += intStr[k];
        }
        intStr.swap(grouped);
    }
    int fracLen = fracMax;
    while (fracLen > s.fracMin && fracBuf[fracLen - 1] == '0') --fracLen;
    // In a figure, a point with no digit on either side (a zero, or a value
    // that rounds to nothing at the mask's places) gives way to a 0.
    // As a number, a point stands only before fraction digits and always
    // after an integer digit.
    const bool figure = shown != Shown::Mask;
    const bool number = shown == Shown::Number;
    const bool nodigit = figure && s.point && intStr.empty() && fracLen == 0;
    if (nodigit || (number && s.point && intStr.empty())) intStr = "0";
    const bool pointshown = !nodigit && !(number && fracLen == 0);

    if (minus) out += '-';
    const int intStrLen = static_cast<int>(intStr.size());
    int intIndex = 0, fracIndex = 0;
    bool expWritten = false;
    bool intWritten = false;
    for (const Item& it : s.items) {
        switch (it.kind) {
        case Literal:
        case Percent:
            out += it.ch;
            break;
        case IntDigit: {
            const int j = intIndex++;
            if (s.grouping) {
                if (j == 0) out += intStr;
                break;
            }
            // Digits fill the places from the right; the first place takes
            // every digit beyond the mask's.
            if (j == 0) {
                const int take = intStrLen - (s.intCount - 1);
                if (take > 0) out.append(intStr, 0, static_cast<std::size_t>(take));
            } else {
                const int idx = intStrLen - (s.intCount - j);
                if (idx >= 0) out += intStr[static_cast<std::size_t>(idx)];
            }
            intWritten = true;
            break;
        }
        case Point:
            if (s.intCount == 0 && !intWritten) {
                out += intStr;
                intWritten = true;
            }
            if (pointshown) out += '.';
            break;
        case FracDigit:
            if (fracIndex < fracLen) out += fracBuf[fracIndex];
            ++fracIndex;
            break;
        case ExpMark:
            out += it.ch;
            if (shownExp < 0) {
                out += '-';
            } else if (s.expPlus) {
                out += '+';
            }
            break;
        case ExpDigit:
            if (!expWritten) {
                appendExponent(out, shownExp, s.expMin);
                expWritten = true;
            }
            break;
        }
    }
}

std::string NumberMask::format(double v, int sourceDigits, Shown shown) const {
    std::string out;
    if (std::isnan(v)) {
        appendNonFinite(out, v, false);
        return out;
    }
    const Section* s = &sections_[0];
    bool minus = v < 0;
    if (v < 0 && count_ >= 2 && sections_[1].present) {
        s = &sections_[1];
        minus = false;
    } else if (v == 0 && count_ >= 3 && sections_[2].present) {
        s = &sections_[2];
    }
    if (!s->present) {
        appendPlain(out, v, sourceDigits, false);
        return out;
    }
    render(out, *s, std::fabs(v), minus, sourceDigits, shown);
    return out;
}

std::string formatmask(double v, std::string_view mask) { return NumberMask(mask).apply(v); }
std::string formatmask(float v, std::string_view mask) { return NumberMask(mask).apply(v); }

// ---------------------------------------------------------------------------
// Report numbers

namespace {

struct FmtMasks {
    NumberMask expo{"0.###e+00"};
    NumberMask mid{"###0.###"};
    NumberMask small6{"0.######"};
    NumberMask small5{"0.#####"};
    NumberMask unit4{"0.####"};
    NumberMask zero{"#0.##"};
};

const FmtMasks& fmtMasks() {
    static const FmtMasks masks;
    return masks;
}

// T is the argument's precision: positive values are compared as given,
// negative ones by their magnitude rounded to single precision.
template <typename T>
const NumberMask* pickMask(T x) {
    const FmtMasks& m = fmtMasks();
    if (x > 0) {
        if (x > T(1e30)) return nullptr;
        if (x > T(10000) || x < T(0.001)) return &m.expo;
        if (x > T(9)) return &m.mid;
        if (x < T(0.1)) return &m.small6;
        return &m.small5;
    }
    const double a = -static_cast<double>(x);
    if (a > static_cast<double>(std::numeric_limits<float>::max())) return nullptr;
    const float mag = static_cast<float>(a);
    if (mag >= 1e30f) return nullptr;
    if (mag > 10000.0f || mag < 0.0001f) return &m.expo;
    if (mag > 9.0f) return &m.mid;
    if (mag < 0.1f) return &m.small5;
    return &m.unit4;
}

} // namespace

namespace {

// fmtnum's text of x (its masks' places), or as a number is written
// (NumberMask::number), in the precision of x.
template <class T>
std::string fmtby(T x, bool asnumber) {
    if (std::isnan(x) || x == 0) return asnumber ? std::string("0") : fmtMasks().zero.apply(T{0});
    const NumberMask* m = pickMask(x);
    if (!m) return "error";
    return asnumber ? m->number(x) : m->apply(x);
}

} // namespace

std::string fmtnum(double x) { return fmtby(x, false); }
std::string fmtnum(float x) { return fmtby(x, false); }
std::string fmtnumber(double x) { return fmtby(x, true); }
std::string fmtnumber(float x) { return fmtby(x, true); }

std::string fmtnumRef(double& x) {
    if (std::isnan(x) || x == 0) x = 0.0;
    return fmtnum(x);
}

std::string fmtnumRef(float& x) {
    if (std::isnan(x) || x == 0) x = 0.0f;
    return fmtnum(x);
}

// ---------------------------------------------------------------------------
// Shortened values and table interpolation

namespace {

// The value of the number text t cut to n characters: in exponent form the
// mantissa is cut and the exponent kept whole; in plain form the fraction is
// cut. A text that cannot be cut without changing the magnitude gives nothing.
bool shortened(const std::string& t, int n, double& out) {
    const std::size_t width = static_cast<std::size_t>(n);
    if (n < 5 || t.size() <= width) return false;
    const std::size_t e = t.find('E');
    if (e != std::string::npos) {
        const std::size_t expLen = t.size() - e;
        if (expLen + 2 > width) return false; // no room for a digit before the exponent
        out = leadingnumber(t.substr(0, width - expLen) + t.substr(e));
        return true;
    }
    const std::size_t point = t.find('.');
    if (point == std::string::npos || point >= width) return false;
    out = leadingnumber(std::string_view(t).substr(0, width));
    return true;
}

} // namespace

double shortnum(double& x, int n) {
    double v = 0;
    if (std::isfinite(x) && shortened(numtext(x), n, v)) x = v;
    return x;
}

float shortnum(float& x, int n) {
    double v = 0;
    if (std::isfinite(x) && shortened(numtext(x), n, v)) x = static_cast<float>(v);
    return x;
}

float interpstr(int w, float x, float& y, std::string_view xs, std::string_view ys) {
    y = 0.0f;
    if (w <= 0) return y;
    const long n = static_cast<long>(xs.size() / static_cast<std::size_t>(w));
    if (n < 1) return y;
    auto field = [w](std::string_view s, long i) -> float {
        const std::size_t from = static_cast<std::size_t>(w) * static_cast<std::size_t>(i - 1);
        if (from >= s.size()) return 0.0f;
        return static_cast<float>(leadingnumber(s.substr(from, static_cast<std::size_t>(w))));
    };
    const float xn = field(xs, n);
    const float yn = field(ys, n);
    auto X = [&](long i) { return i > n ? 1000.0f * xn : field(xs, i); };
    auto Y = [&](long i) { return i > n ? yn : field(ys, i); };
    long i = 2;
    while (i < n + 1 && x > X(i)) ++i;
    const float x0 = X(i - 1), x1 = X(i), y0 = Y(i - 1), y1 = Y(i);
    const float d = x1 - x0;
    if (d != 0.0f) {
        y = static_cast<float>(static_cast<double>(y0) +
                               (static_cast<double>(x) - x0) * (static_cast<double>(y1) - y0) / d);
    } else {
        y = y0;
    }
    if (i > n) y = yn;
    return y;
}

} // namespace tarven
