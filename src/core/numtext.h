// Number texts: the plain number text that the program writes wherever a
// number is joined into a text or a grid cell without a mask, the reading of
// the number at the start of a text, and the number masks ("0", "#", the
// decimal point, the exponent forms) that every report and grid uses.
#pragma once

#include <concepts>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tarven {

// The plain number text: up to 7 significant digits for a single, 15 for a
// double, one leading blank when the value is not negative and a minus sign
// otherwise, no zero before the decimal point (" .5"), no point for a whole
// number (" 5"), and the exponent form (" 1.5E-05", " 1E+07") when the
// decimal exponent is below -4 or reaches the digit count (1e7 for a single,
// 1e15 for a double).
std::string numtext(float v);
std::string numtext(double v);
template <std::integral I>
std::string numtext(I v) { return numtext(static_cast<double>(v)); }

// The same text with the given count of significant digits (1 to 17).
std::string numtextDigits(double v, int digits);

// The number at the start of a text: leading blanks and tabs are skipped, an
// optional sign, digits with at most one decimal point and an optional
// exponent (E, e, D or d, optional sign, digits) are read; reading stops at the first
// character that cannot continue the number, and a text without a number
// gives 0. A magnitude too large for a double gives an infinity; one too
// small for a double that is not 0 ("1e-400") gives the least magnitude a
// double holds (about 4.94e-324) with the number's sign, which every range
// refuses as it refuses 1e-50 (fieldvalueproblem), never the 0 it is not.
double leadingnumber(std::string_view text);

// True when the text begins, after blanks and tabs, with a number in that form.
bool hasleadingnumber(std::string_view text);

// True when the text holds more than blanks and tabs but does not begin with
// a number in that form ("abc", "nan", "inf"): a number field that holds no
// number. An empty text (read as 0) and one that begins with a number
// ("12abc", read as 12) are not such a field.
bool holdsnonumber(std::string_view text);

// The whole text as one number in the same form, blanks and tabs around it
// allowed; nothing when anything else is present, the text holds no number or
// the value is not finite. For reading data and list files strictly.
std::optional<double> wholenumber(std::string_view text);

// A number field of a sheet or of a fixed-column file, read whole: the
// field's one number in the form leadingnumber reads, blanks and tabs around
// it allowed; an empty (or blank) field is 0. Nothing when the field holds
// anything else: a text ("abc", "nan", "inf"), a number followed by more
// ("12abc", "1e", "5 ppm") or a control character. A magnitude too large for
// a double gives an infinity, one too small (not 0) the least magnitude a
// double holds, and every range refuses both. Every reader of a
// number field a user types into a sheet or file reads it by this, so that
// no field is ever taken as its leading number.
std::optional<double> numberfield(std::string_view text);

// The nearest whole number, a half going to the even neighbour.
double roundhalfeven(double v);

// A code stored as a number (a model choice, a mode, a table index): `v`
// rounded as roundhalfeven does, or `outside` when `v` is no finite number
// or its rounding lies beyond -32768 to 32767 (no code table of the program
// reaches that far), so that a damaged field never converts to int
// out of range.
int storedcode(double v, int outside = 0);
// The same with halves rounded away from zero (as std::lround does).
int storedcodeaway(double v, int outside = 0);
// Whether storedcode converts `v` itself rather than giving `outside`: a
// finite number whose rounding lies within -32768 to 32767.
bool isstoredcode(double v);

// The ranges a number read from a file or typed is checked against before it
// is stored in a single-precision field: any finite value; one that is not
// negative (flows, dimensions, solids); a fraction from 0 to 1; a count (a
// whole number, not negative); a concentration by weight from 0 to 1000000
// ppm (a million is all of the water); a water temperature from 0 to 100 C
// (liquid water at atmospheric pressure, as the models take it); a water flow
// from 0 to largestFlow L/s; a compound's Henry's law constant from 0 to
// largestHenryConstant atm-m3/mol; a value above 0 (a compound's molecular
// weight and diffusivities, which the models divide by or take roots of); an
// air temperature above -273 C (the coldest the models hold: they reckon
// kelvin as C + 273) up to the highest on record (56.7 C); a relative humidity from 0 to 100 %; a wind speed from 0 to the
// highest surface wind gust on record (11300 cm/s). (The records: see
// fieldranges.cpp.) A flag,
// 0 or 1 (a collection unit open to the air, or sealed at its entrance or
// exit: the models know no other value). The ranges of the units' parameters:
// a measure (a length, width, depth, diameter, slope, area, volume, time,
// rate, density, factor) from 0 to largestMeasure; a count of the same
// bound, a whole number; a percentage from 0 to 100 %; a pH from 0 to 14; a
// temperature above -273 C up to largestMeasure C; the height of a
// trench's channel from 0 to the deepest trench channel made (1.22 m, see
// fieldranges.cpp). A compound's biorate (Kmax, mg/g-hr; K1, L/g-hr) from 0
// to largestBiorate. The temperature of the gas the vent links bring to a
// unit, above -273 C up to the hottest any unit sends (110 C); the
// temperature of a steam stripper's feed and water, from 0 to the hottest
// feed that leaves water in its column (593 C). (See fieldranges.cpp.)
enum class FieldRange {
    Any,
    NotNegative,
    Fraction,
    Count,
    Ppm,
    WaterTemperature,
    Flow,
    HenryConstant,
    Positive,
    AirTemperature,
    RelativeHumidity,
    WindSpeed,
    Flag,
    Measure,
    MeasureCount,
    Percent,
    PH,
    Temperature,
    ChannelHeight,
    PipeSize,
    Code,
    CodeTo2,
    CodeTo4,
    CodeTo15,
    Cover,
    GaugePressure,
    SignedMeasure,
    Biorate,
    GasTemperature,
    ColumnTemperature
};
// The largest value a unit's measure may take, in the unit of its field (cm,
// m, m2, days, ...): a bound of the program, not a property. It lies far
// beyond any plant (1e9 cm is 10,000 km, 1e9 m2 a thousand square
// kilometres), and low enough that what the models derive from one such
// value and the others of a unit (an area, a volume of three such lengths
// in cm3, 1e33, times a concentration) stays finite in single precision,
// where 1e30 gives an area, a cross-section or a residual that is none.
inline constexpr double largestMeasure = 1e9;
// The largest water flow a waste may bring, L/s: far beyond any plant, and
// small enough that the loads the calculation sums from flows and
// concentrations (L/s x ppm, over every waste and pass) stay finite in single
// precision, and that the reports can print them (they print no number beyond
// 1e30).
inline constexpr double largestFlow = 1e20;
// The largest Henry's law constant a compound may have, atm-m3/mol (55555
// times as much as y/x). A bound of the program, not a property: it lies
// well above every constant of the shipped compound databases (the largest
// is 17.9 atm-m3/mol), and far enough below where the treatment models lose
// the share of the load that does not go to the air in their
// single-precision fractions (an aerated basin's exit load comes out below
// zero near 1e12 y/x, and the calculation stops on it).
inline constexpr double largestHenryConstant = 1000;
// The largest biorate a compound may have, Kmax in mg/g-hr and K1 in
// L/g-hr: a bound of the program, not a property. The published constants
// at hand lie below 1000 (phenol's Kmax 120.4 mg/g-h and ethanol's K1 674.7
// L/g-h are the largest of reference/biodegradation_rates.tsv of the shared
// data); the bound lies six orders of magnitude above them, and low enough
// that what the models make of it stays a figure: raised by the largest
// temperature correction they apply (a factor of 1.1 per degree, from 25 to
// 100 C: 1.1^75, below 1300) and multiplied by a unit's biomass (up to
// largestMeasure g/L), a rate is below 1.3e21 mg/L-hr, which single
// precision holds and the reports print whole (fmtnum prints no number
// beyond 1e30).
inline constexpr double largestBiorate = 1e9;
// A Henry's law constant as y/x (mole fractions) per atm-m3/mol: the boxes
// that show the constant as y/x divide by it before storing.
inline constexpr double henryRatioPerAtm = 55555;
// Empty when `v` may be stored in such a field; otherwise why not: "is not a
// finite number", "is beyond single precision", "is too small for single
// precision, which holds it as 0" (1e-50), "is negative", "is not a
// fraction from 0 to 1", "is not a whole number", "is above 1000000 ppm (all
// of the water)", "is not a water temperature from 0 to 100 C", "is above
// 1e+20 L/s", "is above 1000 atm-m3/mol (...)", "is not above 0", "is not
// above -273 C, the coldest the models hold", "is above 56.7 C, the highest air temperature
// on record", "is above 110 C, hotter than any gas the vent links bring",
// "is not a stripper water temperature from 0 to 593 C", "is not a
// relative humidity from 0 to 100 %" or "is above 11300 cm/s (113 m/s), the
// highest surface wind gust on record" or "is not 0 or 1". A range's end is taken as the field holds it too: 1e20 L/s,
// held as 1.00000002e20, is the flow range's end and not above it. A value
// that a reader converts (a rate per minute to L/s, y/x to atm-m3/mol) is
// judged as read, with FieldRange::Any, before its conversion is judged in
// the field's range, so that no conversion turns a value single precision
// cannot hold into a 0 it can.
std::string fieldvalueproblem(double v, FieldRange range = FieldRange::Any);
// The same for a Henry's law constant given as y/x: empty when yx /
// henryRatioPerAtm lies within FieldRange::HenryConstant and yx itself is
// a value single precision holds ("1e-400" and "1e-320" y/x are refused as
// 1e-50 is), otherwise why not, the constant's problem led by the constant
// in atm-m3/mol ("(1.08e+03 atm-m3/mol) is above 1000
// atm-m3/mol ...").
std::string henryratioproblem(double yx);
// The message of a refused value: "<place>: field <field> value <v> <problem>".
std::string refusedvaluetext(const std::string& place, const std::string& field, double v,
                             const std::string& problem);

// A parsed number mask. Rules (the same for every mask of the program):
// - "0" is a digit always written, "#" a digit written only when significant
//   (no leading zeros, no trailing zeros in the fraction); integer digits beyond
//   the mask's are all written.
// - The first "." is the decimal point and is always written, even with no
//   digit after it ("0.###" writes 5 as "5."; "#.##" writes 0 as "." as the
//   reports print it). A figure (below) writes the digit 0 alone where the
//   point would stand without any digit.
// - "E+", "E-", "e+", "e-" followed by "0" or "#" digits is the exponent: the
//   value is written with as many digits before the point as the mask has
//   (none: the mantissa is below 1), then the letter, the exponent's sign
//   ("+" forms always, "-" forms only when negative) and at least as many
//   exponent digits as the mask has "0"s (at least one).
// - A "," between integer digits groups them by thousands; a "%" multiplies
//   the value by 100 and is written where it stands.
// - Every other character (blanks included) is written unchanged where it
//   stands.
// - The value is rounded half away from zero at the last fraction digit of
//   the mask, from the value's decimal text (15 significant digits for a
//   double, 7 for a single); a negative value is preceded by "-", also when
//   it rounds to zero at the mask's digits ("-0.00").
// - ";" separates sections: the second is used for negative values (their
//   magnitude, without a minus sign), the third for zero; an empty or missing
//   section falls back to the first.
// - An empty mask writes the plain number text without its leading blank; a
//   value that is no number or infinite is written "NaN", "Inf" or "-Inf".
// - The named format "scientific" (any case) is the mask "0.00E+00": 123
//   gives "1.23E+02".
class NumberMask {
public:
    explicit NumberMask(std::string_view mask);
    std::string apply(double v) const { return format(v, 15); }
    std::string apply(float v) const { return format(static_cast<double>(v), 7); }
    // As apply, where the mask would leave a bare point (a zero, or a value
    // that rounds to nothing at its places), the digit 0 alone stands
    // instead ("#.##" gives 0.004 as "0", "##,###." gives 0.4 as "0",
    // "#.## E+00" gives 0 as "0 E+00"); every other text is apply's. The
    // figure's text at the mask's places, on which maskfigure builds (which
    // writes a value below them in exponent form, never as 0).
    std::string figure(double v) const { return format(v, 15, Shown::Figure); }
    std::string figure(float v) const { return format(static_cast<double>(v), 7, Shown::Figure); }
    // As apply, written as a number is: the mask's places, but a 0 before a
    // point that no integer digit precedes and no point that no fraction
    // digit follows (".####" gives 0.1534 as "0.1534" and 0 as "0",
    // "#.#####" gives 1 as "1"). The number's text at the mask's places, on
    // which masknumber builds.
    std::string number(double v) const { return format(v, 15, Shown::Number); }
    std::string number(float v) const { return format(static_cast<double>(v), 7, Shown::Number); }

private:
    enum class Shown : unsigned char { Mask, Figure, Number };
    enum Kind : unsigned char { Literal, IntDigit, Point, FracDigit, ExpMark, ExpDigit, Percent };
    struct Item {
        Kind kind;
        char ch; // the literal character or the exponent letter
    };
    struct Section {
        std::vector<Item> items;
        bool present = false;   // the section has any text
        bool hasExp = false;
        bool expPlus = false;   // "E+": the exponent's sign is always written
        bool grouping = false;
        bool percent = false;
        bool point = false;     // the section has a decimal point
        int intCount = 0;       // integer placeholders
        int intMin = 0;         // integer digits always written
        int fracMax = 0;        // fraction placeholders
        int fracMin = 0;        // fraction digits always written
        int expMin = 1;         // exponent digits always written
    };
    static Section parse(std::string_view text);
    static void render(std::string& out, const Section& s, double mag, bool minus, int sourceDigits, Shown shown);
    std::string format(double v, int sourceDigits, Shown shown = Shown::Mask) const;

    Section sections_[3];
    int count_ = 0; // number of ";"-separated sections given
};

// Formats a value with a mask given as text (parsed on every call; keep a
// NumberMask for a mask used in a loop).
std::string formatmask(double v, std::string_view mask);
std::string formatmask(float v, std::string_view mask);
template <std::integral I>
std::string formatmask(I v, std::string_view mask) { return formatmask(static_cast<double>(v), mask); }
// (A figure a window, a pop-up or a report shows on its own through a mask
// is printed by maskfigure or masknumber, core/columnline.h: whole, never 0
// unless it is 0.)

// The report number text by magnitude: "error" beyond 1e30, else one of the
// masks "0.###e+00", "###0.###", "0.######", "0.#####" for positive values,
// "0.###e+00", "###0.###", "0.#####", "0.####" for negative ones (whose
// magnitude is compared in single precision) and "#0.##" for zero. A value
// that is no number is treated as zero.
std::string fmtnum(double x);
std::string fmtnum(float x);
template <std::integral I>
std::string fmtnum(I x) { return fmtnum(static_cast<double>(x)); }
// As fmtnum, written as a number is (NumberMask::number): "1" for 1, "40"
// for 40, "0" for 0; for the result figures of the unit windows.
std::string fmtnumber(double x);
std::string fmtnumber(float x);
template <std::integral I>
std::string fmtnumber(I x) { return fmtnumber(static_cast<double>(x)); }
// As fmtnum, for callers that pass the variable itself: a zero (or a value
// that is no number) is set to the plain 0.
std::string fmtnumRef(double& x);
std::string fmtnumRef(float& x);

// Shortens a value whose plain number text is longer than n characters to
// what the first n characters of that text say: in exponent form the first
// n - 4 characters and the four-character exponent (" 1.23456789E-05" with
// n = 9 gives 1.23E-05; a longer exponent is kept whole), in plain form the
// text cut after n characters (the fraction cut; a text whose integer part
// does not fit is left alone). Stores the new value in x and returns it.
// Callers pass n = 9.
double shortnum(double& x, int n);
float shortnum(float& x, int n);

// Linear interpolation in a table of fixed-width numbers held in two texts:
// point i is the number in characters w(i-1)+1 to wi of xs and of ys (the X
// values ascending). Below the first point the first segment is extended;
// above the last point y is the last Y; of two equal X values the earlier
// point's Y is taken. Sets y and returns it; a table without a whole field
// gives 0.
float interpstr(int w, float x, float& y, std::string_view xs, std::string_view ys);

} // namespace tarven
